/*
 * Records drawing content through the metafile control, either the canvas's current view or the
 * texts and dimension values of the whole paper. Both exports load the control's host, draw inside
 * a callback that Record brackets with StartDraw and EndDraw, then save or copy, and unload the
 * host last. An error from starting or ending the recording is carried into the next step, which
 * then skips the save or copy and tells the user. Output.WmfMode is set before the host is loaded.
 */
#include "tessaly/output/metafile_output.h"

#include <algorithm>
#include <functional>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/clipboard.h"
#include "platform/com_dispatch.h"
#include "tessaly/output/entity_output.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/output/paper_output.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

using platform::com::Error;
using platform::com::InvokeKind;
using platform::com::Variant;
namespace DispId = platform::com::DispId;

const QString kSaveFailed = QString::fromUtf8("ファイルを保存できませんでした。");
const QString kCopyFailed = QString::fromUtf8("クリップボードにコピーできませんでした。");

// Hands back the control's error, so that Record and SaveRecording can pass the first one on.
Error Call(platform::com::Dispatch* control, int dispid, std::vector<Variant> args = {}) {
  return platform::com::Invoke(control, dispid, InvokeKind::Method, std::move(args));
}

// OutEntity expects the line style and width to be set already, and on this target they are
// properties of the control, so this has to run before an entity's strokes.
void SetControlPen(const EntityRecord& e) {
  platform::com::Dispatch* control = MetafileControl();
  platform::com::PutProperty(control, DispId::DrawStyle, Variant(e.LineType));
  platform::com::PutProperty(control, DispId::DrawWidth, Variant(e.LineWidth));
}

// Texts 1 to TextCount in their output colours; OutText leaves out hidden layers.
void OutTexts() {
  // Elements are used from 1, so the last valid index is the size less one. With 101 elements a
  // TextCount of 150 ends the loop at 100, and a negative count draws nothing.
  const int count = std::clamp<int>(TextCount, 0, static_cast<int>(Texts.size()) - 1);
  for (int t = 1; t <= count; ++t) {
    const TextRecord& r = Texts[std::size_t(t)];
    OutText(r, OutputColor(r.Color), OutputTarget::Metafile);
  }
}

// One recording of the world rectangle whose top-left corner (x1, y1) and
// bottom-right corner (x2, y2) fill the control; the first error of it.
Error Record(platform::com::Dispatch* control, float x1, float y1, float x2, float y2,
             const std::function<void()>& draw) {
  const Error started = Call(control, DispId::StartDraw, {x1, y1, x2, y2});
  if (!started) draw();
  // EndDraw is called even when StartDraw failed, but its error counts only if the start
  // succeeded.
  const Error ended = Call(control, DispId::EndDraw);
  return started ? started : ended;
}

// An error from the recording skips the save and leads to the same message as a failed save, so
// the user is told once whichever step went wrong.
bool SaveRecording(platform::com::Dispatch* control, Error recorded, const QString& path, const QString& title) {
  if (!recorded) recorded = Call(control, DispId::Save, {path});
  if (!recorded) return true;
  platform::MsgBox(kSaveFailed + "\n" + path, platform::mb::Exclamation | platform::mb::SetForeground, title);
  return false;
}

}  // namespace

bool ExportMetafile(const std::string& mode, const QString& path) {
  const platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return false;
  const bool toFile = mode == "FILE", toClipboard = mode == "ClipBoard";
  if (toFile) Output.WmfMode = 4;
  if (toClipboard) Output.WmfMode = 5;
  const QString title = toFile        ? QString::fromUtf8("メタファイルの保存")
                        : toClipboard ? QString::fromUtf8("ｺﾋﾟｰ")
                                      : QString::fromStdString(EditionName);
  platform::com::Dispatch* control = Ui().LoadMetafileHost(title);
  if (!control) return false;

  // Exactly the view the canvas shows (its scale height is negative: y upward).
  const platform::Surface& s = *canvas;
  const float left = static_cast<float>(s.ScaleLeft), top = static_cast<float>(s.ScaleTop);
  const float right = static_cast<float>(s.ScaleLeft + s.ScaleWidth);
  // Adding the negative height moves down: a top of 200 with a height of -150 gives a bottom of
  // 50.
  const float bottom = static_cast<float>(s.ScaleTop + s.ScaleHeight);
  const Error recorded = Record(control, left, top, right, bottom, [] {
    OutShownEntities(OutputTarget::Metafile, SetControlPen);
    OutTexts();
  });

  bool done = false;
  if (toFile) {
    done = SaveRecording(control, recorded, path, title);
  } else if (toClipboard) {
    // The control's copy empties the clipboard before it puts the picture on it.
    if (!recorded) Call(control, DispId::Copy);
    // Success is read from the clipboard itself, as the error of the copy call is not kept. After
    // a failed recording the clipboard is not looked at.
    done = !recorded && !platform::clipboard::Picture().isEmpty();
    if (!done) platform::MsgBox(kCopyFailed, platform::mb::Exclamation | platform::mb::SetForeground, title);
  }
  // Failed saves and copies come through here too, so the host is unloaded whatever the outcome.
  Ui().UnloadMetafileHost();
  return done;
}

bool ExportTextMetafile(const QString& path) {
  Output.WmfMode = 3;
  const QString title = QString::fromUtf8("印刷");
  platform::com::Dispatch* control = Ui().LoadMetafileHost(title);
  if (!control) return false;

  // The whole paper: (0, paper height) top left, (paper width, 0) bottom right.
  const ViewRect& paper = ViewRects[1];
  // Y2 goes in as the top and Y1 as the bottom, because world y grows upward while Record wants
  // the top-left corner first.
  const Error recorded = Record(control, paper.X1, paper.Y2, paper.X2, paper.Y1, [] {
    const int count = std::clamp<int>(EntityCount, 0, static_cast<int>(Entities.size()) - 1);
    for (int i = 1; i <= count; ++i) {
      const EntityRecord& e = Entities[std::size_t(i)];
      // Dimension lines, arrows and leaders are passed over as well; of the kinds that
      // DrawDimension handles, just Dimension is recorded here.
      if (e.Kind != EntityKind::Dimension || !EntityLayerShown(e.LayerNo)) continue;
      SetControlPen(e);
      // Only the value reaches the texts-only target.
      OutEntity(e, EntityGeom[std::size_t(i)], e.Color, OutputTarget::MetafileTexts);
    }
    OutTexts();
  });
  const bool done = SaveRecording(control, recorded, path, title);
  Ui().UnloadMetafileHost();
  return done;
}

}  // namespace Cad
}  // namespace Tessaly
