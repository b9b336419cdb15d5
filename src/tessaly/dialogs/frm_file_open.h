// The editor's own open dialog: drive, folder and file lists, a preview of
// the selected drawing at its stored view, and the modes its callers set in
// Tag (the main window's Open, the as-built tool's two uses).
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "common/hook.h"
#include <memory>

#include "tessaly/dialogs/file_lists.h"
#include "tessaly/dialogs/form_window.h"
#include "platform/surface.h"

namespace Tessaly {
// Where the main window's Open takes the chosen drawing file; set by the
// file commands.
extern hooks::Hook<void(const QString& path)> OpenChosenDrawing;

// The preview picture: a white surface with a persistent image, no border.
class PreviewPicture : public QWidget {
  Q_OBJECT
 public:
  PreviewPicture(int width, int height, QWidget* parent = nullptr);
  platform::Surface& surface() { return *surface_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::unique_ptr<platform::Surface> surface_;
};

class frmFileOpen : public FormWindow {
  Q_OBJECT
 public:
  explicit frmFileOpen(QWidget* parent = nullptr);
  ~frmFileOpen() override;

  // "mnuOPEN", "出来形" or "出来形参照"; set by the caller after loading and
  // before showing, emptied on unload.
  QString Tag;
  // Mode "出来形参照": where the chosen path goes (the as-built tool's sketch
  // file box).
  std::function<void(const QString& path)> onReferenceChosen;

  void Form_Load();
  // The mode's setup, once per showing (the mode is not known at load).
  void Form_Paint() override;
  void Drive1_Change();
  void Dir1_Change();
  void File1_PathChange();
  void File1_Click();
  void File1_DblClick() { cmdOpen_Click(); }
  void cmbFileType_Click();
  void cmdOpen_Click();
  void cmdCancel_Click() { Unload(); }
  void CloseBox() override { Unload(); }
  void Form_Unload() override;

  // The preview of one drawing file.
  void DrawPreview(const QString& path);
  // False when the view holds no area: the picture stays empty.
  bool FitPreview(float left, float bottom, float right, float top);
  void MeasurePreviewScale();

  QLabel* Label1;
  DriveListBox* Drive1;
  DirListBox* Dir1;
  FileListBox* File1;
  QGroupBox* Frame1;
  PreviewPicture* PicPreview;
  QLabel* lblFileName;
  QComboBox* cmbFileType;
  QPushButton* cmdOpen;
  QPushButton* cmdCancel;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void SetFileType(int index);
  void ApplyStoredFolder(const QString& section);
  void ReleasePreviewTarget();
  bool setupDone_ = false;
};

// The dialog while it is loaded; null otherwise.
extern frmFileOpen* FileOpenForm;
}  // namespace Tessaly
