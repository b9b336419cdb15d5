// The module names the program shares with the common layer: its own
// Cad::, CNV:: and Module1:: reach the shared routines as well.
#pragma once

#include "common/cad_shared.h"
#include "common/dxf_shared.h"
#include "common/module1_routines.h"

namespace Tessaly {
namespace Cad { using namespace ::Cad; }
namespace CNV { using namespace ::CNV; }
namespace Module1 { using namespace ::Module1; }
}  // namespace Tessaly
