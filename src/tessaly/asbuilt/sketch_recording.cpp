// The sketch recordings of the as-built report.
#include "tessaly/asbuilt/sketch_recording.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include "common/path_util.h"
#include "platform/com_dispatch.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/output/paper_output.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/store/drawing_file_format.h"

namespace Tessaly {
namespace Dekigata {
namespace {

using platform::com::Dispatch;
using platform::com::Variant;
namespace DispId = platform::com::DispId;

const QString kReportTitle = QString::fromUtf8("ｴｸｾﾙ出力");

bool Call(Dispatch* control, int dispid, std::vector<Variant> args = {}) {
  return !platform::com::Invoke(control, dispid, platform::com::InvokeKind::Method, std::move(args));
}

// Sketches draw every line twice as wide as the canvas does.
void SetSketchPen(const EntityRecord& e) {
  Dispatch* control = Cad::MetafileControl();
  platform::com::PutProperty(control, DispId::DrawStyle, Variant(e.LineType));
  platform::com::PutProperty(control, DispId::DrawWidth, Variant(i16(e.LineWidth * 2)));
}

// The metafile host for one recording of the world rectangle (left, top)
// to (right, bottom); the recorded bytes, empty when any step failed. The
// bytes go through a file of our own: the user's clipboard stays as it is.
std::string Record(i16 wmfMode, const std::function<void(Dispatch*)>& place, float left, float top,
                   float right, float bottom, const std::function<void()>& draw) {
  Cad::Output.WmfMode = wmfMode;
  Dispatch* control = Cad::Ui().LoadMetafileHost(kReportTitle);
  if (!control) return {};
  if (place) place(control);
  std::string bytes;
  QTemporaryDir dir;
  const bool started = dir.isValid() && Call(control, DispId::StartDraw, {left, top, right, bottom});
  if (started) draw();
  const bool ended = started && Call(control, DispId::EndDraw);
  const QString file = dir.filePath("sketch.emf");
  if (ended && Call(control, DispId::Save, {file})) {
    QFile saved(file);
    if (saved.open(QIODevice::ReadOnly)) {
      const QByteArray read = saved.readAll();
      bytes.assign(read.constData(), size_t(read.size()));
    }
  }
  Cad::Ui().UnloadMetafileHost();
  return bytes;
}

void RecordTexts(const std::vector<TextRecord>& texts, int first, int last) {
  for (int t = first; t <= last; ++t) {
    const TextRecord& r = texts[size_t(t)];
    Cad::OutText(r, Cad::OutputColor(r.Color), Cad::OutputTarget::Metafile);
  }
}

void RefuseFile() {
  platform::MsgBox(QString::fromUtf8("このデータは読み込むことができません。"), platform::mb::Exclamation,
                   QString::fromUtf8("ファイルの読み込み"));
}

}  // namespace

std::string RecordCurrentDrawing() {
  const platform::Surface* canvas = Cad::Ui().Canvas();
  if (!canvas) return {};
  const auto left = float(canvas->ScaleLeft), top = float(canvas->ScaleTop);
  const auto right = float(canvas->ScaleLeft + canvas->ScaleWidth), bottom = float(canvas->ScaleTop + canvas->ScaleHeight);
  return Record(1, nullptr, left, top, right, bottom, [] {
    Cad::OutShownEntities(Cad::OutputTarget::Metafile, SetSketchPen);
    const int count = std::clamp<int>(Cad::TextCount, 0, int(Cad::Texts.size()) - 1);
    RecordTexts(Cad::Texts, 1, count);
  });
}

std::string RecordDrawingFile(const std::string& path) {
  if (path.empty()) return {};
  const std::optional<std::string> bytes = pathutil::ReadWholeFile(pathutil::Resolve(path));
  if (!bytes) {
    RefuseFile();
    return {};
  }
  kzc::ParseResult parsed = kzc::Parse(*bytes, Cad::StoreLimits());
  if (!parsed) {
    // A file cut short records nothing and says nothing; one that is no
    // drawing, or holds what no drawing can, is refused.
    if (parsed.error != kzc::Error::Truncated) RefuseFile();
    return {};
  }
  const kzc::DrawingFile& file = *parsed.file;

  // The file's dimension style for its own dimensions, the open drawing's
  // back afterwards; text sizes need a pixel size even with no drawing open.
  const Cad::DimensionStyle openStyle = Cad::DimStyle;
  const float openUnitsPerPixel = Cad::View.UnitsPerPixel;
  if (Cad::View.UnitsPerPixel == 0) Cad::View.UnitsPerPixel = 1;
  const auto place = [&file](Dispatch* control) {
    const ViewRect& p = file.Placement;
    platform::com::PutProperty(control, DispId::Left, Variant(p.X1));
    platform::com::PutProperty(control, DispId::Top, Variant(p.Y1));
    platform::com::PutProperty(control, DispId::Width, Variant(p.X2));
    platform::com::PutProperty(control, DispId::Height, Variant(p.Y2));
  };
  const ViewRect& view = file.View;  // left, bottom, right, top
  std::string recorded = Record(2, place, view.X1, view.Y2, view.X2, view.Y1, [&file] {
    Cad::DimStyle.DimFontSize = file.Settings[1];
    Cad::DimStyle.DimArrowSize = file.Settings[2];
    Cad::DimStyle.DimAddline = file.Settings[3];
    Cad::DimStyle.DimDigit = i16(file.Settings[4]);
    Cad::DimStyle.ArrowSize = file.Settings[6];
    Cad::ChainStart chain;
    for (size_t e = 0; e < file.Entities.size(); ++e) {
      SetSketchPen(file.Entities[e]);
      Cad::OutEntity(file.Entities[e], file.Geometry[e], file.Entities[e].Color, Cad::OutputTarget::Metafile, &chain);
    }
    RecordTexts(file.Texts, 0, int(file.Texts.size()) - 1);
  });
  Cad::DimStyle = openStyle;
  Cad::View.UnitsPerPixel = openUnitsPerPixel;
  return recorded;
}

}  // namespace Dekigata
}  // namespace Tessaly
