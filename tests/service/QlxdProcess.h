#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace qlx::test {

/// Waits until the file holds the text or the bound has passed; true when it does.
bool waitForFileText(const std::string& path, const std::string& text, int boundMs = 20000);

/// The real qlxd as a process, with a configuration file of its own.
class QlxdProcess {
 public:
  /// Writes the configuration text into a file of a fresh folder.
  explicit QlxdProcess(const std::string& configuration);
  ~QlxdProcess();
  QlxdProcess(const QlxdProcess&) = delete;
  QlxdProcess& operator=(const QlxdProcess&) = delete;

  /// Starts QLX_BIN_DIR/qlxd --config FILE and any further arguments.
  bool start(const QStringList& more = {});
  /// Replaces the configuration file's text (for SIGHUP).
  void rewrite(const std::string& configuration);
  /// Sends the signal.
  void signal(int number);
  /// Waits for the end; the exit status, or -1 when it did not end in time or crashed.
  int waitExit(int boundMs = 20000);
  /// Everything it wrote on standard output and standard error so far.
  std::string output();
  /// Waits until its output holds the text or the bound has passed; true when it does.
  bool waitForOutput(const std::string& text, int boundMs = 20000);
  /// The archive file of the charger of this name.
  std::string archivePath(const std::string& charger) const;
  /// The configuration file.
  std::string configPath() const;

 private:
  QTemporaryDir folder_;
  QProcess process_;
};

}  // namespace qlx::test
