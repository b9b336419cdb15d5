// The metafile drawing control created by class name as the hosts create
// it, with helpers to call its members, read what it saved and compare
// pictures.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/com_objects.h"
#include "platform/com_registry.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_reader.h"

class LumaretFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(platform::com::RegisterServer(LUMARET_LIBRARY)) << "registration";
    platform::com::Error err;
    control = platform::com::CreateObject("LumaretControl.Lumaret", &err);
    ASSERT_TRUE(control) << err.description.toStdString();
    window = platform::com::WidgetOf(control.get());
    ASSERT_TRUE(window);
    window->resize(400, 200);
  }

  platform::com::Error Call(int id, std::vector<platform::com::Variant> args, platform::com::Variant* result = nullptr) {
    return platform::com::Invoke(control.get(), id, platform::com::InvokeKind::Method, std::move(args), result);
  }
  platform::com::Variant Result(int id, std::vector<platform::com::Variant> args) {
    platform::com::Variant r;
    EXPECT_FALSE(Call(id, std::move(args), &r));
    return r;
  }
  platform::com::Error Put(int id, platform::com::Variant v) {
    return platform::com::Invoke(control.get(), id, platform::com::InvokeKind::PropertyPut, {v});
  }
  platform::com::Variant Get(int id, std::vector<platform::com::Variant> args = {}) {
    platform::com::Variant r;
    platform::com::Invoke(control.get(), id, platform::com::InvokeKind::PropertyGet, std::move(args), &r);
    return r;
  }
  // Fills the point list with x, y pairs.
  void Points(std::vector<platform::com::Variant> xy) {
    ASSERT_FALSE(Call(platform::com::DispId::ClearData, {}));
    ASSERT_FALSE(Call(platform::com::DispId::AddData, std::move(xy)));
  }

  // The finished picture as the control saves it.
  QByteArray Saved() {
    const QString path = dir.filePath("out.emf");
    QFile::remove(path);
    EXPECT_FALSE(Call(platform::com::DispId::Save, {path}));
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The picture played at the window's size on white.
  QImage Played() { return metafile::RenderEmf(Saved(), window->size()); }

  // The types of the picture's records, in order.
  std::vector<std::uint32_t> RecordTypes() {
    const QByteArray emf = Saved();
    std::vector<std::uint32_t> types;
    if (const auto doc = metafile::ParseEmf(emf))
      for (const auto& r : doc->records) types.push_back(r.type);
    return types;
  }

  QString EpsPath() const { return dir.filePath("out.eps"); }
  // The EPS file's bytes and its lines (each must end with CR LF).
  QByteArray EpsBytes() const {
    QFile f(EpsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList EpsLines() const {
    const QByteArray bytes = EpsBytes();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }
  // The lines of the file after its header, pen and font state: what the
  // drawing calls wrote.
  QStringList EpsBody() const {
    QStringList lines = EpsLines();
    const auto font = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.endsWith(" selectfont"); });
    return font == lines.end() ? lines : QStringList(font + 1, lines.end());
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::com::Dispatch> control;
  QWidget* window = nullptr;
};

inline bool Dark(QRgb c) { return qGray(c) < 128; }

inline int DarkPixels(const QImage& img, QRect area = QRect()) {
  if (area.isNull()) area = img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += Dark(img.pixel(x, y));
  return n;
}

// Dark pixels of one image that have no dark pixel of the other within r.
inline int Unmatched(const QImage& a, const QImage& b, int r) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!Dark(a.pixel(x, y))) continue;
      bool found = false;
      for (int dy = -r; dy <= r && !found; ++dy)
        for (int dx = -r; dx <= r && !found; ++dx) {
          const int xx = x + dx, yy = y + dy;
          found = xx >= 0 && yy >= 0 && xx < b.width() && yy < b.height() && Dark(b.pixel(xx, yy));
        }
      n += !found;
    }
  return n;
}
