// The editor with its dialogs connected, scripted steps for modal dialog
// sessions on the virtual clock, and drawing files written for the test.
#pragma once

#include <QDir>
#include <QImage>

#include <functional>
#include <string>

#include "tessaly/dialogs/connect_dialogs.h"
#include "dialog_driver.h"
#include "tessaly/store/drawing_file_format.h"
#include "editor_fixture.h"
#include "common/path_util.h"
#include "platform/surface.h"

namespace Tessaly {
class DialogSessionTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ConnectDialogs(MainForm);
  }

  // Runs the step once the modal loop that follows is waiting; the step
  // ends the dialog, else the loop gives up when no timer is left.
  void Then(std::function<void()> step) { dialogs_test::AtNextPump(*env.clock, std::move(step)); }

  QString Folder(const QString& name) {
    QDir(env.root()).mkpath(name);
    return env.file(name);
  }
  static void Write(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(pathutil::WriteFileAtomic(path.toStdString(), bytes));
  }
};

// A drawing file of A3 at 1/100 with two layers, the second hidden.
inline kzc::DrawingFile SmallDrawing(ViewRect view = {0, 0, 400, 300}) {
  kzc::DrawingFile f;
  f.PaperIndex = 3;
  f.ScaleIndex = 5;
  f.WindowState = 2;
  f.PaperOutline = {0, 0, 42000, 29700};
  f.View = view;
  f.Settings = {3.5f, 2.5f, 3, 2, 1, 1, 4, 1, 1, 10, 10};
  LayerRecord shown, hidden;
  shown.Name = "0";
  hidden.Visible = 0;
  hidden.Name = "hidden";
  f.Layers = {shown, hidden};
  return f;
}

inline void AddFigure(kzc::DrawingFile& f, i16 kind, EntityGeometry g, i16 color = 2, i16 layer = 1) {
  EntityRecord e;
  e.LayerName = layer == 1 ? "0" : "hidden";
  e.LayerNo = layer;
  e.Kind = kind;
  e.Color = color;
  e.LineWidth = 1;
  f.Entities.push_back(e);
  f.Geometry.push_back(g);
}

inline void AddFileText(kzc::DrawingFile& f, float x, float y, float size, i16 layer = 1, const char* text = "ABCnull") {
  TextRecord t;
  t.LayerName = layer == 1 ? "0" : "hidden";
  t.LayerNo = layer;
  t.Color = 1;
  t.X = x;
  t.Y = y;
  t.Size = size;
  t.Height = size;
  t.Width = 3 * size * 0.56f;
  t.FontName = "Noto Sans CJK JP/";
  t.Align = "10";
  t.Text = text;
  f.Texts.push_back(t);
}

// Pixels of the image that are not white.
inline int InkCount(const QImage& img, QRect area = {}) {
  if (area.isNull()) area = img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.rect().contains(x, y) && (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

// The colour is within one pixel of (x, y).
inline bool InkNear(const QImage& img, double x, double y, QRgb rgb) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
      if (img.rect().contains(px, py) && (img.pixel(px, py) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
    }
  return false;
}
}  // namespace Tessaly
