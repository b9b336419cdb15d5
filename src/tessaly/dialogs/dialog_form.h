// What the editor's settings and numeric input windows share: text boxes
// with key filters that select all on focus, the Enter chain, focus-out
// checks that never bounce between boxes, warning boxes, number texts,
// window positions and the font and style lists.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <map>

namespace Tessaly {
namespace dlg {

// The value of a text as the windows read it: its leading number, 0 when none.
double Value(const QString& text);
// The value rounded to a whole number, halves to even, kept within int.
int WholeValue(const QString& text);
// A value kept within the range of a Single (beyond it a Single cannot hold it).
float ToSingle(double v);
// Shortest texts of a Single (7 significant digits) and of a Double (15).
QString SingleText(float v);
QString DoubleText(double v);

// Characters a box lets in; control keys (Backspace, Delete, arrows) always pass.
enum class Keys {
  Any,
  Digits,      // "0" .. "9"
  FewDigits,   // "0" .. "4"
  Decimal,     // digits and one "."
  Coordinate,  // digits, one ".", and "-" while the box holds none and reads 0
};

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  TextBox(const char* name, const QString& text, Keys keys, QWidget* parent);
  double Value() const { return dlg::Value(text()); }
  bool Accepts(QChar c) const;

  Keys keys;
  bool escClears = false;
  // Before the whole text is selected on gaining the focus.
  std::function<void()> onGotFocus;
  // Enter is swallowed, then this runs.
  std::function<void()> onEnter;
  // After the box has lost the focus (the window filters these calls).
  std::function<void(Qt::FocusReason)> onLostFocus;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

// A modal window of the editor with OKButton and CancelButton: fixed border,
// no minimise or maximise button, topmost when asked.
class DialogForm : public QDialog {
  Q_OBJECT
 public:
  DialogForm(QWidget* parent, const char* name, const QString& caption, bool topmost);
  ~DialogForm() override;

  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  virtual void OKButton_Click() = 0;
  virtual void CancelButton_Click() { Unload(); }
  // Form_Unload once, then the window goes (which ends its modal wait).
  void Unload();
  bool Unloaded() const { return unloaded_; }

 protected:
  void MakeButtons(const QString& ok, const QString& cancel);
  // The rows one below the other, the two buttons at the bottom right; the
  // window keeps the size they need.
  void StackWithButtons(std::initializer_list<QWidget*> rows);
  // Enter in `from` runs `first` (when given) and moves the focus to `to`.
  void OnEnter(QWidget* from, QWidget* to, std::function<void()> first = {});
  // Enter moves the focus from each control to the next one.
  void EnterChain(std::initializer_list<QWidget*> order);
  // The box's handler for losing the focus. It runs when the focus moves on
  // inside the window; not while another handler's warning is shown or the
  // focus is given back, not towards Cancel (then it waits until the focus
  // leaves Cancel for another control), not when the window closes.
  void OnLeave(TextBox* box, std::function<void()> handler);
  // A warning box: exclamation icon, brought to the foreground.
  static void Warn(const QString& text, const QString& title);
  // Warn, then the focus back to `back`; a click on OK that lost its focus
  // to this refusal does nothing.
  void Refuse(const QString& text, const QString& title, QWidget* back);
  // Once per showing, when the window first shows; by default Cancel gets the focus.
  virtual void Form_FirstPaint();
  virtual void Form_Unload() {}
  // Centres the window on the screen, or puts it at a stored "left,top" in twips.
  void CenterOnScreen();
  void PlaceFromSetting(const QString& section, const QString& key);
  void StorePosition(const QString& section, const QString& key);

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  // Enter clicks the button that has the focus and does nothing elsewhere.
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void RunLeave(TextBox* box, Qt::FocusReason reason);
  bool checking_ = false;
  bool unloaded_ = false;
  bool firstPaintDone_ = false;
  bool refused_ = false;
  std::map<TextBox*, std::function<void()>> leave_;
  std::map<QObject*, std::pair<QWidget*, std::function<void()>>> enter_;
  QPointer<TextBox> pending_;
};

// The screen fonts in the font database's order; the first whose name
// equals `wanted` without regard to case is selected, none when none does.
void FillFontList(QComboBox* list, const QString& wanted);
// "標準", "太字", "斜体", "太字 斜体": index 1 for bold plus 2 for italic.
void FillStyleList(QComboBox* list, bool bold, bool italic);
// The Boolean texts ("True"/"False") of bold and of italic for a style index.
QString StyleBoldText(int index);
QString StyleItalicText(int index);

// The tool windows' controls: a text box that Esc empties, and a button
// that Enter in a box never presses.
TextBox* ToolBox(const char* name, Keys keys, QWidget* parent);
QPushButton* ToolButton(const char* name, const char* caption, QWidget* parent);

}  // namespace dlg
}  // namespace Tessaly
