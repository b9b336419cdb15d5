#include "tessaly/store/drawing_file_format.h"

#include <cstring>
#include <functional>

#include "common/binary_io.h"
#include "common/cp932.h"

namespace kzc {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Where a field's text ends and its padding begins. Blanks are the same
// bytes in both codes, so only the text before them meets the codec.
std::size_t EndOfText(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? 0 : end + 1;
}

template <std::size_t N>
FixedString<N> Decode(std::string_view raw) {
  return FixedString<N>::FromBytes(raw);
}

template <std::size_t N>
std::string Encode(std::string_view utf8) {
  return cp932::FixedField(utf8.substr(0, EndOfText(utf8)), N);
}

// Layer and font names repeat from record to record: a memo, direct-mapped
// on the field, lets each distinct double-byte name meet the codec once per
// file, reading and writing alike.
template <typename Value>
class Memo {
 public:
  template <typename Convert>
  const Value& Get(std::string_view key, Convert convert) {
    if (slots_.empty()) slots_.resize(kSlots);
    Slot& s = slots_[std::hash<std::string_view>{}(key) % kSlots];
    if (!s.used || s.key != key) {
      s.key.assign(key);
      s.value = convert(key);
      s.used = true;
    }
    return s.value;
  }

 private:
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    bool used = false;
    std::string key;
    Value value;
  };
  std::vector<Slot> slots_;
};

template <std::size_t N>
using DecodeCache = Memo<FixedString<N>>;
using EncodeCache = Memo<std::string>;

// A field of N bytes into its record. Plain ASCII (the usual layer and font
// names) is taken as it stands, into the buffer the record already has.
template <std::size_t N>
void ReadText(std::string_view raw, FixedString<N>& field) {
  if (IsAscii(raw)) field = raw;
  else field = Decode<N>(raw);
}

template <std::size_t N>
void ReadText(std::string_view raw, FixedString<N>& field, DecodeCache<N>& cache) {
  if (IsAscii(raw)) field = raw;
  else field = cache.Get(raw, Decode<N>);
}

// Little-endian fields of a record whose bytes are known to be there.
class RecordCursor {
 public:
  explicit RecordCursor(const char* p) : p_(p) {}
  const char* at() const { return p_; }
  i16 I16() {
    const auto v = static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8));
    p_ += 2;
    return static_cast<i16>(v);
  }
  float F32() {
    const std::uint32_t u = std::uint32_t(Byte(0)) | (std::uint32_t(Byte(1)) << 8) |
                            (std::uint32_t(Byte(2)) << 16) | (std::uint32_t(Byte(3)) << 24);
    p_ += 4;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  template <std::size_t N>
  std::string_view Field() {
    const std::string_view v(p_, N);
    p_ += N;
    return v;
  }

 private:
  unsigned Byte(int i) const { return static_cast<unsigned char>(p_[i]); }
  const char* p_;
};

template <std::size_t N>
void WriteText(binio::Writer& out, const FixedString<N>& field) {
  const std::string& s = field.str();
  if (s.size() == N && IsAscii(s)) out.Bytes(s);
  else out.Bytes(Encode<N>(s));
}

template <std::size_t N>
void WriteText(binio::Writer& out, const FixedString<N>& field, EncodeCache& cache) {
  const std::string& s = field.str();
  if (s.size() == N && IsAscii(s)) out.Bytes(s);
  else out.Bytes(cache.Get(s, Encode<N>));
}

ViewRect ReadRect(binio::Reader& in) {
  ViewRect r;
  r.X1 = in.F32();
  r.Y1 = in.F32();
  r.X2 = in.F32();
  r.Y2 = in.F32();
  return r;
}

