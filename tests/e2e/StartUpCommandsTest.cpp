/*
 * Runs qlxctl as a separate process against simulated chargers and checks its exit code, standard
 * output and standard error. Each test starts its simulators first, because their device names go
 * into the arguments or the port map; "{pty}" in an argument stands for the device passed last to
 * runQlxctl. Results belong on standard output and reasons for failure on standard error, so
 * failing commands are also checked for printing no result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// Reads one profile's row from an array of rows stored under the key. A missing key or row gives
// an empty vector, since QJson returns empty values instead of failing, and an element that is no
// string becomes "". Callers therefore see a mismatch in their comparison, not a crash.
std::vector<std::string> texts(const QJsonObject& object, const char* key, int profile) {
  std::vector<std::string> texts;
  for (const auto& value : object.value(QLatin1String(key)).toArray().at(profile).toArray()) {
    texts.push_back(value.toString().toStdString());
  }
  return texts;
}

TEST(StartUpCommands, IdentifyFindsTheSimulatedChargerAtItsComNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> simArgs;
    const char* expected;
  };
  // The last case shows that a missing model reply alone is no failure: the voltage then comes
  // from the profile, and the connection still counts as OK.
  const Case cases[] = {
      {"default 12 V model",
       {},
       "model: 6801\nrating: Rating : 12V 10A 150W.\nnominal: 12V\nconnection: Connection OK\n"},
      {"48 V model",
       {"--model", "6861"},
       "model: 6861\nrating: Rating : 48V 15A 900W.\nnominal: 48V\nconnection: Connection OK\n"},
      {"no model reply: the profile's own voltage, unlocked",
       {"--model", "none"},
       "model: \nrating: Warning : The selected nominal battery voltage must be same as the "
       "charger's.\nnominal: 12V\nconnection: Connection OK\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedCharger charger(c.simArgs);
    ASSERT_FALSE(charger.device().empty());
    const Outcome outcome =
        runQlxctl({"--port-map", "Com3={pty}", "identify"}, "", charger.device());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
  }
}

TEST(StartUpCommands, IdentifyWithoutAChargerSaysSoAndFails) {
  // The values are the command bytes of the model, profile and run-time requests, as in
  // 850350AA000D for 50. Silencing 50 alone would not do, because identify still succeeds without
  // a model reply.
  SimulatedCharger silent({"--no-answer", "50", "--no-answer", "59", "--no-answer", "57"});
  const Outcome outcome = runQlxctl({"--port", "{pty}", "identify"}, "", silent.device());
  EXPECT_EQ(outcome.exitCode, 1);
  // No result, so nothing on standard output; the reason on standard error.
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("no charger answered on "), std::string::npos) << outcome.err;
}

TEST(StartUpCommands, EveryConnectingCommandSaysWhyThereIsNoCharger) {
  SimulatedCharger silent({"--no-answer", "50", "--no-answer", "59", "--no-answer", "57",
                           "--no-answer", "58", "--no-answer", "75", "--no-answer", "56"});
  struct Case {
    std::string port;
    std::string says;
  };
  // The first port cannot be opened; the second opens but stays silent. Each must give its own
  // reason, so a user can tell a wrong device name from a charger that does not answer.
  const Case cases[] = {
      {"/dev/qlx-no-such-device", "/dev/qlx-no-such-device: no such device"},
      {"{pty}", "no charger answered on " + silent.device()},
  };
  for (const auto& c : cases) {
    for (const char* command : {"identify", "profiles", "runtime", "readings"}) {
      SCOPED_TRACE(c.port + " " + command);
      const Outcome outcome = runQlxctl({"--port", c.port, command}, "", silent.device());
      EXPECT_EQ(outcome.exitCode, 1);
      EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
      // None of them has a result to print.
      EXPECT_EQ(outcome.out, "");
    }
  }
}

TEST(StartUpCommands, PortsListsWhatOpensAndDetectPicksTheAnsweringCharger) {
  // Com2 holds a line whose device never answers the run-time request; Com4 a charger whose
  // run time is whatever it has grown to.
  SimulatedCharger mute({"--no-answer", "57"});
  SimulatedCharger charger;
  const std::string map =
      "Com2=" + mute.device() + ",Com4=" + charger.device() + ",Com6=/dev/qlx-no-such-device";
  const Outcome ports = runQlxctl({"ports"}, map, "");
  EXPECT_EQ(ports.exitCode, 0) << ports.err;
  // Com2 is listed although its device is mute to the run-time request, because opening is enough
  // here. Com6 is left out since its device does not exist.
  EXPECT_EQ(ports.out, "Com2 " + mute.device() + "\nCom4 " + charger.device() + "\n");
  // The same map now goes in as an option. Com2 comes first but does not answer, so detect has to
  // move on to Com4.
  const Outcome detect = runQlxctl({"--port-map", map, "detect"}, "", "");
  EXPECT_EQ(detect.exitCode, 0) << detect.err;
  EXPECT_EQ(detect.out, "Com4\n");
}

TEST(StartUpCommands, PortsSendsNothingAndDetectSaysWhenItFellBack) {
  QTemporaryDir folder;
  const QString trace = QDir(folder.path()).filePath(QStringLiteral("trace.txt"));
  SimulatedCharger mute({"--no-answer", "57", "--trace", trace.toStdString()});
  // With a single entry, the last one that detect falls back to is Com3 itself.
  const std::string map = "Com3=" + mute.device();
  const Outcome ports = runQlxctl({"ports"}, map, "");
  EXPECT_EQ(ports.exitCode, 0) << ports.err;
  EXPECT_EQ(ports.out, "Com3 " + mute.device() + "\n");
  QFile traced(trace);
  // A trace file that does not exist also passes, since then nothing was recorded as received.
  EXPECT_TRUE(!traced.open(QIODevice::ReadOnly) || !traced.readAll().contains(" RX "))
      << "ports asked the charger something";

  // Falling back is no detection: nothing on standard output, the entry named on stderr.
  const Outcome detect = runQlxctl({"detect"}, map, "");
  EXPECT_EQ(detect.exitCode, 1) << detect.err;
  EXPECT_EQ(detect.out, "");
  EXPECT_NE(detect.err.find("falls back to the last entry, Com3"), std::string::npos) << detect.err;
  // Finding " RX " here also proves the earlier check meaningful: the trace does record requests
  // once some are sent.
  QFile after(trace);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_TRUE(after.readAll().contains(" RX ")) << "the trace records what detect sent";
}

TEST(StartUpCommands, DetectWithNoPortFails) {
  const Outcome outcome =
      runQlxctl({"--port-map", "Com1=/dev/qlx-no-such-device", "detect"}, "", "");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
}

TEST(StartUpCommands, ProfilesPrintsTheStoreTextsOfBothProfiles) {
  SimulatedCharger charger;
  const Outcome outcome = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  QJsonParseError error;
  const auto json = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << outcome.out;
  const QJsonObject store = json.object();
  EXPECT_EQ(store.value("ModelCode").toString(), "6801");
  EXPECT_EQ(store.value("connection").toString(), "Connection OK");
  using V = std::vector<std::string>;
  // The simulator's two lead-acid profiles for a 12 V, 10 A charger.
  EXPECT_EQ(texts(store, "ProfGeneral", 0), (V{"12", "100", "18", "25", "1", "40"}));
  EXPECT_EQ(texts(store, "ProfGeneral", 1), (V{"12", "80", "18", "25", "1", "40"}));
  EXPECT_EQ(texts(store, "ProfProtect", 0), (V{"50", "18", "0", "0", "16"}));
  // The row starts with the number of stages in use, 3, followed by seven pairs: 14.4 and 10, 14.4
  // and 10, 13.6 and 2, then zeros for the four unused stages.
  EXPECT_EQ(texts(store, "ProfStages", 0), (V{"3", "14.4", "10", "14.4", "10", "13.6", "2", "0",
                                              "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(texts(store, "ProfStages", 1).at(0), "4");
  const V next = texts(store, "ProfNext", 0);
  // There are seven rows of eight conditions, so stage 2 to 3 begins at index 8. The size is
  // asserted because the indexing below is unchecked. In these texts the leading 2 means "or" and
  // the rest is the limit: "214.1" is 14.1 V and "2360" is 360 min. Above or below follows from
  // the slot, not from the text.
  ASSERT_EQ(next.size(), 56u);
  EXPECT_EQ(next[0], "214.1") << "stage 1 to 2: voltage above 14.1 V, or";
  EXPECT_EQ(next[5], "2360") << "stage 1 to 2: time above 360 min, or";
  EXPECT_EQ(next[8 + 4], "21") << "stage 2 to 3: current below 1 A, or";
  EXPECT_EQ(texts(store, "ProfAny", 0).size(), 56u);
  EXPECT_EQ(texts(store, "ProfTarget", 0).at(0), "2");
}

TEST(StartUpCommands, AWriteIsReadBackFromTheCharger) {
  // One simulator serves both runs of qlxctl. The second run is a new process, so the values it
  // prints must come from the charger and not from anything the first one remembered.
  SimulatedCharger charger;
  // Protection settings of profile 1: 45 C, 18 V, maximum time 10 h.
  const Outcome write =
      runQlxctl({"--port", "{pty}", "raw", "850C5200013E0708FFFFFF000A000D"}, "", charger.device());
  EXPECT_EQ(write.exitCode, 0) << write.err;
  // The checksum 66 is the sum of 03, 62 and 01.
  EXPECT_EQ(write.out, "85036201660D\n");
  const Outcome read = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const auto store = QJsonDocument::fromJson(QByteArray::fromStdString(read.out)).object();
  // The simulator starts with 50 and 16 in the first and last places, so 45 and 10 show that the
  // write took effect. The 18 is the same before and after and proves nothing by itself.
  EXPECT_EQ(texts(store, "ProfProtect", 0), (std::vector<std::string>{"45", "18", "0", "0", "10"}));
}

}  // namespace
}  // namespace qlx
