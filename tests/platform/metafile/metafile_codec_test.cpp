// The metafile codec: what the writer records reads back with the same
// header and records, the player draws it where it belongs, a hand-made
// metafile converts, and damaged files are refused without harm.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include <random>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_reader.h"
#include "platform/metafile/emf_writer.h"
#include "platform/metafile/gdi_path.h"
#include "platform/metafile/wmf_reader.h"

using namespace metafile;

namespace {

ReferenceDevice Device96() { return ReferenceDevice{}; }  // 1920 × 1080 at 96 pixels per inch

// A small picture of 100 × 50 pixels: a line, a filled rectangle, an ellipse.
QByteArray SamplePicture() {
  EmfWriter w({0, 0, 2646, 1323}, Device96(), "test");
  const std::uint32_t pen = w.CreatePen(Gdi::PsSolid, 1, 0x000000);
  w.SelectObject(pen);
  const std::uint32_t brush = w.CreateBrush(Gdi::BsSolid, 0x0000FF, 0);
  w.SelectObject(brush);
  w.MoveTo({10, 10});
  w.LineTo({90, 10});
  w.Rectangle({10, 20, 40, 45});
  w.Ellipse({60, 20, 90, 45});
  w.SelectObject(Stock::BlackPen);
  w.DeleteObject(pen);
  return w.Finish();
}

int CountDark(const QImage& img, QRect area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(img.pixel(x, y)) < 100) ++n;
  return n;
}

QByteArray Le16(std::initializer_list<int> words) {
  QByteArray b;
  for (int w : words) b.append(char(w & 0xFF)).append(char((w >> 8) & 0xFF));
  return b;
}

// A metafile made by hand from the record layout: placeable header over
// 0..1440 × 0..720 at 1440 units per inch (so 96 × 48 pixels), a pen, a
// line across, a rectangle and a text.
QByteArray HandMadeWmf() {
  QByteArray records;
  auto rec = [&](int function, std::initializer_list<int> params) {
    const int words = 3 + int(params.size());
    records += Le16({words & 0xFFFF, words >> 16, function});
    records += Le16(params);
  };
  rec(0x020B, {0, 0});        // window origin y, x
  rec(0x020C, {720, 1440});   // window extent y, x
  rec(0x02FA, {0, 15, 0, 0x0000, 0x0000});  // pen: solid, width 15, black
  rec(0x012D, {0});           // select it
  rec(0x0214, {360, 0});      // move to (0, 360)
  rec(0x0213, {360, 1440});   // line to (1440, 360)
  rec(0x041B, {600, 1200, 480, 960});  // rectangle 960,480 - 1200,600
  rec(0x0521, {2, 0x4241, 120, 120});  // text "AB" at (120, 120)
  rec(0x0000, {});
  QByteArray header = Le16({1, 9, 0x0300});
  const int total = (18 + records.size()) / 2;
  header += Le16({total & 0xFFFF, total >> 16, 1, 8, 0, 0});
  QByteArray placeable;
  placeable += Le16({0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0, 0});
  return placeable + header + records;
}

}  // namespace

TEST(EmfCodec, WrittenPictureReadsBackWithItsHeaderAndRecords) {
  const QByteArray emf = SamplePicture();
  QString why;
  const auto doc = ParseEmf(emf, &why);
  ASSERT_TRUE(doc) << why.toStdString();
  EXPECT_EQ(doc->header.frame, (RectL{0, 0, 2646, 1323}));
  EXPECT_EQ(doc->header.bounds, (RectL{10, 10, 90, 44}));
  EXPECT_EQ(doc->header.bytes, std::uint32_t(emf.size()));
  EXPECT_EQ(doc->header.records, doc->records.size());
  EXPECT_EQ(doc->header.description, QString("test"));
  std::vector<std::uint32_t> types;
  for (const auto& r : doc->records) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<std::uint32_t>{Emr::Header, Emr::CreatePen, Emr::SelectObject, Emr::CreateBrushIndirect,
                                               Emr::SelectObject, Emr::MoveToEx, Emr::LineTo, Emr::Rectangle,
                                               Emr::Ellipse, Emr::SelectObject, Emr::DeleteObject, Emr::Eof}));
}

