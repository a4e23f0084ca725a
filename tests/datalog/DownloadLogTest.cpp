/*
 * Runs whole log downloads through the window against a scripted charger on a virtual clock, then
 * checks the requests written, the table rows, the labels and the buttons. A test sets up a
 * DataRig, connects a responder and presses button 2 of CmdGetOK, and the press returns when the
 * download has ended. Observers and timed actions therefore have to be registered before the
 * press, or they see nothing of the run. Expected values come from the charger script, where a
 * place's voltage is 13.50 V plus place / 100, so a row in the wrong position shows itself.
 */
#include <gtest/gtest.h>

#include "datalog/LogBlocks.h"
#include "link/Frame.h"
#include "link/NumberText.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

// The request a download opens with. Its reply gives the number of records and the wrap flag, from
// which the blocks to ask for follow.
constexpr const char* kStatus = "850375AA000D";

// Every text the progress label shows during a download, in order.
struct ProgressLog {
  // The observer keeps pointers to this object and to the rig, so the log must stay where it was
  // built and the label must not change once it is gone.
  explicit ProgressLog(DataRig& rig) {
    rig.window.observe([this, &rig](CtlId id, Prop prop) {
      if (id.ctl == Ctl::LabDownDisp && prop == Prop::Text)
        texts.push_back(rig.c().LabDownDisp.caption);
    });
  }
  // In order of arrival, repeats included, so back() is the last text the user saw.
  std::vector<std::string> texts;
};

// Uses the same logBlockRequest as the download, so a comparison checks which blocks are asked for
// and in what order, not how a request is encoded.
std::vector<std::string> blockRequests(const std::vector<LogBlock>& blocks) {
  std::vector<std::string> out;
  for (const auto& b : blocks) out.push_back(logBlockRequest(b.first, b.last));
  return out;
}

// The plain case from end to end: 25 records make two full blocks of ten and one of five, places
// 20 to 24.
TEST(DownloadLog, ReadsTheBlocksOfTheStatusAndFillsThePage) {
  DataRig rig;
  rig.connect(currentLog(25));
  ProgressLog progress(rig);
  rig.window.getData().CmdGetOK_Click(2);

  std::vector<std::string> expected{kStatus};
  for (const auto& r : blockRequests({{0, 9}, {10, 19}, {20, 24}})) expected.push_back(r);
  EXPECT_EQ(rig.requests(), expected);
  const auto table = rig.table();
  ASSERT_EQ(table.size(), 26u);
  EXPECT_EQ(table[0], "record\tchr volt\tcurr\tbat1 volt\tbat2 volt");
  EXPECT_EQ(table[1], "0001\t13.50\t2.30\t12.80\t12.75");
  // The last record lies at place 24, so its voltage is 13.50 + 0.24 = 13.74 V.
  EXPECT_EQ(table[25], "0025\t13.74\t2.30\t12.80\t12.75");
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_EQ(progress.texts.back(), "Download: 100% finished");
  EXPECT_FALSE(rig.c().LabDownDisp.visible);
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");
  EXPECT_EQ(rig.c().TxtRow[0].text, "0001");
  EXPECT_EQ(rig.c().TxtRow[1].text, "0025");
  EXPECT_TRUE(rig.c().CmdGetSave.enabled);
  EXPECT_TRUE(rig.c().CmdPrint.visible);
  // One entry more than there are records, the same size as the table with its header row.
  EXPECT_EQ(rig.window.getData().ampHours().size(), 26u);
}

