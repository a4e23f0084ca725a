/*
 * Carries charger profiles through JSON files with profile-get and write-profile --from, and
 * checks both what qlxctl says and what the simulated charger holds afterwards. Most tests take a
 * valid file from a charger, change one place in it, save it in testFolder() and load it again.
 * Reading the charger back shows whether a write took place; for refused files a trace of the
 * received requests shows it. Profiles of two chargers are compared through settings(), which
 * leaves out what a write does not carry over. The last test checks the field list and the limits
 * that the corrections follow.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <functional>
#include <string>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// Returns the whole outcome without checking it, so a failed read shows up only in what the caller
// does with the text or the exit code.
Outcome profileGet(const SimulatedCharger& charger, const std::string& profile) {
  return runQlxctl({"--port", "{pty}", "profile-get", "--profile", profile}, "", charger.device());
}

/// What a charger keeps of a profile after a write, as flat "path=value" texts: the
/// any-stage rows go out cleared by every write, and a condition set to "none" has no value
/// that counts.
std::vector<std::string> settings(const std::string& json) {
  std::vector<std::string> out;
  // A std::function and not auto, since the lambda calls itself by name. Nested keys are joined
  // with dots: {"a": {"b": 16}} gives the one text a.b={"v":16}.
  const std::function<void(const QJsonObject&, const QString&)> walk =
      [&](const QJsonObject& object, const QString& prefix) {
        // Leaves the whole object out, its combiner included, so two chargers that differ only in
        // the unused value of such a condition compare equal.
        if (object.value(QStringLiteral("combiner")).toString() == QStringLiteral("none")) return;
        for (auto it = object.begin(); it != object.end(); ++it) {
          const QString path = prefix + it.key();
          // The path holds the parents too, so this skips top-level keys only: what begins with
          // any_stage, with everything below it, and the profile's own number. A nested key named
          // "profile" would be kept.
          if (path.startsWith(QStringLiteral("any_stage")) || path == QStringLiteral("profile"))
            continue;
          if (it.value().isObject()) {
            walk(it.value().toObject(), path + u'.');
          } else {
            // A JSON document holds an object or an array, not a bare value, hence the wrapper
            // "v". It also keeps the type visible: the number 16 and the text "16" give different
            // entries.
            out.push_back(path.toStdString() + "=" +
                          QJsonDocument(QJsonObject{{QStringLiteral("v"), it.value()}})
                              .toJson(QJsonDocument::Compact)
                              .toStdString());
          }
        }
      };
  // Text that is not JSON gives an empty object and so an empty list. QJsonObject keeps its keys
  // sorted, so lists from two chargers can be compared entry by entry.
  walk(QJsonDocument::fromJson(QByteArray::fromStdString(json)).object(), {});
  return out;
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// qlxctl opens it. An earlier file of the same name is replaced.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Changes the first occurrence only. A text that is not found fails the test, since the unchanged
// profile would otherwise be loaded as if it carried the intended mistake.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ProfileFileCommands, AProfileCopiedFromOneChargerToAnotherIsWhatTheSecondHolds) {
  SimulatedCharger first;
  SimulatedCharger second;
  ASSERT_FALSE(first.device().empty());
  // The second charger holds other settings in profile 2 before the copy.
  const Outcome change = runQlxctl({"--port", "{pty}", "write-profile", "--profile", "2",
                                    "Txt2(0)=14.6", "Txt1(4)=20", "Txt2(3)=6"},
                                   "", second.device());
  ASSERT_EQ(change.exitCode, 0) << change.err;
  const std::string file = testFolder() + "copied-profile.json";
  const Outcome saved = runQlxctl(
      {"--port", "{pty}", "profile-get", "--profile", "2", "--out", file}, "", first.device());
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const std::string original = profileGet(first, "2").out;
  // Without this difference beforehand, the comparison at the end would hold even if the load had
  // written nothing.
  ASSERT_NE(settings(profileGet(second, "2").out), settings(original));

  // --strict turns a correction into an error, so success here also means that each value from the
  // file was taken as it stood.
  const Outcome load =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "2", "--from", file, "--strict"},
                "", second.device());
  EXPECT_EQ(load.exitCode, 0) << load.err;
  EXPECT_EQ(splitCopyLine(load.out).rest, "OK !\nProfile 2 written and read back.\n");
  EXPECT_EQ(settings(profileGet(second, "2").out), settings(original));
}

TEST(ProfileFileCommands, ABadFileIsRefusedWithOneLineAndNothingIsWritten) {
  SimulatedCharger source;
  const std::string good = profileGet(source, "1").out;
  // The wrong-type case below replaces exactly this text, so the test stops here if the charger's
  // profile does not contain it.
  ASSERT_NE(good.find("\"voltage_V\": 14.4"), std::string::npos) << good;
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // 1100 * 1024 is 1,126,400 characters, above 1 MB whether that is counted as 1,000,000 or
  // 1,048,576 bytes. The text is valid JSON, so its syntax cannot be the reason for the refusal.
  const std::string huge = "{\"pad\": \"" + std::string(1100 * 1024, 'x') + "\"}";
  // The first three files are no profile at all. The other three are the charger's own profile
  // with a single change, so the message can only come from that change.
  const Case cases[] = {
      {"not JSON", "stage1 = 14.4\n", "is not a profile file: not JSON"},
      {"larger than 1 MB", huge, "is not a profile file: it is larger than 1 MB"},
      {"not a profile", "{\"stage1\": 14.4}", "not a profile file: it has no \"format\""},
      {"a missing key", replaced(good, "\"stage_count\"", "\"stages_count\""),
       "the key \"stage_count\" is missing"},
      {"a wrong type", replaced(good, "\"voltage_V\": 14.4", "\"voltage_V\": \"14.4\""),
       "must be a number or null, not a text"},
      {"another nominal voltage",
       replaced(good, "\"nominal_voltage_V\": 12", "\"nominal_voltage_V\": 24"),
       "it holds a profile for 24 V batteries, and this charger's are 12 V."},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    const std::string file = testFolder() + "bad-profile.json";
    writeText(file, cs.text);
    const std::string trace = testFolder() + "bad-profile-trace.txt";
    // The cases share one trace name, so a file left by an earlier case or run must not be taken
    // for this one.
    std::remove(trace.c_str());
    {
      // The inner block ends the charger before its trace is read.
      SimulatedCharger charger({"--trace", trace});
      const Outcome load =
          runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1", "--from", file}, "",
                    charger.device());
      EXPECT_EQ(load.exitCode, 2);
      EXPECT_EQ(load.out, "");
      EXPECT_NE(load.err.find(cs.message), std::string::npos) << load.err;
      // Exactly one line end: the message is a single line with nothing after it.
      EXPECT_EQ(std::count(load.err.begin(), load.err.end(), '\n'), 1) << load.err;
    }
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t rx = line.find(" RX ");
      if (rx == std::string::npos) continue;
      // Skips the four characters of " RX " and four hexadecimal digits, then takes the next two.
      // For " RX 850357AA000D" that is "57".
      const std::string command = line.substr(rx + 4 + 4, 2);
      // Any command from 51 to 55 would mean that part of a profile was sent. Both sides are two
      // characters long, so comparing them as text orders them like numbers; 57 passes.
      EXPECT_TRUE(command < "51" || command > "55") << line;
    }
  }
}

// One value is out of range in the file and another on the command line. Both count as
// corrections, and both runs use the same charger, so the strict one must leave it untouched for
// the second.
TEST(ProfileFileCommands, StrictMakesEveryCorrectionAnErrorAndWritesNothing) {
  SimulatedCharger charger;
  const std::string file = testFolder() + "strict-profile.json";
  writeText(file, replaced(profileGet(charger, "1").out, "\"total_time_max_h\": 16",
                           "\"total_time_max_h\": 99"));
  const Outcome strict = runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1", "--from",
                                    file, "--strict", "Txt2(1)=99"},
                                   "", charger.device());
  EXPECT_EQ(strict.exitCode, 2);
  EXPECT_EQ(strict.out, "");
  // Compared as a whole: each value is brought to its upper limit, 24 h and 10 A, both are named,
  // and the last line gives their number.
  EXPECT_EQ(strict.err,
            "Txt1(4) Maximum total charging time: 99 -> 24 h\n"
            "Txt2(1) Stage 1 charging current: 99 -> 10 A\n"
            "qlxctl: write-profile: --strict: 2 value(s) were corrected, so nothing was written\n");
  // The charger still holds 16, neither the 99 of the file nor the corrected 24.
  EXPECT_NE(profileGet(charger, "1").out.find("\"total_time_max_h\": 16"), std::string::npos);

  // Without --strict the same values go out as corrected.
  const Outcome lenient = runQlxctl(
      {"--port", "{pty}", "write-profile", "--profile", "1", "--from", file, "Txt2(1)=99"}, "",
      charger.device());
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  // Then the simulated charger's any-stage targets and conditions, which no write restores.
  EXPECT_TRUE(
      lenient.err.starts_with("Txt1(4) Maximum total charging time: 99 -> 24 h\n"
                              "Txt2(1) Stage 1 charging current: 99 -> 10 A\n"
                              "Cmb4SN(0) Stage 1 to any stage, target stage: not written"))
      << lenient.err;
  EXPECT_NE(profileGet(charger, "1").out.find("\"total_time_max_h\": 24"), std::string::npos);
}

TEST(ProfileFileCommands, AnyStageConditionsOfTheFileAreNamedAsNotWritten) {
  SimulatedCharger charger;
  ASSERT_FALSE(charger.device().empty());
  QJsonObject root =
      QJsonDocument::fromJson(QByteArray::fromStdString(profileGet(charger, "1").out)).object();
  // QJsonObject hands out copies, so the change is made at the innermost level and each level is
  // then put back into the one above it. Leaving out one of these steps would save the file
  // unchanged.
  QJsonObject anyStage = root.value(QStringLiteral("any_stage")).toObject();
  QJsonObject stage1 = anyStage.value(QStringLiteral("stage1")).toObject();
  stage1[QStringLiteral("voltage_above_V")] = QJsonObject{
      {QStringLiteral("combiner"), QStringLiteral("or")}, {QStringLiteral("value"), 14.1}};
  anyStage[QStringLiteral("stage1")] = stage1;
  root[QStringLiteral("any_stage")] = anyStage;
  const std::string file = testFolder() + "any-stage-profile.json";
  writeText(file, QJsonDocument(root).toJson().toStdString());

  const Outcome load =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1", "--from", file, "--strict"},
                "", charger.device());
  // Said, but no correction: --strict writes the rest.
  EXPECT_EQ(load.exitCode, 0) << load.err;
  EXPECT_NE(load.err.find("Cmb4Type(0) Stage 1 to any stage, voltage above, combiner: not written; "
                          "every write sends the any-stage conditions cleared\n"),
            std::string::npos)
      << load.err;
  // The simulated charger's own any-stage targets and conditions are named too, and nothing
  // else is said.
  EXPECT_NE(load.err.find("Cmb4SN(0) Stage 1 to any stage, target stage: not written"),
            std::string::npos)
      << load.err;
  // Each line of the output must end with the same notice, so a correction or any other message
  // among them fails the test.
  for (const std::string& line : linesOf(load.err)) {
    EXPECT_TRUE(line.ends_with(": not written; every write sends the any-stage conditions cleared"))
        << line;
  }
}

TEST(ProfileFileCommands, AFileOfAnotherModelNeedsOtherModel) {
  SimulatedCharger small;
  SimulatedCharger big({"--model", "6803"});
  const std::string file = testFolder() + "model-6803.json";
  // The file comes from the charger started as model 6803, while the loads below go to the other
  // one.
  ASSERT_EQ(runQlxctl({"--port", "{pty}", "profile-get", "--profile", "1", "--out", file}, "",
                      big.device())
                .exitCode,
            0);
  // 18 A is above the 10 A limit of the connected charger, which makes the correction visible once
  // the file is accepted.
  const std::vector<std::string> args{"--port", "{pty}", "write-profile", "--profile", "1",
                                      "--from", file,    "Txt2(1)=18"};
  const Outcome refused = runQlxctl(args, "", small.device());
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--other-model loads it"), std::string::npos) << refused.err;

  // The same arguments with one option added, so that option alone decides between refusal and
  // loading.
  std::vector<std::string> accepting = args;
  accepting.push_back("--other-model");
  const Outcome loaded = runQlxctl(accepting, "", small.device());
  EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
  // Accepting the file does not bring its model's limits along: the value is cut to what the
  // connected charger allows.
  EXPECT_NE(loaded.err.find("Txt2(1) Stage 1 charging current: 18 -> 10 A"), std::string::npos)
      << loaded.err;
}

// Checks the list as text, with tabs between name, description, unit and range, and then as JSON.
TEST(ProfileFileCommands, FieldsNamesEveryFieldWithItsUnitAndTheChargersLimits) {
  SimulatedCharger charger;
  const Outcome fields = runQlxctl({"--port", "{pty}", "fields"}, "", charger.device());
  ASSERT_EQ(fields.exitCode, 0) << fields.err;
  EXPECT_NE(fields.out.find("Txt2(0)\tcharging voltage of stage 1\tV\t12 to 16, one decimal\n"),
            std::string::npos)
      << fields.out;
  EXPECT_NE(fields.out.find("Txt2(1)\tcharging current of stage 1\tA\t2 to 10, one decimal\n"),
            std::string::npos);
  EXPECT_NE(fields.out.find("Txt1(4)\tmaximum total charging time of all stages\th\t4 to 24"),
            std::string::npos);
  // The sum is 256, one line for each field, so a field that goes missing or appears twice is
  // noticed even if its text is not checked above.
  EXPECT_EQ(std::count(fields.out.begin(), fields.out.end(), '\n'),
            1 + 4 + 5 + 1 + 14 + 7 + 2 * 112);

  // As JSON each field also carries the name the messages give it, for the charger's three
  // stages: the third transition goes back to stage 1.
  const Outcome json = runQlxctl({"--port", "{pty}", "fields", "--json"}, "", charger.device());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The raw strings need the delimiter x because the text itself contains )" after a field's
  // index, which would end a plain raw string there.
  for (const char* named : {R"x("name": "Txt2(0)", "window_name": "Stage 1 charging voltage")x",
                            R"x("name": "Txt3(13)", "window_name": "Stage 2 to 3, time above")x",
                            R"x("name": "Txt3(21)", "window_name": "Stage 3 to 1, time above")x"}) {
    EXPECT_NE(json.out.find(named), std::string::npos) << named << "\n" << json.out;
  }
}

}  // namespace
}  // namespace qlx