TEST(EmfCodec, PlayerDrawsTheFiguresWhereTheyWereRecorded) {
  const QImage img = RenderEmf(SamplePicture(), QSize(100, 50));
  EXPECT_GT(CountDark(img, QRect(20, 9, 60, 3)), 50);  // the line
  EXPECT_EQ(qRed(img.pixel(25, 32)), 255);              // the red rectangle's inside
  EXPECT_EQ(qRed(img.pixel(75, 32)), 255);              // the ellipse's inside
  EXPECT_EQ(img.pixel(50, 32), qRgb(255, 255, 255));    // nothing between them
  // Twice the size: the frame stretches onto the target.
  const QImage big = RenderEmf(SamplePicture(), QSize(200, 100));
  EXPECT_EQ(qRed(big.pixel(50, 64)), 255);
  EXPECT_GT(CountDark(big, QRect(40, 18, 120, 4)), 100);
}

TEST(WmfCodec, HandMadeMetafileConvertsToAnEquivalentPicture) {
  QString why;
  const auto emf = ConvertWmfToEmf(HandMadeWmf(), Device96(), &why);
  ASSERT_TRUE(emf) << why.toStdString();
  const auto doc = ParseEmf(*emf);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->header.frame, (RectL{0, 0, 2540, 1270}));  // one inch by half an inch
  int lines = 0, rects = 0, texts = 0;
  for (const auto& r : doc->records) {
    lines += r.type == Emr::LineTo;
    rects += r.type == Emr::Rectangle;
    texts += r.type == Emr::ExtTextOutW;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(rects, 1);
  EXPECT_EQ(texts, 1);
  const QImage img = RenderEmf(*emf, QSize(96, 48));
  EXPECT_GT(CountDark(img, QRect(5, 23, 86, 3)), 80);   // the line at y 360 of 720
  EXPECT_GT(CountDark(img, QRect(64, 32, 17, 1)), 10);  // the rectangle's top edge
  EXPECT_EQ(img.pixel(70, 36), qRgb(255, 255, 255));    // inside: the default white brush
}

TEST(EmfCodec, DamagedEnhancedMetafilesAreRefused) {
  const QByteArray good = SamplePicture();
  auto withU32 = [&](int at, std::uint32_t v) {
    QByteArray b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
  };
  const auto doc = ParseEmf(good);
  ASSERT_TRUE(doc);
  const int second = int(doc->records[1].bytes.data() - good.constData());
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"garbage", QByteArray(300, '\x5a')},
      {"cut in the header", good.left(60)},
      {"cut in a record", good.left(good.size() - 30)},
      {"no end record", good.left(good.size() - 20)},
      {"file length beyond the buffer", withU32(48, std::uint32_t(good.size() + 100))},
      {"record size zero", withU32(second + 4, 0)},
      {"record size not a multiple of 4", withU32(second + 4, 30)},
      {"record size beyond the file", withU32(second + 4, 0x7FFFFFF0)},
      {"record smaller than its type", withU32(second + 4, 8)},
  };
  for (const auto& c : cases) {
    QString why;
    EXPECT_FALSE(ParseEmf(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
    QImage img(20, 20, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_FALSE(PlayEmf(p, c.bytes, QRectF(0, 0, 20, 20))) << c.what;
  }
}

TEST(EmfCodec, CountsInsideRecordsAreCheckedAgainstTheRecord) {
  EmfWriter w({0, 0, 100, 100}, Device96(), "");
  w.Polygon({{0, 0}, {10, 0}, {10, 10}});
  w.TextOut({5, 5}, "abc", {3, 3, 4}, 10);
  const QByteArray good = w.Finish();
  const auto doc = ParseEmf(good);
  ASSERT_TRUE(doc);
  const int polygon = int(doc->records[1].bytes.data() - good.constData());
  const int text = int(doc->records[2].bytes.data() - good.constData());
  auto withU32 = [&](int at, std::uint32_t v) {
    QByteArray b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
  };
  EXPECT_FALSE(IsValidEmf(withU32(polygon + 24, 1000000)));   // points beyond the record
  EXPECT_FALSE(IsValidEmf(withU32(text + 44, 5000)));         // characters beyond the record
  EXPECT_FALSE(IsValidEmf(withU32(text + 48, 0xFFFFFFF0u)));  // string offset beyond the record
}

TEST(EmfCodec, RandomlyDamagedFilesNeverHarmThePlayer) {
  // Deterministic damage: every outcome is a refusal or a drawing, never a crash.
  const QByteArray good = SamplePicture();
  const QByteArray wmf = HandMadeWmf();
  std::mt19937 rng(12345);
  QImage img(64, 32, QImage::Format_RGB32);
  for (int round = 0; round < 400; ++round) {
    QByteArray b = round % 2 ? good : wmf;
    const int flips = 1 + int(rng() % 6);
    for (int i = 0; i < flips; ++i) b[int(rng() % b.size())] = char(rng() & 0xFF);
    if (rng() % 4 == 0) b.truncate(int(rng() % b.size()));
    if (round % 2) {
      QPainter p(&img);
      PlayEmf(p, b, QRectF(0, 0, 64, 32));
    } else if (auto emf = ConvertWmfToEmf(b, Device96())) {
      EXPECT_TRUE(ParseEmf(*emf));
      QPainter p(&img);
      PlayEmf(p, *emf, QRectF(0, 0, 64, 32));
    }
  }
  SUCCEED();
}

TEST(WmfCodec, DamagedMetafilesAreRefused) {
  const QByteArray good = HandMadeWmf();
  QByteArray hugeRecord = good;
  hugeRecord[22 + 18] = char(0xFF), hugeRecord[22 + 19] = char(0xFF);  // first record's size
  QByteArray tinyRecord = good;
  tinyRecord[22 + 18] = 1, tinyRecord[22 + 19] = 0;
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"empty", QByteArray()},
               {"garbage", QByteArray(100, '\x11')},
               {"header only", good.left(40)},
               {"cut in a record", good.left(good.size() - 9)},
               {"no end record", good.left(good.size() - 6)},
               {"record beyond the file", hugeRecord},
               {"record shorter than its header", tinyRecord}};
  for (const auto& c : cases) {
    QString why;
    EXPECT_FALSE(ConvertWmfToEmf(c.bytes, Device96(), &why)) << c.what;
  }
}

