/*
 * Runs the real qlxd against simulated chargers and a real mosquitto, and judges it mainly by the
 * messages that reach the broker. The fixture starts a broker for each test; a test then starts
 * its simulators, puts their device paths into configuration(), starts qlxd and waits on an
 * MqttWatcher. The waits are bounded and end as soon as the condition holds. The last two tests do
 * without a broker and look at the exit status and output of a qlxd that refuses its
 * configuration.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/e2e/SimulatorValues.h"
#include "tests/service/MqttBroker.h"
#include "tests/service/MqttWatcher.h"
#include "tests/service/QlxdProcess.h"

namespace qlx::test {
namespace {

using Topics = MqttWatcher::Topics;

// The first test expects a retained discovery message for each of these keys on each charger.
constexpr const char* kKeys[] = {"run_time_min", "charger_V", "charger_A", "bat1_V",
                                 "bat1_A",       "bat2_V",    "bat2_A"};

// Text that is not a JSON object gives an empty object, so a bad message shows up as a failed
// comparison of its fields.
QJsonObject jsonOf(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Charger small and key bat1_V give homeassistant/sensor/qlx_small/bat1_V/config.
std::string discoveryTopic(const std::string& charger, const std::string& key) {
  return "homeassistant/sensor/qlx_" + charger + "/" + key + "/config";
}

// GoogleTest builds a new fixture for each test, so no retained message passes from one test to
// the next. When the broker does not start, the test body is skipped.
class QlxdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(broker_.start()) << broker_.log(); }

  // A link path in this test's own folder, so a charger can vanish and come back under it.
  std::string link(const std::string& name) const {
    return links_.filePath(QString::fromStdString(name)).toStdString();
  }

  std::string configuration(const std::vector<std::pair<std::string, std::string>>& chargers,
                            const std::string& interval = "1",
                            const std::string& log = "off") const {
    // The client_id is part of a topic the tests wait for, qlx/qlxd/qlxd-test/availability, so the
    // two must change together.
    std::string text = "[broker]\nurl = " + broker_.url() + "\nclient_id = qlxd-test\n";
    for (const auto& [name, port] : chargers) {
      text += "\n[charger " + name + "]\nport = " + port + "\ninterval = " + interval +
              "\nlog = " + log + "\n";
    }
    return text;
  }

  // Asks for a state as well as the word online, so a test may read the state topic right after
  // this holds.
  static bool online(const Topics& t, const std::string& charger) {
    const auto it = t.find("qlx/" + charger + "/availability");
    return it != t.end() && it->second == "online" && t.contains("qlx/" + charger + "/state");
  }

  MqttBroker broker_;
  QTemporaryDir links_;
};

TEST_F(QlxdTest, EachChargerAppearsFromRetainedDiscoveryWithTheSimulatorsValues) {
  SimulatedCharger small({"--hold-time"});
  SimulatedCharger large({"--hold-time", "--model", "6822"});
  ASSERT_FALSE(small.device().empty());
  ASSERT_FALSE(large.device().empty());
  MqttWatcher early(broker_.port());
  QlxdProcess qlxd(configuration({{"small", small.device()}, {"large", large.device()}}));
  ASSERT_TRUE(qlxd.start());
  ASSERT_TRUE(early.waitFor([](const Topics& t) {
    return online(t, "small") && online(t, "large");
  })) << qlxd.output();

  // A dashboard that subscribes only now learns everything from what the broker retained.
  MqttWatcher late(broker_.port());
  // The number selects the expected readings and is the model in the state message; the long text
  // is the model in the discovery messages.
  const std::map<std::string, std::pair<std::uint16_t, std::string>> chargers{
      {"small", {6801, "6801 (12V 10A 150W)"}}, {"large", {6822, "6822 (24V 10A 300W)"}}};
  // Retained messages arrive one by one, so the whole set is waited for. After that the at() calls
  // below find their topics.
  ASSERT_TRUE(late.waitFor([&](const Topics& t) {
    for (const auto& [name, model] : chargers) {
      for (const char* key : kKeys) {
        const auto it = t.find(discoveryTopic(name, key));
        if (it == t.end() ||
            jsonOf(it->second)["device"].toObject()["model"].toString().toStdString() !=
                model.second)
          return false;
      }
      if (!online(t, name)) return false;
    }
    return t.contains("qlx/qlxd/qlxd-test/availability");
  })) << qlxd.output();
  // A copy, so the checks look at one fixed set while qlxd goes on publishing.
  const Topics topics = late.topics();
  EXPECT_EQ(topics.at("qlx/qlxd/qlxd-test/availability"), "online");
  for (const auto& [name, model] : chargers) {
    SCOPED_TRACE(name);
    const QJsonObject state = jsonOf(topics.at("qlx/" + name + "/state"));
    for (const auto& [key, value] : simulatorValues(model.first)) {
      // A missing or non-numeric field reads as -1, so it cannot pass for a reading of 0.
      EXPECT_DOUBLE_EQ(state[QString::fromLatin1(key.c_str())].toDouble(-1), value) << key;
    }
    EXPECT_EQ(state["model"].toString().toStdString(), std::to_string(model.first));
    // The trailing Z marks the time as UTC in ISO 8601.
    EXPECT_TRUE(state["time"].toString().endsWith(QLatin1Char('Z')));
    // One key each for voltage, current and duration stands for its kind.
    const QJsonObject volts = jsonOf(topics.at(discoveryTopic(name, "bat1_V")));
    EXPECT_EQ(volts["device_class"].toString(), QStringLiteral("voltage"));
    EXPECT_EQ(volts["unit_of_measurement"].toString(), QStringLiteral("V"));
    EXPECT_EQ(volts["state_topic"].toString().toStdString(), "qlx/" + name + "/state");
    const QJsonObject amps = jsonOf(topics.at(discoveryTopic(name, "charger_A")));
    EXPECT_EQ(amps["device_class"].toString(), QStringLiteral("current"));
    EXPECT_EQ(amps["unit_of_measurement"].toString(), QStringLiteral("A"));
    const QJsonObject minutes = jsonOf(topics.at(discoveryTopic(name, "run_time_min")));
    EXPECT_EQ(minutes["device_class"].toString(), QStringLiteral("duration"));
  }
}

TEST_F(QlxdTest, ABrokerThatComesBackGetsTheLatestStateAgain) {
  SimulatedCharger charger({"--hold-time"});
  QlxdProcess qlxd(configuration({{"c1", charger.device()}}));
  ASSERT_TRUE(qlxd.start());
  {
    // This watcher ends with the block. The one made after the restart begins empty, so topics
    // from the old broker cannot satisfy its wait.
    MqttWatcher watcher(broker_.port());
    ASSERT_TRUE(watcher.waitFor([](const Topics& t) { return online(t, "c1"); })) << qlxd.output();
  }
  // The broker keeps nothing on disk: whatever it holds after the restart qlxd sent anew.
  broker_.kill();
  // The broker keeps its port over a restart, so the address in qlxd's configuration still holds.
  ASSERT_TRUE(broker_.start()) << broker_.log();
  MqttWatcher watcher(broker_.port());
  EXPECT_TRUE(watcher.waitFor([](const Topics& t) {
    return online(t, "c1") && t.contains(discoveryTopic("c1", "bat2_A")) &&
           t.contains("qlx/qlxd/qlxd-test/availability");
  })) << qlxd.output();
  // And polling went on: fresh states keep coming.
  EXPECT_FALSE(watcher.next("qlx/c1/state").empty());
}

TEST_F(QlxdTest, ABrokerDownAtStartIsWaitedFor) {
  // SetUp() has already started the broker; stopping it leaves its port in url(), where nobody
  // listens for now.
  broker_.stop();
  const std::string trace = link("trace.txt");
  // Without a broker a watcher sees nothing, so the simulator's trace file has to show that
  // polling takes place.
  SimulatedCharger charger({"--hold-time", "--trace", trace});
  QlxdProcess qlxd(configuration({{"c1", charger.device()}}));
  ASSERT_TRUE(qlxd.start());
  // Polling goes on without a broker: the charger is asked for its readings.
  ASSERT_TRUE(waitForFileText(trace, "RX 850358AA000D")) << qlxd.output();
  ASSERT_TRUE(broker_.start()) << broker_.log();
  MqttWatcher watcher(broker_.port());
  EXPECT_TRUE(watcher.waitFor([](const Topics& t) { return online(t, "c1"); })) << qlxd.output();
}

TEST_F(QlxdTest, AVanishedChargerGoesOfflineAndComesBackByItself) {
  // The configuration names the link and not the terminal behind it, so a second simulator can
  // take the first one's place without a change to qlxd's settings.
  const std::string path = link("c1");
  MqttWatcher watcher(broker_.port());
  // The vanished charger's terminal stays taken to the test's end, so while the link still
  // names it no other test's charger can turn up there.
  SimulatedCharger vanishing({"--hold-time", "--link", path, "--vanish-after", "8"});
  ASSERT_FALSE(vanishing.device().empty());
  QlxdProcess qlxd(configuration({{"c1", path}}));
  ASSERT_TRUE(qlxd.start());
  // The order is what counts: an offline with no online before it would not show a charger that
  // was reached and then lost.
  ASSERT_TRUE(watcher.waitForSequence("qlx/c1/availability", {"online", "offline"}))
      << qlxd.output();
  SimulatedCharger back({"--hold-time", "--link", path});
  ASSERT_FALSE(back.device().empty());
  // The match starts at the beginning of the history again, so the first two payloads are already
  // there and an online after them completes it.
  EXPECT_TRUE(watcher.waitForSequence("qlx/c1/availability", {"online", "offline", "online"}))
      << qlxd.output();
  // Only a state that arrives after this call counts, so one from before the charger vanished
  // cannot pass.
  EXPECT_FALSE(watcher.next("qlx/c1/state").empty());
}

TEST_F(QlxdTest, SigtermPublishesOfflineAndEndsWithZero) {
  // Several chargers, so reports are still on their way while the service ends.
  std::vector<std::unique_ptr<SimulatedCharger>> chargers;
  std::vector<std::pair<std::string, std::string>> named;
  for (const char* name : {"c1", "c2", "c3", "c4"}) {
    // Held by pointer, so a growing vector does not move a simulator that is already running.
    chargers.push_back(std::make_unique<SimulatedCharger>(std::vector<std::string>{"--hold-time"}));
    named.emplace_back(name, chargers.back()->device());
  }
  MqttWatcher watcher(broker_.port());
  QlxdProcess qlxd(configuration(named));
  ASSERT_TRUE(qlxd.start());
  // Each charger has to be online first, so that the offline expected below is a change.
  ASSERT_TRUE(watcher.waitFor([&](const Topics& t) {
    return std::all_of(named.begin(), named.end(),
                       [&](const auto& c) { return online(t, c.first); });
  })) << qlxd.output();
  qlxd.signal(SIGTERM);
  // waitExit() gives -1 for a process ended by a signal, so 0 means that qlxd handled SIGTERM and
  // returned by itself.
  EXPECT_EQ(qlxd.waitExit(), 0) << qlxd.output();
  for (const auto& [name, device] : named) {
    EXPECT_TRUE(watcher.waitForPayload("qlx/" + name + "/availability", "offline")) << name;
  }
  EXPECT_TRUE(watcher.waitForPayload("qlx/qlxd/qlxd-test/availability", "offline"));
}

TEST_F(QlxdTest, TheBrokerSendsTheLastWillWhenTheServiceDies) {
  SimulatedCharger charger({"--hold-time"});
  MqttWatcher watcher(broker_.port());
  QlxdProcess qlxd(configuration({{"c1", charger.device()}}));
  ASSERT_TRUE(qlxd.start());
  // A client hands over its last will when it connects, so once this online is seen the broker
  // holds the will.
  ASSERT_TRUE(watcher.waitForPayload("qlx/qlxd/qlxd-test/availability", "online"));
  // SIGKILL cannot be caught, so qlxd has no chance to publish the offline itself.
  qlxd.signal(SIGKILL);
  EXPECT_TRUE(watcher.waitForPayload("qlx/qlxd/qlxd-test/availability", "offline"));
}

TEST_F(QlxdTest, SighupTakesInANewCharger) {
  SimulatedCharger first({"--hold-time"});
  SimulatedCharger second({"--hold-time", "--model", "6861"});
  MqttWatcher watcher(broker_.port());
  QlxdProcess qlxd(configuration({{"first", first.device()}}));
  ASSERT_TRUE(qlxd.start());
  ASSERT_TRUE(watcher.waitFor([](const Topics& t) { return online(t, "first"); })) << qlxd.output();
  // rewrite() replaces the whole file, so the first charger has to be listed again to stay.
  qlxd.rewrite(configuration({{"first", first.device()}, {"second", second.device()}}));
  qlxd.signal(SIGHUP);
  ASSERT_TRUE(watcher.waitFor([](const Topics& t) { return online(t, "second"); }))
      << qlxd.output();
  // The first simulator was started without this model, so 6861 ties the state to the second one.
  EXPECT_EQ(jsonOf(watcher.latest("qlx/second/state"))["model"].toString(), QStringLiteral("6861"));
  // A configuration gone bad is reported and the running one kept.
  qlxd.rewrite("[broker]\nurl = ftp://nowhere\n");
  qlxd.signal(SIGHUP);
  // next() ignores what came before, so a payload from each charger shows that both are still
  // polled after the bad configuration.
  EXPECT_FALSE(watcher.next("qlx/second/state").empty());
  EXPECT_FALSE(watcher.next("qlx/first/state").empty());
  EXPECT_NE(qlxd.output().find("line 2: url must start with mqtt:// or mqtts://"),
            std::string::npos)
      << qlxd.output();
}

TEST_F(QlxdTest, TheScheduledDownloadGoesIntoTheArchiveAndThenOnlyWhatIsNew) {
  SimulatedCharger charger({"--hold-time", "--records", "30"});
  MqttWatcher watcher(broker_.port());
  // Here the log setting is daily, where the other tests leave it at off and so ask for no
  // download.
  QlxdProcess qlxd(configuration({{"c1", charger.device()}}, "1", "daily"));
  ASSERT_TRUE(qlxd.start());
  // The first answered poll brings the first download: the whole log, all new to the archive.
  const std::string first = watcher.next("qlx/c1/log");
  ASSERT_FALSE(first.empty()) << qlxd.output();
  const QJsonObject whole = jsonOf(first);
  EXPECT_TRUE(whole["archived"].toBool()) << first;
  // Nothing was archived before, so this download cannot build on an earlier one, and the records
  // added equal the 30 on the charger.
  EXPECT_FALSE(whole["incremental"].toBool()) << first;
  EXPECT_EQ(whole["records_added"].toInt(), 30) << first;
  EXPECT_EQ(whole["records"].toInt(), 30) << first;
  // Record numbers are four-digit text, so the last of 30 records is 0030.
  EXPECT_EQ(whole["newest"].toObject()["record"].toString(), QStringLiteral("0030")) << first;
  EXPECT_TRUE(whole["charge"].toObject().contains(QStringLiteral("Ah"))) << first;
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(qlxd.archivePath("c1"))));

  // Started again, the service finds the charger in its archive: nothing new on a charger
  // that kept still, and only the newest block is read to check it.
  qlxd.signal(SIGHUP);
  // The first report is already in the history and does not count; this waits for the one after
  // the reload.
  const std::string again = watcher.next("qlx/c1/log");
  ASSERT_FALSE(again.empty()) << qlxd.output();
  const QJsonObject next = jsonOf(again);
  EXPECT_TRUE(next["archived"].toBool()) << again;
  EXPECT_TRUE(next["incremental"].toBool()) << again;
  // The 30 records from the first download are already archived, so none may be added a second
  // time.
  EXPECT_EQ(next["records_added"].toInt(), 0) << again;
}

// A plain TEST without the fixture: qlxd has to end over its configuration, so no broker is
// started.
TEST(QlxdConfiguration, ABadConfigurationIsRefusedAtStartWithItsLineAndReason) {
  QlxdProcess qlxd(
      "[broker]\nurl = mqtt://127.0.0.1:1\n\n[charger a]\nport = /dev/null\nevery = 5\n");
  ASSERT_TRUE(qlxd.start());
  // Status 2 tells a refusal from an orderly end, which is 0, and from a crash or a timeout, which
  // waitExit() reports as -1.
  EXPECT_EQ(qlxd.waitExit(), 2);
  EXPECT_NE(qlxd.output().find(qlxd.configPath() + ": line 6: unknown key 'every' in [charger a]"),
            std::string::npos)
      << qlxd.output();
}

TEST(QlxdConfiguration, AnUnreadablePasswordFileIsNamedWithItsLine) {
  QlxdProcess qlxd(
      "[broker]\nurl = mqtt://127.0.0.1:1\nuser = qlx\npassword_file = /nonexistent/pass\n"
      "[charger a]\nport = /dev/null\n");
  ASSERT_TRUE(qlxd.start({QStringLiteral("--check")}));
  EXPECT_EQ(qlxd.waitExit(), 2);
  // The line is that of the password_file key in the configuration, the fourth after [broker], url
  // and user.
  EXPECT_NE(qlxd.output().find("line 4: password_file /nonexistent/pass cannot be read"),
            std::string::npos)
      << qlxd.output();
}

}  // namespace
}  // namespace qlx::test
