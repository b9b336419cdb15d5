// The drawing-edit tab's free texts: the mode machine of Picture4 (insert,
// select, copy, move, rotate, change, delete), the input box and the font
// box, and the store operations on the text slots.
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include "common/cad_shared.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/module1_routines.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "kaltrin/sheet/sheet_values.h"
#include "kaltrin/store/structure_file.h"
#include "platform/message_box.h"
#include "platform/twips.h"

namespace Kaltrin {
// Held in a std::function, so the dialog can be exchanged. The chosen values are written back only
// after acceptance, so cancelling returns false and leaves the caller's font as it was. The pixel
// height and escapement are not touched here.
std::function<bool(platform::SurfaceFont&)> frmCalculate::ChooseFont = [](platform::SurfaceFont& font) {
  QFont f(font.name);
  f.setPointSizeF(font.size);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  bool ok = false;
  f = QFontDialog::getFont(&ok, f);
  if (!ok) return false;
  font.name = f.family();
  font.size = f.pointSizeF();
  font.bold = f.bold();
  font.italic = f.italic();
  font.underline = f.underline();
  return true;
};

namespace {

const char* const UnsavableTextMessage = "図面に保存できない文字が含まれています。";

constexpr unsigned MarkerColor = 0x00C0C0C0;

// The release over the frame that ends an insertion click.
class FrameRelease : public QObject {
 public:
  // The frame passed as parent owns the filter, so Qt deletes both together.
  FrameRelease(QObject* parent, std::function<void(QPoint)> up) : QObject(parent), up_(std::move(up)) {}

