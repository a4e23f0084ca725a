/*
 * Compares two ways of finding the charger at start-up, asking the ports together and asking them
 * in turn. The choice among the answers is tested first as a plain function, then through
 * Form_Load on rigs with scripted ports and the pump's clock. When the ports are asked together,
 * the requests go through the probe and the connection that follows uses the serial line, so the
 * tests tell the two phases apart by where a write was recorded. Both ways must end with the same
 * port, labels and state.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/Requests.h"
#include "shell/DetectionChoice.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

// One unanswered exchange: the idle count starts at 1 with the poll at the write, so it ends
// at the poll 19 waits of 10 ms later.
constexpr double kExchangeSeconds =
    (ChargerLink::kIdleLimitPolls - 1) * ChargerLink::kPollIntervalSeconds;

// The script's charger, its run-time reply paced at 9600 baud after the given turnaround.
Responder chargerAfter(double turnaround, ChargerScript script = {}) {
  // Answers everything except the run-time request, so the delay affects detection and leaves the
  // later connection as scripted.
  const Responder rest = script.responder();
  const Bytes runTime = fromHex(script.runTime);
  // Captures by value, because the responder is called long after this function's locals are gone.
  return [=](const Bytes& request) {
    if (toHexText(request) == kRunTimeRequest) return atLineSpeed(runTime, turnaround);
    return rest(request);
  };
}

// A window model whose start-up asks the ports together (or in turn), recording when the port
// list's selection changed and every text of the connection label.
struct DetectionRig : WindowRig {
  explicit DetectionRig(bool atOnce) : WindowRig({1, 6, 0}, nullptr, nullptr, atOnce) {
    // Registered in the constructor so that nothing Form_Load does is missed.
    window.observe([this](CtlId id, Prop prop) {
      // Records a time for each change, so the number of entries tells how often a port was
      // selected.
      if (id == CtlId{Ctl::CboPort} && prop == Prop::Index) selections.push_back(pump.now());
      if (id == CtlId{Ctl::Label0, 1} && prop == Prop::Text) {
        // The caption is copied at the moment it changes, which keeps texts that are soon
        // replaced.
        labels.push_back(window.controls().Label0[1].caption);
      }
    });
  }
  std::vector<double> selections;
  std::vector<std::string> labels;
};

// The expected pair says whether the decision is final and which position won. With {Waiting,
// Charger} it is not final, because position 0 could still identify itself and would come first.
// With {NoCharger, Charger, Waiting} position 1 wins at once, since a later port cannot change the
// result.
TEST(DetectionChoiceTest, TheFirstIdentifyingPortInListOrderOnceThoseBeforeItHaveEnded) {
  using A = PortAnswer;
  const struct {
    const char* name;
    std::vector<PortAnswer> answers;
    DetectionChoice expected;
  } cases[] = {
      {"no port", {}, {true, std::nullopt}},
      {"none identifies", {A::NoCharger, A::NoCharger}, {true, std::nullopt}},
      {"the only charger", {A::NoCharger, A::Charger, A::NoCharger}, {true, 1}},
      {"two chargers: the first", {A::Charger, A::Charger}, {true, 0}},
      {"a later charger waits for an earlier port", {A::Waiting, A::Charger}, {false, {}}},
      {"ports after the charger do not matter", {A::NoCharger, A::Charger, A::Waiting}, {true, 1}},
      {"still waiting on the last", {A::NoCharger, A::Waiting}, {false, {}}},
  };
  for (const auto& cs : cases) {
    EXPECT_EQ(chooseDetected(cs.answers), cs.expected) << cs.name;
  }
}

// One unanswered exchange takes 19 * 10 ms = 0.19 s. Asking together must end between 0.19 and
// 0.38 s, while seven silent ports in turn cost more than 7 * 0.19 = 1.33 s before the charger is
// reached.
TEST(DetectAtOnceTest, EightPortsWithTheChargerOnTheLastTakeAboutOneExchange) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast exchanges" : "normal exchanges");
    DetectionRig atOnce{true};
    DetectionRig inTurn{false};
    // Detection ends where the connection procedure sends its first request, the model's.
    std::map<DetectionRig*, double> detected;
    for (DetectionRig* rig : {&atOnce, &inTurn}) {
      // No responder is given, so these seven ports open but stay silent.
      for (int n = 1; n <= 7; ++n) rig->serial.addPort(n);
      rig->serial.addPort(8,
                          [rig, &detected, charger = ChargerScript{}.responder()](const Bytes& r) {
                            // Keeps the first model request only; a later one would overwrite the
                            // end of detection. The rig's address is the key, so both rigs share
                            // one map.
                            if (toHexText(r) == kModelRequest && !detected.contains(rig))
                              detected[rig] = rig->pump.now();
                            return charger(r);
                          });
      // Has to be set before Form_Load, which runs the whole detection.
      rig->window.form().setChecked({Ctl::ChkFast}, fast);
      rig->window.Form_Load();
      EXPECT_EQ(rig->window.controls().CboPort.text(), "Com8");
      EXPECT_TRUE(rig->window.chargerDetected());
      EXPECT_TRUE(rig->window.connected());
      ASSERT_EQ(rig->selections.size(), 1u) << "the connection procedure runs once";
    }
    // Every silent port must fall quiet, so one exchange is the least detection can take.
    EXPECT_GE(detected[&atOnce], kExchangeSeconds);
    EXPECT_LT(detected[&atOnce], 2 * kExchangeSeconds);
    EXPECT_GT(detected[&inTurn], 7 * kExchangeSeconds) << "the old way, for comparison";
    // All eight requests went out together, on the probe and never on the line.
    ASSERT_EQ(atOnce.probe.writes().size(), 8u);
    for (const auto& w : atOnce.probe.writes()) {
      EXPECT_EQ(w.time, atOnce.probe.writes()[0].time);
      EXPECT_EQ(toHexText(w.bytes), kRunTimeRequest);
    }
    for (const auto& [port, bytes] : atOnce.serial.writes()) {
      EXPECT_NE(toHexText(bytes), kRunTimeRequest) << "port " << port;
    }
  }
}

// In the first row port 5 replies after 1 ms and port 2 after 100 ms, yet Com2 wins by its place
// in the list. 100 ms is still short of the 0.19 s after which a silent port is given up.
TEST(DetectAtOnceTest, TheFirstIdentifyingPortInListOrderWinsAndEveryOtherIsClosed) {
  const struct {
    const char* name;
    double turnaround2, turnaround5;  // < 0: that port is silent
    const char* selected;
  } cases[] = {
      {"a later port answering sooner waits for the first", 0.1, 0.001, "Com2"},
      {"both at once", 0.005, 0.005, "Com2"},
      {"only the later port", -1, 0.05, "Com5"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    DetectionRig rig{true};
    // An empty responder makes a port that opens and never replies.
    rig.serial.addPort(2, cs.turnaround2 < 0 ? Responder{} : chargerAfter(cs.turnaround2));
    rig.serial.addPort(3);
    rig.serial.addPort(5, chargerAfter(cs.turnaround5));
    rig.serial.addPort(6);
    rig.window.Form_Load();
    EXPECT_EQ(rig.window.controls().CboPort.text(), cs.selected);
    EXPECT_EQ(rig.selections.size(), 1u);
    // The ports are opened in list order and once each, including those that lose.
    EXPECT_EQ(rig.probe.opened(), (std::vector<int>{2, 3, 5, 6}));
    EXPECT_TRUE(rig.probe.openPorts().empty()) << "the probe holds no port afterwards";
    EXPECT_TRUE(rig.serial.isOpen());
    EXPECT_EQ("Com" + std::to_string(rig.serial.selectedPort()), cs.selected);
    EXPECT_TRUE(rig.window.connected());
    // Only the chosen port is connected to: the model request goes there alone.
    std::set<int> asked;
    // A set folds repeated requests to the same port into one, so a size of 1 means that no second
    // port was written to.
    for (const auto& [port, bytes] : rig.serial.writes()) asked.insert(port);
    EXPECT_EQ(asked.size(), 1u);
  }
}

TEST(DetectAtOnceTest, ChoosesAsAskingInTurnDoes) {
  ChargerScript other;
  // The sum is right, 03 + 61 + 01 = 65 hex, so this frame has to be rejected for what it is and
  // not as damaged.
  other.runTime = "85036101650D";  // answers, but not with a run time
  ChargerScript badSum;
  // The bytes 06 67 2D 01 00 00 add up to 9B hex, so the 9C here is one too high.
  badSum.runTime = "8506672D0100009C0D";
  const ChargerScript normal;
  const struct {
    const char* name;
    std::vector<std::pair<int, const ChargerScript*>> ports;  // nullptr: nobody answers
    const char* selected;
  } cases[] = {
      {"none answers: the last entry", {{2, nullptr}, {5, nullptr}, {9, nullptr}}, "Com9"},
      {"two answer: the first", {{2, &normal}, {5, &normal}, {9, nullptr}}, "Com2"},
      {"another frame is no run time", {{2, &other}, {5, nullptr}}, "Com5"},
      {"a wrong checksum is no run time", {{2, &badSum}, {5, &normal}}, "Com5"},
  };
  for (const auto& cs : cases) {
    for (const bool fast : {false, true}) {
      SCOPED_TRACE(std::string(cs.name) + (fast ? ", fast" : ""));
      DetectionRig atOnce{true};
      DetectionRig inTurn{false};
      for (DetectionRig* rig : {&atOnce, &inTurn}) {
        for (const auto& [port, script] : cs.ports) {
          rig->serial.addPort(port, script ? script->responder() : Responder{});
        }
        // A busy port must not be listed. In the row with ports 2 and 5 the fallback to the last
        // entry gives Com5, where a listed port 7 would give Com7.
        rig->serial.addPort(7, {}, OpenError::Busy);
        rig->window.form().setChecked({Ctl::ChkFast}, fast);
        rig->window.Form_Load();
        EXPECT_EQ(rig->window.controls().CboPort.text(), cs.selected);
        EXPECT_EQ(rig->selections.size(), 1u);
      }
      EXPECT_EQ(atOnce.window.chargerDetected(), inTurn.window.chargerDetected());
      EXPECT_EQ(atOnce.window.connected(), inTurn.window.connected());
      // Compares the whole sequence of label texts, so a message that flashes up in one way but
      // not in the other is noticed.
      EXPECT_EQ(atOnce.labels, inTurn.labels);
      EXPECT_TRUE(atOnce.probe.openPorts().empty());
    }
  }
}

TEST(DetectAtOnceTest, ThePortStripSaysThatTheScanRuns) {
  for (const bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "at once" : "in turn");
    DetectionRig rig{atOnce};
    // This silent port comes first in the list and keeps either kind of scan going for about 0.19
    // s.
    rig.serial.addPort(4);
    rig.serial.addPort(6, ChargerScript{}.responder());
    std::string shownWhileAsking;
    // Scheduled before Form_Load, which does not return until the connection is made. At 50 ms the
    // scan is still waiting for port 4.
    rig.pump.at(0.05, [&] { shownWhileAsking = rig.window.controls().Label0[1].caption; });
    rig.window.Form_Load();
    EXPECT_EQ(shownWhileAsking, "Looking for the charger…");
    // Exactly these two texts: no "No Connection" may appear between the scan and the result.
    EXPECT_EQ(rig.labels, (std::vector<std::string>{"Looking for the charger…", "Connection OK"}));
    EXPECT_EQ(rig.window.controls().Label0[1].colour, Colour::DarkGreen);
  }
}

}  // namespace
}  // namespace qlx::test
