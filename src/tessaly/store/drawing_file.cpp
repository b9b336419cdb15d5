#include "tessaly/store/drawing_file.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_store.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "common/path_util.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

const QString kReadTitle = "ファイルの読み込み";
const QString kRefused = "このデータは読み込むことができません。";
const QString kSaveTitle = "名前を付けて保存";
const QString kSaveFailed = "ファイルを保存できませんでした。";

template <typename R>
R CallOr(const std::function<R()>& f, R fallback) {
  return f ? f() : fallback;
}

void Refuse() {
  platform::MsgBox(kRefused, platform::mb::Exclamation | platform::mb::SetForeground, kReadTitle);
}

void NotFound(const std::string& path) {
  platform::MsgBox("ﾌｧｲﾙ[" + QString::fromStdString(path) + "]が見つかりません。",
                   platform::mb::Exclamation | platform::mb::SetForeground, kReadTitle);
}

// The counts as far as the store's slots reach.
int LiveEntities() { return std::clamp<int>(EntityCount, 0, StoreLimits().maxEntities); }
int LiveTexts() { return std::clamp<int>(TextCount, 0, StoreLimits().maxTexts); }

// The open's file buffer stays for the next open, unless a file far beyond
// any drawing (bytes after its records) made it large.
struct KeptBuffer {
  std::string& buffer;
  ~KeptBuffer() {
    if (buffer.capacity() > 4 * kzc::SerializedSize(MaxLayers, MaxEntitySlots, MaxTextSlots))
      std::string().swap(buffer);
  }
};

struct OpeningScope {
  OpeningScope() { OpeningDrawing = true; }
  ~OpeningScope() { OpeningDrawing = false; }
};

// Writes the store to the path; tells the user when that fails.
bool WriteDrawing(const std::string& path) {
  kzc::DrawingFile file = GatherDrawingFile();
  if (!pathutil::WriteFileAtomic(path, kzc::Serialize(file))) {
    platform::MsgBox(kSaveFailed + "\n" + QString::fromStdString(path), platform::mb::Exclamation, kSaveTitle);
    return false;
  }
  // Entities in the background colour were written in the foreground
  // colour; the store follows the file.
  for (int i = 1, n = LiveEntities(); i <= n; ++i)
    if (Entities[i].Color == 8) Entities[i].Color = 1;
  Modified = 0;
  return true;
}

}  // namespace

DrawingFileUi HeadlessDrawingFileUi(std::shared_ptr<HeadlessDrawingWindow> w) {
  DrawingFileUi ui;
  ui.paperIndex = [w] { return w->paperIndex; };
  ui.scaleIndex = [w] { return w->scaleIndex; };
  ui.paperCount = [] { return 8; };
  ui.scaleCount = [] { return 11; };
  ui.setPaperIndex = [w](int i) { w->paperIndex = i; };
  ui.setScaleIndex = [w](int i) { w->scaleIndex = i; };
  ui.caption = [w] { return w->caption; };
  ui.setCaption = [w](const QString& c) { w->caption = c; };
  return ui;
}

DrawingFileUi FileUi = HeadlessDrawingFileUi(std::make_shared<HeadlessDrawingWindow>());
bool OpeningDrawing = false;

kzc::Limits StoreLimits() {
  kzc::Limits l;
  l.maxLayers = std::min<int>(MaxLayers, static_cast<int>(Layers.size()) - 1);
  l.maxEntities = std::min<int>(MaxEntitySlots, static_cast<int>(std::min(Entities.size(), EntityGeom.size())) - 1);
  l.maxTexts = std::min<int>(MaxTextSlots, static_cast<int>(Texts.size()) - 1);
  l.paperCount = CallOr(FileUi.paperCount, 8);
  l.scaleCount = CallOr(FileUi.scaleCount, 11);
  return l;
}

QString SettingText(float value) { return QString::number(static_cast<double>(value), 'g', 7); }

namespace {

// The drawing window's stored placement (twips) when it is a window that
// fits on the screens; none (the window keeps its own) for a file made on a
// larger desktop or damaged into sizes no window can take.
ViewRect PlacementThatFits(const ViewRect& r) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 32767, 32767);
  const double w = platform::PxToTwips(desk.width()), h = platform::PxToTwips(desk.height());
  const bool fits = std::isfinite(r.X1) && std::isfinite(r.Y1) && std::fabs(r.X1) <= w && std::fabs(r.Y1) <= h &&
                    r.X2 >= 0 && r.X2 <= w && r.Y2 >= 0 && r.Y2 <= h;
  return fits ? r : ViewRect{};
}

}  // namespace

namespace {

// The file's values beyond its records: the lists, the view slots and the settings.
void ApplyHeader(const kzc::DrawingFile& f) {
  // The lists' handlers recompute the paper outline; the stored one below
  // replaces it.
  if (FileUi.setPaperIndex) FileUi.setPaperIndex(f.PaperIndex);
  if (FileUi.setScaleIndex) FileUi.setScaleIndex(f.ScaleIndex);
  DrawWindowState = f.WindowState;
  ViewRects[1] = f.PaperOutline;
  ViewRects[2] = f.Extents;
  ViewRects[5] = f.View;
  ViewRects[6] = PlacementThatFits(f.Placement);
  // All in one write: the settings file is rewritten whole under its lock.
  std::vector<platform::SettingWrite> settings;
  for (std::size_t i = 0; i < kzc::SettingKeys.size(); ++i) {
    // A damaged value is not written into the settings: the user's own stays.
    if (!std::isfinite(f.Settings[i])) continue;
    settings.push_back({kzc::SettingKeys[i].section, kzc::SettingKeys[i].key, SettingText(f.Settings[i])});
  }
  platform::SaveSettings(settings);
}

}  // namespace

