#include <gtest/gtest.h>

#include "platform/NetworkAddress.h"
#include "platform/PortMap.h"

namespace qlx {
namespace {

// The scheme is read in either case and written back in lower case. Brackets belong to the text
// and not to the host: [::1] is stored as ::1, and text() puts them back.
TEST(NetworkAddress, ReadsBothFormsWithNamesAndAddressLiterals) {
  struct Case {
    const char* text;
    NetworkProtocol protocol;
    const char* host;
    std::uint16_t port;
    const char* written;
  };
  const Case cases[] = {
      {"tcp://shelter-4:3001", NetworkProtocol::Raw, "shelter-4", 3001, "tcp://shelter-4:3001"},
      {"rfc2217://10.0.0.7:4001", NetworkProtocol::Rfc2217, "10.0.0.7", 4001,
       "rfc2217://10.0.0.7:4001"},
      {"tcp://[::1]:4001", NetworkProtocol::Raw, "::1", 4001, "tcp://[::1]:4001"},
      {"RFC2217://[fe80::1%eth0]:65535", NetworkProtocol::Rfc2217, "fe80::1%eth0", 65535,
       "rfc2217://[fe80::1%eth0]:65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(isNetworkAddress(c.text));
    const auto address = parseNetworkAddress(c.text);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->protocol, c.protocol);
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->text(), c.written);
  }
}

// The port must be a number to its last character, so 40x1 is not read as 40. Without brackets,
// the colons of ::1 could not be told from the one before the port.
TEST(NetworkAddress, RefusesMalformedAddressesWithTheReason) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"udp://host:1", "neither tcp://HOST:PORT nor rfc2217://HOST:PORT"},
      {"tcp://host", "names no port"},
      {"tcp://:4001", "names no host"},
      {"tcp://host:0", "no port number from 1 to 65535"},
      {"tcp://host:65536", "no port number from 1 to 65535"},
      {"tcp://host:40x1", "no port number from 1 to 65535"},
      {"tcp://::1:4001", "IPv6 address without brackets"},
      {"tcp://[::1:4001", "never closes it"},
      {"tcp://[::1]4001", "names no port after the address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared inside the loop, so that a message left by an earlier case cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(parseNetworkAddress(c.text, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.text), std::string::npos) << error;
  }
  // Device names of local ports must not be taken for network addresses.
  EXPECT_FALSE(isNetworkAddress("/dev/ttyUSB0"));
  EXPECT_FALSE(isNetworkAddress("COM3"));
}

TEST(NetworkAddress, PortMapEntriesMayNameNetworkPortsAndMustBeWellFormed) {
  const auto map = PortMap::parse("Com9=rfc2217://shelter-4:3001, Com2=/dev/ttyUSB0");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->device(9), "rfc2217://shelter-4:3001");
  EXPECT_EQ(map->device(2), "/dev/ttyUSB0");

  std::string error;
  EXPECT_FALSE(PortMap::parse("Com9=rfc2217://shelter-4", &error));
  // The message quotes the whole entry, so that the user can find it in a longer map.
  EXPECT_NE(error.find("Com9=rfc2217://shelter-4"), std::string::npos) << error;
  EXPECT_NE(error.find("names no port"), std::string::npos) << error;
}

}  // namespace
}  // namespace qlx
