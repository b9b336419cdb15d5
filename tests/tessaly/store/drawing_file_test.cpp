// The drawing file: a file laid out by hand opens field by field, saving
// gives the same bytes back, damaged files are refused with the drawing left
// as it was, and Save and Save As keep their promises when writing fails.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <limits>

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/drawing_file.h"
#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/record_codec.h"
#include "common/path_util.h"
#include "file_rewrites.h"
#include "platform/settings.h"
#include "test_env.h"
#include "tessaly/store/view_state.h"

namespace Tessaly {
namespace {

// CP932 bytes written out by hand, so the fixture does not lean on the codec.
const std::string kSjisOutline = "\x8a\x4f\x8c\x60\x90\xfc";  // 外形線
// The byte counts matter when these names go into padded fields: this one is 4 bytes, so a 12-byte
// layer name gets 8 blanks after it, while the 6-byte name above gets 6.
const std::string kSjisDim = "\x90\xa1\x96\x40";              // 寸法
const std::string kSjisWords = "\x95\xb6\x8e\x9a\x97\xf1";    // 文字列
const std::string kSjisMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝

// Texts are compared whole. A refused open shows this one message whatever the reason was;
// kzc::Parse tells the reasons apart.
const QString kRefused = "このデータは読み込むことができません。";
const QString kReadTitle = "ファイルの読み込み";
const QString kSaveTitle = "名前を付けて保存";

// The bytes of a drawing file, appended field by field from the layout table.
class FileBytes {
 public:
  FileBytes& Raw(std::string_view s) {
    b_.append(s);
    return *this;
  }
  // Low byte first. Taking an int lets flags such as -1 pass directly: the cast to 16 bits makes
  // it 0xFFFF, written as FF FF, and 301 (0x012D) is written as 2D 01.
  FileBytes& I16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    b_.push_back(static_cast<char>(u & 0xFF));
    b_.push_back(static_cast<char>(u >> 8));
    return *this;
  }
  // The bits are copied out with memcpy and shifted low byte first, so the result does not depend
  // on the byte order of the machine. 1.0f is 0x3F800000 and comes out as 00 00 80 3F.
  FileBytes& F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    return *this;
  }
  FileBytes& Rect(float a, float b, float c, float d) { return F32(a).F32(b).F32(c).F32(d); }
  // A fixed field: the given bytes padded with blanks.
  FileBytes& Field(std::string_view bytes, std::size_t width) {
    // The width counts bytes, not characters, and the value must not be longer than the field: the
    // subtraction below is unsigned and would wrap to a huge blank count.
    b_.append(bytes);
    b_.append(width - bytes.size(), ' ');
    return *this;
  }
  FileBytes& Layer(int visible, std::string_view name) { return I16(visible).Field(name, 12); }
  // One record is 48 bytes: 12 for the layer name, six 16-bit numbers from offset 12 and six
  // floats from offset 24. EntityAt and the damage offsets in the tests depend on this order.
  FileBytes& Entity(std::string_view layer, int layerNo, int kind, int color, int ltype, int width, int spare,
                    std::array<float, 6> g) {
    Field(layer, 12).I16(layerNo).I16(kind).I16(color).I16(ltype).I16(width).I16(spare);
    for (float v : g) F32(v);
    return *this;
  }
  // One record is 199 bytes: layer name 12, layer number at 12, colour at 14, four floats from 16,
  // four 16-bit numbers from 32, the size at 40, then the font, alignment and text fields of 25, 2
  // and 128 bytes.
  FileBytes& Text(std::string_view layer, int layerNo, int color, float x, float y, float h, float w, int angle,
                  int bold, int italic, int underline, float size, std::string_view font, std::string_view align,
                  std::string_view text) {
    Field(layer, 12).I16(layerNo).I16(color).F32(x).F32(y).F32(h).F32(w);
    I16(angle).I16(bold).I16(italic).I16(underline).F32(size);
    return Field(font, 25).Field(align, 2).Field(text, 128);
  }
  // Lets the fixture compare what it has appended so far with the offset constants below.
  std::size_t size() const { return b_.size(); }
  const std::string& str() const { return b_; }

 private:
  std::string b_;
};

// Offsets of the fixture's fields (three layers).
constexpr std::size_t kLayers = 3;
// 5 magic bytes, a 4-byte version, three 16-bit numbers, four rectangles of 16 bytes and eleven
// floats: 5 + 4 + 6 + 64 + 44 = 123.
constexpr std::size_t kLayerCountAt = 123;
// Two bytes of count follow offset 123, then 14 bytes per layer, so with three layers the current
// layer is at 167 and the entity count at 169.
constexpr std::size_t kCurrentLayerAt = 125 + 14 * kLayers;
constexpr std::size_t kEntityCountAt = 127 + 14 * kLayers;
// Counts from 0, unlike the store arrays, which the tests read from 1: the record at EntityAt(0) =
// 171 opens as Cad::Entities[1].
std::size_t EntityAt(std::size_t i) { return 129 + 14 * kLayers + 48 * i; }
constexpr std::size_t kEntities = 3;
// The text count follows directly on the last entity: 171 + 3 * 48 = 315. The first text is then
// at 317 and the second at 516.
std::size_t TextCountAt() { return EntityAt(kEntities); }
std::size_t TextAt(std::size_t i) { return TextCountAt() + 2 + 199 * i; }

