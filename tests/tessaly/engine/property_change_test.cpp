// The property combos in the engine: a picked item's properties shown, the
// property change of a mixed selection, the colour and dimension settings,
// layers found by name and hidden by pick.
#include "tessaly/engine/commands.h"
#include "edit_canvas_fixture.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Tessaly {
namespace {

class PropertyChangeTest : public EditCanvasTest {
 protected:
  // An entity as the store holds one of the layer list's layers (1-based).
  int AddOnLayer(i16 kind, int layer, float x1, float y1, float x2, float y2, float x3 = 0, float y3 = 0) {
    const int i = AddTestEntity(kind, x1, y1, x2, y2, x3, y3);
    Cad::Entities[i].LayerNo = static_cast<i16>(layer);
    Cad::Entities[i].LayerName = MainForm->cmbLayer->List(layer - 1).toStdString();
    return i;
  }
  // The property change running with a selection of n items.
  void PropertyChangeWith(int n) {
    Cad::Cmd.EditCmd = Cad::EditCommand::PropertyChange;
    Cad::Ui().SetSelectionCount(n);
    MainForm->lblSelectNum->setVisible(true);
    MainForm->lblSelect->setVisible(true);
  }
};

TEST_F(PropertyChangeTest, AMixedSelectionTakesTheChangedPropertiesOnly) {
  frmMain* m = MainForm;
  const int line = AddOnLayer(EntityKind::Line, 1, 20, 80, 180, 80);
  const int other = AddOnLayer(EntityKind::Line, 1, 20, 70, 180, 70);
  // A chain of four segments selected through its second: the second to
  // the fourth change, the first does not.
  const int s1 = AddOnLayer(EntityKind::PolylineSegment, 1, 10, 10, 30, 10, 1, 0);
  AddOnLayer(EntityKind::PolylineSegment, 1, 30, 10, 30, 30, 2, 0);
  AddOnLayer(EntityKind::PolylineSegment, 1, 30, 30, 50, 30, 3, 0);
  const int s4 = AddOnLayer(EntityKind::PolylineSegment, 1, 50, 30, 50, 50, 4, 0);
  const int circle = AddOnLayer(EntityKind::Circle, 2, 120, 40, 10, 0);
  const int text = AddTestText(60, 50, 0, 1, 2);
  const int plainText = AddTestText(60, 20, 0, 1, 2);
  for (int i : {line, s1 + 1, circle}) Cad::EntityFlags[std::size_t(i)] = "1";
  Cad::Entities[line].Spare = 9;
  Cad::TextFlags[std::size_t(text)] = "1";
  PropertyChangeWith(4);
  Cad::RedrawAll();

  m->cmbLayer->SetListIndex(2);  // 構造物
  Cad::CurColor = 4;
  Cad::CurLineType = 2;
  Cad::CurLineWidth = 3;
  Cad::Changes.LayerChanged = Cad::Changes.ColorChanged = Cad::Changes.LineTypeChanged = -1;  // width not chosen
  Cad::Changes.PropChanged = -1;
  Cad::Modified = 0;
  Cad::ApplyPropertyChange();

  for (int i : {line, s1 + 1, s1 + 2, s4, circle}) {
    SCOPED_TRACE(i);
    const EntityRecord& e = Cad::Entities[std::size_t(i)];
    EXPECT_EQ(e.LayerNo, 3);
    EXPECT_EQ(e.LayerName.str(), "構造物      ");
    EXPECT_EQ(e.Color, 4);
    EXPECT_EQ(e.LineType, 2);
    EXPECT_EQ(e.LineWidth, 1);
    EXPECT_EQ(Cad::EntityFlags[std::size_t(i)], "");
  }
  EXPECT_EQ(Cad::Entities[line].Spare, 9);
  for (int i : {other, s1}) {
    EXPECT_EQ(Cad::Entities[std::size_t(i)].LayerNo, 1) << i;
    EXPECT_EQ(Cad::Entities[std::size_t(i)].Color, 2) << i;
    EXPECT_EQ(Cad::Entities[std::size_t(i)].LineType, 0) << i;
  }
  EXPECT_EQ(Cad::Texts[text].LayerNo, 3);
  EXPECT_EQ(Cad::Texts[text].Color, 4);
  EXPECT_EQ(Cad::TextFlags[text], "");
  EXPECT_EQ(Cad::Texts[plainText].LayerNo, 1);
  EXPECT_EQ(Cad::Texts[plainText].Color, 2);

  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(Cad::Changes.PropChanged, 0);
  EXPECT_EQ(Cad::Changes.LayerChanged, 0);
  EXPECT_EQ(Cad::Changes.ColorChanged, 0);
  EXPECT_EQ(Cad::Changes.LineTypeChanged, 0);
  EXPECT_EQ(m->lblSelectNum->text(), "0");
  EXPECT_TRUE(m->lblSelectNum->isHidden());
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  // The changed line shows in its new colour (blue), dotted, no highlight left.
  const std::uint32_t blue = Cad::Rgb(0, 0, 255);
  EXPECT_GT(Inked(20, 80, 180, 80, blue), 0);
  EXPECT_EQ(Inked(20, 79.5f, 180, 80.5f), Inked(20, 79.5f, 180, 80.5f, blue));
}

TEST_F(PropertyChangeTest, APickedItemShowsItsPropertiesAndMarksNoChange) {
  frmMain* m = MainForm;
  const int e = AddOnLayer(EntityKind::Line, 3, 20, 80, 180, 80);
  Cad::Entities[e].Color = 9;  // 牡丹, item 8
  Cad::Entities[e].LineType = 3;
  Cad::Entities[e].LineWidth = 2;
  const int t = AddTestText(60, 50, 0, 2, 16);
  platform::SaveSetting("Scale", "Color", "赤");
  PropertyChangeWith(1);
  m->lblMsg->setText("prompt");

  Cad::ShowEntityProperties(static_cast<i16>(e), 0);
  EXPECT_EQ(m->cmbLayer->ListIndex(), 2);
  EXPECT_EQ(m->ImgCmbColor->SelectedItem(), 8);
  EXPECT_EQ(m->ImgCmbLtype->SelectedItem(), 4);
  EXPECT_EQ(m->ImgCmbLwith->SelectedItem(), 2);
  EXPECT_EQ(Cad::CurColor, 9);
  EXPECT_EQ(Cad::CurLineType, 3);
  EXPECT_EQ(Cad::CurLineWidth, 2);
  EXPECT_EQ(Cad::Changes.PropChanged, 0);
  EXPECT_EQ(Cad::Changes.LayerChanged, 0);
  EXPECT_EQ(Cad::Changes.ColorChanged, 0);
  EXPECT_EQ(Cad::Changes.LineTypeChanged, 0);
  EXPECT_EQ(Cad::Changes.WidthChanged, 0);
  EXPECT_EQ(platform::GetSetting("Scale", "Color"), "赤");

  // A text shows its layer and colour; a change chosen before stays chosen.
  Cad::Changes.ColorChanged = Cad::Changes.PropChanged = -1;
  Cad::ShowEntityProperties(0, static_cast<i16>(t));
  EXPECT_EQ(m->cmbLayer->ListIndex(), 1);
  EXPECT_EQ(m->ImgCmbColor->SelectedItem(), 15);
  EXPECT_EQ(Cad::CurColor, 16);
  EXPECT_EQ(m->ImgCmbLtype->SelectedItem(), 4);
  EXPECT_EQ(Cad::Changes.ColorChanged, -1);
  EXPECT_EQ(Cad::Changes.PropChanged, -1);
  EXPECT_EQ(Cad::Changes.LayerChanged, 0);
  EXPECT_EQ(platform::GetSetting("Scale", "Color"), "赤");

  // A layer name not in the list, the background colour and values outside
  // the combos leave them as they are.
  Cad::Entities[e].LayerName = "NOSUCH";
  Cad::Entities[e].Color = 8;
  Cad::Entities[e].LineType = 7;
  Cad::Entities[e].LineWidth = 0;
  Cad::ShowEntityProperties(static_cast<i16>(e), 0);
  EXPECT_EQ(m->cmbLayer->ListIndex(), 1);
  EXPECT_EQ(m->ImgCmbColor->SelectedItem(), 15);
  EXPECT_EQ(m->ImgCmbLtype->SelectedItem(), 4);
  EXPECT_EQ(m->ImgCmbLwith->SelectedItem(), 2);
  EXPECT_EQ(Cad::CurColor, 16);
  Cad::ShowEntityProperties(99, 0);  // outside the store: nothing
  EXPECT_EQ(m->cmbLayer->ListIndex(), 1);
}

TEST_F(PropertyChangeTest, ColourSettingsSelectTheItemAndTheCurrentColour) {
  const struct {
    const char* color;
    int item;
    i16 current;
  } cases[] = {{"牡丹", 8, 9}, {"暗灰", 15, 16}, {"ｼｱﾝ", 7, 7}, {"白/黒", 1, 1}, {"紫", 1, 1}};
  Cad::CurColor = 1;
  MainForm->ImgCmbColor->SelectItem(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    platform::SaveSetting("Scale", "Color", QString::fromUtf8(c.color));
    Cad::LoadColorSettings();
    EXPECT_EQ(MainForm->ImgCmbColor->SelectedItem(), c.item);
    EXPECT_EQ(Cad::CurColor, c.current);
  }
  // "White" in another case counts as the black canvas.
  for (const char* back : {"White", "white", ""}) {
    SCOPED_TRACE(back);
    platform::SaveSetting("Color", "BackColor", back);
    Cad::LoadColorSettings();
    Cad::ApplyBackColor();
    const bool white = std::string(back) == "White";
    EXPECT_EQ(Cad::Palette.Colors[1], white ? Cad::Rgb(0, 0, 0) : Cad::Rgb(255, 255, 255));
    EXPECT_EQ(Cad::Palette.Colors[8], white ? Cad::Rgb(255, 255, 255) : Cad::Rgb(0, 0, 0));
    EXPECT_EQ(surface().BackColor, Cad::Palette.Colors[8]);
    EXPECT_EQ(Cad::Palette.ColorRoles[2], white ? 3 : 6);
    EXPECT_EQ(Cad::Palette.ColorRoles[4], white ? 2 : 7);
  }
}

TEST_F(PropertyChangeTest, DimensionSettingsTakeWholeNumbersHeldInRange) {
  platform::SaveSetting("Dimension", "FontBold", "True");
  platform::SaveSetting("Dimension", "FontItalic", "nonsense");
  platform::SaveSetting("Dimension", "FontSize", "3.5mm");
  platform::SaveSetting("Dimension", "FontName", "ＭＳ 明朝");
  platform::SaveSetting("Dimension", "Digit", "2.5");
  platform::SaveSetting("Dialog", "ArrowType", "99999");
  platform::SaveSetting("Dialog", "ArrowSize", "");
  Cad::LoadDimensionSettings();
  EXPECT_EQ(Cad::DimStyle.DimFontBold, -1);
  EXPECT_EQ(Cad::DimStyle.DimFontItalic, 0);
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimFontSize, 3.5f);
  EXPECT_EQ(Cad::DimStyle.DimFontName, "ＭＳ 明朝");
  EXPECT_EQ(Cad::DimStyle.DimDigit, 2);  // halves to the even neighbour
  EXPECT_EQ(Cad::DimStyle.ArrowType, 32767);
  EXPECT_FLOAT_EQ(Cad::DimStyle.ArrowSize, 0);
}

