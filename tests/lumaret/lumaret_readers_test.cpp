// The control's pictures as other programs read them: each text record's
// character advances, pies drawn as their sectors, bounds within the frame,
// flood fills that end, and LibreOffice placing every text where the
// control's own player draws it.
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

#include "common/binary_io.h"
#include "lumaret_fixture.h"
#include "platform/metafile/emf_writer.h"

using namespace platform::com;

namespace {

constexpr const char* kFace = "Noto Sans CJK JP";

// A text record as the file holds it: string, reference point, advances.
struct TextRecord {
  QString text;
  metafile::PointL at;
  std::vector<std::int32_t> dx;
};

std::vector<TextRecord> TextRecords(const QByteArray& emf) {
  std::vector<TextRecord> texts;
  const auto doc = metafile::ParseEmf(emf);
  if (!doc) return texts;
  for (const auto& r : doc->records) {
    if (r.type != metafile::Emr::ExtTextOutW) continue;
    binio::Reader rr(r.bytes);
    rr.Skip(36);
    TextRecord t;
    t.at.x = rr.I32(), t.at.y = rr.I32();
    const std::uint32_t n = rr.U32(), offString = rr.U32();
    rr.Skip(20);
    const std::uint32_t offDx = rr.U32();
    binio::Reader sr(r.bytes.substr(offString));
    std::u16string s;
    for (std::uint32_t i = 0; i < n; ++i) s.push_back(char16_t(sr.U16()));
    t.text = QString::fromStdU16String(s);
    binio::Reader dr(r.bytes.substr(offDx));
    for (std::uint32_t i = 0; i < n; ++i) t.dx.push_back(dr.I32());
    texts.push_back(t);
  }
  return texts;
}

// The rectangle of dark pixels within an area; null when there are none.
QRect DarkBounds(const QImage& img, const QRect& area) {
  QRect r;
  const QRect a = area.intersected(img.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (qAlpha(c) >= 128 && qGray(c) < 128) r |= QRect(x, y, 1, 1);
    }
  return r;
}

class LumaretReaders : public LumaretFixture {
 protected:
  void SetUp() override {
    LumaretFixture::SetUp();
    font = GetProperty(control.get(), DispId::Font).toObject();
    ASSERT_TRUE(font);
    PutProperty(font.get(), FontDispId::Name, QString::fromLatin1(kFace));
    PutProperty(font.get(), FontDispId::Size, 18.0);
  }
  // The font the recording measures its texts in.
  QFont RecordedFont() const {
    QFont f(QString::fromLatin1(kFace));
    f.setPixelSize(int(std::lround(18 * window->logicalDpiY() / 72.0)));
    return f;
  }

  std::shared_ptr<Dispatch> font;
};

}  // namespace

TEST_F(LumaretReaders, TextRecordsCarryTheAdvancesOfTheirGlyphs) {
  Put(DispId::TextAlign, std::int32_t(0));
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  const QString texts[] = {"Wiiiii", QString::fromUtf8("図面 ABC"), "iW.iW"};
  for (const QString& t : texts) Call(DispId::DrawText, {20.0f, 20.0f, t});
  Put(DispId::FontRotation, 30.0f);
  Call(DispId::DrawText, {200.0f, 150.0f, texts[0]});
  Call(DispId::EndDraw, {});
  const std::vector<TextRecord> records = TextRecords(Saved());
  ASSERT_EQ(records.size(), 4u);
  const QFontMetricsF fm(RecordedFont());
  for (const TextRecord& r : records) {
    SCOPED_TRACE(r.text.toStdString());
    ASSERT_EQ(r.dx.size(), std::size_t(r.text.size()));
    // The advances add up to the measured width and follow the glyphs.
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < r.text.size(); ++i) {
      sum += r.dx[std::size_t(i)];
      EXPECT_NEAR(double(sum), fm.horizontalAdvance(r.text.left(i + 1)), 1.0) << "after " << i + 1;
    }
    EXPECT_NEAR(double(sum), fm.horizontalAdvance(r.text), 1.0);
  }
  // A narrow "i" gets less than a "W"; the turned text keeps the advances
  // along its own direction.
  EXPECT_LT(records[0].dx[1], records[0].dx[0]);
  EXPECT_LT(records[2].dx[0], records[2].dx[1]);
  EXPECT_EQ(records[3].dx, records[0].dx);
  EXPECT_EQ(records[1].dx[0], records[1].dx[1]);  // two full-width characters
}

