/*
 * Finishes one stored text after an edit: slot 0 supplies the content and size, and the current
 * properties supply the layer and colour.
 */
#include "tessaly/engine/text_change.h"

#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

void ApplyTextChange(i16 index) {
  if (index < 1 || index > TextCount) return;
  Modified = -1;
  TextRecord& work = Texts[0];
  const std::string text = work.Text.trimmed();
  work.Text = text;
  TextFlags[std::size_t(index)].clear();
  TextRecord& t = Texts[std::size_t(index)];
  const CurrentLayer layer = CurrentProperties().layer;
  t.LayerName = layer.name;
  t.LayerNo = static_cast<i16>(layer.listIndex + 1);
  t.Color = CurColor;
  t.Height = work.Size;
  t.Width = TextWidth(text, work.Size);
  // The width above is measured without this marker, and slot 0 keeps the text without it.
  t.Text = text + "null";
}

}  // namespace Cad
}  // namespace Tessaly
