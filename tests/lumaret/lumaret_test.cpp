// The metafile drawing control through its dispatch interface, as the hosts
// reach it: created by class name after its own registration, recording in
// user units, saving, playing, loading, its properties and its Click event.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QClipboard>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cmath>

#include "common/binary_io.h"
#include "platform/com_objects.h"
#include "platform/com_registry.h"
#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_reader.h"
#include "platform/metafile/emf_writer.h"

using namespace platform::com;

namespace {

// An independent reading of a file's records: type and size of each, and
// the header's bounds and frame, straight from the bytes.
struct Walk {
  // Record types in file order. After a complete walk the first is the header and the last is 14,
  // the end record.
  std::vector<std::uint32_t> types;
  std::int32_t bounds[4] = {}, frame[4] = {};
  // Becomes true only when the end record is reached with its size inside the bytes, so a cut or
  // damaged file leaves it false.
  bool complete = false;
};

// Each record opens with its type and its size in bytes, and the size counts those eight bytes
// too. The walk hops from size to size and returns what it has so far, with complete still false,
// as soon as a size cannot be right.
Walk WalkEmf(const QByteArray& bytes) {
  Walk w;
  binio::Reader r(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  while (r.remaining() >= 8) {
    const std::size_t start = r.pos();
    const std::uint32_t type = r.U32(), size = r.U32();
    // A size under 8 would keep the walk on the same record for ever, and one beyond the remaining
    // bytes would lead past the end of the data.
    if (size < 8 || size > bytes.size() - start) return w;
    // In the header record the four bounds values follow type and size directly, and the four
    // frame values come next. The reader runs on from one to the other, so the two reads must stay
    // in this order.
    if (type == 1)
      for (int i = 0; i < 4; ++i) w.bounds[i] = r.I32();
    if (type == 1)
      for (int i = 0; i < 4; ++i) w.frame[i] = r.I32();
    w.types.push_back(type);
    // The position is set afresh from the record's start, because the amount read so far differs:
    // 40 bytes of a header, 8 of other records.
    r = binio::Reader(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    r.Skip(start + size);
    // The comma expression sets the flag before w is returned. Bytes after the end record are not
    // looked at.
    if (type == 14) return w.complete = true, w;
  }
  return w;
}

int Count(const Walk& w, std::uint32_t type) { return int(std::count(w.types.begin(), w.types.end(), type)); }

// Gives each test a new control and a temporary folder. An Error converts to true when a call
// failed, which is why success is written as EXPECT_FALSE around Call and Put in the tests.
class LumaretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first, because CreateObject finds the class by its name. A fatal failure
    // in SetUp keeps the test body from running, so the tests use control and window without
    // checking them.
    ASSERT_FALSE(RegisterServer(LUMARET_LIBRARY)) << "registration";
    Error err;
    control = CreateObject("lumaretcontrol.LUMARET", &err);
    ASSERT_TRUE(control) << err.description.toStdString();
    window = WidgetOf(control.get());
    ASSERT_TRUE(window);
    // The client size behind the expected pixel numbers: 400 pixels over 200 user units, for
    // example, make 2 pixels a unit. Tests that want another scale resize the window before
    // StartDraw.
    window->resize(400, 200);
  }

  Error Call(int id, std::vector<Variant> args, Variant* result = nullptr) {
    return platform::com::Invoke(control.get(), id, InvokeKind::Method, std::move(args), result);
  }
  Error Put(int id, Variant v) { return platform::com::Invoke(control.get(), id, InvokeKind::PropertyPut, {v}); }
  Variant Get(int id) { return GetProperty(control.get(), id); }

  // Saves the current picture and returns the file's bytes, or an empty array if no file came of
  // it.
  QByteArray Saved() {
    const QString path = dir.filePath("out.emf");
    // Save succeeds without writing when there is no picture. Removing the earlier file keeps its
    // bytes from being taken for the new result.
    QFile::remove(path);
    EXPECT_FALSE(Call(DispId::Save, {path}));
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  std::shared_ptr<Dispatch> control;
  QWidget* window = nullptr;
};

// The frame of a recording of w × h pixels, in 0.01 mm of the screen, from
// its size in whole millimetres.
std::int32_t FrameOf(int px, bool alongX) {
  const metafile::ReferenceDevice ref = metafile::ScreenReferenceDevice();
  // Hundredths of a millimetre per pixel, times the pixels, rounded once at the end. With 250 mm
  // over 1000 pixels, 400 pixels would give 25 × 400 = 10000. In the default rounding mode
  // nearbyint takes halves to the even number.
  return std::int32_t(std::nearbyint((alongX ? ref.MillimetersX() * 100.0 / ref.pixelsX : ref.MillimetersY() * 100.0 / ref.pixelsY) * px));
}

// Dark pixels of one image that have no dark pixel of the other within r.
int Unmatched(const QImage& a, const QImage& b, int r) {
  // The comparison runs one way only: a stroke missing from b is counted, an extra one in b is
  // not. The tests therefore call it twice with the images exchanged.
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      // Grey values from 128 up count as background, so the faint edge pixels of smoothed lines
      // need no partner.
      if (qGray(a.pixel(x, y)) >= 128) continue;
      bool found = false;
      for (int dy = -r; dy <= r && !found; ++dy)
        for (int dx = -r; dx <= r && !found; ++dx) {
          const int xx = x + dx, yy = y + dy;
          // The range checks stand before b.pixel, so neighbours outside b are never read and
          // count as no match. The images may therefore differ in size.
          found = xx >= 0 && yy >= 0 && xx < b.width() && yy < b.height() && qGray(b.pixel(xx, yy)) < 128;
        }
      n += !found;
    }
  return n;
}

}  // namespace

