/*
 * Builds a group box for a font's name, style and height and moves the values between these
 * controls and one settings section. The box belongs to the given parent and the controls belong
 * to the box, so the struct frees nothing and must not be used after the parent is gone. Call
 * LoadFont before SaveFont, or the section is overwritten with whatever the new controls hold.
 */
#include "tessaly/dialogs/font_style_frame.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/settings.h"

namespace Tessaly {
FontStyleFrame::FontStyleFrame(QWidget* parent, const QString& colon) {
  fontFrame = new QGroupBox("フォント", parent);
  auto* grid = new QGridLayout(fontFrame);
  cmbFontName = new QComboBox(fontFrame);
  cmbFontName->setObjectName("cmbFontName");
  cmbFontName->setMinimumWidth(220);
  cmbFontStyle = new QComboBox(fontFrame);
  cmbFontStyle->setObjectName("cmbFontStyle");
  txtSize = new dlg::TextBox("txtSize", "100", dlg::Keys::Digits, fontFrame);
  txtSize->setMaximumWidth(90);
  grid->addWidget(new QLabel("フォント名" + colon, fontFrame), 0, 0);
  grid->addWidget(cmbFontName, 0, 1);
  grid->addWidget(new QLabel("フォントスタイル" + colon, fontFrame), 1, 0);
  grid->addWidget(cmbFontStyle, 1, 1);
  grid->addWidget(new QLabel("高さ" + colon, fontFrame), 2, 0);
  grid->addWidget(txtSize, 2, 1, Qt::AlignLeft);
}

void FontStyleFrame::LoadFont(const QString& section) {
  dlg::FillFontList(cmbFontName, platform::GetSetting(section, "FontName"));
  dlg::FillStyleList(cmbFontStyle, platform::GetSettingBool(section, "FontBold"),
                     platform::GetSettingBool(section, "FontItalic"));
  txtSize->setText(dlg::DoubleText(platform::GetSettingNumber(section, "FontSize")));
}

void FontStyleFrame::SaveFont(const QString& section) const {
  // The settings know no style number: the one list position is split into a bold and an italic
  // text, and LoadFont selects the style from those two flags again.
  const int style = cmbFontStyle->currentIndex();
  platform::SaveSettings({{section, "FontName", cmbFontName->currentText()},
                          {section, "FontBold", dlg::StyleBoldText(style)},
                          {section, "FontItalic", dlg::StyleItalicText(style)},
                          {section, "FontSize", txtSize->text()}});
}
}  // namespace Tessaly
