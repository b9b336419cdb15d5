#include "common/path_util.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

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

bool WriteFileAtomic(std::string_view path, std::string_view bytes) {
  std::string target = Resolve(path);
  std::string tmp = target + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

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
