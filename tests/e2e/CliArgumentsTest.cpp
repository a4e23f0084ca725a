/*
 * Tests two parts of qlxctl inside the test program, without starting qlxctl: splitting a command
 * line into global options, a command and its arguments, and turning a port text into a number of
 * the port map. The parsing tests share one small command table, and each row of a case list gives
 * the arguments with either the expected error or the expected parts. The port tests parse a map
 * from text, choose a port and compare the map's text afterwards, because a choice may add a
 * device to the map. The tests keep no state between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "cli/CommandLine.h"
#include "cli/PortChoice.h"

namespace qlx {
namespace {

// A table of two commands standing in for qlxctl's, so the reader is tested on its own.
int runNothing(Context&, const Arguments&) {
  return 0;
}

// The rows differ on purpose: raw needs a port and exactly one operand, log mixes a required
// option, an optional one and a flag without a value, and chart has an operand plus two options of
// which exactly one must be given. CommandHelp picks rows by position, so a new row belongs at the
// end.
constexpr Command kTable[] = {
    {.name = "raw",
     .operands = "HEX",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "one exchange",
     .port = PortUse::Required,
     .run = runNothing},
    {.name = "log",
     .summary = "the log",
     .options = {{"--csv", "FILE", "the file", Need::Required},
                 {"--desc", "TEXT", "a description"},
                 {"--json", "", "as JSON"}},
     .run = runNothing},
    {.name = "chart",
     .operands = "FILE",
     .minOperands = 1,
     .maxOperands = 1,
     .summary = "a chart",
     .options = {{"--png", "OUT", "a picture", Need::OneOf},
                 {"--pdf", "OUT", "a page", Need::OneOf}},
     .run = runNothing},
};

// The fields after error have defaults, so a row for a bad line stops at its error text, and a row
// for a good line fills in what the reader should have found.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  ///< "" when the line is good
  // Stays nullopt when the line names no port, which is a different result from an empty port:
  // "--port=" is an error.
  std::optional<std::string> port = {};
  std::string command = {};
  std::vector<std::string> operands = {};
  // Compared in order, as pairs of option name and value, without the global options.
  std::vector<std::pair<std::string, std::string>> commandOptions = {};
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadLine : public ::testing::TestWithParam<LineCase> {};

// Runs once for each row. The error text is compared exactly, so rewording a message in the reader
// means changing the rows too.
TEST_P(ReadLine, SplitsGlobalOptionsCommandAndItsArguments) {
  const LineCase& c = GetParam();
  const CommandLine line = readCommandLine(c.args, kTable);
  EXPECT_EQ(line.error, c.error);
  // An error has to fit on one line, whatever arguments it quotes.
  EXPECT_EQ(line.error.find('\n'), std::string::npos);
  // A bad line has no further expectations: its row holds just the defaults for the fields
  // compared below.
  if (!line.error.empty()) return;
  EXPECT_EQ(line.global.port, c.port);
  // Stops the test here, since the next check reads through this pointer.
  ASSERT_NE(line.command, nullptr);
  EXPECT_EQ(line.command->name, c.command);
  EXPECT_EQ(line.arguments.operands(), c.operands);
  std::vector<std::pair<std::string, std::string>> own;
  for (const auto& option : line.arguments.options()) {
    // Leaves out the two global options that take a value, so a row such as
    // GlobalOptionsAfterTheCommand lists --csv alone although --port follows the command.
    if (option.first != "--port" && option.first != "--port-map") own.push_back(option);
  }
  EXPECT_EQ(own, c.commandOptions);
}

// Good lines come first, then one row for each kind of error. A joined value is cut at the first
// equals sign only: "--desc=pack=7" gives --desc the value "pack=7". The row's name becomes part
// of the test's name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ReadLine,
    ::testing::Values(
        LineCase{"SeparateValues", {"--port", "/dev/a", "raw", "85"}, "", "/dev/a", "raw", {"85"}},
        LineCase{"JoinedValues",
                 {"--port-map=Com1=/dev/b", "--port=Com1", "raw", "85"},
                 "",
                 "Com1",
                 "raw",
                 {"85"}},
        LineCase{"GlobalOptionsAfterTheCommand",
                 {"log", "--csv", "f.csv", "--port", "x"},
                 "",
                 "x",
                 "log",
                 {},
                 {{"--csv", "f.csv"}}},
        LineCase{"JoinedCommandValueHoldingEquals",
                 {"log", "--csv=f.csv", "--desc=pack=7"},
                 "",
                 std::nullopt,
                 "log",
                 {},
                 {{"--csv", "f.csv"}, {"--desc", "pack=7"}}},
        LineCase{
            "MinusIsAValue", {"log", "--csv", "-"}, "", std::nullopt, "log", {}, {{"--csv", "-"}}},
        LineCase{"DoubleDashEndsTheOptions",
                 {"chart", "--png", "p", "--", "--odd.csv"},
                 "",
                 std::nullopt,
                 "chart",
                 {"--odd.csv"},
                 {{"--png", "p"}}},
        LineCase{"NothingAtAll", {}, "no command given"},
        LineCase{"PortWithoutValue", {"--port"}, "--port needs a value (--port DEV)"},
        LineCase{"EmptyPort", {"--port=", "raw", "85"}, "--port needs a value (--port DEV)"},
        LineCase{
            "ValueThatIsAnOption", {"log", "--csv", "--json"}, "--csv needs a value (--csv FILE)"},
        LineCase{"UnknownGlobalOption", {"--portmap", "x", "raw"}, "unknown option '--portmap'"},
        LineCase{"UnknownCommandOption", {"log", "--csv", "f", "--to=5"}, "unknown option '--to'"},
        LineCase{"AnotherCommandsOption", {"raw", "85", "--csv", "f"}, "unknown option '--csv'"},
        LineCase{"ValueForAFlag", {"log", "--csv", "f", "--json=yes"}, "--json takes no value"},
        LineCase{"RepeatedValue", {"log", "--csv", "a", "--csv", "b"}, "--csv is given twice"},
        LineCase{
            "RepeatedFlag", {"log", "--csv", "a", "--json", "--json"}, "--json is given twice"},
        LineCase{"RepeatedAcrossTheCommand",
                 {"--port", "a", "raw", "85", "--port=b"},
                 "--port is given twice"},
        LineCase{"MissingRequired", {"log", "--desc", "x"}, "--csv FILE is required"},
        LineCase{"MissingOneOf", {"chart", "f.csv"}, "one of --png or --pdf is required"},
        LineCase{"BothOfOneOf",
                 {"chart", "f.csv", "--png", "a", "--pdf", "b"},
                 "only one of --png or --pdf may be given"},
        LineCase{"MissingOperand", {"raw"}, "HEX is missing"},
        LineCase{"ExtraOperand", {"raw", "85", "86"}, "unexpected '86'"},
        LineCase{"UnknownCommand", {"frobnicate"}, "unknown command 'frobnicate'"}),
    [](const auto& p) { return std::string(p.param.name); });

// Without the help rule the first line would fail, because --csv is followed by an option instead
// of a value. The command is still recognised, so its own help can be shown. After "--" the text
// --help is an ordinary operand, here chart's FILE, and asks for nothing.
TEST(ReadLineHelp, HelpWinsOverEveryOtherProblem) {
  const CommandLine line = readCommandLine({"log", "--csv", "--help"}, kTable);
  EXPECT_TRUE(line.help);
  ASSERT_NE(line.command, nullptr);
  EXPECT_EQ(line.command->name, "log");
  EXPECT_TRUE(readCommandLine({"-h"}, kTable).help);
  EXPECT_FALSE(readCommandLine({"chart", "--png", "p", "--", "--help"}, kTable).help);
}

// Required options stand bare, optional ones in brackets, and a choice of one in parentheses with
// a bar. The brackets round --port vanish for raw, whose row requires a port.
TEST(CommandHelp, UsageComesFromTheRow) {
  EXPECT_EQ(usageLine(kTable[1]),
            "qlxctl [--port DEV] [--port-map MAP] log --csv FILE "
            "[--desc TEXT] [--json]");
  EXPECT_EQ(usageLine(kTable[0]), "qlxctl --port DEV [--port-map MAP] raw HEX");
  EXPECT_EQ(usageLine(kTable[2]),
            "qlxctl [--port DEV] [--port-map MAP] chart FILE (--png OUT | --pdf OUT)");
  const std::string help = commandHelp(kTable[1]);
  for (const char* says : {"--csv FILE", "the file", "--desc TEXT", "a description", "exit"}) {
    EXPECT_NE(help.find(says), std::string::npos) << says;
  }
}

struct PortCase {
  const char* name;
  const char* map;
  const char* port;
  // nullopt means that the choice is refused, and then an error text is expected as well.
  std::optional<int> number;
  // The whole map after the choice: it equals map unless a new device was added.
  const char* mapAfter;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PortCase& c, std::ostream* os) {
  *os << c.name;
}

class ChoosePortCase : public ::testing::TestWithParam<PortCase> {};

TEST_P(ChoosePortCase, ResolvesThroughTheMap) {
  const PortCase& c = GetParam();
  // Not const, because choosePort may enter a new device in this map.
  auto map = PortMap::parse(c.map);
  ASSERT_TRUE(map);
  std::string error;
  EXPECT_EQ(choosePort(*map, c.port, &error), c.number) << error;
  // Also checked for refused ports, which must leave the map as it was.
  EXPECT_EQ(map->text(), c.mapAfter);
  if (!c.number) {
    EXPECT_FALSE(error.empty());
  }
}

// With Com1 and Com3 taken, a new device gets 2, and the text lists it between them by number. A
// ComN text, in contrast, never creates an entry: Com2 is refused if the map lacks it, as are Com0
// and Com33 outside the list.
INSTANTIATE_TEST_SUITE_P(
    PortChoice, ChoosePortCase,
    ::testing::Values(
        PortCase{"EntryOfTheMap", "Com1=/dev/a,Com3=/dev/c", "Com3", 3, "Com1=/dev/a,Com3=/dev/c"},
        PortCase{"EntryInAnyCase", "Com1=/dev/a", "cOM1", 1, "Com1=/dev/a"},
        PortCase{"EntryTheMapLacks", "Com1=/dev/a", "Com2", std::nullopt, "Com1=/dev/a"},
        PortCase{"DeviceOfTheMapKeepsItsNumber", "Com1=/dev/a,Com3=/dev/c", "/dev/c", 3,
                 "Com1=/dev/a,Com3=/dev/c"},
        PortCase{"NewDeviceTakesTheLowestFreeNumber", "Com1=/dev/a,Com3=/dev/c", "/dev/new", 2,
                 "Com1=/dev/a,Com2=/dev/new,Com3=/dev/c"},
        PortCase{"NewDeviceInAnEmptyMap", "", "/dev/pts/7", 1, "Com1=/dev/pts/7"},
        PortCase{"EntryBelowTheList", "Com1=/dev/a", "Com0", std::nullopt, "Com1=/dev/a"},
        PortCase{"EntryAboveTheList", "Com1=/dev/a", "Com33", std::nullopt, "Com1=/dev/a"}),
    [](const auto& p) { return std::string(p.param.name); });

// One device for every number from kFirstPort to kLastPort leaves no gap, so the new device must
// be refused and must not push out a listed one.
TEST(PortChoiceFull, NewDeviceIsRefusedWhenAllPortsAreTaken) {
  std::vector<std::string> devices;
  for (int n = PortMap::kFirstPort; n <= PortMap::kLastPort; ++n) {
    devices.push_back("/dev/d" + std::to_string(n));
  }
  PortMap map = PortMap::fromDevices(devices);
  std::string error;
  EXPECT_EQ(choosePort(map, "/dev/other", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(map.portOf("/dev/other"), std::nullopt);
}

}  // namespace
}  // namespace qlx

namespace qlx {
namespace {

// The first two devices get Com1 and Com2, and set() takes Com4, leaving 3 free. Of the four
// devices added, the two already listed keep their numbers, /dev/ttyACM0 fills 3, and /dev/ttyUSB0
// skips the taken 4 and gets 5.
TEST(PortMapAddDevices, KeepsTheNumbersOfListedDevicesAndFillsTheFreeOnes) {
  PortMap map = PortMap::fromDevices({"/dev/ttyS0", "/dev/ttyUSB1"});
  map.set(4, "/dev/pts/3");
  map.addDevices({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(map.text(),
            "Com1=/dev/ttyS0,Com2=/dev/ttyUSB1,Com3=/dev/ttyACM0,Com4=/dev/pts/3,"
            "Com5=/dev/ttyUSB0");
}

}  // namespace
}  // namespace qlx
