#include "datalog/ReadLogFile.h"

#include <vector>

#include "datalog/CsvLog.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

constexpr std::string_view kFileTypeTail = "QLX-Log";
constexpr std::size_t kFieldsPerRecord = 5;
// What a reader of the platform says of a file that ends inside a record.
constexpr const char* kPastEnd = "Input past end of file";

std::optional<LoadedLog> failed(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<LoadedLog> readLogFile(std::string_view text, std::string* error) {
  const std::vector<std::string> fields = csvFields(text);
  if (fields.empty()) return failed(error, kPastEnd);
  if (!fields[0].ends_with(kFileTypeTail)) return failed(error, "File Type Error!");
  if (fields.size() < 3) return failed(error, kPastEnd);

  LoadedLog log;
  log.timeLabel = fields[1];
  if (fields[2].size() > kDescPrefix.size()) log.description = fields[2].substr(kDescPrefix.size());
  log.table.resetToHeader();
  for (std::size_t f = 3; f < fields.size(); f += kFieldsPerRecord) {
    if (fields.size() - f < kFieldsPerRecord) return failed(error, kPastEnd);
    const float number = Val(fields[f]);
    if (!(number > 0.0f)) continue;
    std::string row = numberText(shortestDouble(number));
    for (std::size_t k = 1; k < kFieldsPerRecord; ++k) row += "\t" + fields[f + k];
    log.table.addRow(row);
  }
  return log;
}

}  // namespace qlx
