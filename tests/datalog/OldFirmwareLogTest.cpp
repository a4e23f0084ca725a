/*
 * Checks the download from chargers with older firmware, which send their log as one long stream.
 * The window first sends the 850375 request; when that brings nothing it asks for the run time,
 * divides the minutes by ten to get the number of records, and only then asks for the stream.
 * OldLogStream cuts the stream into table rows, and is tested alone at the end. The rigs run on a
 * simulated clock, so long waits cost no real time.
 */
#include <gtest/gtest.h>

#include "datalog/OldLogStream.h"
#include "link/HexText.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

// Requests as hex text, compared whole with what toHexText makes of the bytes sent, so digits and
// upper case must match exactly.
constexpr const char* kRunTime = "850357AA000D";
constexpr const char* kOldLog = "850356AA000D";

// 125 minutes make 12 full steps of ten, while the stream carries 13 records. Pieces of 7 bytes
// don't line up with the records, so a record has to be put together across several reads.
TEST(OldFirmwareLog, TakesAsManyRecordsAsTheRunTimeHasTenMinutes) {
  const struct {
    const char* name;
    std::size_t chunkBytes;
  } cases[] = {
      {"the stream at once", 0},
      {"the stream in small pieces", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    rig.connect(olderLog(125, 13, c.chunkBytes));
    rig.window.getData().CmdGetOK_Click(2);
    EXPECT_EQ(rig.window.getData().M(), 12);
    EXPECT_EQ(rig.requests(), (std::vector<std::string>{"850375AA000D", kRunTime, kOldLog}));
    const auto table = rig.table();
    ASSERT_EQ(table.size(), 13u);  // the 13th record of the stream is not added
    EXPECT_EQ(table[1], "0001\t13.50\t2.30\t12.80\t12.75");
    EXPECT_EQ(table[12], "0012\t13.61\t2.30\t12.80\t12.75");
    EXPECT_EQ(rig.c().LabDownDisp.caption, "Download: 100% finished");
    // The progress label keeps its last text and is only hidden.
    EXPECT_FALSE(rig.c().LabDownDisp.visible);
    EXPECT_EQ(rig.c().TxtRow[0].text, "0001");
    EXPECT_EQ(rig.c().TxtRow[1].text, "0012");
    EXPECT_TRUE(rig.c().CmdPrint.visible);
    EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");
  }
}

TEST(OldFirmwareLog, RunTimeBelowTenMinutesOrUnansweredAsksForNoStream) {
  DataRig rig;
  rig.connect(olderLog(9));
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(rig.window.getData().M(), 0);
  // The 850375 request and the run time; nine minutes hold no full record, so the stream is never
  // requested.
  EXPECT_EQ(rig.requests().size(), 2u);
  EXPECT_EQ(rig.c().FG1.rowCount(), 1);
  EXPECT_FALSE(rig.c().LabDownDisp.visible);

  // M belongs to the window: an unanswered run time keeps the last one.
  DataRig kept;
  kept.connect(olderLog(30, 3));
  kept.window.getData().CmdGetOK_Click(2);
  // The second port answers the stream request alone. It offers five records, yet three are taken,
  // the number left from the 30 minutes before.
  kept.serial.addPort(2, replyTable({{kOldLog, LogCharger::oldStream(5)}}));
  kept.serial.selectPort(2);
  kept.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(kept.window.getData().M(), 3);
  EXPECT_EQ(kept.c().FG1.rowCount(), 4);
}

TEST(OldFirmwareLog, AStreamWithoutRecordOneEndsWithNoRows) {
  DataRig rig;
  std::string stream = LogCharger::oldStream(12);
  // Turns each "0001" from digit 29 on into "0002", so the decoder finds no place to start. The
  // replacement has the same length, so the other digits keep their positions, and the search
  // moves on because the new text no longer matches.
  for (std::size_t at = stream.find("0001", 29); at != std::string::npos;
       at = stream.find("0001", at)) {
    stream.replace(at, 4, "0002");
  }
  // Run time 7D000000 is least significant byte first, 0x7D = 125 minutes, so 12 records are
  // wanted. Other requests get no answer, which leads the window to the older way.
  rig.connect([&](const Bytes& request) -> std::vector<Chunk> {
    const std::string text = toHexText(request);
    if (text == kRunTime)
      return {{0.005, fromHex("850667"
                              "7D000000"
                              "000D")}};
    if (text == kOldLog) return {{0.005, fromHex(stream)}};
    return {};
  });
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(rig.c().FG1.rowCount(), 1);
  EXPECT_FALSE(rig.c().LabDownDisp.visible);
  EXPECT_FALSE(rig.c().CmdGetSave.enabled);
  EXPECT_TRUE(rig.c().CmdGetOK[2].enabled);
}

TEST(OldFirmwareLog, ALineThatNeverFallsQuietStillEndsTheDownload) {
  DataRig rig;
  // After its stream the line keeps delivering a stray byte every half second, for ever: six
  // empty polls in a row never come.
  rig.connect([&](const Bytes& request) -> std::vector<Chunk> {
    const std::string text = toHexText(request);
    if (text == kRunTime)
      return {{0.005, fromHex("850667"
                              "7D000000"
                              "000D")}};
    if (text != kOldLog) return {};
    std::vector<Chunk> chunks{{0.005, fromHex(LogCharger::oldStream(12))}};
    // Half a second each makes 50,000 simulated seconds, so a download that waited for silence
    // would go far past the limit of 60 checked below.
    for (int k = 0; k < 100000; ++k) chunks.push_back({0.5, {0x55}});
    return chunks;
  });
  const double started = rig.pump.now();
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_LT(rig.pump.now() - started, 60.0);
  EXPECT_EQ(rig.c().FG1.rowCount(), 13);
  EXPECT_FALSE(rig.c().LabDownDisp.visible);
  EXPECT_TRUE(rig.c().CboPort.enabled);
}

// The decoder keeps its state between calls, so any cut must give the same rows. Every add has to
// return true, even for pieces behind the last wanted record; false is for text that is no log,
// such as 80 digits without a record one.
TEST(OldLogStream, DropsTheHeadFindsRecordOneAndStopsAtTheWantedCount) {
  const std::string stream = LogCharger::oldStream(3);
  const struct {
    const char* name;
    int wanted;
    std::size_t piece;
    int rows;
  } cases[] = {
      {"all at once", 3, stream.size(), 3},
      {"one digit at a time", 3, 1, 3},
      {"fewer wanted than sent", 2, 10, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OldLogStream decoder(c.wanted);
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < stream.size(); at += c.piece) {
      ASSERT_TRUE(decoder.add(std::string_view(stream).substr(at, c.piece), rows));
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(rows[0], "0001\t13.50\t2.30\t12.80\t12.75");
    EXPECT_EQ(rows[1].substr(0, 4), "0002");
  }
  OldLogStream notALog(3);
  std::vector<std::string> rows;
  EXPECT_FALSE(notALog.add(std::string(80, '7'), rows));
}

}  // namespace
}  // namespace qlx::test
