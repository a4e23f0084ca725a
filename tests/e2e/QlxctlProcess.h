#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/PortMap.h"

namespace qlx {

/// How a run of qlxctl ended and what it printed.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// A folder of this test process's own, ending in "/": the tests run as parallel processes,
/// and a fixed name in the shared temporary folder would let them write each other's files.
std::string testFolder();

/// A port map of one entry: ComN is the device.
PortMap portMapWith(int n, const std::string& device);

/// The lines of a program's output, each without its line end.
std::vector<std::string> linesOf(const std::string& text);

/// Runs one of the built programs, by name, with these arguments and this environment, and
/// the input on its standard input.
Outcome runProgram(const char* name, const QStringList& args, const QProcessEnvironment& env,
                   const std::string& input = {});

/// Runs qlxctl with "{pty}" in the arguments and in the QLX_PORT_MAP value replaced by pty;
/// an empty environment text leaves QLX_PORT_MAP unset.
Outcome runQlxctl(const std::vector<std::string>& args, const std::string& environment,
                  const std::string& pty, const std::string& input = {});

/// The data folder every qlxctl run here keeps its copies in (XDG_DATA_HOME/qlxctl of a
/// temporary folder of this test program), so that no run writes into the user's own.
std::string qlxctlDataFolder();

/// A write's output split at the line that says where the copy of the profile as read
/// before the write was kept: the output without that line, and the copy's path (empty when
/// the output has no such line).
struct CopyLine {
  std::string rest;
  std::string path;
};
CopyLine splitCopyLine(const std::string& out);

/// The real simulator as a process: started with arguments, ended when the object goes.
class SimulatedCharger {
 public:
  explicit SimulatedCharger(const std::vector<std::string>& args = {});
  ~SimulatedCharger();
  SimulatedCharger(const SimulatedCharger&) = delete;
  SimulatedCharger& operator=(const SimulatedCharger&) = delete;

  /// The terminal device it serves, or empty when it did not start.
  const std::string& device() const { return device_; }

 private:
  QProcess process_;
  std::string device_;
  int held_ = -1;
};

}  // namespace qlx
