// The DXF export: the sections of an empty drawing, the layer table, chains
// and rectangles, colours and dimensions, its failures, the round trip
// through the import, and the exported file read by an independent reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <limits>
#include <map>
#include <vector>

#include "common/cp932.h"
#include "tessaly/output/dxf_export.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/geometry.h"
#include "tessaly/store/layer_table.h"
#include "output_fixture.h"
#include "common/path_util.h"
#include "platform/settings.h"

namespace Tessaly {
namespace {

// Builds expected file text in the encoding and line ends of the export, so that it can be
// compared byte for byte or searched for as a fragment.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += cp932::FromUtf8(l) + "\r\n";
  return out;
}

// One entity of the written ENTITIES section: its groups (UTF-8, values
// trimmed) and, for a POLYLINE, the x, y of its vertices.
struct WrittenEntity {
  std::string type;
  std::multimap<int, std::string> groups;
  std::vector<std::pair<double, double>> vertices;
  std::string Group(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? std::string("<none>") : it->second;
  }
  double Number(int code) const { return std::stod(Group(code)); }
};

// Works in two passes: the text is cut into pairs of group code and value, then the pairs are
// gathered into entities. Reading ahead inside a VERTEX is possible because the pairs are all
// there by then.
std::vector<WrittenEntity> EntitiesOf(const std::string& file) {
  std::vector<std::pair<int, std::string>> pairs;
  std::size_t p = 0;
  auto line = [&] {
    // Without a further line end, substr takes the rest and p moves to the end of the file, which
    // stops the outer loop.
    std::size_t nl = file.find("\r\n", p);
    std::string l = file.substr(p, nl - p);
    p = nl == std::string::npos ? file.size() : nl + 2;
    return l;
  };
  while (p < file.size()) {
    const int code = std::stoi(line());
    std::string v = cp932::ToUtf8(line());
    // A value of blanks alone becomes empty: the first erase removes everything, and in the second
    // npos + 1 wraps to 0.
    v.erase(0, v.find_first_not_of(' '));
    v.erase(v.find_last_not_of(' ') + 1);
    pairs.emplace_back(code, v);
  }
  std::vector<WrittenEntity> out;
  bool inEntities = false;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto& [code, v] = pairs[k];
    // The section name comes as group 2 after SECTION. The next check steps over that name, so it
    // is not taken for part of an entity.
    if (code == 2 && v == "ENTITIES") inEntities = true;
    if (!inEntities || code == 2) continue;
    if (code == 0) {
      if (v == "ENDSEC") break;
      // SEQEND only ends a polyline and would otherwise be counted as an entity.
      if (v == "SEQEND") continue;
      if (v == "VERTEX") {
        double x = 0, y = 0;
        // Reads the vertex's own groups up to the next group 0. The point then joins the latest
        // entity, which has to be its POLYLINE.
        for (std::size_t j = k + 1; j < pairs.size() && pairs[j].first != 0; ++j) {
          if (pairs[j].first == 10) x = std::stod(pairs[j].second);
          if (pairs[j].first == 20) y = std::stod(pairs[j].second);
        }
        out.back().vertices.emplace_back(x, y);
        continue;
      }
      out.push_back({v, {}, {}});
    } else if (!out.empty() && (out.back().vertices.empty())) {
      out.back().groups.emplace(code, v);
    }
  }
  return out;
}

