/*
 * Tests log downloads that also go into an SQLite archive, from the data window's button down to
 * the archive file. A scripted charger answers the requests, and the tests compare the blocks
 * asked for, the table shown, the archive report and the stored records. Most tests download twice
 * through fresh windows that share one archive, because what the first download stored decides
 * which blocks the second one asks for. The last two begin with a damaged file and with one of a
 * newer schema.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "platform/sqlite/SqliteArchive.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

constexpr const char* kStatus = "850375AA000D";

/// An archive file of its own in a temporary folder, and windows that download into it.
struct ArchivedCharger {
  // path() reads folder, so folder must stay declared before archive: members are initialised in
  // declaration order. Destruction runs the other way, so the archive object goes before its
  // folder is removed.
  ArchivedCharger() : archive(path()) {}
  std::string path() const {
    return folder.filePath(QStringLiteral("qlx/archive.sqlite")).toStdString();
  }

  /// A download by a fresh window (as a later run of the program) from this charger.
  std::unique_ptr<DataRig> download(const LogCharger& charger, bool wholeLog = false) {
    // The window keeps a pointer to the archive, so the returned rig must not outlive this object.
    auto rig = std::make_unique<DataRig>(&archive);
    rig->connect(charger);
    // The choice must be set before the click, which runs the whole download.
    rig->window.getData().setWholeLog(wholeLog);
    rig->window.getData().CmdGetOK_Click(2);
    return rig;
  }
  // Sums the record counts of all chargers in the archive, so a record stored twice or under a
  // second charger would show in the total. An archive error fails the test and counts as 0.
  long long records() {
    std::string error;
    const auto chargers = archive.chargers(error);
    EXPECT_TRUE(chargers) << error;
    long long n = 0;
    for (const auto& c : chargers.value_or(std::vector<ArchiveCharger>{})) n += c.records;
    return n;
  }

  QTemporaryDir folder;
  SqliteArchive archive;
};

/// Block 15-24 of a charger whose records have other values at the same places.
std::string otherChargersBlock() {
  // The length byte 7B is 123: command, count and checksum take one byte each, and ten records of
  // 12 bytes take 120.
  std::string reply =
      "85"
      "7B"
      "88"
      "0A";
  // The first argument follows the place, 16 to 25, and only the second is shifted, so it is the
  // values that give this charger away.
  for (int p = 15; p <= 24; ++p) reply += LogCharger::Record(p + 1, p + 200);
  return sealedFrame(reply);
}

// The requests a download is expected to send: the status request once, then one request per block
// in the plan's order.
std::vector<std::string> blocks(const std::vector<LogBlock>& plan) {
  std::vector<std::string> out{kStatus};
  for (const auto& b : plan) out.push_back(logBlockRequest(b.first, b.last));
  return out;
}

TEST(ArchiveDownload, AFirstDownloadReadsTheWholeRingAndArchivesEveryRecordOnce) {
  ArchivedCharger a;
  const auto first = a.download(currentLog(25));
  EXPECT_EQ(first->requests(), blocks({{0, 9}, {10, 19}, {20, 24}}));
  const auto& report = first->window.getData().archiveReport();
  EXPECT_TRUE(report.archived) << report.failure;
  EXPECT_FALSE(report.incremental);
  EXPECT_EQ(report.added, 25);
  EXPECT_EQ(report.charger, "charger on an unknown port");
  EXPECT_EQ(a.records(), 25);

  std::string error;
  // The bounds are wide enough to take in the whole series, so the size check below also proves
  // that nothing is left out.
  const auto times = a.archive.period(1, 0, 1LL << 40, error);
  ASSERT_TRUE(times) << error;
  ASSERT_EQ(times->size(), 25u);
  // The last record at the download's time rounded down to ten minutes, 14:30 on 17 December.
  EXPECT_EQ(civilTime(times->back().minute).hour, 14);
  EXPECT_EQ(civilTime(times->back().minute).minute, 30);
  // 25 records ten minutes apart span 24 intervals, 240 minutes.
  EXPECT_EQ(times->back().minute - times->front().minute, 240);
  EXPECT_EQ(times->front().values, (std::array<int, 4>{1350, 230, 1280, 1275}));
}

TEST(ArchiveDownload, TheNextDownloadReadsOnlyTheCheckedAndTheNewBlocksAndShowsTheWholeRing) {
  const struct {
    const char* name;
    LogCharger before;
    LogCharger after;
    // First comes the block of the ten newest archived records, read again as a check, then the
    // new ones in blocks of up to ten. With 25 archived and 40 in the charger that is 15-24, then
    // 25-34 and 35-39. In the wrapped case the newest record lies at place 5, so reading runs to
    // the last place, 4319, and goes on from 0.
    std::vector<LogBlock> expected;
  } cases[] = {
      {"fifteen new records", currentLog(25), currentLog(40), {{15, 24}, {25, 34}, {35, 39}}},
      {"nothing new", currentLog(25), currentLog(25), {{15, 24}}},
      {"across the ring's end",
       currentLog(4310),
       currentLog(5, true),
       {{4300, 4309}, {4310, 4319}, {0, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArchivedCharger a;
    a.download(c.before);
    const auto second = a.download(c.after);
    EXPECT_EQ(second->requests(), blocks(c.expected));
    EXPECT_TRUE(second->window.getData().archiveReport().incremental);
    EXPECT_TRUE(second->window.getData().archiveReport().fallback.empty());

    // The reference is a window without an archive, which has to read the whole log; the shortened
    // download must show the same table, time and row count.
    DataRig whole;
    whole.connect(c.after);
    whole.window.getData().CmdGetOK_Click(2);
    EXPECT_EQ(second->table(), whole.table());
    EXPECT_EQ(second->c().LabTime.caption, whole.c().LabTime.caption);
    EXPECT_EQ(second->c().TxtRow[1].text, whole.c().TxtRow[1].text);
    EXPECT_EQ(second->c().LabDownDisp.caption, "Download: 100% finished");
  }
}

TEST(ArchiveDownload, TheNewBlocksOfAWrappedRingRunOnFromTheCheckedRecords) {
  // The one new block of a wrapped ring, answered with other places' records: their numbers
  // are not those after the checked ones, so none of them becomes a row.
  const LogCharger after = currentLog(105, true);
  ArchivedCharger a;
  a.download(currentLog(100, true));
  // The archive ends at place 100 and the charger at 105, so the new block is 101-105; it is
  // answered with the records of places 0 to 4.
  const auto second = a.download(after.withBlock(101, after.blockReply(0, 4)));
  EXPECT_TRUE(second->window.getData().archiveReport().incremental);
  EXPECT_EQ(second->window.getData().downloadProblem(),
            "block 1: the charger answered for another block");
  DataRig whole;
  whole.connect(after);
  whole.window.getData().CmdGetOK_Click(2);
  const auto rows = second->table();
  const auto right = whole.table();
  // The five refused records would have been the last rows, so the table must equal the full one
  // up to there.
  ASSERT_EQ(rows.size(), right.size() - 5);
  for (std::size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(rows[r], right[r]) << "row " << r;
}

TEST(ArchiveDownload, ALogThatIsNotTheArchivedOneIsReadWholeAndSaysWhy) {
  // The two cases are caught by different checks. A cleared log has 10 records against 25
  // archived, so the count alone tells. The other charger has 40, which could be growth, and only
  // comparing block 15-24 with the archived records shows the difference.
  const struct {
    const char* name;
    LogCharger after;
    const char* says;
  } cases[] = {
      {"cleared", currentLog(10), "fewer records than the archive"},
      {"another charger", currentLog(40).withBlock(15, otherChargersBlock()),
       "not the archived ones"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArchivedCharger a;
    a.download(currentLog(25));
    const auto second = a.download(c.after);
    const auto& report = second->window.getData().archiveReport();
    EXPECT_FALSE(report.incremental);
    EXPECT_NE(report.fallback.find(c.says), std::string::npos) << report.fallback;
    // The table's header counts as a row, hence the minus one.
    EXPECT_EQ(second->c().FG1.rowCount() - 1, c.after.count);
    ASSERT_FALSE(second->dialogs.notes.empty());
    EXPECT_NE(second->dialogs.notes.back().find("a new series begun"), std::string::npos);
    EXPECT_TRUE(report.archived);
    // A new series: the records of the new log are all new to the archive.
    EXPECT_EQ(report.added, c.after.count);
  }
}

TEST(ArchiveDownload, TheWholeLogChoiceReadsEveryBlockAndGoesOnWithTheSameSeries) {
  ArchivedCharger a;
  a.download(currentLog(25));
  const auto second = a.download(currentLog(40), true);
  // The same plan as for a first download: all 40 places, with no block left out because it is
  // archived.
  EXPECT_EQ(second->requests(), blocks(logBlockPlan(40, false)));
  const auto& report = second->window.getData().archiveReport();
  // Reading everything was chosen here, so no reason for a fallback may be reported, and the 25
  // known records are not added again: 40 - 25 = 15.
  EXPECT_TRUE(report.fallback.empty()) << report.fallback;
  EXPECT_EQ(report.added, 15);
  EXPECT_EQ(a.records(), 40);
}

TEST(ArchiveDownload, ADownloadThatEndsEarlyArchivesWhatItReceived) {
  ArchivedCharger a;
  // An empty reply for the block at place 10 ends the download after places 0 to 9, ten records.
  const auto cut = a.download(currentLog(25).withBlock(10, ""));
  EXPECT_EQ(cut->c().FG1.rowCount() - 1, 10);
  EXPECT_EQ(cut->window.getData().archiveReport().added, 10);
  // The next download goes on after the last record received.
  const auto next = a.download(currentLog(25));
  // These are the requests of a first download, but block 0-9 is now the check of the ten archived
  // records, and the other two bring the 15 missing ones.
  EXPECT_EQ(next->requests(), blocks({{0, 9}, {10, 19}, {20, 24}}));
  EXPECT_EQ(a.records(), 25);
}

TEST(ArchiveDownload, APeriodOfTheArchiveShowsOnThePageAsTheDownloadShowedIt) {
  ArchivedCharger a;
  const auto downloaded = a.download(currentLog(25));
  std::string error;
  const auto records = a.archive.period(1, 0, 1LL << 40, error);
  ASSERT_TRUE(records) << error;
  // This window is never connected, so what it shows can come only from the records handed to it.
  DataRig shown(&a.archive);
  shown.window.getData().showArchived(*records, "6801 on Com1");
  EXPECT_EQ(shown.table(), downloaded->table());
  EXPECT_EQ(shown.c().LabTime.caption, "Time: 17.12.2026 14:30");
  EXPECT_EQ(shown.c().TxtGetDesc.text, "6801 on Com1");
  EXPECT_TRUE(shown.c().CmdGetSave.enabled);
  EXPECT_TRUE(shown.c().CmdPrint.visible);
  EXPECT_EQ(shown.c().TxtRow[1].text, "0025");
}

TEST(ArchiveDownload, ADamagedArchiveIsSetAsideWithAMessageAndANewOneBegun) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("archive.sqlite")).toStdString();
  {
    std::ofstream junk(path);
    junk << "this is not a database, and never was one; it is long enough to be looked at. "
         << std::string(200, 'x');
  }
  SqliteArchive archive(path);
  DataRig rig(&archive);
  rig.connect(currentLog(25));
  rig.window.getData().CmdGetOK_Click(2);
  const auto& report = rig.window.getData().archiveReport();
  EXPECT_NE(report.notice.find("set aside as " + path + ".damaged-"), std::string::npos)
      << report.notice;
  EXPECT_TRUE(report.archived) << report.failure;
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString())) {
    if (entry.path().filename().string().starts_with("archive.sqlite.damaged-")) {
      ++aside;
      // The junk holds 200 x's and a sentence, so a size above 200 shows that the old content was
      // kept and not an empty file.
      EXPECT_GT(std::filesystem::file_size(entry.path()), 200u);
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST(ArchiveDownload, AnArchiveOfANewerSchemaIsLeftAloneAndTheDownloadStillShows) {
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("archive.sqlite")).toStdString();
  {
    SqliteArchive first(path);
    std::string error;
    // Using the archive once puts a real one at this path before its version is changed.
    ASSERT_TRUE(first.chargers(error)) << error;
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // user_version is an integer that SQLite keeps in the database header for the application's
    // own use; 99 is meant to lie above the schema version the program knows.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  SqliteArchive archive(path);
  DataRig rig(&archive);
  rig.connect(currentLog(25));
  rig.window.getData().CmdGetOK_Click(2);
  // A failing archive must not cost the user the download: all 25 records are shown although none
  // is archived.
  EXPECT_EQ(rig.c().FG1.rowCount() - 1, 25);
  const auto& report = rig.window.getData().archiveReport();
  EXPECT_FALSE(report.archived);
  EXPECT_NE(report.failure.find("newer version"), std::string::npos) << report.failure;
}

}  // namespace
}  // namespace qlx::test