 protected:
  // Only listens: the base filter returns false, so the frame still gets the release. The position
  // handed on is relative to the watched widget, here fraFont.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) up_(static_cast<QMouseEvent*>(e)->position().toPoint());
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void(QPoint)> up_;
};

}  // namespace

void frmCalculate::ConnectTexts() {
  connect(cmdFontIns, &QPushButton::clicked, this, [this] { cmdFontIns_Click(); });
  connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  connect(cmdSelectMove, &QPushButton::clicked, this, [this] { cmdSelectMove_Click(); });
  connect(cmdRotate, &QPushButton::clicked, this, [this] { cmdRotate_Click(); });
  connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
  connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
  auto& s = Picture4->surface();
  // Holds the surface by reference and converts when the event arrives, so a scale set later by
  // FontTmpDraw applies without connecting again.
  auto world = [&s](QPointF px) { return std::pair<double, double>(s.FromPixelX(px.x()), s.FromPixelY(px.y())); };
  Picture4->onMouseMove = [this, world](QPointF px) {
    const auto p = world(px);
    Picture4_MouseMove(p.first, p.second);
  };
  Picture4->onMouseDown = [this, world](QPointF px) {
    const auto p = world(px);
    Picture4_MouseDown(p.first, p.second);
  };
  Picture4->onDblClick = [this] { Picture4_DblClick(); };
  Picture4->onKeyDown = [this](int key) { Picture4_KeyDown(key); };
  // The release can come from the picture or through the frame's filter. Both end in
  // fraFont_MouseUp in frame coordinates, and the first call clears the INSERT mode, so a second
  // does nothing.
  Picture4->onMouseUp = [this](QPoint global) { fraFont_MouseUp(fraFont->mapFromGlobal(global)); };
  fraFont->installEventFilter(new FrameRelease(fraFont, [this](QPoint p) { fraFont_MouseUp(p); }));
  // Every character is let through while typing; whether it can be saved is checked on Enter.
  txtIns->onKeyPress = [](QChar&) { return true; };
  txtIns->onKeyDown = [this](int key) { txtIns_KeyDown(key); };
}

// Stage 0 restores the idle state, picture and pen included, and ignores the flag. Stage 1
// switches everything but insertion, stage 2 all six buttons, and stage 3 the four that need a
// selection. Other stages change nothing.
void frmCalculate::SetTextButtons(int stage, bool on) {
  switch (stage) {
    case 0: {
      auto& s = Picture4->surface();
      Picture4->setEnabled(true);
      s.AutoRedraw = true;
      Picture4->unsetCursor();
      s.DrawMode = platform::PenMode::Copy;
      s.ForeColor = SheetColor::ButtonText;
      cmdFontIns->setEnabled(true);
      cmdSelect->setEnabled(true);
      for (QPushButton* b : {cmdCopy, cmdSelectMove, cmdRotate, cmdDel}) b->setEnabled(false);
      break;
    }
    case 1:
      for (QPushButton* b : {cmdSelect, cmdCopy, cmdSelectMove, cmdRotate, cmdDel}) b->setEnabled(on);
      break;
    case 2:
      for (QPushButton* b : {cmdFontIns, cmdSelect, cmdCopy, cmdSelectMove, cmdRotate, cmdDel}) b->setEnabled(on);
      break;
    case 3:
      for (QPushButton* b : {cmdCopy, cmdSelectMove, cmdRotate, cmdDel}) b->setEnabled(on);
      break;
    default: break;
  }
}

namespace {

// Switches AutoRedraw off so that previews and red selections stay out of the persistent image and
// Cls can take them away. Anything meant to last must be drawn before this call or after
// AutoRedraw is on again.
void ModeSetup(sheet::SheetPicture* picture, int pen) {
  picture->surface().AutoRedraw = false;
  picture->setCursor(Qt::CrossCursor);
  picture->surface().DrawMode = pen;
}

}  // namespace

void frmCalculate::cmdFontIns_Click() {
  // Insertion starts only from idle, as an empty CanvasMode means no other mode is running.
  if (!CanvasMode.isEmpty()) return;
  SetTextButtons(1, false);
  // Without this reset the first mouse move would try to remove a marker that was not yet drawn.
  PreviewShown = 0;
  ModeSetup(Picture4, platform::PenMode::Xor);
  CanvasMode = "INSERT";
  // The picture needs the keyboard focus for Esc to reach Picture4_KeyDown.
  Picture4->setFocus();
}

void frmCalculate::cmdSelect_Click() {
  if (!CanvasMode.isEmpty()) return;
  SetTextButtons(2, false);
  PreviewShown = 0;
  ModeSetup(Picture4, platform::PenMode::Copy);
  // The pair -1, -1 means that there is no reference point yet; the first text hit supplies it.
  RefX = RefY = -1;
  CanvasMode = "SELECT";
  Picture4->setFocus();
}

void frmCalculate::cmdCopy_Click() {
  if (CanvasMode == "COPY") return;
  PreviewShown = 0;
  ModeSetup(Picture4, platform::PenMode::Xor);
  CanvasMode = "COPY";
  Picture4->setFocus();
}

namespace {

// Erases the selected texts from the persistent image before they follow the pointer.
void EraseSelected(frmCalculate& w) {
  w.Picture4->surface().AutoRedraw = true;
  for (int i = 1; i <= 100 && w.FigureTexts[i].State != TextSlotState::End; ++i)
    if (w.FigureTexts[i].State == TextSlotState::Selected) w.DrawFigureText(i, SheetColor::White);
}

}  // namespace

void frmCalculate::cmdSelectMove_Click() {
  if (CanvasMode == "MOVE") return;
  // Must come before ModeSetup, which turns AutoRedraw off: the white has to reach the persistent
  // image, or the old text would show again after each Cls of the preview.
  EraseSelected(*this);
  PreviewShown = 0;
  ModeSetup(Picture4, platform::PenMode::Xor);
  CanvasMode = "MOVE";
  Picture4->setFocus();
}

void frmCalculate::cmdRotate_Click() {
  if (CanvasMode == "ROTATE") return;
  EraseSelected(*this);
  PreviewShown = 0;
  ModeSetup(Picture4, platform::PenMode::Xor);
  CanvasMode = "ROTATE";
  Picture4->setFocus();
}

void frmCalculate::cmdDel_Click() {
  // Deletion works from the selection mode alone, not once copy, move or rotate has begun.
  if (CanvasMode != "SELECT") return;
  auto& s = Picture4->surface();
  s.Cls();
  s.AutoRedraw = true;
  Picture4->setEnabled(false);
  Picture4->unsetCursor();
  s.DrawMode = platform::PenMode::Copy;
  Sheet.DeleteSelectedTexts();
  CanvasMode.clear();
  // Also enables the picture again, which was disabled above while the slots are deleted.
  SetTextButtons(0, false);
}

void frmCalculate::cmdFont_Click() {
  platform::SurfaceFont font = Picture4->surface().Font;
  // The picture's font doubles as the font of the text being typed: txtIns_KeyDown stores it with
  // the record. Working on a copy keeps it unchanged on cancel.
  if (ChooseFont && ChooseFont(font)) Picture4->surface().Font = font;
  txtIns->setFocus();
}

namespace {

void DrawMarker(platform::Surface& s, double x, double y) { s.Box(x, y, x + 1000, y - 200, MarkerColor); }

}  // namespace

void frmCalculate::Picture4_MouseMove(double x, double y) {
  auto& s = Picture4->surface();
  if (CanvasMode == "INSERT") {
    // Under the Xor pen a second drawing of the same box removes it, so the marker is first drawn
    // again at its last place, kept in PointX and PointY.
    if (PreviewShown) DrawMarker(s, PointX, PointY);
    DrawMarker(s, x, y);
  } else if (CanvasMode == "COPY" || CanvasMode == "MOVE" || CanvasMode == "ROTATE") {
    if (PreviewShown) s.Cls();
    // Stays -1 for copy and move; a value from 0 up tells the loop below to turn the texts instead
    // of shifting them.
    double angle = -1;
    if (CanvasMode == "ROTATE") {
      double rad = 0, deg = 0;
      Module1::VectorAngle(x - RefX, y - RefY, rad, deg, 0);
      // Steps of 5 degrees, rounded down: 47 gives 45 and 4 gives 0. The label is more than
      // display, since RotateSelectedTexts reads the final angle from it.
      angle = std::floor(deg / 5) * 5;
      lblAngle->setText(sheet::NumberText(angle));
    }
    for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
      const auto& t = FigureTexts[i];
      if (t.State != TextSlotState::Selected) continue;
      // Turning keeps each text at its own anchor and gives all of them the same absolute angle.
      // Shifting moves each by the pointer's distance from the reference point, so their
      // arrangement is kept.
      if (angle >= 0) DrawTextAt(i, SheetColor::ButtonText, angle, t.X, t.Y);
      else DrawTextAt(i, SheetColor::ButtonText, t.Angle, t.X - RefX + x, t.Y - RefY + y);
    }
  } else {
    return;
  }
  PointX = static_cast<float>(x);
  PointY = static_cast<float>(y);
  PreviewShown = -1;
}

