#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

constexpr int kBoundMs = 20000;

QString qlxctlPath() {
  return QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl");
}

/// Reads the channel until the text has come or the bound has passed.
bool waitForText(QProcess& process, QProcess::ProcessChannel channel, const QByteArray& text) {
  process.setReadChannel(channel);
  QByteArray seen;
  while (!seen.contains(text) && process.waitForReadyRead(kBoundMs)) seen += process.readAll();
  return seen.contains(text);
}

/// A terminal program's claim on the device: flock(1) holding it for the program it runs.
class FlockHolder {
 public:
  explicit FlockHolder(const std::string& device) {
    process_.start(
        QStringLiteral("flock"),
        {QStringLiteral("--no-fork"), QString::fromStdString(device), QStringLiteral("sh"),
         QStringLiteral("-c"), QStringLiteral("echo locked; exec sleep 60")});
    held_ = process_.waitForStarted(kBoundMs) &&
            waitForText(process_, QProcess::StandardOutput, "locked");
  }
  ~FlockHolder() { killHard(); }
  FlockHolder(const FlockHolder&) = delete;
  FlockHolder& operator=(const FlockHolder&) = delete;

  bool held() const { return held_; }
  qint64 pid() const { return process_.processId(); }
  /// SIGKILL, which no program can clean up after.
  void killHard() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(kBoundMs);
  }

 private:
  QProcess process_;
  bool held_ = false;
};

/// A download from the charger, begun: its progress has started. The program's data folder is
/// one of its own, so no archive of an earlier run shortens the download to the new blocks.
bool startDownload(QProcess& qlxctl, const std::string& device, const QString& csv,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
  static const QTemporaryDir dataHome;
  env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
  qlxctl.setProcessEnvironment(env);
  qlxctl.start(qlxctlPath(), {QStringLiteral("--port"), QString::fromStdString(device),
                              QStringLiteral("log"), QStringLiteral("--csv"), csv});
  return qlxctl.waitForStarted(kBoundMs) &&
         waitForText(qlxctl, QProcess::StandardError, "Download: ");
}

TEST(SharedLine, ADeviceAnotherProgramHoldsWithFlockIsRefusedUntilItsHolderDies) {
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  FlockHolder terminal(charger.device());
  ASSERT_TRUE(terminal.held());

  const Outcome refused = runQlxctl({"--port", "{pty}", "identify"}, "", charger.device());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("in use by another program (PID " + std::to_string(terminal.pid())),
            std::string::npos)
      << refused.err;

  // A holder killed outright leaves nothing behind that keeps the next user out.
  terminal.killHard();
  const Outcome opened = runQlxctl({"--port", "{pty}", "identify"}, "", charger.device());
  EXPECT_EQ(opened.exitCode, 0) << opened.err;
  EXPECT_NE(opened.out.find("connection: Connection OK"), std::string::npos) << opened.out;
}

TEST(SharedLine, AUucpLockFileOfALiveProgramRefusesTheDeviceAndNamesIt) {
  const QFileInfo folder(QStringLiteral("/var/lock"));
  if (!folder.isDir() || !folder.isWritable()) GTEST_SKIP() << "no writable /var/lock";
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  // The lock file a terminal program writes, as in HDB UUCP: its PID in ten columns.
  QProcess holder;
  holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(holder.waitForStarted(kBoundMs));
  QString name = QString::fromStdString(charger.device()).mid(5);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  QFile lock(QStringLiteral("/var/lock/LCK..") + name);
  // The terminal was just made for this test, so a lock file by its name is one a program
  // ended by a signal left behind.
  QFile::remove(lock.fileName());
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      << lock.fileName().toStdString();
  lock.write(QByteArray::number(holder.processId()).rightJustified(10, ' ') + "\n");
  lock.close();

  const Outcome refused = runQlxctl({"--port", "{pty}", "runtime"}, "", charger.device());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("in use by another program (PID " +
                             std::to_string(holder.processId()) + ", sleep)"),
            std::string::npos)
      << refused.err;

  // Once its program has gone, the lock file keeps nobody out.
  holder.kill();
  holder.waitForFinished(kBoundMs);
  const Outcome opened = runQlxctl({"--port", "{pty}", "runtime"}, "", charger.device());
  EXPECT_EQ(opened.exitCode, 0) << opened.err;
  lock.remove();
}

