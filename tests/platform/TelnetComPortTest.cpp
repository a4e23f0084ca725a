#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/qt/TelnetComPort.h"

namespace qlx {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t IAC = 255, SB = 250, SE = 240, WILL = 251, DO = 253, DONT = 254;
constexpr std::uint8_t kBinary = 0, kEcho = 1, kComPort = 44;

Bytes sub(std::uint8_t command, Bytes value) {
  Bytes out{IAC, SB, kComPort, command};
  for (const auto b : value) out.push_back(b);
  out.push_back(IAC);
  out.push_back(SE);
  return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// What a server that sets its line as asked answers, one piece per setting.
const std::vector<Bytes> kConfirmations = {sub(101, {0x00, 0x00, 0x25, 0x80}), sub(102, {8}),
                                           sub(103, {1}), sub(104, {1}), sub(105, {1})};

// The scripted server: it agrees to binary both ways and to the COM-port option.
class TelnetComPortTest : public ::testing::Test {
 protected:
  Bytes feed(const Bytes& bytes) { return port.receive(bytes.data(), bytes.size()); }
  void agree() {
    port.start();
    port.takeOutgoing();
    feed({IAC, DO, kBinary, IAC, WILL, kBinary, IAC, DO, kComPort});
  }

  TelnetComPort port;
};

TEST_F(TelnetComPortTest, OffersTheOptionsAndAsksFor9600EightNoneOneWithoutFlowControl) {
  port.start();
  EXPECT_EQ(port.takeOutgoing(),
            (Bytes{IAC, WILL, kBinary, IAC, DO, kBinary, IAC, WILL, kComPort}));
  EXPECT_EQ(port.state(), TelnetComPort::State::Negotiating);

  feed({IAC, DO, kBinary, IAC, WILL, kBinary, IAC, DO, kComPort});
  EXPECT_EQ(port.takeOutgoing(), join({sub(1, {0x00, 0x00, 0x25, 0x80}), sub(2, {8}), sub(3, {1}),
                                       sub(4, {1}), sub(5, {1})}));
  // Ready only once the server has confirmed every setting.
  for (const auto& confirmation : kConfirmations) {
    EXPECT_EQ(port.state(), TelnetComPort::State::Negotiating);
    EXPECT_TRUE(feed(confirmation).empty());
  }
  EXPECT_EQ(port.state(), TelnetComPort::State::Ready);
  EXPECT_TRUE(port.refusal().empty());
}

TEST_F(TelnetComPortTest, RefusesWithTheReasonWhenTheServerWillNotSetTheLine) {
  struct Case {
    const char* name;
    Bytes answer;
    const char* says;
  };
  const Case cases[] = {
      {"option refused", {IAC, DONT, kComPort}, "does not offer the COM-port option"},
      {"another baud rate", sub(101, {0x00, 0x00, 0x4B, 0x00}),
       "9600 baud (it answers baud rate 19200)"},
      {"seven data bits", sub(102, {7}), "8 data bits (it answers data bits 7)"},
      {"even parity", sub(103, {3}), "no parity (it answers parity code 3)"},
      {"two stop bits", sub(104, {2}), "1 stop bit (it answers stop size code 2)"},
      {"hardware flow control", sub(105, {3}), "no flow control (it answers flow control code 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetComPort refused;
    refused.start();
    const Bytes agreed{IAC, DO, kBinary, IAC, WILL, kBinary};
    refused.receive(agreed.data(), agreed.size());
    if (c.answer[1] == SB) {
      const Bytes willing{IAC, DO, kComPort};
      refused.receive(willing.data(), willing.size());
    }
    refused.receive(c.answer.data(), c.answer.size());
    EXPECT_EQ(refused.state(), TelnetComPort::State::Refused);
    EXPECT_NE(refused.refusal().find(c.says), std::string::npos) << refused.refusal();
  }
}

TEST_F(TelnetComPortTest, EscapesAndUnescapesTheByte0xFF) {
  agree();
  for (const auto& confirmation : kConfirmations) feed(confirmation);
  ASSERT_EQ(port.state(), TelnetComPort::State::Ready);
  port.takeOutgoing();

  port.send({0x85, 0xFF, 0x0D, 0xFF, 0xFF});
  EXPECT_EQ(port.takeOutgoing(), (Bytes{0x85, IAC, IAC, 0x0D, IAC, IAC, IAC, IAC}));

  EXPECT_EQ(feed({0x85, IAC, IAC, 0x0D}), (Bytes{0x85, 0xFF, 0x0D}));
  // An escaped pair split between two reads is still one data byte.
  EXPECT_EQ(feed({0x85, IAC}), (Bytes{0x85}));
  EXPECT_EQ(feed({IAC, 0x0D}), (Bytes{0xFF, 0x0D}));
  // An escaped 0xFF before the bytes of "DONT COM-port" is data, not a refusal.
  EXPECT_EQ(feed({IAC, IAC, DONT, kComPort}), (Bytes{0xFF, DONT, kComPort}));
  EXPECT_EQ(port.state(), TelnetComPort::State::Ready);
  // The charger's CR and NUL pass as they are in binary mode.
  EXPECT_EQ(feed({0x0D, 0x00, 0x0A}), (Bytes{0x0D, 0x00, 0x0A}));
}

TEST_F(TelnetComPortTest, TakesTheServersNoticesOutOfTheDataAndAnswersItsOffers) {
  agree();
  for (const auto& confirmation : kConfirmations) feed(confirmation);
  port.takeOutgoing();
  // A modem-state notice in the middle of a reply, then an offer to echo, which a line to a
  // charger declines.
  EXPECT_EQ(feed(join({{0x85, 0x06}, sub(107, {0x30}), {0x67, 0x0D}})),
            (Bytes{0x85, 0x06, 0x67, 0x0D}));
  EXPECT_TRUE(feed({IAC, WILL, kEcho}).empty());
  EXPECT_EQ(port.takeOutgoing(), (Bytes{IAC, DONT, kEcho}));
  EXPECT_EQ(port.state(), TelnetComPort::State::Ready);
}

}  // namespace
}  // namespace qlx