// Three layers, three entities, two texts, with Japanese names.
std::string Fixture() {
  // The size checks along the way tie the bytes to the offset constants. If a field is added here
  // without moving the constants, the check after that block fails, rather than a later test
  // damaging the wrong field.
  FileBytes f;
  f.Raw("KZCAD").F32(1.0f);
  f.I16(3).I16(5).I16(0);  // A3, 1/100, normal window
  // On opening, these four rectangles land in Cad::ViewRects at 1, 2, 5 and 6, in this order. The
  // last is the window placement.
  f.Rect(0, 0, 42000, 29700).Rect(-10.5f, -20.25f, 5000, 3000).Rect(-100, -50, 45000, 31000).Rect(120, 240, 9000, 6000);
  EXPECT_EQ(f.size(), 79u);
  // The order is that of kzc::SettingKeys: index 0 is Font/FontSize, 9 is Scale/GridX and 10 is
  // Scale/GridY. The last value needs seven digits, so a shorter text form in the settings file
  // would lose part of it.
  for (float s : {2.5f, 3.0f, 2.0f, 1.5f, 2.0f, 3.0f, 4.25f, 10.0f, 0.1f, 5.0f, 1234567.0f}) f.F32(s);
  EXPECT_EQ(f.size(), kLayerCountAt);
  f.I16(3).Layer(-1, kSjisOutline).Layer(0, kSjisDim).Layer(-1, "CENTER");
  EXPECT_EQ(f.size(), kCurrentLayerAt);
  // The current layer counts from 0, so 1 selects the second layer. The layer numbers inside the
  // entities and texts below count from 1.
  f.I16(1);
  f.I16(3);
  f.Entity(kSjisOutline, 1, 1, 2, 0, 1, 7, {0, 0, 100.5f, 200.25f, 0, 0});
  f.Entity(kSjisDim, 2, 4, 16, 4, 3, 0, {50, 50, 25, 0, 0, 0});
  f.Entity("CENTER", 3, 11, 1, 3, 2, -1, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(f.size(), TextCountAt());
  f.I16(2);
  // The stored font name ends in a slash and the stored text in "null". Both endings belong to the
  // field contents, and the open keeps them.
  f.Text(kSjisDim, 2, 3, 10, 20, 3.5f, 11.76f, 30, -1, 0, -1, 3.5f, kSjisMincho + "/", "10", kSjisWords + "null");
  f.Text("CENTER", 3, 8, -5, -6, 2.5f, 4.2f, 0, 0, -1, 0, 2.5f, "Arial/", "21", "ABCnull");
  EXPECT_EQ(f.size(), 131 + 14 * kLayers + 48 * kEntities + 199 * 2);
  return f.str();
}

// Overwrites two bytes in place, so the length and the offsets after it stay valid and one string
// can be damaged at a known field. The masks also give the right bytes for negative numbers.
void PutI16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutF32(std::string& b, std::size_t at, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

LayerRecord Layer(i16 visible, std::string_view name) {
  LayerRecord l;
  l.Visible = visible;
  l.Name = name;
  return l;
}

// The store, the edition name, the file callbacks and the layer list are globals shared between
// tests, so SetUp and TearDown both put them into a known state. The message boxes and file
// dialogs are scripted through env: a test queues the expected ones before the call that shows
// them.
class DrawingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cad::ResetStore();
    Cad::ViewRects.fill(ViewRect{});
    // Differs from the 0 in the fixture file, so a test can see that an open or a save really set
    // it.
    Cad::DrawWindowState = 2;
    savedEdition_ = EditionName;
    EditionName = "Tessaly";
    // The callbacks in FileUi work on this same window object, which is how a test reads back the
    // paper, the scale and the caption.
    window = std::make_shared<Cad::HeadlessDrawingWindow>();
    Cad::FileUi = Cad::HeadlessDrawingFileUi(window);
    Cad::DrawingLayers.Reset({});
  }
  void TearDown() override {
    // Mismatches noted by the scripted boxes and dialogs become test failures here, and a queued
    // box that was not shown fails the check after them.
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    for (const QString& f : env.dialogs->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    // Some tests install callbacks that capture their local variables by reference. Replacing the
    // callbacks here keeps those references from being used after the test has ended.
    Cad::FileUi = Cad::HeadlessDrawingFileUi(std::make_shared<Cad::HeadlessDrawingWindow>());
    Cad::DrawingLayers.Reset({});
    EditionName = savedEdition_;
    Cad::ResetStore();
  }

  std::string Path(const char* name) const { return env.file(name).toStdString(); }
  // Returns the full path, so the call can stand directly as the argument of OpenDrawing. Writing
  // the same name again replaces the earlier bytes.
  std::string Write(const char* name, const std::string& bytes) const {
    env.writeFile(name, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return Path(name);
  }
  static std::string Read(const std::string& path) { return pathutil::ReadWholeFile(path).value_or("<none>"); }

  TestEnv env;
  std::shared_ptr<Cad::HeadlessDrawingWindow> window;

 private:
  std::string savedEdition_;
};

// The eleven settings a drawing carries reach the settings file in one
// write: one lock, one rewrite; a second open of the same drawing writes nothing.
TEST_F(DrawingFileTest, TheSettingsADrawingCarriesGoInOneWrite) {
  const std::string path = Write("a.kzc", Fixture());
  // Gives the open something to change: the file carries 5 for GridX. The watch starts after this
  // write, so it is not counted.
  ASSERT_TRUE(platform::SaveSetting("Scale", "GridX", "99"));
  FileRewrites watch(platform::SettingsFilePath());
  ASSERT_TRUE(watch.Watching());
  ASSERT_TRUE(Cad::OpenDrawing(path));
  EXPECT_EQ(watch.Rewrites(), 1);
  EXPECT_EQ(watch.Locks(), 1);
  EXPECT_EQ(platform::GetSetting("Scale", "GridX"), "5");
  ASSERT_TRUE(Cad::OpenDrawing(path));
  // Both counts stay at 1: when the stored settings already match the drawing, the second open
  // takes no lock either.
  EXPECT_EQ(watch.Rewrites(), 1);
  EXPECT_EQ(watch.Locks(), 1);
}

TEST_F(DrawingFileTest, OpensEveryFieldOfTheFile) {
  Cad::Modified = -1;
  // The file has three layers, so the fourth slot shows whether the open clears the table beyond
  // them.
  Cad::Layers[4] = Layer(0, "OLD");
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", Fixture())));

  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_EQ(window->paperIndex, 3);
  EXPECT_EQ(window->scaleIndex, 5);
  EXPECT_EQ(Cad::DrawWindowState, 0);
  const ViewRect* v = Cad::ViewRects.data();
  EXPECT_EQ(v[1].X2, 42000);
  EXPECT_EQ(v[1].Y2, 29700);
  EXPECT_EQ(v[2].X1, -10.5f);
  EXPECT_EQ(v[2].Y1, -20.25f);
  EXPECT_EQ(v[5].X1, -100);
  EXPECT_EQ(v[5].Y2, 31000);
  EXPECT_EQ(v[6].X1, 120);
  EXPECT_EQ(v[6].Y2, 6000);

  // The settings as texts of up to 7 significant digits.
  const char* expected[] = {"2.5", "3", "2", "1.5", "2", "3", "4.25", "10", "0.1", "5", "1234567"};
  for (std::size_t i = 0; i < kzc::SettingKeys.size(); ++i)
    EXPECT_EQ(platform::GetSetting(kzc::SettingKeys[i].section, kzc::SettingKeys[i].key), expected[i])
        << kzc::SettingKeys[i].section << "/" << kzc::SettingKeys[i].key;

  EXPECT_EQ(Cad::Layers[1].Visible, -1);
  // Names keep the blanks that fill the field to 12 CP932 bytes: six after three double-byte
  // characters, eight after two. The layer list below holds the same padded form.
  EXPECT_EQ(Cad::Layers[1].Name.str(), "外形線      ");
  EXPECT_EQ(Cad::Layers[2].Visible, 0);
  EXPECT_EQ(Cad::Layers[2].Name.str(), "寸法        ");
  EXPECT_EQ(Cad::Layers[3].Name.str(), "CENTER      ");
  EXPECT_EQ(Cad::Layers[4].Name.trimmed(), "OLD") << "entries above the file's layers keep their contents";
  EXPECT_EQ(Cad::DrawingLayers.Names(), (std::vector<std::string>{"外形線      ", "寸法        ", "CENTER      "}));
  EXPECT_EQ(Cad::DrawingLayers.CurrentIndex(), 1);

  ASSERT_EQ(Cad::EntityCount, 3);
  const EntityRecord& e1 = Cad::Entities[1];
  EXPECT_EQ(e1.LayerName.str(), "外形線      ");
  EXPECT_EQ(e1.LayerNo, 1);
  EXPECT_EQ(e1.Kind, 1);
  EXPECT_EQ(e1.Color, 2);
  EXPECT_EQ(e1.LineType, 0);
  EXPECT_EQ(e1.LineWidth, 1);
  EXPECT_EQ(e1.Spare, 7);
  // Exact comparison is right for these floats, because the four bytes are taken over without any
  // arithmetic.
  EXPECT_EQ(Cad::EntityGeom[1].X2, 100.5f);
  EXPECT_EQ(Cad::EntityGeom[1].Y2, 200.25f);
  const EntityRecord& e2 = Cad::Entities[2];
  EXPECT_EQ(e2.Kind, 4);
  EXPECT_EQ(e2.Color, 16);
  EXPECT_EQ(e2.LineType, 4);
  EXPECT_EQ(e2.LineWidth, 3);
  EXPECT_EQ(Cad::EntityGeom[2].X2, 25);
  const EntityGeometry& g3 = Cad::EntityGeom[3];
  EXPECT_EQ((std::array<float, 6>{g3.X1, g3.Y1, g3.X2, g3.Y2, g3.X3, g3.Y3}), (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Cad::Entities[3].Spare, -1);

  ASSERT_EQ(Cad::TextCount, 2);
  const TextRecord& t1 = Cad::Texts[1];
  EXPECT_EQ(t1.LayerName.str(), "寸法        ");
  EXPECT_EQ(t1.LayerNo, 2);
  EXPECT_EQ(t1.Color, 3);
  EXPECT_EQ(t1.X, 10);
  EXPECT_EQ(t1.Y, 20);
  EXPECT_EQ(t1.Height, 3.5f);
  EXPECT_EQ(t1.Width, 11.76f);
  EXPECT_EQ(t1.Angle, 30);
  EXPECT_EQ(t1.Bold, -1);
  EXPECT_EQ(t1.Italic, 0);
  EXPECT_EQ(t1.Underline, -1);
  EXPECT_EQ(t1.Size, 3.5f);
  EXPECT_EQ(t1.FontName.trimmed(), "ＭＳ 明朝/");
  EXPECT_EQ(t1.Align.str(), "10");
  EXPECT_EQ(t1.Text.trimmed(), "文字列null");
  // The record keeps its full width in CP932 bytes. The trimmed comparison above would not notice
  // a shortened field.
  EXPECT_EQ(t1.Text.bytes().size(), 128u);
  EXPECT_EQ(Cad::Texts[2].Color, 8);
  EXPECT_EQ(Cad::Texts[2].Text.trimmed(), "ABCnull");
}

// The codec is run on single records cut out of the file and compared with what OpenDrawing put
// into the store, so the two readers of the same layout cannot drift apart unnoticed.
TEST_F(DrawingFileTest, TheRecordCodecReadsAndWritesTheFilesRecordsAsTheOpenDoes) {
  const std::string bytes = Fixture();
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", bytes)));
  for (std::size_t i = 0; i < kEntities; ++i) {
    const std::string record = bytes.substr(EntityAt(i), records::EntitySize);
    binio::Reader in(record);
    EntityRecord e;
    EntityGeometry g;
    // The layer name comes back separately from the record and has to be handed to WriteEntity
    // again. ReadText does the same with its text fields.
    const std::string_view layer = records::ReadEntity(in, e, g);
    const EntityRecord& opened = Cad::Entities[i + 1];
    EXPECT_EQ(e.LayerNo, opened.LayerNo) << i;
    EXPECT_EQ(e.Kind, opened.Kind) << i;
    EXPECT_EQ(e.Color, opened.Color) << i;
    // Compares the six floats bit for bit.
    EXPECT_EQ(std::memcmp(&g, &Cad::EntityGeom[i + 1], sizeof g), 0) << i;
    binio::Writer out;
    records::WriteEntity(out, layer, e, g);
    // Writing back must reproduce the 48 bytes exactly, with the blanks and the spare number
    // included.
    EXPECT_EQ(out.data(), record) << i;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string record = bytes.substr(TextAt(i), records::TextSize);
    binio::Reader in(record);
    TextRecord t;
    const records::TextFields f = records::ReadText(in, t);
    const TextRecord& opened = Cad::Texts[i + 1];
    EXPECT_EQ(t.X, opened.X) << i;
    EXPECT_EQ(t.Size, opened.Size) << i;
    EXPECT_EQ(t.Underline, opened.Underline) << i;
    EXPECT_EQ(FixedString<128>::FromBytes(f.text).str(), opened.Text.str()) << i;
    binio::Writer out;
    records::WriteText(out, f, t);
    EXPECT_EQ(out.data(), record) << i;
  }
}

TEST_F(DrawingFileTest, SavingAnOpenedFileGivesItsBytesBack) {
  const std::string fixture = Fixture();
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", fixture)));
  // Needed before the save: SaveDrawing returns true without writing while Modified is 0, and
  // opening has just set it to 0.
  Cad::Modified = -1;
  ASSERT_TRUE(Cad::SaveDrawing(Path("b.kzc")));
  // The eleven settings take a detour here: the open stores them as text in the settings file and
  // the save reads them back, so equal bytes also prove that the text form loses nothing for these
  // values.
  EXPECT_EQ(Read(Path("b.kzc")), fixture);
  EXPECT_EQ(Cad::Modified, 0);

  // The pure core agrees with itself as well.
  kzc::ParseResult parsed = kzc::Parse(fixture);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(kzc::Serialize(*parsed.file), fixture);
}

TEST_F(DrawingFileTest, AWindowPlacementNoScreenHoldsIsNotUsed) {
  // In turn: far too large, a negative width, a value that is not a number, and a left edge far
  // outside. The file is otherwise the good fixture, whose own placement has X2 = 9000.
  const ViewRect wild[] = {{0, 0, 1e9f, 1e9f}, {0, 0, -100, 500}, {std::numeric_limits<float>::quiet_NaN(), 0, 100, 100},
                           {-1e30f, 0, 100, 100}};
  for (const ViewRect& r : wild) {
    kzc::ParseResult parsed = kzc::Parse(Fixture());
    ASSERT_TRUE(parsed);
    parsed.file->Placement = r;
    ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", kzc::Serialize(*parsed.file))));
    // SetUp filled the rectangles with zeros, so a zero here means the placement from the file was
    // left out.
    EXPECT_EQ(Cad::ViewRects[6].X2, 0) << "the window keeps its own size: " << r.X1 << " " << r.X2;
    EXPECT_EQ(Cad::ViewRects[6].Y2, 0);
    EXPECT_EQ(Cad::EntityCount, 3) << "the drawing itself opens";
  }
}

TEST_F(DrawingFileTest, ASettingThatIsNoNumberLeavesTheUsersOwn) {
  platform::SaveSetting("Scale", "GridX", "7");
  platform::SaveSetting("Font", "FontSize", "3.5");
  kzc::ParseResult parsed = kzc::Parse(Fixture());
  ASSERT_TRUE(parsed);
  // Each setting is judged on its own: the two that are not finite keep the user's 3.5 and 7,
  // while the finite 25 beside them is still taken over.
  parsed.file->Settings[0] = std::numeric_limits<float>::infinity();   // Font/FontSize
  parsed.file->Settings[9] = std::numeric_limits<float>::quiet_NaN();  // Scale/GridX
  parsed.file->Settings[10] = 25;
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", kzc::Serialize(*parsed.file))));
  EXPECT_EQ(platform::GetSetting("Font", "FontSize"), "3.5");
  EXPECT_EQ(platform::GetSetting("Scale", "GridX"), "7");
  EXPECT_EQ(platform::GetSetting("Scale", "GridY"), "25");
}

TEST_F(DrawingFileTest, BytesAfterTheLastTextAreNotRead) {
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", Fixture() + "trailing")));
  EXPECT_EQ(Cad::TextCount, 2);
}

TEST_F(DrawingFileTest, LayerNamesOfEntitiesAndTextsAreCutAtTheirFirstBlank) {
  std::string b = Fixture();
  // The replacement texts are also 12 bytes long, so the offsets used on the next lines still fit.
  b.replace(EntityAt(0), 12, "ABCD EF     ");
  b.replace(TextAt(1), 12, "X Y         ");
  // In CP932 this is 4 bytes, a blank and 2 bytes. The cut at the blank leaves the first two
  // characters whole.
  b.replace(EntityAt(1), 12, cp932::FixedField("外形 線", 12));  // the cut falls after double-byte characters
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", b)));
  EXPECT_EQ(Cad::Entities[1].LayerName.str(), "ABCD        ");
  EXPECT_EQ(Cad::Entities[2].LayerName, FixedString<12>("外形"));
  EXPECT_EQ(Cad::Texts[2].LayerName.str(), "X           ");
  EXPECT_EQ(Cad::Entities[3].LayerName.str(), "CENTER      ");
}

TEST_F(DrawingFileTest, RecordsKeepTheirOwnLayerNamesWhateverTheirLayerNumbers) {
  // Names that disagree with the layer table, and with each other under one number.
  const std::pair<std::string, int> entities[] = {{kSjisOutline, 1}, {kSjisDim, 1}, {kSjisOutline, 1},
                                                  {"CENTER", 1},     {kSjisOutline, 3}, {kSjisDim + " X", 2},
                                                  {kSjisDim, 2},     {"CENTER", 300}};
  FileBytes f;
  // Keeps the header and the layers of the fixture and stops just before its entity count, which
  // is replaced by the count of this list.
  f.Raw(Fixture().substr(0, kEntityCountAt)).I16(static_cast<int>(std::size(entities)));
  for (const auto& [name, number] : entities) f.Entity(name, number, 1, 1, 0, 1, 0, {});
  f.I16(3);
  for (const std::string& name : {kSjisOutline, kSjisDim, kSjisOutline})
    f.Text(name, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, "Arial/", "10", "A");
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", f.str())));
  const char* expected[] = {"外形線", "寸法", "外形線", "CENTER", "外形線", "寸法", "寸法", "CENTER"};
  ASSERT_EQ(Cad::EntityCount, static_cast<i16>(std::size(expected)));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(Cad::Entities[i + 1].LayerName, FixedString<12>(expected[i])) << "entity " << i + 1;
  EXPECT_EQ(Cad::Texts[1].LayerName, FixedString<12>("外形線"));
  EXPECT_EQ(Cad::Texts[2].LayerName, FixedString<12>("寸法"));
  EXPECT_EQ(Cad::Texts[3].LayerName, FixedString<12>("外形線"));
}

TEST_F(DrawingFileTest, ADrawingWithoutLayersOpens) {
  FileBytes f;
  f.Raw("KZCAD").F32(1.0f).I16(0).I16(0).I16(2);
  for (int i = 0; i < 4; ++i) f.Rect(0, 0, 0, 0);
  for (int i = 0; i < 11; ++i) f.F32(0);
  f.I16(0).I16(-1).I16(0).I16(0);  // no layers, no selected layer, no entities, no texts
  // Puts a name into the list first, so the empty list checked below is the work of the open.
  Cad::DrawingLayers.Reset({"x"});
  // The index -1 is accepted here because it means no selected layer. An index of 3 in a file of
  // three layers is refused.
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", f.str())));
  EXPECT_TRUE(Cad::DrawingLayers.Names().empty());
  EXPECT_EQ(Cad::DrawingLayers.CurrentIndex(), -1);
}

TEST_F(DrawingFileTest, TheListsAreSetWhileTheOpenIsMarkedAndBeforeTheStoreChanges) {
  // The file holds three entities. Seeing 5 in both callbacks shows that the store had not been
  // replaced when the lists were set.
  Cad::EntityCount = 5;
  std::vector<std::pair<bool, int>> seen;
  Cad::FileUi.setPaperIndex = [&](int) { seen.push_back({Cad::OpeningDrawing, Cad::EntityCount}); };
  Cad::FileUi.setScaleIndex = [&](int) { seen.push_back({Cad::OpeningDrawing, Cad::EntityCount}); };
  ASSERT_TRUE(Cad::OpenDrawing(Write("a.kzc", Fixture())));
  EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 5}, {true, 5}}));
  // The mark must be gone after the open, or code that tests it would go on treating list changes
  // as part of an open.
  EXPECT_FALSE(Cad::OpeningDrawing);
}

