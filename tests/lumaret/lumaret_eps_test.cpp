// The EPS file a recording writes while EPSFileName is set: its header, the
// graphics state it mirrors, the PostScript of each kind of figure, texts in
// CP932, paths, and the file's life from StartDraw to EndDraw.
#include <sys/resource.h>

#include <csignal>

#include "lumaret_fixture.h"
#include "platform/message_box.h"

using namespace platform::com;

namespace {

class LumaretEps : public LumaretFixture {
 protected:
  void SetUp() override {
    LumaretFixture::SetUp();
    ASSERT_EQ(window->logicalDpiX(), 96) << "the expected line widths and font sizes assume 96 dpi";
    Put(DispId::EPSFileName, EpsPath());
    // Arial maps to Helvetica; the hosts' own face would give Times-Roman.
    const auto font = Get(DispId::Font).toObject();
    PutProperty(font.get(), FontDispId::Name, "Arial");
  }
  // A recording of 400 × 200 pixels, one unit a pixel, drawn by draw: the
  // EPS y of a user y is 200 - y.
  QStringList Record(const std::function<void()>& draw) {
    EXPECT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
    draw();
    EXPECT_FALSE(Call(DispId::EndDraw, {}));
    return EpsBody();
  }
};

}  // namespace

TEST_F(LumaretEps, FileStartsWithItsHeaderBackgroundAndFullState) {
  Put(DispId::BackFill, true);
  Put(DispId::DrawWidth, 3);
  Put(DispId::ForeColor, 0x8000FF);  // red 255, blue 128
  Call(DispId::StartDraw, {0.0f, 100.0f, 200.0f, 0.0f});
  Call(DispId::DrawLine, {10.0f, 90.0f, 190.0f, 10.0f});
  Call(DispId::EndDraw, {});
  EXPECT_EQ(EpsLines(), (QStringList{
                            "%!PS-Adobe-3.0 EPSF-3.0",
                            "%%BoundingBox: 0 0 400 200",
                            "%%Creator: Lumaret Control",
                            "/lumaretshowright {dup stringwidth neg exch neg exch rmoveto show} bind def",
                            "/lumaretshowcenter {dup stringwidth neg exch neg 2 div exch rmoveto show} bind def",
                            "gsave",
                            "1 1 1 setrgbcolor",
                            "newpath",
                            "0 200 moveto",
                            "400 200 lineto",
                            "400 0 lineto",
                            "0 0 lineto",
                            "closepath fill",
                            "grestore",
                            "2.25 setlinewidth",
                            "1 0 0.501960784313725 setrgbcolor",
                            "[] 0 setdash",
                            "/Helvetica 12.0 selectfont",
                            "newpath",
                            "20 180 moveto",
                            "380 20 lineto",
                            "stroke",
                        }));
  // The same size with y downward: the origin is the lower left still.
  Put(DispId::BackFill, false);
  EXPECT_EQ(Record([&] { Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 20.0f}); }),
            (QStringList{"newpath", "0 200 moveto", "10 180 lineto", "stroke"}));
}

TEST_F(LumaretEps, PenChangesWriteOnlyWhatDiffersAndStrokeWhatIsPending) {
  const QStringList body = Record([&] {
    Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 10.0f});
    Put(DispId::ForeColor, 0xFF);  // strokes the pending line first
    Put(DispId::ForeColor, 0xFF);  // the same again: nothing
    Call(DispId::DrawLineTo, {20.0f, 0.0f});
    Put(DispId::DrawStyle, 2);
    Put(DispId::DrawStyle, 5);  // invisible: no pattern, the dotted one stays
    Call(DispId::DrawLine, {0.0f, 0.0f, 5.0f, 5.0f});
    Put(DispId::DrawStyle, 6);  // inside solid is solid
    Put(DispId::DrawWidth, 1);
  });
  EXPECT_EQ(body, (QStringList{"newpath", "0 200 moveto", "10 190 lineto", "stroke", "1 0 0 setrgbcolor",
                               "newpath", "10 190 moveto", "20 200 lineto", "stroke", "[3 3] 0 setdash",
                               // the invisible pen's line leaves nothing behind
                               "newpath", "0 200 moveto", "5 195 lineto", "newpath", "[] 0 setdash"}));
  // Line widths go in points: 1 pixel at 96 dpi is .75.
  EXPECT_TRUE(EpsLines().contains(".75 setlinewidth"));
}

