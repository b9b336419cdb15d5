// The as-built tool's delete dialog: asks how much to clear for the subject
// in the tool window's tag and leaves the answer there.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <array>

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmDekiDel : public dlg::DialogForm {
  Q_OBJECT
 public:
  // tag: the subject going in ("GRID CELL1", "GRID CELL2", "記号", "規格名",
  // "単位" or a title list's text), the answer coming out ("SINGLE", "ALL",
  // "ALLSHEET", "NO").
  frmDekiDel(QWidget* parent, QString& tag);
  void Form_Load();
  void OKButton_Click() override;
  void CancelButton_Click() override;
  void HandleShortcutKey(int keyCode);

  std::array<QRadioButton*, 3> optDel{};
  QLabel* lblMessage = nullptr;

 protected:
  void Form_Unload() override;
  void Form_FirstPaint() override;
  // Only the buttons (or N and Y) leave the dialog.
  void reject() override {}
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Choose(int option);
  QString& tag_;
};

// Shows the dialog modally over parent and answers through tag.
void AskDeleteScope(QWidget* parent, QString& tag);
}  // namespace Tessaly