// SetUp has already registered the library. The class name and the member names are written here
// in other cases than elsewhere, and must still be found.
TEST_F(LumaretTest, RegistrationWritesTheClassAndNamesAnswerByIdentifier) {
  const auto entry = FindClass("LumaretControl.Lumaret");
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->library.endsWith("liblumaret.so"));
  EXPECT_TRUE(entry->control);
  EXPECT_EQ(control->GetIdOfName("startdraw"), DispId::StartDraw);
  EXPECT_EQ(control->GetIdOfName("ScaleWidth"), DispId::ScaleWidth);
  EXPECT_EQ(control->GetIdOfName("EPSFileName"), DispId::EPSFileName);
  Variant v;
  EXPECT_FALSE(InvokeByName(control.get(), "VERSION", InvokeKind::PropertyGet, {}, &v));
  EXPECT_EQ(v.toString(), "2.4");
  EXPECT_FALSE(Put(DispId::Version, 9.9));  // taken and ignored
  EXPECT_EQ(Get(DispId::Version).toString(), "2.4");
}

TEST_F(LumaretTest, RecordingMapsUserUnitsAndSavesAnEnhancedMetafile) {
  // y upward: the top edge as Y1.
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 100.0f, 200.0f, 0.0f}));
  // With 2 pixels a unit and y reversed, (10, 90) becomes (20, 20), as (90 − 100) × −2 = 20, and
  // (190, 10) becomes (380, 180).
  EXPECT_FALSE(Call(DispId::DrawLine, {10.0f, 90.0f, 190.0f, 10.0f}));
  EXPECT_FALSE(Call(DispId::DrawCircle, {100.0f, 50.0f, 20.0f}));
  // The two extra arguments are start and end angle in radians. A part of the circle is recorded
  // as an arc, type 45, and not as an ellipse, type 42.
  EXPECT_FALSE(Call(DispId::DrawCircle, {100.0f, 50.0f, 30.0f, 0.0f, float(M_PI / 2)}));
  EXPECT_FALSE(Call(DispId::DrawArc, {20.0f, 80.0f, 60.0f, 40.0f, 60.0f, 60.0f, 40.0f, 80.0f}));
  EXPECT_FALSE(Call(DispId::DrawText, {20.0f, 30.0f, QString::fromUtf8("図面 ABC")}));
  EXPECT_EQ(Get(DispId::ScaleWidth).toSingle(), 200.0f);
  // The height keeps its sign, Y2 − Y1 = 0 − 100, and this sign is what turns the y axis upward.
  EXPECT_EQ(Get(DispId::ScaleHeight).toSingle(), -100.0f);
  Variant px;
  EXPECT_FALSE(Call(DispId::PixelsFromX, {10.0f}, &px));
  EXPECT_EQ(px.toInt(), 20);
  Call(DispId::EndDraw, {});
  const QByteArray emf = Saved();
  const Walk w = WalkEmf(emf);
  ASSERT_TRUE(w.complete);
  EXPECT_EQ(w.types.front(), 1u);
  EXPECT_EQ(Count(w, 27), 1);  // move
  EXPECT_EQ(Count(w, 54), 1);  // line
  EXPECT_EQ(Count(w, 42), 1);  // whole circle as an ellipse
  EXPECT_EQ(Count(w, 45), 2);  // quarter circle and arc
  EXPECT_EQ(Count(w, 84), 1);  // the text, in Unicode
  // The frame is the client area in 0.01 mm; the bounds hold the line's ends.
  EXPECT_EQ(w.frame[2], FrameOf(400, true));
  EXPECT_EQ(w.frame[3], FrameOf(200, false));
  // Inequalities, because the other figures and the pen's width may push the bounds further out
  // than the line's ends at (20, 20) and (380, 180).
  EXPECT_LE(w.bounds[0], 20);
  EXPECT_LE(w.bounds[1], 20);
  EXPECT_GE(w.bounds[2], 380);
  EXPECT_GE(w.bounds[3], 180);
  const auto doc = metafile::ParseEmf(emf);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->header.description, "Lumaret Control");
  // The line's record carries the mapped pixels: user (190, 10) is (380, 180).
  for (const auto& r : doc->records)
    if (r.type == 54) {
      binio::Reader rr(r.bytes);
      // Passes over type and size, so that the next two values are the point's x and y.
      rr.Skip(8);
      EXPECT_EQ(rr.I32(), 380);
      EXPECT_EQ(rr.I32(), 180);
    }
}

