// The structure file selection: kinds, the files of a kind with a preview,
// adding a drawing, renaming and deleting; answers through OpenFlag and the
// settings.
#pragma once

#include <QWidget>

#include <array>
#include <string>

namespace platform {
class PictureBox;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace Kaltrin {
class frmSelect : public QWidget {
  Q_OBJECT
 public:
  frmSelect();
  ~frmSelect() override;

  std::array<QRadioButton*, 6> optKind;
  QListWidget* File1;
  platform::PictureBox* Picture1;
  QLabel* lblName;
  QLineEdit* txtName;
  QPushButton *cmdAdd, *cmdOpoen, *cmdCancel, *cmdHelp;
  QMenu* mnuPopFile;
  QAction *mnuPopFileDelete, *mnuPopFileReName;
  // The add dialog's answer: "", "CANCEL", "DXF_AddData" or a structure name.
  QString Tag;

  // The kind folder of the chosen option, without a closing backslash.
  std::string KindFolder() const;
  void optKind_Click(int index);
  void File1_Click();
  void cmdOpoen_Click();
  void cmdCancel_Click();
  void cmdAdd_Click();
  void cmdHelp_Click();
  void Delete_Click();
  void ReName_Click();
  // Enter (true) or Esc (false) in the rename box.
  void txtName_Key(bool enter);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Form_Load();
  void RefreshList();
  void ClearPreview();
  void ShowPreview(const std::string& path);
  void SelectContaining(const QString& name);
  void AddFrom(const std::string& dxfPath, const QString& name);
  void ShowPopup(const QPoint& at);
  bool unloaded_ = false;
};

extern frmSelect* SelectForm;

// Loads the selection window, shows it modally and waits, processing
// events, until it has unloaded (a tutorial may hide it for a while).
void RunSelection();

// The kind folders under Settings/DrawingPath, by kind index.
extern const std::array<const char*, 6> KindFolderNames;
}  // namespace Kaltrin