void WriteRect(binio::Writer& out, const ViewRect& r) {
  out.F32(r.X1);
  out.F32(r.Y1);
  out.F32(r.X2);
  out.F32(r.Y2);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// One reading pass; the first refused field ends it. Each part's length is
// checked against the file before its fields are read.
class FileReader {
 public:
  FileReader(std::string_view data, const Limits& limits, DrawingFile& out)
      : data_(data), in_(data), limits_(limits), out_(out) {}

  Error Run() {
    if (!Need(5 + 4)) return error_;
    if (data_.substr(0, 5) != Magic) return Fail(Error::BadMagic, 0);
    in_.Skip(5);
    if (in_.F32() != Version) return Fail(Error::BadVersion, 5);
    if (!Need(HeaderSize - 9)) return error_;
    if (!Next(out_.PaperIndex, 0, limits_.paperCount - 1)) return error_;
    if (!Next(out_.ScaleIndex, 0, limits_.scaleCount - 1)) return error_;
    out_.WindowState = in_.I16();
    out_.PaperOutline = ReadRect(in_);
    out_.Extents = ReadRect(in_);
    out_.View = ReadRect(in_);
    out_.Placement = ReadRect(in_);
    for (float& s : out_.Settings) s = in_.F32();

    const int layers = Count(limits_.maxLayers, LayerSize);
    if (layers < 0) return error_;
    out_.Layers.resize(static_cast<std::size_t>(layers));
    RecordCursor c = Records(layers, LayerSize);
    for (LayerRecord& l : out_.Layers) {
      l.Visible = c.I16();
      ReadText(c.Field<12>(), l.Name, layerNames_);
    }
    if (!Need(2)) return error_;
    // An empty layer list has no selected position (-1).
    if (!Next(out_.CurrentLayer, layers == 0 ? -1 : 0, layers == 0 ? 0 : layers - 1)) return error_;

    const int entities = Count(limits_.maxEntities, EntitySize);
    if (entities < 0) return error_;
    out_.Entities.resize(static_cast<std::size_t>(entities));
    out_.Geometry.resize(static_cast<std::size_t>(entities));
    c = Records(entities, EntitySize);
    for (std::size_t i = 0; i < out_.Entities.size(); ++i) {
      EntityRecord& e = out_.Entities[i];
      ReadText(c.Field<12>(), e.LayerName, layerNames_);
      if (!Layer(e.LayerNo, c)) return error_;
      if (!Value(e.Kind, c, EntityKind::Line, EntityKind::Leader)) return error_;
      if (!Value(e.Color, c, 1, 16)) return error_;
      if (!Value(e.LineType, c, 0, 4)) return error_;
      if (!Value(e.LineWidth, c, 1, 3)) return error_;
      e.Spare = c.I16();
      EntityGeometry& g = out_.Geometry[i];
      g.X1 = c.F32();
      g.Y1 = c.F32();
      g.X2 = c.F32();
      g.Y2 = c.F32();
      g.X3 = c.F32();
      g.Y3 = c.F32();
    }

    const int texts = Count(limits_.maxTexts, TextSize);
    if (texts < 0) return error_;
    out_.Texts.resize(static_cast<std::size_t>(texts));
    c = Records(texts, TextSize);
    for (TextRecord& t : out_.Texts) {
      ReadText(c.Field<12>(), t.LayerName, layerNames_);
      if (!Layer(t.LayerNo, c)) return error_;
      if (!Value(t.Color, c, 1, 16)) return error_;
      t.X = c.F32();
      t.Y = c.F32();
      t.Height = c.F32();
      t.Width = c.F32();
      t.Angle = c.I16();
      t.Bold = c.I16();
      t.Italic = c.I16();
      t.Underline = c.I16();
      t.Size = c.F32();
      ReadText(c.Field<25>(), t.FontName, fontNames_);
      ReadText<2>(c.Field<2>(), t.Align);
      ReadText<128>(c.Field<128>(), t.Text);
    }
    return Error::None;
  }

  std::size_t offset() const { return offset_; }

 private:
  Error Fail(Error e, std::size_t at) {
    error_ = e;
    offset_ = at;
    return e;
  }
  // The next n bytes must be there.
  bool Need(std::size_t n) {
    if (in_.Has(n)) return true;
    Fail(Error::Truncated, in_.pos());
    return false;
  }
  bool Value(i16& field, i16 v, std::size_t at, int lo, int hi) {
    field = v;
    if (InRange(v, lo, hi)) return true;
    Fail(Error::ValueOutOfRange, at);
    return false;
  }
  bool Next(i16& field, int lo, int hi) {
    const std::size_t at = in_.pos();
    return Value(field, in_.I16(), at, lo, hi);
  }
  bool Value(i16& field, RecordCursor& c, int lo, int hi) {
    const std::size_t at = static_cast<std::size_t>(c.at() - data_.data());
    return Value(field, c.I16(), at, lo, hi);
  }
  // Layer numbers index the layer table: every slot of it is a valid target
  // (0 when the list was empty, above the list for the quantity sheet's texts).
  bool Layer(i16& field, RecordCursor& c) { return Value(field, c, 0, limits_.maxLayers); }
  // A count whose records are all in the file; -1 when refused.
  int Count(int max, std::size_t recordSize) {
    if (!Need(2)) return -1;
    const std::size_t at = in_.pos();
    const int n = in_.I16();
    if (!InRange(n, 0, max)) {
      Fail(Error::CountOutOfRange, at);
      return -1;
    }
    if (!Need(static_cast<std::size_t>(n) * recordSize)) return -1;
    return n;
  }
  // The cursor on n records checked by Count; the reader moves past them.
  RecordCursor Records(int n, std::size_t recordSize) {
    RecordCursor c(data_.data() + in_.pos());
    in_.Skip(static_cast<std::size_t>(n) * recordSize);
    return c;
  }

  std::string_view data_;
  binio::Reader in_;
  const Limits& limits_;
  DrawingFile& out_;
  DecodeCache<12> layerNames_;
  DecodeCache<25> fontNames_;
  Error error_ = Error::None;
  std::size_t offset_ = 0;
};

}  // namespace

