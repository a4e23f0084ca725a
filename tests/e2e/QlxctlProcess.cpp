/*
 * Starts the built programs for the end-to-end tests and hands back their exit code and output.
 * runQlxctl fills in the device path and sets up the environment, then passes the run to
 * runProgram, whose waits are bounded, so a program that hangs becomes a failed Outcome.
 * SimulatedCharger keeps a simulator running for as long as the object lives and learns its
 * terminal from the first line it prints.
 */
#include "tests/e2e/QlxctlProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>

#include "tests/support/BinDir.h"

namespace qlx {

namespace {

QString program(const char* name) {
  return QString::fromStdString(test::binDir()) + QStringLiteral("/") + QString::fromLatin1(name);
}

// Made on first use and kept until the test program ends, so every run in this process shares it
// and finds the copies of earlier runs.
const QTemporaryDir& dataHome() {
  static const QTemporaryDir home;
  return home;
}

// Has to match the program's output exactly, with the space at the end, because the path is taken
// from right behind it.
constexpr std::string_view kCopyLead = "The profile as read before the write is saved in ";

}  // namespace

std::string testFolder() {
  static QTemporaryDir folder;
  return folder.path().toStdString() + "/";
}

PortMap portMapWith(int n, const std::string& device) {
  PortMap map;
  map.set(n, device);
  return map;
}

// Only text closed by a line end counts: "a\n\n" gives "a" and an empty line, while "a\nb" gives
// just "a".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string qlxctlDataFolder() {
  return dataHome().filePath(QStringLiteral("qlxctl")).toStdString();
}

// For "A\n", the lead with "/x\n", then "B\n", the rest is "A\nB\n" and the path "/x". Without a
// closing line end the path runs to the end of the output.
CopyLine splitCopyLine(const std::string& out) {
  const std::size_t at = out.find(kCopyLead);
  if (at == std::string::npos) return {out, {}};
  const std::size_t end = out.find('\n', at);
  const std::size_t stop = end == std::string::npos ? out.size() : end;
  const std::string path = out.substr(at + kCopyLead.size(), stop - at - kCopyLead.size());
  const std::size_t after = end == std::string::npos ? out.size() : end + 1;
  return {out.substr(0, at) + out.substr(after), path};
}

Outcome runProgram(const char* name, const QStringList& args, const QProcessEnvironment& env,
                   const std::string& input) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program(name), args);
  Outcome outcome;
  const bool started = process.waitForStarted(10000);
  if (started) {
    process.write(input.data(), static_cast<qint64>(input.size()));
    // Ends the program's standard input, so one that reads to the end of it can finish.
    process.closeWriteChannel();
  }
  // A failed start and a run beyond 30 seconds both leave exitCode at -1 and out empty, with the
  // reason in err.
  if (!started || !process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(5000);
    outcome.err =
        std::string(name) + " did not run to its end: " + process.errorString().toStdString();
    return outcome;
  }
  outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  outcome.out = process.readAllStandardOutput().toStdString();
  outcome.err = process.readAllStandardError().toStdString();
  return outcome;
}

Outcome runQlxctl(const std::vector<std::string>& args, const std::string& environment,
                  const std::string& pty, const std::string& input) {
  auto expand = [&](std::string s) {
    // Each search begins at the front again, so pty must not itself contain "{pty}" or the loop
    // would not end.
    for (auto at = s.find("{pty}"); at != std::string::npos; at = s.find("{pty}")) {
      s.replace(at, 5, pty);
    }
    return QString::fromStdString(s);
  };
  QStringList arguments;
  for (const auto& a : args) arguments << expand(a);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed first, so an inherited map cannot reach the program when the environment text is
  // empty.
  env.remove(QStringLiteral("QLX_PORT_MAP"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome().path());
  if (!environment.empty()) env.insert(QStringLiteral("QLX_PORT_MAP"), expand(environment));

  return runProgram("qlxctl", arguments, env, input);
}

SimulatedCharger::SimulatedCharger(const std::vector<std::string>& args) {
  // At once unless the test paces the line itself: the simulator takes each option once.
  QStringList arguments;
  if (std::find(args.begin(), args.end(), "--baud") == args.end()) {
    arguments << QStringLiteral("--baud") << QStringLiteral("0");
  }
  for (const auto& a : args) arguments << QString::fromStdString(a);
  process_.start(program("qlx-sim"), arguments);
  if (!process_.waitForStarted(10000)) return;
  // The first line of its output names the terminal.
  while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
  }
  if (process_.canReadLine()) device_ = process_.readLine().trimmed().toStdString();
  // Held open for the test's whole length: when the simulator vanishes on purpose, its
  // terminal's number stays taken, so no other test's terminal gets it while a client of this
  // one still reopens the device by its name.
  if (!device_.empty()) held_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

SimulatedCharger::~SimulatedCharger() {
  if (held_ >= 0) ::close(held_);
  // The simulator ends when its standard input closes.
  process_.closeWriteChannel();
  // A simulator that does not end by itself within 5 seconds is killed, so the destructor does not
  // wait for it forever.
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

}  // namespace qlx
