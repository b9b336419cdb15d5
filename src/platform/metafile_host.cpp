/*
 * Creates the metafile control and fills it from a property bag built in memory. Creation comes
 * first, since loading works on the control it returns.
 */
#include "platform/metafile_host.h"

#include "platform/com_objects.h"
#include "platform/com_registry.h"
#include "platform/message_box.h"

namespace platform {

namespace {
// The system's button-text colour as a stored colour value.
constexpr std::int32_t kButtonText = static_cast<std::int32_t>(0x80000012u);
}  // namespace

std::shared_ptr<com::Dispatch> CreateMetafileControl(const QString& title) {
  com::Error error;
  std::shared_ptr<com::Dispatch> control = com::CreateObject(kMetafileControlClass, &error);
  // An object without a widget counts as a failure too: it is released on return, after the
  // message box.
  if (control && com::WidgetOf(control.get())) return control;
  MsgBox(QString::fromUtf8("メタファイル コントロール (") + kMetafileControlClass +
             QString::fromUtf8(") を作成できませんでした。"),
         mb::Exclamation | mb::SetForeground, title);
  return nullptr;
}

void LoadMetafileHostProperties(com::Dispatch* control) {
  com::MemoryPropertyBag bag;
  bag.Set("BackColor", std::int32_t(0xFFFFFF));
  bag.Set("Enabled", true);
  bag.Set("ForeColor", kButtonText);
  bag.Set("Font", com::Variant(std::static_pointer_cast<com::Dispatch>(
                      com::Font::Create(QString::fromUtf8("ＭＳ Ｐゴシック"), 9, false, false, 128))));
  bag.Set("DataClear", false);
  bag.Set("ScaleMode", std::int16_t(3));
  // A control that does not offer this interface is left with its own defaults, and no error is
  // reported.
  if (auto* persist = com::Query<com::PersistPropertyBag>(control)) persist->Load(bag);
}

}  // namespace platform
