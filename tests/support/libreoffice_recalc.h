// LibreOffice as the independent program that recalculates the workbooks we
// write: found on the path and run headless with a profile of its own that
// recalculates every OOXML file it loads.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

inline QString Soffice() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

// Converts the files into outDir with the filter ("xlsx", "csv:…"), the
// profile kept under workDir; false with LibreOffice's complaint in error.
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