TEST_F(LumaretTest, AnIndependentReaderAcceptsTheFile) {
  const QString printemf = QStandardPaths::findExecutable("printemf");
  // The outside program is optional: without it the test counts as skipped, not as failed.
  if (printemf.isEmpty()) GTEST_SKIP() << "printemf is not installed";
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  Call(DispId::DrawLine, {0.0f, 0.0f, 100.0f, 100.0f});
  Call(DispId::DrawEllipse, {10.0f, 10.0f, 50.0f, 40.0f});
  Call(DispId::DrawText, {5.0f, 5.0f, "Hello"});
  Call(DispId::EndDraw, {});
  const QString path = dir.filePath("independent.emf");
  ASSERT_FALSE(Call(DispId::Save, {path}));
  QProcess p;
  p.start(printemf, {path});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  // Each figure must appear under its record's name, and so must the pen and the font it was drawn
  // with, as well as the header and the end record.
  for (const char* name : {"*HEADER*", "*CREATEPEN*", "*LINETO*", "*ELLIPSE*", "*EXTCREATEFONTINDIRECTW*",
                           "*EXTTEXTOUTW*", "*EOF*"})
    EXPECT_TRUE(out.contains(name)) << name;
}

// Records at one pixel a unit, plays the result into an image and compares that with the same
// figures painted by Qt. The window is made 200 by 100 so that user units, recorded pixels and
// image pixels all agree.
TEST_F(LumaretTest, PlayedPictureMatchesTheSameFiguresDrawnDirectly) {
  window->resize(200, 100);
  Put(DispId::DrawWidth, std::int32_t(2));
  Call(DispId::StartDraw, {0.0f, 0.0f, 200.0f, 100.0f});
  Call(DispId::DrawLine, {10.0f, 10.0f, 190.0f, 90.0f});
  Call(DispId::DrawCircle, {100.0f, 50.0f, 30.0f});
  Call(DispId::DrawRectangle, {20.0f, 60.0f, 60.0f, 90.0f});
  // The box from (120, 10) to (180, 70) has its centre at (150, 40). The arc runs from (180, 40),
  // the right-hand point, to (150, 10), the top.
  Call(DispId::DrawArc, {120.0f, 10.0f, 180.0f, 70.0f, 180.0f, 40.0f, 150.0f, 10.0f});
  Call(DispId::EndDraw, {});
  QImage played(200, 100, QImage::Format_RGB32);
  played.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter p(&played);
    // The target rectangle has the size of the recording, so playing does not scale.
    Put(DispId::PlayX1, 0), Put(DispId::PlayY1, 0), Put(DispId::PlayX2, 200), Put(DispId::PlayY2, 100);
    EXPECT_FALSE(Call(DispId::Play, {PainterObject(&p)}));
  }
  QImage direct(200, 100, QImage::Format_RGB32);
  direct.fill(Qt::white);
  {
    QPainter p(&direct);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(10, 10, 190, 90);
    // Radius 30 around (100, 50) spans 70 to 130 and 20 to 80. The recorded figure leaves out its
    // right and bottom edge, hence 59 instead of 60; the rectangle and the arc below are shortened
    // in the same way.
    p.drawEllipse(QRectF(70, 20, 59, 59));
    p.drawRect(QRectF(20, 60, 39, 29));
    p.drawArc(QRectF(120, 10, 59, 59), 0, 90 * 16);  // the right-hand point counter-clockwise to the top
  }
  int dark = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) dark += qGray(played.pixel(x, y)) < 128;
  // A blank image has no dark pixels and so would pass the first comparison below with 0. This
  // floor makes sure that something was played.
  EXPECT_GT(dark, 500);
  // A shift of one pixel is accepted, and up to ten stray pixels beyond it, since the two drawing
  // paths may round differently.
  EXPECT_LE(Unmatched(played, direct, 1), 10);
  EXPECT_LE(Unmatched(direct, played, 1), 10);
  // With PlayX1 equal to PlayX2 nothing is played.
  QImage none(200, 100, QImage::Format_RGB32);
  none.fill(Qt::white);
  {
    QPainter p(&none);
    // PlayX1 is still 0 from the first playing, so this makes the target's width zero.
    Put(DispId::PlayX2, 0);
    Call(DispId::Play, {PainterObject(&p)});
  }
  EXPECT_EQ(none.pixel(100, 50), qRgb(255, 255, 255));
  EXPECT_EQ(Unmatched(none, direct, 0), 0);
}

