// The automatic axis scale.
#include "spreadsheet/auto_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace spreadsheet {

namespace {

// 1.4000000000000001 as the 1.4 it stands for.
double Clean(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  const double d = std::strtod(text, nullptr);
  return d == 0 ? 0 : d;
}

double NiceUnit(double span) {
  if (!(span > 0)) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(span / 10)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (span / (m * p) <= 10 * (1 + 1e-9)) return Clean(m * p);
  return Clean(10 * p);
}

}  // namespace

AxisScale AutoScale(const std::vector<double>& values, const FixedScale& fixed) {
  double dmin = 0, dmax = 0;
  if (!values.empty()) {
    dmin = *std::min_element(values.begin(), values.end());
    dmax = *std::max_element(values.begin(), values.end());
  }
  double lo = dmin, hi = dmax;
  if (dmin == dmax) {
    // One value: from zero, with the head room of its own size.
    if (dmax > 0) lo = 0, hi = dmax * 1.05;
    else if (dmax < 0) hi = 0, lo = dmin * 1.05;
    else hi = 1;
  } else {
    // Zero stays on the axis while the data's spread is over a sixth of
    // their largest magnitude.
    const bool zeroLo = dmin >= 0 && dmin < dmax * 5 / 6;
    const bool zeroHi = dmax <= 0 && dmax > dmin * 5 / 6;
    const double pad = 0.05 * (dmax - dmin);
    lo = zeroLo ? 0 : dmin - pad;
    hi = zeroHi ? 0 : dmax + pad;
    if (dmin >= 0 && lo < 0) lo = 0;
    if (dmax <= 0 && hi > 0) hi = 0;
  }
  if (fixed.minimum) lo = *fixed.minimum;
  if (fixed.maximum) hi = *fixed.maximum;
  if (lo >= hi) {
    // A fixed end beyond the data: the other end keeps a unit's distance.
    const double step = std::max(std::abs(fixed.maximum ? hi : lo), 1.0);
    if (fixed.maximum && !fixed.minimum) lo = hi - step;
    else hi = lo + step;
  }
  AxisScale s;
  s.majorUnit = fixed.majorUnit && *fixed.majorUnit > 0 ? *fixed.majorUnit : NiceUnit(hi - lo);
  const double u = s.majorUnit;
  s.minimum = fixed.minimum ? *fixed.minimum : Clean(std::floor(lo / u + 1e-9) * u);
  s.maximum = fixed.maximum ? *fixed.maximum : Clean(std::ceil(hi / u - 1e-9) * u);
  if (s.maximum <= s.minimum) s.maximum = Clean(s.minimum + u);
  s.minorUnit = fixed.minorUnit && *fixed.minorUnit > 0 ? *fixed.minorUnit : Clean(u / 5);
  return s;
}

}  // namespace spreadsheet
