// A chart part as the programs drive it: the chart wizard that rebuilds
// the series from a source range, the title, the chart area's font, the
// value and category axes with their scale, the plot area and the series'
// markers. Line and clustered-column charts with one axis of each kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "spreadsheet/auto_scale.h"
#include "spreadsheet/range.h"

namespace spreadsheet {

class Workbook;

namespace xl {
constexpr int Category = 1, Value = 2;                  // Axes(type)
constexpr int Primary = 1;                              // Axes(, group)
constexpr int GalleryColumn = 3, GalleryLine = 4;       // ChartWizard Gallery
constexpr int ByRows = 1, ByColumns = 2;                // PlotBy
constexpr int Horizontal = -4128, Vertical = -4166, Upward = -4171, Downward = -4170;  // Orientation
constexpr int MarkerAutomatic = -4105, MarkerNone = -4142, MarkerSquare = 1, MarkerDiamond = 2, MarkerTriangle = 3,
              MarkerX = -4168, MarkerStar = 5, MarkerDot = -4118, MarkerDash = -4115, MarkerCircle = 8,
              MarkerPlus = 9, MarkerPicture = -4147;
}  // namespace xl

// ChartWizard's arguments; an omitted one leaves that part as it is.
struct ChartWizardArgs {
  std::optional<Range> source;
  std::optional<int> gallery, format, plotBy, categoryLabels, seriesLabels;
  std::optional<bool> hasLegend;
  std::optional<std::string> title, categoryTitle, valueTitle;
};

class Chart;

class Axis {
 public:
  // The scale as shown: the fixed values, else the automatic ones.
  double MinimumScale() const { return Scale().minimum; }
  double MaximumScale() const { return Scale().maximum; }
  double MajorUnit() const { return Scale().majorUnit; }
  double MinorUnit() const { return Scale().minorUnit; }
  void SetMinimumScale(double v);
  void SetMaximumScale(double v);
  void SetMajorUnit(double v);
  void SetMinorUnit(double v);
  bool MinimumScaleIsAuto() const;
  bool MaximumScaleIsAuto() const;
  bool MajorUnitIsAuto() const;
  bool MinorUnitIsAuto() const;
  void SetMinimumScaleIsAuto(bool on);
  void SetMaximumScaleIsAuto(bool on);
  void SetMajorUnitIsAuto(bool on);
  void SetMinorUnitIsAuto(bool on);

  bool HasTitle() const;
  void SetHasTitle(bool on);
  std::string TitleText() const;
  // AxisTitle.Text: a title is made when there is none.
  void SetTitleText(const std::string& text);
  // AxisTitle.Orientation: xl::Horizontal, Vertical (stacked letters),
  // Upward, Downward or degrees from -90 to 90.
  int TitleOrientation() const;
  void SetTitleOrientation(int orientation);

 private:
  friend class Chart;
  Axis(const Chart& chart, pugi::xml_node axis, bool value);
  AxisScale Scale() const;
  void SetFixed(const char* element, std::optional<double> v);
  // A copy of its own, so an axis taken from a chart object's temporary
  // chart (ChartObjects(1).GetChart().Axes(…)) stays usable.
  std::shared_ptr<const Chart> chart_;
  pugi::xml_node axis_;
  bool value_;
};

// Position and size in points within the chart area (the outer plot area:
// axis labels included).
class PlotArea {
 public:
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  // Kept inside the chart area: a position pushes the far edge in, a
  // size stops at the chart's edge.
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);

 private:
  friend class Chart;
  struct Frac {
    double x, y, w, h;
  };
  explicit PlotArea(const Chart& chart);
  Frac Get() const;
  void Put(const Frac& f);
  std::shared_ptr<const Chart> chart_;
};

class Series {
 public:
  // xl::Marker…; automatic markers read as xl::MarkerAutomatic.
  int MarkerStyle() const;
  void SetMarkerStyle(int style);
  // The formula texts of the series' name, categories and values.
  std::string NameRef() const;
  std::string CategoryRef() const;
  std::string ValueRef() const;

 private:
  friend class Chart;
  Series(const Chart& chart, pugi::xml_node ser);
  std::shared_ptr<const Chart> chart_;
  pugi::xml_node ser_;
};

class Chart {
 public:
  // width and height: the chart object's size in points.
  Chart(Workbook& book, std::string part, double width, double height);

  void ChartWizard(const ChartWizardArgs& args);
  bool HasTitle() const;
  void SetHasTitle(bool on);
  std::string TitleText() const;
  void SetTitleText(const std::string& text);
  bool HasLegend() const;
  void SetHasLegend(bool on);
  // ChartArea.Font.Size in points; 10 when the chart sets none.
  double ChartAreaFontSize() const;
  void SetChartAreaFontSize(double points);
  // xl::GalleryLine or xl::GalleryColumn.
  int Gallery() const;

  Axis Axes(int type, int group = xl::Primary) const;
  PlotArea GetPlotArea() const { return PlotArea(*this); }
  int SeriesCount() const;
  Series SeriesCollection(int index) const;

  const std::string& PartName() const { return part_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  // Every number the series plot, from their cells (the cached values
  // where a reference cannot be read).
  std::vector<double> PlottedValues() const;

 private:
  friend class Axis;
  friend class PlotArea;
  friend class Series;
  pugi::xml_node Space() const;  // chartSpace
  pugi::xml_node ChartNode() const;
  pugi::xml_node PlotNode() const;  // the lineChart or barChart
  std::vector<pugi::xml_node> AllSeries() const;
  Workbook* book_;
  std::string part_;
  double width_, height_;
};

// A new chart part's XML: an empty clustered-column chart.
void WriteNewChart(pugi::xml_document& doc);
// Every chart's cached series values made anew from their cells, so that
// readers that show the caches see what the cells hold.
void RefreshChartCaches(Workbook& book);

}  // namespace spreadsheet