TEST_F(DrawingFileTest, DamagedFilesAreRefusedAndTheDrawingStaysAsItWas) {
  const std::string good = Fixture();
  struct Case {
    const char* name;
    kzc::Error error;
    std::function<void(std::string&)> damage;
  };
  using E = kzc::Error;
  // Header offsets used here: version 5, paper size 9, scale 11. Within an entity: layer number
  // 12, kind 14, colour 16, line type 18, width 20. Some cuts end one byte short of a record. With
  // 20 entities claimed and 3 present, the fourth would start at 315 and read two blanks as its
  // layer number, 0x2020 = 8224. Truncated is expected all the same, so the missing length is
  // reported ahead of such a value.
  const Case cases[] = {
      {"empty file", E::Truncated, [](std::string& b) { b.clear(); }},
      {"wrong magic", E::BadMagic, [](std::string& b) { b[4] = 'X'; }},
      {"version 1.5", E::BadVersion, [](std::string& b) { PutF32(b, 5, 1.5f); }},
      {"cut in the header", E::Truncated, [](std::string& b) { b.resize(100); }},
      {"cut in the layers", E::Truncated, [](std::string& b) { b.resize(kLayerCountAt + 2 + 14 * 2 + 3); }},
      {"cut before the entity count", E::Truncated, [](std::string& b) { b.resize(kEntityCountAt + 1); }},
      {"cut in the entities", E::Truncated, [](std::string& b) { b.resize(EntityAt(2) + 47); }},
      {"cut in the last text", E::Truncated, [](std::string& b) { b.pop_back(); }},
      {"more layers than the table", E::CountOutOfRange, [](std::string& b) { PutI16(b, kLayerCountAt, 301); }},
      {"negative layer count", E::CountOutOfRange, [](std::string& b) { PutI16(b, kLayerCountAt, -1); }},
      {"more entities than the store", E::CountOutOfRange, [](std::string& b) { PutI16(b, kEntityCountAt, 21001); }},
      {"negative entity count", E::CountOutOfRange, [](std::string& b) { PutI16(b, kEntityCountAt, -3); }},
      {"more texts than the store", E::CountOutOfRange, [](std::string& b) { PutI16(b, TextCountAt(), 2101); }},
      {"more entities than the file holds", E::Truncated, [](std::string& b) { PutI16(b, kEntityCountAt, 20); }},
      {"paper size beyond the list", E::ValueOutOfRange, [](std::string& b) { PutI16(b, 9, 8); }},
      {"negative paper size", E::ValueOutOfRange, [](std::string& b) { PutI16(b, 9, -1); }},
      {"scale beyond the list", E::ValueOutOfRange, [](std::string& b) { PutI16(b, 11, 11); }},
      {"current layer beyond the list", E::ValueOutOfRange, [](std::string& b) { PutI16(b, kCurrentLayerAt, 3); }},
      {"entity layer beyond the table", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(1) + 12, 301); }},
      {"negative entity layer", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(1) + 12, -1); }},
      {"kind 0", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(2) + 14, 0); }},
      {"kind 12", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(2) + 14, 12); }},
      {"colour 0", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(0) + 16, 0); }},
      {"colour 17", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(0) + 16, 17); }},
      {"line type 5", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(0) + 18, 5); }},
      {"line width 0", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(0) + 20, 0); }},
      {"line width 4", E::ValueOutOfRange, [](std::string& b) { PutI16(b, EntityAt(0) + 20, 4); }},
      {"text layer beyond the table", E::ValueOutOfRange, [](std::string& b) { PutI16(b, TextAt(1) + 12, 400); }},
      {"text colour 17", E::ValueOutOfRange, [](std::string& b) { PutI16(b, TextAt(0) + 14, 17); }},
  };

  // An open, changed drawing that a refused file must not touch.
  ASSERT_TRUE(Cad::OpenDrawing(Write("open.kzc", good)));
  // These changes make the open drawing differ from the file on disk: X1 was 0, the paper index 3
  // and GridX 5. A refused open that took over even part of the bad file would show against them.
  Cad::EntityGeom[1].X1 = 77;
  Cad::Modified = -1;
  window->paperIndex = 1;
  platform::SaveSetting("Scale", "GridX", "7");
  // A serialized snapshot covers the gathered drawing in one comparison, so the fields need no
  // separate checks after each case.
  const std::string before = kzc::Serialize(Cad::GatherDrawingFile());
  const auto layersBefore = Cad::DrawingLayers.Names();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = good;
    c.damage(bad);
    // The parser is asked directly for the reason, because OpenDrawing shows the same message for
    // each of these cases.
    EXPECT_EQ(kzc::Parse(bad).error, c.error);
    env.boxes->Expect(kRefused, platform::mb::OK, kReadTitle);
    EXPECT_FALSE(Cad::OpenDrawing(Write("bad.kzc", bad)));
    EXPECT_EQ(Cad::Modified, -1);
    EXPECT_EQ(window->paperIndex, 1);
    EXPECT_EQ(Cad::DrawingLayers.Names(), layersBefore);
    EXPECT_EQ(platform::GetSetting("Scale", "GridX"), "7");
    EXPECT_EQ(kzc::Serialize(Cad::GatherDrawingFile()), before);
  }
  // Exactly one box per refused file.
  ASSERT_EQ(env.boxes->shown.size(), std::size(cases));
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::Exclamation | platform::mb::SetForeground);
}