// The small counts at which the page changes: ten records fill one block exactly, a single record
// gives a range but nothing to print, and none leaves Save off and the range empty.
TEST(DownloadLog, EndStepFollowsTheNumberOfRecords) {
  const struct {
    const char* name;
    LogCharger charger;
    std::size_t blockRequests;
    int rows;
    bool save;
    bool print;
    const char* from;
    const char* to;
  } cases[] = {
      {"ten records: one block", currentLog(10), 1, 11, true, true, "0001", "0010"},
      {"one record: no chart, a range of one", currentLog(1), 1, 2, true, false, "0001", "0001"},
      {"no record: no block request", currentLog(0), 0, 1, false, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    rig.connect(c.charger);
    rig.window.getData().CmdGetOK_Click(2);
    // The 1 is the status request, which is written even when no block follows.
    EXPECT_EQ(rig.requests().size(), 1 + c.blockRequests);
    EXPECT_EQ(rig.c().FG1.rowCount(), c.rows);
    EXPECT_EQ(rig.c().CmdGetSave.enabled, c.save);
    EXPECT_EQ(rig.c().CmdPrint.visible, c.print);
    EXPECT_EQ(rig.c().TxtRow[0].text, c.from);
    EXPECT_EQ(rig.c().TxtRow[1].text, c.to);
    EXPECT_FALSE(rig.c().LabDownDisp.visible);
    // The time label is set for an empty log too.
    EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");
  }
}

// A status reply cut before its end byte ends as an empty log does: the count in it is not acted
// on, no block is asked for, and the time label is still set.
TEST(DownloadLog, StatusWithoutEndByteAsksForNoRecords) {
  DataRig rig;
  rig.connect(replyTable({{kStatus, "8504001901"}}));
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(rig.requests(), std::vector<std::string>{kStatus});
  EXPECT_EQ(rig.c().FG1.rowCount(), 1);
  EXPECT_FALSE(rig.c().CmdGetSave.enabled);
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");
}

// With the latest record at place 100, place 101 is left out and reading starts at 102. Places 102
// to 4319 are 4218, and 0 to 100 are 101 more, together 4319 rows. No block crosses the end of the
// ring, so the first stretch takes 422 blocks, the last with eight places, and the second takes
// 11, the last with one: 433 in all.
TEST(DownloadLog, WrappedRingIsReadFromThePlaceAfterTheNextAndCountsAgainstTheRing) {
  DataRig rig;
  rig.connect(currentLog(100, true));
  ProgressLog progress(rig);
  rig.window.getData().CmdGetOK_Click(2);
  const auto requests = rig.requests();
  ASSERT_EQ(requests.size(), 1u + 433u);
  EXPECT_EQ(requests[1], logBlockRequest(102, 111));
  EXPECT_EQ(requests[422], logBlockRequest(4312, 4319));
  EXPECT_EQ(requests[423], logBlockRequest(0, 9));
  EXPECT_EQ(requests.back(), logBlockRequest(100, 100));
  EXPECT_EQ(rig.c().FG1.rowCount(), 1 + 4319);
  // Row numbers run over the whole download, not by place.
  EXPECT_EQ(rig.c().FG1.row(1)[0], "0001");
  EXPECT_EQ(rig.c().FG1.row(4319)[0], "4319");
  EXPECT_EQ(progress.texts.back(), "Download: 100% finished");
}

// The four requests are the status, block 1, and block 2 twice. The second half of the test lets
// the repeat succeed, so the same gap leaves no trace.
TEST(DownloadLog, AnUnansweredBlockIsAskedOnceMoreThenEndsTheDownloadWithTrueTimes) {
  DataRig rig;
  rig.connect(currentLog(25).withBlock(10, ""));
  rig.window.getData().CmdGetOK_Click(2);
  // Skipping places 10 to 19 would date every earlier record 100 minutes late: the download
  // ends there, and the last row kept lies 15 places, 150 minutes, before the charger's last.
  EXPECT_EQ(rig.requests().size(), 4u);
  ASSERT_EQ(rig.c().FG1.rowCount(), 11);
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 12:00");
  EXPECT_TRUE(rig.c().LabDownDisp.visible);
  EXPECT_EQ(rig.c().LabDownDisp.caption, "Download stopped: 10 of 25 records");
  // Counts places 10 to 24, those after the failed block as well as its own ten.
  EXPECT_EQ(rig.window.getData().missedRecords(), 15);

  DataRig again;
  // The override answers once with nothing; the repeated request then gets the true block.
  again.connect(currentLog(25).withBlock(10, "", 1));
  again.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(again.c().FG1.rowCount(), 26) << "the second request of the block was answered";
  EXPECT_EQ(again.c().LabTime.caption, "Time: 17.12.2026 14:30");
  EXPECT_EQ(again.window.getData().missedRecords(), 0);
}

TEST(DownloadLog, ABlockReplyWithMoreRecordsThanItsRequestAskedForIsNoAnswer) {
  DataRig rig;
  // Place 20's block answered with a sixth record after its five: the reply is not of its
  // request's size, so none of its records is taken.
  const LogCharger charger = currentLog(25);
  // The first eight digits are the reply's head, so substr(8, 5 * 24) takes the five records and
  // leaves the old checksum and end byte behind. The longer reply is sealed anew and its extra
  // record carries the next number, so nothing but its size gives it away.
  const std::string five = charger.blockReply(20, 24);
  rig.connect(
      charger.withBlock(20, sealedFrame("85" + std::string("4B") + "8806" + five.substr(8, 5 * 24) +
                                        LogCharger::Record(26, 25))));
  rig.window.getData().CmdGetOK_Click(2);
  // Status, blocks 1 and 2, then block 3 twice. Problem texts count blocks from one.
  EXPECT_EQ(rig.requests().size(), 5u) << "the block is asked once more";
  EXPECT_EQ(rig.c().FG1.rowCount(), 21);
  EXPECT_EQ(rig.window.getData().downloadProblem(), "block 3: the reply was cut or malformed");
}

// The reply stops after its head, with no record, checksum or end byte. Whatever the download
// locked has to come back on this path as on a full one.
TEST(DownloadLog, ABlockReplyTooShortForItsFramingEndsTheDownloadButNotThePage) {
  DataRig rig;
  rig.connect(currentLog(25).withBlock(10, "85188802"));
  rig.window.getData().CmdGetOK_Click(2);
  // The broken block is asked once more, none after it; the rows before it are kept.
  EXPECT_EQ(rig.requests().size(), 4u);
  EXPECT_EQ(rig.c().FG1.rowCount(), 11);
  // The progress label stays up to show where it stopped; everything else is usable.
  EXPECT_TRUE(rig.c().LabDownDisp.visible);
  EXPECT_EQ(rig.c().LabDownDisp.caption, "Download stopped: 10 of 25 records");
  EXPECT_TRUE(rig.c().CboPort.enabled);
  for (const auto& b : rig.c().CmdGetOK) EXPECT_TRUE(b.enabled);
  for (const auto& b : rig.c().CmdOKPage) EXPECT_TRUE(b.enabled);
  EXPECT_TRUE(rig.c().CmdGetSave.enabled);
  EXPECT_EQ(rig.c().TxtRow[1].text, "0010");
  // Each busy state begun was also ended, though the download broke off.
  EXPECT_EQ(rig.dialogs.busyDepth, 0);
}

// The log charger of 35 records with its block replies shaped by `shape` (the block's first
// place, its true reply), the status and run time as usual.
Responder shapedBlocks(std::function<std::vector<Chunk>(int first, const Bytes& reply)> shape) {
  // 35 records give four blocks: 0 to 9, 10 to 19, 20 to 29 and 30 to 34.
  const LogCharger charger = currentLog(35);
  // Charger, shape and plain responder are captured by value, so the result stays usable after
  // this function returns.
  return [charger, shape, plain = charger.responder()](const Bytes& request) {
    auto chunks = plain(request);
    // Nine bytes with 0x78 in third position mark a block request; others pass through unshaped.
    // An empty answer must pass too, since front() needs a chunk.
    if (request.size() != 9 || request[2] != 0x78 || chunks.empty()) return chunks;
    // The first place stands in two bytes, high byte first: 1 and 44 mean place 300.
    return shape(request[4] * 256 + request[5], chunks.front().bytes);
  };
}

// Wrong replies fall into two kinds: those of the wrong form or size, reported as cut or
// malformed, and well-formed ones of the right size for the block, which their contents alone can
// expose. A wrong reply sent once is made good by the repeated request, so the whole log is read.
TEST(DownloadLog, AReplyForAnotherRequestNeverBecomesARow) {
  const LogCharger charger = currentLog(35);
  const struct {
    const char* name;
    Responder responder;
    const char* problem;  // why the download ended early; empty: it read every place;
                          // nullptr: it may do either
  } cases[] = {
      {"another command's frame", charger.withBlock(10, "8504001901").responder(),
       "block 2: the reply was cut or malformed"},
      {"the status frame for a block", charger.withBlock(10, sealedFrame("8504002300")).responder(),
       "block 2: the reply was cut or malformed"},
      {"another block", charger.withBlock(20, charger.blockReply(0, 9)).responder(),
       "block 3: the charger answered for another block"},
      {"another block, once", charger.withBlock(20, charger.blockReply(0, 9), 1).responder(), ""},
      {"a block of erased places",
       charger.withBlock(30, charger.blockReply(3000, 3004)).responder(),
       "block 4: the charger answered for another block"},
      {"every reply 0.3 s late", shapedBlocks([](int, const Bytes& reply) {
         return std::vector<Chunk>{{0.3, reply}};
       }),
       nullptr},
      {"every reply twice, 0.3 s apart", shapedBlocks([](int, const Bytes& reply) {
         return std::vector<Chunk>{{0.005, reply}, {0.3, reply}};
       }),
       nullptr},
      {"one byte changed once",
       charger
           .withBlock(
               10,
               [&] {
                 std::string r = charger.blockReply(10, 19);
                 // Index 20 lies past the eight-digit head, inside the first record. The new digit
                 // differs whatever stood there, and the checksum is left as it was, so it no
                 // longer fits.
                 r[20] = r[20] == '9' ? '8' : '9';
                 return r;
               }(),
               1)
           .responder(),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs with ChkFast off and on, in a fresh rig, because the two ways of exchanging
    // must both keep wrong replies out.
    for (const bool fast : {false, true}) {
      SCOPED_TRACE(fast ? "fast exchanges" : "quiet polls");
      DataRig rig;
      rig.connect(c.responder);
      rig.window.form().setChecked({Ctl::ChkFast}, fast);
      rig.window.getData().CmdGetOK_Click(2);
      const auto table = rig.table();
      // Row r shows place r - 1: its charger voltage is 13.50 V + place / 100.
      for (std::size_t r = 1; r < table.size(); ++r) {
        // Row 21 shows place 20 and so must read 13.70. The substr(5, 5) skips the four-digit
        // number and the tab.
        const std::string volts = fixedText(13.50 + static_cast<double>(r - 1) / 100, 2);
        ASSERT_EQ(table[r].substr(5, 5), volts) << "row " << r;
      }
      // Either every place read right, or an early end that says so.
      if (table.size() < 36u) {
        // 36 is the header and 35 records: a table of 11 lines holds ten records and leaves 25
        // missed.
        EXPECT_EQ(rig.window.getData().missedRecords(), 36 - static_cast<int>(table.size()));
        EXPECT_TRUE(rig.c().LabDownDisp.visible);
      }
      // Where timing decides the outcome the problem text is left open, but the row checks above
      // hold all the same.
      if (c.problem != nullptr) {
        EXPECT_EQ(rig.window.getData().downloadProblem(), c.problem);
        EXPECT_EQ(table.size() == 36u, *c.problem == '\0');
      }
    }
  }
}

// A wrapped ring's status does not say which running number its oldest place holds: the first
// block's records say it, so a reply for another block there would number every later place
// wrong. The first block counts only once the next one runs on from it.
TEST(DownloadLog, TheFirstBlockOfAWrappedRingCountsOnlyWhenTheNextRunsOnFromIt) {
  // Reading starts at place 102, so blocks 1, 2 and 3 are places 102 to 111, 112 to 121 and 122 to
  // 131.
  const LogCharger charger = currentLog(100, true);
  // Asking for block 1 twice is not enough to confirm it: in the third case both replies agree
  // with each other and are wrong, and the mismatch with block 2 shows it. When block 2 stays
  // silent the ten rows of block 1 are dropped as well; when it brings another block's records
  // they are kept.
  const struct {
    const char* name;
    LogCharger charger;
    int rows;             // records kept
    const char* problem;  // why the download ended early; empty: it read every place
  } cases[] = {
      {"the first block answered for another, always",
       charger.withBlock(102, charger.blockReply(0, 9)), 0,
       "block 1: the charger answered for another block"},
      {"the first block answered for another, once",
       charger.withBlock(102, charger.blockReply(0, 9), 1), 4319, ""},
      {"the first block answered for the third, twice",
       charger.withBlock(102, charger.blockReply(122, 131), 2), 4319, ""},
      {"the second block answered for another, always",
       charger.withBlock(112, charger.blockReply(0, 9)), 10,
       "block 2: the charger answered for another block"},
      {"the second block answered for the first, always",
       charger.withBlock(112, charger.blockReply(102, 111)), 10,
       "block 2: the charger answered for another block"},
      {"the second block unanswered: the first is not sure", charger.withBlock(112, ""), 0,
       "block 2: the charger did not answer"},
  };
  // The places in download order, 102 to 4319 and then 0 to 100, so row r belongs to places[r -
  // 1]; row 4219 is place 0.
  std::vector<int> places;
  for (const LogBlock& b : logBlockPlan(100, true)) {
    for (int p = b.first; p <= b.last; ++p) places.push_back(p);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    rig.connect(c.charger.responder());
    rig.window.getData().CmdGetOK_Click(2);
    const auto table = rig.table();
    // Stops the case on a wrong size, which also keeps the index into places within bounds below.
    ASSERT_EQ(table.size(), 1u + static_cast<std::size_t>(c.rows));
    for (std::size_t r = 1; r < table.size(); ++r) {
      // The highest place gives 13.50 + 43.19 = 56.69 V, still five characters wide.
      const std::string volts = fixedText(13.50 + places[r - 1] / 100.0, 2);
      ASSERT_EQ(table[r].substr(5, 5), volts) << "row " << r;
    }
    EXPECT_EQ(rig.window.getData().downloadProblem(), c.problem);
    EXPECT_EQ(rig.window.getData().missedRecords(), 4319 - c.rows);
  }
}

TEST(DownloadLog, GivesBackTheProfilePageButtonsAsTheyWereBeforeIt) {
  DataRig rig;
  rig.connect(currentLog(10));
  // Page 4 written alone leaves its button disabled; the download that follows holds the
  // page buttons and gives each back as it was.
  rig.window.profile().CmdOK3_Click();
  ASSERT_FALSE(rig.c().CmdOKPage[3].enabled);
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(rig.c().FG1.rowCount(), 11);
  // Enabling every page button at the end would fail here; button 4 shows that the enabled ones do
  // come back.
  EXPECT_FALSE(rig.c().CmdOKPage[3].enabled);
  EXPECT_TRUE(rig.c().CmdOKPage[4].enabled);
  EXPECT_TRUE(rig.c().CboPort.enabled);
}

TEST(DownloadLog, LocksThePortAndTheButtonsWhileItRunsAndKeepsTheDescription) {
  DataRig rig;
  rig.connect(currentLog(25));
  rig.window.form().setText({Ctl::TxtGetDesc}, "bench 3");
  // Leftover text in the range box, so that finding it empty midway proves the download cleared
  // it.
  rig.window.form().setText({Ctl::TxtRow, 0}, "4");
  bool lockedMidway = false;
  bool stopOfferedMidway = false;
  bool rangeEmptiedMidway = false;
  // Runs inside the click below, when the virtual clock reaches 0.3 s. The flags start out false,
  // so a callback that did not run fails the test.
  rig.pump.after(0.3, [&] {
    const Controls& c = rig.c();
    lockedMidway = !c.CboPort.enabled && !c.CmdGetOK[0].enabled && !c.CmdGetOK[1].enabled &&
                   !c.CmdOKPage[0].enabled && !c.CmdOKPage[4].enabled;
    // "Data Log" becomes "Stop" while the download runs.
    stopOfferedMidway = c.CmdGetOK[2].enabled && c.CmdGetOK[2].caption == "Stop";
    rangeEmptiedMidway = c.TxtRow[0].text.empty();
  });
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_TRUE(lockedMidway);
  EXPECT_TRUE(stopOfferedMidway);
  EXPECT_EQ(rig.c().CmdGetOK[2].caption, "Data Log");
  EXPECT_TRUE(rangeEmptiedMidway);
  EXPECT_TRUE(rig.c().CboPort.enabled);
  EXPECT_EQ(rig.window.focus(), (CtlId{Ctl::CmdGetOK, 2}));
  EXPECT_EQ(rig.c().TxtGetDesc.text, "bench 3");
}

TEST(DownloadLog, StopEndsTheDownloadAsAnEarlyEndKeepingTheRowsAndTheirTimes) {
  DataRig rig;
  rig.connect(currentLog(25));
  // Pressed during the second block's exchange: that block still comes, the third is not asked.
  rig.pump.after(0.5, [&] { rig.window.form().userPress({Ctl::CmdGetOK, 2}); });
  // The same button starts the download when idle and stops it while it runs, so both presses go
  // to one control.
  rig.window.form().userPress({Ctl::CmdGetOK, 2});
  EXPECT_EQ(rig.c().FG1.rowCount(), 21);
  EXPECT_EQ(rig.requests().size(), 3u);
  EXPECT_EQ(rig.c().LabDownDisp.caption, "Download stopped: 20 of 25 records");
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 13:40") << "five places, fifty minutes";
  EXPECT_TRUE(rig.c().CmdGetSave.enabled);
  EXPECT_EQ(rig.c().CmdGetOK[2].caption, "Data Log");
}

// A no lets the download run to its end; a yes ends it as Stop at the same moment does, with 20
// records kept.
TEST(DownloadLog, ClosingTheWindowDuringADownloadAsksFirst) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    DataRig rig;
    rig.connect(currentLog(25));
    // Starts as the opposite of what is expected, so the check fails if the callback does not run.
    bool mayClose = !yes;
    rig.pump.after(0.5, [&] {
      // The answer has to be queued before queryUnload puts its question.
      rig.dialogs.answers.push_back(yes);
      mayClose = rig.window.queryUnload();
    });
    rig.window.form().userPress({Ctl::CmdGetOK, 2});
    EXPECT_EQ(mayClose, yes);
    EXPECT_EQ(rig.dialogs.questions.size(), 1u);
    EXPECT_EQ(rig.c().FG1.rowCount(), yes ? 21 : 26) << "a yes stops the download";
  }
  // With no download running the window closes without a question.
  DataRig idle;
  EXPECT_TRUE(idle.window.queryUnload());
  EXPECT_TRUE(idle.dialogs.questions.empty());
}

}  // namespace
}  // namespace qlx::test

