// The sheet's number texts as its controls show them: the general 15-digit
// text of a value and the lenient reading of a typed text.
#pragma once

#include <QString>

#include "kaltrin/formula/number_text.h"

namespace Kaltrin {
namespace sheet {

inline QString NumberText(double value) { return QString::fromStdString(Kaltrin::Formula::NumberText(value)); }
inline double TextValue(const QString& text) { return Kaltrin::Formula::ReadNumber(text.toStdString()); }

// Half the width by which a box's input is wider than its button (twips).
constexpr double InputOverhang = (555.0 - 480.0) / 2;

}  // namespace sheet
}  // namespace Kaltrin
