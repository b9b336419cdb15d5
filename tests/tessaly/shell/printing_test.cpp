// Printing the drawing: the printer dialog, the refused papers and a page
// printed to a PDF file, read back with poppler's tools.
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/app_paths.h"
#include "common/calsub.h"
#include "output_fixture.h"

namespace {

using PrintingTest = OutputCommandsTest;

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
  EXPECT_TRUE(text.contains(QString::fromStdString(CalSub::FormatFixed(10000, Cad::DimDigit)))) << text.toStdString();

  // The printable area shows x from 0 to 29700 - 800 and y from 0 up to
  // 21000 - 800; the texts' picture covers the whole paper outline in the
  // same scale, so figures and texts line up.
  const QRectF area = platform::ThePrinter().Device().pageLayout().paintRectPoints();
  auto pageX = [&](double x) { return area.left() + x / 28900 * area.width(); };
  auto pageY = [&](double y) { return area.top() + (20200 - y) / 20200 * area.height(); };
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
