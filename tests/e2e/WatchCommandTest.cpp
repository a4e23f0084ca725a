/*
 * Runs qlxctl watch against a simulated charger and checks its JSON and CSV lines, its end on a
 * signal and its failures. Most tests let runQlxctl run the program to its end and then examine
 * the Outcome. The Ctrl-C test drives a QProcess itself, because it must read output and send a
 * signal while the program is still running.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/e2e/SimulatorValues.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

TEST(WatchCommand, CountLinesOfJsonHoldTheSimulatorsValues) {
  SimulatedCharger charger({"--hold-time"});
  const Outcome outcome =
      runQlxctl({"--port", "{pty}", "watch", "--count", "3", "--interval", "0.2", "--json"}, "",
                charger.device());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = linesOf(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  for (const std::string& line : lines) {
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    for (const auto& [key, value] : simulatorValues()) {
      // A missing key or a value that is no number reads as -1, so it cannot pass for a reading of
      // 0.
      EXPECT_DOUBLE_EQ(json[QString::fromStdString(key)].toDouble(-1), value) << key << " " << line;
    }
    EXPECT_EQ(json["model"].toString(), QStringLiteral("6801"));
    EXPECT_EQ(json["rating"].toString(), QStringLiteral("12V 10A 150W"));
  }
}

TEST(WatchCommand, CsvHasAHeaderThenALinePerPoll) {
  SimulatedCharger charger({"--hold-time"});
  const Outcome outcome =
      runQlxctl({"--port", "{pty}", "watch", "--count=2", "--interval=0.2"}, "", charger.device());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = linesOf(outcome.out);
  // Two polls and the header make three lines; row 0 is the header, so the loop below starts at 1.
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  EXPECT_EQ(lines[0],
            "time,run_time_min,charger_V,charger_A,bat1_V,bat1_A,bat2_V,bat2_A,model,rating");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The search text begins with the comma after the time column, so the time itself is not
    // compared. Every row must show the same run time, 1445, and the same readings.
    EXPECT_NE(lines[i].find(",1445,13.60,0.20,13.59,0.10,13.58,0.10,6801,12V 10A 150W"),
              std::string::npos)
        << lines[i];
  }
}

TEST(WatchCommand, CtrlCEndsItWith130AfterWholeLines) {
  SimulatedCharger charger({"--hold-time"});
  QProcess watch;
  watch.start(
      QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"),
      {QStringLiteral("--port"), QString::fromStdString(charger.device()), QStringLiteral("watch"),
       QStringLiteral("--json"), QStringLiteral("--interval"), QStringLiteral("0.2")});
  ASSERT_TRUE(watch.waitForStarted(10000));
  // Two complete lines show that polling is under way before the signal is sent. Each read empties
  // the process's buffer, so the pieces are gathered here.
  QByteArray out;
  while (out.count('\n') < 2 && watch.waitForReadyRead(10000)) out += watch.readAllStandardOutput();
  ASSERT_GE(out.count('\n'), 2) << watch.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(watch.processId()), SIGINT);
  ASSERT_TRUE(watch.waitForFinished(10000));
  // 130 is the shell's convention for Ctrl-C: 128 plus 2, the number of SIGINT.
  EXPECT_EQ(watch.exitCode(), 130);
  // Read after the program has ended, so that lines written between the last read and the signal
  // are checked too.
  out += watch.readAllStandardOutput();
  EXPECT_TRUE(out.endsWith('\n'));
  for (const std::string& line : linesOf(out.toStdString())) {
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(line)).isNull()) << line;
  }
}

TEST(WatchCommand, BadCountsAndIntervalsAreBadUsage) {
  // Each list is a command with one wrong value: zero, a word, or a number with a unit after it,
  // which must not be read as 5.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"watch", "--count", "0"},
                                               {"watch", "--count", "three"},
                                               {"watch", "--interval", "0"},
                                               {"watch", "--interval", "5s"}}) {
    const Outcome outcome = runQlxctl(args, "", "");
    EXPECT_EQ(outcome.exitCode, 2) << args[1] << " " << args[2];
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(WatchCommand, NoChargerFailsWithTheReason) {
  SimulatedCharger mute(
      {"--no-answer", "57", "--no-answer", "58", "--model", "none", "--no-answer", "59"});
  const Outcome outcome =
      runQlxctl({"--port", "{pty}", "watch", "--count", "1"}, "", mute.device());
  // The usage is right here and the charger is what fails, hence 1 and not the 2 of a bad
  // argument.
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("no charger answered"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace qlx
