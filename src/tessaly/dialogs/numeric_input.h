// The numeric input windows' common ground (window style, kept position,
// the entity added and drawn) and the hook through which the canvas's
// pop-up item opens the window of the running drawing command.
#pragma once

#include <QGroupBox>
#include <QLabel>

#include <functional>
#include <initializer_list>
#include <utility>

#include "tessaly/dialogs/dialog_form.h"

namespace Tessaly {
// Clears the running command's rubber band from the canvas and opens its
// numeric input window modally (line, rectangle, polyline, circle).
void OpenNumericInputWindow();

class NumericForm : public dlg::DialogForm {
  Q_OBJECT
 protected:
  // `positionKey`: the key of section Position that keeps the window's place.
  NumericForm(QWidget* parent, const char* name, const QString& caption, const char* positionKey);
  // Place from the kept position, or centred on the screen.
  void PlaceWindow();
  // Keeps the position; the band starts again with no length at its first point.
  void Form_Unload() override;
  // A frame of label and box rows; a row's label is returned through `labels`.
  QGroupBox* Frame(const QString& caption, std::initializer_list<std::pair<QString, dlg::TextBox*>> rows,
                   QLabel** labels = nullptr);
  // The frames side by side with the two buttons on the right.
  void Arrange(std::initializer_list<QGroupBox*> frames);
  // When the box is left its text becomes its value rounded to 3 decimals.
  void RoundOnLeave(dlg::TextBox* box);
  // Adds the figure of the running command's kind and draws the last entity
  // persistently in the current colour (also when the store refused it).
  static void AddAndDraw(float x1, float y1, float x2, float y2, float x3, float y3);

 private:
  const char* positionKey_;
};
}  // namespace Tessaly