class DxfExport : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    // EditionName is global, so the old value is kept here and put back in TearDown.
    savedEdition_ = EditionName;
    EditionName = "Tessaly Test";
    // Layer slots start at 1, so names[k] is layer k + 1: layer 2 is 外形線, 3 is 未使用, 4 is 注記, 5 is
    // 隠れ and 6 is 寸法. The tests name layers by these numbers.
    const char* names[] = {"0", "外形線", "未使用", "注記", "隠れ", "寸法"};
    std::vector<std::string> items;
    for (int k = 0; k < 6; ++k) {
      Cad::Layers[std::size_t(k + 1)].Name = names[k];
      Cad::Layers[std::size_t(k + 1)].Visible = -1;
      items.push_back(Cad::Layers[std::size_t(k + 1)].Name.str());
    }
    // Layer 5 is the hidden one; tests put entities and texts on it to see which of them the
    // export keeps.
    Cad::Layers[5].Visible = 0;
    Cad::DrawingLayers.Reset(items);
    // The far corner of this rectangle appears in the header as $EXTMAX and $LIMMAX.
    Cad::ViewRects[1] = {0, 0, 1189000, 841000};
    Cad::DimStyle.DimAddline = 2;
    Cad::DimStyle.DimArrowSize = 3;
    Cad::DimStyle.ArrowSize = 3;
    Cad::DimStyle.DimFontSize = 5;
    Cad::DimStyle.DimFontName = "ＭＳ ゴシック/";
  }
  void TearDown() override {
    // Message boxes are checked for every test: an unexpected one fails it, and so does an
    // announced one that never came.
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    Cad::DrawingLayers.Reset({});
    EditionName = savedEdition_;
    OutputTest::TearDown();
  }

  static int Entity(i16 kind, i16 layer, i16 color, EntityGeometry g) {
    // The count is raised before use because records start at index 1; slot 0 stays unused. Record
    // and geometry share the index and are filled together.
    const i16 n = ++Cad::EntityCount;
    EntityRecord& e = Cad::Entities[std::size_t(n)];
    e.Kind = kind;
    e.LayerNo = layer;
    // The layer is stored both as number and as name, and the two have to agree, since tests
    // compare either one after the import.
    e.LayerName = Cad::Layers[std::size_t(layer)].Name;
    e.Color = color;
    e.LineType = 0;
    e.LineWidth = 1;
    Cad::EntityGeom[std::size_t(n)] = g;
    return n;
  }
  // Stores n points as n - 1 segments. X3 holds the ordinal from 1, and Y3 is 1 on the last
  // segment of a closed chain. A closed chain has to repeat its first point: (100,0), (150,0),
  // (150,40), (100,0) gives three segments, the third marked as closing.
  static void Chain(i16 layer, std::vector<std::pair<float, float>> points, bool closed) {
    for (std::size_t s = 0; s + 1 < points.size(); ++s)
      Entity(EntityKind::PolylineSegment, layer, 2,
             {points[s].first, points[s].second, points[s + 1].first, points[s + 1].second, float(s + 1),
              closed && s + 2 == points.size() ? 1.0f : 0.0f});
  }
  static void Text(i16 layer, i16 color, const char* text, float x, float y, float size, i16 angle = 0) {
    const i16 n = ++Cad::TextCount;
    TextRecord& t = Cad::Texts[std::size_t(n)];
    t.LayerNo = layer;
    t.LayerName = Cad::Layers[std::size_t(layer)].Name;
    t.Color = color;
    t.X = x;
    t.Y = y;
    t.Size = t.Height = size;
    t.Angle = angle;
    t.FontName = "ＭＳ ゴシック/";
    t.Align = "10";
    // Stored texts end in "null". The export writes the text without it and the import puts it
    // back, as the checks on 見出し and on the round trip show.
    t.Text = std::string(text) + "null";
  }
  // A drawing with every entity kind and a few texts.
  static void EveryKind() {
    Entity(EntityKind::Line, 2, 1, {0, 0, 100, 50, 0, 0});
    // A rectangle is its base line from (10,10) to (40,10) with the height 20 in X3, so its upper
    // corners lie at y = 30.
    Entity(EntityKind::Rectangle, 2, 3, {10, 10, 40, 10, 20, 0});
    Chain(2, {{0, 0}, {50, 0}, {50, 30}}, false);
    Chain(2, {{100, 0}, {150, 0}, {150, 40}, {100, 0}}, true);
    Entity(EntityKind::Circle, 2, 4, {200, 200, 25, 0, 0, 0});
    Entity(EntityKind::Arc3P, 2, 5, {300, 0, 310, 10, 320, 0});
    Entity(EntityKind::Ellipse, 2, 6, {400, 400, 20, 0.5f, 0.5f, 0});
    // Centre, radius 30, then the start and end angles in degrees in X3 and Y3.
    Entity(EntityKind::CenterArc, 2, 7, {500, 500, 30, 0, 45, 270});
    Entity(EntityKind::Dimension, 6, 2, {0, -50, 100, -50, 50, -70});
    // The 3 in Y3 puts the arrow's head at the second point.
    Entity(EntityKind::Arrow, 6, 2, {0, 100, 50, 100, 0, 3});
    Entity(EntityKind::Leader, 6, 2, {0, 200, 20, 220, 60, 220});
    Text(4, 3, "日本語の注記", 10, 20, 7.5f, 30);
    Text(2, 1, "ABC", -5, 5, 10);
  }

  std::string outPath() const { return env.file("Dxf/Out.dxf").toStdString(); }
  // A file that cannot be read gives an empty string, so the caller's comparisons fail without a
  // crash.
  std::string Saved() {
    EXPECT_TRUE(CNV::SaveDxf(outPath()));
    return pathutil::ReadWholeFile(outPath()).value_or("");
  }

 private:
  std::string savedEdition_;
};

TEST_F(DxfExport, AnEmptyDrawingIsItsSectionsAlone) {
  // Compared whole, so any added or missing group shows. The layer table counts 0 although six
  // layers are set up, because none of them is in use.
  EXPECT_EQ(Saved(), Lines({"  0", "SECTION",    "  2", "HEADER",  "  9", "$ACADVER",    "  1", "AC1009",
                            "  9", "$DWGCODEPAGE", "  3", "ANSI_932", "  9", "$EXTMIN",  " 10", "0.000",
                            " 20", "0.000",      " 30", "0.000",   "  9", "$EXTMAX",     " 10", "1189000.000",
                            " 20", "841000.000", " 30", "0.000",   "  9", "$LIMMIN",     " 10", "0.0",
                            " 20", "0.0",        "  9", "$LIMMAX", " 10", "1189000.000", " 20", "841000.000",
                            "  0", "ENDSEC",     "  0", "SECTION", "  2", "TABLES",      "  0", "TABLE",
                            "  2", "LAYER",      " 70", "     0",  "  0", "ENDTAB",      "  0", "ENDSEC",
                            "  0", "SECTION",    "  2", "BLOCKS",  "  0", "ENDSEC",      "  0", "SECTION",
                            "  2", "ENTITIES",   "  0", "ENDSEC",  "  0", "EOF"}));
}

