#include <gtest/gtest.h>

#include <numeric>

#include "link/Frame.h"
#include "link/HexText.h"
#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

std::string repeat(const std::string& hex, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += hex;
  return out;
}

// Every request the tool sends, through qlxctl raw to the simulated charger: each reply is a
// complete frame whose checksum is the low byte of the sum of its length, command and data.
TEST(SimulatorRequests, EveryRequestGetsAWellFormedReply) {
  struct Case {
    const char* name;
    std::string request;
    std::string expected;  // the whole reply when it is fixed, else empty
  };
  // Stage 1: voltage above 14.0 V "and", the other seven conditions unused.
  const std::string stage = "010578" + repeat("00FFFF", 7);
  const Case cases[] = {
      {"model", "850350AA000D", "8504601A910F0D"},
      {"run time", "850357AA000D", ""},
      {"readings", "850358AA000D", ""},
      {"log status", "850375AA000D", ""},
      {"log block", "850678AA000000090D", ""},
      {"general", "850E510004B00064001200FA03015E000D", "85036101650D"},
      {"protection", "850C5200013E0708FFFFFF000A000D", "85036201660D"},
      {"stages", "850C53000205A0006405A00064000D", "85036301670D"},
      {"next-stage conditions", "851D54000000" + stage + "000D", "85036401680D"},
      {"any-stage conditions", "851D55000002" + stage + "000D", "85036501690D"},
  };
  SimulatedCharger charger;
  ASSERT_FALSE(charger.device().empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = runQlxctl({"--port", "{pty}", "raw", c.request}, "", charger.device());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    ASSERT_FALSE(outcome.out.empty());
    const std::string reply = outcome.out.substr(0, outcome.out.size() - 1);
    EXPECT_TRUE(isWellFormedFrame(reply)) << reply;
    if (!c.expected.empty()) {
      EXPECT_EQ(reply, c.expected);
    }
  }
}

// The profile reply is longer than its length byte can count: the tool reads its data from
// offset 4, and the frame still closes with its checksum and end byte.
TEST(SimulatorRequests, ProfileReplyCarriesBothProfilesAndClosesItsFrame) {
  SimulatedCharger charger;
  const Outcome outcome =
      runQlxctl({"--port", "{pty}", "raw", "850359AA000D"}, "", charger.device());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto bytes = parseHexText(outcome.out.substr(0, outcome.out.size() - 1));
  ASSERT_TRUE(bytes);
  ASSERT_GE(bytes->size(), 802u);
  EXPECT_EQ(bytes->front(), 0x85);
  EXPECT_EQ(bytes->back(), 0x0D);
  const unsigned sum = std::accumulate(bytes->begin() + 1, bytes->end() - 2, 0u);
  EXPECT_EQ(static_cast<std::uint8_t>(sum), (*bytes)[bytes->size() - 2]);
  EXPECT_EQ((*bytes)[4], 0x04);
  EXPECT_EQ((*bytes)[5], 0xB0) << "12 V nominal voltage of profile 1";
}

TEST(SimulatorRequests, OlderFirmwareLeavesTheStatusUnansweredAndStreamsItsLog) {
  SimulatedCharger charger({"--old-firmware", "--records", "12"});
  const Outcome status =
      runQlxctl({"--port", "{pty}", "raw", "850375AA000D"}, "", charger.device());
  EXPECT_EQ(status.exitCode, 1);
  const Outcome stream =
      runQlxctl({"--port", "{pty}", "raw", "850356AA000D"}, "", charger.device());
  ASSERT_EQ(stream.exitCode, 0) << stream.err;
  // After the 29 leading characters the first record is record 0001.
  const std::string text = stream.out.substr(29);
  const auto first = text.find("0001");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.size() - first, 12 * 24 + 4 + 1) << "twelve records, the checksum and 0D";
}

}  // namespace
}  // namespace qlx
