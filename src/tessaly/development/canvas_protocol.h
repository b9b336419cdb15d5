// The one place where the development tool drives the canvas's commands:
// the known-point pick (DrawCmd 21, answered by -1 or 0) and the area
// table's placement (DrawCmd 22, SheetPlaceState 3 or 0).
#pragma once

#include <functional>
#include <optional>

namespace Tessaly {
namespace Helon {

struct PickedLine {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Starts the pick, waits on the event queue until the canvas answers, hands
// the points to store (before the overlay is drawn again) and ends the
// command; false when it was cancelled.
bool PickKnownPoints(const std::function<void(const PickedLine&)>& store);

struct PlacePoint {
  float X = 0, Y = 0;
};
// The preview box hangs width to the right and height (negative) downward;
// none when the placement was cancelled. DrawCmd stays 22 afterwards.
std::optional<PlacePoint> WaitForPlacement(float width, float height);

}  // namespace Helon
}  // namespace Tessaly