void frmCalculate::Picture4_MouseDown(double x, double y) {
  auto& s = Picture4->surface();
  auto backToIdle = [this] {
    Picture4->unsetCursor();
    CanvasMode.clear();
    SetTextButtons(0, false);
  };
  if (CanvasMode.isEmpty()) {
    // The idle press is remembered because the double click arrives without a position;
    // Picture4_DblClick tests this point.
    RefX = x;
    RefY = y;
  } else if (CanvasMode == "INSERT") {
    if (PreviewShown) {
      DrawMarker(s, PointX, PointY);
      PreviewShown = 0;
    }
    // This becomes the anchor of the new text, while the input box opens where the button is
    // released.
    PointX = static_cast<float>(x);
    PointY = static_cast<float>(y);
    Picture4->unsetCursor();
    Picture4->setEnabled(false);  // the release arrives at the frame
  } else if (CanvasMode == "SELECT") {
    // Slots count from 1, and the first End slot closes the list. Where texts overlap, the lowest
    // slot that is Shown and hit wins, one per click; those already Selected are passed over.
    for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
      const auto& t = FigureTexts[i];
      if (t.State != TextSlotState::Shown || !HitFigureText(i, x, y, t.Angle)) continue;
      Sheet.SelectText(i);
      DrawFigureText(i, SheetColor::Red);
      // Only the first selected text sets the reference point and the angle label. Copy and move
      // measure from its anchor, and a rotation clicked before any mouse move takes its angle.
      if (RefX == -1 && RefY == -1) {
        RefX = t.X;
        RefY = t.Y;
        lblAngle->setText(QString::number(t.Angle));
      }
      SetTextButtons(3, true);
      break;
    }
  } else if (CanvasMode == "COPY" || CanvasMode == "MOVE" || CanvasMode == "ROTATE") {
    if (PreviewShown) {
      s.Cls();
      PreviewShown = 0;
    }
    if (CanvasMode == "ROTATE") {
      // Takes the angle from the label as the last move left it, not from the click position.
      RotateSelectedTexts();
    } else {
      PointX = static_cast<float>(x);
      PointY = static_cast<float>(y);
      if (CanvasMode == "COPY") CopySelectedTexts();
      else MoveSelectedTexts();
    }
    backToIdle();
  }
}

