// The EPS file read by an independent interpreter: Ghostscript renders it
// at one pixel a PostScript unit, and the result is compared with the
// played metafile of the same recording; Japanese texts must pass without
// a PostScript error.
#include <QProcess>
#include <QStandardPaths>

#include "lumaret_fixture.h"

using namespace platform::com;

namespace {

class LumaretGhostscript : public LumaretFixture {
 protected:
  void SetUp() override {
    gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) GTEST_SKIP() << "ghostscript is not installed";
    LumaretFixture::SetUp();
    Put(DispId::EPSFileName, EpsPath());
  }

  // Renders the EPS file; its messages land in log.
  QImage Render(QString* log) {
    const QString png = dir.filePath("eps.png");
    QFile::remove(png);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dEPSCrop", "-r72",
                 "-sOutputFile=" + png, EpsPath()});
    EXPECT_TRUE(p.waitForFinished(60000));
    *log = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << log->toStdString();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }

  QString gs;
};

}  // namespace

TEST_F(LumaretGhostscript, RenderedEpsMatchesThePlayedMetafile) {
  Put(DispId::DrawWidth, 2);
  // y upward, as the hosts record their drawings.
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 200.0f, 400.0f, 0.0f}));
  Call(DispId::DrawLine, {10.0f, 10.0f, 390.0f, 190.0f});
  Call(DispId::DrawLineTo, {390.0f, 10.0f});
  Call(DispId::DrawRectangle, {20.0f, 120.0f, 90.0f, 180.0f});
  Call(DispId::DrawEllipse, {110.0f, 120.0f, 200.0f, 180.0f});
  Call(DispId::DrawRoundRect, {220.0f, 130.0f, 300.0f, 185.0f, 20.0f, 20.0f});
  Call(DispId::DrawCircle, {60.0f, 60.0f, 40.0f, 0.3f, 2.5f});
  Call(DispId::DrawCircle, {150.0f, 60.0f, 35.0f, 1.0f, 4.0f, 1.0f, true});
  Call(DispId::DrawMarker, {330.0f, 150.0f, 8.0f, 4});
  Call(DispId::DrawMarker, {360.0f, 150.0f, 8.0f, 5});
  Points({220, 20, 260, 100, 300, 20, 340, 100});
  Call(DispId::DrawPolyBezier, {});
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0x000000);
  Points({230, 60, 250, 60, 240, 40});
  Call(DispId::DrawPolygon, {});
  // A filled path: the overlap of two figures left open by the alternate rule.
  Call(DispId::BeginPath, {});
  Call(DispId::DrawRectangle, {300.0f, 70.0f, 380.0f, 20.0f});
  Call(DispId::DrawEllipse, {340.0f, 90.0f, 390.0f, 40.0f});
  Call(DispId::EndPath, {});
  ASSERT_FALSE(Call(DispId::FillPath, {}));
  ASSERT_FALSE(Call(DispId::EndDraw, {}));

  QString log;
  const QImage rendered = Render(&log);
  ASSERT_EQ(rendered.size(), QSize(400, 200)) << log.toStdString();
  const QImage played = Played();
  const int dark = DarkPixels(played);
  EXPECT_GT(dark, 4000);
  EXPECT_GT(DarkPixels(rendered), dark * 3 / 4);
  // The same figures at the same places, within the pen's width.
  EXPECT_LE(Unmatched(rendered, played, 2), dark / 100) << log.toStdString();
  EXPECT_LE(Unmatched(played, rendered, 2), dark / 100);
  EXPECT_TRUE(Dark(rendered.pixel(250, 160)) == Dark(played.pixel(250, 160)));
  EXPECT_FALSE(Dark(rendered.pixel(365, 135)));  // where rectangle and circle overlap
}

TEST_F(LumaretGhostscript, JapaneseTextsPassWithoutAnError) {
  // The hosts' own font; its name goes in as the face when the list is emptied.
  const auto font = Get(DispId::Font).toObject();
  PutProperty(font.get(), FontDispId::Name, QString::fromUtf8("ＭＳ Ｐゴシック"));
  bool emptied = false;
  Advise(control.get(), [&](int id, std::vector<Variant>& args) {
    if (id == EventId::EPSFontChanged && emptied) args[1] = "";
  });
  // Trail bytes 0x5C in 表, ソ and 能; parentheses and a backslash of their own.
  const QString texts[] = {QString::fromUtf8("表示(テスト)"), QString::fromUtf8("ソ能\\表"), QString::fromUtf8("図面）「表」")};
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 100.0f, 200.0f, 0.0f}));
  const int aligns[] = {0, 10, 30};  // left top, right bottom, centre baseline
  for (int i = 0; i < 3; ++i) {
    Put(DispId::TextAlign, aligns[i]);
    Call(DispId::DrawText, {100.0f, 80.0f - i * 20.0f, texts[i]});
  }
  emptied = true;
  Put(DispId::FontRotation, 45.0);  // a new font line with the face as its name
  Call(DispId::DrawText, {100.0f, 50.0f, texts[0]});
  ASSERT_FALSE(Call(DispId::EndDraw, {}));
  ASSERT_TRUE(EpsBytes().contains("\x95\\\\"));
  QString log;
  const QImage rendered = Render(&log);
  EXPECT_FALSE(rendered.isNull());
  EXPECT_FALSE(log.contains("Error", Qt::CaseInsensitive)) << log.toStdString();
}
