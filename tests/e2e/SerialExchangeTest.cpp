#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"
#include "tests/e2e/PtyPeer.h"
#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/ProcessCpu.h"

namespace qlx {
namespace {

using namespace std::chrono_literals;
using test::PtyPeer;

// The real line: QtSerialLink and QtEventPump under the exchange, a pty peer as the charger.
class SerialExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok()) << peer.error();
    serial.selectPort(1);
  }

  // Times one exchange on the pump's own clock.
  std::string timedFutComm(const std::string& request, double* seconds) {
    const double started = pump.now();
    std::string reply = link.FutComm(request);
    *seconds = pump.now() - started;
    return reply;
  }

  PtyPeer peer;
  QtEventPump pump;
  QtSerialLink serial{portMapWith(1, peer.device())};
  ChargerLink link{serial, pump};
};

struct BytesCase {
  const char* name;
  const char* request;
  const char* bytesWritten;
  const char* reply;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BytesCase& c, std::ostream* os) {
  *os << c.name;
}

class BytesThroughThePty : public SerialExchange,
                           public ::testing::WithParamInterface<BytesCase> {};

// A terminal left in cooked mode would turn 0D into 0A, swallow 11/13 as flow control, raise a
// signal on 03 or end input at 04; the line must carry every byte as it is, both ways.
TEST_P(BytesThroughThePty, ArriveUnchanged) {
  const BytesCase& c = GetParam();
  peer.script({PtyPeer::reply(c.reply)});
  EXPECT_EQ(link.FutComm(c.request), c.reply);
  EXPECT_EQ(toHexText(peer.received()), c.bytesWritten);
  EXPECT_TRUE(serial.isOpen()) << "the line stays open after an exchange";
}

INSTANTIATE_TEST_SUITE_P(
    SerialExchange, BytesThroughThePty,
    ::testing::Values(BytesCase{"ModelRequest", "850350AA000D", "850350AA000D", "85036101650D"},
                      BytesCase{"LowerCaseRequest", "850350aa000d", "850350AA000D", "85036101650D"},
                      BytesCase{"TerminalControlBytes", "8508110313037F04FF0A0D",
                                "8508110313037F04FF0A0D", "850A0D0A1113037F0408FF1A0D"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SerialExchange, SilentLineGivesTheEmptyTextAfterTheIdlePollsWhileSleeping) {
  // Several exchanges make the CPU measurement coarse-grained enough to mean something.
  constexpr int kExchanges = 3;
  const double cpuBefore = test::processCpuSeconds();
  const double wallBefore = pump.now();
  for (int i = 0; i < kExchanges; ++i) {
    double seconds = 0;
    EXPECT_EQ(timedFutComm("850357AA000D", &seconds), "");
    // 19 waits of 10 ms between 20 empty polls.
    EXPECT_GE(seconds, 0.18);
    EXPECT_LT(seconds, 1.5);
  }
  const double wall = pump.now() - wallBefore;
  const double cpu = test::processCpuSeconds() - cpuBefore;
  EXPECT_LT(cpu, 0.3 * wall) << "cpu " << cpu << " s over " << wall << " s of waiting";
  EXPECT_EQ(toHexText(peer.received()), "850357AA000D850357AA000D850357AA000D");
}

TEST_F(SerialExchange, ReplyCutByALongPauseLeavesItsRestToBeDroppedByTheNextExchange) {
  peer.script({PtyPeer::Answer{{{0ms, {0x85, 0x03, 0x61}}, {600ms, {0x01, 0x65, 0x0D}}}},
               PtyPeer::reply("85036201660D")});
  EXPECT_EQ(link.FutComm("850351AA000D"), "850361");
  ASSERT_TRUE(peer.waitAllSent(5s));
  EXPECT_EQ(link.FutComm("850352AA000D"), "85036201660D");
}

TEST_F(SerialExchange, LineThatNeverFallsQuietStillEndsWithinTheExchangeBound) {
  peer.script({PtyPeer::Answer{{}, true}});
  double seconds = 0;
  const std::string reply = timedFutComm("850359AA000D", &seconds);
  EXPECT_LT(seconds, ChargerLink::kMaxExchangeSeconds + 1.5);
  EXPECT_FALSE(reply.empty());
  EXPECT_LE(reply.size(), 2 * ChargerLink::kMaxReplyBytes);
}

// The map names a link that is pointed at a second pty before the first one goes away, so the
// reopen never lands on a pty number that another test process has taken over meanwhile.
TEST(SerialExchangeVanish, VanishedDeviceCountsAsClosedAndTheNextExchangeReopens) {
  PtyPeer first;
  PtyPeer second;
  ASSERT_TRUE(first.ok() && second.ok()) << first.error() << second.error();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path line = dir.filePath(QStringLiteral("line")).toStdString();
  std::filesystem::create_symlink(first.device(), line);
  first.script({PtyPeer::reply("85036101650D")});
  second.script({PtyPeer::reply("85036201660D")});

  QtEventPump pump;
  QtSerialLink serial(portMapWith(1, line.string()));
  ChargerLink link(serial, pump);
  serial.selectPort(1);
  ASSERT_EQ(link.FutComm("850350AA000D"), "85036101650D");

  std::filesystem::remove(line);
  std::filesystem::create_symlink(second.device(), line);
  first.vanish();
  // Qt learns of the hang-up from its event loop; wait for it with a bound.
  const double deadline = pump.now() + 3.0;
  while (serial.isOpen() && pump.now() < deadline) pump.waitUntil(pump.now() + 0.01);
  EXPECT_FALSE(serial.isOpen());

  EXPECT_EQ(link.FutComm("850350AA000D"), "85036201660D");
  EXPECT_EQ(toHexText(second.received()), "850350AA000D");
}

TEST_F(SerialExchange, PortHeldByAnotherLineIsBusy) {
  ASSERT_TRUE(serial.open().ok());
  QtSerialLink second(portMapWith(1, peer.device()));
  second.selectPort(1);
  const OpenResult result = second.open();
  EXPECT_EQ(result.error, OpenError::Busy) << result.reason;
  EXPECT_EQ(result.device, peer.device());
  EXPECT_FALSE(second.isOpen());
}

struct MissingCase {
  const char* name;
  PortMap map;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.name;
}

class MissingDevice : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingDevice, FailsToOpenAsMissingAndTheExchangeGivesUpAtOnce) {
  QtEventPump pump;
  QtSerialLink serial(GetParam().map);
  serial.selectPort(2);
  const OpenResult result = serial.open();
  EXPECT_EQ(result.error, OpenError::Missing);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_FALSE(serial.isOpen());

  ChargerLink link(serial, pump);
  const double started = pump.now();
  EXPECT_EQ(link.FutComm("850350AA000D"), "");
  EXPECT_LT(pump.now() - started, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    SerialExchange, MissingDevice,
    ::testing::Values(MissingCase{"NoEntryInTheMap", portMapWith(1, "/dev/null")},
                      MissingCase{"DeviceAbsent", portMapWith(2, "/dev/qlx-no-such-tty")}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qlx