// Programs that try a missing device at the same moment each hold its lock file for that
// moment: none of them may call the device in use.
TEST(SharedLine, AMissingDeviceIsMissingWhileAnotherProgramHoldsItsLockFile) {
  const QFileInfo folder(QStringLiteral("/var/lock"));
  if (!folder.isDir() || !folder.isWritable()) GTEST_SKIP() << "no writable /var/lock";
  QProcess holder;
  holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(holder.waitForStarted(kBoundMs));
  const std::string name = "qlx-missing-" + std::to_string(holder.processId());
  QFile lock(QStringLiteral("/var/lock/LCK..") + QString::fromStdString(name));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly)) << lock.fileName().toStdString();
  lock.write(QByteArray::number(holder.processId()).rightJustified(10, ' ') + "\n");
  lock.close();
  const Outcome missing = runQlxctl({"--port", "/dev/" + name, "runtime"}, "", "");
  lock.remove();
  holder.kill();
  holder.waitForFinished(kBoundMs);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("/dev/" + name + ": no such device"), std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.err.find("in use"), std::string::npos) << missing.err;
}

TEST(SharedLine, ADownloadKeepsOtherProgramsOutAndAKilledOneLeavesTheDeviceFree) {
  QTemporaryDir folder;
  SimulatedCharger charger({"--records", "144", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  QProcess download;
  ASSERT_TRUE(startDownload(download, charger.device(), QDir(folder.path()).filePath("held.csv")));

  QProcess terminal;
  terminal.start(
      QStringLiteral("flock"),
      {QStringLiteral("-n"), QString::fromStdString(charger.device()), QStringLiteral("true")});
  ASSERT_TRUE(terminal.waitForFinished(kBoundMs));
  EXPECT_NE(terminal.exitCode(), 0) << "flock took the device during the download";

  download.kill();
  ASSERT_TRUE(download.waitForFinished(kBoundMs));
  const Outcome next = runQlxctl({"--port", "{pty}", "runtime"}, "", charger.device());
  EXPECT_EQ(next.exitCode, 0) << next.err;
}

struct SignalCase {
  const char* name;
  int signal;
  bool toStandardOutput;  ///< --csv -
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.name;
}

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, DuringADownloadSavesTheRecordsThatCameAndExitsWith128PlusN) {
  const SignalCase& c = GetParam();
  QTemporaryDir folder;
  QTemporaryDir temporary;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("stopped.csv"));
  SimulatedCharger charger({"--records", "144", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  // The program's temporary folders go here, so none left behind escapes the check.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMPDIR"), temporary.path());
  QProcess qlxctl;
  ASSERT_TRUE(startDownload(qlxctl, charger.device(),
                            c.toStandardOutput ? QStringLiteral("-") : file, env));
  ::kill(static_cast<pid_t>(qlxctl.processId()), c.signal);
  ASSERT_TRUE(qlxctl.waitForFinished(kBoundMs));
  EXPECT_EQ(qlxctl.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(qlxctl.exitCode(), 128 + c.signal);
  const std::string out = qlxctl.readAllStandardOutput().toStdString();
  const std::string err = qlxctl.readAllStandardError().toStdString();
  const std::string where = c.toStandardOutput ? "standard output" : file.toStdString();
  EXPECT_NE(err.find("records saved in " + where + "\n"), std::string::npos) << err;
  if (c.toStandardOutput) {
    EXPECT_TRUE(out.starts_with("FileType: QLX-Log")) << out.substr(0, 40);
  } else {
    const int came = std::atoi(out.c_str());
    EXPECT_GT(came, 0);
    EXPECT_LT(came, 144);
    const Outcome open = runQlxctl({"open", file.toStdString()}, "", "");
    EXPECT_EQ(linesOf(open.out).size(), static_cast<std::size_t>(came) + 1);
  }
  EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
      << "a temporary folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Download, StopSignal,
    ::testing::Values(SignalCase{"CtrlC", SIGINT, false}, SignalCase{"Terminate", SIGTERM, false},
                      SignalCase{"HangUp", SIGHUP, false},
                      SignalCase{"TerminateWritingToStandardOutput", SIGTERM, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StopSignalAnywhere, ACommandEndedBySignalLeavesNoTemporaryFolder) {
  QTemporaryDir temporary;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMPDIR"), temporary.path());
  // "open -" keeps standard input in a temporary folder while it reads it; the input stays open.
  QProcess qlxctl;
  qlxctl.setProcessEnvironment(env);
  qlxctl.start(qlxctlPath(), {QStringLiteral("open"), QStringLiteral("-")});
  ASSERT_TRUE(qlxctl.waitForStarted(kBoundMs));
  qlxctl.write("FileType: QLX-Log\r\n");
  // The folder exists once the program has begun to keep its input.
  QDir dir(temporary.path());
  for (int turn = 0; turn < 200 && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); ++turn) {
    qlxctl.waitForReadyRead(50);
  }
  ASSERT_FALSE(dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  ::kill(static_cast<pid_t>(qlxctl.processId()), SIGTERM);
  ASSERT_TRUE(qlxctl.waitForFinished(kBoundMs));
  // Ended by the signal itself, as a shell reports with 143.
  EXPECT_EQ(qlxctl.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
      << dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

}  // namespace
}  // namespace qlx