namespace {

// A metafile of 1440 × 720 units at 1440 units per inch from records given
// as their function and parameter bytes.
QByteArray Wmf(const std::vector<std::pair<int, QByteArray>>& records) {
  QByteArray body;
  for (const auto& [function, params] : records) {
    QByteArray p = params;
    if (p.size() % 2) p.append('\0');
    const int words = 3 + int(p.size()) / 2;
    body += Le16({words & 0xFFFF, words >> 16, function}) + p;
  }
  body += Le16({3, 0, 0});
  const int total = (18 + body.size()) / 2;
  return Le16({0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0, 0}) +
         Le16({1, 9, 0x0300, total & 0xFFFF, total >> 16, 4, 0, 0, 0}) + body;
}

// A font record: height in units, the character set and a face.
QByteArray FontParams(int height, int charset, const char* face) {
  QByteArray b = Le16({-height & 0xFFFF, 0, 0, 0, 400});
  b += QByteArray("\0\0\0", 3) + char(charset) + QByteArray(4, '\0');
  return b + QByteArray(face) + QByteArray(32 - int(qstrlen(face)), '\0');
}

// An ExtTextOut at (x, y) with the text's bytes and, when given, its spacing.
QByteArray TextParams(int x, int y, const QByteArray& bytes, const std::vector<int>& dx) {
  QByteArray b = Le16({y, x, int(bytes.size()), 0}) + bytes;
  if (b.size() % 2) b.append('\0');
  for (int d : dx) b += Le16({d});
  return b;
}

struct ReadText {
  QString text;
  std::vector<std::int32_t> dx;
};

std::vector<ReadText> TextsOf(const QByteArray& emf) {
  std::vector<ReadText> out;
  const auto doc = ParseEmf(emf);
  if (!doc) return out;
  for (const auto& r : doc->records) {
    if (r.type != Emr::ExtTextOutW) continue;
    const auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(r.bytes[at + i])) << (8 * i);
      return v;
    };
    const std::uint32_t n = u32(44), offString = u32(48), offDx = u32(72);
    ReadText t;
    t.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(r.bytes.data() + offString), n);
    for (std::uint32_t i = 0; i < n; ++i) t.dx.push_back(std::int32_t(u32(offDx + 4 * i)));
    out.push_back(t);
  }
  return out;
}

}  // namespace