TEST_F(LumaretEps, FontsFollowTheFaceStyleAndTheHostsList) {
  std::vector<QStringList> raised;
  QString replacement = "unchanged";
  Advise(control.get(), [&](int id, std::vector<Variant>& args) {
    if (id != EventId::EPSFontChanged) return;
    raised.push_back({args[0].toString(), args[1].toString()});
    if (replacement != "unchanged") args[1] = replacement;
  });
  const auto font = Get(DispId::Font).toObject();
  const struct {
    const char* face;
    bool bold, italic;
    double size;
    float factor;
    QString list;
    const char* line;
  } cases[] = {
      {"Courier New", false, true, 10, 2, "unchanged", "/Courier-Oblique 26.67 selectfont"},
      {"Times New Roman", true, false, 9, 1, "unchanged", "/Times-Bold 12.0 selectfont"},
      {"Century", true, true, 9, 1, "", "/Century-BoldItalic 12.0 selectfont"},
      {"Century Gothic", true, false, 9, 1, "", "(Century Gothic-Bold) cvn 12.0 selectfont"},
      {"Mincho", true, true, 9, 1, "Ryumin-Light-83pv-RKSJ-H", "/Ryumin-Light-83pv-RKSJ-H 12.0 selectfont"},
  };
  for (const auto& c : cases) {
    replacement = c.list;
    PutProperty(font.get(), FontDispId::Name, c.face);
    PutProperty(font.get(), FontDispId::Bold, c.bold);
    PutProperty(font.get(), FontDispId::Italic, c.italic);
    PutProperty(font.get(), FontDispId::Size, c.size);
    raised.clear();
    float factor = c.factor;
    ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f, factor}));
    Call(DispId::EndDraw, {});
    EXPECT_EQ(EpsLines().filter("selectfont"), QStringList{c.line}) << c.face;
    ASSERT_EQ(raised.size(), 1u) << c.face;
    EXPECT_EQ(raised[0][0], c.face);
  }
  EXPECT_EQ(raised[0][1], "Times-Roman|Times-Bold|Times-Italic|Times-BoldItalic");
  // Every font change raises the event; the line is written when it differs.
  replacement = "unchanged";
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  raised.clear();
  Put(DispId::FontRotation, 30.0);
  PutProperty(font.get(), FontDispId::Size, 18.0);
  Call(DispId::EndDraw, {});
  EXPECT_EQ(raised.size(), 2u);
  EXPECT_EQ(EpsLines().filter("selectfont").size(), 2);
}

TEST_F(LumaretEps, TextsAreStringLiteralsOfTheirCp932Bytes) {
  Put(DispId::TextAlign, 26);  // right, baseline
  Put(DispId::FontRotation, 90.0);
  QStringList body = Record([&] { Call(DispId::DrawText, {100.0f, 50.0f, "a(b)\\c\td"}); });
  EXPECT_EQ(body, (QStringList{"newpath", "100 150 moveto", "gsave", "90 rotate",
                               "(a\\(b\\)\\\\c\\td) lumaretshowright", "grestore"}));
  // Top alignment moves down by the ascent in the font's size.
  Put(DispId::TextAlign, 6);
  Put(DispId::FontRotation, 0.0);
  body = Record([&] { Call(DispId::DrawText, {0.0f, 0.0f, ""}); });
  ASSERT_EQ(body.size(), 4);
  EXPECT_EQ(body[1], "0 200 moveto");
  EXPECT_TRUE(body[2].startsWith("0 -") && body[2].endsWith(" rmoveto")) << body[2].toStdString();
  EXPECT_EQ(body[3], "() lumaretshowcenter");
  // A trail byte 0x5C ("表" is 95 5C) gets its backslash like any other.
  Record([&] { Call(DispId::DrawText, {0.0f, 0.0f, QString::fromUtf8("表示(図)")}); });
  EXPECT_TRUE(EpsBytes().contains(QByteArray("(\x95\\\\\x8e\xa6\\(\x90}\\)) lumaretshowcenter\r\n")));
}

