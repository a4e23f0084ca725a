#include "datalog/CsvLog.h"
#include "datalog/GetDataPage.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Calendar.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

namespace qlx {

namespace {

constexpr std::string_view kFileTypeTail = "QLX-Log";
constexpr std::size_t kDescPrefixLength = 6;  // "Desc: "
constexpr std::size_t kFieldsPerRecord = 5;
// What a reader of the platform says of a file that ends inside a record.
constexpr const char* kPastEnd = "Input past end of file";

}  // namespace

void GetDataPage::CmdGetSave_Click() {
  const std::string chosen = dialogs_.saveFileName(proposedLogName(devices_.calendar.now()));
  if (chosen.empty()) return;
  const std::string path = csvPath(chosen);
  if (devices_.textFiles.exists(path) &&
      !dialogs_.ask("File '" + fileNameOf(path) + "' already exist. Overwrte it ?")) {
    return;
  }

  const LogTable& table = c_.FG1;
  const int rows = table.rowCount();
  const float first = Val(c_.TxtRow[0].text);
  const float last = Val(c_.TxtRow[1].text);
  const double lastRecord = rows > 0 ? Val(table.row(rows - 1)[0]) : 0.0;

  std::vector<std::string> lines{std::string(kLogFileType),
                                 csvField(savedTimeLabel(c_.LabTime.caption, lastRecord, last)),
                                 csvDescLine(c_.TxtGetDesc.text)};
  std::vector<std::string> header;
  for (const auto& column : LogTable::columns()) header.emplace_back(column.header);
  lines.push_back(csvLine(header));
  int written = 0;
  for (int r = 1; r < rows; ++r) {
    const LogTable::Row& row = table.row(r);
    const float number = Val(row[0]);
    if (number < first || number > last) continue;
    lines.push_back(csvLine({std::to_string(++written), row[1], row[2], row[3], row[4]}));
  }

  std::string error;
  if (!devices_.textFiles.writeLines(path, lines, error)) dialogs_.message(error);
}

void GetDataPage::CmdGetOpen_Click() {
  const std::string path = dialogs_.openFileName();
  if (!path.empty()) openLog(path);
}

void GetDataPage::openLog(const std::string& path) {
  std::string error;
  const auto text = devices_.textFiles.readText(path, error);
  if (!text) return dialogs_.message(error);
  const std::vector<std::string> fields = csvFields(*text);
  if (fields.empty()) return dialogs_.message(kPastEnd);
  if (!fields[0].ends_with(kFileTypeTail)) return dialogs_.message("File Type Error!");

  form_.resetLog();
  if (fields.size() < 3) return dialogs_.message(kPastEnd);
  form_.setText({Ctl::LabTime}, fields[1]);
  form_.setText({Ctl::TxtGetDesc}, fields[2].size() > kDescPrefixLength
                                       ? fields[2].substr(kDescPrefixLength)
                                       : std::string{});
  for (std::size_t f = 3; f < fields.size(); f += kFieldsPerRecord) {
    // The rows read so far stay; the buttons, range fields and chart keep their state.
    if (fields.size() - f < kFieldsPerRecord) return dialogs_.message(kPastEnd);
    const float number = Val(fields[f]);
    if (!(number > 0.0f)) continue;
    std::string row = numberText(shortestDouble(number));
    for (std::size_t k = 1; k < kFieldsPerRecord; ++k) row += "\t" + fields[f + k];
    form_.addLogRow(row);
  }
  showLog();
}

}  // namespace qlx
