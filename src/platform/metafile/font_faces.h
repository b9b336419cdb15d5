// Which installed face draws a font the drawings name by its Windows name.
#pragma once

#include <QStringList>

namespace metafile {

// The families to try for a face on paper and in metafiles: the face itself
// when it is installed; for the fixed-pitch Gothic ("ＭＳ ゴシック"), else a
// fixed-pitch Japanese face with its metrics (half-width letters half an em,
// ascent 0.88 em, as the canvas lays texts out), ahead of the system's own
// substitute, whose letters are proportional.
QStringList PaperFamilies(const QString& face);

// Whether a name is the fixed-pitch Gothic: "ゴシック" or "Gothic", not
// proportional ("Ｐ", "PGothic", "UI Gothic").
bool IsFixedGothic(const QString& face);

}  // namespace metafile
