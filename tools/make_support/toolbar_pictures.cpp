// The editor's toolbar pictures as files under Support\Toolbar, drawn by the
// editor's own picture code, so a still copy of its window shows the same.
#include "support_files.h"

#include "tessaly/shell/toolbar_icons.h"

namespace make_support {

void AddToolbarPictures(SupportFiles& out) {
  for (const QString& key : Tessaly::ToolbarPictureKeys()) {
    const QImage image = Tessaly::ToolbarIcon(key).pixmap(QSize(24, 24), 1.0).toImage();
    out.push_back({"Support/Toolbar/" + key + ".png", EncodePng(image)});
  }
}

}  // namespace make_support
