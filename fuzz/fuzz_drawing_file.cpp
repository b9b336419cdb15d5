// A drawing file opened in the editor and drawn on its canvas, then shown
// in the file-open preview.
#include <QPointer>

#include <memory>

#include "fuzz_support.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/store/cad_store.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEditor();
  const std::string path = fuzz::WriteFile("Dxf/In.kzc", {reinterpret_cast<const char*>(data), size});
  const QString qpath = QString::fromStdString(path);
  OpenDrawingFile(qpath);  // reads, opens the drawing window and redraws
  fuzz::CloseDrawing();
  auto preview = std::make_unique<frmFileOpen>(MainForm);
  preview->Form_Load();
  preview->DrawPreview(qpath);
  return 0;
}
}  // namespace Tessaly
