/*
 * Prints the drawing in stages that can each stop the job: the paper text is looked up, the
 * printer set, the texts recorded to a temporary metafile, and only then the page begun. Entities
 * and recorded texts then go to the page together, and the document is ended. An unsuitable paper
 * or a printer that refuses it is reported to the user, while a paper text not in the table ends
 * the job silently.
 */
#include "tessaly/shell/printing.h"

#include "common/app_path.h"
#include "platform/app_paths.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "common/calsub.h"
#include "tessaly/shell/frm_main.h"
#include "platform/message_box.h"
#include "tessaly/output/metafile_output.h"
#include "tessaly/shell/module1.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/output/paper_output.h"
#include "common/path_util.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "tessaly/store/view_state.h"

namespace Tessaly {
namespace {

struct PaperRow {
  const char* text;  // the paper combo's text
  const char* name;  // as the refusal names it
  int code;          // 0: never printed
  int orientation;
};

// The first column must equal the combo's text exactly, since it is the lookup key. The two A4 and
// two A5 rows differ only in orientation.
constexpr PaperRow kPapers[] = {
    {"A0", "A0", 0, 0},
    {"A1", "A1", 0, 0},
    {"A2", "A2", 0, 0},
    {"A3", "A3", platform::PaperCode::A3, platform::PrinterOrientation::Landscape},
    {"A4 横", "A4", platform::PaperCode::A4, platform::PrinterOrientation::Landscape},
    {"A4 縦", "A4", platform::PaperCode::A4, platform::PrinterOrientation::Portrait},
    {"A5 横", "A5", platform::PaperCode::A5, platform::PrinterOrientation::Landscape},
    {"A5 縦", "A5", platform::PaperCode::A5, platform::PrinterOrientation::Portrait},
};

void Refuse(const PaperRow& row) {
  platform::MsgBox(QString::fromUtf8("用紙サイズを") + QString::fromUtf8(row.name) +
                       QString::fromUtf8("に設定できませんでした。"),
                   platform::mb::Exclamation | platform::mb::OKOnly | platform::mb::SetForeground,
                   QString::fromUtf8("印刷"));
}

// A drawing without text records still needs the text metafile when it holds a dimension. Entities
// count from 1, and the second bound keeps the index inside the vector.
bool HasDimension() {
  for (int i = 1; i <= Cad::EntityCount && i < static_cast<int>(Cad::Entities.size()); ++i)
    if (Cad::Entities[std::size_t(i)].Kind == EntityKind::Dimension) return true;
  return false;
}

}  // namespace

void PrintDrawing() {
  if (!MainForm) return;
  const QString paperText = QString::fromStdString(Cad::View.PaperSize);
  const QString scaleText = QString::fromStdString(Cad::View.Scale);
  const PaperRow* row = nullptr;
  for (const PaperRow& p : kPapers)
    if (paperText == QString::fromUtf8(p.text)) row = &p;
  if (!row) return;
  // A0 to A2 are turned down here, before the printer's settings are touched.
  if (row->code == 0) {
    Refuse(*row);
    return;
  }
  platform::Printer& printer = platform::ThePrinter();
  if (!printer.SetPaperSize(row->code) || !printer.SetOrientation(row->orientation)) {
    Refuse(*row);
    return;
  }

  // A paper millimetre is N world units at 1/N.
  const int slash = scaleText.indexOf('/');
  // "1/100" gives 100. Without a slash indexOf returns -1, so the whole text is read.
  const double n = CalSub::LeadingNumber(scaleText.mid(slash + 1).toStdString());

  // The texts are recorded before the page begins, so that a recording that
  // fails sends nothing to the printer.
  const bool texts = Cad::TextCount >= 1 || HasDimension();
  const QString textFile = platform::ResolvePath(QString::fromStdString(AppPath) + "temp\\Print.emf");
  if (texts && !Cad::ExportTextMetafile(textFile)) return;

  platform::Surface* page = printer.Page();
  if (!page) {
    // The recording already exists at this point and would otherwise stay behind in the temp
    // folder.
    if (texts) pathutil::KillFile(textFile.toStdString());
    Refuse(*row);
    return;
  }
  QByteArray bytes;
  if (texts) {
    // If the file cannot be read, bytes stays empty and the page is still printed.
    if (const std::optional<std::string> emf = pathutil::ReadWholeFile(textFile.toStdString()))
      bytes = QByteArray::fromStdString(*emf);
    // The contents are in memory by now, so the file can go before the page is drawn.
    pathutil::KillFile(textFile.toStdString());
  }
  Cad::OutPaperPage(*page, printer.PrintableMillimetres(), n, bytes);
  printer.EndDoc();
}
}  // namespace Tessaly
