// The numeric input of a line (frmNumLine) and of the next polyline segment
// (frmNumPolyLine): the end point as absolute coordinates, as an offset from
// the start point, or as angle and length, the three kept in step.
#pragma once

#include "tessaly/dialogs/numeric_input.h"

namespace Tessaly {
class NumLineForm : public NumericForm {
  Q_OBJECT
 public:
  // The input group in which Enter last reached the draw button; the focus
  // goes back there after the next press.
  enum class Group { None, Absolute, Relative, Angle, Length };

  void Form_Load();
  void OKButton_Click() override;
  bool Polyline() const { return polyline_; }
  static Group ReturnGroup(bool polyline) { return returnGroup_[polyline ? 1 : 0]; }

  dlg::TextBox *txtX1, *txtY1, *txtX2, *txtY2, *txtX3, *txtY3, *txtAngle, *txtLeng;
  QLabel *lblX1, *lblY1, *lblX2, *lblY2, *lblX3, *lblY3;

 protected:
  NumLineForm(QWidget* parent, bool polyline);
  void Form_FirstPaint() override;
  void Form_Unload() override;

 private:
  void LeavePoint(dlg::TextBox* box);
  void LeaveAngleOrLength(dlg::TextBox* box);
  void EndFromAngleLength();
  void UpdateRelative();
  void UpdateAngleLength();
  bool polyline_;
  QString keptPrompt_;
  // Survives closing and reopening, one for each window.
  static Group returnGroup_[2];
};

class frmNumLine : public NumLineForm {
  Q_OBJECT
 public:
  explicit frmNumLine(QWidget* parent = nullptr) : NumLineForm(parent, false) {}
};

class frmNumPolyLine : public NumLineForm {
  Q_OBJECT
 public:
  explicit frmNumPolyLine(QWidget* parent = nullptr) : NumLineForm(parent, true) {}
};
}  // namespace Tessaly
