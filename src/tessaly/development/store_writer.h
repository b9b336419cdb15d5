// The one place where the development tool writes into the drawing store:
// outlines, face markers and numbers, dimension texts, the area table's
// rules and texts, and the undo of the last run.
#pragma once

#include <cstdint>
#include <string>

#include "tessaly/development/area_table.h"
#include "tessaly/development/development_style.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
namespace Helon {

struct LayerRef {
  std::string Name;
  i16 No = 0;
};
// The layer of that name; a name the layer table does not hold falls back
// to the current layer (the setting keeps the configured name).
LayerRef ResolveLayer(const std::string& configured);

class StoreWriter : public DevelopmentSink {
 public:
  explicit StoreWriter(const DevelopmentStyle& style);

  void EmitOutline(const FigureCorners& corners) override;
  void EmitFaceMarker(double x, double y) override;
  void EmitFaceNumber(int figure, double x, double y) override;
  void EmitDimensionText(double x, double y, double angle, const std::string& text, bool measured) override;

  // The area table, on the rule and area layers of the style.
  void AddRule(const TableRule& rule);
  void AddTableText(const TableText& text, float height);

  int EntitiesWritten() const { return entities_; }
  int TextsWritten() const { return texts_; }

 private:
  void AddText(const LayerRef& layer, i16 color, float x, float y, float height, float width, double angle,
               const std::string& font, const std::string& text);

  DevelopmentStyle style_;
  LayerRef outline_, number_, dim_, rule_, area_;
  int entities_ = 0, texts_ = 0;
};

// What the last run wrote and the state it left the store in. The undo takes
// it back only while the store still holds exactly that.
class RunUndo {
 public:
  // Before a run: where its output will start.
  void Begin();
  // After the run: what the writer wrote; nothing written leaves no undo.
  void Seal(const StoreWriter& writer);
  bool Available() const;
  // Removes the run's records; false (nothing removed) when not available.
  bool Undo();
  void Disable() { armed_ = false; }

  i16 StartEntity() const { return startEntity_; }
  i16 StartText() const { return startText_; }

 private:
  static std::uint64_t Digest(int firstEntity, int entities, int firstText, int texts);
  i16 startEntity_ = 0, startText_ = 0;
  int entities_ = 0, texts_ = 0;
  i16 endEntityCount_ = 0, endTextCount_ = 0;
  std::uint64_t digest_ = 0;
  bool armed_ = false;
};

}  // namespace Helon
}  // namespace Tessaly
