// The as-built report run on the generated templates with scripted boxes
// and sketches: sheets filled from a few rows, the run, and what the
// template's placeholders looked like.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/app_path.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "platform/metafile/emf_writer.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/report_driver.h"

namespace Tessaly {
struct SpecRow {
  std::string name, upper, lower, unit;
};
struct StationRow {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // design, measured per spec
};

class ReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    savedAppPath = AppPath;
    AppPath = std::string(QUENDRA_DIST) + "/";
    boxes = std::make_shared<platform::ScriptedMessageBoxes>();
    platform::SetMessageBoxService(boxes);
    UseForm(0);
    input.Chart.SketchMode.fill(0);
    sketches.CurrentDrawing = [this] {
      ++drawings;
      return SketchEmf();
    };
    sketches.DrawingFile = [this](const std::string& path) {
      files.push_back(path);
      return path == "bad.kzc" ? std::string() : SketchEmf();
    };
  }
  void TearDown() override {
    for (const auto& f : boxes->failures) ADD_FAILURE() << f.toStdString();
    platform::SetMessageBoxService(nullptr);
    AppPath = savedAppPath;
  }

  // Form type 0-4 with the station grid the chart window gives it.
  void UseForm(int index) {
    input.FormIndex = index;
    input.FormItem = Dekigata::FormTypes[size_t(index)].Item;
    input.StationGridRows = index == 0 ? 15 : 10;
  }
  // Specs and stations of sheet s, the differences as the window computes them.
  void FillSheet(int s, const std::vector<SpecRow>& specs, const std::vector<StationRow>& stations) {
    Dekigata::ChartData& d = input.Chart;
    for (size_t k = 1; k <= specs.size(); ++k) {
      const SpecRow& spec = specs[k - 1];
      d.SpecData(s, int(k), 1) = spec.name;
      d.SpecData(s, int(k), 2) = spec.upper;
      d.SpecData(s, int(k), 3) = spec.lower;
      d.SpecData(s, int(k), 4) = spec.unit;
    }
    for (size_t r = 1; r <= stations.size(); ++r) {
      const StationRow& station = stations[r - 1];
      d.StationData(s, int(r), 1) = station.name;
      for (size_t k = 1; k <= station.values.size(); ++k) {
        const auto& [design, measured] = station.values[k - 1];
        d.StationData(s, int(r), Dekigata::DesignColumn(int(k))) = design;
        d.StationData(s, int(r), Dekigata::MeasuredColumn(int(k))) = measured;
        d.StationData(s, int(r), Dekigata::DifferenceColumn(int(k))) =
            Dekigata::DifferenceText(design, measured, !input.DesignMinusMeasured);
      }
    }
  }
  struct Place {
    double left = 0, top = 0, width = 0;
  };
  // A shape of the current form's template as the template holds it.
  Place TemplateShape(int sheet, const std::string& name) {
    std::string error;
    auto book = spreadsheet::Workbook::Open(pathutil::Resolve(Dekigata::TemplatePath(input)), error);
    EXPECT_TRUE(book) << error;
    if (!book) return {};
    const spreadsheet::Shape shape = book->Sheets(sheet).Shapes(name);
    return {shape.Left(), shape.Top(), shape.Width()};
  }
  spreadsheet::Workbook* Run() { return Dekigata::ExportToExcel(input, excel, sketches); }
  // The run saved at path ("" when it made no workbook); the session and
  // the input start afresh for the next one.
  QString SaveRun(const QString& path) {
    spreadsheet::Workbook* book = Run();
    EXPECT_NE(book, nullptr);
    if (!book) return {};
    std::string error;
    EXPECT_TRUE(book->Save(path.toStdString(), error)) << error;
    excel.Quit();
    input = Dekigata::ReportInput();
    input.Chart.SketchMode.fill(0);
    return path;
  }

  // A small picture of its own: a blue ellipse on a 60 x 40 mm frame.
  static std::string SketchEmf() {
    using namespace metafile;
    ReferenceDevice device;
    EmfWriter w(RectL{0, 0, 6000, 4000}, device, "sketch");
    w.SelectObject(w.CreatePen(Gdi::PsSolid, 1, 0xFF0000));
    w.Ellipse(RectL{0, 0, 226, 151});
    const QByteArray bytes = w.Finish();
    return std::string(bytes.constData(), size_t(bytes.size()));
  }

  Dekigata::ReportInput input;
  Dekigata::SketchRecorder sketches;
  spreadsheet::Application excel;
  std::shared_ptr<platform::ScriptedMessageBoxes> boxes;
  int drawings = 0;
  std::vector<std::string> files;
  std::string savedAppPath;
};
}  // namespace Tessaly