TEST_F(DrawingFileTest, NumbersTheStoreCannotHoldAreRefusedAtOpen) {
  const std::string good = Fixture();
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Floats start at offset 24 in an entity, the last one 20 bytes further on. In a text, x is at
  // 16 and the size at 40.
  const std::pair<std::size_t, float> damages[] = {
      {EntityAt(0) + 24, inf},       // the first x
      {EntityAt(2) + 24 + 20, nan},  // the last number of the geometry
      {TextAt(0) + 16, -inf},        // a text's x
      {TextAt(1) + 40, nan},         // its size
  };
  ASSERT_TRUE(Cad::OpenDrawing(Write("open.kzc", good)));
  Cad::Modified = -1;
  const std::string before = kzc::Serialize(Cad::GatherDrawingFile());
  for (const auto& [at, value] : damages) {
    SCOPED_TRACE(at);
    std::string bad = good;
    PutF32(bad, at, value);
    // Parsing accepts numbers that are not finite, so the refusal has to come from OpenDrawing,
    // after a successful parse and before the store is touched.
    EXPECT_TRUE(kzc::Parse(bad)) << "the preview still reads what it can draw";
    env.boxes->Expect(kRefused, platform::mb::OK, kReadTitle);
    EXPECT_FALSE(Cad::OpenDrawing(Write("bad.kzc", bad)));
    EXPECT_EQ(Cad::Modified, -1);
    EXPECT_EQ(kzc::Serialize(Cad::GatherDrawingFile()), before);
  }
}