void frmCalculate::Picture4_DblClick() {
  // Changing a text starts from idle only, where the preceding press has stored RefX and RefY.
  if (!CanvasMode.isEmpty()) return;
  for (int i = 1; i <= 100 && FigureTexts[i].State != TextSlotState::End; ++i) {
    const auto& t = FigureTexts[i];
    if (t.State != TextSlotState::Shown || !HitFigureText(i, RefX, RefY, t.Angle)) continue;
    CanvasMode = "CHANGE";
    PointX = static_cast<float>(t.X);
    PointY = static_cast<float>(t.Y);
    lblAngle->setText(QString::number(t.Angle));
    // The later ReplaceChangedText passes no slot number, so the sheet has to be told here which
    // text is being changed.
    Sheet.BeginTextChange(i);
    Picture4->surface().AutoRedraw = true;
    // Painting the text white removes it while it is edited, and DrawSlot also leaves the
    // picture's font set to this text's font. Enter therefore stores the old font unless cmdFont
    // changes it.
    DrawFigureText(i, SheetColor::White);
    const QPoint corner = Picture4->pos();
    cmdFont->move(corner.x() + txtIns->width(), corner.y());
    cmdFont->show();
    txtIns->move(corner);
    txtIns->setText(QString::fromStdString(Cad::StripTextMarker(cp932::ToUtf8(t.Text))));
    txtIns->show();
    txtIns->selectAll();
    txtIns->setFocus();
    return;
  }
}

void frmCalculate::Picture4_KeyDown(int key) {
  auto& s = Picture4->surface();
  if (key == 27 && CanvasMode == "INSERT") {
    s.Cls();
    Picture4->unsetCursor();
    SetTextButtons(0, false);
    CanvasMode.clear();
  } else if (key == 27 && (CanvasMode == "SELECT" || CanvasMode == "COPY" || CanvasMode == "MOVE" ||
                           CanvasMode == "ROTATE")) {
    s.Cls();
    Picture4->unsetCursor();
    // In SELECT the texts were only overdrawn in red, so Cls is enough. Move and rotate had
    // painted them white in the persistent image, so they must be drawn again.
    const bool redraw = CanvasMode != "SELECT";
    s.AutoRedraw = true;
    for (int i : Sheet.ReleaseSelectedTexts())
      if (redraw) DrawFigureText(i, SheetColor::ButtonText);
    SetTextButtons(0, false);
    CanvasMode.clear();
  }
  Picture4->setEnabled(true);
}