TEST_F(LumaretReaders, PiesArePlayedAsTheirSectors) {
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0);
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  // Centre (180, 100), radius 80: the quarter from the right to the top.
  ASSERT_FALSE(Call(DispId::DrawPie, {100.0f, 20.0f, 260.0f, 180.0f, 260.0f, 100.0f, 180.0f, 20.0f}));
  // DrawCircle's pie: centre (320, 100), radius 40, the quarter from the top to the left.
  ASSERT_FALSE(Call(DispId::DrawCircle, {320.0f, 100.0f, 40.0f, float(M_PI / 2), float(M_PI), 1.0f, true}));
  Call(DispId::EndDraw, {});
  const QString bmp = dir.filePath("pie.bmp");
  ASSERT_FALSE(Call(DispId::SaveBitmap, {bmp}));
  QImage played(400, 200, QImage::Format_RGB32);
  played.fill(Qt::white);
  {
    QPainter p(&played);
    Put(DispId::PlayX1, 0), Put(DispId::PlayY1, 0), Put(DispId::PlayX2, 400), Put(DispId::PlayY2, 200);
    ASSERT_FALSE(Call(DispId::Play, {PainterObject(&p)}));
  }
  for (const QImage& img : {Played(), played, QImage(bmp)}) {
    ASSERT_EQ(img.size(), QSize(400, 200));
    // The centre side of each sector, which a chord would leave empty.
    EXPECT_TRUE(Dark(img.pixel(185, 90)));
    EXPECT_TRUE(Dark(img.pixel(200, 75)));
    EXPECT_TRUE(Dark(img.pixel(315, 95)));
    // Outside the sectors nothing.
    EXPECT_FALSE(Dark(img.pixel(170, 110)));
    EXPECT_FALSE(Dark(img.pixel(325, 105)));
  }
}

TEST_F(LumaretReaders, BoundsCoverTheDrawingWithinTheFrame) {
  Put(DispId::TextAlign, std::int32_t(0));
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  Put(DispId::FontRotation, 90.0f);
  Call(DispId::DrawText, {200.0f, 150.0f, "A long turned text"});
  Call(DispId::EndDraw, {});
  QByteArray saved = Saved();
  auto doc = metafile::ParseEmf(saved);
  ASSERT_TRUE(doc);
  // Turned upward about its reference point, the text runs from its top edge
  // (x 200) rightward by its height and upward by its width, up to the frame.
  const metafile::RectL b = doc->header.bounds;
  const QFontMetricsF fm(RecordedFont());
  EXPECT_GE(b.left, 199);
  EXPECT_LE(b.right, 200 + int(std::ceil(fm.height())) + 1);
  EXPECT_EQ(b.top, std::max(0, 150 - int(std::ceil(fm.horizontalAdvance("A long turned text")))));
  EXPECT_LE(b.bottom, 150);

  // Figures beyond the frame count only as far as the frame.
  Put(DispId::FontRotation, 0.0f);
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  Call(DispId::DrawLine, {-100.0f, 50.0f, 500.0f, 60.0f});
  Call(DispId::DrawText, {350.0f, 190.0f, "past the corner"});
  Call(DispId::EndDraw, {});
  saved = Saved();
  doc = metafile::ParseEmf(saved);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->header.bounds, (metafile::RectL{0, 50, 399, 199}));
}