TEST_F(DrawingFileTest, AMissingFileIsReportedAndChangesNothing) {
  Cad::Modified = -1;
  const std::string path = Path("none.kzc");
  // A missing file has its own message with the path in it, different from the one for a file that
  // cannot be read as a drawing.
  env.boxes->Expect("ﾌｧｲﾙ[" + QString::fromStdString(path) + "]が見つかりません。", platform::mb::OK, kReadTitle);
  EXPECT_FALSE(Cad::OpenDrawing(path));
  EXPECT_EQ(Cad::Modified, -1);
}

// A small store: two layers, an entity in the background colour, a text in it.
class SaveTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    // Must run first, since it resets the store and the layer list that the lines below fill.
    DrawingFileTest::SetUp();
    Cad::Layers[1] = Layer(-1, "外形線");
    Cad::Layers[2] = Layer(0, "B");
    // Index 1 counts from 0 and selects the second layer, B.
    Cad::DrawingLayers.Reset({"外形線      ", "B           "}, 1);
    Cad::EntityCount = 1;
    // In order: layer name, layer number, kind, colour, line type, line width, spare. The colour
    // is 8, the background colour the save treats specially.
    Cad::Entities[1] = {FixedString<12>("外形線"), 1, 1, 8, 0, 1, 0};
    Cad::EntityGeom[1] = {0, 0, 10, 10, 0, 0};
    Cad::TextCount = 1;
    Cad::Texts[1].LayerName = "B";
    Cad::Texts[1].LayerNo = 2;
    Cad::Texts[1].Color = 8;
    Cad::Texts[1].FontName = "ＭＳ 明朝/";
    Cad::Texts[1].Align = "10";
    Cad::Texts[1].Text = "図面null";
    // Without this mark SaveDrawing would return early and write nothing.
    Cad::Modified = -1;
  }
};

