#include "tessaly/store/drawing_file_format.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/record_codec.h"

namespace Tessaly {
namespace kzc {
namespace {

using cp932::EndOfText;
using cp932::IsAscii;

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
template <typename Value, std::size_t KeyWidth = 0>
class Memo {
 public:
  template <typename Convert>
  const Value& Get(std::string_view key, Convert convert) {
    // Runs of records on one layer ask for the same name again.
    if (last_ && Same(last_->key, key)) return last_->value;
    if (slots_.empty()) slots_.resize(kSlots);
    Slot& s = slots_[std::hash<std::string_view>{}(key) % kSlots];
    if (!s.used || !Same(s.key, key)) {
      s.key.assign(key);
      s.value = convert(key);
      s.used = true;
    }
    last_ = &s;
    return s.value;
  }

 private:
  // Keys of one width compare in a few inline loads, not a library call.
  static bool Same(std::string_view a, std::string_view b) {
    if constexpr (KeyWidth > 0)
      return a.size() == KeyWidth && b.size() == KeyWidth && std::memcmp(a.data(), b.data(), KeyWidth) == 0;
    else
      return a == b;
  }
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    bool used = false;
    std::string key;
    Value value;
  };
  std::vector<Slot> slots_;
  const Slot* last_ = nullptr;
};

template <std::size_t N>
using DecodeCache = Memo<FixedString<N>, N>;  // keyed by the field's N raw bytes
using EncodeCache = Memo<std::string>;

// A field of N bytes into its record. Plain ASCII (the usual layer and font
// names) is taken as it stands, into the buffer the record already has.
template <std::size_t N>
void ReadText(std::string_view raw, FixedString<N>& field) {
  field.AssignBytes(raw);
}

template <std::size_t N>
void ReadText(std::string_view raw, FixedString<N>& field, DecodeCache<N>& cache) {
  if (IsAscii(raw)) field = raw;
  else field = cache.Get(raw, Decode<N>);
}

// The file's byte order is the host's on little-endian machines: fields are
// then plain loads and a block of them one copy.
inline constexpr bool kHostOrder = std::endian::native == std::endian::little;

// Little-endian fields of a record whose bytes are known to be there.
class RecordCursor {
 public:
  explicit RecordCursor(const char* p) : p_(p) {}
  const char* at() const { return p_; }
  i16 I16() {
    i16 v;
    if constexpr (kHostOrder) std::memcpy(&v, p_, 2);
    else v = static_cast<i16>(static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8)));
    p_ += 2;
    return v;
  }
  float F32() {
    std::uint32_t u;
    if constexpr (kHostOrder) std::memcpy(&u, p_, 4);
    else u = std::uint32_t(Byte(0)) | (std::uint32_t(Byte(1)) << 8) | (std::uint32_t(Byte(2)) << 16) |
             (std::uint32_t(Byte(3)) << 24);
    p_ += 4;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  // Six coordinates in the order the geometry holds them.
  void Geometry(EntityGeometry& g) {
    static_assert(sizeof(EntityGeometry) == 24 && std::is_trivially_copyable_v<EntityGeometry>);
    if constexpr (kHostOrder) {
      std::memcpy(&g, p_, sizeof g);
      p_ += sizeof g;
    } else {
      g.X1 = F32();
      g.Y1 = F32();
      g.X2 = F32();
      g.Y2 = F32();
      g.X3 = F32();
      g.Y3 = F32();
    }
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

// A field's N bytes: a full-width ASCII text as it stands, else encoded
// into `room` (or met in the memo).
template <std::size_t N>
std::string_view FieldBytes(const FixedString<N>& field, std::string& room) {
  const std::string& s = field.str();
  if (s.size() == N && IsAscii(s)) return s;
  room = Encode<N>(s);
  return room;
}

template <std::size_t N>
std::string_view FieldBytes(const FixedString<N>& field, EncodeCache& cache) {
  const std::string& s = field.str();
  if (s.size() == N && IsAscii(s)) return s;
  return cache.Get(s, Encode<N>);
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

// The checking pass: every count against the limits and the file's length,
// every field with a range, in file order; the first refused field ends it.
// Only the header's values are kept, the records are left where they are.
class FileChecker {
 public:
  FileChecker(std::string_view data, const Limits& limits, DrawingFile& header, Layout& layout)
      : data_(data), in_(data), limits_(limits), out_(header), layout_(layout) {}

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
    layout_.layers = layers;
    layout_.layerAt = Records(layers, LayerSize);
    if (!Need(2)) return error_;
    // An empty layer list has no selected position (-1).
    if (!Next(out_.CurrentLayer, layers == 0 ? -1 : 0, layers == 0 ? 0 : layers - 1)) return error_;

    const int entities = Count(limits_.maxEntities, EntitySize);
    if (entities < 0) return error_;
    layout_.entities = entities;
    layout_.entityAt = Records(entities, EntitySize);
    for (int i = 0; i < entities; ++i) {
      const std::size_t at = layout_.entityAt + EntitySize * static_cast<std::size_t>(i) + 12;
      if (!Layer(at) || !Value(at + 2, EntityKind::Line, EntityKind::Leader) || !Value(at + 4, 1, 16) ||
          !Value(at + 6, 0, 4) || !Value(at + 8, 1, 3))
        return error_;
    }

    const int texts = Count(limits_.maxTexts, TextSize);
    if (texts < 0) return error_;
    layout_.texts = texts;
    layout_.textAt = Records(texts, TextSize);
    for (int i = 0; i < texts; ++i) {
      const std::size_t at = layout_.textAt + TextSize * static_cast<std::size_t>(i) + 12;
      if (!Layer(at) || !Value(at + 2, 1, 16)) return error_;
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
  bool Next(i16& field, int lo, int hi) {
    const std::size_t at = in_.pos();
    field = in_.I16();
    if (InRange(field, lo, hi)) return true;
    Fail(Error::ValueOutOfRange, at);
    return false;
  }
  // A record's field at `at`, known to be in the file.
  bool Value(std::size_t at, int lo, int hi) {
    if (InRange(RecordCursor(data_.data() + at).I16(), lo, hi)) return true;
    Fail(Error::ValueOutOfRange, at);
    return false;
  }
  // Layer numbers index the layer table: every slot of it is a valid target
  // (0 when the list was empty, above the list for the quantity sheet's texts).
  bool Layer(std::size_t at) { return Value(at, 0, limits_.maxLayers); }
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
  // Where n records checked by Count begin; the reader moves past them.
  std::size_t Records(int n, std::size_t recordSize) {
    const std::size_t at = in_.pos();
    in_.Skip(static_cast<std::size_t>(n) * recordSize);
    return at;
  }

  std::string_view data_;
  binio::Reader in_;
  const Limits& limits_;
  DrawingFile& out_;
  Layout& layout_;
  Error error_ = Error::None;
  std::size_t offset_ = 0;
};

// A layer field as the store keeps it: everything up to its first blank.
// Blanks never occur inside a double-byte character, so the raw bytes are cut.
std::string_view CutAtFirstBlank(std::string_view raw, char (&buf)[12]) {
  // A first blank inside the text, not in its padding, is the only cut.
  const std::size_t end = EndOfText(raw);
  std::size_t blank = 0;
  while (blank < end && raw[blank] != ' ') ++blank;
  if (blank >= end) return raw;
  std::memcpy(buf, raw.data(), blank);
  std::memset(buf + blank, ' ', sizeof buf - blank);
  return std::string_view(buf, sizeof buf);
}

// The records pass over a checked file: straight into the targets' slots,
// into the buffers their fields already have.
class RecordReader {
 public:
  RecordReader(std::string_view data, const RecordTargets& to) : data_(data), to_(to) {}

  void Run(const Layout& layout) {
    RecordCursor c(data_.data() + layout.layerAt);
    for (int i = 0; i < layout.layers; ++i) {
      LayerRecord& l = to_.layers[i];
      l.Visible = c.I16();
      ReadText(c.Field<12>(), l.Name, layerNames_);
    }
    c = RecordCursor(data_.data() + layout.entityAt);
    for (int i = 0; i < layout.entities; ++i) {
      EntityRecord& e = to_.entities[i];
      const std::string_view layer = records::ReadEntity(c, e, to_.geometry[i]);
      LayerName(layer, e.LayerNo, e.LayerName);
    }
    c = RecordCursor(data_.data() + layout.textAt);
    for (int i = 0; i < layout.texts; ++i) {
      TextRecord& t = to_.texts[i];
      const records::TextFields f = records::ReadText(c, t);
      LayerName(f.layer, t.LayerNo, t.LayerName);
      ReadText(f.font, t.FontName, fontNames_);
      ReadText<2>(f.align, t.Align);
      ReadText<128>(f.text, t.Text);
    }
  }

 private:
  // Records name their layer by number as well: the name last read for a
  // number is kept in that number's slot, its raw bytes compared, so a run
  // through many layers meets neither the codec nor a hash. A name that
  // differs from its slot's (a file whose names disagree) is read again.
  void LayerName(std::string_view raw, i16 number, FixedString<12>& field) {
    const auto n = static_cast<std::size_t>(static_cast<std::uint16_t>(number));
    if (n < byNumber_.size()) {
      const NumberSlot& s = byNumber_[n];
      if (s.used && std::memcmp(s.raw, raw.data(), sizeof s.raw) == 0) {
        field = s.name;
        return;
      }
    }
    NewLayerName(raw, number, field);
  }
  // Kept out of the records' loop, which takes the slot nearly always.
  [[gnu::noinline]] void NewLayerName(std::string_view raw, i16 number, FixedString<12>& field) {
    const auto n = static_cast<std::size_t>(number);
    if (number < 0 || n >= kMaxSlots) return ReadLayerName(raw, field);
    if (n >= byNumber_.size()) byNumber_.resize(n + 1);
    NumberSlot& s = byNumber_[n];
    std::memcpy(s.raw, raw.data(), sizeof s.raw);
    s.used = true;
    ReadLayerName(raw, s.name);
    field = s.name;
  }
  void ReadLayerName(std::string_view raw, FixedString<12>& field) {
    char buf[12];
    ReadText(to_.cutLayerNames ? CutAtFirstBlank(raw, buf) : raw, field, layerNames_);
  }

  static constexpr std::size_t kMaxSlots = 4096;
  struct NumberSlot {
    char raw[12];
    bool used = false;
    FixedString<12> name;
  };
  std::string_view data_;
  const RecordTargets& to_;
  std::vector<NumberSlot> byNumber_;
  DecodeCache<12> layerNames_;
  DecodeCache<25> fontNames_;
};

}  // namespace

Error Check(std::string_view bytes, const Limits& limits, DrawingFile& header, Layout& layout, std::size_t* offset) {
  FileChecker checker(bytes, limits, header, layout);
  const Error e = checker.Run();
  if (offset) *offset = checker.offset();
  return e;
}

bool RecordNumbersFinite(std::string_view bytes, const Layout& layout) {
  auto finite = [&bytes](std::size_t at, int n) {
    RecordCursor c(bytes.data() + at);
    for (int i = 0; i < n; ++i)
      if (!std::isfinite(c.F32())) return false;
    return true;
  };
  // The geometry after the entity's layer and its six numbers; a text's
  // position, height and width after its layer and colour, its size after
  // the angle and the styles.
  for (int i = 0; i < layout.entities; ++i)
    if (!finite(layout.entityAt + EntitySize * std::size_t(i) + 24, 6)) return false;
  for (int i = 0; i < layout.texts; ++i) {
    const std::size_t at = layout.textAt + TextSize * std::size_t(i) + 16;
    if (!finite(at, 4) || !finite(at + 24, 1)) return false;
  }
  return true;
}

void ReadRecords(std::string_view bytes, const Layout& layout, const RecordTargets& to) {
  RecordReader(bytes, to).Run(layout);
}

Error ParseInto(std::string_view bytes, const Limits& limits, DrawingFile& out, std::size_t* offset) {
  Layout layout;
  const Error e = Check(bytes, limits, out, layout, offset);
  if (e != Error::None) return e;
  out.Layers.resize(static_cast<std::size_t>(layout.layers));
  out.Entities.resize(static_cast<std::size_t>(layout.entities));
  out.Geometry.resize(static_cast<std::size_t>(layout.entities));
  out.Texts.resize(static_cast<std::size_t>(layout.texts));
  ReadRecords(bytes, layout, {out.Layers.data(), out.Entities.data(), out.Geometry.data(), out.Texts.data()});
  return Error::None;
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
    out.Bytes(FieldBytes(l.Name, layerNames));
  }
  out.I16(f.CurrentLayer);

  out.I16(static_cast<i16>(f.Entities.size()));
  for (std::size_t i = 0; i < f.Entities.size(); ++i) {
    const EntityRecord& e = f.Entities[i];
    const EntityGeometry g = i < f.Geometry.size() ? f.Geometry[i] : EntityGeometry{};
    records::WriteEntity(out, FieldBytes(e.LayerName, layerNames), e, g);
  }

  out.I16(static_cast<i16>(f.Texts.size()));
  std::string align, text;
  for (const TextRecord& t : f.Texts) {
    const records::TextFields fields{FieldBytes(t.LayerName, layerNames), FieldBytes(t.FontName, fontNames),
                                     FieldBytes(t.Align, align), FieldBytes(t.Text, text)};
    records::WriteText(out, fields, t);
  }
  return out.Take();
}

}  // namespace kzc
}  // namespace Tessaly
