/*
 * Edits the saved text style and the DXF text size in percent. Both are read in Form_Load and
 * written in OKButton_Click, with the percentage checked when its box is left.
 */
#include "tessaly/dialogs/frm_dlg_font.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/settings.h"

namespace Tessaly {
frmDlgFont::frmDlgFont(QWidget* parent)
    : DialogForm(parent, "frmDlgFont", "文字スタイル管理", true), FontStyleFrame(this, "：") {

  auto* dxf = new QGroupBox("DXF文字出力設定", this);
  auto* row = new QHBoxLayout(dxf);
  txtOut = new dlg::TextBox("txtOut", "100", dlg::Keys::Digits, dxf);
  txtOut->setAlignment(Qt::AlignHCenter);
  txtOut->setMaximumWidth(60);
  row->addWidget(new QLabel("文字のサイズを", dxf));
  row->addWidget(txtOut);
  row->addWidget(new QLabel("％で出力", dxf));
  row->addStretch();

  MakeButtons("適用(&A)", "ｷｬﾝｾﾙ");
  StackWithButtons({fontFrame, dxf});

  EnterChain({cmbFontName, cmbFontStyle, txtSize, OKButton});
  // This box stands outside the chain, so Enter goes from the text height straight to OK.
  OnEnter(txtOut, OKButton);
  OnLeave(txtOut, [this] { txtOut_LostFocus(); });
  Form_Load();
}

void frmDlgFont::Form_Load() {
  LoadFont("Font");
  const int out = dlg::WholeValue(platform::GetSetting("Font", "FontOut"));
  // Anything outside 50 to 200, including a missing setting, shows as 100.
  txtOut->setText(out >= 50 && out <= 200 ? QString::number(out) : "100");
  CenterOnScreen();
}

// Both limits are allowed: 50 and 200 pass, while 49 brings the warning and puts 100 back.
void frmDlgFont::txtOut_LostFocus() {
  const int out = dlg::WholeValue(txtOut->text());
  if (out >= 50 && out <= 200) return;
  Warn("50～200の範囲内を入力してください。", "範囲拡大");
  txtOut->setText("100");
}

void frmDlgFont::OKButton_Click() {
  SaveFont("Font");
  platform::SaveSetting("Font", "FontOut", txtOut->text());
  Unload();
}
}  // namespace Tessaly
