// Placing a quantity sheet handed back by Kaltrin: the sheet frame from the
// template drawing, the list texts in their fixed table and the structure
// figure fitted into the sheet's figure box, all at the picked point.
#pragma once

#include <string>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// The store is filled only while it holds fewer than these.
constexpr int PlacementEntityLimit = 20000, PlacementTextLimit = 2000;

// The sheet's figure box in sheet units.
constexpr float FigureBoxWidth = 17000, FigureBoxBottom = 12000, FigureBoxTop = 22500;

// True for a template that is a drawing file of version 1.0; sets the rubber
// band to (0, 0) and the preview box's size (the extents' maximum times s).
// False after "このデータは読み込むことができません。".
bool ReadSheetTemplateHeader(const std::string& path, float s);
// The template's entities and texts at the rubber band's point scaled by s
// (texts' sizes by q), its layers over the first layer-table entries.
// False after a message when it cannot be read.
bool MergeSheetTemplate(const std::string& path, float s, float q);
// The lines of Temp\一覧表.txt as texts of the list table.
bool ImportQuantityList(float s, float q);
// The figure file's entities on the current layer and its texts, fitted
// into the figure box.
bool InsertStructureFigure(const std::string& path, float s);

// Moves a stored entity by o + k·p; false when its test fails (too short,
// too small) or a value would not be finite, and it is then not added.
bool PlaceEntity(i16 kind, EntityGeometry& g, float k, float ox, float oy);

// The factor and origin that fit a figure's extents into the figure box:
// the limiting side fills 80 percent; a side of zero width leaves the
// other to fit, and a point or empty figure keeps the sheet's scale.
struct FigureFit {
  float k = 1, ox = 0, oy = 0;
};
FigureFit FitFigure(double minX, double minY, double maxX, double maxY, float s, float px, float py);

}  // namespace Cad
}  // namespace Tessaly
