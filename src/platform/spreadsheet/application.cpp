// The session object and the hand-over of workbooks to the user.
#include "platform/spreadsheet/application.h"

#include <QString>

#include <filesystem>

#include "common/path_util.h"
#include "platform/process.h"
#include "platform/spreadsheet/refused.h"

namespace spreadsheet {

namespace {
std::string& Folder() {
  static std::string folder;
  return folder;
}

// Drops folder and extension: "plans/Offer.xltx" gives "Offer".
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
  // Looks beside the workbook for either of two lock file names; for Book1.xlsx these are
  // ".~lock.Book1.xlsx#" and "~$Book1.xlsx". A file system error counts as not open.
  return fs::exists(p.parent_path() / (".~lock." + name + "#"), ec) || fs::exists(p.parent_path() / ("~$" + name), ec);
}

Application::Application() = default;
Application::~Application() = default;

Workbook& Application::WorkbooksAdd() {
  // Closing a workbook does not turn the counter back, so a later new one gets a fresh name.
  books_.push_back(Workbook::New("Book" + std::to_string(++newBooks_)));
  active_ = books_.back().get();
  return *active_;
}

Workbook& Application::WorkbooksOpen(const std::string& path) {
  std::string error;
  auto book = Workbook::Open(pathutil::Resolve(path), error);
  if (!book) throw Refused(pathutil::FileNameOf(path) + ": " + error);
  if (book->FromTemplate()) {
    const std::string stem = StemOf(path);
    // Counted per stem: opening Offer.xltx twice gives Offer1 and Offer2.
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
  // Destroys the workbook, so the caller's reference is dead afterwards. The last one left becomes
  // active, whichever was active before.
  std::erase_if(books_, [&](const std::unique_ptr<Workbook>& b) { return b.get() == &book; });
  active_ = books_.empty() ? nullptr : books_.back().get();
}

void Application::Quit() {
  books_.clear();
  active_ = nullptr;
}

std::vector<std::string> Application::Release(std::string& error) {
  std::vector<std::string> written;
  // A session that was not made visible hands nothing over and writes no file.
  if (!visible_) return written;
  namespace fs = std::filesystem;
  const fs::path folder(pathutil::Resolve(OutputFolder().empty() ? fs::temp_directory_path().string() : OutputFolder()));
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (auto& book : books_) {
    std::string stem = book->Name();
    const std::string ext = pathutil::ExtensionOf(stem);
    // Only these endings are cut, so a name like "Plan v1.2" keeps its ".2".
    if (ext == ".xlsx" || ext == ".xltx" || ext == ".xls" || ext == ".xlt") stem.resize(stem.size() - ext.size());
    std::string path = (folder / (stem + ".xlsx")).string();
    // Tests only whether the target is open, not whether it exists. With Offer.xlsx open the next
    // candidate is "Offer (2).xlsx", then "Offer (3).xlsx".
    for (int n = 2; IsOpenInSpreadsheetProgram(path); ++n) path = (folder / (stem + " (" + std::to_string(n) + ").xlsx")).string();
    std::string why;
    if (!book->Save(path, why)) {
      // One failed save does not stop the others; the messages are joined by line breaks after
      // whatever text the caller passed in.
      error += (error.empty() ? "" : "\n") + why;
      continue;
    }
    written.push_back(path);
    // The path is already listed as written, whether or not the desktop manages to open it.
    platform::Processes().OpenDocument(QString::fromStdString(path));
  }
  return written;
}

}  // namespace spreadsheet