TEST(WmfCodec, TextsDecodeByTheirFontsCharacterSetAndKeepTheirSpacing) {
  const struct {
    int charset;
    QByteArray bytes;
    const char* text;
  } cases[] = {
      {134, QByteArray("\xD6\xD0\xCE\xC4"), "中文"},        // GB2312
      {136, QByteArray("\xA4\xA4\xA4\xE5"), "中文"},        // Big5
      {129, QByteArray("\xC7\xD1\xB1\xDB"), "한글"},        // Hangul
      {128, QByteArray("\x90\x7D\x96\xCA"), "図面"},        // Shift-JIS
      {0, QByteArray("\x80\xE9"), "€é"},                    // the Western code page
      {204, QByteArray("\xC4\xE0"), "Да"},                  // Cyrillic
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> dx(std::size_t(c.bytes.size()));
    for (std::size_t i = 0; i < dx.size(); ++i) dx[i] = 30 + int(i);
    const QByteArray wmf = Wmf({{0x02FB, FontParams(200, c.charset, "Font")},
                                {0x012D, Le16({0})},
                                {0x02FA, Le16({0, 1, 0, 0, 0})},  // a pen, selected after the font
                                {0x012D, Le16({1})},
                                {0x0A32, TextParams(100, 100, c.bytes, dx)}});
    QString why;
    const auto emf = ConvertWmfToEmf(wmf, Device96(), &why);
    ASSERT_TRUE(emf) << why.toStdString();
    const auto texts = TextsOf(*emf);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QString::fromUtf8(c.text));
    // A character of two bytes takes the spacing of both.
    std::vector<std::int32_t> expected;
    const bool doubleByte = c.bytes.size() == 2 * texts[0].text.size();
    for (std::size_t i = 0; i < dx.size(); i += doubleByte ? 2 : 1)
      expected.push_back(doubleByte ? dx[i] + dx[i + 1] : dx[i]);
    EXPECT_EQ(texts[0].dx, expected);
  }

  // Without spacing of its own a text takes the font's: a narrow "i" less than a "W".
  const auto emf = ConvertWmfToEmf(
      Wmf({{0x02FB, FontParams(200, 0, "DejaVu Sans")}, {0x012D, Le16({0})}, {0x0521, Le16({3, 0x6957, 0x0057, 100, 100})}}),
      Device96());
  ASSERT_TRUE(emf);
  const auto texts = TextsOf(*emf);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "WiW");
  ASSERT_EQ(texts[0].dx.size(), 3u);
  EXPECT_LT(texts[0].dx[1] * 2, texts[0].dx[0]);
  LogFont face;
  const std::u16string name = u"DejaVu Sans";
  std::copy(name.begin(), name.end(), face.faceName);
  const QFontMetricsF fm(FontOfLogFont(face, 200));
  EXPECT_NEAR(texts[0].dx[2], fm.horizontalAdvance('W'), 1);
  EXPECT_NEAR(texts[0].dx[0] + texts[0].dx[1] + texts[0].dx[2], fm.horizontalAdvance("WiW"), 1);
}

TEST(WmfCodec, PiesConvertAndPlayAsTheirSectors) {
  // A black quarter of the circle of radius 480 about (720, 360), from the right to the top.
  const auto emf = ConvertWmfToEmf(Wmf({{0x02FC, Le16({0, 0, 0, 0})},
                                        {0x012D, Le16({0})},
                                        {0x081A, Le16({-120 & 0xFFFF, 720, 360, 1200, 840, 1200, -120 & 0xFFFF, 240})}}),
                                   Device96());
  ASSERT_TRUE(emf);
  const QImage img = RenderEmf(*emf, QSize(96, 48));
  // The centre (48, 24) side of the sector, which a chord would leave empty.
  EXPECT_LT(qGray(img.pixel(50, 21)), 100);
  EXPECT_LT(qGray(img.pixel(54, 18)), 100);
  EXPECT_EQ(img.pixel(44, 28), qRgb(255, 255, 255));
}

TEST(EmfCodec, FloodFillRecordsNumberTheirModesAsTheFormatDoesAndEnd) {
  // A ring of black round a white inside: a border fill stops at the ring, a
  // surface fill of white takes the inside.
  for (const std::uint32_t mode : {Gdi::FloodFillBorder, Gdi::FloodFillSurface}) {
    EmfWriter w({0, 0, 2646, 1323}, Device96(), "fill");
    w.Ellipse({20, 5, 60, 45});
    w.SelectObject(w.CreateBrush(Gdi::BsSolid, 0x0000FF, 0));
    w.ExtFloodFill({40, 25}, mode == Gdi::FloodFillBorder ? 0x000000 : 0xFFFFFF, mode);
    w.ExtFloodFill({-2000000000, 2000000000}, 0x000000, mode);  // far outside: nothing
    const QByteArray emf = w.Finish();
    const auto doc = ParseEmf(emf);
    ASSERT_TRUE(doc);
    const auto fill = std::find_if(doc->records.begin(), doc->records.end(),
                                   [](const EmfRecordView& r) { return r.type == Emr::ExtFloodFill; });
    ASSERT_NE(fill, doc->records.end());
    EXPECT_EQ(std::uint8_t(fill->bytes[20]), mode == Gdi::FloodFillBorder ? 0 : 1);  // iMode: border 0, surface 1
    const QImage img = RenderEmf(emf, QSize(100, 50));
    EXPECT_EQ(img.pixel(40, 25), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(5, 25), qRgb(255, 255, 255));
  }
}
