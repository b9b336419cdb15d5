// The session object and the hand-over of workbooks to the user.
#include "spreadsheet/application.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/path_util.h"
#include "platform/process.h"
#include "spreadsheet/lock_owner.h"
#include "spreadsheet/refused.h"

namespace spreadsheet {

namespace {
// Built on the first call, so it exists even when another file's static initialiser sets the
// folder.
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string StemOf(const std::string& path) {
  std::string name = pathutil::FileNameOf(path);
  const std::string ext = pathutil::ExtensionOf(name);
  return name.substr(0, name.size() - ext.size());
}
}  // namespace

const std::string& OutputFolder() { return Folder(); }
void SetOutputFolder(std::string folder) { Folder() = std::move(folder); }

bool IsOpenInSpreadsheetProgram(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(pathutil::Resolve(path));
  const std::string name = p.filename().string();
  std::error_code ec;
  // For Book1.xlsx this looks for ".~lock.Book1.xlsx#" and "~$Book1.xlsx". A lock file left behind
  // by a program that has ended does not count, hence the second test.
  for (const fs::path& lock : {p.parent_path() / (".~lock." + name + "#"), p.parent_path() / ("~$" + name)})
    if (fs::exists(lock, ec) && LockOwnerLives(lock.string())) return true;
  return false;
}

std::string ClaimHandOverPath(const std::string& folder, const std::string& stem, bool newWorkbook) {
  namespace fs = std::filesystem;
  // "Book1" counts on from its number; a stem without one from 1.
  std::string base = stem;
  int first = 1;
  if (newWorkbook) {
    // "Book12" gives base "Book" and first 12. A stem of digits alone gives 0 here, since npos + 1
    // wraps round, and so an empty base. Fewer than nine digits keeps stoi and the loop's upper
    // bound within int.
    const size_t digits = stem.find_last_not_of("0123456789") + 1;
    if (digits < stem.size() && stem.size() - digits < 9) first = std::stoi(stem.substr(digits));
    base = stem.substr(0, digits);
  }
  for (int n = first; n < first + 100000; ++n) {
    std::string name = stem;
    if (newWorkbook) name = base + std::to_string(n);
    else if (n > 1) name = stem + " (" + std::to_string(n) + ")";
    const std::string path = (fs::path(pathutil::Resolve(folder)) / (name + ".xlsx")).string();
    // Asked before creating, as a lock can stand beside a name whose file is no longer there.
    if (IsOpenInSpreadsheetProgram(path)) continue;
    // O_EXCL makes the test for an existing file and its creation one step, so two processes
    // cannot claim the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Only a taken name is worth another try; a missing folder or a denied permission would fail
    // for every number.
    if (errno != EEXIST) return {};
  }
  return {};
}

Application::Application() = default;
Application::~Application() = default;

Workbook& Application::WorkbooksAdd() {
  books_.push_back(Workbook::New("Book" + std::to_string(++newBooks_)));
  // The plain pointer stays valid when books_ grows, because the vector moves the unique_ptrs and
  // not the workbooks.
  active_ = books_.back().get();
  added_.push_back(active_);
  return *active_;
}

Workbook& Application::WorkbooksOpen(const std::string& path) {
  std::string error;
  auto book = Workbook::Open(pathutil::Resolve(path), error);
  // Thrown before any member changes, so a refused file leaves the session and its active workbook
  // as they were.
  if (!book) throw Refused(pathutil::FileNameOf(path) + ": " + error);
  if (book->FromTemplate()) {
    const std::string stem = StemOf(path);
    // Counted per stem: opening Invoice.xltx twice gives "Invoice1" and "Invoice2".
    book->SetName(stem + std::to_string(++templateUses_[stem]));
  } else {
    book->SetName(pathutil::FileNameOf(path));
  }
  books_.push_back(std::move(book));
  active_ = books_.back().get();
  return *active_;
}

Workbook& Application::Workbooks(int position) {
  if (position < 1 || position > WorkbookCount()) throw Refused("no workbook at position " + std::to_string(position));
  return *books_[size_t(position - 1)];
}

void Application::CloseWorkbook(Workbook& book) {
  // Taken out before the workbook is destroyed: a later one could be allocated at the same address
  // and be mistaken for an added one in Release.
  std::erase(added_, &book);
  std::erase_if(books_, [&](const std::unique_ptr<Workbook>& b) { return b.get() == &book; });
  active_ = books_.empty() ? nullptr : books_.back().get();
}

void Application::Quit() {
  // The name counters are kept, so a workbook added after Quit goes on from the last number.
  books_.clear();
  added_.clear();
  active_ = nullptr;
}

std::vector<std::string> Application::Release(std::string& error) {
  std::vector<std::string> written;
  if (!visible_) return written;
  namespace fs = std::filesystem;
  const fs::path folder(pathutil::Resolve(OutputFolder().empty() ? fs::temp_directory_path().string() : OutputFolder()));
  std::error_code ec;
  // A failure here is not reported on its own; it shows below, when no file can be claimed in the
  // folder.
  fs::create_directories(folder, ec);
  for (auto& book : books_) {
    std::string stem = book->Name();
    const std::string ext = pathutil::ExtensionOf(stem);
    // Only these endings are cut, so a dot elsewhere in a name survives. "Sales.xls" is handed
    // over as "Sales.xlsx".
    if (ext == ".xlsx" || ext == ".xltx" || ext == ".xls" || ext == ".xlt") stem.resize(stem.size() - ext.size());
    const bool added = std::find(added_.begin(), added_.end(), book.get()) != added_.end();
    const std::string path = ClaimHandOverPath(folder.string(), stem, added);
    if (path.empty()) {
      error += (error.empty() ? "" : "\n") + ("no new file could be made in " + folder.string());
      continue;
    }
    std::string why;
    if (!book->Save(path, why)) {
      // Removes the file claimed above, which would otherwise stay behind and use up the name. The
      // remaining workbooks are still tried, each failure adding a line to error.
      fs::remove(path, ec);
      error += (error.empty() ? "" : "\n") + why;
      continue;
    }
    written.push_back(path);
    platform::Processes().OpenDocument(QString::fromStdString(path));
  }
  return written;
}

}  // namespace spreadsheet
