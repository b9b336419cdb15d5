// A small self-contained DXF writer: one file under the program folder's
// Temp folder, written one entity call at a time with the current layer and
// colour, and the command texts that insert that file as a block. A figure
// given a value that is no number is not written (no reader takes "nan").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/records.h"

namespace Tessaly {
// The block values the writer reads (no part of the system sets them).
extern i16 BlockKind;  // 0 Settings/Block, 1 BlkTrim, 2 BlkSlant, 3 BlockFileName, 4 BlkFence
extern std::string BlockFileName;
struct BlockPoint {
  double X = 0, Y = 0, Z = 0;
};
extern BlockPoint BlockInsertPoint;
extern double BlockScaleX, BlockScaleY;
extern BlockPoint BlockRotationPoint;

struct TempDxfError {
  int Number = 0;
  std::string Description;
  std::string Source;
};

class TempDXF {
 public:
  // Creation: chooses the file by BlockKind, writes the HEADER section with
  // the version variable; nullptr when the file cannot be written (the Temp
  // folder is missing, for one).
  static std::unique_ptr<TempDXF> Create();
  // Destruction finishes the file (end of section, end-of-file marker).
  ~TempDXF();
  TempDXF(const TempDXF&) = delete;
  TempDXF& operator=(const TempDXF&) = delete;

  // Finishes and writes the file now; false when it could not be written.
  // Nothing is written after it.
  bool Close();

  void Add3Dface(double p1x, double p1y, double P1Z, double p2x, double p2y, double p2z, double p3x, double p3y,
                 double P3Z, double p4x, double p4y, double p4z, i16 edge);
  void AddEll(double p1x, double p1y, double P1Z, double r, double pdx, double pdy);
  void AddPLCLOSE();
  void AddPoint(double px, double py, double pz);
  void EntitiesSection();
  void TableSection();
  // Names lyr[1] .. lyr[lyrMax] (element 0 unused).
  void TableSectionLayer(i16 lyrMax, const std::vector<std::string>& lyr);
  std::string UpdateBlockCmdDesign() const;
  std::string UpdateExplodeCmd() const;
  const std::string& layer() const { return layer_; }
  void layer(const std::string& newlay) { layer_ = newlay; }
  i16 color() const { return color_; }
  // -2 and 0 set the colour mode only; 1 to 256 the colour number and mode;
  // any other value is refused with error 27001 and changes nothing.
  std::optional<TempDxfError> color(int newcol);
  const std::string& fileName() const { return fileName_; }
  std::string UpdateBlockCmd() const;
  void AddText(double p1x, double p1y, double P1Z, double ht, double angle, const std::string& strpos,
               const std::string& st);
  void AddLine(double p1x, double p1y, double P1Z, double p2x, double p2y, double p2z);
  void Addarc(double p1x, double p1y, double P1Z, double r, double sk, double ek);
  void Addcir(double p1x, double p1y, double P1Z, double r);
  void AddPLA(double p1x, double p1y, double P1Z, double th);
  void AddPL(double p1x, double p1y, double P1Z);
  void AddPLS(double P1Z);
  void AddPLE();

  // What has been written so far (CP932, CR LF).
  const std::string& text() const { return out_; }

 private:
  TempDXF() = default;
  void Line(const std::string& utf8);
  void Number(double v);
  void Group(const char* code, const std::string& value) {
    Line(code);
    Line(value);
  }
  void GroupNumber(const char* code, double v) {
    Line(code);
    Number(v);
  }
  void EntityStart(const char* name);
  void ColourGroup();

  std::string layer_ = "0";
  i16 color_ = 1;
  std::string fileName_;
  i16 colorMode_ = 0;
  std::string out_;
  bool closed_ = false;
};
}  // namespace Tessaly
