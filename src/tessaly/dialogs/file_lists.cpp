/*
 * Fills three widgets with mount points, folders and files and reports changes through plain
 * callbacks. The widgets do not know each other, so their owner has to pass a new drive or folder
 * from one to the next. Each remembers what it last showed, stores the new value first and only
 * then calls back, so a handler can read the new state at once.
 */
#include "tessaly/dialogs/file_lists.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace Tessaly {
namespace {

QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool Listable(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

bool Hidden(const QString& name) { return name.startsWith('.'); }

}  // namespace

QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
  QStringList roots;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid()) roots << v.rootPath();
  // Adding the root by hand keeps the list from being empty; the duplicate this usually makes is
  // dropped next.
  roots << QDir::rootPath();
  roots.removeDuplicates();
  std::sort(roots.begin(), roots.end());  // "/" sorts first
  addItems(roots);
  // This signal comes only from the user, also when the same entry is picked again, hence the test
  // against shown_. SetDrive moves the index without it and raises onChange itself.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    if (i == shown_) return;
    shown_ = i;
    if (onChange) onChange();
  });
}

bool DriveListBox::SetDrive(const QString& drive) {
  const int i = findText(drive);
  if (i < 0) return false;
  if (i != shown_) {
    setCurrentIndex(i);
    shown_ = i;
    if (onChange) onChange();
  }
  return true;
}

void DriveListBox::ShowDriveOf(const QString& folder) {
  // The longest mount point that holds the folder.
  int best = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemText(i);
    // The added slash stops /mnt/usb from claiming /mnt/usb2. For /mnt/usb/a the roots "/", "/mnt"
    // and "/mnt/usb" all hold the folder, and the last wins with 8 characters.
    const bool holds = folder == root || folder.startsWith(root.endsWith('/') ? root : root + "/");
    if (holds && (best < 0 || root.size() > itemText(best).size())) best = i;
  }
  if (best < 0) return;
  setCurrentIndex(best);
  shown_ = best;
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
  path_ = Clean(QDir::currentPath());
  Fill();
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { SetPath(item->data(Qt::UserRole).toString()); });
}

bool DirListBox::SetPath(const QString& path) {
  if (path.isEmpty()) return false;
  const QString clean = Clean(path);
  if (!Listable(clean)) return false;
  const bool changed = clean != path_;
  path_ = clean;
  Fill();
  if (changed && onChange) onChange();
  return true;
}

void DirListBox::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
    SetPath(currentItem()->data(Qt::UserRole).toString());
    return;
  }
  QListWidget::keyPressEvent(e);
}

void DirListBox::Fill() {
  clear();
  const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
  // The chain from the root down to the folder.
  QStringList chain;
  // Walks upwards and prepends, so /home/u gives "/", "/home", "/home/u", indented by 0, 2 and 4
  // blanks; its subfolders then get 6. The second test ends the loop on a path that is its own
  // parent.
  for (QString p = path_;; p = QFileInfo(p).path()) {
    chain.prepend(p);
    if (QDir(p).isRoot() || QFileInfo(p).path() == p) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
    auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + name, this);
    item->setData(Qt::UserRole, p);
    ++depth;
  }
  // Has to run before the subfolders are added, while the last row is still the current folder.
  setCurrentRow(count() - 1);
  const QStringList subs =
      QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& s : subs) {
    if (Hidden(s)) continue;
    auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + s, this);
    item->setData(Qt::UserRole, JoinPath(path_, s));
  }
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  path_ = Clean(QDir::currentPath());
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && onClick) onClick();
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (onDblClick) onDblClick();
  });
  Refresh();
}

void FileListBox::SetPath(const QString& path) {
  const QString clean = Clean(path);
  const bool changed = clean != path_;
  path_ = clean;
  Refresh();
  if (changed && onPathChange) onPathChange();
}

void FileListBox::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  Refresh();
}

QString FileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  return item && currentRow() >= 0 ? item->text() : QString();
}

void FileListBox::Refresh() {
  // Clearing and filling can move the current row, and without the block that would reach onClick
  // as if the user had chosen a file.
  blockSignals(true);
  clear();
  QDir dir(path_);
  dir.setNameFilters({pattern_});
  dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  for (const QString& name : dir.entryList())
    if (!Hidden(name)) addItem(name);
  setCurrentRow(-1);
  blockSignals(false);
}
}  // namespace Tessaly