TEST_F(LumaretEps, ClosedShapesFillAndStrokeAndArcsBecomeCurves) {
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0x00FF00);
  QStringList body = Record([&] {
    Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 10.0f});
    Call(DispId::DrawRectangle, {50.0f, 10.0f, 20.0f, 40.0f});  // corners in argument order
  });
  EXPECT_EQ(body, (QStringList{"newpath", "0 200 moveto", "10 190 lineto", "stroke", "newpath", "50 190 moveto",
                               "20 190 lineto", "20 160 lineto", "50 160 lineto", "closepath", "gsave",
                               "0 1 0 setrgbcolor", "eofill", "grestore", "stroke"}));
  const struct {
    const char* what;
    std::function<void()> draw;
    int curves;
    bool closed;
  } arcs[] = {
      {"ellipse", [&] { Call(DispId::DrawEllipse, {10.0f, 10.0f, 110.0f, 60.0f}); }, 8, true},
      {"quarter arc", [&] { Call(DispId::DrawCircle, {100.0f, 100.0f, 50.0f, 0.0f, float(M_PI / 2)}); }, 2, false},
      {"half pie", [&] { Call(DispId::DrawCircle, {100.0f, 100.0f, 50.0f, 0.0f, float(M_PI), 1.0f, true}); }, 4, true},
      {"one radial point twice: the whole ellipse",
       [&] { Call(DispId::DrawArc, {0.0f, 0.0f, 100.0f, 100.0f, 100.0f, 30.0f, 100.0f, 30.0f}); }, 8, false},
      {"one pixel high", [&] { Call(DispId::DrawChord, {0.0f, 0.0f, 100.0f, 1.0f, 0.0f, 0.0f, 100.0f, 0.0f}); }, 4, true},
  };
  for (const auto& a : arcs) {
    body = Record(a.draw);
    EXPECT_EQ(body.filter(" curveto").size(), a.curves) << a.what;
    EXPECT_EQ(body.contains("closepath"), a.closed) << a.what;
  }
  // A rounded corner larger than its rectangle: no EPS for it, the metafile has it.
  body = Record([&] { Call(DispId::DrawRoundRect, {0.0f, 0.0f, 10.0f, 10.0f, 20.0f, 20.0f}); });
  EXPECT_TRUE(body.isEmpty());
  const auto types = RecordTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), 44u), 1);
  body = Record([&] { Call(DispId::DrawRoundRect, {0.0f, 0.0f, 100.0f, 50.0f, 20.0f, 20.0f}); });
  EXPECT_EQ(body.filter(" curveto").size(), 8);  // four quarter corners of two segments
  EXPECT_EQ(body.filter(" lineto").size(), 3);   // the sides that join them
  // A pie after pending lines strokes them first.
  body = Record([&] {
    Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 10.0f});
    Call(DispId::DrawPie, {0.0f, 0.0f, 100.0f, 100.0f, 100.0f, 50.0f, 50.0f, 0.0f});
  });
  EXPECT_EQ(body.mid(3, 2), (QStringList{"stroke", "newpath"}));
}

