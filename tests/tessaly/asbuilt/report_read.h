// The report workbooks as openpyxl reads them (report_read.py: sheets,
// cells with their cached values, charts, pictures), and the comparison of
// two cached results.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "workbook_readers.h"

namespace Tessaly {
using namespace workbook_readers;

inline QJsonObject ReadReport(const QString& path) {
  QProcess p;
  p.start("/usr/bin/python3", {QString(QUENDRA_FIXTURES) + "/report_read.py", path});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QStringList Strings(const QJsonValue& v) {
  QStringList out;
  for (const QJsonValue& s : v.toArray()) out << s.toString();
  return out;
}

// Same result: numbers to 1e-9, an empty text and no value alike.
inline bool SameResult(const QJsonValue& a, const QJsonValue& b) {
  const auto blank = [](const QJsonValue& v) { return v.isNull() || (v.isString() && v.toString().isEmpty()); };
  if (blank(a) || blank(b)) return blank(a) && blank(b);
  if (a.isDouble() && b.isDouble()) return std::fabs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(a.toDouble()));
  return a == b;
}

// Every formula cell of the two readings (ours, LibreOffice's) compared by
// its cached result; the number of formulas compared.
inline int CompareCachedResults(const QString& book, const QJsonObject& ours, const QJsonObject& theirs) {
  int compared = 0;
  for (const QString& sheet : ours["cells"].toObject().keys()) {
    const QJsonObject cells = ours["cells"][sheet].toObject(), other = theirs["cells"][sheet].toObject();
    for (const QString& cell : cells.keys()) {
      const QJsonObject c = cells[cell].toObject();
      if (!c["value"].toString().startsWith('=')) continue;
      ++compared;
      EXPECT_TRUE(SameResult(c["cached"], other[cell]["cached"]))
          << QFileInfo(book).fileName().toStdString() << " " << sheet.toStdString() << "!" << cell.toStdString() << " "
          << c["value"].toString().toStdString() << ": ours "
          << QJsonDocument(QJsonArray{c["cached"]}).toJson(QJsonDocument::Compact).toStdString() << ", LibreOffice "
          << QJsonDocument(QJsonArray{other[cell]["cached"]}).toJson(QJsonDocument::Compact).toStdString();
    }
  }
  return compared;
}

// The book and LibreOffice's recalculated copy of it in loDir, read and
// compared; LibreOffice's reading.
inline QJsonObject CompareWithRecalculated(const QString& book, const QString& loDir, int& compared) {
  const QJsonObject theirs = ReadReport(QDir(loDir).filePath(QFileInfo(book).fileName()));
  compared += CompareCachedResults(book, ReadReport(book), theirs);
  return theirs;
}
}  // namespace Tessaly
