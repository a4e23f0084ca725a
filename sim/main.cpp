/*
 * Runs the charger simulator as a command-line program. The options build a model, a stored state
 * is loaded over it, the requested minutes are run, and a session then answers a client over the
 * served terminal until that ends. The state is saved after client writes and once more at the
 * end. Bad options, an invalid state file or an unwritable trace exit with 2, and a failing server
 * with 1.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "qlx/Version.h"
#include "sim/ChargerModel.h"
#include "sim/Faults.h"
#include "sim/Options.h"
#include "sim/PtyServer.h"
#include "sim/Session.h"
#include "sim/StateFile.h"
#include "sim/Trace.h"

namespace {

int fail(const std::string& what, int status) {
  std::fprintf(stderr, "qlx-sim: %s\n", what.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qlx::sim;
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (parsed.version) {
    std::puts("qlx-sim " QLX_VERSION_TEXT);
    return 0;
  }
  if (!parsed.error.empty()) {
    return fail(
        parsed.error + "\nusage: qlx-sim [options] [fault options] (qlx-sim --help lists them)", 2);
  }
  const Options& options = parsed.options;

  ChargerModel model(options.model);
  std::string error;
  // Only an invalid file stops the start; a missing one passes, and the first save creates it.
  if (!options.statePath.empty() &&
      loadState(options.statePath, model, error) == StateLoad::kInvalid) {
    return fail(error, 2);
  }
  model.advanceSeconds(60.0 * options.runMinutes);
  Trace trace = options.tracePath.empty() ? Trace() : Trace(options.tracePath);
  if (!trace.ok()) return fail(options.tracePath + ": cannot write the trace", 2);

  Faults faults(options.faults);
  // A negative turnaround selects the default: 5 ms with a positive baud rate, else 0.
  const double turnaroundMs =
      options.turnaroundMs >= 0 ? options.turnaroundMs : (options.baud > 0 ? 5.0 : 0.0);
  Session session(model, faults, turnaroundMs, options.holdTime);

  PtyServer server;
  if (!server.open(options.linkPath, error)) return fail(error, 1);
  std::printf("%s\n", server.clientPath().c_str());
  // Output to a pipe is buffered, so a script waiting for the path would otherwise see nothing
  // while serve runs.
  std::fflush(stdout);

  const auto save = [&] {
    if (options.statePath.empty()) return;
    std::string saveError;
    if (!saveState(options.statePath, model, saveError)) fail(saveError, 1);
  };
  auto savedWrites = model.writeCount();
  const ServeEnd end = server.serve(session, trace, options.baud, !options.ignoreStdin, [&] {
    if (model.writeCount() != savedWrites) {
      // Updated before saving, so a failed save is tried again only after another write or at the
      // end.
      savedWrites = model.writeCount();
      save();
    }
  });
  server.close();
  save();
  if (end == ServeEnd::kError) return fail("the terminal failed", 1);
  // Ended by a signal: 128+N, as a shell reports it, once the state is saved and the link gone.
  return end == ServeEnd::kSignal ? 128 + server.endSignal() : 0;
}
