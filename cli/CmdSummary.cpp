/*
 * Summarises a saved log, as JSON or as a table under the log's time stamp and description. It
 * works on the file alone and needs no window.
 */
#include <iostream>

#include "cli/Commands.h"
#include "cli/SavedLog.h"
#include "datalog/ChargeSummary.h"
#include "datalog/ChargeSummaryText.h"

namespace qlx {

int cmdSummary(Context&, const Arguments& args) {
  const std::string& file = args.operands().front();
  const bool json = args.has("--json");

  std::string error;
  const auto log = readSavedLog(file, &error);
  if (!log) return fail(kExitUsage, error);
  const ChargeSummary summary = summariseLog(log->table, log->timeLabel);
  if (json) {
    std::cout << summaryJson(summary) << "\n";
  } else {
    std::cout << log->timeLabel << "\n";
    // A log without a description gets no empty "Desc:" line.
    if (!log->description.empty()) std::cout << "Desc: " << log->description << "\n";
    std::cout << summaryTable(summary);
  }
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
