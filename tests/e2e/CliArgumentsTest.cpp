#include <gtest/gtest.h>

#include <ostream>

#include "cli/CommandArguments.h"
#include "cli/GlobalOptions.h"
#include "cli/PortChoice.h"

namespace qlx {
namespace {

struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  bool ok;
  std::optional<std::string> port;
  std::optional<std::string> portMap;
  std::string command;
  std::vector<std::string> commandArgs;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseOptions, SplitsOptionsCommandAndArguments) {
  const OptionsCase& c = GetParam();
  std::string error;
  const auto options = parseGlobalOptions(c.args, &error);
  ASSERT_EQ(options.has_value(), c.ok) << error;
  if (!options) {
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    return;
  }
  EXPECT_EQ(options->port, c.port);
  EXPECT_EQ(options->portMap, c.portMap);
  EXPECT_EQ(options->command, c.command);
  EXPECT_EQ(options->args, c.commandArgs);
}

INSTANTIATE_TEST_SUITE_P(
    GlobalOptions, ParseOptions,
    ::testing::Values(OptionsCase{"SeparateValues",
                                  {"--port", "/dev/a", "--port-map", "Com1=/dev/b", "raw", "85"},
                                  true,
                                  "/dev/a",
                                  "Com1=/dev/b",
                                  "raw",
                                  {"85"}},
                      OptionsCase{"JoinedValues",
                                  {"--port-map=Com1=/dev/b", "--port=Com1", "raw"},
                                  true,
                                  "Com1",
                                  "Com1=/dev/b",
                                  "raw",
                                  {}},
                      // A command's own options, such as log --csv, must reach it untouched.
                      OptionsCase{"OptionsAfterTheCommandBelongToIt",
                                  {"log", "--port", "x", "--csv", "f.csv"},
                                  true,
                                  std::nullopt,
                                  std::nullopt,
                                  "log",
                                  {"--port", "x", "--csv", "f.csv"}},
                      OptionsCase{"DoubleDashEndsTheOptions",
                                  {"--", "--odd-command"},
                                  true,
                                  std::nullopt,
                                  std::nullopt,
                                  "--odd-command",
                                  {}},
                      OptionsCase{"NothingAtAll", {}, true, std::nullopt, std::nullopt, "", {}},
                      OptionsCase{"PortWithoutValue", {"--port"}, false, {}, {}, "", {}},
                      OptionsCase{"EmptyPort", {"--port=", "raw"}, false, {}, {}, "", {}},
                      OptionsCase{
                          "UnknownOption", {"--portmap", "x", "raw"}, false, {}, {}, "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ParseOptionsHelp, HelpNeedsNoCommand) {
  const auto options = parseGlobalOptions({"--help"});
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->help);
}

TEST(SplitJoinedValues, GivesEveryJoinedOptionAsNameAndValue) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> split;
  } cases[] = {
      {{"--csv=f.csv", "--from", "5"}, {"--csv", "f.csv", "--from", "5"}},
      {{"--desc=a=b"}, {"--desc", "a=b"}},
      {{"--desc="}, {"--desc", ""}},
      // Entries and values that hold "=" are no options.
      {{"Txt1(4)=10", "Cmb2Total=3"}, {"Txt1(4)=10", "Cmb2Total=3"}},
      {{"--=x", "-x=1", "--Odd=1"}, {"--=x", "-x=1", "--Odd=1"}},
      {{"--", "--csv=f.csv"}, {"--", "--csv=f.csv"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitJoinedValues(c.args), c.split) << c.args.front();
}

TEST(AsksForHelp, OnlyBeforeTheEndOfOptions) {
  EXPECT_TRUE(asksForHelp({"--csv", "f", "--help"}));
  EXPECT_TRUE(asksForHelp({"-h"}));
  EXPECT_FALSE(asksForHelp({"--", "--help"}));
  EXPECT_FALSE(asksForHelp({"--helpful"}));
}

struct PortCase {
  const char* name;
  const char* map;
  const char* port;
  std::optional<int> number;
  const char* mapAfter;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PortCase& c, std::ostream* os) {
  *os << c.name;
}

class ChoosePortCase : public ::testing::TestWithParam<PortCase> {};

TEST_P(ChoosePortCase, ResolvesThroughTheMap) {
  const PortCase& c = GetParam();
  auto map = PortMap::parse(c.map);
  ASSERT_TRUE(map);
  std::string error;
  EXPECT_EQ(choosePort(*map, c.port, &error), c.number) << error;
  EXPECT_EQ(map->text(), c.mapAfter);
  if (!c.number) {
    EXPECT_FALSE(error.empty());
  }
}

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

TEST(PortMapAddDevices, KeepsTheNumbersOfListedDevicesAndFillsTheFreeOnes) {
  PortMap map = PortMap::fromDevices({"/dev/ttyS0", "/dev/ttyUSB1"});
  map.set(4, "/dev/pts/3");
  map.addDevices({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(map.text(),
            "Com1=/dev/ttyS0,Com2=/dev/ttyUSB1,Com3=/dev/ttyACM0,Com4=/dev/pts/3,"
            "Com5=/dev/ttyUSB0");
}

TEST(CommandArguments, OneFileAndEachValuedOptionOnce) {
  static constexpr std::string_view kValued[] = {"--png", "--width"};
  struct Case {
    std::vector<std::string> args;
    const char* error;  ///< "" when the arguments are good
  };
  const Case cases[] = {
      {{"log.csv", "--png", "c.png", "--width", "120"}, ""},
      {{"log.csv", "--png", "a.png", "--png", "b.png"}, "chart: --png is given twice"},
      {{"log.csv", "other.csv"}, "chart: unexpected 'other.csv'"},
      {{"log.csv", "--png"}, "chart: --png needs a value"},
      {{"log.csv", "--pdf", "p.pdf"}, "chart: unexpected '--pdf'"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto parsed = fileAndOptions("chart", c.args, kValued, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(parsed.has_value(), *c.error == '\0');
    if (parsed) {
      EXPECT_EQ(parsed->file, "log.csv");
      EXPECT_EQ(parsed->options.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace qlx
