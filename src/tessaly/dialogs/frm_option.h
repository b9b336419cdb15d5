// The options dialog: the canvas background (white or black) and the
// program the send-object command hands its DXF file to.
#pragma once

#include <QFrame>
#include <QRadioButton>
#include <QTabWidget>

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
// A monitor showing the editor's window with a white canvas.
class MonitorPicture : public QWidget {
  Q_OBJECT
 public:
  explicit MonitorPicture(QWidget* parent = nullptr);
  QRect CanvasRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class frmOption : public dlg::DialogForm {
  Q_OBJECT
 public:
  explicit frmOption(QWidget* parent = nullptr);
  void Form_Load();
  void optWhite_Click();
  void optBlack_Click();
  void optApp_Click(int index);
  void cmdFileBib_Click();
  void OKButton_Click() override;

  QTabWidget* SSTab1;
  QRadioButton* optWhite;
  QRadioButton* optBlack;
  MonitorPicture* imgBack;
  QFrame* picColor;
  QRadioButton* optApp[2];
  dlg::TextBox* txtAppName;
  dlg::TextBox* txtAppFile;
  QPushButton* cmdFileBib;

  // Color/BackColor as read at load, and the background chosen now.
  QString LoadedBack, ChosenBack;

 protected:
  void Form_FirstPaint() override {}
  void Form_Unload() override;
};
}  // namespace Tessaly
