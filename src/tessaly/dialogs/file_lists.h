// The drive, folder and file lists of the open dialog. On this system the
// "drives" are the file system's root and its mount points; a name that
// starts with "." is hidden.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tessaly {
// The mount points, the root first; the drive text is the mount point's path.
class DriveListBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DriveListBox(QWidget* parent = nullptr);
  QString Drive() const { return currentText(); }
  // Selects the drive of that text; false when there is none. Raises onChange
  // when the selection moves.
  bool SetDrive(const QString& drive);
  // Shows the drive holding the folder without raising onChange.
  void ShowDriveOf(const QString& folder);
  std::function<void()> onChange;

 private:
  int shown_ = -1;  // the entry onChange last reported
};

// The chain of folders from the root down to the current one, then its
// subfolders; a double-click (or Enter) opens the folder under the cursor.
class DirListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit DirListBox(QWidget* parent = nullptr);
  QString Path() const { return path_; }
  // False, and nothing changed, when the folder cannot be listed. Raises
  // onChange when the path changes.
  bool SetPath(const QString& path);
  std::function<void()> onChange;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Fill();
  QString path_;
};

// The files of one folder that match the pattern, by name without regard
// to case; hidden files are left out.
class FileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);
  QString Path() const { return path_; }
  // Lists the folder and raises onPathChange when the folder differs.
  void SetPath(const QString& path);
  void SetPattern(const QString& pattern);
  // The selected file's name; empty when none is selected.
  QString FileName() const;
  int ListCount() const { return count(); }
  // Selecting by code raises onClick like the user's choice.
  void SetListIndex(int index) { setCurrentRow(index); }
  std::function<void()> onPathChange;
  std::function<void()> onClick;
  std::function<void()> onDblClick;

 private:
  void Refresh();
  QString path_;
  QString pattern_ = "*.*";
};

// Joins a folder and a name with one separator.
QString JoinPath(const QString& folder, const QString& name);
}  // namespace Tessaly
