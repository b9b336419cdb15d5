// The text bar in scripted sessions: a new text typed and placed by the
// canvas, the change of a picked text written back, and what the bar gives
// back however it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "common/cad_shared.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/command_menus.h"
#include "common/cp932.h"
#include "dialog_session_fixture.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/dialogs/font_size_file.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/dialogs/frm_font.h"
#include "platform/settings.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/dialogs/text_bar.h"
#include "platform/twips.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

const char* const kFace = "Noto Sans CJK JP";

class TextBarTest : public DialogSessionTest {
 protected:
  void SetUp() override {
    DialogSessionTest::SetUp();
    platform::SaveSetting("Font", "FontName", kFace);
    platform::SaveSetting("Font", "FontSize", "3.50");
    platform::SaveSetting("Font", "FontBold", "True");
    platform::SaveSetting("Font", "FontItalic", "False");
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    DrawForm->resize(800, 600);
    DrawForm->surface().Resize(800, 600);
    Cad::SetView(0, 0, 400, 300);
    Cad::RedrawAll();
  }
  void Click(float x, float y) {
    DrawForm->Form_MouseMove(0, 0, x, y);
    DrawForm->Form_MouseDown(1, 0, x, y);
    DrawForm->Form_MouseUp(1, 0, x, y);
  }
  // One new text at (x, y): the step runs while the modal bar waits.
  void NewText(float x, float y, std::function<void(frmFont&)> step) {
    Then([step] {
      ASSERT_NE(FontForm, nullptr);
      step(*FontForm);
    });
    Click(x, y);
    EXPECT_EQ(FontForm, nullptr);
  }
  static void Press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }
  // Typed character by character, as a keyboard (or an input method) would.
  static void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &release);
    }
  }
  // A stored text on the main window's layer entry `layer` (0-based).
  static int StoreText(const char* text, i16 color, int layer) {
    const int i = ++Cad::TextCount;
    TextRecord& t = Cad::Texts[std::size_t(i)];
    t = TextRecord{};
    t.LayerName = MainForm->cmbLayer->List(layer).toStdString();
    t.LayerNo = static_cast<i16>(layer + 1);
    t.Color = color;
    t.X = 100;
    t.Y = 100;
    t.Size = 5;
    t.Height = 5;
    t.Width = Cad::TextWidth(text, 5);
    t.Italic = -1;
    t.FontName = std::string(kFace) + "/";
    t.Align = "10";
    t.Text = std::string(text) + "null";
    Cad::TextFlags[std::size_t(i)].clear();
    return i;
  }
  // The canvas and the three toolbars that a text change disables.
  static void ExpectCanvasAndToolbars(bool enabled) {
    EXPECT_EQ(DrawForm->isEnabled(), enabled);
    EXPECT_EQ(MainForm->tbToolBar->isEnabled(), enabled);
    EXPECT_EQ(MainForm->ToolbarLeft->isEnabled(), enabled);
    EXPECT_EQ(MainForm->ToolbarRight->isEnabled(), enabled);
  }
  // The layer and colour the main window shows, and the current colour.
  static void ExpectLayerAndColor(int layer, const char* colorName, i16 color) {
    EXPECT_EQ(MainForm->cmbLayer->ListIndex(), layer);
    EXPECT_EQ(platform::GetSetting("Scale", "Color"), colorName);
    EXPECT_EQ(Cad::CurColor, color);
  }
  static std::string Stored(int i) { return Cad::StripTextMarker(Cad::Texts[std::size_t(i)].Text.str()); }
};

