/*
 * Keeps named sections of key=value text in one file and hands them out as strings, numbers or
 * Booleans. Reads pass through Load, which parses the file again only when its stamp differs from
 * the cached one, and then search the cached store in place. Writes pass through Modify, which
 * takes a lock file, edits a copy of the store, replaces the file and then updates the cache.
 * Reads and writes share that single cache, so a reference into it holds only until the next load
 * or write.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/atomic_file.h"

namespace platform {
namespace {

struct Entry {
  QString key;
  QString value;
};
struct Section {
  QString name;
  std::vector<Entry> entries;
};
using Store = std::vector<Section>;

// Values are stored escaped so that line breaks and leading blanks survive.
QString Escape(const QString& v) {
  QString out;
  for (QChar c : v) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Consumes a backslash together with the character after it, so an escaped backslash followed by
// the letter n comes back as those two characters and not as a line break. A single backslash at
// the very end is kept.
QString Unescape(const QString& v) {
  QString out;
  for (int i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      QChar n = v[++i];
      out += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

Store Parse(const QByteArray& bytes) {
  Store store;
  const QStringList lines = QString::fromUtf8(bytes).split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.startsWith('[') && line.endsWith(']')) {
      store.push_back({line.mid(1, line.size() - 2), {}});
    } else if (!store.empty()) {
      int eq = line.indexOf('=');
      // The first '=' divides the line, so a value may contain more of them but a key may not.
      // Lines with no key or no '=' are dropped, as are lines before the first section, and the
      // next write leaves them out of the file.
      if (eq > 0) store.back().entries.push_back({line.left(eq), Unescape(line.mid(eq + 1))});
    }
  }
  return store;
}

QByteArray Serialize(const Store& store) {
  QByteArray out;
  for (const Section& s : store) {
    out += '[' + s.name.toUtf8() + "]\n";
    for (const Entry& e : s.entries) out += e.key.toUtf8() + '=' + Escape(e.value).toUtf8() + '\n';
    out += '\n';
  }
  return out;
}

// A template so that a const store yields a const pointer and a writable one a writable pointer.
// The front() call is only a type expression and is not run on an empty store. The first match
// wins, and adding a section can invalidate the result.
template <typename S>
auto FindSection(S& store, const QString& name) -> decltype(&store.front()) {
  for (auto& s : store)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

template <typename S>
auto FindEntry(S& s, const QString& key) -> decltype(&s.entries.front()) {
  for (auto& e : s.entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// The file is small; a cache keyed by path, size and time spares re-parsing
// on the many reads of a window's load.
// Every write renames a new file into place, so the inode changes with it.
struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path) {
  struct stat st;
  FileStamp f;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return f;
  f.exists = true;
  f.inode = st.st_ino;
  f.size = st.st_size;
  f.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return f;
}

struct Cache {
  QString path;
  FileStamp stamp;
  Store store;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The file's settings as the cache holds them; empty when there is no file.
// Reads look them up in place: a window's load reads hundreds of keys.
const Store& Load(const QString& path) {
  static const Store none;
  Cache& cache = TheCache();
  // Taken before the file is read: if another program replaces the file in between, the cached
  // stamp is the older one and the next call parses again.
  FileStamp stamp = StampOf(path);
  if (!stamp.exists) return none;
  if (cache.path == path && cache.stamp == stamp) return cache.store;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return none;
  cache.store = Parse(f.readAll());
  cache.path = path;
  cache.stamp = stamp;
  return cache.store;
}

// The change callback edits the store and returns whether anything differs. False skips the write
// and still counts as success; Modify itself fails only when the lock or the write fails.
template <typename Change>
bool Modify(Change change) {
  const QString path = SettingsFilePath();
  // The lock file lies in the same folder, so the folder has to exist before locking.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QLockFile lock(path + ".lock");
  lock.setStaleLockTime(5000);
  if (!lock.tryLock(5000)) return false;
  // Loaded under the lock, so that what other programs have just written is carried over. Being a
  // copy, it leaves the cache untouched if the write fails.
  Store store = Load(path);
  if (!change(store)) return true;
  if (!WriteFileAtomic(path, Serialize(store))) return false;
  Cache& cache = TheCache();
  cache.path = path;
  // Stamped while the lock is still held, so the next read recognises this write and needs no
  // parsing.
  cache.stamp = StampOf(path);
  cache.store = std::move(store);
  return true;
}

}  // namespace

QString SettingsFilePath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return base + "/QuendraCAD/QuendraCAD.ini";
}

QString GetSetting(const QString& section, const QString& key) {
  const Store& store = Load(SettingsFilePath());
  const Section* s = FindSection(store, section);
  if (!s) return QString();
  const Entry* e = FindEntry(*s, key);
  return e ? e->value : QString();
}

double TextToNumber(const QString& text) {
  // Like the system's Val(): the leading number, blanks skipped, 0 when none.
  QString t = text.trimmed();
  int i = 0;
  QString num;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
  bool dot = false, digits = false;
  for (; i < t.size(); ++i) {
    if (t[i].isDigit()) {
      num += t[i];
      digits = true;
    } else if (t[i] == '.' && !dot) {
      num += t[i];
      dot = true;
    } else {
      break;
    }
  }
  // The exponent counts only when digits follow it: "1.5e3mm" gives 1500, while "12em" gives 12.
  if (digits && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    QString exp = "e";
    int j = i + 1;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) exp += t[j++];
    int start = j;
    while (j < t.size() && t[j].isDigit()) exp += t[j++];
    if (j > start) num += exp;
  }
  if (!digits) return 0.0;
  bool ok = false;
  double v = num.toDouble(&ok);
  return ok ? v : 0.0;
}

bool TextToBool(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool good = true;
  bool value = false;
  if (t.compare("True", Qt::CaseInsensitive) == 0) value = true;
  else if (t.compare("False", Qt::CaseInsensitive) == 0) value = false;
  else {
    bool num = false;
    // The whole text must be a number here, unlike in TextToNumber: "1x" is rejected, and "2"
    // counts as true.
    double d = t.toDouble(&num);
    if (num) value = d != 0.0;
    else good = false;
  }
  if (ok) *ok = good;
  return good && value;
}

double GetSettingNumber(const QString& section, const QString& key) {
  return TextToNumber(GetSetting(section, key));
}

bool GetSettingBool(const QString& section, const QString& key) {
  return TextToBool(GetSetting(section, key));
}

namespace {

// Puts one value into the store; false when it holds that value already.
bool Put(Store& store, const SettingWrite& w) {
  Section* s = FindSection(store, w.section);
  if (!s) {
    store.push_back({w.section, {}});
    // Fetched after the push, which may have moved the sections.
    s = &store.back();
  }
  if (Entry* e = FindEntry(*s, w.key)) {
    // The value is compared exactly, though the key was found without regard to case; an existing
    // key keeps its spelling in the file.
    if (e->value == w.value) return false;
    e->value = w.value;
  } else {
    s->entries.push_back({w.key, w.value});
  }
  return true;
}

}  // namespace

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
  return Modify([&](Store& store) { return Put(store, {section, key, value}); });
}

bool SaveSettings(const std::vector<SettingWrite>& writes) {
  // Values already in the file take no lock.
  const bool same = std::all_of(writes.begin(), writes.end(),
                                [](const SettingWrite& w) { return GetSetting(w.section, w.key) == w.value; });
  // A missing key reads as empty, so an empty value for it counts as already there.
  if (same) return true;
  return Modify([&](Store& store) {
    bool changed = false;
    // The |= runs Put for each write; a short-circuiting || would stop storing after the first
    // change.
    for (const SettingWrite& w : writes) changed |= Put(store, w);
    return changed;
  });
}

bool DeleteSetting(const QString& section, const QString& key) {
  return Modify([&](Store& store) {
    Section* s = FindSection(store, section);
    if (!s) return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
      if (it->key.compare(key, Qt::CaseInsensitive) == 0) {
        // Returns at once because the erase invalidates the iterator. The section stays even when
        // this was its last entry.
        s->entries.erase(it);
        return true;
      }
    }
    return false;
  });
}

}  // namespace platform
