// Templates\Layer.txt: the layer names of the UTF-8 source as Shift-JIS lines
// with CR LF, checked against the 12-byte name field and the 300-entry table.
#include "support_files.h"

#include "common/cp932.h"

#include <QFile>

#include <set>
#include <string>

namespace make_support {
namespace {

constexpr std::size_t kNameBytes = 12;
constexpr int kMaxLayers = 300;

}  // namespace

std::optional<QByteArray> MakeLayerList(const QString& sourcePath, QString* error) {
  QFile file(sourcePath);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(sourcePath, file.errorString());
    return std::nullopt;
  }
  QByteArray source = file.readAll();
  if (source.startsWith("\xEF\xBB\xBF")) source.remove(0, 3);
  QList<QByteArray> lines = source.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line end

  auto bad = [&](int lineNo, const QString& why) {
    if (error) *error = QStringLiteral("%1:%2: %3").arg(sourcePath).arg(lineNo).arg(why);
    return std::nullopt;
  };
  if (lines.isEmpty()) return bad(1, QStringLiteral("no layer names"));
  if (lines.size() > kMaxLayers) return bad(kMaxLayers + 1, QStringLiteral("more than 300 layers"));

  QByteArray out;
  std::set<std::string> seen;
  for (int n = 0; n < lines.size(); ++n) {
    QByteArray line = lines[n];
    if (line.endsWith('\r')) line.chop(1);
    const std::string utf8 = line.toStdString();
    // Blanks would be lost in the blank-padded field, so a name has none at its ends.
    if (line.trimmed().isEmpty()) return bad(n + 1, QStringLiteral("blank line"));
    if (line.trimmed() != line) return bad(n + 1, QStringLiteral("blank at the start or end of the name"));
    const std::string sjis = cp932::FromUtf8(utf8);
    if (cp932::ToUtf8(sjis) != utf8) return bad(n + 1, QStringLiteral("character outside Shift-JIS"));
    if (sjis.size() > kNameBytes)
      return bad(n + 1, QStringLiteral("name longer than %1 bytes in Shift-JIS").arg(kNameBytes));
    if (!seen.insert(sjis).second) return bad(n + 1, QStringLiteral("layer name given twice"));
    out.append(sjis.data(), static_cast<qsizetype>(sjis.size()));
    out.append("\r\n");
  }
  return out;
}

}  // namespace make_support