TEST_F(TextBarTest, NewTextIsTypedWithItsStyleAndPlacedAtTheClick) {
  StartDrawCommand(Cad::DrawCommand::Text);
  NewText(120, 80, [](frmFont& bar) {
    EXPECT_EQ(bar.windowTitle(), "文字入力");
    EXPECT_TRUE(bar.txtStr->text().isEmpty());
    EXPECT_EQ(bar.cmbFontName->currentText(), kFace);
    EXPECT_EQ(bar.cmbFontSize->currentText(), "3.5");
    // Bold from the text style settings, underline always off at first.
    EXPECT_TRUE(bar.ToolBarFont->Pressed(26));
    EXPECT_EQ(bar.ToolBarFont->Key(26), "太字");
    EXPECT_FALSE(bar.ToolBarFont->Pressed(27));
    EXPECT_FALSE(bar.ToolBarFont->Pressed(28));
    Type(bar.txtStr, "擁壁 A-1");
    Press(bar.txtStr, Qt::Key_Return);  // moves on, types nothing
    bar.ToolBarFont->Click(28);
    bar.ToolBarFont->Click(26);
    bar.cmdClose->click();
  });
  ASSERT_EQ(Cad::TextCount, 1);
  const TextRecord& t = Cad::Texts[1];
  EXPECT_EQ(Stored(1), "擁壁 A-1");
  EXPECT_EQ(t.Text.trimmed(), "擁壁 A-1null");
  EXPECT_FLOAT_EQ(t.X, 120);
  EXPECT_FLOAT_EQ(t.Y, 80);
  EXPECT_FLOAT_EQ(t.Size, 3.5f);
  EXPECT_FLOAT_EQ(t.Height, 3.5f);
  EXPECT_EQ(t.Bold, 0);
  EXPECT_EQ(t.Italic, 0);
  EXPECT_EQ(t.Underline, -1);
  EXPECT_EQ(t.FontName.trimmed(), std::string(kFace) + "/");
  EXPECT_EQ(t.Align.str(), "10");
  EXPECT_EQ(t.Angle, 0);
  EXPECT_EQ(Cad::Modified, -1);
  // The size list and the position are kept for the next bar.
  EXPECT_EQ(ReadFontSizeFile(FontSizeFilePath()), std::vector<std::string>{"3.5"});
  EXPECT_FALSE(platform::GetSetting("Position", "FontTop").isEmpty());
  EXPECT_EQ(Cad::Cmd.ActiveToolName, "");
}

TEST_F(TextBarTest, ANewTextThatIsNotConfirmedPlacesNothing) {
  StartDrawCommand(Cad::DrawCommand::Text);
  NewText(50, 50, [](frmFont& bar) {
    Type(bar.txtStr, "first");
    bar.cmdClose_Click();
  });
  ASSERT_EQ(Cad::TextCount, 1);
  // The close box: the last text is not placed again.
  NewText(60, 60, [](frmFont& bar) {
    Type(bar.txtStr, "typed but not confirmed");
    bar.close();
  });
  EXPECT_EQ(Cad::TextCount, 1);
  NewText(70, 70, [](frmFont& bar) { bar.close(); });
  EXPECT_EQ(Cad::TextCount, 1);
  // Closed with an empty box: nothing either. Esc empties the box.
  NewText(80, 80, [](frmFont& bar) {
    Type(bar.txtStr, "gone");
    Press(bar.txtStr, Qt::Key_Escape);
    EXPECT_TRUE(bar.txtStr->text().isEmpty());
    bar.cmdClose_Click();
  });
  EXPECT_EQ(Cad::TextCount, 1);
  EXPECT_EQ(Stored(1), "first");
}

