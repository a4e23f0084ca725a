#include <gtest/gtest.h>

#include <algorithm>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx {
namespace {

using test::Bytes;
using test::Chunk;
using test::fromHex;

// One charger on port 1 of a scripted line, on the virtual clock.
class FutCommTest : public ::testing::Test {
 protected:
  void answer(test::Responder responder) {
    serial.addPort(1, std::move(responder));
    serial.selectPort(1);
  }

  test::VirtualPump pump;
  test::FakeSerialLink serial{pump};
  ChargerLink link{serial, pump};
};

TEST(RequestBytes, ConvertsRequestTexts) {
  struct Case {
    const char* request;
    const char* bytes;  // nullptr: not hexadecimal
  };
  const Case cases[] = {
      {"850350AA000D", "850350AA000D"},
      {"850350aa000d", "850350AA000D"},
      {"850350AA000D0", "850350AA000D"},        // 13 digits: 6 bytes, the last digit dropped
      {"850350AA000D012", "850350AA000D0102"},  // 15 digits: 8 bytes, the last from one digit
      {"8", ""},
      {"853", "8503"},
      {"", ""},
      {"85G3", nullptr},
      {"85 3", nullptr},
  };
  for (const auto& c : cases) {
    const auto bytes = ChargerLink::requestBytes(c.request);
    if (c.bytes == nullptr) {
      EXPECT_FALSE(bytes) << c.request;
    } else {
      ASSERT_TRUE(bytes) << c.request;
      EXPECT_EQ(toHexText(*bytes), c.bytes) << c.request;
    }
  }
}

TEST_F(FutCommTest, SendsTheRequestAndReturnsTheReplyAsUpperCaseHex) {
  answer(test::replyTable({{"850350AA000D", "85036101650D"}}));
  EXPECT_EQ(link.FutComm("850350aa000d"), "85036101650D");
  ASSERT_EQ(serial.writes().size(), 1u);
  EXPECT_EQ(serial.writes()[0].second, fromHex("850350AA000D"));
  EXPECT_TRUE(serial.isOpen()) << "the line stays open after an exchange";
}

TEST_F(FutCommTest, LowBytesKeepTheirLeadingZero) {
  answer([](const Bytes&) { return std::vector<Chunk>{{0.005, {0x0A, 0x00, 0x0D}}}; });
  EXPECT_EQ(link.FutComm("850357AA000D"), "0A000D");
}

TEST_F(FutCommTest, NoAnswerEndsAfterTwentyQuietPolls) {
  answer({});
  const double started = pump.now();
  EXPECT_EQ(link.FutComm("850350AA000D"), "");
  // The first poll follows the write at once; each later poll waits 10 ms.
  EXPECT_EQ(pump.waits(), 19);
  EXPECT_NEAR(pump.now() - started, 0.19, 1e-9);
}

TEST_F(FutCommTest, QuietPollsCountOverTheWholeExchange) {
  // Five bytes after 50 ms, then nothing: 5 quiet polls before, 1 poll with news, the
  // remaining quiet polls after; the exchange lasts the reply time plus what is left of 20.
  answer([](const Bytes&) { return std::vector<Chunk>{{0.045, fromHex("8503610165")}}; });
  EXPECT_EQ(link.FutComm("850351AA000D"), "8503610165");
  EXPECT_NEAR(pump.now(), 0.20, 1e-9);
}

TEST_F(FutCommTest, PauseLongerThanTheRemainingIdlePollsCutsTheReply) {
  answer([](const Bytes& request) {
    if (request == fromHex("850357AA000D")) {
      return std::vector<Chunk>{{0.005, fromHex("850667")}, {0.30, fromHex("2D0100009B0D")}};
    }
    return std::vector<Chunk>{{0.005, fromHex("85036101650D")}};
  });
  EXPECT_EQ(link.FutComm("850357AA000D"), "850667");
  // The late half arrives while nothing listens and is dropped by the next exchange.
  pump.waitUntil(pump.now() + 0.5);
  EXPECT_EQ(link.FutComm("850350AA000D"), "85036101650D");
}

TEST_F(FutCommTest, ShortPausesInsideTheReplyAreBridged) {
  answer([](const Bytes&) {
    return std::vector<Chunk>{{0.005, fromHex("850667")}, {0.05, fromHex("2D0100009B0D")}};
  });
  EXPECT_EQ(link.FutComm("850357AA000D"), "8506672D0100009B0D");
}

TEST_F(FutCommTest, OnANetworkLineTheQuietPollsCountFromTheLastByte) {
  // A serial device server forwards the 802-byte profile reply in pieces of 64 bytes, one
  // piece per 64 byte times at 9600 baud: the gaps add up to far more than 20 polls.
  Bytes reply(802, 0x5A);
  reply.front() = 0x85;
  reply.back() = 0x0D;
  const auto inPieces = [reply](const Bytes&) {
    std::vector<Chunk> pieces;
    for (std::size_t at = 0; at < reply.size(); at += 64) {
      const auto end = std::min(reply.size(), at + 64);
      pieces.push_back({64 * test::kByteSeconds, Bytes(reply.begin() + at, reply.begin() + end)});
    }
    return pieces;
  };
  const double lastPiece = 13 * 64 * test::kByteSeconds;
  struct Case {
    const char* name;
    LineKind kind;
    bool whole;
  };
  const Case cases[] = {
      {"a local line keeps counting over the whole exchange, and cuts it", LineKind::Local, false},
      {"a network line waits 20 quiet polls after the last piece", LineKind::Network, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::VirtualPump clock;
    test::FakeSerialLink line{clock};
    line.addPort(1, inPieces);
    line.setKind(1, c.kind);
    line.selectPort(1);
    ChargerLink network{line, clock};
    const std::string text = network.FutComm("850359AA000D");
    EXPECT_EQ(text == toHexText(reply), c.whole) << text.size() / 2 << " bytes";
    if (c.whole) {
      EXPECT_GE(clock.now(), lastPiece + 0.19);
      EXPECT_LE(clock.now(), lastPiece + 0.22);
    }
  }
}

TEST_F(FutCommTest, OnANetworkLineNoAnswerStillEndsAfterTwentyQuietPolls) {
  answer({});
  serial.setKind(1, LineKind::Network);
  EXPECT_EQ(link.FutComm("850350AA000D"), "");
  EXPECT_EQ(pump.waits(), 19);
}

TEST_F(FutCommTest, PortThatCannotBeOpenedGivesTheEmptyTextAtOnce) {
  serial.addPort(1, test::replyTable({{"850350AA000D", "85036101650D"}}),
                 OpenError::PermissionDenied);
  serial.selectPort(1);
  EXPECT_EQ(link.FutComm("850350AA000D"), "");
  EXPECT_FALSE(serial.isOpen());
  EXPECT_TRUE(serial.writes().empty());
  EXPECT_EQ(pump.waits(), 0);
}

TEST_F(FutCommTest, RequestThatIsNotHexSendsNothing) {
  answer(test::replyTable({}));
  EXPECT_EQ(link.FutComm("85035XAA000D"), "");
  EXPECT_TRUE(serial.writes().empty());
}

TEST_F(FutCommTest, ALineThatNeverFallsQuietIsBounded) {
  // 96 bytes every 10 ms is a 9600 baud line streaming without a gap.
  answer([](const Bytes&) {
    std::vector<Chunk> flood;
    for (int i = 0; i < 1000; ++i) flood.push_back(Chunk{0.01, Bytes(96, 0x55)});
    return flood;
  });
  const std::string reply = link.FutComm("850350AA000D");
  EXPECT_EQ(reply.size(), 2 * ChargerLink::kMaxReplyBytes);
  EXPECT_LT(pump.now(), ChargerLink::kMaxExchangeSeconds + 0.1);
}

TEST_F(FutCommTest, ASlowTrickleIsBoundedInTime) {
  // One byte every 9 ms never lets the idle count rise; the time bound ends it.
  answer([](const Bytes&) {
    std::vector<Chunk> trickle;
    for (int i = 0; i < 2000; ++i) trickle.push_back(Chunk{0.009, Bytes{0x55}});
    return trickle;
  });
  const std::string reply = link.FutComm("850350AA000D");
  EXPECT_FALSE(reply.empty());
  EXPECT_NEAR(pump.now(), ChargerLink::kMaxExchangeSeconds, 0.05);
}

TEST_F(FutCommTest, ListeningAfterAnExchangeTakesItsLateReplyOnceTheLineFallsQuiet) {
  // The reply begins 0.35 s after the request, when the exchange has given up.
  answer([](const Bytes&) { return std::vector<Chunk>{{0.35, fromHex("85036101650D")}}; });
  EXPECT_EQ(link.FutComm("850350AA000D"), "");
  EXPECT_EQ(link.listen(0.6), "85036101650D");
  EXPECT_NEAR(pump.now(), 0.35 + 0.6, 0.02);
  // Nothing more comes: the line is quiet for the time asked, and nothing is taken.
  const double quiet = pump.now();
  EXPECT_EQ(link.listen(0.6), "");
  EXPECT_NEAR(pump.now() - quiet, 0.6, 0.02);
}

TEST_F(FutCommTest, ListeningToALineThatNeverFallsQuietIsBounded) {
  answer([](const Bytes&) {
    std::vector<Chunk> flood;
    for (int i = 0; i < 1000; ++i) flood.push_back(Chunk{0.01, Bytes(96, 0x55)});
    return flood;
  });
  link.FutComm("850350AA000D");
  const double started = pump.now();
  EXPECT_EQ(link.listen(0.6).size(), 2 * ChargerLink::kMaxReplyBytes);
  EXPECT_LT(pump.now() - started, ChargerLink::kMaxExchangeSeconds + 0.1);
}

TEST_F(FutCommTest, NestedExchangeIsRefusedAndLeavesTheOuterOneIntact) {
  answer(
      test::replyTable({{"850350AA000D", "85036101650D"}, {"850357AA000D", "8506672D0100009B0D"}}));
  std::string nested = "not run";
  // A window event handled during the outer wait starts its own exchange.
  pump.at(0.002, [&] { nested = link.FutComm("850357AA000D"); });
  EXPECT_EQ(link.FutComm("850350AA000D"), "85036101650D");
  EXPECT_EQ(nested, "");
  EXPECT_EQ(serial.writes().size(), 1u) << "the nested request never reached the wire";
  EXPECT_FALSE(link.busy());
  EXPECT_EQ(link.FutComm("850357AA000D"), "8506672D0100009B0D") << "the guard is released";
}

}  // namespace
}  // namespace qlx
