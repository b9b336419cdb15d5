// What both programs' hidden metafile host windows do alike: create the
// metafile drawing control by its class name and give it the host's
// stored properties.
#pragma once

#include <QString>

#include <memory>

#include "platform/com_dispatch.h"

namespace platform {

inline constexpr const char* kMetafileControlClass = "LumaretControl.Lumaret";

// The control with its own window; null, after a box titled `title`, when it
// cannot be created.
std::shared_ptr<com::Dispatch> CreateMetafileControl(const QString& title);

// White ground, button-text ink, "ＭＳ Ｐゴシック" 9 points (Japanese
// character set), pixels, the data kept between recordings.
void LoadMetafileHostProperties(com::Dispatch* control);

}  // namespace platform
