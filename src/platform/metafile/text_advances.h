// The advance of each character of a text as a font lays it out, in whole
// units, for the spacing array of the text records.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

namespace metafile {

// One advance per UTF-16 unit of text (the second unit of a pair gets 0):
// the rounded start of each character, laid out in font and multiplied by
// scale, less the rounded start of the one before; the last one ends on the
// rounded width of the whole text, so they add up to it.
std::vector<std::int32_t> TextAdvances(const QFont& font, const QString& text, double scale = 1);

}  // namespace metafile
