/*
 * Runs qlxctl against simulated chargers and checks the commands that read, save and reopen data:
 * runtime, readings, log, open and chart. Most tests follow one path: start a charger with a known
 * number of records, download its log to a temporary folder, then count the lines that open
 * prints, one heading plus one per record. The others break that path with a silent, vanishing or
 * flooding charger, a port already in use, or a target that cannot be saved. In these tests exit
 * code 1 stands for trouble with the charger or port, and 2 for arguments or files that are
 * refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <regex>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

TEST(DataLogCommands, RunTimeShowsTheSimulatedChargersMinutes) {
  // 25 records make a run time of 25 x 10 + 5 minutes.
  SimulatedCharger charger({"--records", "25", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  const Outcome outcome = runQlxctl({"--port", "{pty}", "runtime"}, "", charger.device());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  // 255 minutes are 4 hours, or 240 minutes, and 15 more.
  EXPECT_EQ(outcome.out, "4Hours 15Minutes\n");
}

// Checks the shape of the lines and not their values: the charge line has one decimal, the two
// battery lines have two, and a minus sign is allowed.
TEST(DataLogCommands, ReadingsPrintThreeLines) {
  SimulatedCharger charger({"--hold-time"});
  const Outcome outcome = runQlxctl({"--port", "{pty}", "readings"}, "", charger.device());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto lines = linesOf(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(charge:-?\d+\.\dV  -?\d+\.\dA)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(bat1:  -?\d+\.\d\dV  -?\d+\.\d\dA)")))
      << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(bat2:  -?\d+\.\d\dV  -?\d+\.\d\dA)")))
      << lines[2];
}

// A missing answer has to show in the exit code, with nothing on standard output that a script
// could take for a run time.
TEST(DataLogCommands, RunTimeWithoutAnAnswerFails) {
  SimulatedCharger mute({"--no-answer", "57"});
  const Outcome outcome = runQlxctl({"--port", "{pty}", "runtime"}, "", mute.device());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
}

TEST(DataLogCommands, DownloadedLogSavesAndOpensAgain) {
  // count is what log prints, the records in the charger; savedRecords is what the file holds.
  // They differ when a range is given: --from 5 --to 8 saves 4 of the 25.
  const struct {
    const char* name;
    std::vector<std::string> simArgs;
    std::vector<std::string> logArgs;
    const char* count;
    std::size_t savedRecords;
  } cases[] = {
      {"current firmware", {"--records", "25", "--hold-time"}, {}, "25\n", 25},
      {"current firmware, a range and a description with a comma",
       {"--records", "25", "--hold-time"},
       {"--desc", " pack 7, after repair ", "--from", "5", "--to", "8"},
       "25\n",
       4},
      {"straight on the port", {"--records", "25", "--hold-time"}, {"--direct"}, "25\n", 25},
      {"older firmware", {"--records", "12", "--hold-time", "--old-firmware"}, {}, "12\n", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Has no extension on purpose: log adds .csv, and open is given the full name below.
    const std::string file = QDir(folder.path()).filePath(QStringLiteral("bench")).toStdString();
    SimulatedCharger charger(c.simArgs);
    ASSERT_FALSE(charger.device().empty());
    std::vector<std::string> args{"--port", "{pty}", "log", "--csv", file};
    args.insert(args.end(), c.logArgs.begin(), c.logArgs.end());
    const Outcome log = runQlxctl(args, "", charger.device());
    EXPECT_EQ(log.exitCode, 0) << log.err;
    EXPECT_EQ(log.out, c.count);
    EXPECT_NE(log.err.find("Download: "), std::string::npos);

    const Outcome open = runQlxctl({"open", file + ".csv"}, "", "");
    EXPECT_EQ(open.exitCode, 0) << open.err;
    const auto lines = linesOf(open.out);
    // Has to stop the test on a mismatch, since the checks below index into the lines.
    ASSERT_EQ(lines.size(), 1 + c.savedRecords);
    EXPECT_EQ(lines[0], "record\tchr volt\tcurr\tbat1 volt\tbat2 volt");
    // Numbering starts again at 1 even when a range was saved, so the range 5 to 8 opens as
    // records 1 to 4.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(1(\t\d+\.\d\d){4})"))) << lines[1];
    // Takes the text before the first tab, the number of the last record.
    EXPECT_EQ(lines.back().substr(0, lines.back().find('\t')), std::to_string(c.savedRecords));
  }
}

TEST(DataLogCommands, AChargerThatStopsAnsweringKeepsTheRowsThatCameAndFails) {
  QTemporaryDir folder;
  const std::string file = QDir(folder.path()).filePath(QStringLiteral("cut.csv")).toStdString();
  // Start-up, status and two blocks are answered: then the charger is gone.
  SimulatedCharger charger({"--records", "35", "--hold-time", "--vanish-after", "7"});
  ASSERT_FALSE(charger.device().empty());
  const Outcome log = runQlxctl({"--port", "{pty}", "log", "--csv", file}, "", charger.device());
  EXPECT_EQ(log.exitCode, 1) << log.err;
  // Whether the last block answered before the line closed reaches the client depends on the
  // moment of the hang-up; whole blocks came, and not all of them.
  const int came = std::atoi(log.out.c_str());
  // Blocks hold ten records, so 20 and 30 are the values that pass; 35 would mean that the whole
  // log had come.
  EXPECT_TRUE(came >= 20 && came < 35 && came % 10 == 0) << log.out;
  EXPECT_NE(log.err.find(std::to_string(came) + " of 35 records came"), std::string::npos)
      << log.err;
  const Outcome open = runQlxctl({"open", file}, "", "");
  EXPECT_EQ(open.exitCode, 0) << open.err;
  // The rows that came were saved although the command failed, and they open with the heading as
  // one line more.
  EXPECT_EQ(linesOf(open.out).size(), static_cast<std::size_t>(came) + 1);
}

// Bytes arrive without end here, so the download has to give up by itself. Unlike a download that
// was cut off, it leaves no file, as there is no record to save.
TEST(DataLogCommands, AFloodingLineGivesNoRecordsAndAnEnd) {
  QTemporaryDir folder;
  const std::string file = QDir(folder.path()).filePath(QStringLiteral("flood.csv")).toStdString();
  SimulatedCharger charger({"--flood", "--baud", "0"});
  ASSERT_FALSE(charger.device().empty());
  const Outcome log = runQlxctl({"--port", "{pty}", "log", "--csv", file}, "", charger.device());
  EXPECT_EQ(log.exitCode, 1) << log.err;
  EXPECT_EQ(log.out, "");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
}

TEST(DataLogCommands, FastExchangesDownloadTheSameRecords) {
  QTemporaryDir folder;
  SimulatedCharger charger({"--records", "25", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  std::vector<std::string> tables;
  for (const bool fast : {false, true}) {
    const std::string file = QDir(folder.path())
                                 .filePath(fast ? QStringLiteral("fast") : QStringLiteral("normal"))
                                 .toStdString();
    std::vector<std::string> args{"--port", "{pty}", "log", "--csv", file};
    // --fast is a global option and goes ahead of the command.
    if (fast) args.insert(args.begin(), "--fast");
    const Outcome log = runQlxctl(args, "", charger.device());
    ASSERT_EQ(log.exitCode, 0) << log.err;
    tables.push_back(runQlxctl({"open", file + ".csv"}, "", "").out);
  }
  // The first table is checked against a fixed count, or two tables that were both empty would
  // pass as equal.
  EXPECT_EQ(linesOf(tables[0]).size(), 26u);
  EXPECT_EQ(tables[1], tables[0]);
}

TEST(DataLogCommands, ASecondOpenerUnderAnotherNameIsRefusedAndTheFirstLogStaysWhole) {
  QTemporaryDir folder;
  const QString link = QDir(folder.path()).filePath(QStringLiteral("charger"));
  const QString file = QDir(folder.path()).filePath(QStringLiteral("first.csv"));
  SimulatedCharger charger({"--link", link.toStdString(), "--records", "60", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  // The link and its target are two names of one device. The first download opens the link and the
  // second command the target, so comparing the names alone would not reveal the clash.
  const std::string pty = QFileInfo(link).symLinkTarget().toStdString();
  ASSERT_FALSE(pty.empty());

  // Started directly, because this download has to keep running while the second command is tried.
  QProcess first;
  // A data folder of its own: an archive of an earlier run would make this download a short
  // one of the new blocks alone.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
  first.setProcessEnvironment(env);
  first.start(
      QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"),
      {QStringLiteral("--port"), link, QStringLiteral("log"), QStringLiteral("--csv"), file});
  ASSERT_TRUE(first.waitForStarted(10000));
  // waitForReadyRead watches the current read channel only, which is standard output unless
  // changed, while the progress goes to standard error.
  first.setReadChannel(QProcess::StandardError);
  QByteArray err;
  // Progress text shows that the first qlxctl has the port open, so the second cannot win it by
  // being early. The loop ends without a match if nothing arrives for ten seconds or the process
  // ends, and the assertion then fails.
  while (!err.contains("Download: ") && first.waitForReadyRead(10000)) {
    err += first.readAllStandardError();
  }
  ASSERT_TRUE(err.contains("Download: ")) << err.toStdString();

  // The same device by its own name, while the first download runs.
  const Outcome second = runQlxctl({"--port", pty, "runtime"}, "", "");
  EXPECT_EQ(second.exitCode, 1);
  // The message must name the process that holds the port, here the first qlxctl.
  EXPECT_NE(second.err.find("in use by another program (PID " + std::to_string(first.processId())),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out, "");

  // The refused attempt must not have disturbed the download: all 60 records are counted and, with
  // the heading, open prints 61 lines.
  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  EXPECT_EQ(first.readAllStandardOutput().toStdString(), "60\n");
  const Outcome open = runQlxctl({"open", file.toStdString()}, "", "");
  EXPECT_EQ(linesOf(open.out).size(), 61u);
}

TEST(DataLogCommands, AMinusStandsForStandardInputAndOutput) {
  SimulatedCharger charger({"--records", "12", "--hold-time", "--baud", "0"});
  ASSERT_FALSE(charger.device().empty());
  const Outcome log = runQlxctl({"--port", "{pty}", "log", "--csv", "-"}, "", charger.device());
  ASSERT_EQ(log.exitCode, 0) << log.err;
  // Standard output carries the log itself here, so the record count has to go to standard error,
  // or it would end up inside the data.
  EXPECT_TRUE(log.out.starts_with("FileType: QLX-Log\r\n")) << log.out;
  EXPECT_NE(log.err.find("12 records"), std::string::npos) << log.err;

  const QString qlxctl = QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl");
  // Feeds the downloaded log to a command through standard input and returns its exit code and raw
  // output.
  const auto piped = [&](const QStringList& args) {
    QProcess process;
    process.start(qlxctl, args);
    process.write(QByteArray::fromStdString(log.out));
    // Signals the end of the input; a command that reads up to the end would otherwise wait until
    // the time limit.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return std::pair{process.exitCode(), process.readAllStandardOutput()};
  };
  const auto [openExit, table] = piped({QStringLiteral("open"), QStringLiteral("-")});
  EXPECT_EQ(openExit, 0);
  EXPECT_EQ(linesOf(table.toStdString()).size(), 13u);
  const auto [chartExit, png] = piped(
      {QStringLiteral("chart"), QStringLiteral("-"), QStringLiteral("--png"), QStringLiteral("-")});
  EXPECT_EQ(chartExit, 0);
  // These are the first four bytes of every PNG file. The escape ends after 89, since P is not a
  // hex digit. On failure the bytes are shown in hex, as an image is not readable text.
  EXPECT_TRUE(png.startsWith("\x89PNG")) << png.left(8).toHex().toStdString();
}

TEST(DataLogCommands, OpenOfAFileThatIsNoLogSaysSo) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("other.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a,b,c\r\n");
  // Closing writes the buffered text to disk before qlxctl opens the file.
  file.close();
  const Outcome outcome = runQlxctl({"open", path.toStdString()}, "", "");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("File Type Error!"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

TEST(DataLogCommands, ATargetThatCannotBeSavedIsRefusedBeforeTheDownload) {
  QTemporaryDir folder;
  const std::string dir = folder.path().toStdString();
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each row fails for one reason: a repeated option, a range whose end lies before its start, a
  // folder given as the file, and a file in a folder that is missing.
  const Case cases[] = {
      {{"--csv", dir + "/a.csv", "--csv", dir + "/b.csv"}, "given twice"},
      {{"--csv", dir + "/a.csv", "--from", "10", "--to", "5"}, "no record is selected"},
      {{"--csv", dir}, "is a folder"},
      {{"--csv", dir + "/missing/a.csv"}, "does not exist"},
  };
  // No charger stands behind the port: a command that went on to download would fail with 1.
  for (const auto& c : cases) {
    std::vector<std::string> args{"--port", "/dev/null/none", "log"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = runQlxctl(args, "", "");
    // Code 2 shows that the command stopped at its arguments; reaching the port would have given
    // 1.
    EXPECT_EQ(outcome.exitCode, 2) << c.says << ": " << outcome.err;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
}

}  // namespace
}  // namespace qlx
