/*
 * Runs qlxctl write-profile against a simulated charger and checks its exit code, its text and
 * what the charger holds afterwards. Held values are read by a second run, qlxctl profiles, whose
 * JSON stored takes apart, so one SimulatedCharger has to live through both runs. splitCopyLine
 * takes out the changing path of the saved copy, so that the rest can be compared whole. Two tests
 * read the simulator's trace instead, to see which pages reached the line.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

using Texts = std::vector<std::string>;

/// One store array of one profile, as qlxctl profiles prints it.
Texts stored(const std::string& json, const char* key, int profile) {
  // The profile index counts from 0, so profile 2 is index 1. Text that is no JSON, a missing key
  // or an index past the end yields an empty list and no error; callers therefore compare the
  // whole list, use at(), which throws, or check the size before they slice.
  const QJsonObject store = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  Texts texts;
  for (const auto& v : store.value(QLatin1String(key)).toArray().at(profile).toArray()) {
    texts.push_back(v.toString().toStdString());
  }
  return texts;
}

/// The copy a write names lies in the data folder, under the model's and profile's name.
void expectCopy(const std::string& out, const std::string& profile) {
  // Output without a copy line gives an empty path, which fails the prefix check and prints the
  // output.
  const std::string path = splitCopyLine(out).path;
  EXPECT_TRUE(path.starts_with(qlxctlDataFolder() + "/6801-profile" + profile + "-")) << out;
  EXPECT_TRUE(path.ends_with(".json")) << path;
  EXPECT_TRUE(std::ifstream(path).good()) << path;
}

Outcome profiles(const SimulatedCharger& charger) {
  return runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
}

// The simulator's second factory profile: four stages of 14.7/10, 14.7/10, 13.8/2, 13.2/2;
// stage 1 to 2 by voltage above 14.4 "and" 60 minutes; times 60, 120, 480 and 240 minutes.

TEST(WriteProfileCommand, WritesWhatWasEnteredAndTheChargerKeepsIt) {
  SimulatedCharger charger;
  ASSERT_FALSE(charger.device().empty());
  // The 7.26 is rounded to tenths on its way: it reads back as 7.3.
  const Outcome write =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "2", "Txt2(0)=14.6",
                 "Txt2(1)=7.26", "Txt1(4)=20", "Cmb3Type(4)=and", "Txt3(4)=3", "Txt3(5)=120"},
                "", charger.device());
  EXPECT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(splitCopyLine(write.out).rest, "OK !\nProfile 2 written and read back.\n");
  expectCopy(write.out, "2");

  const Outcome read = profiles(charger);
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The stage count comes first, then a voltage and a current for each of seven stages, 15 values
  // in all; the unused stages hold zeros.
  EXPECT_EQ(stored(read.out, "ProfStages", 1), (Texts{"4", "14.6", "7.3", "14.7", "10", "13.8", "2",
                                                      "13.2", "2", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(stored(read.out, "ProfProtect", 1), (Texts{"45", "18", "0", "0", "20"}));
  // Seven stages of eight conditions make 56. Field Txt3(8 * s + c) is condition c of stage s,
  // both from 0, so Txt3(4) and Txt3(5) land at places 4 and 5 of the first stage.
  const Texts next = stored(read.out, "ProfNext", 1);
  ASSERT_EQ(next.size(), 56u);
  // A condition in use carries a type digit before its value: the 1 of "and" makes 3 into 13, 120
  // into 1120 and 14.4 into 114.4. An unused one is 00.
  EXPECT_EQ(Texts(next.begin(), next.begin() + 8),
            (Texts{"114.4", "00", "00", "00", "13", "1120", "00", "00"}));
  // The any-stage conditions of the four stages go out cleared.
  const Texts any = stored(read.out, "ProfAny", 1);
  ASSERT_EQ(any.size(), 56u);
  EXPECT_EQ(Texts(any.begin(), any.begin() + 32), Texts(32, "00"));
  EXPECT_EQ(stored(read.out, "ProfTarget", 1), Texts(7, "0"));
  // The other profile is untouched.
  EXPECT_EQ(stored(read.out, "ProfStages", 0).at(1), "14.4");
}

TEST(WriteProfileCommand, AnInconsistentEntryNamesTheRedControlsAndWritesNothing) {
  SimulatedCharger charger;
  // Stage 1 alone may take 300 minutes here, more than the 4 hours of Txt1(4). The time fields of
  // all three stages are named, at 5, 8 + 5 and 16 + 5, since their sum breaks the limit.
  const Outcome write =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1", "Txt1(4)=4", "Txt3(5)=300"},
                "", charger.device());
  EXPECT_EQ(write.exitCode, 1) << write.err;
  EXPECT_EQ(write.out,
            "Total time exceed protection time!\ninconsistent: Txt3(5) Txt3(13) Txt3(21)\n");
  const std::string why = ": the times of all stages add up to more than the maximum total time\n";
  EXPECT_EQ(write.err, "Txt3(5) Stage 1 to 2, time above" + why +
                           "Txt3(13) Stage 2 to 3, time above" + why +
                           "Txt3(21) Stage 3 to 1, time above" + why);
  const Outcome read = profiles(charger);
  EXPECT_EQ(stored(read.out, "ProfProtect", 0).at(4), "16");
  // Place 5 is where the 300 minutes would have gone; it still holds 360 after its type digit 2.
  EXPECT_EQ(stored(read.out, "ProfNext", 0).at(5), "2360");
}

TEST(WriteProfileCommand, ARefusedPageSaysFailAndStopsTheWrite) {
  // Command 52 is the protection page, which the simulator answers wrongly each time. No page has
  // been acknowledged before it, and the stages page (53) must not follow; the 14.6 V entered
  // would show if it did.
  SimulatedCharger charger({"--wrong-ack", "52:always"});
  const Outcome write = runQlxctl(
      {"--port", "{pty}", "write-profile", "--profile", "1", "Txt1(4)=20", "Txt2(0)=14.6"}, "",
      charger.device());
  EXPECT_EQ(write.exitCode, 1);
  const CopyLine copy = splitCopyLine(write.out);
  EXPECT_EQ(copy.rest,
            "Fail !\nProfile 1: protection conditions were not acknowledged. The charger "
            "acknowledged: no page.\nTo write it back: qlxctl write-profile --profile 1 --from " +
                copy.path + "\n");
  expectCopy(write.out, "1");
  const Outcome read = profiles(charger);
  // The simulator does not keep the page it answers wrongly, so the limit is 16 and not the 20
  // that was sent.
  EXPECT_EQ(stored(read.out, "ProfProtect", 0).at(4), "16");
  EXPECT_EQ(stored(read.out, "ProfStages", 0).at(1), "14.4") << "nothing after page 2";
}

TEST(WriteProfileCommand, BadFieldsAndValuesAreRefusedWithOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  };
  // Profile 1 has three stages, so Txt3(29), which is 3 * 8 + 5, belongs to a fourth stage that is
  // not shown.
  const Case cases[] = {
      {"no profile", {"Txt2(0)=14.4"}, "--profile"},
      {"profile 3", {"--profile", "3"}, "--profile takes 1 or 2"},
      {"unknown field", {"--profile", "1", "Txt9(1)=3"}, "'Txt9(1)' is not a field"},
      {"not FIELD=VALUE", {"--profile", "1", "Txt2(0)"}, "is not FIELD=VALUE"},
      {"field the window does not show", {"--profile", "1", "Txt0(1)=5"}, "not shown"},
      {"value that is no number", {"--profile", "1", "Txt2(0)=abc"}, "not a number"},
      {"entry the list does not have", {"--profile", "1", "Cmb3Type(4)=maybe"}, "no entry"},
      {"field hidden with three stages", {"--profile", "1", "Txt3(29)=5"}, "hidden or disabled"},
      {"nominal voltage locked by the charger", {"--profile", "1", "Cmb0NV=24V"}, "locked"},
  };
  SimulatedCharger charger;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--port", "{pty}", "write-profile"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = runQlxctl(args, "", charger.device());
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    // One line names the problem; a mistake in the options is followed by the usage.
    const auto lines = linesOf(outcome.err);
    // Continuation lines of the usage are indented by seven spaces, the width of "usage: ", and
    // are left out of the count with it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return !line.starts_with("usage: ") && !line.starts_with("       ");
                            }),
              1)
        << outcome.err;
  }
  EXPECT_EQ(stored(profiles(charger).out, "ProfProtect", 0).at(4), "16") << "nothing written";
}

TEST(WriteProfileCommand, AnUnchangedProfileReadsBackAsWritten) {
  SimulatedCharger charger;
  const Outcome write =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1"}, "", charger.device());
  EXPECT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(splitCopyLine(write.out).rest, "OK !\nProfile 1 written and read back.\n");
  expectCopy(write.out, "1");
}

TEST(WriteProfileCommand, AValueStoredOtherwiseIsNamedWithWhatWasSentAndWhatIsHeld) {
  // Stage 1's voltage, 05A0 (14.4 V), is stored with its low byte ten lower: 0596, 14.3 V.
  SimulatedCharger charger({"--store-off-by", "53:3:-10"});
  // In 53:3:-10 the 53 is the stages command, and 3 counts the bytes after it from 0: 00, the
  // stage count, 05, A0. As 05A0 is 1440 hundredths of a volt, ten less gives 0596, or 1430. Only
  // the read-back shows the difference.
  const Outcome write =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1"}, "", charger.device());
  EXPECT_EQ(write.exitCode, 1) << write.err;
  EXPECT_EQ(splitCopyLine(write.out).rest,
            "Fail !\nProfile 1: the charger holds other values than were sent:\n"
            "Txt2(0) Stage 1 charging voltage: sent 14.4 V, held 14.3 V\n");
  expectCopy(write.out, "1");
}

TEST(WriteProfileCommand, ACutProfileReplyWritesNothingAndSaysWhy) {
  const std::string trace = testFolder() + "cut-profile-trace.txt";
  std::remove(trace.c_str());
  {
    // 400 of the 802 bytes: long enough for a connection, too short for the profiles.
    SimulatedCharger charger({"--cut", "59:400", "--trace", trace});
    const Outcome write = runQlxctl(
        {"--port", "{pty}", "write-profile", "--profile", "2", "Txt1(4)=20"}, "", charger.device());
    EXPECT_EQ(write.exitCode, 1) << write.err;
    EXPECT_EQ(write.out, "Profile read incomplete\n");
    EXPECT_NE(write.err.find("nothing was written"), std::string::npos) << write.err;
  }
  std::ifstream in(trace);
  ASSERT_TRUE(in.good());
  std::string line;
  int requests = 0;
  while (std::getline(in, line)) {
    // Past the four characters of " RX ", another four skip the start byte and the length byte in
    // hex, so " RX 850359AA000D" gives 59. Both sides have two digits, which lets a text
    // comparison stand for the numeric one.
    const std::size_t rx = line.find(" RX ");
    if (rx == std::string::npos) continue;
    ++requests;
    // The command is the third byte: no write (51 to 55) reached the charger.
    const std::string command = line.substr(rx + 4 + 4, 2);
    EXPECT_TRUE(command < "51" || command > "55") << line;
  }
  // A trace without requests would pass the loop without a single check.
  EXPECT_GT(requests, 0);
}

}  // namespace
}  // namespace qlx

namespace qlx {
namespace {

// Ctrl-C during a write: the frame on the wire finishes, nothing more goes out, and the
// message names the acknowledged pages, the copy and the command that writes it back.
TEST(WriteProfileCommand, AnInterruptedWriteSaysWhereThingsStand) {
  // Declared first and so removed last: the simulator's trace and the program's data folder lie in
  // it.
  QTemporaryDir folder;
  const QString trace = QDir(folder.path()).filePath(QStringLiteral("trace.txt"));
  SimulatedCharger charger({"--hold-time", "--trace", trace.toStdString()});
  ASSERT_FALSE(charger.device().empty());
  QProcess write;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
  write.setProcessEnvironment(env);
  write.start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"),
              {QStringLiteral("--port"), QString::fromStdString(charger.device()),
               QStringLiteral("write-profile"), QStringLiteral("--profile"), QStringLiteral("1"),
               QStringLiteral("Txt2(0)=14.2"), QStringLiteral("Txt2(1)=7.25"),
               QStringLiteral("Txt3(0)=13.9")});
  ASSERT_TRUE(write.waitForStarted(10000));
  // Interrupted once the protection page has gone out.
  QElapsedTimer waited;
  waited.start();
  // The trace may not exist yet; an empty result just lets the loop try again, with
  // waitForFinished(20) as its pause.
  const auto traced = [&] {
    QFile file(trace);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  while (!traced().contains("RX 850C52") && waited.elapsed() < 20000) write.waitForFinished(20);
  // Only to the program itself: a process id of 0 would signal the whole process group.
  ASSERT_EQ(write.state(), QProcess::Running) << write.readAllStandardOutput().toStdString();
  ASSERT_GT(write.processId(), 0);
  ::kill(static_cast<pid_t>(write.processId()), SIGINT);
  ASSERT_TRUE(write.waitForFinished(30000));
  const std::string out = write.readAllStandardOutput().toStdString();
  EXPECT_EQ(write.exitCode(), 130) << out;
  // The expected text stops after the first page's name, because more pages may have been
  // acknowledged by the time the signal takes effect.
  EXPECT_NE(out.find("the write was interrupted; no further page was sent. The charger "
                     "acknowledged: protection conditions"),
            std::string::npos)
      << out;
  const CopyLine copy = splitCopyLine(out);
  ASSERT_FALSE(copy.path.empty()) << out;
  // expectCopy does not fit here: it looks in qlxctlDataFolder(), while this run keeps its copy
  // under its own XDG_DATA_HOME.
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy.path)));
  EXPECT_NE(out.find("To write it back: qlxctl write-profile --profile 1 --from " + copy.path),
            std::string::npos)
      << out;
  EXPECT_FALSE(traced().contains("RX 851D55")) << "no any-stage page after the stop";
}

}  // namespace
}  // namespace qlx
