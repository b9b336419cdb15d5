// The figure exchange file and the list table, laid out field for field as
// the editor's quantity-sheet import reads them.
#include "kaltrin/store/hand_back_files.h"

#include <cmath>
#include <utility>

#include "common/binary_io.h"
#include "common/record_codec.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/module1_routines.h"
#include "common/path_util.h"
#include "common/text_codec.h"
#include "platform/message_box.h"

namespace Kaltrin {
namespace {

// G is filled by Kind. A line (1) has its two end points in G[0] to G[3], a circle (4) its centre
// and radius in G[0] to G[2]. An arc (10) adds its start and end angles in G[4] and G[5] and
// leaves G[3] at 0.
struct Entity {
  std::int16_t Kind = 0, LineType = 0;
  float G[6] = {0, 0, 0, 0, 0, 0};
};

// Styles outside 0 to 4 fall back to 0, so a record with style 7 is drawn with pen 0.
std::int16_t PenStyle(std::int16_t style) { return style >= 0 && style <= 4 ? style : 0; }

double Num(const FigureRecord& rec, std::size_t i) { return i < rec.Numbers.size() ? rec.Numbers[i] : 0.0; }

// The segments of a polyline: lines, and centre arcs where a bulge bends them.
void PolylineEntities(const FigureRecord& rec, std::vector<Entity>& out) {
  // Works on a copy, because closing the line appends the first vertex again. Four vertices give
  // three segments when open and four when closed. The bulge of the last real vertex bends the
  // closing segment; the appended vertex only ends it, so its bulge of 0 is never looked at.
  std::vector<FigureVertex> v = rec.Vertices;
  if (rec.Closed == 1 && !v.empty()) v.push_back({v.front().X, v.front().Y, 0});
  const std::int16_t pen = PenStyle(rec.LineStyle);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const FigureVertex& a = v[i];
    const FigureVertex& b = v[i + 1];
    Entity e;
    e.LineType = pen;
    if (a.Bulge == 0) {
      e.Kind = 1;
      e.G[0] = float(a.X), e.G[1] = float(a.Y), e.G[2] = float(b.X), e.G[3] = float(b.Y);
    } else {
      double cx = a.X, cy = a.Y, r = 0;
      Module1::BulgeArcCenter({a.X, a.Y, b.X, b.Y}, a.Bulge, cx, cy, r);
      double rad = 0, start = 0, end = 0;
      // Both angles are taken from the arc's centre, towards the segment's first and second end
      // point, so the centre must be worked out before them.
      Module1::VectorAngle(a.X - cx, a.Y - cy, rad, start, 2);
      Module1::VectorAngle(b.X - cx, b.Y - cy, rad, end, 2);
      // The centre arc runs counter-clockwise: a clockwise bulge swaps its ends.
      if (a.Bulge < 0) std::swap(start, end);
      e.Kind = 10;
      e.G[0] = float(cx), e.G[1] = float(cy), e.G[2] = float(std::fabs(r)), e.G[4] = float(start),
      e.G[5] = float(end);
    }
    out.push_back(e);
  }
}

// Keeps the order of the records, but not their number: a polyline gives one entity for each
// segment, while ellipses, solids and texts give none. The entity limit is therefore tested on
// this result and not on the record count.
std::vector<Entity> FigureEntities(const Figure& fig) {
  std::vector<Entity> out;
  for (const FigureRecord& rec : fig.Records) {
    Entity e;
    e.LineType = PenStyle(rec.LineStyle);
    switch (rec.Mode) {
      case FigureMode::Line:
        e.Kind = 1;
        for (int i = 0; i < 4; ++i) e.G[i] = float(Num(rec, i));
        out.push_back(e);
        break;
      case FigureMode::Polyline: PolylineEntities(rec, out); break;
      case FigureMode::Circle:
        e.Kind = 4;
        for (int i = 0; i < 3; ++i) e.G[i] = float(Num(rec, i));
        out.push_back(e);
        break;
      case FigureMode::Arc:
        e.Kind = 10;
        for (int i = 0; i < 3; ++i) e.G[i] = float(Num(rec, i));
        // The record holds its angles right behind the radius, while the entity wants them one
        // slot later, so numbers 3 and 4 go to slots 4 and 5.
        e.G[4] = float(Num(rec, 3));
        e.G[5] = float(Num(rec, 4));
        out.push_back(e);
        break;
      default: break;  // ellipses, solids and texts go without an entity
    }
  }
  return out;
}

float Whole(double v) { return float(std::floor(v)); }

// A text on the structure layer, numbered 1, in the first colour.
void WriteText(binio::Writer& w, float x, float y, float height, float width, const FigureText& style,
               std::string_view fontField, std::string_view align, std::string_view textField) {
  static const std::string layer = cp932::FixedField("S-STR-TXT", 12);
  TextRecord t;
  t.LayerNo = 1;
  t.Color = 1;
  t.X = x;
  t.Y = y;
  t.Height = height;
  t.Width = width;
  t.Angle = style.Angle;
  t.Bold = style.Bold;
  t.Italic = style.Italic;
  t.Underline = 0;
  t.Size = height;
  records::WriteText(w, {layer, fontField, align, textField}, t);
}

std::string FontField(std::string_view name) { return cp932::FixedField(std::string(name) + "/", 25); }

}  // namespace

