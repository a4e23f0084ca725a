#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/Frame.h"
#include "link/FutComm.h"
#include "link/HexText.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"
#include "tests/e2e/PtyPeer.h"
#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

using namespace std::chrono_literals;
using test::PtyPeer;

// The Qt serial line on port 1 to a simulated charger pacing its bytes at 9600 baud, so every
// reply arrives over many poll ticks.
class FastExchangeSim : public ::testing::Test {
 protected:
  explicit FastExchangeSim(std::vector<std::string> faults = {}) : charger(args(faults)) {
    serial.selectPort(1);
  }
  static std::vector<std::string> args(std::vector<std::string> faults) {
    std::vector<std::string> args{"--baud", "9600", "--hold-time", "--records", "25"};
    args.insert(args.end(), faults.begin(), faults.end());
    return args;
  }
  // The reply with fast exchanges off and on, one after the other on the same line.
  std::pair<std::string, std::string> bothWays(const std::string& request) {
    link.setFastExchanges(false);
    std::string normal = link.FutComm(request);
    link.setFastExchanges(true);
    std::string fast = link.FutComm(request);
    return {normal, fast};
  }

  SimulatedCharger charger;
  QtEventPump pump;
  QtSerialLink serial{portMapWith(1, charger.device())};
  ChargerLink link{serial, pump};
};

TEST_F(FastExchangeSim, EveryReadGetsTheSameReplyBothWays) {
  ASSERT_FALSE(charger.device().empty());
  for (const std::string request :
       {"850350AA000D", "850357AA000D", "850375AA000D", "850678AA000000090D", "850678AA000A00130D",
        "850678AA001400180D", "850359AA000D"}) {
    SCOPED_TRACE(request);
    const auto [normal, fast] = bothWays(request);
    EXPECT_FALSE(normal.empty());
    EXPECT_EQ(fast, normal);
  }
  // The readings follow the simulated charge from moment to moment; their frame is the same.
  const auto [normal, fast] = bothWays("850358AA000D");
  EXPECT_TRUE(isWellFormedFrame(normal)) << normal;
  EXPECT_TRUE(isWellFormedFrame(fast)) << fast;
  EXPECT_EQ(fast.size(), normal.size());
}

TEST_F(FastExchangeSim, AWriteIsAcknowledgedBothWays) {
  ASSERT_FALSE(charger.device().empty());
  const auto [normal, fast] = bothWays("850E510004B00064001200FA03015E000D");
  EXPECT_EQ(normal, "85036101650D");
  EXPECT_EQ(fast, "85036101650D");
}

class FastExchangeSimCut : public FastExchangeSim {
 protected:
  FastExchangeSimCut() : FastExchangeSim({"--cut", "78:60"}) {}
};

TEST_F(FastExchangeSimCut, ACutBlockReplyLosesNothing) {
  ASSERT_FALSE(charger.device().empty());
  const auto [normal, fast] = bothWays("850678AA000000090D");
  EXPECT_EQ(normal.size(), 120u) << "60 bytes";
  EXPECT_EQ(fast, normal);
}

// Qt takes one byte off the line and then stops watching it until that byte is read. A byte
// that comes after an exchange ended therefore keeps Qt from seeing a hang-up by itself; the
// next exchange must still find the line gone and open it anew.
TEST(FastExchangeVanish, AHangUpBehindALateByteIsFoundByTheNextExchange) {
  PtyPeer first;
  PtyPeer second;
  ASSERT_TRUE(first.ok() && second.ok()) << first.error() << second.error();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path line = dir.filePath(QStringLiteral("line")).toStdString();
  std::filesystem::create_symlink(first.device(), line);
  first.script({PtyPeer::Answer{{{0ms, {0x85, 0x03, 0x61, 0x01, 0x65, 0x0D}}, {400ms, {0x55}}}}});
  second.script({PtyPeer::reply("85036201660D")});

  QtEventPump pump;
  QtSerialLink serial(portMapWith(1, line.string()));
  ChargerLink link(serial, pump);
  link.setFastExchanges(true);
  serial.selectPort(1);
  ASSERT_EQ(link.FutComm("850350AA000D"), "85036101650D");
  ASSERT_TRUE(first.waitAllSent(5s));
  // Lets Qt take the late byte.
  const double until = pump.now() + 0.1;
  while (pump.now() < until) pump.waitUntil(until);
  ASSERT_EQ(serial.waitingBytes(), 1);

  std::filesystem::remove(line);
  std::filesystem::create_symlink(second.device(), line);
  first.vanish();
  EXPECT_EQ(link.FutComm("850352AA000D"), "85036201660D");
  EXPECT_EQ(toHexText(second.received()), "850352AA000D");
}

}  // namespace
}  // namespace qlx
