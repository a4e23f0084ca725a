#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx {
namespace {

using test::blockOfTen;
using test::Bytes;
using test::Chunk;
using test::fromHex;

const Bytes kRunTimeReply = fromHex("8506672D0100009B0D");

std::vector<Chunk> halves(const Bytes& reply, double pause) {
  const auto half = reply.begin() + static_cast<long>(reply.size() / 2);
  return {{0.005, Bytes(reply.begin(), half)}, {pause, Bytes(half, reply.end())}};
}

struct ArrivalCase {
  const char* name;
  const char* request;
  bool fast;
  std::vector<Chunk> chunks;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os) {
  *os << c.name;
}

struct Outcome {
  std::string text;
  double ended = 0;
  int waits = 0;
};

// One exchange with a charger sending the case's chunks, on a line that tells of arriving
// bytes or one that is only polled.
Outcome exchange(const ArrivalCase& c, bool tellsArrivals) {
  test::VirtualPump pump;
  test::FakeSerialLink serial{pump};
  serial.addPort(1, [chunks = c.chunks](const Bytes&) { return chunks; });
  serial.selectPort(1);
  serial.setTellsArrivals(tellsArrivals);
  ChargerLink link{serial, pump};
  link.setFastExchanges(c.fast);
  Outcome out;
  out.text = link.FutComm(c.request);
  out.ended = pump.now();
  out.waits = pump.waits();
  return out;
}

class ArrivalWait : public ::testing::TestWithParam<ArrivalCase> {};

// Watching a quiet line for its next byte instead of polling it changes nothing of the
// exchange: the same reply, ended at the same moment, by the quiet polls counted over the whole
// exchange; only the waits are fewer.
TEST_P(ArrivalWait, EndsTheExchangeAsPollingDoes) {
  const Outcome polled = exchange(GetParam(), false);
  const Outcome told = exchange(GetParam(), true);
  EXPECT_EQ(told.text, polled.text);
  EXPECT_NEAR(told.ended, polled.ended, 1e-9);
  EXPECT_LE(told.waits, polled.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, ArrivalWait,
    ::testing::Values(
        ArrivalCase{"NoAnswer", "850357AA000D", false, {}},
        ArrivalCase{"AReplyAtLineSpeed", "850357AA000D", false, test::atLineSpeed(kRunTimeReply)},
        ArrivalCase{
            "AReplyAfterFiftyMilliseconds", "850357AA000D", false, {{0.045, kRunTimeReply}}},
        ArrivalCase{"ALateReplyStillInTime", "850357AA000D", false, {{0.15, kRunTimeReply}}},
        ArrivalCase{
            "AReplyTooLateForTheQuietPolls", "850357AA000D", false, {{0.25, kRunTimeReply}}},
        ArrivalCase{"AShortPauseIsBridged", "850357AA000D", false, halves(kRunTimeReply, 0.05)},
        ArrivalCase{"ALongPauseCutsTheReply", "850357AA000D", false, halves(kRunTimeReply, 0.30)},
        ArrivalCase{"APauseOnAGridPoint", "850357AA000D", false, halves(kRunTimeReply, 0.095)},
        ArrivalCase{"FastABlockAtLineSpeed", "850678AA000000090D", true,
                    test::atLineSpeed(blockOfTen())},
        ArrivalCase{"FastAPausedBlock", "850678AA000000090D", true, halves(blockOfTen(), 0.08)},
        ArrivalCase{"FastNoAnswer", "850678AA000000090D", true, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ArrivalWait, TheQuietPollsAfterAReplyAreOneWait) {
  const ArrivalCase c{"", "850357AA000D", false, {{0.005, kRunTimeReply}}};
  const Outcome polled = exchange(c, false);
  const Outcome told = exchange(c, true);
  EXPECT_EQ(polled.waits, 20);
  // A poll before the reply and one after it, which finds the line quiet; then one wait for
  // the rest of the quiet polls.
  EXPECT_EQ(told.waits, 3);
}

}  // namespace
}  // namespace qlx
