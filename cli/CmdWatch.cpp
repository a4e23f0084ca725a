/*
 * Polls a connected charger at a steady interval and prints each sample as a CSV or JSON line
 * until the count is reached or a stop signal arrives. Signals are only noted when they come; the
 * loop looks for them before each poll and during the wait, and the exit status then carries the
 * signal number.
 */
#include <QDateTime>
#include <charconv>
#include <iostream>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "datalog/LiveSample.h"
#include "platform/EventPump.h"
#include "platform/StopSignals.h"
#include "shell/FrmMain.h"
#include "shell/LivePoll.h"

namespace qlx {

namespace {

constexpr double kDefaultIntervalSeconds = 5;
constexpr double kMinIntervalSeconds = 0.1;
constexpr double kMaxIntervalSeconds = 86400;
// How soon Ctrl-C ends the wait between two polls.
constexpr double kSignalCheckSeconds = 0.05;

// Accepts only a text that is a number from end to end: as a long, "5.5" and "3x" are refused, and
// so is a value too large for the type.
template <typename T>
std::optional<T> numberOf(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string isoTimeNow() {
  // UTC in whole seconds, so polls less than a second apart can carry the same time.
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

}  // namespace

int cmdWatch(Context& context, const Arguments& args) {
  double interval = kDefaultIntervalSeconds;
  if (const auto text = args.value("--interval")) {
    const auto seconds = numberOf<double>(*text);
    if (!seconds || *seconds < kMinIntervalSeconds || *seconds > kMaxIntervalSeconds) {
      return fail(kExitUsage, "--interval takes seconds from 0.1 to 86400, not '" + *text + "'");
    }
    interval = *seconds;
  }
  std::optional<long> count;
  if (const auto text = args.value("--count")) {
    count = numberOf<long>(*text);
    if (!count || *count < 1) {
      return fail(kExitUsage, "--count takes a whole number of lines from 1, not '" + *text + "'");
    }
  }
  const bool json = args.has("--json");

  // Ctrl-C ends the watch between two lines, each line whole.
  const stopSignals::Catch caught;
  FrmMain& window = startedWindow(context);
  if (!window.connected()) return fail(kExitNoAnswer, whyNoCharger(context, window));
  if (!json) std::cout << liveSampleCsvHeader() << std::endl;
  EventPump& pump = context.pump();
  // Due at once, so the first sample does not wait for an interval.
  double next = pump.now();
  for (long lines = 0; !count || lines < *count; ++lines) {
    if (stopSignals::received() != 0) break;
    const LiveSample sample = pollLive(window, isoTimeNow());
    std::cout << (json ? liveSampleJson(sample) : liveSampleCsv(sample)) << std::endl;
    // Leaves before the wait, so the command ends right after its last line.
    if (count && lines + 1 == *count) break;
    // The polls keep their rhythm; one that took longer than the interval is followed at once.
    next = std::max(next + interval, pump.now());
    while (pump.now() < next && stopSignals::received() == 0) {
      // Waits in short slices: a single wait until next would notice a signal only at its end.
      pump.waitUntil(std::min(next, pump.now() + kSignalCheckSeconds));
    }
  }
  if (const int signal = stopSignals::received(); signal != 0) return kExitOnSignal + signal;
  return kExitOk;
}

}  // namespace qlx
