// The one renderer of a structure figure: every record of the figure
// section drawn into a picture or into the metafile control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kaltrin/store/figure_records.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace platform {
class Surface;
namespace com {
class Dispatch;
}
}  // namespace platform

namespace Kaltrin {
namespace CNV {

// Where a figure is drawn; angles in radians, counter-clockwise.
class FigureTarget {
 public:
  virtual ~FigureTarget() = default;
  virtual void SetStyle(std::int16_t style) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Circle(double x, double y, double r) = 0;
  virtual void Arc(double x, double y, double r, double start, double end) = 0;
  // The pictures only: an elliptic arc on the picture's own axes.
  virtual void EllipseArc(double, double, double, double, double, double) {}
  virtual void TextBlock(double, double, double, const std::string&) {}
  virtual void Text(const Kaltrin::FigureText&) {}
};

// A picture box by its index (0 the selection preview, 1 to 5 the sheet's
// pictures): lines and arcs in its fore colour, texts as each index shows them.
class PictureTarget : public FigureTarget {
 public:
  PictureTarget(platform::Surface& picture, int index, double unitsPerPixel)
      : picture_(picture), index_(index), unitsPerPixel_(unitsPerPixel) {}
  void SetStyle(std::int16_t style) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Circle(double x, double y, double r) override;
  void Arc(double x, double y, double r, double start, double end) override;
  void EllipseArc(double x, double y, double radius, double start, double end, double aspect) override;
  void TextBlock(double x, double y, double height, const std::string& text) override;
  void Text(const Kaltrin::FigureText& text) override;

 private:
  platform::Surface& picture_;
  int index_;
  double unitsPerPixel_;
};

// The metafile control during a recording; figure texts are sized by the
// user units per pixel of the sheet's first picture.
class MetafileTarget : public FigureTarget {
 public:
  MetafileTarget(platform::com::Dispatch* control, double figureUnitsPerPixel)
      : control_(control), unitsPerPixel_(figureUnitsPerPixel) {}
  void SetStyle(std::int16_t style) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Circle(double x, double y, double r) override;
  void Arc(double x, double y, double r, double start, double end) override;
  void Text(const Kaltrin::FigureText& text) override;

 private:
  platform::com::Dispatch* control_;
  double unitsPerPixel_;
};

// Font name, text and start point of a figure text of size S in world units.
struct TextPlace {
  std::string FontName, Text;
  double X = 0, Y = 0;
};
TextPlace TextPlacement(const Kaltrin::FigureText& text, double size);

// Draws the segments of a polyline; a bulged one as one counter-clockwise
// arc, from its start vertex for a positive bulge, from its end for a
// negative one. Coincident bulged vertices draw nothing.
void DrawPolyline(const Kaltrin::FigureRecord& polyline, FigureTarget& target);
// Draws every record of a figure.
void DrawRecords(const Kaltrin::Figure& figure, FigureTarget& target);
// Reads the figure section of a file, fits the picture to its extent and
// draws it; false (nothing drawn) for a file that cannot be read.
bool DrawFigure(platform::Surface& picture, int index, const std::string& path, double factor);

// User units per pixel of the sheet's first picture across its width.
double MeasurePictureScale(const platform::Surface& picture1);
// The metafile target: fits the sheet's first picture to the figure, starts
// the control's recording over the fitted rectangle and draws into it; the
// caller ends the recording. False (nothing started) for a file that cannot
// be read or a recording that does not start.
bool DrawFigureToMetafile(platform::com::Dispatch* control, platform::Surface& picture1, const std::string& path,
                          double factor);

}  // namespace CNV
}  // namespace Kaltrin
