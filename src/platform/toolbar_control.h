// The toolbar the programs rely on and QToolBar lacks: buttons by key and
// 1-based position, button groups, pressed state set by code.
#pragma once

#include <QToolBar>

#include <functional>
#include <vector>

class QAction;

namespace platform {

class Toolbar : public QToolBar {
  Q_OBJECT
 public:
  enum class Style { Plain, Group, Separator };
  explicit Toolbar(const QString& name, QWidget* parent = nullptr);

  void AddButton(const QString& key, const QString& tip, const QIcon& icon, Style style);
  void AddSeparator();

  int Count() const { return static_cast<int>(buttons_.size()); }
  // 1-based; 0 when no button has the key.
  int IndexOfKey(const QString& key) const;
  QString Key(int pos) const;
  QString ToolTip(int pos) const;
  Style StyleOf(int pos) const;
  QAction* Action(int pos) const;

  // Pressed state set by code; pressing a group member releases the others.
  // Raises no ButtonClick.
  void SetPressed(int pos, bool pressed);
  bool Pressed(int pos) const;
  void SetButtonEnabled(int pos, bool enabled);
  bool ButtonEnabled(int pos) const;
  // All buttons of the toolbar at once (the toolbar's own Enabled).
  void SetAllEnabled(bool enabled) { setEnabled(enabled); }

  // What a user's click does: a group button stays pressed, then the
  // handler gets the button's key and position.
  void Click(int pos);
  std::function<void(const QString& key, int pos)> onButtonClick;
  std::function<void()> onMouseMove;

 protected:
  bool event(QEvent* e) override;

 private:
  struct Button {
    QString key;
    QString tip;
    Style style;
    QAction* action;
  };
  std::vector<Button> buttons_;
  bool inCode_ = false;
};

}  // namespace platform
