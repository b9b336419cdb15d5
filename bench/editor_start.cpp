// The editor's start as a user meets it, for timing as a whole process from
// outside: the editor's own start-up, ended once its window has shown what
// it opened. "editor_start --write FOLDER" first writes the redraw bench's
// drawing there: good.kzc stored in a view of its whole world, empty.kzc
// with every stored rectangle empty and tiny.kzc with a view a millionth of
// a unit wide, as damaged or half-written files carry them. "editor_start
// [FILE.kzc]" then starts with that drawing, or with none.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/path_util.h"
#include "redraw_scene.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/store/drawing_file_format.h"

namespace Tessaly {
namespace {

using namespace redraw_scene;

bool WriteDrawings(const std::string& folder) {
  Cad::FileUi = Cad::HeadlessDrawingFileUi(std::make_shared<Cad::HeadlessDrawingWindow>());
  SetPalette();
  FillStore(TheScene());
  for (int i = 1; i <= Cad::MaxLayers; ++i) Cad::Layers[std::size_t(i)].Visible = -1;
  // A stored text has a colour of the table.
  for (int t = 1; t <= Cad::TextCount; ++t) Cad::Texts[std::size_t(t)].Color = 1;
  const ViewRect world{0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel};
  const ViewRect empty{}, tiny{1, 1, 1 + 1e-6f, 1 + 1e-6f};
  const struct {
    const char* name;
    ViewRect paper, view;
  } files[] = {{"good.kzc", world, world}, {"empty.kzc", empty, empty}, {"tiny.kzc", world, tiny}};
  for (const auto& f : files) {
    Cad::ViewRects[1] = Cad::ViewRects[2] = f.paper;
    Cad::ViewRects[5] = f.view;
    if (!pathutil::WriteFileAtomic(folder + "/" + f.name, kzc::Serialize(Cad::GatherDrawingFile()))) return false;
  }
  return true;
}

// Ends the run once the window the user waits for has painted: the drawing
// window when a drawing was opened, else the main window.
class EndAfterFirstPaint : public QObject {
 public:
  explicit EndAfterFirstPaint(QWidget* target) : target_(target) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == target_.data() && !ending_) {
      ending_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  QPointer<QWidget> target_;
  bool ending_ = false;
};

}  // namespace
}  // namespace Tessaly

int main(int argc, char** argv) {
  using namespace Tessaly;
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return WriteDrawings(argv[2]) ? 0 : 1;
  QApplication app(argc, argv);
  Pendrex::PrepareApplication();
  if (!Pendrex::Main(QApplication::arguments().mid(1))) return 2;
  QWidget* target = DrawForm ? static_cast<QWidget*>(DrawForm) : static_cast<QWidget*>(MainForm);
  EndAfterFirstPaint end(target);
  app.installEventFilter(&end);
  // A start that never shows its window fails instead of hanging the timing.
  QTimer::singleShot(60000, [] {
    std::fputs("the window never painted\n", stderr);
    QCoreApplication::exit(3);
  });
  return QApplication::exec();
}
