// The independent readers of the workbooks we write: openpyxl through
// Debian's python3, and LibreOffice headless recalculating them into one
// csv file per sheet with a profile of its own. Each test skips when its
// reader is not installed.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

#include <string>
#include <vector>

namespace workbook_readers {

inline bool HasOpenpyxl() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import openpyxl"});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QString Soffice() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

// The sheets in order with the active one, and per sheet its cells (see openpyxl_read.py).
inline QJsonObject ReadWithOpenpyxl(const std::string& path) {
  QProcess p;
  p.start("/usr/bin/python3", {QString(QUENDRA_FIXTURES) + "/openpyxl_read.py", QString::fromStdString(path)});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QStringList CsvFields(const QString& line) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
      else if (ch == '"') quoted = false;
      else field += ch;
    } else if (ch == '"') quoted = true;
    else if (ch == ',') fields << field, field.clear();
    else field += ch;
  }
  fields << field;
  return fields;
}

// Converts the files into outDir with the filter ("xlsx", "csv:…"),
// recalculated on load, the profile kept under workDir; false with
// LibreOffice's complaint in error.
inline bool ConvertRecalculated(const QString& soffice, const QString& workDir, const QString& filter,
                                const QStringList& files, const QString& outDir, std::string& error) {
  const QString profile = QDir(workDir).filePath("profile");
  QDir().mkpath(profile + "/user");
  QFile xcu(profile + "/user/registrymodifications.xcu");
  if (!xcu.open(QIODevice::WriteOnly)) return error = "no profile", false;
  xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
  xcu.close();
  QProcess lo;
  lo.start(soffice, QStringList{"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--convert-to",
                                filter, "--outdir", outDir} +
                        files);
  if (!lo.waitForFinished(180000)) return error = "LibreOffice did not finish", false;
  if (lo.exitCode() != 0) return error = lo.readAllStandardError().toStdString(), false;
  return true;
}

// Every sheet of the workbooks, recalculated on load, as csv files
// "STEM-SHEET.csv" in outDir; the run's error text, "" when it went through.
inline std::string RecalculateWithLibreOffice(const QString& soffice, const QString& workDir, const QString& outDir,
                                              const QStringList& workbooks) {
  std::string error;
  ConvertRecalculated(soffice, workDir, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                      workbooks, outDir, error);
  return error;
}

// The rows of one csv file LibreOffice wrote.
inline std::vector<QStringList> ReadCsv(const QString& path) {
  std::vector<QStringList> rows;
  QFile csv(path);
  if (!csv.open(QIODevice::ReadOnly)) return rows;
  QTextStream in(&csv);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) rows.push_back(CsvFields(in.readLine()));
  return rows;
}

}  // namespace workbook_readers
