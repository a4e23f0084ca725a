#include <iostream>

#include "cli/Commands.h"
#include "cli/SavedLog.h"
#include "datalog/ChargeSummary.h"
#include "datalog/ChargeSummaryText.h"

namespace qlx {

int cmdSummary(Context&, const std::vector<std::string>& args) {
  constexpr const char* kUsage = "usage: qlxctl summary FILE [--json]";
  std::string file;
  bool json = false;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (file.empty() && !a.empty() && !a.starts_with("--")) {
      file = a;
    } else {
      return fail(kExitUsage, kUsage);
    }
  }
  if (file.empty()) return fail(kExitUsage, kUsage);

  std::string error;
  const auto log = readSavedLog(file, &error);
  if (!log) return fail(kExitUsage, error);
  const ChargeSummary summary = summariseLog(log->table, log->timeLabel);
  if (json) {
    std::cout << summaryJson(summary) << "\n";
  } else {
    std::cout << log->timeLabel << "\n";
    if (!log->description.empty()) std::cout << "Desc: " << log->description << "\n";
    std::cout << summaryTable(summary);
  }
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
