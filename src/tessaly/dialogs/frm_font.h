// The text bar: one row in which a text is typed with its font, size and
// style, for a new text (modal; the canvas places the working record) and
// for the change of a picked text (modeless; the bar writes it back).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstddef>

#include "tessaly/dialogs/form_window.h"
#include "common/records.h"
#include "platform/toolbar_control.h"

namespace Tessaly {
class frmFont : public FormWindow {
  Q_OBJECT
 public:
  enum class Use { NewText, TextChange };
  explicit frmFont(QWidget* parent = nullptr);
  ~frmFont() override;

  // The use is fixed here for the bar's whole life: a command started from
  // the menus meanwhile does not turn a text change into a new text.
  // False when a text change finds no picked text (nothing was changed).
  bool Form_Load(Use use);
  void Form_Paint() override;
  void ToolBarFont_ButtonClick(const QString& key);
  void cmdClose_Click();
  // Unload by the window's close box: a new text places nothing.
  void CloseBox() override;
  void Form_Unload() override;
  Use CurrentUse() const { return use_; }
  i16 PickedText() const { return picked_; }

  QLineEdit* txtStr;
  QComboBox* cmbFontName;
  QComboBox* cmbFontSize;
  platform::Toolbar* ToolBarFont;
  QPushButton* cmdClose;

  // The style flags, 0 or -1.
  i16 FontBold = 0, FontItalic = 0, FontUnderline = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillSizes(const QString& wanted);
  // Adds a size where the list's text order puts it; its position.
  int AddSize(const QString& size);
  void ConfirmSize();
  void LimitText();
  void ShowStyleButtons();

  Use use_ = Use::NewText;
  i16 picked_ = 0;
  int savedLayerIndex_ = -1;
  QString savedColorName_;
  TextRecord savedWorkingRecord_;
  // What the text change disabled, and how it found it.
  QPointer<QWidget> canvas_;
  bool canvasWasEnabled_ = true;
  bool toolbarsWereEnabled_[3] = {true, true, true};
  bool painted_ = false;
  bool loaded_ = false;
};

// The bar while it is loaded; null otherwise.
extern frmFont* FontForm;

// The CP932 bytes a typed text may have: the stored field holds 128 with
// the end marker "null".
inline constexpr std::size_t kTextBarMaxBytes = 128 - 4;
}  // namespace Tessaly
