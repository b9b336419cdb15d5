/*
 * Asks for two output percentages and keeps them in the settings as text. The answer goes back
 * through the string behind tag_: Form_Load sets it to "Cancel" first, and the OK button alone
 * turns it into "OK". The form keeps just the pointer, so the string must outlive it; with a null
 * pointer no answer is written.
 */
#include "tessaly/dialogs/frm_size.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "platform/settings.h"

namespace Tessaly {
frmSize::frmSize(QString* tag, QWidget* parent) : DialogForm(parent, "frmSize", "図面出力設定", false), tag_(tag) {
  auto* frame = new QGroupBox(QString::fromUtf8("出力設定"), this);
  auto* grid = new QGridLayout(frame);
  txtZumen = new dlg::TextBox("txtZumen", "100", dlg::Keys::Digits, frame);
  txtFont = new dlg::TextBox("txtFont", "100", dlg::Keys::Digits, frame);
  const struct {
    const char* label;
    dlg::TextBox* box;
  } rows[] = {{"図面のサイズを", txtZumen}, {"文字のサイズを", txtFont}};
  for (int r = 0; r < 2; ++r) {
    rows[r].box->setMaxLength(4);
    rows[r].box->setAlignment(Qt::AlignCenter);
    grid->addWidget(new QLabel(QString::fromUtf8(rows[r].label), frame), r, 0);
    grid->addWidget(rows[r].box, r, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("％で出力"), frame), r, 2);
  }
  MakeButtons("OK", "ｷｬﾝｾﾙ");
  StackWithButtons({frame});
  // A drawing size in range is taken for the texts too.
  OnEnter(txtZumen, txtFont, [this] {
    // 250 typed here appears in the text box as well, while 5 or 400 is not passed on and the text
    // size keeps its own value.
    const int v = dlg::WholeValue(txtZumen->text());
    if (v >= 10 && v <= 300) txtFont->setText(txtZumen->text());
  });
  OnEnter(txtFont, OKButton);
  for (dlg::TextBox* box : {txtZumen, txtFont}) OnLeave(box, [this, box] { CheckRange(box); });
  Form_Load();
}

void frmSize::Form_Load() {
  // Closing by the close box answers as Cancel does, never an earlier OK.
  if (tag_) *tag_ = "Cancel";
  const QString zumen = platform::GetSetting("Param", "KtRatio");
  const QString font = platform::GetSetting("Param", "FontRatio");
  // An empty setting shows as 100 percent.
  txtZumen->setText(zumen.isEmpty() ? "100" : zumen);
  txtFont->setText(font.isEmpty() ? "100" : font);
  CenterOnScreen();
}

bool frmSize::CheckRange(dlg::TextBox* box) {
  const int v = dlg::WholeValue(box->text());
  // Both limits belong to the range: 10 and 300 pass, 9 and 301 are refused.
  if (v >= 10 && v <= 300) return true;
  Refuse("10～300の範囲内を入力してください。", "範囲", box);
  return false;
}

void frmSize::OKButton_Click() {
  platform::SaveSettings({{"Param", "KtRatio", txtZumen->text()}, {"Param", "FontRatio", txtFont->text()}});
  if (tag_) *tag_ = "OK";
  Unload();
}

void frmSize::CancelButton_Click() {
  // Nothing is saved here, so the next opening shows the earlier percentages.
  if (tag_) *tag_ = "Cancel";
  Unload();
}
}  // namespace Tessaly
