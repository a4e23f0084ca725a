#include <gtest/gtest.h>

#include <string>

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

constexpr double kPoll = ChargerLink::kPollIntervalSeconds;
// From the poll that saw the last byte, 19 more quiet polls end the exchange; over the whole
// exchange at least 18 of them follow the last byte.
constexpr double kQuietTail = 18 * kPoll;

const std::string kBlockRequest = "850678AA000000090D";

Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// One charger on port 1 answering at line speed, on the virtual clock.
class FastExchangeTest : public ::testing::Test {
 protected:
  void answer(const Bytes& reply) {
    serial.addPort(1, [reply](const Bytes&) { return test::atLineSpeed(reply); });
    serial.selectPort(1);
  }
  // The exchange's reply and how long after its last byte the exchange ended.
  std::string exchange(const std::string& request, const Bytes& reply, double* tail) {
    answer(reply);
    const double started = pump.now();
    std::string text = link.FutComm(request);
    *tail = pump.now() - started - test::lastByteSeconds(reply);
    return text;
  }

  test::VirtualPump pump;
  test::FakeSerialLink serial{pump};
  ChargerLink link{serial, pump};
};

TEST_F(FastExchangeTest, IsOffAtStart) {
  EXPECT_FALSE(link.fastExchanges());
}

TEST_F(FastExchangeTest, ACompleteBlockReplyEndsAtThePollThatFindsIt) {
  link.setFastExchanges(true);
  double tail = 0;
  EXPECT_EQ(exchange(kBlockRequest, blockOfTen(), &tail), toHexText(blockOfTen()));
  EXPECT_GE(tail, 0.0);
  EXPECT_LT(tail, kPoll + 1e-9) << "no quiet polls after the end byte";
  EXPECT_EQ(serial.writes().size(), 1u);
}

TEST_F(FastExchangeTest, OffTheSameReplyWaitsOutTheQuietPolls) {
  double tail = 0;
  EXPECT_EQ(exchange(kBlockRequest, blockOfTen(), &tail), toHexText(blockOfTen()));
  // Polls at 0, 10 … 140 ms (the last byte at 134.2 ms), then 19 quiet ones: as before.
  EXPECT_NEAR(pump.now(), 0.33, 1e-9);
  EXPECT_GE(tail, kQuietTail);
}

struct EarlyCase {
  const char* name;
  const char* request;
  const char* reply;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EarlyCase& c, std::ostream* os) {
  *os << c.name;
}