TEST_F(TextBarTest, LongJapaneseTextIsLimitedToWhatTheFieldStoresWhole) {
  StartDrawCommand(Cad::DrawCommand::Text);
  const QString kanji(70, QChar(0x6F22));  // 漢, two bytes each
  NewText(10, 10, [&](frmFont& bar) {
    Type(bar.txtStr, kanji);
    // 62 of them and the end marker fill the 128 bytes.
    EXPECT_EQ(bar.txtStr->text().size(), 62);
    bar.cmdClose_Click();
  });
  NewText(20, 20, [&](frmFont& bar) {
    // A double-byte character that would not fit whole is not taken.
    bar.txtStr->setText("abc" + kanji.left(61));
    EXPECT_EQ(bar.txtStr->text(), "abc" + kanji.left(60));
    bar.cmdClose_Click();
  });
  ASSERT_EQ(Cad::TextCount, 2);
  EXPECT_EQ(Stored(1), kanji.left(62).toStdString());
  EXPECT_EQ(Stored(2), ("abc" + kanji.left(60)).toStdString());
  // Through the drawing file and back, both whole.
  const QString path = env.file("long.kzc");
  Cad::Modified = -1;
  ASSERT_TRUE(Cad::SaveDrawing(path.toStdString()));
  const auto bytes = pathutil::ReadWholeFile(path.toStdString());
  ASSERT_TRUE(bytes);
  const kzc::ParseResult read = kzc::Parse(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(Cad::StripTextMarker(read.file->Texts[0].Text.str()), kanji.left(62).toStdString());
  EXPECT_EQ(cp932::ByteLength(read.file->Texts[0].Text.trimmed()), 128u);
  EXPECT_EQ(Cad::StripTextMarker(read.file->Texts[1].Text.str()), Stored(2));
}

TEST_F(TextBarTest, SizeFieldTakesDigitsAndKeepsItsSortedListInItsFile) {
  env.writeFile("Temp/FontSize.tmp", " 3 \r\n5\r\n10\r\n2.5\r\n");
  StartDrawCommand(Cad::DrawCommand::Text);
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"0", "1"}, {"07", "7"}, {"1a2.", "12"}, {"10", "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    NewText(30, 30, [&](frmFont& bar) {
      QLineEdit* field = bar.cmbFontSize->lineEdit();
      field->clear();
      Type(field, c.typed);
      Press(field, Qt::Key_Return);
      EXPECT_EQ(bar.cmbFontSize->currentText(), c.shown);
      Type(bar.txtStr, "x");
      bar.cmdClose_Click();
    });
    EXPECT_FLOAT_EQ(Cad::Texts[Cad::TextCount].Size, std::stof(c.shown));
  }
  // Listed as text, each once, the settings' size among them.
  const std::vector<std::string> expected = {"1", "10", "12", "2.5", "3.5", "5", "7"};
  EXPECT_EQ(ReadFontSizeFile(FontSizeFilePath()), expected);
  EXPECT_EQ(pathutil::ReadWholeFile(FontSizeFilePath()), " 7 \r\n1\r\n10\r\n12\r\n2.5\r\n3.5\r\n5\r\n7\r\n");

  // A size typed without Enter is used but not listed; Esc empties the field.
  NewText(40, 40, [](frmFont& bar) {
    QLineEdit* field = bar.cmbFontSize->lineEdit();
    Press(field, Qt::Key_Escape);
    EXPECT_TRUE(bar.cmbFontSize->currentText().isEmpty());
    Type(field, "20");
    Type(bar.txtStr, "y");
    bar.cmdClose_Click();
  });
  EXPECT_FLOAT_EQ(Cad::Texts[Cad::TextCount].Size, 20);
  EXPECT_EQ(ReadFontSizeFile(FontSizeFilePath())->size(), 7u);
}

TEST_F(TextBarTest, TextChangeWritesThePickedTextBackAndGivesEverythingBack) {
  platform::SaveSetting("Scale", "Color", "赤");
  Cad::LoadColorSettings();
  MainForm->cmbLayer->SetListIndex(0);
  const int other = StoreText("other", 4, 1);
  const int picked = StoreText("old text", 3, 2);
  Cad::RedrawAll();
  const TextRecord before = Cad::Texts[0];
  StartEditCommand(Cad::EditCommand::TextChange);
  Cad::TextFlags[std::size_t(picked)] = "1";
  Cad::Modified = 0;

  Cad::Cmd.ActiveToolName.clear();
  ShowTextBarForChange();
  ASSERT_NE(FontForm, nullptr);
  EXPECT_EQ(Cad::Cmd.ActiveToolName, "frmFont");
  EXPECT_TRUE(FontForm->isVisible());
  ExpectCanvasAndToolbars(false);
  // The main window shows the picked text's layer and colour.
  ExpectLayerAndColor(2, "緑", 3);
  EXPECT_EQ(FontForm->txtStr->text(), "old text");
  EXPECT_EQ(FontForm->cmbFontSize->currentText(), "5");
  EXPECT_TRUE(FontForm->ToolBarFont->Pressed(27));
  EXPECT_FALSE(FontForm->ToolBarFont->Pressed(26));

  FontForm->txtStr->setText("new text");
  FontForm->cmdClose->click();

  EXPECT_EQ(FontForm, nullptr);
  EXPECT_EQ(Cad::Cmd.ActiveToolName, "");
  const TextRecord& t = Cad::Texts[std::size_t(picked)];
  EXPECT_EQ(Stored(picked), "new text");
  EXPECT_EQ(t.Color, 3);
  EXPECT_EQ(t.LayerNo, 3);
  EXPECT_FLOAT_EQ(t.Width, Cad::TextWidth("new text", 5));
  EXPECT_EQ(t.Italic, -1);
  EXPECT_TRUE(Cad::TextFlags[std::size_t(picked)].empty());
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(Stored(other), "other");
  // Given back: canvas, toolbars, layer, colour and the working record.
  ExpectCanvasAndToolbars(true);
  ExpectLayerAndColor(0, "赤", 2);
  EXPECT_EQ(Cad::Texts[0].Text, before.Text);
  EXPECT_EQ(Cad::Texts[0].FontName, before.FontName);
  EXPECT_FLOAT_EQ(Cad::Texts[0].Size, before.Size);
}

