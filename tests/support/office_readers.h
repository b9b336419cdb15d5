// The independent readers of the workbooks we write: Debian's python3 with
// openpyxl, and LibreOffice headless recalculating them into csv files.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace office_readers {

inline bool HasOpenpyxl() {
  QProcess p;
  p.start("/usr/bin/python3", {"-c", "import openpyxl"});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// LibreOffice's program; "" when it is not installed.
inline QString Soffice() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

// The fields of a csv line, quotes taken off.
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

// Converts the workbooks to csv files of every sheet in outDir, in a profile
// of its own under profile that recalculates every OOXML file it loads.
// Empty on success, else what went wrong.
inline QString ConvertToCsv(const QString& soffice, const QString& profile, const QString& outDir,
                            const QStringList& workbooks) {
  QDir().mkpath(profile + "/user");
  QFile xcu(profile + "/user/registrymodifications.xcu");
  if (!xcu.open(QIODevice::WriteOnly)) return "cannot write the profile";
  xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
  xcu.close();
  QProcess lo;
  lo.start(soffice, QStringList{"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                                "--outdir", outDir} +
                        workbooks);
  if (!lo.waitForFinished(180000)) return "LibreOffice did not finish";
  if (lo.exitCode() != 0) return QString::fromUtf8(lo.readAllStandardError());
  return {};
}

}  // namespace office_readers
