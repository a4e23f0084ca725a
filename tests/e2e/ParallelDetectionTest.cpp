/*
 * Checks how qlxctl picks a charger when several ports are listed, using simulated chargers that
 * answer late, at once or not at all. The chosen port is read from the command's output, and the
 * simulators' trace files show which requests reached which charger. One test covers asking all
 * ports at once and asking them in turn; the other looks for a single charger at the end of a list
 * of eight.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// The requests a simulated charger received, from its trace ("12.345 RX 850350AA000D").
int received(const QString& trace, const char* request) {
  // A trace that cannot be opened counts as no requests. The " RX " in front of the request limits
  // the count to lines for received data.
  QFile file(trace);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return static_cast<int>(file.readAll().count(QByteArray(" RX ") + request));
}

// List order has to decide, not speed: Com2 answers after 120 ms and must still win over Com3,
// which answers without delay.
TEST(ParallelDetection, TheFirstChargerInListOrderIsChosenAndConnectedAlone) {
  // Com1 and Com4 never answer the run-time request; Com2 answers it late, Com3 at once, so a
  // detection that took the first reply would choose Com3.
  for (const bool sequential : {false, true}) {
    SCOPED_TRACE(sequential ? "asked in turn" : "asked at once");
    QTemporaryDir folder;
    const QString trace2 = QDir(folder.path()).filePath(QStringLiteral("com2.txt"));
    const QString trace3 = QDir(folder.path()).filePath(QStringLiteral("com3.txt"));
    SimulatedCharger mute1({"--no-answer", "57"});
    SimulatedCharger late({"--turnaround-ms", "120", "--trace", trace2.toStdString()});
    SimulatedCharger soon({"--turnaround-ms", "0", "--trace", trace3.toStdString()});
    SimulatedCharger mute4({"--no-answer", "57"});
    for (const auto* sim : {&mute1, &late, &soon, &mute4}) ASSERT_FALSE(sim->device().empty());
    const std::string map = "Com1=" + mute1.device() + ",Com2=" + late.device() +
                            ",Com3=" + soon.device() + ",Com4=" + mute4.device();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes a map inherited from the caller's environment, so that the ports come from
    // --port-map alone.
    env.remove(QStringLiteral("QLX_PORT_MAP"));
    if (sequential) env.insert(QStringLiteral("QLX_SEQUENTIAL_DETECTION"), QStringLiteral("1"));
    // Calls runProgram itself because this run needs an environment of its own.
    const Outcome detect =
        runProgram("qlxctl", {"--port-map", QString::fromStdString(map), "detect"}, env);
    EXPECT_EQ(detect.exitCode, 0) << detect.err;
    EXPECT_EQ(detect.out, "Com2\n");
    EXPECT_EQ(detect.err, "");

    EXPECT_EQ(received(trace2, "850357AA000D"), 1);
    EXPECT_EQ(received(trace2, "850350AA000D"), 1) << "the connection procedure ran once";
    // Asked at once, the later charger hears the run-time request too, but is not connected.
    EXPECT_EQ(received(trace3, "850357AA000D"), sequential ? 0 : 1);
    EXPECT_EQ(received(trace3, "850350AA000D"), 0);
  }
}

// Seven ports stay mute and the eighth answers, so a search that gave up early would fail.
TEST(ParallelDetection, IdentifyWithEightPortsFindsTheChargerOnTheLast) {
  std::vector<std::unique_ptr<SimulatedCharger>> sims;
  std::string map;
  for (int n = 1; n <= 8; ++n) {
    // The simulators are kept in a vector because all eight must stay alive while qlxctl runs.
    sims.push_back(std::make_unique<SimulatedCharger>(
        n < 8 ? std::vector<std::string>{"--no-answer", "57"} : std::vector<std::string>{}));
    ASSERT_FALSE(sims.back()->device().empty());
    // Builds "Com1=...,Com2=..." with a comma before every entry but the first.
    map += (map.empty() ? "Com" : ",Com") + std::to_string(n) + "=" + sims.back()->device();
  }
  for (const char* fast : {"", "--fast"}) {
    SCOPED_TRACE(fast);
    std::vector<std::string> args{"--port-map", map};
    if (*fast != '\0') args.emplace_back(fast);
    args.emplace_back("identify");
    const Outcome outcome = runQlxctl(args, "", "");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "model: 6801\nrating: Rating : 12V 10A 150W.\nnominal: 12V\nconnection: Connection "
              "OK\n");
  }
}

}  // namespace
}  // namespace qlx
