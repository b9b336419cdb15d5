// The one codec of the entity and text records, against their byte layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/record_codec.h"

namespace {

// Little-endian fields laid out by hand, in the records' order.
struct Bytes {
  std::string s;
  // Takes the low 16 bits, lowest byte first: 10 becomes 0A 00 and -1 becomes FF FF. Returning the
  // object lets a record be written as one chain in field order.
  Bytes& I16(int v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
    return *this;
  }
  // Copies the float as it lies in memory, so the bytes are little-endian on a little-endian
  // machine.
  Bytes& F32(float f) {
    unsigned char b[4];
    std::memcpy(b, &f, 4);
    s.append(reinterpret_cast<const char*>(b), 4);
    return *this;
  }
  // Adds the bytes as they are; the caller must already have padded them to the field's width.
  Bytes& Field(const std::string& raw) {
    s += raw;
    return *this;
  }
};

TEST(RecordCodec, AnEntityRecordRoundTripsThroughItsBytes) {
  const std::string layer = cp932::FixedField("外形線", 12);
  Bytes b;
  // The 12-byte layer, six 16-bit numbers and six floats make 12 + 12 + 24 = 48 bytes, which the
  // size check below holds against the codec's own constant.
  b.Field(layer).I16(7).I16(10).I16(16).I16(4).I16(3).I16(-1);
  for (float g : {1.5f, -2.0f, 1e6f, 0.25f, 90.0f, 180.0f}) b.F32(g);
  ASSERT_EQ(b.s.size(), records::EntitySize);

  binio::Reader in(b.s);
  EntityRecord e;
  EntityGeometry g;
  records::ReadEntityRecord(in, e, g);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_EQ(e.LayerName.trimmed(), "外形線");
  EXPECT_EQ(e.LayerNo, 7);
  EXPECT_EQ(e.Kind, 10);
  EXPECT_EQ(e.Color, 16);
  EXPECT_EQ(e.LineType, 4);
  EXPECT_EQ(e.LineWidth, 3);
  EXPECT_EQ(e.Spare, -1);
  EXPECT_EQ(g.X3, 90.0f);
  EXPECT_EQ(g.Y3, 180.0f);

  binio::Writer out;
  // The layer goes in as raw bytes beside the record, so the written bytes can be compared with
  // the hand-made ones directly.
  records::WriteEntity(out, layer, e, g);
  EXPECT_EQ(out.data(), b.s);
}

TEST(RecordCodec, ATextRecordRoundTripsThroughItsBytes) {
  const std::string layer = cp932::FixedField("S-STR-TXT", 12), font = cp932::FixedField("ＭＳ ゴシック/", 25),
                    text = cp932::FixedField("延長 L=12.5m", 128);
  Bytes b;
  // With the fields on the next line this adds up to 12 + 4 + 16 + 8 + 4 + 25 + 2 + 128 = 199
  // bytes.
  b.Field(layer).I16(50).I16(3).F32(10).F32(-20.5f).F32(3.5f).F32(40).I16(90).I16(-1).I16(0).I16(1).F32(3.5f);
  b.Field(font).Field("30").Field(text);
  ASSERT_EQ(b.s.size(), records::TextSize);

  binio::Reader in(b.s);
  TextRecord t;
  // ReadText puts the numbers into the record and returns the four string fields as raw, still
  // padded CP932 bytes. ReadTextRecord further down decodes the strings into the record as well.
  const records::TextFields f = records::ReadText(in, t);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(f.layer, layer);
  EXPECT_EQ(f.font, font);
  EXPECT_EQ(f.align, "30");
  EXPECT_EQ(f.text, text);
  EXPECT_EQ(t.LayerNo, 50);
  EXPECT_EQ(t.Color, 3);
  EXPECT_EQ(t.Y, -20.5f);
  EXPECT_EQ(t.Width, 40.0f);
  EXPECT_EQ(t.Angle, 90);
  EXPECT_EQ(t.Bold, -1);
  EXPECT_EQ(t.Underline, 1);
  EXPECT_EQ(t.Size, 3.5f);

  binio::Writer out;
  records::WriteText(out, f, t);
  EXPECT_EQ(out.data(), b.s);

  binio::Reader again(b.s);
  TextRecord decoded;
  records::ReadTextRecord(again, decoded);
  EXPECT_EQ(decoded.FontName.trimmed(), "ＭＳ ゴシック/");
  EXPECT_EQ(decoded.Text.trimmed(), "延長 L=12.5m");
}

TEST(RecordCodec, ARecordCutShortLeavesTheReaderFailed) {
  // One byte short, so the last float finds only three of its four bytes. Callers must check ok()
  // before they use the record.
  const std::string cut(records::EntitySize - 1, '\0');
  binio::Reader in(cut);
  EntityRecord e;
  EntityGeometry g;
  records::ReadEntityRecord(in, e, g);
  EXPECT_FALSE(in.ok());
}

}  // namespace
