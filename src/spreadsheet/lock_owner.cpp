// The liveness test of spreadsheet lock files, read from /proc.
#include "spreadsheet/lock_owner.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace spreadsheet {

namespace {

namespace fs = std::filesystem;

// The fields of LibreOffice's lock entry; a backslash takes the next character as it stands.
std::vector<std::string> LockFields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) fields.back() += text[++i];
    else if (c == ',') fields.emplace_back();
    else if (c == ';') break;
    else fields.back() += c;
  }
  return fields;
}

std::string PercentDecoded(const std::string& url) {
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && isxdigit((unsigned char)url[i + 1]) && isxdigit((unsigned char)url[i + 2])) {
      out += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::optional<std::vector<std::string>> NulSeparated(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == '\0') {
      if (i > start) items.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  return items;
}

enum class Holds { No, Yes, Unknown };

// Whether process dir runs LibreOffice on that profile; its own profile is
// the -env:UserInstallation argument, else the default under its config folder.
Holds RunsOnProfile(const fs::path& dir, const std::string& profile) {
  const auto args = NulSeparated(dir / "cmdline");
  // Gone since the listing, or exiting (its memory, and with it its arguments
  // and environment, already let go): it holds nothing any more.
  if (!args || args->empty()) return Holds::No;
  const std::string flag = "-env:UserInstallation=";
  for (const auto& a : *args)
    if (a.rfind(flag, 0) == 0) return PercentDecoded(a.substr(flag.size())) == profile ? Holds::Yes : Holds::No;
  const auto env = NulSeparated(dir / "environ");
  if (!env) return Holds::Unknown;
  std::string config, home;
  for (const auto& e : *env) {
    if (e.rfind("XDG_CONFIG_HOME=", 0) == 0) config = e.substr(16);
    else if (e.rfind("HOME=", 0) == 0) home = e.substr(5);
  }
  if (config.empty()) {
    if (home.empty()) return Holds::Unknown;
    config = home + "/.config";
  }
  return PercentDecoded("file://" + config + "/libreoffice/4") == profile ? Holds::Yes : Holds::No;
}

}  // namespace

bool LockOwnerLives(const std::string& lockPath) {
  const std::string name = fs::path(lockPath).filename().string();
  if (name.rfind(".~lock.", 0) != 0) return true;
  std::ifstream in(lockPath, std::ios::binary);
  if (!in) return true;
  std::string text(4096, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  const auto fields = LockFields(text);
  if (fields.size() < 5 || fields[1].empty() || fields[2].empty() || fields[4].empty()) return true;

  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return true;
  if (fields[2] != host) return false;
  const passwd* owner = getpwnam(fields[1].c_str());
  if (!owner) return true;
  const uid_t uid = owner->pw_uid;
  const std::string profile = PercentDecoded(fields[4]);

  std::error_code ec;
  bool unsure = false;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0 || st.st_uid != uid) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    if (!std::getline(comm, command) || command != "soffice.bin") continue;
    const Holds holds = RunsOnProfile(entry.path(), profile);
    if (holds == Holds::Yes) return true;
    if (holds == Holds::Unknown) unsure = true;
  }
  // No process list to read: nothing proves the lock stale.
  if (ec) return true;
  return unsure;
}

}  // namespace spreadsheet
