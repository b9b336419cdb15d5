// The program folder's generated pictures, pointers and layer list: present,
// readable by the loaders the programs use, and saying what their items mean.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QList>
#include <QSize>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/binary_io.h"
#include "common/cp932.h"

namespace {

// Reads the program folder's files as raw bytes, decoded images or icon directory entries, and
// lets the tests measure pixels, sizes and text in them. A file that can't be opened comes back as
// empty bytes, an empty list or a null image, so the tests assert on that before they look at
// pixels. The tests share no state; each reads its files afresh from the folder named by
// QUENDRA_DIST.
QString DistPath(const QString& relative) { return QStringLiteral(QUENDRA_DIST "/") + relative; }

QByteArray ReadBytes(const QString& relative) {
  QFile f(DistPath(relative));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every image of a file as QImageReader delivers it (an ICO or CUR holds several).
QList<QImage> ReadImages(const QString& relative) {
  QList<QImage> images;
  QImageReader reader(DistPath(relative));
  do {
    QImage image = reader.read();
    // A failed read ends the loop, so a missing file gives an empty list and a damaged later image
    // cuts the list short.
    if (image.isNull()) break;
    images.push_back(image);
  } while (reader.jumpToNextImage());
  return images;
}

QList<QSize> Sizes(const QList<QImage>& images) {
  QList<QSize> sizes;
  for (const QImage& i : images) sizes.push_back(i.size());
  return sizes;
}

// For a file with several sizes, tests that use this judge only the first picture delivered.
QImage ReadImage(const QString& relative) {
  const QList<QImage> images = ReadImages(relative);
  return images.isEmpty() ? QImage() : images.front();
}

// qGray weighs the channels, so this means dark rather than strictly black: pure blue comes out at
// 39 and passes, pure red at 87 and does not.
bool IsBlack(QRgb c) { return qGray(c) < 64; }

// The last two words depend on the directory type: colour planes and bits per pixel in an icon,
// the hotspot's x and y in a cursor.
struct IconEntry {
  int width, height, planesOrHotX, bitsOrHotY;
};

// ICONDIR type and entries, read from the bytes as the desktop's loaders do.
bool ReadIconDirectory(const QByteArray& bytes, int* type, std::vector<IconEntry>* entries) {
  // The reader works on a view of the caller's bytes, so they must outlive it.
  binio::Reader r(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // The first word is reserved and must be 0. The type that follows is 1 for an icon and 2 for a
  // cursor.
  if (r.U16() != 0) return false;
  *type = r.U16();
  const int count = r.U16();
  // Entries are appended to the caller's vector, and those read before a failure stay there, so
  // the vector counts only when the result is true.
  for (int n = 0; n < count; ++n) {
    IconEntry e;
    e.width = static_cast<unsigned char>(r.Bytes(1)[0]);
    e.height = static_cast<unsigned char>(r.Bytes(1)[0]);
    // Passes over the colour count and the reserved byte to reach the two words whose meaning
    // depends on the type.
    r.Skip(2);
    e.planesOrHotX = r.U16();
    e.bitsOrHotY = r.U16();
    const std::uint32_t size = r.U32();
    const std::uint32_t offset = r.U32();
    if (!r.ok() || offset + size > static_cast<std::uint32_t>(bytes.size())) return false;
    entries->push_back(e);
  }
  return r.ok();
}

TEST(DistSupport, PicturesLoadAtTheirSizes) {
  const QSize swatch(32, 14), line(64, 14);
  struct Case {
    QString path;
    QList<QSize> sizes;
  };
  std::vector<Case> cases = {
      {"Support/Title_Tessaly.jpg", {{1274, 830}}},
      {"Support/LogoTessaly.bmp", {{40, 40}}},
      {"Support/Tessaly_16.ico", {{16, 16}, {32, 32}, {48, 48}}},
      {"Support/FontB.ico", {{32, 32}}},
      {"Support/FontW.ico", {{32, 32}}},
      {"Support/SelectB.cur", {{32, 32}}},
      {"Support/SelectW.cur", {{32, 32}}},
      {"Support/HandB.cur", {{32, 32}}},
      {"Support/HandW.cur", {{32, 32}}},
      {"Support/LyrOn.ico", {{16, 16}, {32, 32}}},
      {"Support/LyrOff.ico", {{16, 16}, {32, 32}}},
  };
  // The number is padded to two digits, so 2 gives Col02.bmp. 1 and 8 are not in the list.
  for (int c : {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16})
    cases.push_back({QStringLiteral("Support/Col%1.bmp").arg(c, 2, 10, QLatin1Char('0')), {swatch}});
  for (int n = 1; n <= 5; ++n) cases.push_back({QStringLiteral("Support/Line%1.bmp").arg(n), {line}});
  for (int n = 1; n <= 3; ++n) cases.push_back({QStringLiteral("Support/Lwith%1.bmp").arg(n), {line}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    ASSERT_TRUE(QFile::exists(DistPath(c.path)));
    // Compares count and order as well as sizes: Tessaly_16.ico must deliver 16, 32 and 48 pixels
    // in that order and nothing more.
    EXPECT_EQ(Sizes(ReadImages(c.path)), c.sizes);
    if (c.path.endsWith(".bmp")) {
      // The combos and the about box take plain 24-bit pictures.
      const QByteArray bmp = ReadBytes(c.path);
      // The bits-per-pixel word of a BMP header lies at bytes 28 and 29, so 30 bytes must exist
      // before it is read.
      ASSERT_GE(bmp.size(), 30);
      EXPECT_EQ(bmp.left(2), QByteArray("BM"));
      EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    }
  }
}

// The selection pointer is used with the pick offset, which counts from the
// picture's top-left corner; the hand points where it is centred.
TEST(DistSupport, IconAndCursorFilesCarryTheirTypeAndHotspot) {
  struct Case {
    const char* path;
    int type;
    // Matters only for cursors; rows that leave it out expect the hotspot in the middle.
    bool centred = true;
  };
  for (const Case& c : {Case{"Support/SelectB.cur", 2, false}, Case{"Support/SelectW.cur", 2, false},
                        Case{"Support/HandB.cur", 2}, Case{"Support/HandW.cur", 2}, Case{"Support/FontB.ico", 1},
                        Case{"Support/LyrOn.ico", 1}, Case{"Support/Tessaly_16.ico", 1}}) {
    SCOPED_TRACE(c.path);
    int type = 0;
    std::vector<IconEntry> entries;
    ASSERT_TRUE(ReadIconDirectory(ReadBytes(c.path), &type, &entries));
    EXPECT_EQ(type, c.type);
    ASSERT_FALSE(entries.empty());
    for (const IconEntry& e : entries) {
      if (c.type == 2 && c.centred) {
        // One pixel of slack allows either side of the centre in an even size: 15 to 17 for a
        // width of 32.
        EXPECT_NEAR(e.planesOrHotX, e.width / 2, 1);
        EXPECT_NEAR(e.bitsOrHotY, e.height / 2, 1);
      } else if (c.type == 2) {
        EXPECT_EQ(e.planesOrHotX, 0);
        EXPECT_EQ(e.bitsOrHotY, 0);
      } else {
        EXPECT_EQ(e.planesOrHotX, 1);
        EXPECT_EQ(e.bitsOrHotY, 32);
      }
    }
    // A pointer is a shape on a transparent ground, not a filled square.
    const QImage image = ReadImage(c.path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    // Counts fully transparent pixels only; a half-transparent edge pixel is not clear. A 32 x 32
    // pointer needs at least 342 of its 1024 pixels clear. Icons are counted too, but not judged.
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) clear += qAlpha(image.pixel(x, y)) == 0;
    if (c.type == 2) {
      EXPECT_GT(clear, image.width() * image.height() / 3);
    }
  }
}

// The white-canvas pointer is the black-canvas one with light and dark swapped,
// so each is drawn in the ink that shows on its canvas.
TEST(DistSupport, CanvasPointerVariantsAreInverseOfEachOther) {
  for (const char* name : {"Support/Font%1.ico", "Support/Select%1.cur", "Support/Hand%1.cur"}) {
    SCOPED_TRACE(name);
    const QImage b = ReadImage(QString::fromLatin1(name).arg("B")).convertToFormat(QImage::Format_ARGB32);
    const QImage w = ReadImage(QString::fromLatin1(name).arg("W")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(b.isNull());
    // Both pictures are read at the same coordinates below, so their sizes must agree first.
    ASSERT_EQ(b.size(), w.size());
    int dark = 0, mismatched = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) {
        const QRgb pb = b.pixel(x, y), pw = w.pixel(x, y);
        if (qAlpha(pb) != qAlpha(pw)) ++mismatched;
        if (qAlpha(pb) == 255) {
          // Opposite greys add up to 255, with 8 allowed for rounding: 20 against 240 is off by 5
          // and passes. Only opaque pixels are compared, as the colour under a transparent one is
          // not seen.
          if (std::abs(qGray(pb) + qGray(pw) - 255) > 8) ++mismatched;
          dark += IsBlack(pb);
        }
      }
    EXPECT_EQ(mismatched, 0);
    // Keeps an empty picture from passing, since two fully transparent images would have no
    // mismatches.
    EXPECT_GT(dark, 20);
  }
}

TEST(DistSupport, TitlePictureLeavesTheVersionGroundLight) {
  const QImage title = ReadImage("Support/Title_Tessaly.jpg");
  ASSERT_FALSE(title.isNull());
  // "Version 3.70" goes at 312, 332 px of the 637 x 415 window, black 12 pt bold;
  // the picture is drawn at twice that size.
  const double sx = title.width() / 637.0, sy = title.height() / 415.0;
  int darkest = 255;
  for (int y = int(326 * sy); y < int(356 * sy); ++y)
    for (int x = int(306 * sx); x < int(430 * sx); ++x) darkest = std::min(darkest, qGray(title.pixel(x, y)));
  // The limit is on the darkest pixel, not the average, so a single dark spot behind the text
  // fails.
  EXPECT_GT(darkest, 215);
}

TEST(DistSupport, ColourSwatchesShowTheirColour) {
  const struct {
    int index, r, g, b;
  } colours[] = {{2, 255, 0, 0},     {3, 0, 255, 0},     {4, 0, 0, 255},     {5, 255, 255, 0},  {6, 255, 0, 255},
                 {7, 0, 255, 255},   {9, 192, 0, 128},   {10, 192, 128, 64}, {11, 255, 128, 0}, {12, 128, 192, 128},
                 {13, 0, 128, 255},  {14, 128, 64, 255}, {15, 192, 192, 192}, {16, 128, 128, 128}};
  for (const auto& c : colours) {
    SCOPED_TRACE(c.index);
    const QImage swatch = ReadImage(QStringLiteral("Support/Col%1.bmp").arg(c.index, 2, 10, QLatin1Char('0')));
    ASSERT_FALSE(swatch.isNull());
    // The mask drops the alpha byte, leaving only red, green and blue to compare.
    EXPECT_EQ(swatch.pixel(swatch.width() / 2, swatch.height() / 2) & 0xFFFFFF,
              static_cast<QRgb>(qRgb(c.r, c.g, c.b)) & 0xFFFFFF);
    EXPECT_LT(qGray(swatch.pixel(1, 1)), 100);  // the dark border
  }
  const QImage both = ReadImage("Support/Col00.bmp");
  ASSERT_FALSE(both.isNull());
  // Col00 shows two colours side by side, so it is sampled at a quarter and three quarters of its
  // width: white at x 8, black at x 24.
  EXPECT_EQ(both.pixel(both.width() / 4, both.height() / 2), qRgb(255, 255, 255));
  EXPECT_EQ(both.pixel(both.width() * 3 / 4, both.height() / 2), qRgb(0, 0, 0));
}

// Black runs along the line's row (the row with most black) as a pattern of
// long (L) and short (S) dashes.
std::string DashPattern(const QImage& line) {
  std::string pattern;
  int y = 0, most = 0;
  for (int row = 0; row < line.height(); ++row) {
    int black = 0;
    for (int x = 0; x < line.width(); ++x) black += IsBlack(line.pixel(x, row));
    // On a tie the first row wins, so a thick line is measured along its top row. With no black at
    // all the pattern comes out empty.
    if (black > most) most = black, y = row;
  }
  int run = 0;
  // Goes one step past the last column so that a dash touching the right edge is still closed and
  // counted.
  for (int x = 0; x <= line.width(); ++x) {
    if (x < line.width() && IsBlack(line.pixel(x, y))) {
      ++run;
    } else if (run > 0) {
      // Six pixels or more make a long dash: black runs of 12, 3 and 3 read as LSS.
      pattern += run >= 6 ? 'L' : 'S';
      run = 0;
    }
  }
  return pattern;
}

TEST(DistSupport, LinePicturesShowTheirTypeAndWidth) {
  const struct {
    int n;
    const char* repeat;  // one period of the pattern
  } types[] = {{1, "L"}, {2, "L"}, {3, "S"}, {4, "LS"}, {5, "LSS"}};
  for (const auto& t : types) {
    SCOPED_TRACE(t.n);
    const std::string pattern = DashPattern(ReadImage(QStringLiteral("Support/Line%1.bmp").arg(t.n)));
    const std::string period = t.repeat;
    // The first type is a single unbroken run, so it can't meet the two-period minimum that the
    // others must.
    if (t.n == 1) {
      EXPECT_EQ(pattern, "L");
      continue;
    }
    ASSERT_GE(pattern.size(), 2 * period.size());
    // Steps by whole periods and leaves a cut-off one at the right edge unchecked: LSSLSSLS is
    // compared twice and its last LS is ignored.
    for (std::size_t i = 0; i + period.size() <= pattern.size(); i += period.size())
      EXPECT_EQ(pattern.substr(i, period.size()), period) << pattern;
  }
  for (int width = 1; width <= 3; ++width) {
    SCOPED_TRACE(width);
    const QImage line = ReadImage(QStringLiteral("Support/Lwith%1.bmp").arg(width));
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(DashPattern(line), "L");
    int thickness = 0;
    // Counts black pixels down the middle column, so the line must be exactly as many pixels thick
    // as its number.
    for (int y = 0; y < line.height(); ++y) thickness += IsBlack(line.pixel(line.width() / 2, y));
    EXPECT_EQ(thickness, width);
  }
}

TEST(DistSupport, LayerListIsShiftJisNamesThatFitTheField) {
  const QByteArray bytes = ReadBytes("Templates/Layer.txt");
  ASSERT_FALSE(bytes.isEmpty());
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  QList<QByteArray> lines = bytes.split('\n');
  // The text ends in a line feed, so split leaves an empty piece at the end that is not a name.
  lines.removeLast();  // after the last line end
  std::vector<std::string> names;
  for (const QByteArray& line : lines) {
    ASSERT_TRUE(line.endsWith('\r')) << "lines end with CR LF";
    const std::string name(line.constData(), static_cast<std::size_t>(line.size() - 1));
    EXPECT_FALSE(name.empty());
    // The limit is in Shift-JIS bytes, not characters: six double-byte characters fill the 12.
    EXPECT_LE(name.size(), 12u) << name;
    EXPECT_EQ(name.find('\r'), std::string::npos);
    const std::string utf8 = cp932::ToUtf8(name);
    // These three bytes are U+FFFD in UTF-8, the mark a decoder leaves for bytes it can't read.
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "not Shift-JIS: " << name;
    // Encoding the name again must give the same bytes, so nothing is lost when a name is read and
    // written back.
    EXPECT_EQ(cp932::FromUtf8(utf8), name);
    names.push_back(utf8);
  }
  ASSERT_GE(names.size(), 20u);
  EXPECT_LE(names.size(), 300u);
  EXPECT_EQ(names.front(), "0");
  // A set drops repeats, so equal sizes mean that every name is different.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no name twice";
  EXPECT_NE(std::find(names.begin(), names.end(), "S-STR-TXT"), names.end());
}

}  // namespace
