/*
 * Checks how configuration text becomes broker and charger settings, how bad text is refused, and
 * which discovery messages follow from the settings. parseServiceConfig either yields a
 * configuration or yields nothing and fills the error text, so the refusal table compares whole
 * messages, line numbers included. The duration parser is also tried alone, and the discovery test
 * fills its BrokerConfig by hand without the parser.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "service/ServiceConfig.h"
#include "service/Topics.h"

namespace qlx {
namespace {

// The first charger gives only a port and so shows the defaults; the second sets its interval and
// log itself.
TEST(ServiceConfig, ReadsBrokerAndChargersWithTheirDefaults) {
  const std::string text =
      "# the workshop\n"
      "[broker]\n"
      "url = mqtts://broker.example\n"
      "user = qlx\n"
      "password_file = /etc/qlx/broker.pass\n"
      "\n"
      "[charger forklift-1]\n"
      "port = /dev/ttyUSB0\n"
      "\n"
      "[charger shelter_2]\n"
      "port = tcp://10.0.0.7:4001   ; a serial device server\n"
      "interval = 5m\n"
      "log = hourly\n";
  std::string error;
  const auto config = parseServiceConfig(text, &error);
  ASSERT_TRUE(config) << error;
  const BrokerConfig& b = config->broker;
  EXPECT_TRUE(b.tls);
  EXPECT_EQ(b.host, "broker.example");
  // The url names no port, so 8883 comes from the mqtts scheme.
  EXPECT_EQ(b.port, 8883);
  EXPECT_EQ(b.user, "qlx");
  EXPECT_EQ(b.passwordFile, "/etc/qlx/broker.pass");
  // Comment lines count: the # line is 1, [broker] 2, url 3, user 4 and password_file 5.
  EXPECT_EQ(b.passwordFileLine, 5);
  EXPECT_EQ(b.prefix, "qlx");
  EXPECT_EQ(b.discoveryPrefix, "homeassistant");
  ASSERT_EQ(config->chargers.size(), 2u);
  EXPECT_EQ(config->chargers[0].name, "forklift-1");
  EXPECT_EQ(config->chargers[0].port, "/dev/ttyUSB0");
  EXPECT_EQ(config->chargers[0].intervalSeconds, 60);
  EXPECT_EQ(config->chargers[0].logEverySeconds, 86400);
  EXPECT_EQ(config->chargers[0].line, 7);
  // The text after the semicolon and the spaces before it are not part of the value.
  EXPECT_EQ(config->chargers[1].port, "tcp://10.0.0.7:4001");
  EXPECT_EQ(config->chargers[1].intervalSeconds, 300);
  EXPECT_EQ(config->chargers[1].logEverySeconds, 3600);
}

struct BadConfig {
  const char* name;
  const char* text;
  const char* error;
};

// Named in the test's output by its case name rather than its bytes.
void PrintTo(const BadConfig& config, std::ostream* out) {
  *out << config.name;
}

class ServiceConfigRefusal : public ::testing::TestWithParam<BadConfig> {};

// A complete charger section, so that a text using it is not refused for want of a charger or its
// port.
constexpr const char* kCharger = "[charger a]\nport = /dev/ttyUSB0\n";

TEST_P(ServiceConfigRefusal, NamesTheLineAndTheReason) {
  std::string error;
  EXPECT_FALSE(parseServiceConfig(GetParam().text, &error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceConfigRefusal,
    ::testing::Values(
        BadConfig{"PasswordInTheClear", "[broker]\nurl = mqtt://h\nuser = u\npassword = secret\n",
                  "line 4: a password is never written in the configuration: name a file "
                  "holding it with password_file"},
        BadConfig{"UnknownKey", "[broker]\nurl = mqtt://h\ncolour = red\n",
                  "line 3: unknown key 'colour' in [broker]"},
        BadConfig{"OtherScheme", "[broker]\nurl = http://h\n",
                  "line 2: url must start with mqtt:// or mqtts://: http://h"},
        BadConfig{"PortOutOfRange", "[broker]\nurl = mqtt://h:70000\n",
                  "line 2: url has no valid port (1 to 65535): mqtt://h:70000"},
        BadConfig{"NotAKeyValueLine", "[broker]\nurl = mqtt://h\nthis is no setting\n",
                  "line 3: not a section, a 'key = value' line or a comment"},
        BadConfig{"RepeatedKey", "[broker]\nurl = mqtt://h\nurl = mqtt://g\n",
                  "line 3: 'url' given twice in [broker]"},
        BadConfig{"UnknownSection", "[broker]\nurl = mqtt://h\n[printer]\nx = 1\n",
                  "line 3: unknown section [printer] (expected [broker] or [charger NAME])"},
        BadConfig{"ChargerWithoutPort", "[broker]\nurl = mqtt://h\n[charger a]\ninterval = 5\n",
                  "line 3: [charger a] has no port"},
        BadConfig{"EmptyChargerSection", "[broker]\nurl = mqtt://h\n[charger a]\n",
                  "line 3: [charger a] has no port"},
        BadConfig{"NameThatIsNoTopic",
                  "[broker]\nurl = mqtt://h\n[charger a/b]\nport = /dev/ttyS0\n",
                  "line 3: charger name 'a/b' must be 1 to 64 letters, digits, '_' or '-' (it "
                  "becomes a topic)"},
        BadConfig{"ZeroInterval",
                  "[broker]\nurl = mqtt://h\n[charger a]\nport = /dev/ttyS0\ninterval = 0\n",
                  "line 5: interval must be a duration from 1 s to 1 d (60, 30s, 5m): 0"},
        BadConfig{"UnknownSchedule",
                  "[broker]\nurl = mqtt://h\n[charger a]\nport = /dev/ttyS0\nlog = sometimes\n",
                  "line 5: log must be hourly, daily, weekly, off or a duration of at least 1 m: "
                  "sometimes"},
        BadConfig{"TwoChargersOnOnePort",
                  "[broker]\nurl = mqtt://h\n[charger a]\nport = /dev/ttyS0\n[charger b]\nport = "
                  "/dev/ttyS0\n",
                  "line 5: [charger b] uses the port of [charger a]: /dev/ttyS0"},
        BadConfig{"PasswordFileWithoutUser",
                  "[broker]\nurl = mqtt://h\npassword_file = /p\n[charger a]\nport = /dev/ttyS0\n",
                  "line 3: password_file needs a user"},
        BadConfig{"WildcardPrefix", "[broker]\nurl = mqtt://h\nprefix = qlx/#\n",
                  "line 3: prefix must be a topic without wildcards or empty levels: qlx/#"},
        BadConfig{"NoBroker", kCharger,
                  "no [broker] section: qlxd needs url = mqtt://HOST:PORT there"},
        BadConfig{"NoChargers", "[broker]\nurl = mqtt://h\n",
                  "no [charger NAME] section: nothing to watch"}),
    [](const ::testing::TestParamInfo<BadConfig>& row) { return row.param.name; });

// The url and the charger after the long line are valid, so only its length can cause the refusal,
// even though it is a comment.
TEST(ServiceConfig, ALineTooLongIsRefusedWithItsNumber) {
  // Line 2 is cut before the reader could see all of it; the line after it stays line 3.
  const std::string text =
      "[broker]\n; " + std::string(5000, 'x') + "\nurl = mqtt://h\n" + kCharger;
  std::string error;
  EXPECT_FALSE(parseServiceConfig(text, &error));
  // Only the start is compared, which leaves the limit itself open.
  EXPECT_TRUE(error.starts_with("line 2: line too long (at most ")) << error;
}

// A bare number is in seconds; s, m, h and d multiply by 1, 60, 3600 and 86400, so 2h is 7200. The
// result is empty for a space before the unit, a missing number, a sign or a fraction.
TEST(ServiceConfig, DurationsTakeTheirUnit) {
  EXPECT_EQ(parseDurationSeconds("90"), 90);
  EXPECT_EQ(parseDurationSeconds("90s"), 90);
  EXPECT_EQ(parseDurationSeconds("5m"), 300);
  EXPECT_EQ(parseDurationSeconds("2h"), 7200);
  EXPECT_EQ(parseDurationSeconds("1d"), 86400);
  EXPECT_FALSE(parseDurationSeconds("5 m"));
  EXPECT_FALSE(parseDurationSeconds("m"));
  EXPECT_FALSE(parseDurationSeconds("-5"));
  EXPECT_FALSE(parseDurationSeconds("1.5h"));
}

// The slash of the prefix turns into an underscore in the discovery topic, where site/qlx and fl1
// join into the single level site_qlx_fl1, but it stays in the state and availability topics.
TEST(ServiceTopics, DiscoveryNamesEveryReadingWithItsClassAndUnit) {
  BrokerConfig broker;
  broker.prefix = "site/qlx";
  broker.clientId = "qlxd-shed";
  const auto configs = discoveryConfigs(broker, "fl1", "6801 (12V 10A 150W)");
  // Fatal, because the checks below index entries 0 and 3; those indexes also pin the order of the
  // readings.
  ASSERT_EQ(configs.size(), 7u);
  EXPECT_EQ(configs[0].topic, "homeassistant/sensor/site_qlx_fl1/run_time_min/config");
  EXPECT_EQ(configs[3].topic, "homeassistant/sensor/site_qlx_fl1/bat1_V/config");
  // The searched texts include the one space after the colon, so they pin the spacing of the JSON
  // as well.
  EXPECT_NE(configs[3].payload.find("\"device_class\": \"voltage\""), std::string::npos);
  EXPECT_NE(configs[3].payload.find("\"unit_of_measurement\": \"V\""), std::string::npos);
  EXPECT_NE(configs[3].payload.find("\"state_topic\": \"site/qlx/fl1/state\""), std::string::npos);
  // The service's own availability topic holds the client id, so another id gives another topic.
  EXPECT_NE(configs[3].payload.find("\"site/qlx/qlxd/qlxd-shed/availability\""), std::string::npos);
}

}  // namespace
}  // namespace qlx