void frmCalculate::fraFont_MouseUp(QPoint p) {
  if (CanvasMode != "INSERT") return;
  // The mode is empty while the input box is open for a new text; only CHANGE marks an existing
  // one, and txtIns_KeyDown tells the two apart by that.
  CanvasMode.clear();
  txtIns->move(p);
  txtIns->clear();
  txtIns->show();
  txtIns->raise();
  cmdFont->move(p.x() + txtIns->width(), p.y());
  cmdFont->show();
  cmdFont->raise();
  txtIns->setFocus();
}

void frmCalculate::txtIns_KeyDown(int key) {
  if (key == 27) {
    // Esc empties the box but leaves it open, with the mode unchanged.
    txtIns->clear();
    return;
  }
  if (key != 13) return;
  // The file holds Shift-JIS: a character it lacks would be saved as "?".
  const std::string typed = txtIns->text().toStdString();
  // Converts to Shift-JIS and back and compares. On a difference nothing is stored, and the box
  // stays open with the text and mode kept, so the user can correct it.
  if (cp932::ToUtf8(cp932::FromUtf8(typed)) != typed) {
    platform::MsgBox(UnsavableTextMessage, platform::mb::Exclamation, "文字入力");
    txtIns->setFocus();
    return;
  }
  if (!txtIns->text().isEmpty()) {
    Picture4->surface().AutoRedraw = true;
    const auto& font = Picture4->surface().Font;
    FigureTextSlot record;
    record.X = PointX;
    record.Y = PointY;
    // Flags are stored as -1 or 0; DrawSlot takes any value but 0 as set.
    record.Bold = font.bold ? -1 : 0;
    record.Italic = font.italic ? -1 : 0;
    record.Size = static_cast<float>(CalSub::RoundDecimal(font.size, 4));
    record.FontName = Kaltrin::MarkedField(font.name.toStdString(), 24);
    record.Text = Kaltrin::MarkedField(txtIns->text().toStdString(), 64);
    // A new text lies level at 0; a changed one keeps the angle that the double click put in the
    // label.
    record.Angle = CanvasMode == "CHANGE" ? static_cast<std::int16_t>(std::lround(sheet::TextValue(lblAngle->text()))) : 0;
    if (CanvasMode == "CHANGE") ReplaceChangedText(record);
    else AppendFigureText(record);
  }
  txtIns->hide();
  cmdFont->hide();
  SetTextButtons(0, false);
  Picture4->setEnabled(true);
  CanvasMode.clear();
  cmdFontIns->setFocus();
}

// The sheet's notice draws each text where it now stands.
void frmCalculate::AppendFigureText(FigureTextSlot record) {
  // The hit test needs the estimated box, so it is set before the record is stored. With size 10,
  // EditWorldPerPixel 2 and 5 characters, BoxX is X + 90 and BoxY is Y - 24.
  SetTextBox(record);
  Sheet.AppendText(record);
}

void frmCalculate::ReplaceChangedText(FigureTextSlot record) {
  SetTextBox(record);
  Sheet.ReplaceChangedText(record);
}

void frmCalculate::CopySelectedTexts() {
  Picture4->surface().AutoRedraw = true;
  // One offset serves all selected texts: reference (100, 200) and click (150, 180) give (50,
  // -20), the same shift the preview showed.
  Sheet.CopySelectedTexts(PointX - RefX, PointY - RefY);
}

void frmCalculate::MoveSelectedTexts() {
  // Has to be on before the sheet changes the texts, since its notice draws them and they must go
  // into the persistent image.
  Picture4->surface().AutoRedraw = true;
  Sheet.MoveSelectedTexts(PointX - RefX, PointY - RefY);
}

void frmCalculate::RotateSelectedTexts() {
  Picture4->surface().AutoRedraw = true;
  Sheet.RotateSelectedTexts(static_cast<std::int16_t>(std::lround(sheet::TextValue(lblAngle->text()))));
}
}  // namespace Kaltrin