// Lays out the entity count, the figure header, the entities, the text count and the texts, in
// that order. Both limits lie below 32767, so once they are checked the two counts fit their
// 16-bit fields.
std::optional<std::string> EncodeFigureExchange(const FigureExchange& ex) {
  const std::vector<Entity> entities = FigureEntities(ex.Shape);
  const std::size_t texts = ex.Texts.size() + ex.Boxes.size();
  if (entities.size() > std::size_t(ExchangeEntityLimit) || texts > std::size_t(ExchangeTextLimit))
    return std::nullopt;

  binio::Writer w;
  w.I16(static_cast<std::int16_t>(entities.size()));
  // The header goes out as the structure file had it. Its own count is of records and can differ
  // from the entity count in front of it.
  w.Bytes(EncodeFigureHeader(ex.Shape.Head));
  // The editor puts the figure on its current layer: the layer field stays empty.
  const std::string noLayer(12, '\0');
  for (const Entity& e : entities) {
    EntityRecord r;
    r.LayerNo = 0;
    r.Kind = e.Kind;
    r.Color = 1;
    r.LineType = e.LineType;
    r.LineWidth = 1;
    r.Spare = 0;
    records::WriteEntity(w, noLayer, r, {e.G[0], e.G[1], e.G[2], e.G[3], e.G[4], e.G[5]});
  }
  w.I16(static_cast<std::int16_t>(texts));
  for (const HandBackText& slot : ex.Texts) {
    const FigureText& t = slot.Text;
    // The stored name ends at the marker "null". Without a marker substr takes the whole field,
    // and the blanks behind the name are cut instead; a field of blanks alone becomes an empty
    // name.
    const std::size_t marker = t.FontName.find("null");
    std::string font = cp932::ToUtf8(t.FontName.substr(0, marker));
    if (marker == std::string::npos) font.erase(font.find_last_not_of(' ') + 1);
    std::string field = t.Text;
    // The 64 stored bytes and 64 blanks fill the same 128-byte field that the boxes below use.
    field.resize(64, ' ');
    field.append(64, ' ');
    // Height and width are the distances from the text's position to the corner of its estimated
    // box, rounded down; the stored font size is not used. With X at 10 and BoxX at 34.8 the width
    // is 24.
    WriteText(w, float(t.X), float(t.Y), Whole(std::fabs(slot.BoxY - t.Y)), Whole(std::fabs(slot.BoxX - t.X)), t,
              FontField(font), "30", field);
  }
  // Box texts are 9 picture pixels high, turned into figure units and rounded down: at 2.5 units a
  // pixel that is 22.
  const float h = Whole(9 * ex.WorldPerPixel);
  const FigureText plain;
  for (const HandBackBox& box : ex.Boxes) {
    const std::size_t n = textcodec::CharCount(box.Text);
    // Short values are moved right by their alignment, as the sheet shows them.
    double shift = 0;
    // The shift counts characters, each taken as 0.65 of the height wide. A right-aligned text of
    // 2 characters moves by 3, a centred one by 2; from 5 characters on nothing moves.
    if (n >= 1 && n <= 4) {
      if (box.Align == BoxAlign::Right) shift = 5.0 - double(n);
      else if (box.Align == BoxAlign::Center) shift = 4.0 - double(n);
    }
    const double x = box.WorldX, y = box.WorldY + 0.1 * h;
    // The text ends up 0.9 of its height below the box's WorldY. At height 22, two characters give
    // a width of 28, from 28.6 rounded down.
    WriteText(w, float(shift * h * 0.65 + x), float(y - h), h, Whole(double(n) * h * 0.65), plain,
              FontField(ex.FontName), "10", cp932::FixedField(box.Text + "null", 128));
  }
  return w.Take();
}

