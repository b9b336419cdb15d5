// Printing the drawing: the printer dialog, the refused papers and a page
// printed to a PDF file, read back with poppler's tools.
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTransform>

#include <algorithm>
#include <vector>

#include "platform/app_paths.h"
#include "common/calsub.h"
#include "output_fixture.h"

namespace Tessaly {
namespace {

using PrintingTest = OutputCommandsTest;

constexpr double kPointsPerMm = 72 / 25.4;

QString Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(PrintingTest, A4LandscapeAtOneHundredPrintsItsPageWithTheTextsToPdf) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (pdftotext.isEmpty() || pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  MainForm->cmbPaperSize->SetListIndex(4);  // A4 横, at 1/100
  ASSERT_EQ(MainForm->cmbScale->Text(), "1/100");
  Cad::SetPaperOutline();
  ASSERT_FLOAT_EQ(Cad::ViewRects[1].X2, 29700);
  const int line = AddTestEntity(EntityKind::Line, 1000, 1000, 20000, 15000);
  Cad::Entities[std::size_t(line)].LineWidth = 10;  // 20 printer pixels: visible when rendered
  AddTestEntity(EntityKind::Dimension, 2000, 5000, 12000, 5000, 2000, 6000);
  AddTestText("PLAN A4", 3000, 15000, 500);
  AddTestText("平面図", 3000, 10000, 500);
  const QString pdf = env.file("plan.pdf");

  // A cancelled dialog prints nothing.
  prints->AnswerCancel();
  MainForm->tbToolBar->Click(6);  // 印刷
  EXPECT_FALSE(QFile::exists(pdf));

  prints->AnswerPrintToFile(pdf);
  MainForm->tbToolBar->Click(6);
  ASSERT_EQ(prints->requests.size(), 2u);
  EXPECT_EQ(prints->requests[1].title, "印刷");
  EXPECT_EQ(prints->requests[1].flags, 264);
  ASSERT_TRUE(QFile::exists(pdf));
  // The work file went with the print-out.
  EXPECT_FALSE(QFile::exists(platform::ResolvePath(env.appPath() + "temp\\Print.emf")));

  const QRegularExpressionMatch size =
      QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(Output(pdfinfo, {pdf}));
  ASSERT_TRUE(size.hasMatch());
  EXPECT_NEAR(size.captured(1).toDouble(), 841.89, 0.5);  // 297 mm across
  EXPECT_NEAR(size.captured(2).toDouble(), 595.28, 0.5);  // 210 mm down
  // The same glyph serves a character and its radical: compare the compatible forms.
  const QString text = Output(pdftotext, {pdf, "-"}).normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(text.contains("PLAN A4")) << text.toStdString();
  EXPECT_TRUE(text.contains("平面図")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(CalSub::FormatFixed(10000, Cad::DimStyle.DimDigit))))
      << text.toStdString();

