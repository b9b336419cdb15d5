// The entity and text records as the drawing file and the exchange files
// hold them: one field order for every reader and writer. The numbers go
// through the codec; the text fields travel as their raw CP932 bytes, which
// each caller turns into its own text (some through a memo, some as they
// stand).
#pragma once

#include <cstddef>
#include <string_view>

#include "common/fixed_string.h"
#include "common/records.h"

namespace records {

inline constexpr std::size_t LayerFieldSize = 12, FontFieldSize = 25, AlignFieldSize = 2, TextFieldSize = 128;
// Entity record and its geometry; text record.
inline constexpr std::size_t EntitySize = LayerFieldSize + 6 * 2 + 6 * 4;
inline constexpr std::size_t TextSize =
    LayerFieldSize + 2 * 2 + 4 * 4 + 4 * 2 + 4 + FontFieldSize + AlignFieldSize + TextFieldSize;
static_assert(EntitySize == 48 && TextSize == 199);

// The raw text fields of a text record.
struct TextFields {
  std::string_view layer, font, align, text;
};

// An `In` reads I16(), F32() and Field<N>() (N raw bytes as a view); one
// that can load six coordinates at once (Geometry(g)) is let do so.
template <class In>
std::string_view ReadEntity(In& in, EntityRecord& e, EntityGeometry& g) {
  const std::string_view layer = in.template Field<LayerFieldSize>();
  e.LayerNo = in.I16();
  e.Kind = in.I16();
  e.Color = in.I16();
  e.LineType = in.I16();
  e.LineWidth = in.I16();
  e.Spare = in.I16();
  if constexpr (requires { in.Geometry(g); }) {
    in.Geometry(g);
  } else {
    g.X1 = in.F32();
    g.Y1 = in.F32();
    g.X2 = in.F32();
    g.Y2 = in.F32();
    g.X3 = in.F32();
    g.Y3 = in.F32();
  }
  return layer;
}

template <class In>
TextFields ReadText(In& in, TextRecord& t) {
  TextFields f;
  f.layer = in.template Field<LayerFieldSize>();
  t.LayerNo = in.I16();
  t.Color = in.I16();
  t.X = in.F32();
  t.Y = in.F32();
  t.Height = in.F32();
  t.Width = in.F32();
  t.Angle = in.I16();
  t.Bold = in.I16();
  t.Italic = in.I16();
  t.Underline = in.I16();
  t.Size = in.F32();
  f.font = in.template Field<FontFieldSize>();
  f.align = in.template Field<AlignFieldSize>();
  f.text = in.template Field<TextFieldSize>();
  return f;
}

// An `Out` writes I16(), F32() and Bytes(); each field given is exactly its size.
template <class Out>
void WriteEntity(Out& out, std::string_view layerField, const EntityRecord& e, const EntityGeometry& g) {
  out.Bytes(layerField);
  out.I16(e.LayerNo);
  out.I16(e.Kind);
  out.I16(e.Color);
  out.I16(e.LineType);
  out.I16(e.LineWidth);
  out.I16(e.Spare);
  for (float v : {g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3}) out.F32(v);
}

template <class Out>
void WriteText(Out& out, const TextFields& f, const TextRecord& t) {
  out.Bytes(f.layer);
  out.I16(t.LayerNo);
  out.I16(t.Color);
  out.F32(t.X);
  out.F32(t.Y);
  out.F32(t.Height);
  out.F32(t.Width);
  out.I16(t.Angle);
  out.I16(t.Bold);
  out.I16(t.Italic);
  out.I16(t.Underline);
  out.F32(t.Size);
  out.Bytes(f.font);
  out.Bytes(f.align);
  out.Bytes(f.text);
}

// The records with their text fields as they stand (no memo).
template <class In>
void ReadEntityRecord(In& in, EntityRecord& e, EntityGeometry& g) {
  e.LayerName.AssignBytes(ReadEntity(in, e, g));
}

template <class In>
void ReadTextRecord(In& in, TextRecord& t) {
  const TextFields f = ReadText(in, t);
  t.LayerName.AssignBytes(f.layer);
  t.FontName.AssignBytes(f.font);
  t.Align.AssignBytes(f.align);
  t.Text.AssignBytes(f.text);
}

}  // namespace records
