// The "Tessaly" edition's title screen, about-box logo and window icon: a
// drafting sheet with a small road plan beside the product name.
#include "support_files.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace make_support {
namespace {

// The title window is 9555 x 6225 twips, 637 x 415 pixels at 96 DPI; the
// picture is drawn at twice that so it stays sharp on dense screens.
constexpr int kTitleW = 637;
constexpr int kTitleH = 415;
constexpr int kTitleScale = 2;
// The program writes "Version 3.70" at 4680, 4980 twips (312, 332 px) in black,
// so the text column starts there and the ground around it stays plain paper.
constexpr qreal kColumnX = 312;
const QRectF kPlan(24, 24, 262, 367);

QPen Pen(const QColor& c, qreal width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(c, width, style, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

void DrawGrid(QPainter& p, const QRectF& r) {
  p.fillRect(r, QColor(0xf3, 0xf6, 0xf9));
  constexpr qreal step = 8;
  for (int i = 0; r.left() + i * step <= r.right(); ++i) {
    p.setPen(Pen(i % 5 == 0 ? palette::GridMajor : palette::GridMinor, 0.5));
    const qreal x = r.left() + i * step;
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  }
  for (int i = 0; r.top() + i * step <= r.bottom(); ++i) {
    p.setPen(Pen(i % 5 == 0 ? palette::GridMajor : palette::GridMinor, 0.5));
    const qreal y = r.top() + i * step;
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

void DrawLabel(QPainter& p, const QPointF& at, const QString& text, int pixelSize, const QColor& c,
               bool bold = false) {
  p.setFont(ArtworkFont(pixelSize, bold));
  p.setPen(c);
  p.drawText(at, text);
}

// Contour lines across the sheet, every fifth one heavier and labelled.
void DrawContours(QPainter& p) {
  const QColor thin(0xb9, 0xcc, 0xda);
  const QColor index(0x98, 0xb2, 0xc6);
  for (int i = 0; i < 9; ++i) {
    QPainterPath contour;
    for (qreal x = kPlan.left() - 4; x <= kPlan.right() + 4; x += 2) {
      const qreal y = 18 + i * 44 + 16 * std::sin(x / 38.0 + i * 0.55) + 0.12 * x;
      if (x == kPlan.left() - 4) contour.moveTo(x, y);
      else contour.lineTo(x, y);
    }
    p.setPen(Pen(i % 3 == 1 ? index : thin, i % 3 == 1 ? 0.9 : 0.6));
    p.drawPath(contour);
  }
}

// Site boundary (two-dot chain) with a hatched building inside.
void DrawParcel(QPainter& p) {
  const QPolygonF parcel({{40, 46}, {150, 38}, {168, 118}, {52, 136}});
  p.setBrush(QColor(0xfb, 0xfc, 0xfd));
  QPen boundary = Pen(palette::Navy, 0.8);
  boundary.setDashPattern({10, 2.5, 1.5, 2.5, 1.5, 2.5});
  p.setPen(boundary);
  p.drawPolygon(parcel);
  const QPolygonF building({{70, 64}, {128, 60}, {133, 102}, {75, 107}});
  p.setBrush(QBrush(QColor(0xa4, 0xb8, 0xca), Qt::BDiagPattern));
  p.setPen(Pen(palette::Navy, 1.2));
  p.drawPolygon(building);
  p.setBrush(Qt::NoBrush);
  DrawLabel(p, {88, 122}, QStringLiteral("管理棟"), 8, palette::Steel);
}

QPainterPath RoadCentre() {
  QPainterPath road;
  road.moveTo(kPlan.left() - 12, 318);
  road.cubicTo(120, 318, 150, 170, kPlan.right() + 12, 150);
  return road;
}

// The road: carriageway edges, centre line, stations and a box culvert.
void DrawRoad(QPainter& p) {
  const QPainterPath road = RoadCentre();
  p.setPen(QPen(palette::Navy, 27, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(road);
  p.setPen(QPen(QColor(0xec, 0xf0, 0xf4), 24.6, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(road);
  QPen centre = Pen(palette::CentreRed, 0.8);
  centre.setDashPattern({14, 3, 2, 3});
  p.setPen(centre);
  p.drawPath(road);

  for (int k = 0; k < 5; ++k) {
    const qreal t = 0.08 + 0.2 * k;
    p.save();
    p.translate(road.pointAtPercent(t));
    p.rotate(-road.angleAtPercent(t));
    p.setPen(Pen(palette::CentreRed, 0.8));
    p.drawLine(QPointF(0, -4), QPointF(0, 4));
    DrawLabel(p, {2, -17}, QStringLiteral("No.%1").arg(k), 7, palette::CentreRed);
    p.restore();
  }

  // Box culvert under the road: hidden lines beneath the carriageway, wing walls outside.
  const qreal t = 0.38;
  p.save();
  p.translate(road.pointAtPercent(t));
  p.rotate(-road.angleAtPercent(t));
  QPen hidden = Pen(palette::Navy, 0.8);
  hidden.setDashPattern({4, 2.5});
  p.setPen(hidden);
  p.drawLine(QPointF(-5, -13), QPointF(-5, 13));
  p.drawLine(QPointF(5, -13), QPointF(5, 13));
  p.setPen(Pen(palette::Navy, 1.1));
  for (int side : {-1, 1}) {
    p.drawLine(QPointF(-5, side * 13.5), QPointF(-5, side * 30));
    p.drawLine(QPointF(5, side * 13.5), QPointF(5, side * 30));
    p.drawLine(QPointF(-5, side * 30), QPointF(-11, side * 37));
    p.drawLine(QPointF(5, side * 30), QPointF(11, side * 37));
  }
  p.restore();
}

void DrawBenchmark(QPainter& p, const QPointF& at) {
  p.setPen(Pen(palette::Navy, 0.9));
  p.setBrush(Qt::white);
  p.drawEllipse(at, 4.5, 4.5);
  p.setBrush(palette::Navy);
  p.drawEllipse(at, 1.4, 1.4);
  p.setBrush(Qt::NoBrush);
  DrawLabel(p, at + QPointF(8, -2), QStringLiteral("BM.1"), 8, palette::Navy, true);
  DrawLabel(p, at + QPointF(8, 8), QStringLiteral("H=12.500"), 7, palette::Steel);
}

void DrawNorthArrow(QPainter& p, const QPointF& c) {
  p.setPen(Pen(palette::Navy, 0.8));
  p.setBrush(Qt::white);
  p.drawEllipse(c, 11, 11);
  const QPointF tip = c + QPointF(0, -15);
  const QPointF tail = c + QPointF(0, 9);
  p.setBrush(palette::Navy);
  p.drawPolygon(QPolygonF({tip, tail, c + QPointF(-5, 7)}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({tip, tail, c + QPointF(5, 7)}));
  p.setBrush(Qt::NoBrush);
  p.setFont(ArtworkFont(8, true));
  p.setPen(palette::Navy);
  p.drawText(QRectF(c.x() - 10, c.y() - 29, 20, 10), Qt::AlignCenter, QStringLiteral("N"));
}

void DrawArrowHead(QPainter& p, const QPointF& tip, qreal dir) {
  p.drawPolygon(QPolygonF({tip, tip + QPointF(-7 * dir, -2), tip + QPointF(-7 * dir, 2)}));
}

// A horizontal dimension with extension lines and its value above the line.
void DrawDimension(QPainter& p, qreal x0, qreal x1, qreal y, qreal from, const QString& value) {
  p.setPen(Pen(palette::Teal, 0.7));
  p.drawLine(QPointF(x0, from), QPointF(x0, y + 4));
  p.drawLine(QPointF(x1, from), QPointF(x1, y + 4));
  p.drawLine(QPointF(x0, y), QPointF(x1, y));
  p.setBrush(palette::Teal);
  DrawArrowHead(p, {x0, y}, -1);
  DrawArrowHead(p, {x1, y}, 1);
  p.setBrush(Qt::NoBrush);
  p.setFont(ArtworkFont(9, false));
  p.setPen(palette::Teal);
  p.drawText(QRectF(x0, y - 13, x1 - x0, 12), Qt::AlignHCenter | Qt::AlignBottom, value);
}

void DrawSitePlan(QPainter& p) {
  p.save();
  p.setClipRect(kPlan);
  DrawGrid(p, kPlan);
  DrawContours(p);
  DrawParcel(p);
  DrawRoad(p);
  DrawBenchmark(p, {214, 262});
  DrawNorthArrow(p, {258, 58});
  DrawDimension(p, 44, 266, 374, 356, QStringLiteral("25,000"));
  p.restore();
  p.setPen(Pen(palette::Navy, 0.8));
  p.drawRect(kPlan);
}

// A small title block in the sheet's lower right corner.
void DrawTitleBlock(QPainter& p) {
  const QRectF box(451, 353, 162, 38);
  p.setPen(Pen(palette::Navy, 0.8));
  p.drawRect(box);
  p.setPen(Pen(palette::Navy, 0.5));
  p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
  p.drawLine(QPointF(box.left() + 42, box.top()), QPointF(box.left() + 42, box.bottom()));
  const qreal rowH = box.height() / 2;
  const struct {
    const char* label;
    const char* value;
  } rows[] = {{"図面名", "道路平面図"}, {"縮　尺", "1 : 500"}};
  for (int r = 0; r < 2; ++r) {
    const qreal top = box.top() + r * rowH;
    p.setFont(ArtworkFont(8, false));
    p.setPen(palette::Steel);
    p.drawText(QRectF(box.left(), top, 42, rowH), Qt::AlignCenter, QString::fromUtf8(rows[r].label));
    p.setFont(ArtworkFont(9, true));
    p.setPen(palette::Navy);
    p.drawText(QRectF(box.left() + 50, top, box.width() - 50, rowH), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(rows[r].value));
  }
}

void DrawProductName(QPainter& p) {
  QFont over = ArtworkFont(11, true);
  over.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
  p.setFont(over);
  p.setPen(palette::Steel);
  p.drawText(QPointF(kColumnX + 2, 136), QStringLiteral("QUENDRACAD"));

  p.setFont(ArtworkFont(80, true));
  p.setPen(palette::Navy);
  p.drawText(QPointF(kColumnX - 3, 218), QStringLiteral("Tessaly"));

  p.fillRect(QRectF(kColumnX + 2, 236, 44, 3.5), palette::Signal);

  p.setFont(ArtworkFont(27, true));
  p.setPen(palette::Steel);
  p.drawText(QPointF(kColumnX, 276), QStringLiteral("土木設計 CAD"));

  QFont english = ArtworkFont(11, false);
  english.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  p.setFont(english);
  p.setPen(QColor(0x6f, 0x86, 0x9c));
  p.drawText(QPointF(kColumnX + 1, 300), QStringLiteral("Civil Engineering Drafting Suite"));
}

QImage TitlePicture() {
  QImage image(kTitleW * kTitleScale, kTitleH * kTitleScale, QImage::Format_RGB32);
  image.fill(palette::Paper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(kTitleScale, kTitleScale);
  // The sheet frame: a heavy outer line and a thin inner one.
  p.setPen(Pen(palette::Navy, 1.6));
  p.drawRect(QRectF(8, 8, kTitleW - 16, kTitleH - 16));
  p.setPen(Pen(palette::Navy, 0.6));
  p.drawRect(QRectF(12, 12, kTitleW - 24, kTitleH - 24));
  DrawSitePlan(p);
  DrawProductName(p);
  DrawTitleBlock(p);
  return image;
}

// The edition mark: a T-square forming the letter T above a dimension line,
// drawn on a 16-unit grid at a whole-pixel scale so its edges stay sharp.
// `rounded` gives the icon's rounded tile, else a square one.
QImage Logo(int size, bool rounded, const QColor& ground) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(ground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient tile(0, 0, 0, size);
  tile.setColorAt(0, QColor(0x2b, 0x55, 0x82));
  tile.setColorAt(1, palette::Navy);
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  if (rounded) p.drawRoundedRect(QRectF(0, 0, size, size), size * 3 / 16.0, size * 3 / 16.0);
  else p.drawRect(QRectF(0, 0, size, size));
  const int unit = std::max(1, size / 16);
  p.translate((size - 16 * unit) / 2, (size - 16 * unit) / 2);
  p.scale(unit, unit);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3, 3, 10, 2));
  p.drawRect(QRectF(7, 5, 2, 6));
  p.setBrush(palette::Signal);
  p.drawRect(QRectF(3, 13, 10, 1));
  p.drawRect(QRectF(3, 12, 1, 3));
  p.drawRect(QRectF(12, 12, 1, 3));
  return image;
}

}  // namespace

void AddTitleArtwork(SupportFiles& out) {
  out.push_back({"Support/Title_Tessaly.jpg", EncodeJpeg(TitlePicture(), 90)});
  // The about box shows the logo on the dialog's own ground, so the BMP tile is square.
  out.push_back({"Support/LogoTessaly.bmp", EncodeBmp24(Logo(40, false, palette::Navy))});
  std::vector<IconImage> icon;
  for (int size : {16, 32, 48}) icon.push_back({Logo(size, true, Qt::transparent), {}});
  out.push_back({"Support/Tessaly_16.ico", EncodeIcon(icon)});
}

}  // namespace make_support