  // The paper outline lies on the paper at 1/100; the texts' picture covers
  // it in the same scale, so figures and texts line up.
  auto pageX = [&](double x) { return x / 100 * kPointsPerMm; };
  auto pageY = [&](double y) { return (210 - y / 100) * kPointsPerMm; };
  const QRegularExpressionMatch word =
      QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>PLAN</word>)re")
          .match(Output(pdftotext, {"-bbox", pdf, "-"}));
  ASSERT_TRUE(word.hasMatch());
  EXPECT_NEAR(word.captured(1).toDouble(), pageX(3000), 3);
  // Aligned at its bottom: its cell's top is a size and a tenth above its point.
  EXPECT_NEAR(word.captured(2).toDouble(), pageY(15000 + 500 + 50), 3);
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) return;
  ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, env.file("page")}), 0);
  const QImage page(env.file("page.png"));
  ASSERT_FALSE(page.isNull());
  auto darkNear = [&](double x, double y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (qGray(page.pixel(int(x) + dx, int(y) + dy)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(darkNear(pageX(10500), pageY(8000)));   // the middle of the line
  EXPECT_FALSE(darkNear(pageX(20000), pageY(2000)));  // empty paper
}

TEST_F(PrintingTest, LargePapersAndAPrinterThatCannotBeginAreRefused) {
  AddTestText("PLAN", 3000, 15000, 500);
  const struct {
    int paperIndex;
    const char* file;
    const char* message;
  } cases[] = {
      {0, "a0.pdf", "用紙サイズをA0に設定できませんでした。"},
      {1, "a1.pdf", "用紙サイズをA1に設定できませんでした。"},
      {2, "a2.pdf", "用紙サイズをA2に設定できませんでした。"},
      {5, "missing/a4.pdf", "用紙サイズをA4に設定できませんでした。"},  // no such folder
  };
  for (const auto& c : cases) {
    MainForm->cmbPaperSize->SetListIndex(c.paperIndex);
    Cad::SetPaperOutline();
    const QString pdf = env.file(c.file);
    prints->AnswerPrintToFile(pdf);
    env.boxes->Expect(c.message, platform::mb::OK, "印刷");
    MainForm->mnuFilePrint->trigger();
    EXPECT_FALSE(QFile::exists(pdf)) << c.file;
    ASSERT_FALSE(env.boxes->shown.empty());
    EXPECT_TRUE(env.boxes->shown.back().style & platform::mb::Exclamation);
    EXPECT_FALSE(QFile::exists(platform::ResolvePath(env.appPath() + "temp\\Print.emf"))) << c.file;
  }
  EXPECT_TRUE(env.boxes->AllSeen());
}

}  // namespace

namespace {

struct Segment {
  QPointF from, to;  // points from the page's top-left corner
};

// The straight strokes of the page as poppler draws them, in points.
std::vector<Segment> Strokes(const QString& pdf, const QString& svg) {
  std::vector<Segment> out;
  if (QProcess::execute(QStandardPaths::findExecutable("pdftocairo"), {"-svg", pdf, svg}) != 0) return out;
  QFile f(svg);
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QString text = QString::fromUtf8(f.readAll());
  const QRegularExpression path(R"re(<path style="fill:none;[^"]*" d="M ([-\d.]+) ([-\d.]+) L ([-\d.]+) ([-\d.]+) "(?: transform="matrix\(([^)]*)\)")?)re");
  for (auto m = path.globalMatch(text); m.hasNext();) {
    const QRegularExpressionMatch p = m.next();
    QTransform t;
    if (!p.captured(5).isEmpty()) {
      const QStringList v = p.captured(5).split(',');
      if (v.size() != 6) continue;
      t = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                     v[5].toDouble());
    }
    out.push_back({t.map(QPointF(p.captured(1).toDouble(), p.captured(2).toDouble())),
                   t.map(QPointF(p.captured(3).toDouble(), p.captured(4).toDouble()))});
  }
  return out;
}

// A drawing printed at 1/N measures true 1/N on every paper, in x and y
// alike, placed where it lies on the paper outline; its texts keep their
// height from one paper to another.
TEST_F(PrintingTest, LinesAndTextsPrintAtTrueScaleOnEveryPaper) {
  for (const char* tool : {"pdftocairo", "pdftotext"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  const struct {
    int paperIndex;
    double width, height;  // the paper in millimetres
  } papers[] = {{3, 420, 297}, {4, 297, 210}, {5, 210, 297}, {6, 210, 148}};
  std::vector<double> textHeights;
  int k = 0;
  for (const auto& paper : papers) {
    for (const char* scale : {"1/30", "1/500"}) {
      MainForm->cmbPaperSize->SetListIndex(paper.paperIndex);
      MainForm->cmbScale->SetListIndex(MainForm->cmbScale->findText(scale));
      const QString name = MainForm->cmbPaperSize->Text() + " " + scale;
      SCOPED_TRACE(name.toStdString());
      Cad::SetPaperOutline();
      Cad::EntityCount = Cad::TextCount = 0;
      const double n = QString(scale).mid(2).toDouble();
      // From 15 mm off the paper's lower-left corner, 60 % of the paper across and up.
      const double x0 = 15 * n, y0 = 15 * n, across = 0.6 * paper.width * n, up = 0.6 * paper.height * n;
      AddTestEntity(EntityKind::Line, float(x0), float(y0), float(x0 + across), float(y0));
      AddTestEntity(EntityKind::Line, float(x0), float(y0), float(x0), float(y0 + up));
      AddTestText("PLAN", float(40 * n), float(50 * n), float(5 * n));
      const QString pdf = env.file(QString("scale%1.pdf").arg(k));
      prints->AnswerPrintToFile(pdf);
      MainForm->mnuFilePrint->trigger();
      ASSERT_TRUE(QFile::exists(pdf));

      const std::vector<Segment> strokes = Strokes(pdf, env.file(QString("scale%1.svg").arg(k++)));
      ASSERT_EQ(strokes.size(), 2u);
      // Millimetres from the paper's left and bottom edges.
      auto mmX = [](double pt) { return pt / kPointsPerMm; };
      auto mmY = [&](double pt) { return paper.height - pt / kPointsPerMm; };
      for (const Segment& s : strokes) {
        const QPointF a = s.from, b = s.to;
        EXPECT_NEAR(mmX(std::min(a.x(), b.x())), 15, 0.1);
        EXPECT_NEAR(mmY(std::max(a.y(), b.y())), 15, 0.1);
        const double dx = std::abs(a.x() - b.x()) / kPointsPerMm, dy = std::abs(a.y() - b.y()) / kPointsPerMm;
        if (dx > dy) {
          EXPECT_NEAR(dx, across / n, 0.1);
        } else {
          EXPECT_NEAR(dy, up / n, 0.1);
        }
      }
      const QRegularExpressionMatch word =
          QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">PLAN</word>)re")
              .match(Output(QStandardPaths::findExecutable("pdftotext"), {"-bbox", pdf, "-"}));
      ASSERT_TRUE(word.hasMatch());
      EXPECT_NEAR(mmX(word.captured(1).toDouble()), 40, 0.3);
      textHeights.push_back(word.captured(3).toDouble() - word.captured(2).toDouble());
    }
  }
  const auto [low, high] = std::minmax_element(textHeights.begin(), textHeights.end());
  EXPECT_LT(*high / *low, 1.02) << *low << " to " << *high << " points";
}

}  // namespace
}  // namespace Tessaly