class FastExchangeEndsEarly : public FastExchangeTest,
                              public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(FastExchangeEndsEarly, AtTheCompleteReply) {
  link.setFastExchanges(true);
  const Bytes reply = fromHex(GetParam().reply);
  double tail = 0;
  EXPECT_EQ(exchange(GetParam().request, reply, &tail), GetParam().reply);
  EXPECT_LT(tail, kPoll + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    FastExchange, FastExchangeEndsEarly,
    ::testing::Values(
        EarlyCase{"Model", "850350AA000D", "8504601A910F0D"},
        EarlyCase{"RunTime", "850357AA000D", "8506672D0100009B0D"},
        EarlyCase{"Readings", "850358AA000D", "8512680550012C054605460BB80000000000000F0D"},
        EarlyCase{"Status", "850375AA000D", "850401F400F90D"},
        EarlyCase{"OneRecord", "850678AA000500050D", "850F880100060550012C054605460000B20D"},
        EarlyCase{"WriteAcknowledged", "850E510000000000000000000000000D", "85036101650D"},
        EarlyCase{"WriteRefused", "850C52000000000000000000000D", "85036200650D"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FastExchangeTest, TheProfileReplyEndsByItsLayout) {
  link.setFastExchanges(true);
  Bytes reply{0x85, 0xFF, 0x69, 0x00};
  reply.resize(800, 0x11);
  reply.push_back(0x77);
  reply.push_back(0x0D);
  double tail = 0;
  EXPECT_EQ(exchange("850359AA000D", reply, &tail), toHexText(reply));
  EXPECT_LT(tail, kPoll + 1e-9);
}

struct SlowCase {
  const char* name;
  Bytes reply;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SlowCase& c, std::ostream* os) {
  *os << c.name;
}

class FastExchangeWaits : public FastExchangeTest,
                          public ::testing::WithParamInterface<SlowCase> {};

// A reply that does not check loses nothing: every byte that came is returned, after the same
// quiet polls as with fast exchanges off.
TEST_P(FastExchangeWaits, OutTheQuietPollsForAReplyThatDoesNotCheck) {
  const Bytes& reply = GetParam().reply;
  double tailOff = 0;
  const std::string off = exchange(kBlockRequest, reply, &tailOff);
  const double offEnded = pump.now();

  test::VirtualPump fastPump;
  test::FakeSerialLink fastSerial{fastPump};
  ChargerLink fast{fastSerial, fastPump};
  fast.setFastExchanges(true);
  fastSerial.addPort(1, [reply](const Bytes&) { return test::atLineSpeed(reply); });
  fastSerial.selectPort(1);
  EXPECT_EQ(fast.FutComm(kBlockRequest), toHexText(reply));
  EXPECT_EQ(off, toHexText(reply));
  EXPECT_NEAR(fastPump.now(), offEnded, 1e-9);
  EXPECT_GE(tailOff, kQuietTail);
}

Bytes withLast(Bytes bytes, std::uint8_t value) {
  bytes.back() = value;
  return bytes;
}

Bytes withLengthByte(Bytes bytes, std::uint8_t value) {
  bytes[1] = value;
  return bytes;
}

Bytes extended(Bytes bytes) {
  bytes.push_back(0x42);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    FastExchange, FastExchangeWaits,
    ::testing::Values(SlowCase{"Cut", cut(blockOfTen(), 60)},
                      SlowCase{"CutBeforeTheEndByte", cut(blockOfTen(), 125)},
                      SlowCase{"LastByteNotTheEndByte", withLast(blockOfTen(), 0x0A)},
                      SlowCase{"WrongLengthByte", withLengthByte(blockOfTen(), 0x6F)},
                      SlowCase{"AByteAfterTheEnd", extended(blockOfTen())},
                      SlowCase{"NoAnswer", Bytes{}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FastExchangeTest, AReplyThatPausesTooLongIsCutAsBefore) {
  link.setFastExchanges(true);
  const Bytes reply = blockOfTen();
  int requests = 0;
  serial.addPort(1, [reply, &requests](const Bytes&) {
    if (++requests > 1) return test::atLineSpeed(reply);
    return std::vector<Chunk>{{0.005, cut(reply, 60)},
                              {0.30, Bytes(reply.begin() + 60, reply.end())}};
  });
  serial.selectPort(1);
  EXPECT_EQ(link.FutComm(kBlockRequest), toHexText(cut(reply, 60)));
  // The rest comes while nothing listens; the next exchange starts from a clear line.
  pump.waitUntil(pump.now() + 0.5);
  EXPECT_EQ(link.FutComm(kBlockRequest), toHexText(reply));
}

TEST_F(FastExchangeTest, NoAnswerEndsAfterTwentyQuietPolls) {
  link.setFastExchanges(true);
  answer({});
  EXPECT_EQ(link.FutComm(kBlockRequest), "");
  EXPECT_EQ(pump.waits(), 19);
}

TEST_F(FastExchangeTest, ALineThatNeverFallsQuietIsBoundedAsBefore) {
  link.setFastExchanges(true);
  serial.addPort(1, [](const Bytes&) {
    std::vector<Chunk> flood;
    for (int i = 0; i < 1000; ++i) flood.push_back(Chunk{0.01, Bytes(96, 0x85)});
    return flood;
  });
  serial.selectPort(1);
  EXPECT_EQ(link.FutComm(kBlockRequest).size(), 2 * ChargerLink::kMaxReplyBytes);
}

}  // namespace
}  // namespace qlx