TEST_F(LumaretReaders, FloodFillsEndAndFillUpToTheirColour) {
  // A circle drawn by the control, filled inside up to its border, then the
  // white outside filled as a surface.
  Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f});
  Call(DispId::DrawCircle, {200.0f, 100.0f, 60.0f});
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0x0000FF);  // red
  ASSERT_FALSE(Call(DispId::FloodFillBorder, {200.0f, 100.0f, std::int32_t(0)}));
  Put(DispId::FillColor, 0xFF0000);  // blue
  ASSERT_FALSE(Call(DispId::FloodFillSurface, {5.0f, 5.0f, std::int32_t(0xFFFFFF)}));
  // A seed far outside the picture fills nothing.
  ASSERT_FALSE(Call(DispId::FloodFillBorder, {1e9f, -1e9f, std::int32_t(0)}));
  Call(DispId::EndDraw, {});
  QElapsedTimer clock;
  clock.start();
  const QImage img = Played();
  EXPECT_EQ(img.pixel(200, 100), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(160, 100), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(395, 195), qRgb(0, 0, 255));
  EXPECT_TRUE(Dark(img.pixel(140, 100)));  // the border stays
  const QString bmp = dir.filePath("fill.bmp");
  EXPECT_FALSE(Call(DispId::SaveBitmap, {bmp}));
  EXPECT_FALSE(Call(DispId::CopyBitmap, {}));
  EXPECT_FALSE(Call(DispId::Copy, {}));
  EXPECT_EQ(QImage(bmp).pixel(200, 100), qRgb(255, 0, 0));

  // The same fill from a file's record, loaded and written out as bitmaps.
  metafile::EmfWriter w({0, 0, 2646, 2646}, metafile::ReferenceDevice{}, "fill");
  w.Ellipse({10, 10, 90, 90});
  w.SelectObject(w.CreateBrush(metafile::Gdi::BsSolid, 0x00FF00, 0));
  w.ExtFloodFill({50, 50}, 0x000000, metafile::Gdi::FloodFillBorder);
  const QString path = dir.filePath("fill.emf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.Finish());
  }
  window->resize(100, 100);
  ASSERT_FALSE(Call(DispId::Load, {path}));
  EXPECT_FALSE(Call(DispId::SaveBitmap, {bmp}));
  EXPECT_FALSE(Call(DispId::CopyBitmap, {}));
  EXPECT_EQ(QImage(bmp).pixel(50, 50), qRgb(0, 255, 0));
  EXPECT_EQ(QImage(bmp).pixel(3, 3), qRgb(255, 255, 255));
  EXPECT_LT(clock.elapsed(), 20000);
}