TEST_F(LumaretEps, PointListFiguresContinueOrOpenTheirPath) {
  const struct {
    const char* what;
    std::vector<Variant> points;
    int member;
    QStringList lines;
  } cases[] = {
      {"one point: a move only", {10, 10}, DispId::DrawPolyline, {"newpath", "10 190 moveto", "stroke"}},
      {"Bézier of 4", {0, 0, 10, 10, 20, 10, 30, 0}, DispId::DrawPolyBezier,
       {"newpath", "0 200 moveto", "10 190 20 190 30 200 curveto", "stroke"}},
      {"Bézier of 7", {0, 0, 1, 1, 2, 1, 3, 0, 4, 1, 5, 1, 6, 0}, DispId::DrawPolyBezier,
       {"newpath", "0 200 moveto", "1 199 2 199 3 200 curveto", "4 199 5 199 6 200 curveto", "stroke"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Record([&] {
                Points(c.points);
                EXPECT_FALSE(Call(c.member, {}));
              }),
              c.lines)
        << c.what;
  }
  // A continued chain joins the pending line; a polygon strokes it first.
  const QStringList body = Record([&] {
    Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 0.0f});
    Points({20, 10, 30, 10, 40, 0});
    Call(DispId::DrawPolyBezierTo, {});
    Call(DispId::DrawPolylineTo, {});
    Call(DispId::DrawPolygon, {});
  });
  EXPECT_EQ(body, (QStringList{"newpath", "0 200 moveto", "10 200 lineto", "20 190 30 190 40 200 curveto",
                               "20 190 lineto", "30 190 lineto", "40 200 lineto", "stroke", "newpath",
                               "20 190 moveto", "30 190 lineto", "40 200 lineto", "closepath", "stroke"}));
  // A continued line with nothing pending starts where the recording stands.
  EXPECT_EQ(Record([&] {
              Call(DispId::DrawMoveTo, {50.0f, 50.0f});
              Call(DispId::DrawRectangle, {0.0f, 0.0f, 1.0f, 1.0f});
              Call(DispId::DrawLineTo, {60.0f, 50.0f});
            }).mid(10),
            (QStringList{"newpath", "50 150 moveto", "60 150 lineto", "stroke"}));
}

TEST_F(LumaretEps, PathOperationsReplayThePathGathered) {
  Put(DispId::FillStyle, 0);
  Put(DispId::PolyFillWinding, false);
  auto rectanglePath = [&] {
    Call(DispId::BeginPath, {});
    Call(DispId::DrawRectangle, {10.0f, 10.0f, 51.0f, 31.0f});
    Call(DispId::EndPath, {});
  };
  const QStringList path{"newpath", "50 190 moveto", "10 190 lineto", "10 170 lineto", "50 170 lineto", "closepath"};
  const struct {
    const char* what;
    int member;
    std::vector<Variant> args;
    QStringList tail;
  } cases[] = {
      {"stroke", DispId::StrokePath, {}, {"stroke"}},
      {"fill and stroke", DispId::StrokeAndFillPath, {}, {"gsave", "0 0 0 setrgbcolor", "eofill", "grestore", "stroke"}},
      {"clip copy", DispId::SelectClipPath, {5}, {"initclip", "eoclip"}},
      {"clip and", DispId::SelectClipPath, {1}, {"eoclip"}},
      {"clip or: the EPS clip stays", DispId::SelectClipPath, {2}, {}},
  };
  for (const auto& c : cases) {
    const QStringList body = Record([&] {
      rectanglePath();
      EXPECT_FALSE(Call(c.member, c.args)) << c.what;
    });
    EXPECT_EQ(body, path + c.tail) << c.what;
  }
  Put(DispId::FillStyle, 1);
  EXPECT_EQ(Record([&] {
              Call(DispId::DrawLine, {0.0f, 0.0f, 1.0f, 1.0f});  // pending before the bracket
              rectanglePath();
              Call(DispId::FillPath, {});
              Call(DispId::FillPath, {});  // the path is read again
              Call(DispId::SelectClipPath, {0});
            }),
            QStringList({"newpath", "0 200 moveto", "1 199 lineto", "stroke"}) + path + path +
                QStringList{"initclip"});
  // An ellipse: four Bézier groups closing the figure; a line lands where
  // the same line lands outside a bracket, also with a user rectangle whose
  // top is not 0.
  Call(DispId::StartDraw, {100.0f, 300.0f, 500.0f, 100.0f});
  Call(DispId::BeginPath, {});
  Call(DispId::DrawEllipse, {200.0f, 200.0f, 301.0f, 251.0f});
  Call(DispId::DrawLine, {110.0f, 290.0f, 150.0f, 250.0f});
  Call(DispId::EndPath, {});
  Call(DispId::StrokePath, {});
  Call(DispId::DrawLine, {110.0f, 290.0f, 150.0f, 250.0f});
  Call(DispId::EndDraw, {});
  const QStringList body = EpsBody();
  EXPECT_EQ(body.filter(" curveto").size(), 4);
  EXPECT_EQ(body.mid(6, 3), (QStringList{"closepath", "10 190 moveto", "50 150 lineto"}));
  EXPECT_EQ(body.mid(10), (QStringList{"newpath", "10 190 moveto", "50 150 lineto", "stroke"}));
  // Without a path kept, an operation fails; its metafile call was made.
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  EXPECT_EQ(Call(DispId::StrokePath, {}).number, ErrorNumber::SubscriptOutOfRange);
  Call(DispId::BeginPath, {});
  EXPECT_EQ(Call(DispId::FillPath, {}).number, ErrorNumber::SubscriptOutOfRange);  // still open
  Call(DispId::EndPath, {});
  EXPECT_FALSE(Call(DispId::FillPath, {}));  // closed and empty: nothing to write
  Call(DispId::EndDraw, {});
  const auto types = RecordTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), 64u), 1);
}

