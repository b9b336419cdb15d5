// The frame "フォント" of the text and dimension style dialogs: font name,
// style and height, read from and written to one section of the settings.
#pragma once

#include <QComboBox>
#include <QGroupBox>

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
struct FontStyleFrame {
  // `colon` ends the labels: "：" in the text style dialog, ":" in the dimension one.
  FontStyleFrame(QWidget* parent, const QString& colon);
  // FontName, FontBold, FontItalic and FontSize of the section.
  void LoadFont(const QString& section);
  void SaveFont(const QString& section) const;

  QGroupBox* fontFrame;
  QComboBox* cmbFontName;
  QComboBox* cmbFontStyle;
  dlg::TextBox* txtSize;
};
}  // namespace Tessaly
