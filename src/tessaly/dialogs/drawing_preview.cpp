// The open dialog's picture of a drawing file: the file read with the
// drawing reader's checks, its stored view fitted into the picture, every
// figure and text sent to the output primitives on the preview target.
#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "platform/message_box.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/text_output.h"

namespace Tessaly {
namespace {

constexpr i16 kPreview = Cad::OutputTarget::Preview;

// The bytes the reader can take at most: what follows the last text is
// never read, so a huge file costs no more than a full drawing.
std::optional<std::string> ReadHead(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const kzc::Limits l = Cad::StoreLimits();
  const QByteArray bytes = f.read(static_cast<qint64>(kzc::SerializedSize(
      std::size_t(std::max(l.maxLayers, 0)), std::size_t(std::max(l.maxEntities, 0)), std::size_t(std::max(l.maxTexts, 0)))));
  return bytes.toStdString();
}

// The previewed file's dimension values and a black foreground stand in
// for the open drawing's while the picture is drawn, and are given back.
class BorrowedDimensionValues {
 public:
  explicit BorrowedDimensionValues(const kzc::DrawingFile& f)
      : fontSize_(Cad::DimStyle.DimFontSize),
        arrowSize_(Cad::DimStyle.DimArrowSize),
        addline_(Cad::DimStyle.DimAddline),
        digit_(Cad::DimStyle.DimDigit),
        leaderArrow_(Cad::DimStyle.ArrowSize),
        foreground_(Cad::Palette.Colors[1]) {
    Cad::DimStyle.DimFontSize = f.Settings[1];
    Cad::DimStyle.DimArrowSize = f.Settings[2];
    Cad::DimStyle.DimAddline = f.Settings[3];
    const float digits = std::nearbyint(f.Settings[4]);
    Cad::DimStyle.DimDigit = static_cast<i16>(std::isfinite(digits) ? std::clamp(digits, 0.0f, 4.0f) : 0.0f);
    Cad::DimStyle.ArrowSize = f.Settings[6];
    // Dimensions take palette entries: colour 1 is black on the white picture.
    Cad::Palette.Colors[1] = Cad::OutputColor(1);
  }
  ~BorrowedDimensionValues() {
    Cad::DimStyle.DimFontSize = fontSize_;
    Cad::DimStyle.DimArrowSize = arrowSize_;
    Cad::DimStyle.DimAddline = addline_;
    Cad::DimStyle.DimDigit = digit_;
    Cad::DimStyle.ArrowSize = leaderArrow_;
    Cad::Palette.Colors[1] = foreground_;
  }
  BorrowedDimensionValues(const BorrowedDimensionValues&) = delete;
  BorrowedDimensionValues& operator=(const BorrowedDimensionValues&) = delete;

 private:
  float fontSize_, arrowSize_, addline_;
  i16 digit_;
  float leaderArrow_;
  std::uint32_t foreground_;
};

void DrawFigures(platform::Surface& s, const kzc::DrawingFile& f) {
  // The start of the polyline chain being drawn, kept across the file.
  Cad::ChainStart chain;
  for (std::size_t i = 0; i < f.Entities.size() && i < f.Geometry.size(); ++i) {
    const EntityRecord& e = f.Entities[i];
    s.DrawStyle = e.LineType;
    s.DrawWidth = 1;
    Cad::OutEntity(e, f.Geometry[i], e.Color, kPreview, &chain);
  }
}

// A text's layer number names an entry of the previewed file's layer table
// (numbers beyond it, such as a quantity sheet's, are shown).
bool HiddenInFile(const kzc::DrawingFile& f, i16 layerNo) {
  return layerNo >= 1 && std::size_t(layerNo) <= f.Layers.size() && f.Layers[std::size_t(layerNo) - 1].Visible == 0;
}

void DrawTexts(const kzc::DrawingFile& f) {
  for (const TextRecord& t : f.Texts) {
    if (HiddenInFile(f, t.LayerNo)) continue;
    // The open drawing's layer table has no say over the previewed file.
    TextRecord r = t;
    r.LayerNo = -1;
    const std::int32_t pixels = Cad::TextMetrics(r, Cad::View.PreviewUnitsPerPixel).FontHeight;
    if (pixels < 3 || pixels > 1000) continue;
    Cad::OutText(r, Cad::OutputColor(r.Color), kPreview);
  }
}

}  // namespace

void frmFileOpen::DrawPreview(const QString& path) {
  platform::Surface& s = PicPreview->surface();
  s.AutoRedraw = true;
  s.DrawMode = platform::PenMode::Copy;
  s.Cls();
  // A file gone since the list was read shows nothing.
  const std::optional<std::string> bytes = ReadHead(path);
  if (!bytes) return;
  const kzc::ParseResult read = kzc::Parse(*bytes, Cad::StoreLimits());
  if (!read) {
    platform::MsgBox("このデータは読み込むことができません。", platform::mb::Exclamation | platform::mb::SetForeground,
                     "ファイルの読み込み");
    return;
  }
  const kzc::DrawingFile& f = *read.file;
  if (!FitPreview(f.View.X1, f.View.Y1, f.View.X2, f.View.Y2)) return;
  BorrowedDimensionValues borrowed(f);
  DrawFigures(s, f);
  DrawTexts(f);
  s.DrawStyle = 0;
}

bool frmFileOpen::FitPreview(float left, float bottom, float right, float top) {
  platform::Surface& s = PicPreview->surface();
  s.Cls();
  s.ScalePixels();
  const float a = std::fabs(static_cast<float>(s.PixelHeight()) / static_cast<float>(s.PixelWidth()));
  // Corners in either order give the same view, as on the canvas.
  if (left > right) std::swap(left, right);
  if (bottom > top) std::swap(bottom, top);
  float w = right - left;
  float h = top - bottom;
  if (w * a > h) h = w * a;
  else w = h / a;
  // A point, or values no view can hold, leave the picture empty.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(left) || !std::isfinite(bottom))
    return false;
  float x0 = 0, y0 = h;
  if (left != 0 || bottom != 0) {
    const float cx = (left + right) / 2, cy = (bottom + top) / 2;
    x0 = cx - w / 2;
    const float x1 = cx + w / 2;
    const float yb = cy - h / 2;
    y0 = cy + h / 2;
    w = x1 - x0;
    h = y0 - yb;
  }
  s.Scale(x0, y0, x0 + w, y0 - h);
  s.Cls();
  MeasurePreviewScale();
  return true;
}

void frmFileOpen::MeasurePreviewScale() {
  platform::Surface& s = PicPreview->surface();
  const double left = s.ScaleLeft, top = s.ScaleTop, height = s.ScaleHeight, width = s.ScaleWidth;
  s.ScalePixels();
  Cad::View.PreviewUnitsPerPixel = static_cast<float>(width / s.ScaleWidth);
  s.Scale(left, top, left + width, top + height);
}
}  // namespace Tessaly
