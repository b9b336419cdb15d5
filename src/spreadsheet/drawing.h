// A sheet's drawing: its shapes (placeholders, pictures, chart frames) in
// one z-ordered list, each anchored to cells and measured in points, the
// pictures pasted from metafile bytes and the frames of new charts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "spreadsheet/package.h"

namespace spreadsheet {

class Chart;
class Workbook;
class Worksheet;

constexpr double kEmuPerPoint = 12700;

// One shape of a sheet, also a chart object when it frames a chart.
class Shape {
 public:
  Shape(Worksheet& sheet, std::string drawingPart, pugi::xml_node anchor);

  std::string Name() const;
  void SetName(const std::string& name);
  // Points from the sheet's top-left corner.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double points);
  void SetTop(double points);
  void SetWidth(double points);
  void SetHeight(double points);
  // Line.Visible: the outline of a picture or placeholder, the chart
  // area's border of a chart.
  bool LineVisible() const;
  void SetLineVisible(bool visible);
  // Left, top, width and height at once.
  void Place(double left, double top, double width, double height) { SetBounds({left, top, width, height}); }
  void Select() const {}
  void Activate() const {}
  // Removes the shape, and the chart or picture part no other shape uses.
  void Delete();

  bool IsChart() const;
  // The framed chart; refused for shapes that frame none.
  Chart GetChart() const;
  // The chart part a frame refers to ("" when none).
  std::string ChartPart() const;

 private:
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };
  Box Bounds() const;
  void SetBounds(const Box& box);
  pugi::xml_node Body() const;  // sp, pic, graphicFrame, grpSp or cxnSp
  Worksheet* sheet_;
  std::string drawing_;
  pugi::xml_node anchor_;
};

using ChartObject = Shape;

// Drawing-part plumbing the worksheet members use.
namespace drawing {
// The anchors of the sheet's drawing in z-order (first is at the back).
std::vector<pugi::xml_node> Anchors(Worksheet& sheet, std::string& part);
// A picture of the metafile bytes at the cell's top-left corner, its size
// the frame of the metafile; refused when the bytes are no metafile.
Shape PastePicture(Worksheet& sheet, std::string_view emf, int row, int col);
// An empty clustered-column chart in a new frame.
Shape AddChart(Worksheet& sheet, double left, double top, double width, double height);
// Anchors at or below `row` follow count inserted rows.
void ShiftAnchors(Worksheet& sheet, int row, int count);
// The first reference of a drawing or chart to a part, a relationship or
// a sheet that does not exist; "" when every one resolves.
std::string BrokenReference(Workbook& book);
}  // namespace drawing

}  // namespace spreadsheet
