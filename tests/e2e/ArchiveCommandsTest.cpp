/*
 * Runs the real qlxctl program on generated logs and checks its archive commands by exit code,
 * output and the SQLite file they leave. savedLog writes logs whose values follow from a record
 * number k, so a test knows which records two files share and what each exported line must hold.
 * Most imports go through runQlxctl, while tests that need two programs at once, a kill or another
 * disk start the program with an environment of their own. The result is read back with exported
 * or, by SQL, with singleValue. Tests keep to their own charger names, so that their records do
 * not mix.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

/// The values of generated record k, so that neighbours differ.
std::string recordLine(int number, int k) {
  // Writes v hundredths with two decimals: 1305 gives 13, then 130 % 10 = 0 and 1305 % 10 = 5, so
  // 13.05. Taking the digits singly keeps the zero after the point.
  const auto two = [](int v) {
    std::string text = std::to_string(v / 100) + ".";
    text += static_cast<char>('0' + v / 10 % 10);
    text += static_cast<char>('0' + v % 10);
    return text;
  };
  // The moduli are different primes, so the four values together repeat only after 97 * 41 * 13 *
  // 7 = 361907 records, more than the tests here generate. The number is just the place in the
  // file and has no part in the values.
  return std::to_string(number) + "," + two(1300 + k % 97) + "," + two(200 + k % 41) + "," +
         two(1250 + k % 13) + "," + two(1240 + k % 7);
}

/// A saved log of generated records first..last, the last at the given moment.
std::string savedLog(const std::string& name, int first, int last, const std::string& stamp) {
  const std::string path = testFolder() + name;
  // Binary mode keeps the CR LF endings exactly as they are written here.
  std::ofstream out(path, std::ios::binary);
  out << "FileType: QLX-Log\r\nTime: " << stamp << "\r\nDesc: pack 7\r\n"
      << "record,chr volt,curr,bat1 volt,bat2 volt\r\n";
  // Numbering starts at 1 in each file, so a record that two files share has a different number in
  // each. Only its time and values show that it is the same.
  for (int k = first; k <= last; ++k) out << recordLine(k - first + 1, k) << "\r\n";
  return path;
}

/// The one value a query of the archive gives.
std::string singleValue(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
  EXPECT_EQ(sqlite3_step(s), SQLITE_ROW) << sql;
  // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied first.
  // NULL gives an empty string.
  const unsigned char* text = sqlite3_column_text(s, 0);
  const std::string value = text == nullptr ? "" : reinterpret_cast<const char*>(text);
  sqlite3_finalize(s);
  return value;
}

std::vector<std::string> exported(const std::vector<std::string>& extra) {
  std::vector<std::string> args{"archive", "export", "--out", "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  const Outcome run = runQlxctl(args, "", "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Written as text files are, each line ending in CR LF.
  auto lines = linesOf(run.out);
  for (auto& line : lines) {
    if (line.ends_with('\r')) line.pop_back();
  }
  return lines;
}

TEST(ArchiveCommands, OverlappingSavedLogsBecomeOneSeriesWithEveryRecordOnce) {
  // Records 0-299, saved three times over: 0-199, 100-249 and 150-299, each file's last record
  // at its own time, ten minutes a record.
  const std::string a = savedLog("a.csv", 0, 199, "2026-11-02 09:10");
  const std::string b = savedLog("b.csv", 100, 249, "2026-11-02 17:30");
  const std::string c = savedLog("c.csv", 150, 299, "2026-11-03 01:50");
  const Outcome run = runQlxctl({"archive", "import", "--charger", "overlaps", a, b, c}, "", "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The files hold 200 + 150 + 150 = 500 rows, but only 300 different records. The program prints
  // how many it added.
  EXPECT_EQ(run.out, "300\n");

  const auto lines = exported({"--charger", "overlaps"});
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0], "time,chr volt,curr,bat1 volt,bat2 volt");
  EXPECT_EQ(lines[1], "2026-11-01T00:00:00,13.00,2.00,12.50,12.40");
  EXPECT_EQ(lines[300].substr(0, 19), "2026-11-03T01:50:00");
  for (int k = 0; k < 300; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(k + 1)];
    // Position 20 lies behind the 19 characters of the time and a comma; substr(2) takes the "0,"
    // off the expected line.
    EXPECT_EQ(line.substr(20), recordLine(0, k).substr(2)) << line;
  }

  const Outcome list = runQlxctl({"archive", "list"}, "", "");
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("overlaps\t\t\t2026-11-01T00:00:00\t2026-11-03T01:50:00\t300\n"),
            std::string::npos)
      << list.out;
}

TEST(ArchiveCommands, ADamagedFileArchivesNothingAndNamesItsLine) {
  const std::string good = savedLog("good.csv", 0, 9, "2026-11-02 09:10");
  const std::string bad = savedLog("bad.csv", 20, 40, "2026-11-03 09:10");
  {
    std::ofstream append(bad, std::ios::app | std::ios::binary);
    append << "22,13.5O,2.00,12.50,12.40\r\n";
  }
  // The damaged file comes first, to show that the one after it is still archived: the exit code
  // is 2, yet 10 records are added.
  const Outcome run = runQlxctl({"archive", "import", "--charger", "damaged", bad, good}, "", "");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(bad + ": line 26: not a record of five fields: '22,13.5O,"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("nothing of it was archived"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "10\n");
  EXPECT_EQ(exported({"--charger", "damaged"}).size(), 11u);
}

TEST(ArchiveCommands, AnExportOverTwoMonthsHasEveryRecordWithItsTime) {
  // At 144 records a day, 4320 are 30 days. This file runs from 2 October 00:00 to 31 October
  // 23:50, and the next begins ten minutes later.
  const std::string october = savedLog("october.csv", 0, 4319, "2026-10-31 23:50");
  const std::string november = savedLog("november.csv", 4320, 8639, "2026-11-30 23:50");
  ASSERT_EQ(
      runQlxctl({"archive", "import", "--charger", "pack 7", october, november}, "", "").exitCode,
      0);
  const auto all = exported({"--charger", "pack 7", "--from", "2026-10-02", "--to", "2026-11-30"});
  ASSERT_EQ(all.size(), 1u + 8640u);
  EXPECT_EQ(all[1].substr(0, 19), "2026-10-02T00:00:00");
  // Index 4321 is record 4320, the first of the second file, so this checks the seam between the
  // two.
  EXPECT_EQ(all[4321].substr(0, 19), "2026-11-01T00:00:00");
  EXPECT_EQ(all.back().substr(0, 19), "2026-11-30T23:50:00");

  const auto december = exported({"--charger", "pack 7", "--from", "2026-11-30"});
  EXPECT_EQ(december.size(), 1u + 144u);
  // The day given with --to is included to its end, hence 144 records. JSON has two lines besides
  // the records, one of them before the first.
  const auto json = exported({"--charger", "pack 7", "--to", "2026-10-02", "--format", "json"});
  ASSERT_EQ(json.size(), 2u + 144u);
  EXPECT_EQ(json[1],
            "  {\"time\": \"2026-10-02T00:00:00\", \"chargerVolts\": 13.00, \"amps\": 2.00, "
            "\"bat1Volts\": 12.50, \"bat2Volts\": 12.40},");

  const Outcome renamed = runQlxctl({"archive", "rename", "pack 7", "pack 8"}, "", "");
  EXPECT_EQ(renamed.exitCode, 0) << renamed.err;
  // Forgetting under the new name works only if the renaming took effect. After that, asking for
  // the charger is an error, not an empty export.
  const Outcome gone = runQlxctl({"archive", "forget", "pack 8"}, "", "");
  EXPECT_EQ(gone.exitCode, 0) << gone.err;
  const Outcome none =
      runQlxctl({"archive", "export", "--charger", "pack 8", "--out", "-"}, "", "");
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("no charger named 'pack 8'"), std::string::npos) << none.err;
}

TEST(ArchiveCommands, TwoProgramsArchivingAtOnceBothSucceed) {
  // runQlxctl returns only when its program has ended, so two at once are started by hand. section
  // drops the last part of the data folder's path, /a/b/qlx becoming /a/b, since the program adds
  // that part itself.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"),
             QString::fromStdString(qlxctlDataFolder()).section(QLatin1Char('/'), 0, -2));
  QProcess imports[2];
  for (int p = 0; p < 2; ++p) {
    QStringList args{QStringLiteral("archive"), QStringLiteral("import"),
                     QStringLiteral("--charger"), QStringLiteral("at once %1").arg(p)};
    for (int f = 0; f < 8; ++f) {
      // Each file has its own range of k, so none repeats a record of another, and each program
      // must add 8 * 4320 = 34560. That holds even where times overlap: the 30 days ending on 20
      // March begin before 20 February.
      const int first = (p * 8 + f) * 4320;
      args << QString::fromStdString(savedLog(
          "once" + std::to_string(p) + "-" + std::to_string(f) + ".csv", first, first + 4319,
          "2027-0" + std::to_string(1 + f) + "-2" + std::to_string(p) + " 12:00"));
    }
    imports[p].setProcessEnvironment(env);
    imports[p].start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"), args);
  }
  for (QProcess& import : imports) {
    // The second program goes on running while the first is waited for.
    ASSERT_TRUE(import.waitForFinished(120000));
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    EXPECT_EQ(import.readAllStandardOutput().toStdString(), "34560\n");
  }
  EXPECT_EQ(exported({"--charger", "at once 0"}).size(), 1u + 34560u);
  EXPECT_EQ(exported({"--charger", "at once 1"}).size(), 1u + 34560u);
}

TEST(ArchiveCommands, AMergeKilledMidWayLeavesTheArchiveWithWholeFilesOnly) {
  std::vector<std::string> files;
  for (int f = 0; f < 40; ++f) {
    // The files end a day apart but cover 30 days each. Their values differ, so each whole import
    // still has to add all of its 4320 records.
    files.push_back(
        savedLog("kill" + std::to_string(f) + ".csv", f * 4320, f * 4320 + 4319,
                 "2027-0" + std::to_string(1 + f / 10) + "-1" + std::to_string(f % 10) + " 12:00"));
  }
  QProcess import;
  QStringList args{QStringLiteral("archive"), QStringLiteral("import"), QStringLiteral("--charger"),
                   QStringLiteral("killed")};
  for (const auto& f : files) args << QString::fromStdString(f);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"),
             QString::fromStdString(qlxctlDataFolder()).section(QLatin1Char('/'), 0, -2));
  import.setProcessEnvironment(env);
  import.start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"), args);
  ASSERT_TRUE(import.waitForStarted());
  // Killed once a few files are in, in the midst of the next.
  std::string said;
  // Output can arrive in pieces, so it is gathered until the file's name is complete. If nothing
  // more comes, the loop ends and the assertion below fails.
  while (said.find("kill2.csv:") == std::string::npos && import.waitForReadyRead(20000)) {
    said += import.readAllStandardError().toStdString();
  }
  ::kill(static_cast<pid_t>(import.processId()), SIGKILL);
  import.waitForFinished();
  ASSERT_NE(said.find("kill2.csv:"), std::string::npos) << said;

  const std::string path =
      QString::fromStdString(qlxctlDataFolder()).section(QLatin1Char('/'), 0, -2).toStdString() +
      "/qlx/archive.sqlite";
  sqlite3* db = nullptr;
  // Opened for writing too, because SQLite needs that to roll back a journal left by the killed
  // program.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const auto single = [db](const char* sql) { return singleValue(db, sql); };
  EXPECT_EQ(single("PRAGMA integrity_check"), "ok");
  // Every import in the archive is whole: its records are all there, and no record is there
  // without its import.
  EXPECT_EQ(single("SELECT count(*) FROM downloads d JOIN chargers c ON c.id = d.charger_id "
                   "WHERE c.name = 'killed' AND (d.added <> 4320 OR d.added <> "
                   "(SELECT count(*) FROM records r WHERE r.download_id = d.id))"),
            "0");
  EXPECT_EQ(single("SELECT count(*) FROM records WHERE download_id NOT IN (SELECT id FROM "
                   "downloads)"),
            "0");
  // The files kill0, kill1 and kill2 have to be in. Without this lower bound an empty archive
  // would pass the checks for 0 above.
  EXPECT_GE(std::stoi(single("SELECT count(*) FROM downloads d JOIN chargers c ON c.id = "
                             "d.charger_id WHERE c.name = 'killed'")),
            3);
  sqlite3_close(db);

  // And it goes on: the files not yet in join it.
  const Outcome again =
      runQlxctl({"archive", "import", "--charger", "killed", files.back()}, "", "");
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

/// A small file system of its own for the data folder, so that it fills up; mounting needs
/// root, so without it the tests that need one are skipped.
class SmallDisk {
 public:
  explicit SmallDisk(const char* size) {
    // execute returns the exit code, or a negative number if mount could not be started, so only 0
    // counts as mounted.
    mounted_ =
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=") + QLatin1String(size), QStringLiteral("tmpfs"),
                           folder_.path()}) == 0;
  }
  ~SmallDisk() {
    // This runs before folder_ is destroyed, which removes the directory; a folder still mounted
    // could not be removed.
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_.path()});
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString path() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
};

TEST(ArchiveCommands, AFullDiskEndsTheMergeWithItsReasonAndTheArchiveStaysAsItWas) {
  SmallDisk disk("768k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), disk.path());
  const auto import = [&](const std::vector<std::string>& files) {
    QStringList args{QStringLiteral("archive"), QStringLiteral("import"),
                     QStringLiteral("--charger"), QStringLiteral("full")};
    for (const auto& f : files) args << QString::fromStdString(f);
    return runProgram("qlxctl", args, env);
  };
  const Outcome first = import({savedLog("small.csv", 0, 99, "2027-01-02 12:00")});
  ASSERT_EQ(first.exitCode, 0) << first.err;

  std::vector<std::string> big;
  // Twelve files hold 51840 records, for which 768k leaves about 15 bytes each, while the 100
  // records before them fit. The logs themselves go to the test folder and take no room on the
  // small disk.
  for (int f = 1; f <= 12; ++f) {
    big.push_back(savedLog("big" + std::to_string(f) + ".csv", f * 4320, f * 4320 + 4319,
                           "2027-02-" + std::to_string(10 + f) + " 12:00"));
  }
  const Outcome full = import(big);
  EXPECT_NE(full.exitCode, 0) << full.err;
  EXPECT_NE(full.err.find("full"), std::string::npos) << full.err;

  const std::string path = disk.path().toStdString() + "/qlx/archive.sqlite";
  sqlite3* db = nullptr;
  // Read-only, so that the check can neither alter the archive nor create an empty one if it is
  // missing.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const auto single = [db](const char* sql) { return singleValue(db, sql); };
  EXPECT_EQ(single("PRAGMA integrity_check"), "ok");
  // The first import is there whole, and each later one is whole or absent.
  EXPECT_EQ(single("SELECT count(*) FROM downloads WHERE added = 100"), "1");
  // The count stored with each import must equal the records that refer to it; an import cut off
  // by the full disk would show a difference.
  EXPECT_EQ(single("SELECT count(*) FROM downloads d WHERE d.added <> "
                   "(SELECT count(*) FROM records r WHERE r.download_id = d.id)"),
            "0");
  sqlite3_close(db);

  // The archive is still the same file and still answers.
  const Outcome list =
      runProgram("qlxctl", {QStringLiteral("archive"), QStringLiteral("list")}, env);
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // The word looked for is the charger's name.
  EXPECT_NE(list.out.find("full"), std::string::npos) << list.out;
}

}  // namespace
}  // namespace qlx