TEST_F(LumaretTest, RecordedTextAppearsWhereTheSameFontDrawsIt) {
  window->resize(200, 100);
  const auto font = GetProperty(control.get(), DispId::Font).toObject();
  ASSERT_TRUE(font);
  // The object is the control's own font, so changing it here changes the font of the recording
  // started below.
  PutProperty(font.get(), FontDispId::Size, 18.0);
  Put(DispId::TextAlign, std::int32_t(0));
  Call(DispId::StartDraw, {0.0f, 0.0f, 200.0f, 100.0f});
  Call(DispId::DrawText, {20.0f, 30.0f, "HEX"});
  Call(DispId::EndDraw, {});
  QImage played(200, 100, QImage::Format_RGB32);
  played.fill(Qt::white);
  {
    QPainter p(&played);
    metafile::PlayEmf(p, Saved(), QRectF(0, 0, 200, 100));
  }
  QImage direct(200, 100, QImage::Format_RGB32);
  direct.fill(Qt::white);
  {
    QPainter p(&direct);
    QFont f(GetProperty(font.get(), FontDispId::Name).toString());
    // Points to pixels: 18 points at 96 dots per inch are 18 × 96 / 72 = 24 pixels.
    f.setPixelSize(int(std::lround(18 * window->logicalDpiY() / 72.0)));
    p.setFont(f);
    // Qt places text by its baseline, while the recorded text hangs from its top. Adding the
    // ascent to 30 brings both to the same height.
    p.drawText(QPointF(20, 30 + QFontMetricsF(f).ascent()), "HEX");  // top-left alignment
  }
  EXPECT_LE(Unmatched(played, direct, 1), 5);
  EXPECT_LE(Unmatched(direct, played, 1), 5);
}

