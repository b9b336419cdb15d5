// The arrow style dialog: at which end new arrows get their head and the
// head size (section Dialog); OK puts both into the engine and redraws.
#pragma once

#include <QLine>
#include <QRadioButton>

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
// The sketch of the chosen placement: a shaft and the two heads, in twips
// inside its frame.
class ArrowSketch : public QWidget {
  Q_OBJECT
 public:
  explicit ArrowSketch(QWidget* parent = nullptr);
  struct Stroke {
    QLine twips;
    bool Visible = true;
  };
  Stroke Line1, LineL1, LineL2, LineR1, LineR2;
  void SetHeads(bool start, bool end);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class frmDlgArrow : public dlg::DialogForm {
  Q_OBJECT
 public:
  explicit frmDlgArrow(QWidget* parent = nullptr);
  void Form_Load();
  void optType_Click(int index);
  void cmdPut_Click();
  void OKButton_Click() override;

  QRadioButton* optType[4] = {};  // 1 .. 3
  dlg::TextBox* txtArrow;
  QPushButton* cmdPut;
  ArrowSketch* sketch;
};
}  // namespace Tessaly