TEST_F(PropertyChangeTest, LayersAreFoundAndSelectedByName) {
  frmMain* m = MainForm;  // layers "0", "D-BGD", "構造物", "S-STR-TXT"
  EXPECT_EQ(Cad::FindLayer("S-STR"), 4);
  EXPECT_EQ(Cad::FindLayer("D-BGD       "), 2);
  EXPECT_EQ(Cad::FindLayer("構造"), 3);
  EXPECT_EQ(Cad::FindLayer("   "), -1);
  EXPECT_EQ(Cad::FindLayer("X"), -1);
  // A stored name with its padding finds its entry; an unknown one the first.
  Cad::SelectLayerByName(FixedString<12>("構造物").str());
  EXPECT_EQ(m->cmbLayer->ListIndex(), 2);
  Cad::SelectLayerByName("NOSUCH");
  EXPECT_EQ(m->cmbLayer->ListIndex(), 0);
  EXPECT_EQ(Cad::CutAtDoubleSpace("ＭＳ ゴシック  12"), "ＭＳ ゴシック");
  EXPECT_EQ(Cad::CutAtDoubleSpace("Arial Narrow "), "Arial Narrow");
  EXPECT_EQ(Cad::CutAtDoubleSpace(""), "");
}

TEST_F(PropertyChangeTest, HidingOtherLayersByAPickKeepsThePickedLayersOnly) {
  frmMain* m = MainForm;
  const int e = AddOnLayer(EntityKind::Line, 2, 20, 80, 180, 80);
  const int onThree = AddOnLayer(EntityKind::Line, 3, 20, 60, 180, 60);
  const int t = AddTestText(60, 30, 0, 4, 2);
  Cad::RedrawAll();
  Cad::Cmd.EditCmd = Cad::EditCommand::HideOtherLayers;
  m->mnuViewLyrOff1->setChecked(true);
  Cad::Modified = 0;

  // A text alone: all 300 layers but its own, also those no item uses.
  Cad::HideOtherLayers(0, static_cast<i16>(t));
  for (int l = 1; l <= Cad::MaxLayers; ++l) EXPECT_EQ(Cad::Layers[l].Visible, l == 4 ? -1 : 0) << l;
  EXPECT_EQ(surface().Point(100, 80), kWhite);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  EXPECT_FALSE(m->mnuViewLyrOff1->isChecked());
  EXPECT_EQ(Cad::Modified, 0);

  // An entity and a text picked together keep both their layers; layers are
  // never shown again here.
  for (int l = 1; l <= Cad::MaxLayers; ++l) Cad::Layers[l].Visible = -1;
  Cad::HideOtherLayers(static_cast<i16>(e), static_cast<i16>(t));
  for (int l = 1; l <= Cad::MaxLayers; ++l) EXPECT_EQ(Cad::Layers[l].Visible, l == 2 || l == 4 ? -1 : 0) << l;
  EXPECT_EQ(surface().Point(100, 80), kRed);
  EXPECT_EQ(surface().Point(100, 60), kWhite);

  for (int l = 1; l <= Cad::MaxLayers; ++l) Cad::Layers[l].Visible = -1;
  Cad::Layers[1].Visible = 0;
  Cad::Cmd.EditCmd = Cad::EditCommand::HidePickedLayer;
  Cad::HidePickedLayer(static_cast<i16>(onThree), 0);
  for (int l = 1; l <= 5; ++l) EXPECT_EQ(Cad::Layers[l].Visible, l == 1 || l == 3 ? 0 : -1) << l;
  EXPECT_EQ(surface().Point(100, 60), kWhite);
  EXPECT_EQ(surface().Point(100, 80), kRed);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  EXPECT_EQ(Cad::Modified, 0);
}

}  // namespace
}  // namespace Tessaly
