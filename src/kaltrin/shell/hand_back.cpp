#include "kaltrin/shell/hand_back.h"

#include <QLineEdit>

#include "common/app_path.h"
#include "kaltrin/shell/frm_main.h"

namespace Kaltrin {
bool SendSheetToEditor(const Kaltrin::FigureExchange& figure, const Kaltrin::ListTable& table,
                       const std::function<void()>& saveChanged) {
  const bool sent = Kaltrin::WriteHandBackFiles(AppPath + "Templates\\数量計算書.kzc", AppPath + "Temp\\構造物図形.kzc",
                                                AppPath + "Temp\\一覧表.txt", figure, table);
  if (sent) {
    if (saveChanged) saveChanged();
    // The editor reads the files on this value: both are closed by now.
    if (MainForm) MainForm->txtDDE->setText("DDE Link");
  }
  if (MainForm) MainForm->close();
  return sent;
}
}  // namespace Kaltrin
