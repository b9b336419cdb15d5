// Counts the times a file is put in place by a rename (a whole rewrite) and
// the times its lock file is made, while the counter lives (Linux inotify).
#pragma once

#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

class FileRewrites {
 public:
  explicit FileRewrites(const QString& path)
      : name_(QFileInfo(path).fileName().toStdString()), lock_(name_ + ".lock") {
    fd_ = inotify_init1(IN_NONBLOCK);
    if (fd_ >= 0) inotify_add_watch(fd_, QFileInfo(path).absolutePath().toLocal8Bit().constData(), IN_MOVED_TO | IN_CREATE);
  }
  ~FileRewrites() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileRewrites(const FileRewrites&) = delete;
  FileRewrites& operator=(const FileRewrites&) = delete;

  bool Watching() const { return fd_ >= 0; }
  int Rewrites() { return Drain(), rewrites_; }
  int Locks() { return Drain(), locks_; }

 private:
  void Drain() {
    alignas(inotify_event) char buf[8192];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        const std::string name = e->len ? std::string(e->name) : std::string();
        if ((e->mask & IN_MOVED_TO) && name == name_) ++rewrites_;
        if ((e->mask & IN_CREATE) && name == lock_) ++locks_;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
  }
  std::string name_, lock_;
  int fd_ = -1;
  int rewrites_ = 0, locks_ = 0;
};
