/*
 * Builds a DXF text in out_ as pairs of lines, a group code and its value, and puts it on disk
 * twice: with the header alone at creation, and complete at Close. The header and table sections
 * end themselves, but EntitiesSection leaves its section open for Close to end, so it comes after
 * the tables and before the first entity. A polyline is a run of calls: AddPLS, AddPLCLOSE if it
 * is to be closed, AddPL or AddPLA for each vertex, then AddPLE. The layer and colour in force at
 * a call go into that entity.
 */
#include "tessaly/store/temp_dxf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/app_path.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "common/module1_routines.h"
#include "common/path_util.h"
#include "platform/settings.h"

namespace Tessaly {
i16 BlockKind = 0;
std::string BlockFileName;
BlockPoint BlockInsertPoint;
double BlockScaleX = 0, BlockScaleY = 0;
BlockPoint BlockRotationPoint;

namespace {

// Kind 3 gives the name directly; the other listed kinds read it from the settings under their own
// key. An unlisted kind gives an empty name, so Create would use a file called just ".dxf".
std::string BaseName() {
  const char* key = nullptr;
  switch (BlockKind) {
    case 0:
      key = "Block";
      break;
    case 1:
      key = "BlkTrim";
      break;
    case 2:
      key = "BlkSlant";
      break;
    case 3:
      return BlockFileName;
    case 4:
      key = "BlkFence";
      break;
    default:
      return std::string();
  }
  return platform::GetSetting("Settings", key).toStdString();
}

std::string ForwardSlashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// "######0.########": at least one integer digit, at most eight decimals, no trailing zeros.
std::string ScaleText(double v) {
  // 1.5 prints as "1.50000000" and is cut to "1.5"; 100 becomes "100." and then "100", since the
  // point stops the zeros from being eaten further. A tiny negative such as -0.000000001 comes
  // down to "-0", which is turned into "0".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8f", v);
  std::string s(buf);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 give where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::unique_ptr<TempDXF> TempDXF::Create() {
  std::unique_ptr<TempDXF> d(new TempDXF());
  d->fileName_ = AppPath + "Temp\\" + BaseName() + ".dxf";
  // The code page too, so that the program the file is inserted into reads its Japanese texts.
  for (const char* line : {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$DWGCODEPAGE", "3",
                           "ANSI_932", "0", "ENDSEC"})
    d->Line(line);
  // The file is made at once, so that a missing folder fails the creation.
  if (!pathutil::WriteFileAtomic(d->fileName_, d->out_)) return nullptr;
  return d;
}

TempDXF::~TempDXF() { Close(); }

bool TempDXF::Close() {
  // The flag is set before anything is written, so the destructor adds no second ending after an
  // explicit Close. Only the first call reports how the write went.
  if (closed_) return true;
  closed_ = true;
  for (const char* line : {"0", "ENDSEC", "0", "EOF"}) Line(line);
  return pathutil::WriteFileAtomic(fileName_, out_);
}

void TempDXF::Line(const std::string& utf8) {
  out_ += cp932::FromUtf8(utf8);
  out_ += "\r\n";
}

void TempDXF::Number(double v) { Line(CNV::NumberText(v, CNV::DxfNumberForm::General)); }

void TempDXF::ColourGroup() {
  // Mode -2 writes colour 0, which DXF reads as "by block". Modes 0 and 256 write no group at all,
  // which leaves the entity with the colour of its layer; 0 is also the mode before the first call
  // of color.
  if (colorMode_ == -2) {
    Group("62", "0");
  } else if (colorMode_ >= 1 && colorMode_ <= 255) {
    GroupNumber("62", color_);
  }
}

void TempDXF::EntityStart(const char* name) {
  Group("0", name);
  Group("8", layer_);
  ColourGroup();
}

std::optional<TempDxfError> TempDXF::color(int newcol) {
  if (newcol == -2 || newcol == 0) {
    // color_ keeps its last number here. AddEll and TableSection read that number and not the
    // mode, so color(5) followed by color(0) still gives them 5.
    colorMode_ = static_cast<i16>(newcol);
  } else if (newcol < 1 || newcol > 256) {
    return TempDxfError{27001, "Color must be between 1 and 256", "class TempDXF"};
  } else {
    color_ = colorMode_ = static_cast<i16>(newcol);
  }
  return std::nullopt;
}

void TempDXF::Add3Dface(double p1x, double p1y, double P1Z, double p2x, double p2y, double p2z, double p3x, double p3y,
                        double P3Z, double p4x, double p4y, double p4z, i16 edge) {
  // Tested before EntityStart, as in the other entity methods, so that a refused figure leaves no
  // half-written entity in the text.
  if (!CNV::WritableFigure({p1x, p1y, P1Z, p2x, p2y, p2z, p3x, p3y, P3Z, p4x, p4y, p4z})) return;
  EntityStart("3DFACE");
  const char* codes[] = {"10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23", "33"};
  const double values[] = {p1x, p1y, P1Z, p2x, p2y, p2z, p3x, p3y, P3Z, p4x, p4y, p4z};
  for (int k = 0; k < 12; ++k) GroupNumber(codes[k], values[k]);
  // Bits 1, 2, 4 and 8 hide the first to fourth edge, so 5 hides the first and the third.
  GroupNumber("70", edge);
}

void TempDXF::AddEll(double p1x, double p1y, double P1Z, double r, double pdx, double pdy) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, r, pdx, pdy})) return;
  Group("0", "ELLIPSE");
  Group("8", layer_);
  if (color_ < 256) GroupNumber("62", color_);
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
  GroupNumber("11", pdx);
  GroupNumber("21", pdy);
  GroupNumber("31", P1Z);
  // r is the ratio of the minor to the major axis, and (pdx, pdy) the end of the major axis seen
  // from the centre: (10, 0) with r 0.5 gives half axes of 10 and 5. The two parameters that
  // follow, 0 to two pi, make it a full ellipse.
  GroupNumber("40", r);
  Group("41", "0.0");
  Group("42", "6.283185307179586");
}

