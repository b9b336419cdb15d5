/*
 * Edits the saved dimension style and makes the engine reload it. Form_Load fills the controls
 * from the settings, with the font part left to FontStyleFrame. OKButton_Click saves first and
 * reloads afterwards, because the engine takes its values from the settings and not from the
 * controls.
 */
#include "tessaly/dialogs/frm_dlg_dim.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Tessaly {
// DialogForm is the first base, so the window already exists when FontStyleFrame receives it as
// parent.
frmDlgDim::frmDlgDim(QWidget* parent)
    : DialogForm(parent, "frmDlgDim", "寸法スタイル管理", true), FontStyleFrame(this, ":") {

  auto* settings = new QGroupBox("設定", this);
  auto* grid = new QGridLayout(settings);
  txtArrow = new dlg::TextBox("txtArrow", "", dlg::Keys::Digits, settings);
  txtAddline = new dlg::TextBox("txtAddline", "", dlg::Keys::Digits, settings);
  cmbDigit = new QComboBox(settings);
  cmbDigit->setObjectName("cmbDigit");
  // The position in the list is the number of decimals: "0.00" is entry 2, and OK stores 2.
  cmbDigit->addItems({"0", "0.0", "0.00", "0.000", "0.0000"});
  for (QWidget* w : {static_cast<QWidget*>(txtArrow), static_cast<QWidget*>(txtAddline),
                     static_cast<QWidget*>(cmbDigit)})
    w->setMaximumWidth(90);
  grid->addWidget(new QLabel("矢印のサイズ:", settings), 0, 0);
  grid->addWidget(txtArrow, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel("補助線延長長さ:", settings), 1, 0);
  grid->addWidget(txtAddline, 1, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel("寸法表示桁数:", settings), 2, 0);
  grid->addWidget(cmbDigit, 2, 1, Qt::AlignLeft);

  MakeButtons("適用(&A)", "ｷｬﾝｾﾙ");
  StackWithButtons({fontFrame, settings});

  EnterChain({cmbFontName, cmbFontStyle, txtSize, txtArrow, txtAddline, cmbDigit, OKButton});
  Form_Load();
}

void frmDlgDim::Form_Load() {
  LoadFont("Dimension");
  txtArrow->setText(dlg::DoubleText(platform::GetSettingNumber("Dimension", "ArrowSize")));
  txtAddline->setText(dlg::DoubleText(platform::GetSettingNumber("Dimension", "Addline")));
  // Decimals outside 0 to 4 show the nearest entry, so that OK stores one the dimensions can use.
  cmbDigit->setCurrentIndex(std::clamp(dlg::WholeValue(platform::GetSetting("Dimension", "Digit")), 0, 4));
  CenterOnScreen();
}

// The font and the other keys must all be saved before LoadDimensionSettings, or the engine would
// pick up the old ones.
void frmDlgDim::OKButton_Click() {
  SaveFont("Dimension");
  platform::SaveSettings({{"Dimension", "ArrowSize", txtArrow->text()},
                          {"Dimension", "Addline", txtAddline->text()},
                          {"Dimension", "Digit", QString::number(cmbDigit->currentIndex())}});
  // The engine reads the dimension keys anew; the arrow values stay the engine's own.
  const float arrowSize = Cad::DimStyle.ArrowSize;
  const i16 arrowType = Cad::DimStyle.ArrowType;
  Cad::LoadDimensionSettings();
  Cad::DimStyle.ArrowSize = arrowSize;
  Cad::DimStyle.ArrowType = arrowType;
  if (Cad::Ui().DrawingOpen()) {
    Cad::RedrawAll();
  }
  Unload();
}
}  // namespace Tessaly