bool OpenDrawing(const std::string& path) {
  // Kept between opens: a file of the size the last one had lands in pages
  // already there, with nothing filled first.
  static std::string buffer;
  const KeptBuffer keep{buffer};
  const bool read = pathutil::ReadWholeFile(path, buffer);
  const std::string_view bytes = buffer;
  if (!read) {
    if (pathutil::FileExists(path)) Refuse();
    else NotFound(path);
    return false;
  }
  // The whole file is checked before the store is touched; the records then
  // go straight into the store's slots, into the buffers their fields have.
  kzc::DrawingFile header;
  kzc::Layout layout;
  // The store holds no infinity and no non-number: such a file is damaged.
  if (kzc::Check(bytes, StoreLimits(), header, layout) != kzc::Error::None ||
      !kzc::RecordNumbersFinite(bytes, layout)) {
    Refuse();
    return false;
  }
  OpeningScope opening;
  ApplyHeader(header);
  kzc::RecordTargets targets{&Layers[1], &Entities[1], &EntityGeom[1], &Texts[1]};
  targets.cutLayerNames = true;
  kzc::ReadRecords(bytes, layout, targets);
  EntityCount = static_cast<i16>(layout.entities);
  TextCount = static_cast<i16>(layout.texts);

  // Each name with its 12 stored characters, padding included.
  std::vector<std::string> names(static_cast<std::size_t>(layout.layers));
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = Layers[i + 1].Name.str();
  DrawingLayers.Reset(std::move(names), header.CurrentLayer);
  // Whatever the lists' handlers did, an opened drawing is unchanged.
  Modified = 0;
  return true;
}

kzc::DrawingFile GatherDrawingFile() {
  kzc::DrawingFile f;
  f.PaperIndex = static_cast<i16>(CallOr(FileUi.paperIndex, 0));
  f.ScaleIndex = static_cast<i16>(CallOr(FileUi.scaleIndex, 0));
  if (FileUi.windowState) DrawWindowState = FileUi.windowState();
  f.WindowState = DrawWindowState;
  if (FileUi.userScale) {
    // The user scale's height is negative (y points up): its top is the
    // view's top and top + height its bottom.
    const ViewRect s = FileUi.userScale();
    ViewRects[5] = {s.X1, s.Y1 + s.Y2, s.X1 + s.X2, s.Y1};
  }
  if (FileUi.placement) ViewRects[6] = FileUi.placement();
  f.PaperOutline = ViewRects[1];
  f.Extents = ViewRects[2];
  f.View = ViewRects[5];
  f.Placement = ViewRects[6];
  for (std::size_t i = 0; i < kzc::SettingKeys.size(); ++i)
    f.Settings[i] = static_cast<float>(platform::GetSettingNumber(kzc::SettingKeys[i].section, kzc::SettingKeys[i].key));

  const int layers = std::clamp(DrawingLayers.Count(), 0, static_cast<int>(Layers.size()) - 1);
  f.Layers.assign(Layers.begin() + 1, Layers.begin() + 1 + layers);
  f.CurrentLayer = static_cast<i16>(DrawingLayers.CurrentIndex());

  const int entities = LiveEntities();
  f.Entities.assign(Entities.begin() + 1, Entities.begin() + 1 + entities);
  for (EntityRecord& e : f.Entities)
    if (e.Color == 8) e.Color = 1;
  f.Geometry.assign(EntityGeom.begin() + 1, EntityGeom.begin() + 1 + entities);
  const int texts = LiveTexts();
  f.Texts.assign(Texts.begin() + 1, Texts.begin() + 1 + texts);
  return f;
}

bool SaveDrawing(const std::string& path) {
  if (Modified == 0) return true;
  return WriteDrawing(path);
}

bool SaveDrawingAs() {
  QString path;
  for (;;) {
    platform::FileDialogRequest r;
    r.save = true;
    r.title = kSaveTitle;
    r.filter = QString::fromStdString(EditionName) + " 図面ﾌｧｲﾙ (*.kzc)|*.kzc";
    r.fileName = CallOr(FileUi.caption, QString("Draw1.kzc"));
    path = platform::FileDialogs().Run(r);
    if (path.isEmpty()) return false;
    if (!pathutil::FileExists(path.toStdString())) break;
    const int answer = platform::MsgBox(path + " は既に存在します。  \n上書き保存しますか。",
                                        platform::mb::Exclamation | platform::mb::YesNoCancel, kSaveTitle);
    if (answer == platform::mb::Yes) break;
    if (answer != platform::mb::No) return false;
  }
  const std::string target = path.toStdString();
  // The caption and the remembered folder change only with a written file.
  if (!WriteDrawing(target)) return false;
  if (FileUi.setCaption) FileUi.setCaption(path);
  platform::SaveSetting("Settings", "SavePath", QString::fromStdString(pathutil::FolderOf(target)));
  return true;
}

}  // namespace Cad
}  // namespace Tessaly