Error ParseInto(std::string_view bytes, const Limits& limits, DrawingFile& out, std::size_t* offset) {
  FileReader reader(bytes, limits, out);
  const Error e = reader.Run();
  if (offset) *offset = reader.offset();
  return e;
}

ParseResult Parse(std::string_view bytes, const Limits& limits) {
  ParseResult r;
  DrawingFile file;
  r.error = ParseInto(bytes, limits, file, &r.offset);
  if (r.error == Error::None) r.file = std::move(file);
  return r;
}

std::size_t SerializedSize(std::size_t layers, std::size_t entities, std::size_t texts) {
  return HeaderSize + 2 + LayerSize * layers + 2 + 2 + EntitySize * entities + 2 + TextSize * texts;
}

std::string Serialize(const DrawingFile& f) {
  binio::Writer out;
  EncodeCache layerNames;
  EncodeCache fontNames;
  out.Reserve(SerializedSize(f.Layers.size(), f.Entities.size(), f.Texts.size()));
  out.Bytes(Magic);
  out.F32(Version);
  out.I16(f.PaperIndex);
  out.I16(f.ScaleIndex);
  out.I16(f.WindowState);
  WriteRect(out, f.PaperOutline);
  WriteRect(out, f.Extents);
  WriteRect(out, f.View);
  WriteRect(out, f.Placement);
  for (float s : f.Settings) out.F32(s);

  out.I16(static_cast<i16>(f.Layers.size()));
  for (const LayerRecord& l : f.Layers) {
    out.I16(l.Visible);
    WriteText(out, l.Name, layerNames);
  }
  out.I16(f.CurrentLayer);

  out.I16(static_cast<i16>(f.Entities.size()));
  for (std::size_t i = 0; i < f.Entities.size(); ++i) {
    const EntityRecord& e = f.Entities[i];
    WriteText(out, e.LayerName, layerNames);
    out.I16(e.LayerNo);
    out.I16(e.Kind);
    out.I16(e.Color);
    out.I16(e.LineType);
    out.I16(e.LineWidth);
    out.I16(e.Spare);
    const EntityGeometry g = i < f.Geometry.size() ? f.Geometry[i] : EntityGeometry{};
    out.F32(g.X1);
    out.F32(g.Y1);
    out.F32(g.X2);
    out.F32(g.Y2);
    out.F32(g.X3);
    out.F32(g.Y3);
  }

  out.I16(static_cast<i16>(f.Texts.size()));
  for (const TextRecord& t : f.Texts) {
    WriteText(out, t.LayerName, layerNames);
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
    WriteText(out, t.FontName, fontNames);
    WriteText(out, t.Align);
    WriteText(out, t.Text);
  }
  return out.Take();
}

}  // namespace kzc
