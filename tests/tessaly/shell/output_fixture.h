// The editor with a drawing open and the metafile control registered from
// the build tree, and an independent reading of the enhanced metafiles it
// writes: record types, header bounds and frame, and the texts.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/binary_io.h"
#include "tessaly/output/canvas.h"
#include "platform/com_registry.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/output_commands.h"
#include "platform/print_dialog.h"
#include "platform/printer.h"
#include "store_entities.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
struct EmfWalk {
  std::vector<std::uint32_t> types;
  std::int32_t bounds[4] = {}, frame[4] = {};  // left, top, right, bottom
  std::vector<QString> texts;                  // of the ExtTextOutW records
  std::vector<std::uint32_t> penColors;        // of the CreatePen records
  std::vector<std::pair<int, int>> lineTo;     // the points of the LineTo records
  bool complete = false;                       // ends with its EOF record

  int Count(std::uint32_t type) const { return int(std::count(types.begin(), types.end(), type)); }
  bool HasText(const QString& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
};

// Reads the record layouts straight from the bytes, not through our reader.
inline EmfWalk WalkEmf(const QByteArray& bytes) {
  EmfWalk w;
  const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
  std::size_t at = 0;
  while (all.size() - at >= 8) {
    binio::Reader r(all.substr(at));
    const std::uint32_t type = r.U32(), size = r.U32();
    if (size < 8 || size > all.size() - at) return w;
    const std::string_view rec = all.substr(at, size);
    binio::Reader f(rec);
    f.Skip(8);
    if (type == 1) {
      for (auto& v : w.bounds) v = f.I32();
      for (auto& v : w.frame) v = f.I32();
    } else if (type == 38 && size >= 28) {
      f.Skip(16);  // handle, style, width
      w.penColors.push_back(f.U32());
    } else if (type == 54 && size >= 16) {
      const int x = f.I32(), y = f.I32();
      w.lineTo.emplace_back(x, y);
    } else if (type == 84 && size >= 76) {
      f.Skip(36);  // bounds, graphics mode, scales, reference point
      const std::uint32_t chars = f.U32(), offset = f.U32();
      if (offset <= size && chars <= (size - offset) / 2)
        w.texts.push_back(QString::fromUtf16(reinterpret_cast<const char16_t*>(rec.data() + offset), chars));
    }
    w.types.push_back(type);
    at += size;
    if (type == 14) return w.complete = true, w;
  }
  return w;
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OutputCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_FALSE(platform::com::RegisterServer(QUENDRA_LUMARET)) << "registration";
    ConnectOutputCommands(MainForm);
    prints = std::make_shared<platform::ScriptedPrintDialogs>();
    platform::SetPrintDialogService(prints);
    platform::ResetPrinter();
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    DrawForm->resize(800, 600);
    DrawForm->surface().Resize(800, 600);
    Cad::SetView(0, 0, 400, 300);  // 2 pixels a unit
    Cad::RedrawAll();
  }
  void TearDown() override {
    for (const QString& f : prints->failures) ADD_FAILURE() << f.toStdString();
    platform::SetPrintDialogService(nullptr);
    platform::ResetPrinter();
    EditorTest::TearDown();
  }

  // A text of colour 1 on the given layer.
  static int AddTestText(const char* text, float x, float y, float size, i16 layer = 1) {
    const int t = ++Cad::TextCount;
    TextRecord& r = Cad::Texts[std::size_t(t)];
    r = TextRecord{};
    r.LayerNo = layer;
    r.Color = 1;
    r.X = x;
    r.Y = y;
    r.Size = r.Height = size;
    r.Width = Cad::TextWidth(text, size);
    r.FontName = "ＭＳ ゴシック/";
    r.Align = "10";
    r.Text = std::string(text) + "null";
    Cad::TextFlags[std::size_t(t)].clear();
    return t;
  }

  std::shared_ptr<platform::ScriptedPrintDialogs> prints;
};
}  // namespace Tessaly
