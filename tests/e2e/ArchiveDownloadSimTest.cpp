#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

/// The block requests (0x78) the simulated charger received, in order.
std::vector<std::string> blockRequests(const std::string& tracePath) {
  std::ifstream trace(tracePath);
  std::string received;
  std::string line;
  while (std::getline(trace, line)) {
    std::istringstream fields(line);
    std::string seconds, direction, hex;
    if (fields >> seconds >> direction >> hex && direction == "RX") received += hex;
  }
  std::vector<std::string> out;
  for (auto at = received.find("850678AA"); at != std::string::npos;
       at = received.find("850678AA", at + 18)) {
    out.push_back(received.substr(at, 18));
  }
  return out;
}

std::vector<std::string> withoutTimeStamp(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  // The stamp is the time of the download, which may cross a ten-minute step between two.
  if (lines.size() > 1) lines.erase(lines.begin() + 1);
  return lines;
}

/// One download by qlxctl from a simulated charger kept in the state file, on Com3.
struct Visit {
  Outcome log;
  std::vector<std::string> blocks;
};

Visit download(const std::string& state, const std::string& csv, int runMinutes,
               std::vector<std::string> logArgs = {}) {
  static int visits = 0;
  const std::string trace = testFolder() + "trace" + std::to_string(++visits);
  // At once, and each exchange over when its reply is whole: a ring read whole stays short.
  SimulatedCharger charger({"--state", state, "--hold-time", "--baud", "0", "--trace", trace,
                            "--run-minutes", std::to_string(runMinutes)});
  std::vector<std::string> args{"--port-map", "Com3={pty}", "--port", "Com3",
                                "--fast",     "log",        "--csv",  csv};
  args.insert(args.end(), logArgs.begin(), logArgs.end());
  Visit visit{runQlxctl(args, "", charger.device()), {}};
  visit.blocks = blockRequests(trace);
  return visit;
}

TEST(ArchiveDownloadSim, TheNextVisitReadsTheNewBlocksAndSavesWhatAWholeDownloadSaves) {
  const std::string state = testFolder() + "charger.state";
  {
    // A day's log: 144 records, then the state file keeps the charger between visits.
    SimulatedCharger first({"--state", state, "--hold-time"});
  }
  const Visit day1 = download(state, testFolder() + "day1.csv", 0);
  ASSERT_EQ(day1.log.exitCode, 0) << day1.log.err;
  EXPECT_EQ(day1.blocks.size(), 15u);
  EXPECT_NE(day1.log.err.find("archived as '6801 on Com3': 144 new records"), std::string::npos)
      << day1.log.err;

  // A day later: 144 records more. The check block 134-143, then the places 144-287.
  const Visit day2 = download(state, testFolder() + "day2.csv", 1440);
  ASSERT_EQ(day2.log.exitCode, 0) << day2.log.err;
  EXPECT_EQ(day2.log.out, "288\n");
  ASSERT_EQ(day2.blocks.size(), 16u);
  EXPECT_EQ(day2.blocks.front(), "850678AA0086008F0D");
  EXPECT_EQ(day2.blocks[1], "850678AA009000990D");
  EXPECT_EQ(day2.blocks.back(), "850678AA011C011F0D");
  EXPECT_NE(day2.log.err.find("144 new records (only the new blocks were read)"), std::string::npos)
      << day2.log.err;

  // The same charger read whole: the same file, and nothing new for the archive.
  const Visit whole = download(state, testFolder() + "whole.csv", 0, {"--full"});
  ASSERT_EQ(whole.log.exitCode, 0) << whole.log.err;
  EXPECT_EQ(whole.blocks.size(), 29u);
  EXPECT_NE(whole.log.err.find("0 new records"), std::string::npos) << whole.log.err;
  EXPECT_EQ(withoutTimeStamp(testFolder() + "day2.csv"),
            withoutTimeStamp(testFolder() + "whole.csv"));

  // Thirty days and more later the ring has been written over past the archived records:
  // the whole ring is read, and qlxctl says why.
  const Visit later = download(state, testFolder() + "later.csv", 4330 * 10);
  ASSERT_EQ(later.log.exitCode, 0) << later.log.err;
  EXPECT_EQ(later.log.out, "4319\n");
  EXPECT_GT(later.blocks.size(), 432u);
  EXPECT_NE(later.log.err.find("the whole log was read: the records at places"), std::string::npos)
      << later.log.err;
}

}  // namespace
}  // namespace qlx