std::vector<std::string> SplitDisplayFormula(std::string_view formula) {
  // Whole characters, so a cut never falls inside one.
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < formula.size();) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so j runs on to the next lead byte.
    std::size_t j = i + 1;
    while (j < formula.size() && (static_cast<unsigned char>(formula[j]) & 0xC0) == 0x80) ++j;
    chars.emplace_back(formula.substr(i, j - i));
    i = j;
  }
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (chars.size() - start > 48) {
    // This cut at 48 stands when all 48 characters are digits or points. Otherwise the search
    // below moves it back: with "+" as character 46 and digits at 47 and 48, the piece ends behind
    // the "+" and the number starts the next piece. A piece holds at least one character either
    // way, so the loop always moves on.
    std::size_t end = start + 48;
    for (std::size_t k = start + 48; k > start; --k) {
      const std::string& c = chars[k - 1];
      if (!(c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || c[0] == '.'))) {
        end = k;
        break;
      }
    }
    std::string piece;
    for (std::size_t k = start; k < end; ++k) piece += chars[k];
    pieces.push_back(piece);
    start = end;
  }
  std::string rest;
  for (std::size_t k = start; k < chars.size(); ++k) rest += chars[k];
  // Added even when empty, so the result has at least one piece; ListTableLines takes front()
  // without a check.
  pieces.push_back(rest);
  return pieces;
}

std::string QuantityText(const NameRecord& row, int decimals) {
  if (row.Formula.empty() || decimals < 0 || decimals > 3) return std::string();
  return CalSub::FormatFixed(CalSub::RoundDecimal(row.Quantity, decimals), static_cast<std::int16_t>(decimals));
}

// The layout goes by line position: two heading lines, then groups of five (name, material,
// quantity, unit, formula). 18 rows without long formulas give 92 lines, and each further formula
// piece adds a group of five.
std::vector<std::string> ListTableLines(const ListTable& table) {
  std::vector<std::string> lines;
  lines.push_back(table.StructureName);
  lines.push_back(table.LengthShown ? " L = " + table.LengthText + table.LengthUnit : std::string());
  for (const NameRecord& row : table.Rows) {
    if (row.Shown != 1) {
      // A hidden row still takes up its five lines, so the rows after it keep their places.
      lines.insert(lines.end(), 5, std::string());
      continue;
    }
    lines.push_back(row.Name);
    lines.push_back(row.Material);
    lines.push_back(QuantityText(row, table.Decimals));
    lines.push_back(row.Unit);
    const std::vector<std::string> pieces = SplitDisplayFormula(row.Formula.empty() ? "" : row.DisplayFormula);
    lines.push_back(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      // Four empty lines stand in for name, material, quantity and unit, which puts the piece on
      // the formula line of its own group.
      lines.insert(lines.end(), 4, std::string());
      lines.push_back(pieces[i]);
    }
  }
  return lines;
}

std::string EncodeListTable(const ListTable& table) {
  std::string out;
  for (const std::string& line : ListTableLines(table)) out += cp932::FromUtf8(line) + "\r\n";
  return out;
}

bool WriteOverStart(std::string_view path, std::string_view bytes) {
  std::string whole(bytes);
  // With 100 bytes in the old file and 80 new ones, the old bytes 81 to 100 are carried over
  // behind the new ones.
  if (auto old = pathutil::ReadWholeFile(path); old && old->size() > whole.size()) whole += old->substr(whole.size());
  return pathutil::WriteFileAtomic(path, whole);
}

bool WriteHandBackFiles(std::string_view templatePath, std::string_view figurePath, std::string_view listPath,
                        const FigureExchange& exchange, const ListTable& table) {
  using namespace platform;
  if (!pathutil::FileExists(templatePath)) {
    MsgBox(QString::fromUtf8(TemplateMissingText) + "\r\n" + QString::fromUtf8(templatePath.data(), int(templatePath.size())),
           mb::Exclamation | mb::SetForeground, QString::fromUtf8("ｴｸｾﾙ出力"));
    return false;
  }
  // Encoded in memory before any file is touched, so a figure that is too large leaves both files
  // as they were.
  const std::optional<std::string> figure = EncodeFigureExchange(exchange);
  if (!figure) {
    MsgBox(QString::fromUtf8(ExchangeTooLargeText), mb::Exclamation | mb::SetForeground, QString::fromUtf8("図面へ出力"));
    return false;
  }
  auto failed = [](std::string_view path) {
    MsgBox(QString::fromUtf8(ExchangeWriteFailedText) + "\r\n" + QString::fromUtf8(path.data(), int(path.size())),
           mb::Exclamation | mb::SetForeground, QString::fromUtf8("図面へ出力"));
    return false;
  };
  // The figure file goes first. When the list table then fails, the new figure file is already in
  // place.
  if (!WriteOverStart(figurePath, *figure)) return failed(figurePath);
  if (!pathutil::WriteFileAtomic(listPath, EncodeListTable(table))) return failed(listPath);
  return true;
}
}  // namespace Kaltrin