TEST_F(TextBarTest, TextChangeClosedAnyWayChangesNothingAndGivesEverythingBack) {
  platform::SaveSetting("Scale", "Color", "青");
  Cad::LoadColorSettings();
  MainForm->cmbLayer->SetListIndex(1);
  const int picked = StoreText("keep me", 8, 3);
  Cad::Texts[0].Text = "last new text";
  StartEditCommand(Cad::EditCommand::TextChange);
  struct Case {
    const char* name;
    std::function<void(frmFont&)> close;
  } cases[] = {
      {"close box", [](frmFont& bar) { bar.close(); }},
      // A command chosen from the menus meanwhile ends the change command.
      {"close box after another command",
       [](frmFont& bar) {
         StartDrawCommand(Cad::DrawCommand::Line);
         bar.close();
       }},
      {"empty box", [](frmFont& bar) {
         bar.txtStr->clear();
         bar.cmdClose_Click();
       }},
      {"wait ended", [](frmFont&) { CloseTextBarForChange(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cad::TextFlags[std::size_t(picked)] = "1";
    Cad::Modified = 0;
    ShowTextBarForChange();
    ASSERT_NE(FontForm, nullptr);
    ExpectCanvasAndToolbars(false);
    // Colour 8 is shown as "白/黒", which is colour 1; a stored layer name
    // with the field's padding finds its entry.
    ExpectLayerAndColor(3, "白/黒", 1);
    FontForm->txtStr->setText("changed?");
    c.close(*FontForm);
    EXPECT_EQ(FontForm, nullptr);
    EXPECT_EQ(Cad::Cmd.ActiveToolName, "");
    EXPECT_EQ(Stored(picked), "keep me");
    EXPECT_EQ(Cad::Texts[std::size_t(picked)].Color, 8);
    EXPECT_EQ(Cad::Modified, 0);
    ExpectCanvasAndToolbars(true);
    ExpectLayerAndColor(1, "青", 4);
    EXPECT_EQ(Cad::Texts[0].Text.trimmed(), "last new text");
    StartEditCommand(Cad::EditCommand::TextChange);
  }
}

TEST_F(TextBarTest, TextChangeWithoutAPickedTextOpensNothing) {
  StoreText("unmarked", 2, 0);
  ShowTextBarForChange();
  EXPECT_EQ(FontForm, nullptr);
  EXPECT_EQ(Cad::Cmd.ActiveToolName, "");
  EXPECT_TRUE(DrawForm->isEnabled());
}

TEST_F(TextBarTest, BarOpensWhereItWasLeft) {
  platform::SaveSetting("Position", "FontLeft", QString::number(platform::PxToTwips(40)));
  platform::SaveSetting("Position", "FontTop", QString::number(platform::PxToTwips(30)));
  platform::SaveSetting("Font", "FontName", "No Such Face");
  StartDrawCommand(Cad::DrawCommand::Text);
  NewText(10, 10, [](frmFont& bar) {
    EXPECT_EQ(bar.pos(), QPoint(40, 30));
    // A face that is not installed: nothing selected, "/" alone stored.
    EXPECT_EQ(bar.cmbFontName->currentIndex(), -1);
    bar.move(60, 50);
    Type(bar.txtStr, "z");
    bar.cmdClose_Click();
  });
  EXPECT_EQ(Cad::Texts[1].FontName.trimmed(), "/");
  EXPECT_EQ(platform::GetSettingNumber("Position", "FontLeft"), platform::PxToTwips(60));
  EXPECT_EQ(platform::GetSettingNumber("Position", "FontTop"), platform::PxToTwips(50));
}

}  // namespace
}  // namespace Tessaly