TEST_F(DxfExport, TheLayerTableListsTheLayersInUseAndHiddenEntitiesStayOut) {
  Entity(EntityKind::Line, 2, 2, {0, 0, 10, 0, 0, 0});
  Entity(EntityKind::Line, 5, 2, {0, 0, 20, 0, 0, 0});
  Chain(5, {{0, 0}, {5, 0}, {5, 5}}, false);
  Text(4, 1, "見出し", 0, 0, 5);
  Text(5, 2, "隠れた注記", 0, 0, 5);
  const std::string file = Saved();
  // Three layers are in use: 2, 4 and 5. They are listed in slot order, so 注記 follows 外形線 although
  // the entities on layer 5 were stored first.
  EXPECT_NE(file.find(Lines({" 70", "     3", "  0", "LAYER", "  2", "外形線", " 70", "     0", " 62", "     1", "  6",
                             "CONTINUOUS", "  0", "LAYER", "  2", "注記"})),
            std::string::npos)
      << "used by an entity, by a text, by a hidden entity; not 0 or 未使用";
  EXPECT_NE(file.find(Lines({"  2", "隠れ", " 70"})), std::string::npos);
  EXPECT_EQ(file.find(cp932::FromUtf8("未使用")), std::string::npos);

  const std::vector<WrittenEntity> e = EntitiesOf(file);
  // Hiding a layer drops its entities but not its texts, so the line on layer 2 and both texts
  // remain.
  ASSERT_EQ(e.size(), 3u) << "the hidden line and chain are not written, the hidden text is";
  EXPECT_EQ(e[0].type, "LINE");
  EXPECT_EQ(e[1].Group(1), "見出し");
  EXPECT_EQ(e[2].Group(8), "隠れ");
}