TEST_F(SaveTest, SaveWritesTheStoreTheSettingsAndTheWindowState) {
  platform::SaveSetting("Scale", "GridX", "2.5");
  Cad::FileUi.windowState = [] { return i16{0}; };
  // The values are left, top, width and height, not two corners. With a height of -150 the bottom
  // is 200 - 150 = 50 and the right edge 10 + 300 = 310.
  Cad::FileUi.userScale = [] { return ViewRect{10, 200, 300, -150}; };
  Cad::FileUi.placement = [] { return ViewRect{100, 200, 3000, 4000}; };
  ASSERT_TRUE(Cad::SaveDrawing(Path("s.kzc")));
  EXPECT_EQ(Cad::Modified, 0);

  const std::string bytes = Read(Path("s.kzc"));
  // 131 bytes of header and counts, two layers of 14, one entity of 48 and one text of 199 make
  // 406.
  ASSERT_EQ(bytes.size(), 131u + 14 * 2 + 48 + 199);
  // The visible flag -1 is FF FF, followed by the 6 bytes of the name and 6 blanks.
  EXPECT_EQ(bytes.substr(125, 14), "\xff\xff" + kSjisOutline + "      ") << "first layer record";
  // The length is given because the second byte is zero, and a plain literal would end before it.
  EXPECT_EQ(bytes.substr(125 + 28, 2), std::string("\x01\x00", 2)) << "selected layer";
  kzc::ParseResult r = kzc::Parse(bytes);
  ASSERT_TRUE(r);
  const kzc::DrawingFile& f = *r.file;
  EXPECT_EQ(f.WindowState, 0);
  EXPECT_EQ(Cad::DrawWindowState, 0);
  // The view from the user scale: left, top + height, left + width, top.
  EXPECT_EQ((std::array<float, 4>{f.View.X1, f.View.Y1, f.View.X2, f.View.Y2}), (std::array<float, 4>{10, 50, 310, 200}));
  EXPECT_EQ(f.Placement.X1, 100);
  EXPECT_EQ(f.Placement.Y2, 4000);
  EXPECT_EQ(f.Settings[9], 2.5f) << "Scale/GridX";
  EXPECT_EQ(f.Settings[0], 0.0f) << "a missing setting is written as 0";

  // An entity in the background colour is saved, and kept, in the foreground colour.
  EXPECT_EQ(f.Entities[0].Color, 1);
  EXPECT_EQ(Cad::Entities[1].Color, 1);
  EXPECT_EQ(f.Texts[0].Color, 8);
  EXPECT_EQ(Cad::Texts[1].Color, 8);
  EXPECT_EQ(f.Texts[0].Text.trimmed(), "図面null");
  EXPECT_EQ(f.Texts[0].FontName.trimmed(), "ＭＳ 明朝/");
}

