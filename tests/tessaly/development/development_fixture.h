// A figure list built row by row, and a sink that records what a run emits.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessaly/development/figure_lists.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
// One planned row: connection number, side and move as cell texts, sides 1 to 4.
struct PlannedRow {
  std::string Con = "", Side = "", Move = "", S1 = "", S2 = "", S3 = "", S4 = "";
  std::string X1 = "", Y1 = "", X2 = "", Y2 = "";
};

inline Helon::FigureGrids GridsOf(const std::vector<PlannedRow>& rows) {
  Helon::FigureGrids g;
  g.SetUp(static_cast<int>(rows.size()));
  g.MaxNoText = std::to_string(rows.size());
  for (int f = 1; f <= static_cast<int>(rows.size()); ++f) {
    const PlannedRow& r = rows[f - 1];
    const std::string cells[] = {r.Con, r.Side, r.Move, r.S1, r.S2, r.S3, r.S4, "", r.X1, r.Y1, r.X2, r.Y2};
    for (int c = 1; c <= 12; ++c) g.SetPlannedCell(f, c, cells[c - 1]);
  }
  return g;
}

// Anchored on the known points (0, 0) and (20000, 0).
inline PlannedRow Anchored(std::string s1, std::string s2, std::string s3, std::string s4 = "") {
  return {Helon::KnownPointLabel, Helon::KnownPointLabel, "", s1, s2, s3, s4, "0", "0", "20000", "0"};
}

class RecordingSink : public Helon::DevelopmentSink {
 public:
  struct Text {
    double X, Y, Angle;
    std::string Text;
    bool Measured;
  };
  void EmitOutline(const Helon::FigureCorners& c) override { outlines.push_back(c); }
  void EmitFaceMarker(double x, double y) override { markers.push_back({x, y}); }
  void EmitFaceNumber(int figure, double, double) override { numbers.push_back(figure); }
  void EmitDimensionText(double x, double y, double angle, const std::string& text, bool measured) override {
    texts.push_back({x, y, angle, text, measured});
  }
  std::vector<Helon::FigureCorners> outlines;
  std::vector<Helon::Point> markers;
  std::vector<int> numbers;
  std::vector<Text> texts;
};
}  // namespace Tessaly
