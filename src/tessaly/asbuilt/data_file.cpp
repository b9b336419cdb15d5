/*
 * Turns the chart into a text of one value a line and back, and moves that text to and from disk.
 * Lines carry no keys, so the encoder and the decoder must name the same values in the same order;
 * a change in one needs its match in the other. Saving encodes once and writes the bytes to the
 * autosave file and then the chosen target. Loading decodes into local copies, hands them over
 * after the last block has passed, and then stores the titles in the settings or warns the user.
 */
#include "tessaly/asbuilt/data_file.h"

#include <QString>
#include <vector>

#include "common/app_path.h"
#include "common/calsub.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "tessaly/asbuilt/line_text.h"
#include "tessaly/engine/whole_number.h"

namespace Tessaly {
namespace Dekigata {

namespace {

// The lines of a file handed out in order; running past the end marks the
// file as damaged instead of reading on.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool Next(std::string& line) {
    // The position stays at the end once reached, so each later read fails as well and a truncated
    // file cannot yield made-up values.
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  bool Number(double& value) {
    std::string line;
    // The fit test comes before the conversion; a refused line is consumed all the same, which is
    // harmless because the decoder gives up at the first failure.
    if (!Next(line) || !CalSub::LeadingNumberFits(line)) return false;
    value = CalSub::LeadingNumber(line);
    return true;
  }
  // A value line: its text as it stands, refused when its number does not
  // fit a double, as nothing could show or compute it.
  bool Value(std::string& text) { return Next(text) && CalSub::LeadingNumberFits(text); }
  // A count held within 0 and limit; anything else is damage.
  bool Count(int limit, int& value) {
    double v = 0;
    if (!Number(v)) return false;
    value = Cad::ToInt16(v);
    // The limit itself is allowed. Callers use the value as a loop bound over fixed arrays, so
    // this test is what keeps their indexes in range.
    return value >= 0 && value <= limit;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

void ShowWarning(const char* text, const char* title) {
  platform::MsgBox(QString::fromUtf8(text), platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromUtf8(title));
}

}  // namespace

// The counts index data directly and are not clamped here, so they must lie within the array
// limits, with at least one sheet for the decoder to accept the result. No value may hold a line
// break, since that would shift all lines after it.
std::string EncodeDataFile(const ChartHeader& h, const ChartData& data, const ChartCounts& counts) {
  std::vector<std::string> out = {ChartTitleLine, "Vesion", "3.0", "書式", NumberLine(h.FormIndex), "", h.Heading};
  for (int n = 0; n < TitleRows; ++n) {
    out.push_back(h.TitleLabels[n]);
    out.push_back(h.TitleValues[n]);
  }
  out.push_back(NumberLine(h.MeasuredMinusDesign ? 1 : 0));
  out.push_back(h.DigitFormat);
  out.push_back(NumberLine(counts.SheetCount));
  const int r = counts.SpecRows, m = counts.StationRows;
  for (int s = 1; s <= counts.SheetCount; ++s) {
    const int sheet = s - 1;
    out.push_back("Sheet" + std::to_string(s));
    out.push_back(NumberLine(data.SketchMode[sheet]));
    out.push_back(data.SketchFile[sheet]);
    out.push_back(NumberLine(r));
    for (int row = 1; row <= r; ++row)
      for (int c = 1; c <= 4; ++c) out.push_back(data.SpecData(sheet, row, c));
    out.push_back(NumberLine(m));
    for (int i = 1; i <= m; ++i) {
      out.push_back(data.StationData(sheet, i, 1));
      for (int j = 1; j <= r; ++j) {
        // A spec without a name still gets its lines, left blank, so a station takes the same
        // number of lines whichever specs are named. Old values under an unnamed spec are thereby
        // dropped from the file.
        const bool named = !data.SpecData(sheet, j, 1).empty();
        for (int c = DesignColumn(j); c <= DifferenceColumn(j); ++c)
          out.push_back(named ? data.StationData(sheet, i, c) : std::string());
      }
    }
  }
  return JoinLines(out);
}

// Fails at the first line that does not fit, touching neither data nor out until the end.
ReadResult DecodeDataFile(std::string_view bytes, ChartData& data, DecodedChart& out) {
  LineReader in(SplitLines(bytes));
  std::string line;
  if (!in.Next(line) || line != ChartTitleLine) return ReadResult::NotAChart;
  double version = 0;
  // The label before the number is skipped unchecked, so its spelling in the file does not matter.
  if (!in.Next(line) || !in.Number(version)) return ReadResult::Damaged;
  if (version != 3) return ReadResult::WrongVersion;

  DecodedChart read;
  ChartHeader& h = read.Header;
  int form = 0;
  // Takes three lines: a label, the form index from 0 to FormTypeCount - 1, and the blank line the
  // encoder puts before the heading.
  if (!in.Next(line) || !in.Count(FormTypeCount - 1, form) || !in.Next(line)) return ReadResult::Damaged;
  h.FormIndex = static_cast<i16>(form);
  if (!in.Next(h.Heading)) return ReadResult::Damaged;
  for (int n = 0; n < TitleRows; ++n)
    if (!in.Next(h.TitleLabels[n]) || !in.Next(h.TitleValues[n])) return ReadResult::Damaged;
  double sign = 0;
  if (!in.Number(sign) || !in.Next(h.DigitFormat)) return ReadResult::Damaged;
  h.MeasuredMinusDesign = sign == 1;

  int blocks = 0;
  if (!in.Count(SheetSlots, blocks) || blocks < 1) return ReadResult::Damaged;
  read.Counts.SheetCount = static_cast<i16>(blocks);

  // Starting from the present chart, not an empty one, is what lets a file with 3 sheet blocks
  // leave the sheets after the third as they were.
  ChartData next = data;
  for (int sheet = 0; sheet < blocks; ++sheet) {
    double mode = 0;
    int r = 0, m = 0;
    if (!in.Next(line) || !in.Number(mode) || !in.Next(next.SketchFile[sheet]) || !in.Count(MaxSpecRows, r))
      return ReadResult::Damaged;
    next.SketchMode[sheet] = Cad::ToInt16(mode);
    for (int row = 1; row <= r; ++row)
      for (int c = 1; c <= 4; ++c) {
        std::string& text = next.SpecData(sheet, row, c);
        // Columns 2 and 3 are held to the number test, while 1 and 4 are taken as plain text.
        if (!(c == 2 || c == 3 ? in.Value(text) : in.Next(text))) return ReadResult::Damaged;
      }
    if (!in.Count(MaxStationRows, m)) return ReadResult::Damaged;
    for (int i = 1; i <= m; ++i) {
      if (!in.Next(next.StationData(sheet, i, 1))) return ReadResult::Damaged;
      for (int j = 1; j <= r; ++j) {
        // Looks at the name just read for this block, not the one in data; this works because the
        // specs come before the stations in the file.
        const bool named = !next.SpecData(sheet, j, 1).empty();
        for (int c = DesignColumn(j); c <= DifferenceColumn(j); ++c) {
          // Read and checked even for an unnamed spec, whose value is then dropped. Skipping the
          // read would put every later value in the wrong cell.
          if (!in.Value(line)) return ReadResult::Damaged;
          next.StationData(sheet, i, c) = named ? line : std::string();
        }
      }
    }
    // Each block overwrites the counts of the one before. The encoder writes the same two counts
    // for every sheet, so in its files the last block speaks for all.
    read.Counts.SpecRows = static_cast<i16>(r);
    read.Counts.StationRows = static_cast<i16>(m);
  }
  // Reached only when every block has been read. Lines left over after the last block are not
  // looked at.
  data = std::move(next);
  out = std::move(read);
  return ReadResult::Read;
}

std::string AutosavePath() { return AppPath + AutosaveFileName; }

bool SaveDataFile(const std::string& target, const ChartHeader& header, const ChartData& data,
                  const ChartCounts& counts) {
  const std::string bytes = EncodeDataFile(header, data, counts);
  // The autosave file goes first: if it fails, target is not tried, and if target fails, the
  // autosave file already holds the new chart.
  for (const std::string& path : {AutosavePath(), target}) {
    if (path.empty()) continue;
    if (!WriteFileReplacing(path, bytes)) {
      TellNotSaved(path);
      return false;
    }
  }
  return true;
}

ReadResult LoadDataFile(const std::string& path, ChartData& data, DecodedChart& out) {
  const auto bytes = ReadAppFile(path);
  if (!bytes) return ReadResult::Missing;
  const ReadResult result = DecodeDataFile(*bytes, data, out);
  switch (result) {
    case ReadResult::Read: {
      // Handed over in one call, 1 + 2 x TitleRows entries. The setting names count from 1, the
      // arrays from 0. Only this case may use out, as the others leave it unfilled.
      std::vector<platform::SettingWrite> titles{{"Dekigata", "HTitle", QString::fromStdString(out.Header.Heading)}};
      for (int n = 0; n < TitleRows; ++n) {
        titles.push_back({"Dekigata", QString("Title1_%1").arg(n + 1), QString::fromStdString(out.Header.TitleLabels[n])});
        titles.push_back({"Dekigata", QString("Title2_%1").arg(n + 1), QString::fromStdString(out.Header.TitleValues[n])});
      }
      platform::SaveSettings(titles);
      break;
    }
    case ReadResult::WrongVersion:
      ShowWarning(WrongVersionMessage, DataFileBoxTitle);
      break;
    case ReadResult::NotAChart:
    case ReadResult::Damaged:
      // A damaged file is refused like a foreign one, so nothing is half-loaded.
      ShowWarning(NotAChartMessage, DataFileBoxTitle);
      break;
    // Already answered above when there were no bytes; the decoder does not return it.
    case ReadResult::Missing:
      break;
  }
  return result;
}

}  // namespace Dekigata
}  // namespace Tessaly