TEST_F(DxfExport, ChainsAndRectanglesBecomePolylines) {
  // Seven figures are stored to test where chains begin and end. Neighbouring chains are told
  // apart by the ordinal going back to 1, and a rectangle between them also ends a chain.
  Chain(2, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true);
  Chain(2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
  Chain(2, {{5, 5}, {6, 6}}, false);
  Entity(EntityKind::Rectangle, 2, 2, {0, 0, 10, 0, 5, 0});
  Entity(EntityKind::Rectangle, 2, 2, {0, 0, 10, 0, -5, 0});
  Entity(EntityKind::Rectangle, 2, 2, {0, 0, 0.005f, 0, 5, 0});
  Chain(2, {{1, 1}, {2, 2}, {3, 1}}, false);
  const std::vector<WrittenEntity> e = EntitiesOf(Saved());
  ASSERT_EQ(e.size(), 6u) << "a rectangle of a base line 0.01 or shorter writes nothing";
  using V = std::vector<std::pair<double, double>>;
  // The repeated first point is left out because group 70 of 1 already closes the outline; writing
  // both would give a last side of no length.
  EXPECT_EQ(e[0].vertices, (V{{0, 0}, {10, 0}, {10, 10}})) << "the closed flag draws the closing segment";
  EXPECT_EQ(e[0].Group(70), "1");
  EXPECT_EQ(e[1].vertices, (V{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(e[1].Group(70), "<none>");
  EXPECT_EQ(e[2].vertices, (V{{5, 5}, {6, 6}})) << "the next ordinal 1 starts a chain of its own";
  EXPECT_EQ(e[3].vertices, (V{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
  EXPECT_EQ(e[3].Group(70), "1");
  // A negative height puts the rectangle below its base line, with the corners in the same order.
  EXPECT_EQ(e[4].vertices, (V{{0, 0}, {10, 0}, {10, -5}, {0, -5}}));
  EXPECT_EQ(e[5].vertices, (V{{1, 1}, {2, 2}, {3, 1}})) << "a chain that ends with the store";
}

TEST_F(DxfExport, ColourNumbersDimensionsAndTextSizes) {
  Entity(EntityKind::Line, 2, 1, {0, 0, 10, 0, 0, 0});
  Entity(EntityKind::Line, 2, 2, {0, 0, 10, 0, 0, 0});
  Entity(EntityKind::Dimension, 6, 3, {0, 0, 100, 0, 50, -20});
  Text(2, 0, "無色", 0, 0, 10.5f);
  const std::vector<WrittenEntity> e = EntitiesOf(Saved());
  ASSERT_GE(e.size(), 5u);
  // Palette index and DXF colour differ: index 1 is written as 7, index 2 as 1, and index 3 stays
  // 3.
  EXPECT_EQ(e[0].Group(62), "7") << "the foreground";
  EXPECT_EQ(e[1].Group(62), "1") << "red";
  int lines = 0, texts = 0;
  // Between the two lines at the front and the text at the end stand only the parts of the
  // dimension. They must all carry its layer and colour, the value text included.
  for (std::size_t k = 2; k + 1 < e.size(); ++k) {
    EXPECT_EQ(e[k].Group(8), "寸法");
    EXPECT_EQ(e[k].Group(62), "3") << "green";
    lines += e[k].type == "LINE";
    texts += e[k].type == "TEXT";
  }
  EXPECT_GE(lines, 3) << "extension lines, dimension line, arrowheads";
  EXPECT_EQ(texts, 1) << "the value";
  EXPECT_EQ(e.back().Group(62), "7") << "a text's colour number is never 0";
  EXPECT_EQ(e.back().Group(40), "10.5") << "the height with its decimals";

  struct Case {
    const char* setting;
    float percent;
  } cases[] = {{"", 100}, {"49", 100}, {"201", 100}, {"50", 50}, {"200", 200}, {"120", 120}};
  // Percentages from 50 to 200 are taken as they are. An empty setting, 49 and 201 fall back to
  // 100.
  for (const Case& c : cases) {
    platform::SaveSetting("Font", "FontOut", c.setting);
    EXPECT_EQ(CNV::TextSizePercent(), c.percent) << c.setting;
  }
  // Half of the stored 10.5 is 5.25; the percentage acts on the written height, and decimals are
  // kept.
  platform::SaveSetting("Font", "FontOut", "50");
  EXPECT_EQ(EntitiesOf(Saved()).back().Group(40), "5.25");
}

TEST_F(DxfExport, AFailedExportSaysSoAndLeavesTheFileAsItWas) {
  const QString pathNotFound = QString::fromUtf8("パスが見つかりません。  ");
  const QString title = QString::fromUtf8("DXFファイルを保存");
  Entity(EntityKind::Line, 2, 2, {0, 0, 10, 0, 0, 0});

  env.boxes->Expect(pathNotFound, platform::mb::OK, title);
  EXPECT_FALSE(CNV::SaveDxf(env.file("NoSuchFolder/Out.dxf").toStdString()));
  // The export must not create the missing folder on its own.
  EXPECT_FALSE(pathutil::DirExists(env.file("NoSuchFolder").toStdString()));

  env.writeFile("Dxf/Out.dxf", "old drawing");
  // Removing Temp separates the two cases: a drawing of lines is still exported, while one with a
  // rectangle needs its work file and fails.
  QDir(env.file("Temp")).removeRecursively();
  EXPECT_TRUE(CNV::SaveDxf(outPath())) << "lines need no work file";
  Entity(EntityKind::Rectangle, 2, 2, {0, 0, 10, 0, 5, 0});
  // The export just before succeeded and replaced the file, so the old content is written again
  // before the failing one.
  env.writeFile("Dxf/Out.dxf", "old drawing");
  env.boxes->Expect(pathNotFound, platform::mb::OK, title);
  EXPECT_FALSE(CNV::SaveDxf(outPath())) << "the rectangle's work file has no Temp folder";
  EXPECT_EQ(pathutil::ReadWholeFile(outPath()).value_or(""), "old drawing");
  // Temp is put back so that the next failure can come only from the folder standing at the target
  // path.
  QDir(env.root()).mkpath("Temp");

  QDir(env.root()).mkpath("Dxf/Taken.dxf");
  env.boxes->Expect(
      QString::fromUtf8("ﾌｧｲﾙ[") + env.file("Dxf/Taken.dxf") + QString::fromUtf8("]に書き込めませんでした。"),
      platform::mb::OK, title);
  EXPECT_FALSE(CNV::SaveDxf(env.file("Dxf/Taken.dxf").toStdString())) << "a folder stands at the path";
  EXPECT_EQ(Cad::EntityCount, 2) << "the store is never changed";
  // Neither the failed nor the successful exports may mark the drawing as changed.
  EXPECT_EQ(Cad::Modified, 0);
}

// Export, then both passes of the import into an emptied store.
class DxfRoundTrip : public DxfExport {
 protected:
  struct Stored {
    std::vector<EntityRecord> entities;
    std::vector<EntityGeometry> geometry;
    std::vector<TextRecord> texts;
  };
  Stored ExportAndImport() {
    // Copies the stores before they are emptied. The ranges start one past begin because slot 0 is
    // unused.
    Stored before{{Cad::Entities.begin() + 1, Cad::Entities.begin() + 1 + Cad::EntityCount},
                  {Cad::EntityGeom.begin() + 1, Cad::EntityGeom.begin() + 1 + Cad::EntityCount},
                  {Cad::Texts.begin() + 1, Cad::Texts.begin() + 1 + Cad::TextCount}};
    EXPECT_TRUE(CNV::SaveDxf(outPath()));
    // Emptied after the export and before the import, so that everything found later came from the
    // file.
    Cad::EntityCount = Cad::TextCount = 0;
    const std::string scan = AppPath + "Temp\\Dxf.dat";
    // The import has two steps that must run in this order: the scan turns the DXF file into the
    // work file, and the load fills the store from it.
    EXPECT_TRUE(CNV::ScanDxf(outPath(), scan));
    EXPECT_TRUE(CNV::LoadDxfData(scan));
    return before;
  }
  static const EntityGeometry& G(int i) { return Cad::EntityGeom[std::size_t(i)]; }
  static const EntityRecord& E(int i) { return Cad::Entities[std::size_t(i)]; }
};

TEST_F(DxfRoundTrip, EveryKindComesBackWithTheGeometryTheCanvasShows) {
  EveryKind();
  const Stored before = ExportAndImport();
  int i = 1;
  // Checks the segment at i and moves i on, so the calls have to follow the order in the store.
  // Coordinates may differ by rounding, ordinal and closing flag may not.
  auto expectSegment = [&](float x1, float y1, float x2, float y2, float ordinal, float closing) {
    SCOPED_TRACE("entity " + std::to_string(i));
    EXPECT_EQ(E(i).Kind, EntityKind::PolylineSegment);
    EXPECT_NEAR(G(i).X1, x1, 1e-3);
    EXPECT_NEAR(G(i).Y1, y1, 1e-3);
    EXPECT_NEAR(G(i).X2, x2, 1e-3);
    EXPECT_NEAR(G(i).Y2, y2, 1e-3);
    EXPECT_EQ(G(i).X3, ordinal);
    EXPECT_EQ(G(i).Y3, closing);
    ++i;
  };
  // Line.
  EXPECT_EQ(E(i).Kind, EntityKind::Line);
  EXPECT_EQ(G(i).X2, 100);
  EXPECT_EQ(G(i).Y2, 50);
  EXPECT_EQ(E(i).LayerNo, 2);
  EXPECT_EQ(E(i).LayerName.str(), Cad::Layers[2].Name.str());
  ++i;
  // The rectangle as its closed outline.
  expectSegment(10, 10, 40, 10, 1, 0);
  // The height of 20 above the base at y = 10 gives the upper side at y = 30. One rectangle
  // becomes four segments, the last one closing.
  expectSegment(40, 10, 40, 30, 2, 0);
  expectSegment(40, 30, 10, 30, 3, 0);
  expectSegment(10, 30, 10, 10, 4, 1);
  // The open chain as it was.
  expectSegment(0, 0, 50, 0, 1, 0);
  expectSegment(50, 0, 50, 30, 2, 0);
  // The closed chain comes back with as many segments, none of no length.
  expectSegment(100, 0, 150, 0, 1, 0);
  expectSegment(150, 0, 150, 40, 2, 0);
  expectSegment(150, 40, 100, 0, 3, 1);
  // Circle.
  EXPECT_EQ(E(i).Kind, EntityKind::Circle);
  EXPECT_EQ(G(i).X2, 25);
  ++i;
  // The three-point arc as the centre arc through its points.
  float cx, cy, r, a1, a2;
  // The angles come in radians, the store holds degrees. For (300,0), (310,10), (320,0) the centre
  // is (310,0) and the radius 10.
  ASSERT_TRUE(Cad::CircleFrom3Points(300, 0, 310, 10, 320, 0, cx, cy, r, a1, a2));
  EXPECT_EQ(E(i).Kind, EntityKind::CenterArc);
  EXPECT_NEAR(G(i).X1, cx, 1e-3);
  EXPECT_NEAR(G(i).Y1, cy, 1e-3);
  EXPECT_NEAR(G(i).X2, r, 1e-4);
  EXPECT_NEAR(G(i).X3, std::fabs(a1 * 180 / 3.14159265358979), 1e-3);
  EXPECT_NEAR(G(i).Y3, std::fabs(a2 * 180 / 3.14159265358979), 1e-3);
  ++i;
  // The ellipse as its 32-sided polygon, closed.
  std::array<EntityGeometry, 32> ring;
  Cad::EllipsePolygon(400, 400, 20, 0.5f, 0.5f, 32, ring);
  // Ordinals run from 1 to 32, and only the last side, k = 31, carries the closing flag.
  for (int k = 0; k < 32; ++k) expectSegment(ring[k].X1, ring[k].Y1, ring[k].X2, ring[k].Y2, float(k + 1), k == 31);
  // Centre arc.
  EXPECT_EQ(E(i).Kind, EntityKind::CenterArc);
  EXPECT_EQ(G(i).X3, 45);
  EXPECT_EQ(G(i).Y3, 270);
  ++i;
  // The dimension, the arrow and the leader as lines on their layer.
  for (; i <= Cad::EntityCount; ++i) {
    // Their kinds are lost on the way: DXF holds only the strokes, so what is left in the store
    // must be plain lines.
    EXPECT_EQ(E(i).Kind, EntityKind::Line);
    EXPECT_EQ(E(i).LayerNo, 6);
  }

  // Every colour comes back.
  EXPECT_EQ(E(1).Color, 1) << "index 1 was written as 7";
  EXPECT_EQ(E(2).Color, 3) << "index 3 was written as 3";
  // Index 11 follows from the sizes before it: one line, four rectangle sides, two open and three
  // closed segments make ten.
  EXPECT_EQ(E(11).Color, 4) << "the circle";

  ASSERT_EQ(Cad::TextCount, 3) << "the two texts and the dimension's value";
  // The dimension's value was written among the entities and so comes back as text 1. The stored
  // texts move up by one, and Texts[2] is the former first text.
  const TextRecord& t = Cad::Texts[2];
  EXPECT_EQ(t.Text.trimmed(), "日本語の注記null");
  EXPECT_EQ(t.LayerName.str(), before.texts[0].LayerName.str());
  EXPECT_EQ(t.X, 10);
  EXPECT_EQ(t.Y, 20);
  EXPECT_EQ(t.Height, 7.5f) << "the height with its decimals";
  EXPECT_EQ(t.Angle, 30);
  EXPECT_EQ(t.Color, 3);
  EXPECT_EQ(Cad::Texts[3].Text.trimmed(), "ABCnull");
  EXPECT_EQ(Cad::Texts[1].LayerNo, 6) << "the dimension's value on the dimension's layer";
}

// A store of the kinds that DXF holds as they are comes back equal: kinds,
// counts, layers, colours and coordinates of every entity and text.
TEST_F(DxfRoundTrip, AStoreOfLinesCirclesArcsChainsAndTextsComesBackEqual) {
  for (i16 c = 1; c <= 16; ++c) {
    if (c == 8) continue;  // the background
    // The colour number also shifts the line, so two lines exchanged on the way would show in the
    // coordinates as well.
    Entity(EntityKind::Line, 2, c, {float(c), 0, float(c) + 10, 5.5f, 0, 0});
  }
  Entity(EntityKind::Circle, 4, 13, {200, 200, 25.25f, 0, 0, 0});
  Entity(EntityKind::CenterArc, 6, 9, {-500, 500, 30, 0, 45, 270});
  Chain(2, {{0, 0}, {50, 0}, {50, 30}}, false);
  Chain(4, {{100, 0}, {150, 0}, {150, 40}, {100, 0}}, true);
  Text(4, 3, "日本語の注記", 10, 20, 2.5f, 30);
  Text(2, 16, "ABC", -5, 5, 0.9f);
  const Stored before = ExportAndImport();
  // These kinds return one for one, so equal counts let the loop compare records by index. Kinds
  // such as the rectangle would break that.
  ASSERT_EQ(Cad::EntityCount, i16(before.entities.size()));
  for (std::size_t k = 0; k < before.entities.size(); ++k) {
    SCOPED_TRACE("entity " + std::to_string(k + 1));
    const EntityRecord& a = before.entities[k];
    const EntityRecord& b = E(int(k + 1));
    EXPECT_EQ(b.Kind, a.Kind);
    EXPECT_EQ(b.Color, a.Color);
    EXPECT_EQ(b.LayerName.str(), a.LayerName.str());
    const EntityGeometry& g = before.geometry[k];
    const EntityGeometry& h = G(int(k + 1));
    // Pairs each old coordinate with its new one. For chains this also covers the ordinal in X3
    // and the closing flag in Y3.
    for (auto [x, y] : {std::pair{g.X1, h.X1}, {g.Y1, h.Y1}, {g.X2, h.X2}, {g.Y2, h.Y2}, {g.X3, h.X3}, {g.Y3, h.Y3}})
      EXPECT_NEAR(y, x, 1e-3);
  }
  ASSERT_EQ(Cad::TextCount, i16(before.texts.size()));
  for (std::size_t k = 0; k < before.texts.size(); ++k) {
    const TextRecord& a = before.texts[k];
    const TextRecord& b = Cad::Texts[k + 1];
    // Compared untrimmed, including the "null" at the end.
    EXPECT_EQ(b.Text.str(), a.Text.str());
    EXPECT_EQ(b.Color, a.Color);
    EXPECT_EQ(b.LayerName.str(), a.LayerName.str());
    EXPECT_EQ(b.X, a.X);
    EXPECT_EQ(b.Y, a.Y);
    EXPECT_EQ(b.Height, a.Size);
    EXPECT_EQ(b.Angle, a.Angle);
  }
}

// The interpreter that has Debian's ezdxf, empty when there is none.
QString EzdxfPython() {
  for (const QString& python : {QString("/usr/bin/python3"), QString("python3")}) {
    QProcess p;
    p.start(python, {"-c", "import ezdxf"});
    // A program that cannot be started makes waitForFinished return false, and a missing module
    // gives a non-zero exit code; both lead on to the next candidate.
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
  }
  return QString();
}

QJsonObject ReadWithEzdxf(const QString& python, const std::string& path) {
  QProcess p;
  p.start(python, {QString(QUENDRA_FIXTURES) + "/ezdxf_read.py", QString::fromStdString(pathutil::Resolve(path))});
  // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that returns a
  // value. Output that is no JSON yields an empty object.
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A store that a damaged drawing file filled with values that are no
// numbers: those figures are left out whole, the rest is written, and no
// line of the file says "nan" or "inf".
TEST_F(DxfExport, FiguresThatAreNoNumbersAreLeftOutWhole) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The header takes its extents from here, so this checks that part as well. It does not add to
  // the count of skipped figures.
  Cad::ViewRects[1] = {0, 0, nan, 841000};
  Entity(EntityKind::Line, 2, 1, {0, 0, 100, 50, 0, 0});
  Entity(EntityKind::Line, 2, 1, {nan, 0, 100, 50, 0, 0});
  Entity(EntityKind::Circle, 2, 4, {200, 200, inf, 0, 0, 0});
  Entity(EntityKind::CenterArc, 2, 7, {500, 500, 30, 0, -inf, 270});
  Entity(EntityKind::Ellipse, 2, 6, {400, inf, 20, 0.5f, 0.5f, 0});
  Entity(EntityKind::Rectangle, 2, 3, {10, 10, 40, 10, inf, 0});
  // One bad coordinate touches two segments, yet the whole chain is dropped and counted once.
  Chain(2, {{0, 0}, {50, nan}, {50, 30}}, false);
  Chain(2, {{100, 0}, {150, 0}, {150, 40}, {100, 0}}, true);
  Text(2, 1, "ABC", nan, 5, 10);
  Text(2, 1, "DEF", 5, 5, 10);
  const std::string file = Saved();
  // The line, circle, arc, ellipse, rectangle, open chain and text with a bad value make seven.
  EXPECT_EQ(CNV::DxfSkippedFigures, 7);
  QString lower = QString::fromStdString(file).toLower();
  EXPECT_FALSE(lower.contains("nan")) << "no value is nan";
  EXPECT_FALSE(lower.contains("inf")) << "no value is inf";
  std::map<std::string, int> kinds;
  for (const WrittenEntity& w : EntitiesOf(file)) ++kinds[w.type];
  // What remains is the sound line, the closed chain and the text DEF.
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"LINE", 1}, {"POLYLINE", 1}, {"TEXT", 1}}));

  const QString python = EzdxfPython();
  // Without the reader only the checks below are skipped; those above have already run, and a
  // failure there still counts.
  if (python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const QJsonObject doc = ReadWithEzdxf(python, outPath());
  EXPECT_TRUE(doc["errors"].toArray().isEmpty()) << QJsonDocument(doc["errors"].toArray()).toJson().toStdString();
  EXPECT_EQ(doc["entities"].toArray().size(), 3);
}

// Files another program wrote: colours beyond the seven come in as their
// nearest palette colour, a closed polyline that lists its first point again
// (old style or light) gets no closing segment of no length, and the export
// of what came in reads back in that program the same.
TEST_F(DxfRoundTrip, FilesOfAnotherProgramComeInAndGoBackAlike) {
  const QString python = EzdxfPython();
  if (python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  QProcess writer;
  // Writes the same drawing twice, once with an old-style polyline and once with a light one. The
  // square lists its first point again and is also closed, the case that could yield a fifth side
  // of no length.
  writer.start(python, {"-c", R"(
import sys, ezdxf
for version, path in (("R12", sys.argv[1]), ("R2018", sys.argv[2])):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    square = [(0, 0), (10, 0), (10, 10), (0, 10), (0, 0)]
    if version == "R12":
        msp.add_polyline2d(square, close=True, dxfattribs={"color": 20})
    else:
        msp.add_lwpolyline(square, close=True, dxfattribs={"color": 20})
    msp.add_circle((50, 50), 5, dxfattribs={"color": 130})
    msp.add_line((0, 0), (5, 5), dxfattribs={"color": 200})
    doc.saveas(path)
)", QString::fromStdString(pathutil::Resolve(AppPath + "Dxf\\r12.dxf")),
                         QString::fromStdString(pathutil::Resolve(AppPath + "Dxf\\r2018.dxf"))});
  ASSERT_TRUE(writer.waitForFinished(60000));
  ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
  for (const char* name : {"r12.dxf", "r2018.dxf"}) {
    SCOPED_TRACE(name);
    // Each file starts from an empty store, otherwise the counts and indexes of the second would
    // include the first.
    Cad::EntityCount = Cad::TextCount = 0;
    const std::string scan = AppPath + "Temp\\Dxf.dat";
    ASSERT_TRUE(CNV::ScanDxf(AppPath + "Dxf\\" + name, scan));
    ASSERT_TRUE(CNV::LoadDxfData(scan));
    ASSERT_EQ(Cad::EntityCount, 4 + 2) << "four sides, the circle and the line";
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(E(k).Kind, EntityKind::PolylineSegment);
      EXPECT_EQ(E(k).Color, 2) << "colour 20, orange red, is the red";
      // Each side of the square is 10 long, so anything under 9 would be a collapsed or wrong
      // segment.
      EXPECT_GT(std::hypot(G(k).X2 - G(k).X1, G(k).Y2 - G(k).Y1), 9.f) << "segment " << k;
    }
    EXPECT_EQ(G(4).Y3, 1) << "the fourth side closes the chain";
    EXPECT_EQ(E(5).Color, 7) << "colour 130 is the cyan";
    EXPECT_EQ(E(6).Color, 6) << "colour 200 is the magenta";

    // The returned records are not needed; the call leaves the exported file for the reader and
    // the imported store for the last check.
    ExportAndImport();
    const QJsonObject doc = ReadWithEzdxf(python, outPath());
    const QJsonArray found = doc["entities"].toArray();
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].toObject()["type"].toString(), "POLYLINE");
    EXPECT_TRUE(found[0].toObject()["closed"].toBool());
    EXPECT_EQ(found[0].toObject()["points"].toArray().size(), 4) << "the first point is not written again";
    // Palette colours 2, 7 and 6 go out as DXF 1, 4 and 6. The finer shades 20, 130 and 200 of the
    // source file do not return.
    EXPECT_EQ(found[0].toObject()["color"].toInt(), 1);
    EXPECT_EQ(found[1].toObject()["color"].toInt(), 4);
    EXPECT_EQ(found[2].toObject()["color"].toInt(), 6);
    EXPECT_EQ(Cad::EntityCount, 6) << "and it comes back in as it went out";
  }
}

TEST_F(DxfExport, AnIndependentReaderFindsNoFaultAndTheSameEntities) {
  const QString python = EzdxfPython();
  if (python.isEmpty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EveryKind();
  ASSERT_TRUE(CNV::SaveDxf(outPath()));
  const QJsonObject doc = ReadWithEzdxf(python, outPath());
  ASSERT_FALSE(doc.isEmpty());
  EXPECT_EQ(doc["version"].toString(), "AC1009");
  EXPECT_EQ(doc["encoding"].toString(), "cp932") << "taken from the file, not from us";
  // Errors and repairs are checked apart, since a file the reader had to mend would otherwise pass
  // as good.
  EXPECT_TRUE(doc["errors"].toArray().isEmpty()) << QJsonDocument(doc["errors"].toArray()).toJson().toStdString();
  EXPECT_TRUE(doc["fixes"].toArray().isEmpty()) << QJsonDocument(doc["fixes"].toArray()).toJson().toStdString();

  QStringList layers;
  for (const auto& v : doc["layers"].toArray()) layers << v.toString();
  EXPECT_TRUE(layers.contains(QString::fromUtf8("外形線")));
  EXPECT_TRUE(layers.contains(QString::fromUtf8("注記")));
  EXPECT_TRUE(layers.contains(QString::fromUtf8("寸法")));

  // What the export wrote, entity by entity, as our own parse of the file sees it.
  const std::vector<WrittenEntity> written = EntitiesOf(*pathutil::ReadWholeFile(outPath()));
  const QJsonArray found = doc["entities"].toArray();
  // The counts must agree before the loop, which compares both lists by position; the reader keeps
  // the order of the file.
  ASSERT_EQ(found.size(), qsizetype(written.size()));
  std::map<std::string, int> kinds;
  for (qsizetype k = 0; k < found.size(); ++k) {
    const QJsonObject e = found[k].toObject();
    const WrittenEntity& w = written[std::size_t(k)];
    SCOPED_TRACE(std::to_string(k) + " " + w.type);
    ++kinds[w.type];
    EXPECT_EQ(e["type"].toString().toStdString(), w.type);
    EXPECT_EQ(e["layer"].toString().toStdString(), w.Group(8));
    EXPECT_EQ(e["color"].toInt(), std::stoi(w.Group(62)));
    // In DXF colour 0 means that the entity takes its colour from a block.
    EXPECT_NE(e["color"].toInt(), 0) << "no entity BYBLOCK";
    if (w.type == "LINE") {
      EXPECT_NEAR(e["end"].toArray()[0].toDouble(), w.Number(11), 1e-6);
      EXPECT_NEAR(e["end"].toArray()[1].toDouble(), w.Number(21), 1e-6);
    } else if (w.type == "POLYLINE") {
      const QJsonArray points = e["points"].toArray();
      ASSERT_EQ(points.size(), qsizetype(w.vertices.size()));
      for (qsizetype j = 0; j < points.size(); ++j) {
        EXPECT_NEAR(points[j].toArray()[0].toDouble(), w.vertices[std::size_t(j)].first, 1e-6);
        EXPECT_NEAR(points[j].toArray()[1].toDouble(), w.vertices[std::size_t(j)].second, 1e-6);
      }
      EXPECT_EQ(e["closed"].toBool(), w.Group(70) == "1");
    } else if (w.type == "ARC") {
      EXPECT_NEAR(e["radius"].toDouble(), w.Number(40), 1e-6);
      EXPECT_NEAR(e["start_angle"].toDouble(), w.Number(50), 1e-6);
      EXPECT_NEAR(e["end_angle"].toDouble(), w.Number(51), 1e-6);
    } else if (w.type == "CIRCLE") {
      EXPECT_NEAR(e["radius"].toDouble(), w.Number(40), 1e-6);
    } else if (w.type == "TEXT") {
      EXPECT_EQ(e["text"].toString().toStdString(), w.Group(1));
      EXPECT_NEAR(e["height"].toDouble(), w.Number(40), 1e-6);
      EXPECT_NEAR(e["rotation"].toDouble(), w.Number(50), 1e-6);
    }
  }
  EXPECT_EQ(kinds["CIRCLE"], 1);
  // The three-point arc is written as an ARC too, next to the centre arc.
  EXPECT_EQ(kinds["ARC"], 2);
  EXPECT_EQ(kinds["POLYLINE"], 4) << "rectangle, two chains, ellipse";
  // The two stored texts and the value of the dimension.
  EXPECT_EQ(kinds["TEXT"], 3);
  // A lower bound: the dimension alone gives seven strokes, and the line, the arrow and the leader
  // add more.
  EXPECT_GE(kinds["LINE"], 7);
  bool japanese = false;
  for (const auto& v : found) japanese |= v.toObject()["text"].toString() == QString::fromUtf8("日本語の注記");
  EXPECT_TRUE(japanese) << "the CP932 text decoded by the other reader";
}

}  // namespace
}  // namespace Tessaly
