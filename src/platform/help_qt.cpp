// Help pages on Qt: the HTML page of a help file in the program's help window.
#include "platform/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/app_paths.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

// "Tessaly.hlp" becomes "Tessaly.html"; a name with another ending keeps it, so "guide.txt"
// becomes "guide.txt.html".
QString PageName(const QString& helpFile) {
  QString page = helpFile;
  if (page.endsWith(".hlp", Qt::CaseInsensitive)) page.chop(4);
  return page + ".html";
}

// The three requests differ only in the anchor they pass to Show, which reuses one window for as
// long as it stays open.
class QtHelp : public HelpService {
 public:
  ~QtHelp() override {
    // The window cannot outlive the application it belongs to.
    if (window_ && QCoreApplication::instance()) delete window_.data();
  }

  bool ShowContents(const QString& helpFile, QString* error) override { return Show(helpFile, QString(), error); }
  bool ShowTopic(const QString& helpFile, int topic, QString* error) override {
    return Show(helpFile, "topic" + QString::number(topic), error);
  }
  bool ShowIndex(const QString& helpFile, QString* error) override { return Show(helpFile, "index", error); }

 private:
  bool Show(const QString& helpFile, const QString& anchor, QString* error) {
    // The page is looked up before the window is touched, so a failed request leaves an open help
    // page as it was.
    const QString page = HelpPagePath(helpFile);
    if (page.isEmpty()) {
      if (error) *error = MissingHelpText(helpFile);
      return false;
    }
    if (!window_) {
      window_ = new QTextBrowser;
      window_->setObjectName("HelpWindow");
      // Closing deletes the window and the QPointer turns null by itself, so the next request
      // builds a new one.
      window_->setAttribute(Qt::WA_DeleteOnClose);
      window_->setOpenExternalLinks(true);
      window_->resize(760, 640);
    }
    QUrl url = QUrl::fromLocalFile(page);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    window_->setSource(url);
    // Read after setSource, because the title comes from the page just loaded. A page without one
    // shows its file name, "Tessaly" for "Tessaly.html".
    const QString title = window_->documentTitle();
    window_->setWindowTitle(title.isEmpty() ? QFileInfo(page).completeBaseName() : title);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
  }

  QPointer<QTextBrowser> window_;
};

}  // namespace

HelpService& Help() { return CurrentService<HelpService>(CreateQtHelpService); }

void SetHelpService(std::shared_ptr<HelpService> service) { InstallService(std::move(service)); }
std::shared_ptr<HelpService> CreateQtHelpService() { return std::make_shared<QtHelp>(); }

QString HelpPagePath(const QString& helpFile) {
  // Backslashes are turned into slashes for this test, so "..\help\a.hlp" counts as relative too.
  // A bare "Tessaly.hlp" also gives an empty path, and callers must therefore pass the full one.
  if (helpFile.isEmpty() || QDir::isRelativePath(QDir::fromNativeSeparators(helpFile).replace('\\', '/')))
    return QString();
  const QString page = ResolvePath(PageName(helpFile));
  return QFileInfo(page).isFile() ? page : QString();
}

QString MissingHelpText(const QString& helpFile) {
  // Only the last part of the path is named, and as the page: "/opt/help\Tessaly.hlp" is reported
  // as "Tessaly.html".
  const QString name = QFileInfo(QString(PageName(helpFile)).replace('\\', '/')).fileName();
  return "ヘルプ ファイル " + name + " が見つかりません。";
}

}  // namespace platform
