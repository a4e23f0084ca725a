/*
 * Runs the real simulator program and talks to it through its terminal, so process start, timing,
 * files and exit status are tested along with the replies. A test starts a SimProcess, opens the
 * line, sends requests and reads replies by expected size. Closing the simulator's input ends it
 * with status 0, and files it leaves behind are read after that. The exchanges use --baud 0 except
 * where the pacing itself is measured. The SimProcessFaults tests each switch on one kind of
 * misbehaviour and look at what the client sees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ByteMatch.h"
#include "SimProcess.h"

namespace qlx::sim {
namespace {

using namespace std::chrono_literals;
using test::Hex;
using test::SameBytes;
using test::SimProcess;
using test::Slice;

// The longest wait for a reply or an exit. A read ends as soon as its bytes are there, so only a
// failing test uses up the time.
constexpr auto kBound = 5000ms;

// A fresh temporary folder for files a run leaves behind.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/qlx-sim-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    // rmdir removes only an empty folder, so the files go first. Paths that were registered but no
    // longer exist make remove fail, which does no harm here.
    for (const auto& f : files_) std::remove(f.c_str());
    rmdir(path_.c_str());
  }
  // Only registers the path for removal and returns it; the file itself is left for the simulator
  // to create.
  std::string File(const std::string& name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// Checks all of the frame except the minutes in bytes 3 to 6. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectRunTimeReply(const Bytes& reply) {
  ASSERT_EQ(reply.size(), 9u) << qlx::toHexText(reply);
  EXPECT_TRUE(SameBytes(Slice(reply, 0, 3), Hex("850667")));
  EXPECT_EQ(reply[7], checksum(reply, 1, 7));
  EXPECT_EQ(reply[8], kEndByte);
}

TEST(SimProcess, AnswersTheRunTimeOverARealTerminalAndEndsWhenInputCloses) {
  SimProcess sim({"--baud", "0"});
  ASSERT_FALSE(sim.path().empty());
  ASSERT_TRUE(sim.OpenLine()) << sim.path();
  sim.Send(Hex("850357AA000D"));
  ExpectRunTimeReply(sim.Receive(9, kBound));
  sim.CloseInput();
  EXPECT_EQ(sim.WaitExit(kBound), 0);
}

TEST(SimProcess, EndsOnSigtermWith143) {
  SimProcess sim({"--baud", "0"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Signal(SIGTERM);
  // The shell's convention for a process ended by a signal: 128 + 15 = 143.
  EXPECT_EQ(sim.WaitExit(kBound), 128 + SIGTERM);
}

TEST(SimProcess, PacesTheProfileReplyLikeANineThousandSixHundredBaudLine) {
  SimProcess sim({});
  ASSERT_TRUE(sim.OpenLine());
  // The clock starts before the request is sent, so a slow machine can only lengthen the measured
  // time. That is why only a lower limit is checked.
  const auto start = std::chrono::steady_clock::now();
  sim.Send(Hex("850359AA000D"));
  const Bytes reply = sim.Receive(kProfileReplySize, kBound);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(reply.size(), kProfileReplySize);
  EXPECT_TRUE(SameBytes(Slice(reply, 4, 2), Hex("04B0")));
  // 802 bytes of 10 bits at 9600 baud take 835 ms.
  EXPECT_GE(took, 800ms);
}

TEST(SimProcess, LinkPathIsPrintedAndRemovedAtTheEnd) {
  TempDir dir;
  const std::string link = dir.File("charger");
  {
    SimProcess sim({"--baud", "0", "--link", link});
    EXPECT_EQ(sim.path(), link);
    ASSERT_TRUE(sim.OpenLine());
    sim.Send(Hex("850350AA000D"));
    EXPECT_TRUE(SameBytes(Slice(sim.Receive(7, kBound), 3, 2), Hex("1A91")));
    sim.CloseInput();
    EXPECT_EQ(sim.WaitExit(kBound), 0);
  }
  // lstat looks at the link itself. stat would follow it and also fail on a link left dangling,
  // which would hide a missing removal.
  struct stat st {};
  EXPECT_NE(lstat(link.c_str(), &st), 0);
}

TEST(SimProcess, TraceHoldsEveryByteOnTheWire) {
  TempDir dir;
  const std::string trace = dir.File("trace.txt");
  {
    SimProcess sim({"--baud", "0", "--trace", trace});
    ASSERT_TRUE(sim.OpenLine());
    sim.Send(Hex("850357AA000D"));
    const Bytes reply = sim.Receive(9, kBound);
    sim.CloseInput();
    ASSERT_EQ(sim.WaitExit(kBound), 0);
    // The trace is read only after the simulator has ended, when its output is complete. Each line
    // holds a time, a direction and the bytes.
    std::ifstream in(trace);
    std::string rxTime, rx, rxBytes, txTime, tx, txBytes;
    in >> rxTime >> rx >> rxBytes >> txTime >> tx >> txBytes;
    EXPECT_EQ(rx, "RX");
    EXPECT_EQ(rxBytes, "850357AA000D");
    EXPECT_EQ(tx, "TX");
    EXPECT_EQ(txBytes, qlx::toHexText(reply));
    EXPECT_LE(std::stod(rxTime), std::stod(txTime));
  }
}

TEST(SimProcess, StateFileKeepsAWrittenProfileAcrossRuns) {
  TempDir dir;
  const std::string state = dir.File("state.txt");
  // Registers the temporary name as well, so that a leftover file of that name cannot keep the
  // folder from being removed.
  dir.File("state.txt.tmp");
  {
    SimProcess sim({"--baud", "0", "--state", state});
    ASSERT_TRUE(sim.OpenLine());
    // Writes 013E (318) into profile 0, the byte after command 52. The value shows up at offset 26
    // of the profile reply.
    sim.Send(Hex("850C5200013E0708FFFFFF000A000D"));
    EXPECT_TRUE(SameBytes(sim.Receive(6, kBound), Hex("85036201660D")));
    sim.CloseInput();
    ASSERT_EQ(sim.WaitExit(kBound), 0);
  }
  // A second process that gets no write, so the value can only come from the state file.
  SimProcess again({"--baud", "0", "--state", state});
  ASSERT_TRUE(again.OpenLine());
  again.Send(Hex("850359AA000D"));
  EXPECT_TRUE(SameBytes(Slice(again.Receive(kProfileReplySize, kBound), 26, 2), Hex("013E")));
}

TEST(SimProcessFaults, NoAnswerLeavesTheNextReplyFirstOnTheLine) {
  SimProcess sim({"--baud", "0", "--no-answer", "57"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850357AA000D"));
  sim.Send(Hex("850350AA000D"));
  // Both requests are sent before reading. 60 is the reply to 50, so its coming first proves that
  // 57 got nothing.
  EXPECT_TRUE(SameBytes(Slice(sim.Receive(7, kBound), 0, 3), Hex("850460")));
}

TEST(SimProcessFaults, CutReplyIsFollowedDirectlyByTheNextReply) {
  SimProcess sim({"--baud", "0", "--cut", "59:100"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850359AA000D"));
  sim.Send(Hex("850357AA000D"));
  // 100 bytes of the cut reply plus the 9 of the run time reply, with nothing in between.
  const Bytes both = sim.Receive(109, kBound);
  ASSERT_EQ(both.size(), 109u);
  ExpectRunTimeReply(Slice(both, 100, 9));
}

TEST(SimProcessFaults, PauseLeavesAGapInsideTheReply) {
  SimProcess sim({"--baud", "0", "--pause-ms", "300", "--pause-at", "3"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850357AA000D"));
  const auto times = sim.ArrivalTimes(9, kBound);
  ASSERT_EQ(times.size(), 9u);
  // The pause falls after three bytes, between index 2 and 3. The limit is 50 ms below the pause,
  // since the earlier byte may be noticed late.
  EXPECT_GE(times[3] - times[2], 250ms);
}

TEST(SimProcessFaults, NoiseArrivesBetweenExchanges) {
  SimProcess sim({"--baud", "0", "--noise"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850357AA000D"));
  ExpectRunTimeReply(sim.Receive(9, kBound));
  // No request is open at this point, so any byte that arrives is noise.
  EXPECT_FALSE(sim.Receive(1, kBound).empty()) << "no stray byte within the bound";
}

TEST(SimProcessFaults, WrongAckOnceThenTheRealOne) {
  SimProcess sim({"--baud", "0", "--wrong-ack", "52:once"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850C5200013E0708FFFFFF000A000D"));
  // The data byte is 00 instead of 01, with a checksum that fits: 03 + 62 + 00 = 65.
  EXPECT_TRUE(SameBytes(sim.Receive(6, kBound), Hex("85036200650D")));
  sim.Send(Hex("850C5200013E0708FFFFFF000A000D"));
  EXPECT_TRUE(SameBytes(sim.Receive(6, kBound), Hex("85036201660D")));
}

TEST(SimProcessFaults, NoAckIgnoresTheWrite) {
  SimProcess sim({"--baud", "0", "--no-ack", "52"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850C5200013E0708FFFFFF000A000D"));
  sim.Send(Hex("850359AA000D"));
  const Bytes reply = sim.Receive(kProfileReplySize, kBound);
  ASSERT_EQ(reply.size(), kProfileReplySize);
  // The first bytes belong to the profile reply, so no acknowledgement came before it; offset 26
  // then shows that the write was not stored either.
  EXPECT_TRUE(SameBytes(Slice(reply, 0, 3), Hex("85FF69")));
  EXPECT_FALSE(SameBytes(Slice(reply, 26, 2), Hex("013E")));
}

TEST(SimProcessFaults, FloodNeverStops) {
  SimProcess sim({"--baud", "0", "--flood"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850357AA000D"));
  // 2000 bytes beyond the nine-byte reply stand in for an endless stream.
  EXPECT_EQ(sim.Receive(9 + 2000, kBound).size(), 9u + 2000u);
}

TEST(SimProcessFaults, VanishClosesTheTerminalAndExits) {
  SimProcess sim({"--baud", "0", "--vanish-after", "1"});
  ASSERT_TRUE(sim.OpenLine());
  sim.Send(Hex("850357AA000D"));
  ExpectRunTimeReply(sim.Receive(9, kBound));
  // The input is still open and no signal was sent, so the simulator has ended by itself.
  EXPECT_EQ(sim.WaitExit(kBound), 0);
}

TEST(SimProcess, BadUsageExitsWithTwo) {
  SimProcess sim({"--records", "many"});
  // With bad arguments no device path is printed.
  EXPECT_TRUE(sim.path().empty());
  EXPECT_EQ(sim.WaitExit(kBound), 2);
}

}  // namespace
}  // namespace qlx::sim
