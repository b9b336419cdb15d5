#include "common/path_util.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pathutil {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string Resolve(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty()) return p;
  bool absolute = p.front() == '/';
  std::string out = absolute ? "/" : "";
  std::size_t i = absolute ? 1 : 0;
  bool stillMatching = true;
  while (i <= p.size()) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    if (!comp.empty()) {
      std::string base = out.empty() ? "." : out;
      std::string chosen = comp;
      std::error_code ec;
      if (stillMatching && comp != "." && comp != "..") {
        if (!fs::exists(fs::path(base) / comp, ec)) {
          bool found = false;
          for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (EqualNoCase(name, comp)) {
              chosen = name;
              found = true;
              break;
            }
          }
          if (!found) stillMatching = false;
        }
      }
      if (!out.empty() && out.back() != '/') out += '/';
      out += chosen;
    }
    if (j == p.size()) break;
    i = j + 1;
  }
  if (p.size() > 1 && p.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(Resolve(path), ec);
}

bool DirExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(Resolve(path), ec);
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
  std::string data;
  if (!ReadWholeFile(path, data)) return std::nullopt;
  return data;
}

bool ReadWholeFile(std::string_view path, std::string& data) {
  const std::string native = Resolve(path);
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  // A regular file is read in one call into a buffer of its size; whatever
  // follows (a file that grew, a file without a size) is read to its end.
  // Resizing a kept buffer to the size it had fills nothing.
  std::error_code ec;
  const auto size = fs::file_size(native, ec);
  data.resize(!ec ? static_cast<std::size_t>(size) : 0);
  if (!data.empty()) {
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return false;
    if (!in || in.peek() == std::ifstream::traits_type::eof()) return true;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  data += ss.str();
  return true;
}

namespace {

// A save's temporary file: the target's name, this mark and the saving
// process's id, in the target's folder.
constexpr std::string_view kTempMark = ".tmp";

std::string TempName(const std::string& target, long pid) { return target + std::string(kTempMark) + std::to_string(pid); }

// The process id a temporary file of `name` carries; 0 when it is not one of ours.
long TempOwner(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTempMark.size() || entry.substr(0, name.size()) != name ||
      entry.substr(name.size(), kTempMark.size()) != kTempMark)
    return 0;
  const std::string_view digits = entry.substr(name.size() + kTempMark.size());
  if (digits.size() > 9 || digits.front() == '0') return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Saves of this target that a kill stopped before their rename: their
// process is gone (a live one, ours or another user's, is saving still).
void RemoveLeftovers(const std::string& target) {
  const fs::path t(target);
  const std::string name = t.filename().string();
  const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> dead;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long pid = TempOwner(it->path().filename().string(), name);
    if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) dead.push_back(it->path());
  }
  for (const fs::path& p : dead) fs::remove(p, ec);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

bool SyncFolder(const std::string& target) {
  const fs::path t(target);
  const std::string folder = t.has_parent_path() ? t.parent_path().string() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // a folder that cannot be synced holds nothing to lose
  ::close(fd);
  return ok;
}

}  // namespace

void IgnoreFileSizeSignal() {
  static const bool ignored = (::signal(SIGXFSZ, SIG_IGN), true);
  (void)ignored;
}

namespace {

bool WriteAndRename(std::string_view path, std::string_view bytes, bool durable) {
  IgnoreFileSizeSignal();
  const std::string target = Resolve(path);
  RemoveLeftovers(target);
  const std::string tmp = TempName(target, ::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // On disk before the rename, so a crash after it never leaves an empty file.
  bool ok = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    return false;
  }
  // The rename itself on disk too.
  return !durable || SyncFolder(target);
}

}  // namespace

bool WriteFileAtomic(std::string_view path, std::string_view bytes) { return WriteAndRename(path, bytes, true); }

bool WriteWorkFileAtomic(std::string_view path, std::string_view bytes) { return WriteAndRename(path, bytes, false); }

void KillFile(std::string_view path) {
  std::error_code ec;
  fs::remove(Resolve(path), ec);
}

std::string FolderOf(std::string_view path) {
  std::size_t k = path.find_last_of("/\\");
  return k == std::string_view::npos ? std::string() : std::string(path.substr(0, k + 1));
}

std::string FileNameOf(std::string_view path) {
  std::size_t k = path.find_last_of("/\\");
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string ExtensionOf(std::string_view path) {
  std::string name = FileNameOf(path);
  std::size_t k = name.rfind('.');
  if (k == std::string::npos || k == 0) return std::string();
  std::string ext = name.substr(k);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace pathutil
