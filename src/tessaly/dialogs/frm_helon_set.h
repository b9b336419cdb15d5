// The development tool's settings dialog: the layer and colour of each kind
// of item it draws, the decimals, the text sizes and the unit of lengths.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <array>

#include "platform/list_controls.h"
#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
class frmHelonSet : public dlg::DialogForm {
  Q_OBJECT
 public:
  explicit frmHelonSet(QWidget* parent = nullptr);
  void Form_Load();
  void OKButton_Click() override;
  void CancelButton_Click() override;
  void EnableTabGroups();
  void HandleShortcutKey(int key);
  // The kind whose option is selected, 0 when none is.
  int SelectedKind() const;

  QTabWidget* SSTab1;
  QGroupBox *fraLayer, *fraDecimal, *fraFontSize, *fraUnit;
  std::array<QRadioButton*, 5> optType{};
  QComboBox* cmbLayer;
  platform::ImageCombo* ImgCmbColor;
  dlg::TextBox *txtDimDecimal, *txtAreaDecimal, *txtDimSize, *txtAreaSize;
  QScrollBar *FlatScrollBar1, *FlatScrollBar2;
  // Hidden: only a stored Param/DimLink of 1 links the area decimals to the
  // dimension decimals, and Param/NumProp keeps its list index.
  QLabel *lblList, *lblFormat;
  QCheckBox* chkColumn;
  QComboBox* cmbNumPrp;
  QRadioButton *optMM, *optM;
  QPushButton* cmdHelp;

  std::array<QString, 5> ItemLayers;
  std::array<int, 5> ItemColors{};
  bool Painted = false;

 protected:
  void Form_FirstPaint() override;
  void Form_Unload() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ChooseKind(int kind);
  void CommitLayer();
  void CommitColor();
  void LinkDecimals();
  float restoredLeft_ = 0, restoredTop_ = 0;
};
}  // namespace Tessaly
