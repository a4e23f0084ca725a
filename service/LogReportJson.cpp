/*
 * Turns the log table and the archive's outcome for one download into a single JSON object, built
 * by appending text. The newest record is added only if the table has one, and the charge only if
 * the summary has a total. spanJson gives the total and its phases the same shape.
 */
#include "service/LogReportJson.h"

#include "datalog/ChargeSummary.h"
#include "datalog/JsonText.h"
#include "form/LogTable.h"
#include "link/Val.h"

namespace qlx {

namespace {

// The log table's four value columns, keyed as the state topic keys its readings.
constexpr std::string_view kValueKeys[] = {"charger_V", "charger_A", "bat1_V", "bat2_V"};

std::string spanJson(const ChargeSpan& span) {
  return "{\"name\": " + jsonString(span.name) +
         ", \"duration_min\": " + std::to_string(span.durationMinutes()) +
         ", \"Ah\": " + jsonNumber(span.ampHours, 2) +
         ", \"end_V\": " + jsonNumber(span.endVolts, 2) +
         ", \"end_A\": " + jsonNumber(span.endAmps, 2) + "}";
}

}  // namespace

std::string logReportJson(const LogTable& table, std::string_view timeStamp,
                          const GetDataPage::ArchiveReport& archive, std::string_view time) {
  // One row of the table is not a record: with 8 rows, records is 7 and row(7) is read as the
  // newest.
  const int records = table.rowCount() - 1;
  std::string json = "{\"time\": " + jsonString(time) +
                     ", \"archived\": " + (archive.archived ? "true" : "false") +
                     ", \"records_added\": " + std::to_string(archive.added) +
                     ", \"incremental\": " + (archive.incremental ? "true" : "false");
  if (!archive.failure.empty()) json += ", \"archive_failure\": " + jsonString(archive.failure);
  json += ", \"records\": " + std::to_string(records);
  if (records > 0) {
    const LogTable::Row& row = table.row(records);
    // A stamp ending in "13:45" gives just that; one shorter than five characters gives an empty
    // text.
    const std::string_view clock =
        timeStamp.size() >= 5 ? timeStamp.substr(timeStamp.size() - 5) : "";
    json += ", \"newest\": {\"record\": " + jsonString(row[0]) +
            ", \"time_of_day\": " + jsonString(clock);
    // Cell 0 holds the record, so key i belongs to cell i + 1: bat2_V, at 3, comes from row[4].
    for (std::size_t i = 0; i < std::size(kValueKeys); ++i) {
      json += ", \"" + std::string(kValueKeys[i]) + "\": " + jsonNumber(Val(row[i + 1]), 2);
    }
    json += "}";
  }
  const ChargeSummary summary = summariseLog(table, timeStamp);
  if (summary.total) {
    std::string phases;
    for (const ChargeSpan& p : summary.phases) phases += (phases.empty() ? "" : ", ") + spanJson(p);
    std::string total = spanJson(*summary.total);
    // spanJson ends with a closing brace; inserting just before it makes the phases one more
    // member of the total.
    total.insert(total.size() - 1, ", \"phases\": [" + phases + "]");
    json += ", \"charge\": " + total;
  }
  return json + "}";
}

}  // namespace qlx