// LibreOffice's rendering of the saved picture against the control's player:
// every text (Latin and Japanese, straight and turned) and the pie lie in
// the same place within a few pixels.
TEST_F(LumaretReaders, LibreOfficePlacesEachTextWhereThePlayerDoes) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  window->resize(600, 300);
  Put(DispId::TextAlign, std::int32_t(0));
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0);
  Call(DispId::StartDraw, {0.0f, 0.0f, 600.0f, 300.0f});
  // Two marks on opposite corners tie the two renderings together.
  Call(DispId::DrawRectangle, {1.0f, 1.0f, 7.0f, 7.0f});
  Call(DispId::DrawRectangle, {590.0f, 290.0f, 596.0f, 296.0f});
  Call(DispId::DrawText, {20.0f, 20.0f, "WWWW Wiiiii"});
  Call(DispId::DrawText, {20.0f, 120.0f, QString::fromUtf8("図面テキスト")});
  Call(DispId::DrawPie, {400.0f, 20.0f, 520.0f, 140.0f, 520.0f, 80.0f, 460.0f, 20.0f});
  Put(DispId::FontRotation, 30.0f);
  Call(DispId::DrawText, {330.0f, 230.0f, QString::fromUtf8("寸法 Wide")});
  Put(DispId::FontRotation, 90.0f);
  Call(DispId::DrawText, {560.0f, 280.0f, "Turned up"});
  Call(DispId::EndDraw, {});
  const QString emf = dir.filePath("readers.emf");
  ASSERT_FALSE(Call(DispId::Save, {emf}));

  QProcess lo;
  lo.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to", "png",
                     "--outdir", dir.filePath("lo"), emf});
  if (!lo.waitForFinished(180000)) {
    lo.kill();
    GTEST_SKIP() << "LibreOffice did not finish converting";
  }
  const QImage other(dir.filePath("lo/readers.png"));
  if (other.isNull())
    GTEST_SKIP() << "LibreOffice cannot convert metafiles here (libreoffice-draw-nogui missing?): "
                 << lo.readAllStandardError().toStdString();

  const QImage ours = Played();
  const QRect ourAll = DarkBounds(ours, ours.rect()), otherAll = DarkBounds(other, other.rect());
  ASSERT_EQ(ourAll, QRect(QPoint(1, 1), QPoint(595, 295)));
  ASSERT_FALSE(otherAll.isNull());
  const double kx = double(otherAll.width()) / ourAll.width(), ky = double(otherAll.height()) / ourAll.height();
  EXPECT_NEAR(kx, 1.0, 0.02);
  EXPECT_NEAR(ky, 1.0, 0.02);
  auto toOther = [&](const QRect& r) {
    return QRect(QPoint(int(std::lround(otherAll.left() + (r.left() - ourAll.left()) * kx)),
                        int(std::lround(otherAll.top() + (r.top() - ourAll.top()) * ky))),
                 QPoint(int(std::lround(otherAll.left() + (r.right() - ourAll.left()) * kx)),
                        int(std::lround(otherAll.top() + (r.bottom() - ourAll.top()) * ky))));
  };
  const struct {
    const char* what;
    QRect area;
  } pieces[] = {{"Latin text", QRect(10, 10, 300, 60)},          {"Japanese text", QRect(10, 110, 300, 60)},
                {"pie", QRect(390, 10, 140, 135)},               {"turned mixed text", QRect(315, 150, 215, 148)},
                {"text turned upward", QRect(545, 60, 54, 228)}};
  constexpr int kTolerance = 3;
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.what);
    const QRect mine = DarkBounds(ours, piece.area);
    ASSERT_FALSE(mine.isNull());
    ASSERT_TRUE(piece.area.adjusted(1, 1, -1, -1).contains(mine))
        << "the piece lies inside its area: " << mine.left() << " " << mine.top() << " " << mine.right() << " " << mine.bottom();
    const QRect expected = toOther(mine);
    const QRect found = DarkBounds(other, toOther(piece.area));
    ASSERT_FALSE(found.isNull());
    EXPECT_NEAR(found.left(), expected.left(), kTolerance);
    EXPECT_NEAR(found.right(), expected.right(), kTolerance);
    EXPECT_NEAR(found.top(), expected.top(), kTolerance);
    EXPECT_NEAR(found.bottom(), expected.bottom(), kTolerance);
  }
}

TEST_F(LumaretReaders, ALoadedMetafileKeepsItsTextsInTheirCharacterSet) {
  auto le16 = [](std::initializer_list<int> words) {
    QByteArray b;
    for (int v : words) b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
  };
  // A Hangul font (character set 129) and a text of two characters, each
  // byte spaced 40 units, at 1440 units per inch.
  QByteArray font = le16({-200 & 0xFFFF, 0, 0, 0, 400}) + QByteArray("\0\0\0\x81\0\0\0\0", 8) + QByteArray("Font") +
                    QByteArray(28, '\0');
  QByteArray text = le16({100, 100, 4, 0}) + QByteArray("\xC7\xD1\xB1\xDB") + le16({40, 40, 40, 40});
  auto record = [&](int function, const QByteArray& params) {
    const int words = 3 + int(params.size()) / 2;
    return le16({words, 0, function}) + params;
  };
  const QByteArray records = record(0x02FB, font) + record(0x012D, le16({0})) + record(0x0A32, text) + le16({3, 0, 0});
  const QByteArray wmf = le16({0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0, 0}) +
                         le16({1, 9, 0x0300, int(9 + records.size() / 2), 0, 1, 0, 0, 0}) + records;
  const QString path = dir.filePath("hangul.wmf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wmf);
  }
  ASSERT_FALSE(Call(DispId::Load, {path}));
  const std::vector<TextRecord> texts = TextRecords(Saved());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, QString::fromUtf8("한글"));
  EXPECT_EQ(texts[0].dx, (std::vector<std::int32_t>{80, 80}));
}