namespace qlx::test {
namespace {

// Opens a saved log first, so that a chart and a time stamp are there to be cleared, and looks at
// both when the download adds its first row.
TEST(DownloadLog, ClearsThePreviousChartAndTimeStampAsItStarts) {
  DataRig rig;
  rig.logs.files["old.csv"] =
      "FileType: QLX-Log\r\nTime: 01.12.2026 09:00\r\nDesc: old\r\n"
      "record,chr volt,curr,bat1 volt,bat2 volt\r\n"
      "1,13.50,2.30,12.80,12.75\r\n2,13.60,2.10,12.90,12.85\r\n3,13.70,2.00,12.90,12.85\r\n";
  rig.window.getData().openLog("old.csv");
  ASSERT_TRUE(rig.c().CmdPrint.visible);
  rig.connect(currentLog(25));
  std::string stampAtFirstRecord;
  // Starts as true, so the check fails if no row is added.
  bool printShownAtFirstRecord = true;
  rig.window.observe([&](CtlId id, Prop prop) {
    // The empty string doubles as the mark for no row seen yet; the label's text then fills it,
    // and later rows are passed over.
    if (id == CtlId{Ctl::FG1} && prop == Prop::RowAdded && stampAtFirstRecord.empty()) {
      stampAtFirstRecord = rig.c().LabTime.caption;
      printShownAtFirstRecord = rig.c().CmdPrint.visible;
    }
  });
  rig.window.getData().CmdGetOK_Click(2);
  // The label's text without a date, which lastRecordTime cannot turn into a moment.
  EXPECT_EQ(stampAtFirstRecord, "Time :");
  EXPECT_FALSE(printShownAtFirstRecord) << "no Print of the old chart beside the new rows";
  EXPECT_NE(rig.c().LabTime.caption, "Time: 01.12.2026 09:00") << "the new log's own stamp";
}

}  // namespace
}  // namespace qlx::test