// Writes a bare group with no entity of its own, so it must follow AddPLS directly; after a vertex
// it would count as that vertex's flag.
void TempDXF::AddPLCLOSE() { Group("70", "1"); }

void TempDXF::AddPoint(double px, double py, double pz) {
  if (!CNV::WritableFigure({px, py, pz})) return;
  EntityStart("POINT");
  GroupNumber("10", px);
  GroupNumber("20", py);
  GroupNumber("30", pz);
}

void TempDXF::EntitiesSection() {
  Group("0", "SECTION");
  Group("2", "ENTITIES");
}

void TempDXF::TableSection() {
  Group("0", "SECTION");
  Group("2", "TABLES");
  Group("0", "TABLE");
  Group("2", "LAYER");
  Group("70", "1");
  Group("0", "LAYER");
  Group("2", layer_);
  Group("70", "0");
  if (color_ < 256) GroupNumber("62", color_);
  Group("6", "CONTINUOUS");
  Group("0", "ENDTAB");
  Group("0", "ENDSEC");
}

void TempDXF::TableSectionLayer(i16 lyrMax, const std::vector<std::string>& lyr) {
  Group("0", "SECTION");
  Group("2", "TABLES");
  Group("0", "TABLE");
  Group("2", "LAYER");
  GroupNumber("70", lyrMax);
  for (int i = 1; i <= lyrMax; ++i) {
    Group("0", "LAYER");
    // A list shorter than lyrMax gives empty names for the rest, so that the number of entries
    // still matches the count in group 70.
    Group("2", std::size_t(i) < lyr.size() ? lyr[std::size_t(i)] : std::string());
    Group("70", "0");
    Group("62", "    7");
    Group("6", "CONTINUOUS");
  }
  Group("0", "ENDTAB");
  Group("0", "ENDSEC");
}

