/*
 * Downloads a day's log from a simulated charger once, saves it as day.csv, and runs qlxctl's
 * summary and export commands on that saved file. The suite's set-up leaves the folder and a
 * success flag in static members, and a test goes no further than SetUp when the flag is false.
 * The tests check the printed table, its JSON form, the exported files as Python reads them, and
 * the refusal of bad arguments and files. They read day.csv and write under other names in the
 * same folder, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// A line without a space comes back whole, since find then gives npos and substr takes everything.
std::string firstWord(const std::string& line) {
  return line.substr(0, line.find(' '));
}

// The simulated charger's default day of 144 records, downloaded and saved once for all.
class LogSummaryExport : public ::testing::Test {
 protected:
  // The charger is a local object, so it is gone before the first test runs: the tests work from
  // the saved file alone.
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    SimulatedCharger charger({"--hold-time"});
    // The name is given without an extension, yet the tests read day.csv, so the command adds it.
    // The description holds a comma on purpose to be useful here: the summary test expects "pack
    // 7, bench 3" back in one piece.
    const Outcome log =
        runQlxctl({"--port", "{pty}", "log", "--csv", file("day"), "--desc", "pack 7, bench 3"}, "",
                  charger.device());
    // The printed count must match as well as the exit code, because the tests rely on 144
    // records. The outcome goes into a flag that SetUp asserts for each test.
    saved_ = log.exitCode == 0 && log.out == "144\n";
    if (!saved_) std::cerr << log.out << log.err;
  }
  // Deleting the QTemporaryDir removes the folder with the saved log and what the tests wrote
  // beside it.
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(saved_) << "the log was not downloaded and saved"; }

  // Needs folder_, so it can be called from SetUpTestSuite's first line onwards and until the
  // tear-down.
  static std::string file(const char* name) {
    return QDir(folder_->path()).filePath(QString::fromLatin1(name)).toStdString();
  }
  static std::string log() { return file("day.csv"); }

  static inline QTemporaryDir* folder_ = nullptr;
  static inline bool saved_ = false;
};

// Checks the same summary twice, as a table for a reader and as JSON for a program. The JSON part
// also checks that the phases add up to the total.
TEST_F(LogSummaryExport, SummaryOfASavedLogShowsItsThreePhasesAndTheTotal) {
  const Outcome table = runQlxctl({"summary", log()}, "", "");
  ASSERT_EQ(table.exitCode, 0) << table.err;
  const auto lines = linesOf(table.out);
  // Seven lines are the time, the description, the heading, three phases and the total. The
  // assertion is fatal because the lines are indexed below.
  ASSERT_EQ(lines.size(), 7u) << table.out;
  EXPECT_TRUE(lines[0].starts_with("Time: ")) << lines[0];
  EXPECT_EQ(lines[1], "Desc: pack 7, bench 3");
  EXPECT_EQ(firstWord(lines[2]), "phase");
  EXPECT_EQ(firstWord(lines[3]), "C.C.");
  EXPECT_EQ(firstWord(lines[4]), "C.V.");
  EXPECT_EQ(firstWord(lines[5]), "Float");
  EXPECT_EQ(firstWord(lines[6]), "total");
  // The spaces on both sides make the range match as a whole word, so that " 1-1440 " would not
  // pass.
  EXPECT_NE(lines[6].find(" 1-144 "), std::string::npos) << lines[6];
  // 144 records ten minutes apart span 143 intervals: 1430 minutes, or 23 hours and 50 minutes.
  EXPECT_NE(lines[6].find(" 23:50 "), std::string::npos) << "a day less ten minutes";

  const Outcome json = runQlxctl({"summary", log(), "--json"}, "", "");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out;
  const QJsonArray phases = document[QStringLiteral("phases")].toArray();
  const QJsonObject total = document[QStringLiteral("total")].toObject();
  // Fatal, since elements 0 and 2 are read below.
  ASSERT_EQ(phases.size(), 3);
  int minutes = 0;
  double ampHours = 0;
  for (const auto& p : phases) {
    minutes += p[QStringLiteral("duration_minutes")].toInt();
    ampHours += p[QStringLiteral("amp_hours")].toDouble();
  }
  EXPECT_EQ(phases[0][QStringLiteral("phase")].toString(), QStringLiteral("C.C."));
  EXPECT_EQ(phases[2][QStringLiteral("phase")].toString(), QStringLiteral("Float"));
  EXPECT_EQ(total[QStringLiteral("duration_minutes")].toInt(), 1430);
  EXPECT_EQ(minutes, 1430);
  // Minutes are whole numbers and must agree exactly; the amp-hours are fractions, so their sum
  // gets a small tolerance against the total.
  EXPECT_NEAR(ampHours, total[QStringLiteral("amp_hours")].toDouble(), 0.002);
  EXPECT_NEAR(total[QStringLiteral("amp_hours")].toDouble(), 67.6, 0.5);
}

// Reads an export with Python's own csv or json module and checks every record's time is ten
// minutes after the one before; prints the record count and the phases in their order.
constexpr const char* kPythonCheck = R"(
import csv, datetime, json, sys
path, kind = sys.argv[1], sys.argv[2]
with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f)) if kind == "csv" else json.load(f)["records"]
times = [datetime.datetime.fromisoformat(r["time"]) for r in rows]
for before, after in zip(times, times[1:]):
    assert after - before == datetime.timedelta(minutes=10), (before, after)
ah = [float(r["amp_hours"]) for r in rows]
assert all(b >= a for a, b in zip(ah, ah[1:])), "a charge only adds amp-hours"
phases = []
for r in rows:
    if not phases or phases[-1] != r["phase"]:
        phases.append(r["phase"])
print(len(rows), " ".join(phases), float(rows[0]["charger_volts"]) > 0)
)";

// Lets a reader independent of this program judge the export: Python's modules parse the file, and
// the script's assertions check its times and amp-hours.
TEST_F(LogSummaryExport, ExportReadsInPythonWithEveryTimeTenMinutesAfterTheOneBefore) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) GTEST_SKIP() << "no python3 on this machine";
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    // The exported file is named just "csv" or "json", without an extension, so the format has to
    // come from --format.
    const std::string out = file(format);
    const Outcome exported = runQlxctl({"export", log(), "--out", out, "--format", format}, "", "");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "144\n");
    QProcess check;
    check.start(python, {QStringLiteral("-c"), QString::fromLatin1(kPythonCheck),
                         QString::fromStdString(out), QString::fromLatin1(format)});
    // A false result covers a Python that could not be started as well as one still running after
    // 30 seconds.
    ASSERT_TRUE(check.waitForFinished(30000));
    // A failed assert in the script ends Python with a nonzero code and puts the traceback, with
    // the two offending times, on standard error.
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    // The script lists a phase again whenever it changes, so "C.C. C.V. Float" also proves that no
    // phase is returned to. "True" says the first record's charger voltage is above zero.
    EXPECT_EQ(check.readAllStandardOutput().toStdString(), "144 C.C. C.V. Float True\n");
  }
}

// Every case must exit with 2, name its reason on standard error and print nothing on standard
// output.
TEST_F(LogSummaryExport, BadUsageAndFilesThatAreNoLogsFailWithTwo) {
  const std::string other = file("other.csv");
  QFile text(QString::fromStdString(other));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("a,b,c\r\n");
  // Closing flushes the text to disk, where the qlxctl process started below has to find it.
  text.close();
  const std::string undated = file("undated.csv");
  QFile stamp(QString::fromStdString(undated));
  ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
  // A log with one complete record whose Time line gives a time of day but no date. Export refuses
  // it, since its records' times could not be given in full.
  stamp.write(
      "FileType: QLX-Log\r\nTime: 14:30\r\nDesc: \r\nrecord,chr volt,curr,bat1 volt,bat2 "
      "volt\r\n1,13.50,2.30,12.80,12.75\r\n");
  stamp.close();
  // Each case pairs the arguments with a fragment of the expected message. The fragment also names
  // the case in a failure's trace.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"summary"}, "usage: qlxctl summary"},
      {{"summary", log(), "--table"}, "usage: qlxctl summary"},
      {{"summary", other}, "File Type Error!"},
      {{"summary", file("none.csv")}, "none.csv"},
      {{"export", log()}, "usage: qlxctl export"},
      {{"export", log(), "--out", file("x"), "--format", "xml"}, "csv or json"},
      {{"export", other, "--out", file("x")}, "File Type Error!"},
      {{"export", undated, "--out", file("x")}, "holds no date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome outcome = runQlxctl(c.args, "", "");
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  // Three of the cases name this file as their output, so it shows that a refused export leaves no
  // file behind.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file("x"))));
}

}  // namespace
}  // namespace qlx
