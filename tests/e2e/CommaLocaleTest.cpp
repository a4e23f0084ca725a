/*
 * Runs qlxctl as a child process under a decimal-point locale and under decimal-comma ones, and
 * compares what it prints, what it saves and which bytes it sends. In the comparing tests the
 * point-locale run comes first and is asserted on, so a broken reference stops the test instead of
 * matching equally broken results. runIn fixes the child's environment for each run, while
 * exchanges reduces a simulator trace to what the client decides. Runs that are compared talk to
 * separate simulators, so a profile written by one cannot show up in another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/CommaLocales.h"

namespace qlx {
namespace {

// Every result of qlxctl under a decimal-comma locale is byte for byte the one under
// C.UTF-8: the charger's texts, the files and the JSON all keep the decimal point.

std::string readAll(const std::string& path) {
  // A file that cannot be opened yields an empty string, the same as an empty file, so the tests
  // check separately that the reference has content. Binary mode keeps the bytes as they are on
  // disk.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so a program started next reads
  // the complete text. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

/// qlxctl with every locale category set to one locale.
Outcome runIn(const char* locale, const std::vector<std::string>& args,
              const std::string& device = {}) {
  // The port option goes in front of the command; commands that work on files pass no device and
  // get no --port at all.
  QStringList arguments;
  if (!device.empty()) arguments << QStringLiteral("--port") << QString::fromStdString(device);
  for (const auto& a : args) arguments << QString::fromStdString(a);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Values inherited from the shell would make the outcome depend on who runs the tests; LANGUAGE
  // in particular can outrank LC_ALL when gettext picks translations.
  env.remove(QStringLiteral("QLX_PORT_MAP"));
  env.remove(QStringLiteral("LANGUAGE"));
  // LC_ALL overrides LANG and each single LC_ category, so an inherited LC_NUMERIC has no effect.
  env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
  env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
  // QFileInfo::path() drops the last component: a data folder /tmp/a/b gives /tmp/a, the XDG base
  // below which a program keeps a folder of its own.
  env.insert(QStringLiteral("XDG_DATA_HOME"),
             QFileInfo(QString::fromStdString(qlxctlDataFolder())).path());
  return runProgram("qlxctl", arguments, env);
}

/// The exchanges of a simulator trace without their times, a direction's consecutive reads
/// joined: how the bytes were cut into reads is the line's business, not the client's.
std::vector<std::string> exchanges(const std::string& trace) {
  // For example, the lines "0.1 RX 8503", "0.2 RX 50AA" and "0.3 TX 85" become the two entries "RX
  // 850350AA" and "TX 85".
  std::vector<std::string> out;
  std::string lastDirection;
  for (const auto& line : linesOf(trace)) {
    std::istringstream fields(line);
    std::string seconds;
    std::string direction;
    std::string hex;
    fields >> seconds >> direction >> hex;
    // lastDirection starts out empty, so a first line without a direction would match it; the
    // check on out keeps back() off an empty vector.
    if (direction == lastDirection && !out.empty()) {
      out.back() += hex;
    } else {
      out.push_back(direction + " " + hex);
    }
    lastDirection = direction;
  }
  return out;
}

/// A locale's name as a file name without a dot, which would pass for an extension.
std::string nameOf(const char* locale) {
  // "de_DE.UTF-8" becomes "de_DE". A name without a dot stays whole, because find then returns
  // npos and substr takes everything.
  std::string name(locale);
  return name.substr(0, name.find('.'));
}

/// The output lines without the one naming the copy's file, whose name holds the time.
std::string withoutCopyLine(const std::string& out) {
  return splitCopyLine(out).rest;
}

// Shared setup of the locale tests. The locales are provided once for the suite, and the result is
// kept in static members; SetUp then asserts on it, so without the locales each test fails with
// the stored reason and its body does not run. The temporary folder is static too and outlives the
// single tests, so files of different tests or locales need different names.
class CommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ready_ = test::provideTestLocales(&why_); }
  void SetUp() override { ASSERT_TRUE(ready_) << why_; }

  static std::string file(const std::string& name) {
    return QDir(folder_.path()).filePath(QString::fromStdString(name)).toStdString();
  }

  static inline bool ready_ = false;
  static inline std::string why_;
  static inline QTemporaryDir folder_;
};

TEST_F(CommaLocale, ChargerQueriesPrintTheSameBytes) {
  for (const char* command : {"readings", "profiles", "identify", "runtime"}) {
    // A new reference for each command, so that both sides of a comparison have answered exactly
    // one command.
    SimulatedCharger reference({"--hold-time"});
    ASSERT_FALSE(reference.device().empty());
    const Outcome expected = runIn(test::kPointLocale, {command}, reference.device());
    ASSERT_EQ(expected.exitCode, 0) << command << ": " << expected.err;
    for (const char* locale : test::kCommaLocales) {
      SimulatedCharger charger({"--hold-time"});
      const Outcome got = runIn(locale, {command}, charger.device());
      EXPECT_EQ(got.exitCode, 0) << command << " " << locale << ": " << got.err;
      EXPECT_EQ(got.out, expected.out) << command << " " << locale;
    }
  }
}

TEST_F(CommaLocale, ProfileFilesAreTheSameBytesAndLoadBack) {
  SimulatedCharger reference({"--hold-time"});
  const Outcome expected =
      runIn(test::kPointLocale, {"profile-get", "--profile", "1"}, reference.device());
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  // Equality alone would also hold if both sides printed a comma, so the reference itself must
  // show the point.
  EXPECT_NE(expected.out.find("\"voltage_V\": 14.4"), std::string::npos) << expected.out;
  for (const char* locale : test::kCommaLocales) {
    SimulatedCharger charger({"--hold-time"});
    const Outcome got = runIn(locale, {"profile-get", "--profile", "1"}, charger.device());
    EXPECT_EQ(got.exitCode, 0) << locale << ": " << got.err;
    EXPECT_EQ(got.out, expected.out) << locale;
  }
}

TEST_F(CommaLocale, AWriteSendsTheSameFramesAndSaysTheSame) {
  const std::vector<std::string> write = {"write-profile", "--profile",    "1",
                                          "Txt2(0)=14.2",  "Txt2(1)=7.25", "Txt3(0)=13.9"};
  // Does one write and one read-back in the given locale and returns the write's exit code and
  // errors, with both outputs joined. The frames of both commands end up in the trace.
  auto run = [&](const char* locale, std::vector<std::string>* frames) {
    const std::string trace = file(std::string("write-") + locale + ".trace");
    Outcome outcome;
    {
      // The inner block destroys the simulator before its trace is read.
      SimulatedCharger charger({"--hold-time", "--trace", trace});
      outcome = runIn(locale, write, charger.device());
      // Reads from the same simulator, so the output shows the values the charger holds after the
      // write.
      const Outcome read = runIn(locale, {"profiles"}, charger.device());
      outcome.out = withoutCopyLine(outcome.out) + read.out;
    }
    *frames = exchanges(readAll(trace));
    return outcome;
  };
  std::vector<std::string> expectedFrames;
  const Outcome expected = run(test::kPointLocale, &expectedFrames);
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  EXPECT_NE(expected.out.find("\"14.2\""), std::string::npos) << expected.out;
  EXPECT_NE(expected.out.find("\"7.3\""), std::string::npos) << expected.out;
  // The current is kept to a tenth: 7.25 goes out as 7.3 and is reported. 14.2 and 13.9 already
  // fit, so this must be the only line on standard error.
  EXPECT_EQ(expected.err, "Txt2(1) Stage 1 charging current: 7.25 -> 7.3 A\n");
  // Two empty traces would compare equal, so the reference has to hold frames.
  ASSERT_FALSE(expectedFrames.empty());
  for (const char* locale : test::kCommaLocales) {
    std::vector<std::string> frames;
    const Outcome got = run(locale, &frames);
    EXPECT_EQ(got.exitCode, 0) << locale << ": " << got.err;
    EXPECT_EQ(got.out, expected.out) << locale;
    EXPECT_EQ(got.err, expected.err) << locale;
    EXPECT_EQ(frames, expectedFrames) << locale;
  }
}

TEST_F(CommaLocale, ACommaTypedForThePointIsReadAsThePointAndSaidSo) {
  // The point locale is included because the typed comma must be understood whatever the locale
  // is.
  for (const char* locale : {test::kPointLocale, test::kCommaLocales[0]}) {
    SimulatedCharger charger({"--hold-time"});
    const Outcome write =
        runIn(locale, {"write-profile", "--profile", "1", "Txt2(1)=7,5"}, charger.device());
    EXPECT_EQ(write.exitCode, 0) << locale << ": " << write.err;
    // A parser that stops at the comma would take 7; the notice and the profile read back below
    // both have to say 7.5.
    EXPECT_EQ(write.err, "Txt2(1): '7,5' read as 7.5\n") << locale;
    const Outcome read = runIn(locale, {"profiles"}, charger.device());
    EXPECT_NE(read.out.find("\"7.5\""), std::string::npos) << locale << ": " << read.out;
  }
}

TEST_F(CommaLocale, SavedLogsSummariesAndExportsAreTheSameBytes) {
  // The log's time stamp is written in the locale's date form, so the file read below
  // carries a date that every date order reads alike.
  auto download = [&](const char* locale) {
    // The path has no extension, and the saved file is then looked for under path + ".csv". A dot
    // left in the locale's name would upset that.
    const std::string path = file(std::string("log-") + nameOf(locale));
    SimulatedCharger charger({"--hold-time"});
    const Outcome log = runIn(locale, {"log", "--csv", path}, charger.device());
    // gtest's fatal ASSERT macros only work in functions returning void, so this lambda, which
    // returns the path, uses EXPECT and guards the access to lines[1] itself.
    EXPECT_EQ(log.exitCode, 0) << locale << ": " << log.err;
    auto lines = linesOf(readAll(path + ".csv"));
    EXPECT_GT(lines.size(), 100u) << locale;
    // One fixed stamp also makes downloads made at different minutes comparable byte for byte. The
    // year stands first and 17 cannot be a month.
    if (lines.size() > 1) lines[1] = "Time: 2026-12-17 14:30";
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    writeAll(path + ".csv", text);
    return path + ".csv";
  };
  const std::string reference = download(test::kPointLocale);
  const std::string referenceText = readAll(reference);
  // Collects four texts in a fixed order: the JSON summary, the plain summary, the CSV export and
  // the JSON export. The check on expected[0] below relies on the JSON summary being first.
  auto results = [&](const char* locale, const std::string& log) {
    std::vector<std::string> out;
    const Outcome summary = runIn(locale, {"summary", log, "--json"});
    EXPECT_EQ(summary.exitCode, 0) << locale << ": " << summary.err;
    out.push_back(summary.out);
    out.push_back(runIn(locale, {"summary", log}).out);
    for (const char* format : {"csv", "json"}) {
      // The locale in the name keeps one locale's export from being overwritten by, or mistaken
      // for, another's.
      const std::string exported = file(std::string("export-") + nameOf(locale) + "." + format);
      const Outcome e = runIn(locale, {"export", log, "--out", exported, "--format", format});
      EXPECT_EQ(e.exitCode, 0) << locale << " " << format << ": " << e.err;
      out.push_back(readAll(exported));
    }
    return out;
  };
  const auto expected = results(test::kPointLocale, reference);
  EXPECT_NE(expected[0].find("\"amp_hours\":"), std::string::npos) << expected[0];
  for (const char* locale : test::kCommaLocales) {
    const std::string saved = download(locale);
    EXPECT_EQ(readAll(saved), referenceText) << locale << ": the saved log";
    // All locales read the reference file rather than their own download, so the log argument is
    // identical and cannot itself cause a difference.
    EXPECT_EQ(results(locale, reference), expected) << locale;
  }
}

}  // namespace
}  // namespace qlx
