// The figure on the sheet's pictures: the figure and its free texts drawn
// with rotated fonts, a text's estimated box and its hit test, and the
// zoom of the quantity tab with its boxes laid over the zoomed figure.
#include <cmath>

#include "common/cad_shared.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/plane_constants.h"
#include "kaltrin/shell/figure_render.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/frm_calculate.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "platform/app_paths.h"

namespace Kaltrin {
namespace {

QString FieldText(const std::string& field) { return QString::fromStdString(Cad::StripTextMarker(cp932::ToUtf8(field))); }

// Font size and cell-height factor of each picture's texts.
double TargetSize(int index, float size) { return index == 1 ? size * Module1::ZoomFactor : size; }
double HeightFactor(int index) { return index == 1 ? 1.1 : index == 2 ? 0.55 : 1.0; }

}  // namespace

platform::Surface& frmCalculate::PictureSurface(int index) {
  sheet::SheetPicture* pictures[] = {PicExcel, Picture1, Picture2, Picture3, Picture4, PicExcel};
  return pictures[index >= 0 && index <= 5 ? index : 5]->surface();
}

void frmCalculate::DrawPicture(int index, double factor) {
  auto& s = PictureSurface(index);
  s.AutoRedraw = true;
  s.Cls();
  CNV::DrawFigure(s, index, platform::ResolvePath(SheetPath()).toStdString(), factor);
  FontTmpDraw(index, factor);
}

namespace {

// One text of a slot at its anchor, the picture's font left at the text's.
void DrawSlot(platform::Surface& s, const FigureTextSlot& slot, int index, double unitsPerPixel, double angle,
              double x, double y) {
  const QString text = FieldText(slot.Text);
  s.Font.name = FieldText(slot.FontName);
  s.Font.bold = slot.Bold != 0;
  s.Font.italic = slot.Italic != 0;
  s.Font.size = TargetSize(index, slot.Size);
  s.Font.pixelHeight = 0;
  s.Font.escapement = 0;
  const double height = s.TextHeight(text);
  const double cell = unitsPerPixel > 0 ? CalSub::RoundDecimal(height / unitsPerPixel * HeightFactor(index), 0) : 0;
  platform::SurfaceFont keep = s.Font;
  s.Font.pixelHeight = cell;
  s.Font.escapement = std::round(angle);
  // Texts keep their colour under every pen.
  const int pen = s.DrawMode;
  s.DrawMode = platform::PenMode::Copy;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(text);
  s.DrawMode = pen;
  s.Font = keep;
}

}  // namespace

void frmCalculate::FontTmpDraw(int index, double factor) {
  auto& s = PictureSurface(index);
  Module1::FitPictureScale(s, FigureHead.MinX, FigureHead.MinY, FigureHead.MaxX, FigureHead.MaxY, factor);
  DrawUnitsPerPixel = Module1::UnitsPerPixel(s);
  for (int i = 1; i <= 100; ++i) {
    const auto& slot = FigureTexts[i];
    if (slot.State == TextSlotState::End) break;
    if (slot.State != TextSlotState::Shown) continue;
    DrawSlot(s, slot, index, DrawUnitsPerPixel, slot.Angle, slot.X, slot.Y);
  }
}

void frmCalculate::DrawFigureText(int slot, unsigned color) {
  const auto& t = FigureTexts[slot];
  DrawTextAt(slot, color, t.Angle, t.X, t.Y);
}

void frmCalculate::DrawTextAt(int slot, unsigned color, double angle, double x, double y) {
  auto& s = Picture4->surface();
  s.ForeColor = color;
  DrawSlot(s, FigureTexts[slot], 4, DrawUnitsPerPixel, angle, x, y);
}

void frmCalculate::SetTextBox(FigureTextSlot& slot) const {
  const double n = FieldText(slot.Text).size();
  slot.BoxX = slot.X + slot.Size * EditWorldPerPixel * 0.9 * n;
  slot.BoxY = slot.Y - slot.Size * EditWorldPerPixel * 1.2;
}

bool frmCalculate::HitFigureText(int index, double px, double py, double angle) const {
  const auto& t = FigureTexts[index];
  if (t.BoxX == t.X) return false;
  const double th = angle * plane::Pi / 180, l = t.BoxX - t.X, h = t.BoxY - t.Y;
  double p[5][2] = {{t.X, t.Y}, {t.X + l * std::cos(th), t.Y + l * std::sin(th)}, {}, {}, {t.X, t.Y}};
  const double d = std::hypot(p[1][0] - t.X, p[1][1] - t.Y);
  if (d == 0) return false;
  const double ox = -h * (p[1][1] - t.Y) / d, oy = h * (p[1][0] - t.X) / d;
  p[2][0] = p[1][0] + ox;
  p[2][1] = p[1][1] + oy;
  p[3][0] = t.X + ox;
  p[3][1] = t.Y + oy;
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    const double ax = p[i][0] - px, ay = p[i][1] - py, bx = p[i + 1][0] - px, by = p[i + 1][1] - py;
    const double dot = ax * bx + ay * by, cross = ax * by - bx * ay;
    const double sign = cross > 0 ? 1 : -1;
    if (cross == 0) {
      if (dot <= 0) break;  // on the edge
      continue;
    }
    if (dot == 0) sum += sign * plane::Pi / 2;
    else if (dot < 0) sum += std::atan(cross / dot) + sign * plane::Pi;
    else sum += std::atan(cross / dot);
  }
  return std::fabs(sum) >= plane::Pi;
}

void frmCalculate::cmdZoom_Click() {
  if (CurrentTab != 0) return;
  DrawPicture(1, Module1::ZoomFactor);
  PlaceZoomedBoxes();
}

// The normal view is the zoom 1: the inputs stand where the buttons do.
void frmCalculate::PlaceZoomedBoxes() { LayBoxInputs(Module1::ZoomFactor); }
}  // namespace Kaltrin
