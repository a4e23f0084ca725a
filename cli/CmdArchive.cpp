/*
 * Runs the archive command: the first operand picks the action, which is accepted only with a
 * fitting number of further operands. Listing, renaming and forgetting are done here on the
 * context's archive, while export and import are handed on with that same archive. The list goes
 * to standard output and the archive's notice to standard error, so the table can be piped on its
 * own.
 */
#include "cli/CmdArchive.h"

#include <iostream>
#include <optional>

#include "cli/Commands.h"
#include "cli/Context.h"
#include "datalog/LogArchiving.h"
#include "datalog/LogDate.h"
#include "platform/sqlite/SqliteArchive.h"

namespace qlx {

namespace {

int list(LogArchive& archive) {
  std::string error;
  const auto chargers = archive.chargers(error);
  if (!chargers) return fail(kExitFailed, error);
  std::cout << "charger\tmodel\tport\tfirst record\tlast record\trecords\n";
  for (const ArchiveCharger& c : *chargers) {
    // Without records there are no minutes to convert, so "-" keeps the tab-separated columns in
    // place.
    const bool any = c.records > 0;
    std::cout << c.name << '\t' << c.model << '\t' << c.port << '\t'
              << (any ? isoDateTime(civilTime(c.firstMinute)) : std::string("-")) << '\t'
              << (any ? isoDateTime(civilTime(c.lastMinute)) : std::string("-")) << '\t'
              << c.records << '\n';
  }
  return kExitOk;
}

}  // namespace

// Nothing comes back both when the chargers cannot be read and when no name matches exactly; only
// the text in error tells the two apart.
std::optional<ArchiveCharger> namedCharger(LogArchive& archive, const std::string& name,
                                           std::string& error) {
  const auto chargers = archive.chargers(error);
  if (!chargers) return std::nullopt;
  for (const ArchiveCharger& c : *chargers) {
    if (c.name == name) return c;
  }
  error = "the archive has no charger named '" + name + "' (qlxctl archive list names them)";
  return std::nullopt;
}

int cmdArchive(Context& context, const Arguments& args) {
  const std::vector<std::string>& operands = args.operands();
  // Needs at least one operand: front() and begin() + 1 are undefined on an empty list.
  const std::string& action = operands.front();
  const std::vector<std::string> rest(operands.begin() + 1, operands.end());
  LogArchive& archive = context.archive();
  const auto wants = [&](std::size_t count) { return rest.size() == count; };
  int status = kExitUsage;
  std::string error;
  if (action == "list" && wants(0)) {
    status = list(archive);
  } else if (action == "rename" && wants(2)) {
    status = archive.rename(rest[0], rest[1], error) ? kExitOk : fail(kExitUsage, error);
  } else if (action == "forget" && wants(1)) {
    status = archive.forget(rest[0], error) ? kExitOk : fail(kExitUsage, error);
  } else if (action == "export" && wants(0)) {
    status = archiveExport(archive, args);
  } else if (action == "import" && !rest.empty()) {
    status = archiveImport(archive, args, rest);
  } else {
    return usageFail("archive",
                     "expected list, export, import FILE..., rename NAME NEW-NAME or forget NAME, "
                     "not '" +
                         action + "' with " + std::to_string(rest.size()) + " more");
  }
  // Taken after the action so that it can include what the action brought up; it does not change
  // the exit status.
  if (const std::string notice = archive.takeNotice(); !notice.empty()) {
    std::cerr << "qlxctl: " << notice << std::endl;
  }
  return status;
}

}  // namespace qlx