TEST_F(LumaretTest, UserUnitsRoundHalvesToEvenAndRefuseAnEmptyRectangle) {
  // 400 pixels over 160 units: 2.5 pixels a unit.
  Call(DispId::StartDraw, {0.0f, 0.0f, 160.0f, 80.0f});
  Call(DispId::DrawLine, {1.0f, 1.0f, 3.0f, 3.0f});  // 2.5 → 2 and 7.5 → 8
  Call(DispId::EndDraw, {});
  const QByteArray saved = Saved();
  const auto doc = metafile::ParseEmf(saved);
  ASSERT_TRUE(doc);
  std::vector<std::int32_t> coords;
  // The move and the line each hold one point after their eight leading bytes, so the list reads
  // start x, start y, end x, end y.
  for (const auto& r : doc->records)
    if (r.type == 27 || r.type == 54) {
      binio::Reader rr(r.bytes);
      rr.Skip(8);
      coords.push_back(rr.I32());
      coords.push_back(rr.I32());
    }
  // Rounding halves upward would give 3 instead of 2 for the start. The end, 7.5, becomes 8 either
  // way.
  EXPECT_EQ(coords, (std::vector<std::int32_t>{2, 2, 8, 8}));
  // X1 equals X2, so there is no width to divide the pixels by. The refused call also leaves no
  // picture: the Save further down succeeds but writes no file, although the first recording could
  // be saved before.
  const Error e = Call(DispId::StartDraw, {5.0f, 0.0f, 5.0f, 10.0f});
  EXPECT_EQ(e.number, ErrorNumber::DivisionByZero);
  EXPECT_EQ(Call(DispId::hdc, {}).number, 0);
  Variant hdc;
  Call(DispId::hdc, {}, &hdc);
  EXPECT_EQ(hdc.toInt(), 0);  // no recording is open
  // Members with nothing to work on succeed without effect.
  EXPECT_FALSE(Call(DispId::DrawLine, {0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(Call(DispId::Copy, {}));
  const QString path = dir.filePath("never.emf");
  EXPECT_FALSE(Call(DispId::Save, {path}));
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LumaretTest, PropertiesNarrowReduceAndReapplyToTheRecording) {
  const struct {
    double in;
    // The angle is brought into the range from 0 up to 360 and kept in single precision: −30 + 360
    // = 330, and 720 is two full turns, so 0. The comparison below allows 0.001 for the narrowing.
    float stored;
  } rotations[] = {{-30, 330}, {720, 0}, {359.5, 359.5f}, {1e30, float(std::fmod(1e30, 360.0))}};
  for (const auto& r : rotations) {
    EXPECT_FALSE(Put(DispId::FontRotation, r.in));
    EXPECT_NEAR(Get(DispId::FontRotation).toSingle(), r.stored, 1e-3) << r.in;
  }
  EXPECT_FALSE(Put(DispId::DrawWidth, std::int32_t(0)));  // refused quietly
  EXPECT_EQ(Get(DispId::DrawWidth).toInt(), 1);
  // Two different refusals: 40000 does not fit a signed 16-bit number, whose largest value is
  // 32767, while 9 fits but is not a valid style. Neither changes the stored 0.
  EXPECT_EQ(Put(DispId::DrawStyle, std::int32_t(40000)).number, ErrorNumber::Overflow);
  EXPECT_EQ(Put(DispId::DrawStyle, std::int32_t(9)).number, ErrorNumber::InvalidPropertyValue);
  EXPECT_EQ(Get(DispId::DrawStyle).toInt(), 0);
  Put(DispId::BackColor, std::int32_t(0x123456));
  Put(DispId::Appearance, std::int32_t(0));
  // Setting Appearance must not put the background colour back to a default.
  EXPECT_EQ(Get(DispId::BackColor).toInt(), 0x123456);

  // During a recording each let re-selects its object once; ChangeFont
  // re-selects the font once for all its arguments.
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Put(DispId::ForeColor, std::int32_t(0xFF));
  const auto font = GetProperty(control.get(), DispId::Font).toObject();
  // Goes to the font object and not to the control. The control has to notice the change and
  // select the new font into the open recording.
  PutProperty(font.get(), FontDispId::Size, 20.0);
  Call(DispId::ChangeFont, {"Serif", 11.0, true, true});
  Call(DispId::EndDraw, {});
  const Walk w = WalkEmf(Saved());
  EXPECT_EQ(Count(w, 38), 2);  // pens: start, ForeColor
  EXPECT_EQ(Count(w, 82), 3);  // fonts: start, Size, ChangeFont
  // The object was fetched before ChangeFont and shows the new size, so ChangeFont alters the
  // existing font object and does not put another in its place.
  EXPECT_EQ(GetProperty(font.get(), FontDispId::Size).toDouble(), 11.0);
  EXPECT_TRUE(GetProperty(font.get(), FontDispId::Bold).toBool());
  // A refused font value raises and still leaves the font followed.
  EXPECT_EQ(Call(DispId::ChangeFont, {Variant(), -5.0}).number, ErrorNumber::InvalidPropertyValue);
}

TEST_F(LumaretTest, PropertyBagKeepsOnlyWhatDiffersFromTheDefaults) {
  auto* persist = Query<PersistPropertyBag>(control.get());
  ASSERT_TRUE(persist);
  MemoryPropertyBag bag;
  ASSERT_FALSE(persist->Save(bag));
  // An untouched control stores these five keys and leaves out the properties that stand at their
  // default, such as DrawMode.
  EXPECT_EQ(bag.Keys(), (QStringList{"BackColor", "Enabled", "Font", "DataClear", "ScaleMode"}));
  // The hosts' stored properties read back into a new control.
  MemoryPropertyBag host;
  host.Set("BackColor", std::int32_t(16777215));
  // This is 0x80000012: the top bit marks a system colour, and the low byte holds its index. The
  // property gives it back unchanged; only the recording turns it into a real colour.
  host.Set("ForeColor", std::int32_t(-2147483630));
  host.Set("Font", std::static_pointer_cast<Dispatch>(Font::Create(QString::fromUtf8("ＭＳ Ｐゴシック"), 9, false, false, 128)));
  host.Set("DataClear", false);
  host.Set("ScaleMode", std::int32_t(3));
  ASSERT_FALSE(persist->Load(host));
  EXPECT_EQ(Get(DispId::ForeColor).toInt(), -2147483630);
  EXPECT_EQ(Get(DispId::ScaleMode).toInt(), 3);
  // DrawMode is absent from the bag, so loading gives it its default.
  EXPECT_EQ(Get(DispId::DrawMode).toInt(), 13);
  const auto font = GetProperty(control.get(), DispId::Font).toObject();
  EXPECT_EQ(GetProperty(font.get(), FontDispId::Charset).toInt(), 128);
  // A system colour records as its current value, not as a raw number.
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Call(DispId::EndDraw, {});
  const QByteArray saved = Saved();
  const auto doc = metafile::ParseEmf(saved);
  ASSERT_TRUE(doc);
  for (const auto& r : doc->records)
    if (r.type == 24) {
      binio::Reader rr(r.bytes);
      rr.Skip(8);
      // Type 24 sets the text colour. A real colour has zero in its top byte, while the system
      // colour mark would show up there as 0x80.
      EXPECT_EQ(rr.U32() & 0xFF000000u, 0u);
    }
}

TEST_F(LumaretTest, LoadTakesMetafilesAndRefusesDamagedOrOtherPictures) {
  // A hand-made metafile: a line across one inch at 1440 units per inch.
  auto le16 = [](std::initializer_list<int> words) {
    QByteArray b;
    // Low byte first, the byte order of metafiles.
    for (int v : words) b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
  };
  // Each record holds its size in 16-bit words, in two halves, then its function and its
  // arguments. Move and line take y before x, so these run from (0, 360) to (1440, 360). Each has
  // 2 + 1 + 2 = 5 words, and the closing record has 3.
  QByteArray records = le16({5, 0, 0x0214, 360, 0}) + le16({5, 0, 0x0213, 360, 1440}) + le16({3, 0, 0});
  // The placeable header gives the box, 1440 by 720, and the units per inch; its last word, the
  // checksum, stays zero and the file still loads. The nine-word header after it needs the total
  // size in words, 9 + 13 = 22, and the largest record, 5.
  QByteArray wmf = le16({0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0, 0}) +
                   le16({1, 9, 0x0300, int(9 + records.size() / 2), 0, 0, 5, 0, 0}) + records;
  auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  };
  ASSERT_FALSE(Call(DispId::Load, {write("line.wmf", wmf)}));
  const QByteArray converted = Saved();
  ASSERT_TRUE(metafile::ParseEmf(converted));
  // Load turns the old format into an enhanced metafile, in which the line must still be found.
  EXPECT_EQ(Count(WalkEmf(converted), 54), 1);

  // Our own file loads back as it was saved.
  ASSERT_FALSE(Call(DispId::Load, {write("copy.emf", converted)}));
  EXPECT_EQ(Saved(), converted);

  QImage png(4, 4, QImage::Format_RGB32);
  png.fill(Qt::red);
  const QString pngPath = dir.filePath("p.png");
  png.save(pngPath);
  // The files are all written while the table is built, before the first Load. Eight bytes off the
  // old-format file take away the six-byte closing record and the last word of the line's record.
  const struct {
    const char* what;
    QString path;
    int error;
  } cases[] = {
      {"missing file", dir.filePath("nothing.emf"), ErrorNumber::FileNotFound},
      {"bitmap", pngPath, ErrorNumber::InvalidPictureType},
      {"garbage", write("garbage.emf", QByteArray(500, '\x7f')), ErrorNumber::InvalidPicture},
      {"truncated emf", write("cut.emf", converted.left(converted.size() / 2)), ErrorNumber::InvalidPicture},
      {"truncated wmf", write("cut.wmf", wmf.left(wmf.size() - 8)), ErrorNumber::InvalidPicture},
  };
  for (const auto& c : cases) {
    // The first case starts with copy.emf still loaded, so the check after it shows that a failed
    // Load also drops the picture held before.
    EXPECT_EQ(Call(DispId::Load, {c.path}).number, c.error) << c.what;
    // No picture is left: saving writes nothing.
    const QString out = dir.filePath("after.emf");
    EXPECT_FALSE(Call(DispId::Save, {out}));
    EXPECT_FALSE(QFile::exists(out)) << c.what;
  }
  // Load during a recording does nothing at all.
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  // The same path gave FileNotFound above. During a recording it gives no error, as the file is
  // not even looked for.
  EXPECT_FALSE(Call(DispId::Load, {dir.filePath("nothing.emf")}));
  Call(DispId::EndDraw, {});
  EXPECT_FALSE(Saved().isEmpty());
}

TEST_F(LumaretTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  Call(DispId::StartDraw, {0.0f, 0.0f, 10.0f, 10.0f});
  Call(DispId::DrawLine, {0.0f, 0.0f, 10.0f, 10.0f});
  Call(DispId::EndDraw, {});
  EXPECT_EQ(Call(DispId::Save, {dir.filePath("no/such/folder/x.emf")}).number, ErrorNumber::FileAccess);
  EXPECT_EQ(Call(DispId::SaveBitmap, {dir.filePath("no/such/folder/x.bmp")}).number, ErrorNumber::FileAccess);
  const QString path = dir.filePath("keep.emf");
  {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("old");
  }
  // Without write permission on the folder no file can be created or renamed in it, while keep.emf
  // can still be read.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const Error e = Call(DispId::Save, {path});
  // Given back before the first assertion that could leave the test early, since both the bitmap
  // below and the removal of the temporary folder need it.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  if (e) {
    EXPECT_EQ(e.number, ErrorNumber::FileAccess);
    EXPECT_EQ(f.readAll(), QByteArray("old"));
  }  // (as root the folder stays writable and the save succeeds)
  const QString bmp = dir.filePath("pic.bmp");
  ASSERT_FALSE(Call(DispId::SaveBitmap, {bmp}));
  // The bitmap takes the window's size in pixels, not the 10 by 10 user units of the recording.
  EXPECT_EQ(QImage(bmp).size(), QSize(400, 200));
}

TEST_F(LumaretTest, ClipboardGetsTheMetafileWithARenditionAndTheBitmap) {
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  Call(DispId::DrawRectangle, {10.0f, 10.0f, 100.0f, 100.0f});
  Call(DispId::EndDraw, {});
  ASSERT_FALSE(Call(DispId::Copy, {}));
  // The clipboard owns this object, and CopyBitmap replaces the contents, so data must not be used
  // after that call.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_TRUE(metafile::IsValidEmf(data->data("image/x-emf")));
  EXPECT_FALSE(data->data("image/png").isEmpty());
  ASSERT_FALSE(Call(DispId::CopyBitmap, {}));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 200));
}

TEST_F(LumaretTest, AClickOnTheWindowRaisesClickToTheHost) {
  QWidget host;
  host.resize(500, 300);
  window->setParent(&host);
  PutProperty(control.get(), DispId::Left, 0.0);
  // Positions and sizes are in twips, 1440 to the inch, so 2880 at 96 dots per inch make 192
  // pixels.
  PutProperty(control.get(), DispId::Width, 1440.0 * 2);  // two inches
  EXPECT_EQ(window->width(), window->logicalDpiX() * 2);
  std::vector<int> events;
  const int cookie = Advise(control.get(), [&](int id, std::vector<Variant>&) { events.push_back(id); });
  ASSERT_GT(cookie, 0);
  host.show();
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
  // One press and release gives three events, with Click last.
  EXPECT_EQ(events, (std::vector<int>{EventId::MouseDown, EventId::MouseUp, EventId::Click}));
  Unadvise(control.get(), cookie);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(events.size(), 3u);
  // A widget deletes its children, and host goes away at the end of this function while the
  // fixture still holds the control. Taking the window out keeps it from being destroyed along
  // with host.
  window->setParent(nullptr);
}