TEST_F(LumaretEps, OnlyARecordingStartedWithANameWritesAndAFailedOpenIsShown) {
  // No name at StartDraw: no file, even when one is named afterwards.
  Put(DispId::EPSFileName, "");
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Put(DispId::EPSFileName, EpsPath());
  Call(DispId::DrawLine, {0.0f, 0.0f, 1.0f, 1.0f});
  Call(DispId::EndDraw, {});
  EXPECT_FALSE(QFile::exists(EpsPath()));

  // A file that cannot be made: the box, and the metafile goes on.
  auto boxes = std::make_shared<platform::ScriptedMessageBoxes>();
  platform::SetMessageBoxService(boxes);
  const QString bad = dir.filePath("no/such/folder/x.eps");
  boxes->Expect(QString::fromUtf8("EPSFile: ") + bad + QString::fromUtf8("\r\nは作成できません。"));
  Put(DispId::EPSFileName, bad);
  EXPECT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f}));
  EXPECT_FALSE(Call(DispId::DrawLine, {0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(Call(DispId::EndDraw, {}));
  platform::SetMessageBoxService(nullptr);
  EXPECT_TRUE(boxes->AllSeen());
  EXPECT_TRUE(boxes->failures.empty());
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].style, platform::mb::Exclamation);
  EXPECT_EQ(boxes->shown[0].title, "LumaretControl");
  const auto types = RecordTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), 54u), 1);

  // An old file stays until a recording ends; one never ended leaves it.
  {
    QFile old(EpsPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  Put(DispId::EPSFileName, EpsPath());
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Call(DispId::DrawLine, {0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(EpsBytes(), QByteArray("old"));
  Put(DispId::EPSFileName, "");
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Call(DispId::EndDraw, {});
  EXPECT_EQ(EpsBytes(), QByteArray("old"));
}

TEST_F(LumaretEps, AWriteFailureFailsTheMemberAndKeepsTheOldFile) {
  {
    QFile old(EpsPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  // Files may grow no further: the next lines cannot be written.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 600;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
    std::signal(SIGXFSZ, oldHandler);
    GTEST_SKIP() << "the file size limit cannot be set";
  }
  Error failed;
  for (int i = 0; i < 100 && !failed; ++i) failed = Call(DispId::DrawLine, {0.0f, float(i), 400.0f, float(i)});
  const Error ended = Call(DispId::EndDraw, {});
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(failed.number, ErrorNumber::DeviceIo);
  EXPECT_TRUE(ended);
  EXPECT_EQ(EpsBytes(), QByteArray("old"));
  EXPECT_FALSE(Saved().isEmpty());  // the metafile is whole
}
