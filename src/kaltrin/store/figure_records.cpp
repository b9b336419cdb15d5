// Figure records encoded and decoded with a bounds check on every payload.
#include "kaltrin/store/figure_records.h"

#include <cmath>

#include "common/binary_io.h"
#include "common/path_util.h"

namespace Kaltrin {
namespace {

// Doubles of the fixed payloads by mode; -1 for the modes with their own form.
int FixedDoubles(std::int16_t mode) {
  switch (mode) {
    // A line is two points, a circle a centre and a radius, and an arc adds two angles to the
    // circle's three numbers.
    case FigureMode::Line: return 4;
    case FigureMode::Circle: return 3;
    case FigureMode::Arc: return 5;
    case FigureMode::Ellipse: return 7;
    case FigureMode::Solid: return 8;
    default: return -1;
  }
}

}  // namespace

// Writes what ParseFigure reads back, field for field, so a change here needs the same change
// there. The head is three 16-bit numbers and the 30-byte layer field, 36 bytes in all. A mode
// without a known payload gets its head alone, and ParseFigure refuses such a record.
std::string EncodeFigureRecord(const FigureRecord& rec) {
  binio::Writer w;
  w.I16(rec.Mode);
  w.I16(rec.Reserved);
  w.I16(rec.LineStyle);
  w.Bytes(MarkedField(rec.Layer, 30));
  switch (rec.Mode) {
    case FigureMode::Polyline:
      w.I32(static_cast<std::int32_t>(rec.Vertices.size()));
      w.I16(rec.Closed);
      for (const auto& v : rec.Vertices) {
        w.F64(v.X);
        w.F64(v.Y);
        w.F64(v.Bulge);
      }
      break;
    case FigureMode::Text: {
      const FigureText& t = rec.Text;
      w.F64(t.X);
      w.F64(t.Y);
      // The text payload has to come to FigureTextSize: 16 bytes of position, these 6 blanks, 6
      // for angle, bold and italic, 4 for the size, then 24 and 64 make 120.
      w.Bytes(std::string(6, ' '));
      w.I16(t.Angle);
      w.I16(t.Bold);
      w.I16(t.Italic);
      w.F32(t.Size);
      std::string font = t.FontName, text = t.Text;
      font.resize(24, ' ');
      text.resize(64, ' ');
      w.Bytes(font);
      w.Bytes(text);
      break;
    }
    case FigureMode::TextBlock: {
      // Missing numbers go out as 0, so the payload keeps its 290 bytes (40 of numbers, 250 of
      // text) however few the record holds.
      for (int i = 0; i < 5; ++i) w.F64(i < static_cast<int>(rec.Numbers.size()) ? rec.Numbers[i] : 0.0);
      std::string text = rec.BlockText;
      text.resize(250, ' ');
      w.Bytes(text);
      break;
    }
    default:
      for (int i = 0; i < FixedDoubles(rec.Mode); ++i)
        w.F64(i < static_cast<int>(rec.Numbers.size()) ? rec.Numbers[i] : 0.0);
  }
  return w.Take();
}

std::optional<Figure> ParseFigure(std::string_view bytes) {
  // Section positions count from 1, offsets from 0, hence the - 1 here and below. A file ending
  // right behind the header still passes and can hold a figure with a count of 0.
  if (bytes.size() < FigureRecordsPos - 1) return std::nullopt;
  Figure fig;
  fig.Head = DecodeFigureHeader(bytes.substr(FigureSectionPos - 1, FigureHeaderSize));
  const float count = fig.Head.Count;
  // The count is stored as a float, so NaN and infinity must be turned away before it is rounded
  // and cast to an integer.
  if (!std::isfinite(count) || count < 0) return std::nullopt;
  const double n = std::nearbyint(count);
  binio::Reader r(bytes);
  r.Skip(FigureRecordsPos - 1);
  // Each record takes at least its head: a count beyond that is a bad file.
  if (n > static_cast<double>(r.remaining() / FigureHeadSize)) return std::nullopt;
  for (long k = 0; k < static_cast<long>(n); ++k) {
    FigureRecord rec;
    rec.Mode = r.I16();
    rec.Reserved = r.I16();
    rec.LineStyle = r.I16();
    rec.Layer = FieldText(r.Bytes(30));
    if (!r.ok()) return std::nullopt;
    if (rec.Mode == FigureMode::Polyline) {
      const std::int32_t vertices = r.I32();
      rec.Closed = r.I16();
      // A vertex takes 24 bytes, three doubles. Dividing the bytes left, instead of multiplying
      // the count, cannot overflow: with 50 bytes left, 2 vertices pass and 3 are refused.
      if (!r.ok() || vertices < 0 || static_cast<std::size_t>(vertices) > r.remaining() / 24) return std::nullopt;
      rec.Vertices.resize(static_cast<std::size_t>(vertices));
      for (auto& v : rec.Vertices) {
        v.X = r.F64();
        v.Y = r.F64();
        v.Bulge = r.F64();
      }
    } else if (rec.Mode == FigureMode::Text) {
      FigureText& t = rec.Text;
      t.X = r.F64();
      t.Y = r.F64();
      r.Skip(6);
      t.Angle = r.I16();
      t.Bold = r.I16();
      t.Italic = r.I16();
      t.Size = r.F32();
      // Both strings stay raw, marker and blanks included, so encoding the record again gives the
      // same bytes.
      t.FontName = r.Bytes(24);
      t.Text = r.Bytes(64);
    } else if (rec.Mode == FigureMode::TextBlock) {
      for (int i = 0; i < 5; ++i) rec.Numbers.push_back(r.F64());
      rec.BlockText = r.Bytes(250);
    } else {
      const int doubles = FixedDoubles(rec.Mode);
      // An unknown mode has no payload to skip: the rest cannot be placed.
      if (doubles < 0) return std::nullopt;
      for (int i = 0; i < doubles; ++i) rec.Numbers.push_back(r.F64());
    }
    if (!r.ok()) return std::nullopt;
    fig.Records.push_back(std::move(rec));
  }
  return fig;
}

std::optional<Figure> ReadFigure(std::string_view path) {
  auto bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ParseFigure(*bytes);
}
}  // namespace Kaltrin