TEST_F(SaveTest, AnEmptyDrawingIsTheHeaderAndTheLayers) {
  Cad::EntityCount = 0;
  Cad::TextCount = 0;
  ASSERT_TRUE(Cad::SaveDrawing(Path("e.kzc")));
  // The 131 bytes are the 123 of the header plus four 2-byte numbers: layer count, current layer,
  // entity count and text count. With two layers the file has 159 bytes.
  EXPECT_EQ(Read(Path("e.kzc")).size(), 131u + 14 * 2);
}

TEST_F(SaveTest, SaveWithoutChangesWritesNothing) {
  Cad::Modified = 0;
  // Having nothing to save counts as success, so a caller cannot conclude from true that the file
  // exists.
  EXPECT_TRUE(Cad::SaveDrawing(Path("s.kzc")));
  EXPECT_FALSE(pathutil::FileExists(Path("s.kzc")));
}

TEST_F(SaveTest, AFailedSaveIsReportedAndTheDrawingStaysModified) {
  QDir(env.root()).mkpath("taken.kzc/inside");  // a folder where the file should go
  // Two ways to fail: the parent folder does not exist, and the target name belongs to a folder
  // that is not empty.
  for (const std::string& target : {Path("gone/s.kzc"), Path("taken.kzc")}) {
    SCOPED_TRACE(target);
    env.boxes->Expect("ファイルを保存できませんでした。\n" + QString::fromStdString(target), platform::mb::OK, kSaveTitle);
    EXPECT_FALSE(Cad::SaveDrawing(target));
    EXPECT_EQ(Cad::Modified, -1);
    // The change from colour 8 to 1 must not reach the store when writing fails, or the failed
    // save would have altered the drawing.
    EXPECT_EQ(Cad::Entities[1].Color, 8);
  }
  EXPECT_TRUE(QDir(env.file("taken.kzc/inside")).exists());
  // No files may remain in the root, so a failed save does not leave a partly written one there.
  const QStringList left = QDir(env.root()).entryList(QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

TEST_F(SaveTest, AFileSizeLimitGivesTheSaveMessageAndKeepsTheOldFile) {
  const std::string target = Path("limit.kzc");
  ASSERT_TRUE(pathutil::WriteFileAtomic(target, "old"));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Lowers just the soft limit, which an ordinary process may raise again up to the hard one. A
  // write past the limit also raises SIGXFSZ, which ends a process by default, so the checks below
  // are reached only if that signal is ignored or handled and the write fails with an error.
  small.rlim_cur = 100;  // far below the drawing's header and layers
  setrlimit(RLIMIT_FSIZE, &small);
  env.boxes->Expect("ファイルを保存できませんでした。\n" + QString::fromStdString(target), platform::mb::OK, kSaveTitle);
  Cad::Modified = -1;
  const bool saved = Cad::SaveDrawing(target);
  // The limit applies to the whole process, so it is lifted before the checks, whose own output
  // may go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(pathutil::ReadWholeFile(target).value(), "old");
}

TEST_F(SaveTest, SaveAsWritesANewFileAndRemembersItsFolder) {
  // Unlike SaveDrawing, Save As writes an unchanged drawing too, because the chosen file may not
  // exist yet.
  Cad::Modified = 0;
  const std::string target = Path("plan.kzc");
  env.dialogs->Answer(QString::fromStdString(target));
  ASSERT_TRUE(Cad::SaveDrawingAs());
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  const platform::FileDialogRequest& r = env.dialogs->requests[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.title, kSaveTitle);
  EXPECT_EQ(r.filter, "Tessaly 図面ﾌｧｲﾙ (*.kzc)|*.kzc");
  EXPECT_EQ(r.fileName, "Draw1.kzc");
  EXPECT_TRUE(pathutil::FileExists(target)) << "written also without changes";
  EXPECT_EQ(window->caption.toStdString(), target);
  // The folder is remembered with its closing slash.
  EXPECT_EQ(platform::GetSetting("Settings", "SavePath"), env.root() + "/");
}

TEST_F(SaveTest, SaveAsOntoAnExistingFileAsksAndNoAsksForANameAgain) {
  const std::string target = Write("old.kzc", "old");
  const QString question = QString::fromStdString(target) + " は既に存在します。  \n上書き保存しますか。";
  // The script runs in order: a name, No to the question, a name again, then Yes. No leads back to
  // the file dialog, whereas Cancel ends the whole command, as the next test shows.
  env.dialogs->Answer(QString::fromStdString(target));
  env.boxes->Expect(question, platform::mb::No, kSaveTitle);
  env.dialogs->Answer(QString::fromStdString(target));
  env.boxes->Expect(question, platform::mb::Yes, kSaveTitle);
  ASSERT_TRUE(Cad::SaveDrawingAs());
  EXPECT_EQ(env.dialogs->requests.size(), 2u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::Exclamation | platform::mb::YesNoCancel);
  // The old content was three bytes, so the magic at the start proves that the file was replaced
  // after Yes.
  EXPECT_EQ(Read(target).substr(0, 5), "KZCAD");
}

TEST_F(SaveTest, SaveAsThatEndsWithoutAFileChangesNothing) {
  const std::string old = Write("old.kzc", "old");
  const std::string missingFolder = Path("gone/new.kzc");
  struct Case {
    const char* name;
    std::string answer;
    QString box;
    int reply;
  };
  const Case cases[] = {
      {"dialog cancelled", "", "", 0},
      {"overwrite cancelled", old, QString::fromStdString(old) + " は既に存在します。  \n上書き保存しますか。",
       platform::mb::Cancel},
      {"writing failed", missingFolder, "ファイルを保存できませんでした。\n" + QString::fromStdString(missingFolder),
       platform::mb::OK},
  };
  // The remembered folder and the caption get known values first. They may change only after a
  // successful write, so the failed one must leave both as they are here.
  platform::SaveSetting("Settings", "SavePath", "/before/");
  window->caption = "/before/a.kzc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.dialogs->Answer(QString::fromStdString(c.answer));
    // A box is queued just for the cases that show one. A queued box that does not appear would
    // fail the AllSeen check in TearDown.
    if (!c.box.isEmpty()) env.boxes->Expect(c.box, c.reply, kSaveTitle);
    EXPECT_FALSE(Cad::SaveDrawingAs());
    EXPECT_EQ(window->caption, "/before/a.kzc");
    EXPECT_EQ(platform::GetSetting("Settings", "SavePath"), "/before/");
    EXPECT_EQ(Cad::Modified, -1);
    // Checked after each case, so the file that was offered for overwriting is still there with
    // its old content.
    EXPECT_EQ(Read(old), "old");
  }
}

}  // namespace
}  // namespace Tessaly
