/*
 * Runs the built qlxctl against a PtyPeer and checks its exit code, its output, the form of its
 * error text and the bytes it put on the line. Each row of the table is one run: 0 stands for a
 * reply received, 1 for a line that failed and 2 for a mistake in the arguments or the port map.
 * Rows write "{pty}" for the device, since its path is known only once the peer is open.
 */
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "link/HexText.h"
#include "tests/e2e/PtyPeer.h"
#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

using test::PtyPeer;

// Either args or environment may hold "{pty}". The output is compared exactly; the error text has
// no field because the test checks only its form.
struct QlxctlCase {
  const char* name;
  std::vector<std::string> args;
  std::string environment;  ///< QLX_PORT_MAP, none when empty
  bool answers;             ///< the peer answers the model request
  int exitCode;
  std::string out;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const QlxctlCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state: each case opens its own peer, so bytes from one run cannot show up in the next.
class Qlxctl : public ::testing::TestWithParam<QlxctlCase> {};

TEST_P(Qlxctl, ExitsAndPrintsAsDocumented) {
  const QlxctlCase& c = GetParam();
  PtyPeer peer;
  ASSERT_TRUE(peer.ok()) << peer.error();
  // Scripted before the program starts, because the peer counts a request that comes earlier
  // without ever answering it.
  if (c.answers) peer.script({PtyPeer::reply("85036101650D")});

  const Outcome outcome = runQlxctl(c.args, c.environment, peer.device());
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
  EXPECT_EQ(outcome.out, c.out);
  if (c.exitCode == 0) {
    EXPECT_EQ(outcome.err, "");
    // Every row that expects success sends this same request, two of its digits in lower case in
    // one row. Comparing the whole record also catches a request sent twice.
    EXPECT_EQ(toHexText(peer.received()), "850350AA000D");
  } else {
    // One line that names the problem, prefixed with the program's name; a mistake in the
    // use of a command is followed by that command's usage.
    EXPECT_EQ(outcome.err.rfind("qlxctl: ", 0), 0u) << outcome.err;
    const auto lines = linesOf(outcome.err);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with(i == 1 ? "usage: qlxctl " : "       ")) << outcome.err;
    }
  }
  // Code 1 is left out on purpose: a run against a silent peer may well have sent its request.
  if (c.exitCode == 2) {
    EXPECT_TRUE(peer.received().empty()) << "nothing is sent on bad usage";
  }
}

// The same bytes the peer is scripted to answer, as the program prints them.
const std::string kReply = "85036101650D\n";

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits. Some rows prove their point by contrast: EnvironmentPortMap asks for "com4" where the
// map says "Com4", OptionWinsOverEnvironment puts a device that does not exist in the environment,
// and BadPortMap gives a usable device path, so only the map can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Raw, Qlxctl,
    ::testing::Values(
        QlxctlCase{"DevicePath", {"--port", "{pty}", "raw", "850350AA000D"}, "", true, 0, kReply},
        QlxctlCase{
            "OptionsWithEquals", {"--port={pty}", "raw", "850350aa000d"}, "", true, 0, kReply},
        QlxctlCase{"PortMapEntry",
                   {"--port-map", "Com3={pty}", "--port", "Com3", "raw", "850350AA000D"},
                   "",
                   true,
                   0,
                   kReply},
        QlxctlCase{"EnvironmentPortMap",
                   {"--port", "com4", "raw", "850350AA000D"},
                   "Com4={pty}",
                   true,
                   0,
                   kReply},
        QlxctlCase{"OptionWinsOverEnvironment",
                   {"--port-map", "Com3={pty}", "--port", "Com3", "raw", "850350AA000D"},
                   "Com3=/dev/qlx-no-such-tty",
                   true,
                   0,
                   kReply},
        QlxctlCase{"DevicePathBesideAFullerMap",
                   {"--port-map", "Com1=/dev/qlx-a,Com2=/dev/qlx-b", "--port", "{pty}", "raw",
                    "850350AA000D"},
                   "",
                   true,
                   0,
                   kReply},
        QlxctlCase{"SilentCharger", {"--port", "{pty}", "raw", "850350AA000D"}, "", false, 1, ""},
        QlxctlCase{"MissingDevice",
                   {"--port", "/dev/qlx-no-such-tty", "raw", "850350AA000D"},
                   "",
                   false,
                   1,
                   ""},
        QlxctlCase{"NotHexadecimal", {"--port", "{pty}", "raw", "8503Z0AA000D"}, "", true, 2, ""},
        QlxctlCase{"EmptyRequest", {"--port", "{pty}", "raw", ""}, "", true, 2, ""},
        QlxctlCase{"NoRequest", {"--port", "{pty}", "raw"}, "", true, 2, ""},
        QlxctlCase{"NoPort", {"raw", "850350AA000D"}, "", true, 2, ""},
        QlxctlCase{"PortNotInTheMap",
                   {"--port-map", "Com3={pty}", "--port", "Com5", "raw", "85"},
                   "",
                   true,
                   2,
                   ""},
        QlxctlCase{"BadPortMap",
                   {"--port-map", "Com99={pty}", "--port", "{pty}", "raw", "85"},
                   "",
                   true,
                   2,
                   ""},
        QlxctlCase{"BadEnvironmentPortMap", {"--port", "{pty}", "raw", "85"}, "Com3", true, 2, ""},
        QlxctlCase{"UnknownCommand", {"--port", "{pty}", "frobnicate"}, "", true, 2, ""},
        QlxctlCase{"UnknownOption", {"--baud", "9600", "raw", "85"}, "", true, 2, ""},
        QlxctlCase{"NoCommand", {"--port", "{pty}"}, "", true, 2, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Needs no peer, as no port is given. It looks for two fragments only, so the rest of the help
// text can change freely.
TEST(QlxctlHelp, ListsTheCommandsAndSucceeds) {
  const Outcome outcome = runQlxctl({"--help"}, "", "");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("raw HEX"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("--port-map"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace qlx
