/*
 * Prints a saved log as tab-separated text, one line per table row. An offline window does the
 * reading, and any dialog message it leaves behind counts as a failed load, so nothing is printed
 * then.
 */
#include <iostream>

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "shell/FrmMain.h"

namespace qlx {

int cmdOpen(Context& context, const Arguments& args) {
  const std::string& name = args.operands().front();
  std::string error;
  const auto file = StreamFile::input(name, ".csv", &error);
  if (!file) return fail(kExitUsage, error);
  FrmMain& window = offlineWindow(context);
  window.getData().openLog(file->path());
  if (!context.dialogs().messages().empty()) {
    return fail(kExitUsage, name + ": " + context.dialogs().messages().back());
  }
  const LogTable& table = window.controls().FG1;
  // Starts at row 0, so the heading row is printed too.
  for (int r = 0; r < table.rowCount(); ++r) {
    const LogTable::Row& row = table.row(r);
    for (int k = 0; k < LogTable::kColumns; ++k) std::cout << (k ? "\t" : "") << row[k];
    std::cout << "\n";
  }
  std::cout.flush();
  return kExitOk;
}

}  // namespace qlx