std::string TempDXF::UpdateBlockCmd() const {
  // The carriage return acts as Enter after the file name, and NONE keeps a running object snap
  // from moving the insertion point. Then come the X scale, the Y scale and the rotation.
  return "-Insert \"" + ForwardSlashes(fileName_) + "\"\rNONE 0,0 1.0 1.0 0.0";
}

std::string TempDXF::UpdateExplodeCmd() const {
  // The star before the name inserts the figures exploded. That form asks for one scale only,
  // hence one number fewer than in UpdateBlockCmd.
  return "-Insert \"*" + ForwardSlashes(fileName_) + "\"\rNONE 0,0 1.0 0.0";
}

std::string TempDXF::UpdateBlockCmdDesign() const {
  const BlockPoint& p = BlockInsertPoint;
  const BlockPoint& r = BlockRotationPoint;
  return "-Insert \"" + ForwardSlashes(fileName_) + "\"\rNONE " + Module1::FormatXYZ(p.X, p.Y, p.Z) +
         ScaleText(BlockScaleX) + " " + ScaleText(BlockScaleY) + " " + Module1::FormatXYZ(r.X, r.Y, r.Z);
}

void TempDXF::AddText(double p1x, double p1y, double P1Z, double ht, double angle, const std::string& strpos,
                      const std::string& st) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, ht, angle})) return;
  EntityStart("TEXT");
  GroupNumber("50", angle);
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
  GroupNumber("40", ht);
  Group("1", st);
  const std::string pos = Upper(strpos);
  if (pos == "M") {
    // Any position other than "M", "BC" and "TC" writes no justification, which leaves the text at
    // its left end on the baseline.
    Group("72", "4");
  } else if (pos == "BC") {
    Group("72", "1");
    Group("73", "1");
  } else if (pos == "TC") {
    // Top centre: centred on the top line, as "BC" is on the bottom one.
    Group("72", "1");
    Group("73", "3");
  }
  // A justified text is placed by this second point, an unjustified one by the first; giving both
  // the same point serves either case.
  GroupNumber("11", p1x);
  GroupNumber("21", p1y);
  GroupNumber("31", P1Z);
}

void TempDXF::AddLine(double p1x, double p1y, double P1Z, double p2x, double p2y, double p2z) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, p2x, p2y, p2z})) return;
  EntityStart("LINE");
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
  GroupNumber("11", p2x);
  GroupNumber("21", p2y);
  GroupNumber("31", p2z);
}

void TempDXF::Addarc(double p1x, double p1y, double P1Z, double r, double sk, double ek) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, r, sk, ek})) return;
  EntityStart("ARC");
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
  // Angles are in degrees and the arc runs counter-clockwise from sk to ek, so 270 to 90 is the
  // right half of the circle.
  GroupNumber("40", r);
  GroupNumber("50", sk);
  GroupNumber("51", ek);
}

void TempDXF::Addcir(double p1x, double p1y, double P1Z, double r) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, r})) return;
  EntityStart("CIRCLE");
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
  GroupNumber("40", r);
}

void TempDXF::AddPLA(double p1x, double p1y, double P1Z, double th) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z, th})) return;
  AddPL(p1x, p1y, P1Z);
  // The bulge belongs to the vertex just written and bends the segment to the next one; 1 is a
  // half circle. -999 stands for no bulge.
  if (th != -999) GroupNumber("42", th);
}

void TempDXF::AddPL(double p1x, double p1y, double P1Z) {
  if (!CNV::WritableFigure({p1x, p1y, P1Z})) return;
  EntityStart("VERTEX");
  GroupNumber("10", p1x);
  GroupNumber("20", p1y);
  GroupNumber("30", P1Z);
}

void TempDXF::AddPLS(double P1Z) {
  if (!CNV::WritableFigure({P1Z})) return;
  EntityStart("POLYLINE");
  Group("66", "  1");
  Group("10", "0.0");
  Group("20", "0.0");
  GroupNumber("30", P1Z);
}

void TempDXF::AddPLE() {
  Group("0", "SEQEND");
  Group("8", layer_);
}
}  // namespace Tessaly
