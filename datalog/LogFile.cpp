#include "datalog/CsvLog.h"
#include "datalog/GetDataPage.h"
#include "datalog/LogDate.h"
#include "datalog/LogExport.h"
#include "datalog/ReadLogFile.h"
#include "link/NumberText.h"
#include "link/Val.h"
#include "platform/Calendar.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

namespace qlx {

namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

void GetDataPage::CmdGetSave_Click() {
  const Dialogs::LogSaveChoice choice =
      dialogs_.saveLogFileName(proposedLogName(devices_.calendar.now()));
  const std::string& chosen = choice.path;
  if (chosen.empty()) return;
  // A device or a pipe is written as named; a file gets the extension ".csv".
  const std::string path = devices_.textFiles.isSpecial(chosen) ? chosen : csvPath(chosen);
  if (devices_.textFiles.exists(path) &&
      !dialogs_.ask("File '" + fileNameOf(path) + "' already exist. Overwrte it ?")) {
    return;
  }

  const LogTable& table = c_.FG1;
  const int rows = table.rowCount();
  const float first = Val(c_.TxtRow[0].text);
  const float last = Val(c_.TxtRow[1].text);
  const double lastRecord = rows > 0 ? Val(table.row(rows - 1)[0]) : 0.0;

  const std::string timeLabel = savedTimeLabel(c_.LabTime.caption, lastRecord, last);
  std::vector<std::string> lines{std::string(kLogFileType), csvField(timeLabel),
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

  if (choice.exportWithTimes) {
    // The same records with the date and time of each, as a spreadsheet reads them.
    const auto exported = exportLines(parseLogFile(joinedLines(lines)),
                                      shortDateOrder(devices_.calendar), ExportFormat::Csv);
    if (!exported) {
      return dialogs_.warning("The log's time stamp holds no date, so its records have none.");
    }
    lines = *exported;
  }
  std::string error;
  if (!devices_.textFiles.writeLines(path, lines, error)) return dialogs_.warning(error);
  // The extension was made ".csv": the file the user will look for has another name.
  if (path != chosen) dialogs_.note("Saved as " + fileNameOf(path));
}

std::string GetDataPage::proposedName(const std::string& extension) const {
  std::string name = proposedLogName(devices_.calendar.now());
  return name.substr(0, name.rfind('.')) + extension;
}

void GetDataPage::CmdGetOpen_Click() {
  const std::string path = dialogs_.openFileName();
  if (!path.empty()) openLog(path);
}

void GetDataPage::openLog(const std::string& path) {
  std::string error;
  const auto text = devices_.textFiles.readText(path, error);
  if (!text) return dialogs_.warning(error);
  const LoadedLog log = parseLogFile(*text);
  if (log.reached == LoadedLog::Reached::Nothing) return dialogs_.warning(log.error);

  form_.resetLog();
  if (log.reached == LoadedLog::Reached::FileType) return dialogs_.warning(log.error);
  form_.setText({Ctl::LabTime}, log.timeLabel);
  form_.setText({Ctl::TxtGetDesc}, log.description);
  for (int r = 1; r < log.table.rowCount(); ++r) {
    const LogTable::Row& row = log.table.row(r);
    form_.addLogRow(row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" + row[4]);
  }
  // A file that ends inside a record keeps the rows read so far; the buttons, range fields
  // and chart keep their state.
  if (!log.error.empty()) return dialogs_.warning(log.error);
  showLog();
}

}  // namespace qlx
