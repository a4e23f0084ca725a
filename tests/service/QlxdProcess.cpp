/*
 * Runs the qlxd executable in a temporary folder that holds its configuration, its output and its
 * data. The constructor writes the configuration, start() launches the process, and rewrite()
 * followed by signal() hands a running one new settings. Output is looked up in a file that is
 * read from its beginning each time, so text written before a wait began is found as well.
 */
#include "tests/service/QlxdProcess.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "tests/support/BinDir.h"

namespace qlx::test {

bool waitForFileText(const std::string& path, const std::string& text, int boundMs) {
  const QDeadlineTimer deadline(boundMs);
  QFile file(QString::fromStdString(path));
  for (;;) {
    // A file that does not exist yet is no error; opening it is tried again until the bound.
    if (file.open(QIODevice::ReadOnly)) {
      if (file.readAll().toStdString().find(text) != std::string::npos) return true;
      file.close();
    }
    // Checked after the look, so even a bound of 0 reads the file once.
    if (deadline.hasExpired()) return false;
    // Nothing tells when a file grows; it is looked at again after a short while.
    QThread::msleep(20);
  }
}

QlxdProcess::QlxdProcess(const std::string& configuration) {
  // Written to a file, so it can be read while the test waits without an event loop.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(folder_.filePath(QStringLiteral("output.txt")));
  // Its archives go into this folder, never into the user's own.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder_.path());
  process_.setProcessEnvironment(env);
  rewrite(configuration);
}

QlxdProcess::~QlxdProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}

std::string QlxdProcess::archivePath(const std::string& charger) const {
  // This follows from XDG_DATA_HOME set in the constructor: charger c1 gives
  // qlxd/archive/c1.sqlite in the folder.
  return folder_
      .filePath(QStringLiteral("qlxd/archive/%1.sqlite").arg(QString::fromStdString(charger)))
      .toStdString();
}

std::string QlxdProcess::configPath() const {
  return folder_.filePath(QStringLiteral("qlxd.conf")).toStdString();
}

void QlxdProcess::rewrite(const std::string& configuration) {
  QFile file(QString::fromStdString(configPath()));
  // The file is closed on leaving the function, so a SIGHUP sent afterwards meets the complete
  // text.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(configuration.data(), static_cast<qint64>(configuration.size()));
  }
}

bool QlxdProcess::start(const QStringList& more) {
  process_.start(
      QString::fromStdString(binDir() + "/qlxd"),
      QStringList{QStringLiteral("--config"), QString::fromStdString(configPath())} + more);
  return process_.waitForStarted(10000);
}

void QlxdProcess::signal(int number) {
  ::kill(static_cast<pid_t>(process_.processId()), number);
}

int QlxdProcess::waitExit(int boundMs) {
  // The state is asked first because waitForFinished() also returns false for a process that has
  // already ended.
  if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(boundMs)) return -1;
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

bool QlxdProcess::waitForOutput(const std::string& text, int boundMs) {
  return waitForFileText(folder_.filePath(QStringLiteral("output.txt")).toStdString(), text,
                         boundMs);
}

std::string QlxdProcess::output() {
  QFile file(folder_.filePath(QStringLiteral("output.txt")));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string{};
}

}  // namespace qlx::test
