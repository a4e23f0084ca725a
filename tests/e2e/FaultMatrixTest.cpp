// The fault matrix: every exchange of the tool against every way the line can fail, run as
// qlxctl against the simulated charger with one fault switched on. docs/reliability.md names
// the row that shows each cell.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// Both markers are negative, so neither can be mistaken for a line count. This one is also what
// linesIn returns when the file cannot be opened, so a row that expects no file passes through the
// same comparison as one that expects a count.
constexpr int kNoFile = -1;   ///< the log file must not exist
// The default of fileLines, on which runRow skips the file check. The two long-pause rows for log
// blocks and for the stream write it out: they pin the exit code and leave open how many records
// were saved before the pause.
constexpr int kAnyFile = -2;  ///< the log file is not looked at

// One cell of the matrix, filled by position in kRows. A row may stop after says and take the
// defaults for the rest, but to set out it must also write never, and to set fileLines it must
// write both. says and never are read through their first character, so they may be empty but not
// null.
struct FaultRow {
  // Serves as the trace text, as the printed parameter and, through rowName, as the test's name,
  // so it must stay unique even after spaces and punctuation are dropped.
  const char* name;
  std::vector<std::string> sim;   ///< fault options; every row adds --hold-time
  std::vector<std::string> args;  ///< qlxctl's arguments; {pty} is the device, {csv} a log file
  int exitCode;
  const char* says;           ///< must appear on stdout or stderr ("" nothing)
  // Guards against a run that reports both ways: the failing write rows put "OK !" here, so an
  // error message does not make up for a success text printed beside it.
  const char* never = "";     ///< must appear on neither ("" nothing)
  // Null and "" mean different things: null leaves stdout unchecked, while "" demands that nothing
  // is left on stdout once splitCopyLine has taken its line out. A failing row with "" therefore
  // also proves that no partial result was printed.
  const char* out = nullptr;  ///< stdout exactly, when given
  int fileLines = kAnyFile;   ///< lines of the saved log file
};

/// A row prints as its name, as the matrix in docs/reliability.md writes it.
void PrintTo(const FaultRow& row, std::ostream* os) {
  *os << row.name;
}

// The device is given the fixed name Com3, so the rows that succeed can expect exactly "Com3\n"
// although the path behind {pty} is known only at run time.
const std::vector<std::string> kDetect{"--port-map", "Com3={pty}", "detect"};
const std::vector<std::string> kIdentify{"--port", "{pty}", "identify"};
const std::vector<std::string> kProfiles{"--port", "{pty}", "profiles"};
const std::vector<std::string> kRunTime{"--port", "{pty}", "runtime"};
const std::vector<std::string> kReadings{"--port", "{pty}", "readings"};
const std::vector<std::string> kLog{"--port", "{pty}", "log", "--csv", "{csv}"};
// Used for the page rows and also for two profile-read rows: there the write must stop with
// "Profile read incomplete" when the reply to the read is cut or stalls, before any "OK !"
// appears.
const std::vector<std::string> kWrite{"--port", "{pty}", "write-profile", "--profile", "1"};

// Works in both directions: detection rows that must fail expect it in says, those that must
// succeed forbid it in never.
const char* const kFellBack = "no charger answered the detection";
// Ends after "on " and is searched for as a substring, so whatever the program prints next on that
// line is not pinned.
const char* const kNoCharger = "no charger answered on ";
// The arithmetic is 4 * 60 + 15 = 255. Rows that expect this text must start the simulator with 25
// records; another count needs another text.
const char* const kRunTime25 = "4Hours 15Minutes\n";  // 25 records: 255 minutes
// The whole of stdout for a successful identify, compared exactly. The rows with noise, a short
// pause or one corrupted byte expect this same text, which shows that the fault left no mark on
// the result.
const char* const kIdentified =
    "model: 6801\nrating: Rating : 12V 10A 150W.\nnominal: 12V\nconnection: Connection OK\n";
// What identify prints when no usable model code arrived but the rest of the exchange worked: the
// model stays empty, the rating line turns into a warning, and the exit code in these rows is
// still 0. A change to how a missing model is reported has to be made here too.
const char* const kNoModel =
    "model: \nrating: Warning : The selected nominal battery voltage must be same as the "
    "charger's.\nnominal: 12V\nconnection: Connection OK\n";
// A saved log holds four header lines before its records.
constexpr int kHead = 4;

// clang-format off
const FaultRow kRows[] = {
    // Detection at start-up (the run-time request on each listed port).
    {"detection: silence", {"--no-answer", "57"}, kDetect, 1, kFellBack, "", ""},
    {"detection: cut", {"--cut", "57:5"}, kDetect, 1, kFellBack, "", ""},
    {"detection: long pause", {"--pause-ms", "600"}, kDetect, 1, kFellBack, "", ""},
    {"detection: short pause", {"--pause-ms", "60"}, kDetect, 0, "", kFellBack, "Com3\n"},
    {"detection: noise", {"--noise"}, kDetect, 0, "", kFellBack, "Com3\n"},
    {"detection: flood behind the reply", {"--flood"}, kDetect, 1, kFellBack, "", ""},
    {"detection: vanish after it", {"--vanish-after", "1"}, kDetect, 0, "", kFellBack, "Com3\n"},
    // Model code.
    {"model: silence", {"--no-answer", "50"}, kIdentify, 0, "", "", kNoModel},
    {"model: cut", {"--cut", "50:4"}, kIdentify, 0, "", "", kNoModel},
    {"model: cut before its end byte", {"--cut", "50:6"}, kIdentify, 0, "", "", kNoModel},
    {"model: long pause", {"--pause-ms", "600", "--pause-at", "3"}, kIdentify, 1, kNoCharger,
     "model: 6801"},
    {"model: short pause", {"--pause-ms", "60", "--pause-at", "3"}, kIdentify, 0, "", "",
     kIdentified},
    {"model: noise", {"--noise"}, kIdentify, 0, "", "", kIdentified},
    {"model: vanish", {"--vanish-after", "1"}, kIdentify, 1, kNoCharger, "Connection OK"},
    // Profile read.
    {"profiles: silence", {"--no-answer", "59"}, kProfiles, 1, kNoCharger, "", ""},
    {"profiles: cut", {"--cut", "59:400"}, kWrite, 1, "Profile read incomplete", "OK !"},
    {"profiles: long pause", {"--pause-ms", "600", "--pause-at", "400"}, kWrite, 1,
     "Profile read incomplete", "OK !"},
    {"profiles: short pause", {"--pause-ms", "60", "--pause-at", "400"}, kProfiles, 0,
     "\"connection\": \"Connection OK\""},
    {"profiles: noise", {"--noise"}, kProfiles, 0, "\"connection\": \"Connection OK\""},
    {"profiles: vanish", {"--vanish-after", "2"}, kProfiles, 1, kNoCharger, "", ""},
    // Run time.
    {"run time: silence", {"--records", "25", "--no-answer", "57"}, kRunTime, 1,
     "no run time: the charger did not answer", "", ""},
    {"run time: cut", {"--records", "25", "--cut", "57:8"}, kRunTime, 1, "no run time", "", ""},
    {"run time: long pause", {"--records", "25", "--pause-ms", "600", "--pause-at", "8"},
     kRunTime, 1, "no run time", "", ""},
    {"run time: short pause", {"--records", "25", "--pause-ms", "60", "--pause-at", "8"},
     kRunTime, 0, "", "", kRunTime25},
    {"run time: noise", {"--records", "25", "--noise"}, kRunTime, 0, "", "", kRunTime25},
    {"run time: vanish", {"--records", "25", "--vanish-after", "3"}, kRunTime, 1,
     "no run time", "", ""},
    {"run time: flood", {"--records", "25", "--flood"}, kRunTime, 1, "", "Hours", ""},
    // Readings.
    {"readings: silence", {"--no-answer", "58"}, kReadings, 1,
     "no readings: the charger did not answer", "", ""},
    {"readings: cut", {"--cut", "58:20"}, kReadings, 1, "no readings", "", ""},
    {"readings: long pause", {"--pause-ms", "600", "--pause-at", "10"}, kReadings, 1,
     "no readings", "", ""},
    {"readings: short pause", {"--pause-ms", "60", "--pause-at", "10"}, kReadings, 0,
     "bat2:"},
    {"readings: noise", {"--noise"}, kReadings, 0, "bat2:"},
    {"readings: vanish", {"--vanish-after", "3"}, kReadings, 1, "no readings", "", ""},
    {"readings: flood", {"--flood"}, kReadings, 1, "", "bat1:", ""},
    // Log status.
    {"log status: silence", {"--records", "25", "--no-answer", "75"}, kLog, 1,
     "Download stopped: 0 of 25 records", "", "", kNoFile},
    {"log status: cut", {"--records", "25", "--cut", "75:5"}, kLog, 1,
     "no log records: the charger sent none", "", "", kNoFile},
    {"log status: long pause", {"--records", "25", "--pause-ms", "600", "--pause-at", "4"}, kLog,
     1, "no log records", "", "", kNoFile},
    {"log status: noise", {"--records", "25", "--noise"}, kLog, 0, "", "stopped", "25\n",
     kHead + 25},
    {"log status: vanish", {"--records", "25", "--vanish-after", "3"}, kLog, 1,
     "no log records", "", "", kNoFile},
    {"log: flood", {"--records", "25", "--flood"}, kLog, 1, "", "", "", kNoFile},
    // Log blocks.
    {"log blocks: silence", {"--records", "25", "--no-answer", "78"}, kLog, 1,
     "Download stopped: 0 of 25 records", "", "", kNoFile},
    {"log blocks: cut", {"--records", "25", "--cut", "78:50"}, kLog, 1,
     "Download stopped: 0 of 25 records", "", "", kNoFile},
    {"log blocks: long pause", {"--records", "25", "--pause-ms", "600", "--pause-at", "50"},
     kLog, 1, "", "", "", kAnyFile},
    {"log blocks: short pause", {"--records", "25", "--pause-ms", "60", "--pause-at", "50"},
     kLog, 0, "", "stopped", "25\n", kHead + 25},
    {"log blocks: vanish after the first", {"--records", "25", "--vanish-after", "5"}, kLog, 1,
     "Download stopped: 10 of 25 records", "", "10\n", kHead + 10},
    // The older firmware's stream.
    {"stream: silence", {"--old-firmware", "--records", "12", "--no-answer", "56"}, kLog, 1,
     "Download stopped: 0 of 12 records", "", "", kNoFile},
    {"stream: cut", {"--old-firmware", "--records", "12", "--cut", "56:100"}, kLog, 1,
     "Download stopped: 7 of 12 records", "", "7\n", kHead + 7},
    {"stream: long pause",
     {"--old-firmware", "--records", "12", "--pause-ms", "600", "--pause-at", "100"}, kLog, 1,
     "", "", "", kAnyFile},
    {"stream: short pause",
     {"--old-firmware", "--records", "12", "--pause-ms", "60", "--pause-at", "100"}, kLog, 0,
     "", "stopped", "12\n", kHead + 12},
    {"stream: noise", {"--old-firmware", "--records", "12", "--noise"}, kLog, 0, "", "stopped",
     "12\n", kHead + 12},
    {"stream: vanish before it", {"--old-firmware", "--records", "12", "--vanish-after", "5"},
     kLog, 1, "no log records", "", "", kNoFile},
    // Profile write pages (0x51 goes out only without a model code, when "OK" stays off).
    {"page 52: silence", {"--no-ack", "52:always"}, kWrite, 1,
     "Profile 1: protection conditions were not acknowledged.", "OK !"},
    {"page 52: cut", {"--cut", "52:3"}, kWrite, 1,
     "Profile 1: protection conditions were not acknowledged.", "OK !"},
    {"page 53: silence", {"--no-ack", "53:always"}, kWrite, 1,
     "Profile 1: charge stages were not acknowledged.", "OK !"},
    {"page 53: cut", {"--cut", "53:5"}, kWrite, 1,
     "Profile 1: charge stages were not acknowledged.", "OK !"},
    {"page 53: vanish", {"--vanish-after", "4"}, kWrite, 1,
     "Profile 1: charge stages were not acknowledged.", "OK !"},
    {"page 54: silence", {"--no-ack", "54:always"}, kWrite, 1,
     "Profile 1: stage conditions were not acknowledged.", "OK !"},
    {"page 54: cut", {"--cut", "54:3"}, kWrite, 1,
     "Profile 1: stage conditions were not acknowledged.", "OK !"},
    {"page 54: silence once is asked again", {"--no-ack", "54:once"}, kWrite, 0, "OK !",
     "Fail !"},
    {"page 54: vanish", {"--vanish-after", "5"}, kWrite, 1,
     "Profile 1: stage conditions were not acknowledged.", "OK !"},
    {"page 55: silence", {"--no-ack", "55:always"}, kWrite, 1,
     "Profile 1: any-stage conditions were not acknowledged.", "OK !"},
    {"page 55: cut", {"--cut", "55:3"}, kWrite, 1,
     "Profile 1: any-stage conditions were not acknowledged.", "OK !"},
    {"page 55: vanish", {"--vanish-after", "8"}, kWrite, 1,
     "Profile 1: any-stage conditions were not acknowledged.", "OK !"},
    {"pages: short pause", {"--pause-ms", "60", "--pause-at", "3"}, kWrite, 0,
     "Profile 1 written and read back.", "Fail !"},
    {"pages: long pause in every reply", {"--pause-ms", "600", "--pause-at", "3"}, kWrite, 1,
     kNoCharger, "OK !", ""},
    {"pages: noise", {"--noise"}, kWrite, 0, "Profile 1 written and read back.", "Fail !"},
    {"read-back: vanish", {"--vanish-after", "11"}, kWrite, 1, "", "OK !"},
    {"pages: flood", {"--flood"}, kWrite, 1, "", "OK !"},
    // Replies that are no whole frame of their kind are not taken for a charger's.
    {"model: a flood is no model code", {"--flood"}, kIdentify, 1, "cut or malformed",
     "Connection OK"},
    {"profiles: a flood is no profile", {"--flood"}, kProfiles, 1, "cut or malformed",
     "Connection OK", ""},
    {"profiles: a cut read is no result", {"--cut", "59:400"}, kProfiles, 1, "cut or malformed",
     "", ""},
    {"profiles: a reply without its end byte is no result", {"--cut", "59:801"}, kProfiles, 1,
     "cut or malformed", "", ""},
    // Replies of another request, late, repeated, corrupted or followed by a hang-up.
    {"model: another command's frame", {"--other-frame", "50:57"}, kIdentify, 0, "", "", kNoModel},
    {"model: one corrupted byte", {"--corrupt", "50:4"}, kIdentify, 0, "", "20A", kIdentified},
    {"model: a checksum never filled", {"--corrupt", "50:5:always"}, kIdentify, 0,
     "does not fill its checksums", "", kIdentified},
    {"profiles: one corrupted byte", {"--corrupt", "59:100"}, kIdentify, 0, "", "checksums",
     kIdentified},
    {"profiles: hang-up after the reply", {"--hang-up-after", "3"}, kIdentify, 0, "", "",
     kIdentified},
    {"run time: another command's frame", {"--records", "25", "--other-frame", "57:58"},
     kRunTime, 1, "no run time", "Hours", ""},
    {"run time: one corrupted byte", {"--records", "25", "--corrupt", "57:3"}, kRunTime, 0, "",
     "", kRunTime25},
    {"readings: another command's frame", {"--other-frame", "58:57"}, kReadings, 1,
     "no readings", "bat1:", ""},
    {"log status: the model's frame", {"--records", "25", "--other-frame", "75:50"}, kLog, 1,
     "no log records", "", "", kNoFile},
    {"log blocks: hang-up after the second", {"--records", "25", "--hang-up-after", "6"}, kLog,
     1, "Download stopped: 20 of 25 records", "", "20\n", kHead + 20},
    {"log blocks: another block", {"--records", "25", "--stray-block", "10:0"}, kLog, 1,
     "block 2: the charger answered for another block", "", "10\n", kHead + 10},
    {"log blocks: a wrapped ring's first block for another",
     {"--wrap", "--records", "100", "--stray-block", "102:0"}, kLog, 1,
     "no log records: block 1: the charger answered for another block", "", "", kNoFile},
    {"log blocks: a wrapped ring's second block for another",
     {"--wrap", "--records", "100", "--stray-block", "112:0"}, kLog, 1,
     "block 2: the charger answered for another block", "", "10\n", kHead + 10},
    {"log blocks: one corrupted byte", {"--records", "25", "--corrupt", "78:20"}, kLog, 0, "",
     "stopped", "25\n", kHead + 25},
};
// clang-format on

// Rows that show a fault still open (docs/reliability.md, "Open"): the charger's answer is
// taken for what it is not.

std::string withFile(std::string s, const std::string& csv) {
  // Replaces each marker, searching from the front again after every replacement. The path put in
  // must therefore not contain "{csv}" itself, or the loop would not end. The 5 below is the
  // length of that marker.
  for (auto at = s.find("{csv}"); at != std::string::npos; at = s.find("{csv}")) {
    s.replace(at, 5, csv);
  }
  return s;
}

// Turns the state of the file into one number that fits FaultRow::fileLines: -1 when it cannot be
// opened, else all its lines, header included. A full log of 25 records gives kHead + 25 = 29.
int linesIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kNoFile;
  return static_cast<int>(linesOf(file.readAll().toStdString()).size());
}

// Gives each row its own folder, simulator and program run, so rows share no state and can run in
// parallel. It returns void because the ASSERT macros leave a function by a plain return. The
// simulator has to outlive the program run, which it does by being a local of this function.
void runRow(const FaultRow& row) {
  SCOPED_TRACE(row.name);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Only the path is made here, not the file. If the file exists afterwards, qlxctl wrote it, and
  // that is what lets kNoFile stand for "nothing was saved".
  const QString csv = QDir(folder.path()).filePath(QStringLiteral("log.csv"));
  std::vector<std::string> simArgs{"--hold-time"};
  simArgs.insert(simArgs.end(), row.sim.begin(), row.sim.end());
  SimulatedCharger charger(simArgs);
  // Without a device name there is nothing to put in place of {pty}, and every later check would
  // fail for a reason that has nothing to do with the row's fault.
  ASSERT_FALSE(charger.device().empty());
  std::vector<std::string> args;
  // Only {csv} is filled in at this point. {pty} stays in the arguments, and the device is handed
  // to runQlxctl separately.
  for (const auto& a : row.args) args.push_back(withFile(a, csv.toStdString()));
  const Outcome outcome = runQlxctl(args, "", charger.device());
  // The two streams are joined because says and never do not care which one a text went to. Only
  // row.out ties text to stdout.
  const std::string both = outcome.out + outcome.err;
  EXPECT_EQ(outcome.exitCode, row.exitCode) << both;
  if (*row.says) {
    EXPECT_NE(both.find(row.says), std::string::npos) << both;
  }
  // This guard is needed for more than speed: searching for an empty string succeeds at position
  // 0, so without it every row with an empty never would fail.
  if (*row.never) {
    EXPECT_EQ(both.find(row.never), std::string::npos) << both;
  }
  // A pointer test, not a test for empty text, so that "" still gets compared. The line split off
  // by splitCopyLine is kept out of the comparison, so the rows need not spell it out.
  if (row.out) {
    EXPECT_EQ(splitCopyLine(outcome.out).rest, row.out) << outcome.err;
  }
  if (row.fileLines != kAnyFile) {
    EXPECT_EQ(linesIn(csv), row.fileLines);
  }
}

// One test a row, so the rows run side by side and a failure names its cell.
class FaultMatrix : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultMatrix, EndsAsTheMatrixSays) {
  runRow(GetParam());
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each to be
// unique in the suite. Other characters are dropped and the next letter is raised: "page 52:
// silence" becomes Page52Silence and "read-back: vanish" becomes ReadBackVanish. Two rows that
// differ only in punctuation would collide.
std::string rowName(const ::testing::TestParamInfo<FaultRow>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.name)) {
    // The cast matters because the <cctype> functions are undefined for negative values, which a
    // plain char can hold.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryExchangeUnderEveryFault, FaultMatrix, ::testing::ValuesIn(kRows),
                         rowName);

// The record lines of a saved log: the values of each row, without its running number.
std::vector<std::string> savedValues(const QString& path) {
  QFile file(path);
  // A missing file gives the same empty list as a log without records, so the callers count a
  // download that saved nothing as zero rows.
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::string> values;
  const auto lines = linesOf(file.readAll().toStdString());
  for (std::size_t i = kHead; i < lines.size(); ++i) {
    // Cuts at the first comma and keeps it, so "7,1,2" becomes ",1,2". Each record line must
    // contain a comma, as substr throws when find returns npos.
    values.push_back(lines[i].substr(lines[i].find(',')));
  }
  return values;
}

// Blocks hold ten records, so 95 of them take ten requests, at places 0, 10 and so on up to 90,
// and the last has only five records to bring. The stray-block cases use that part-filled block
// both as the request and as the wrong answer.
const std::vector<std::string> kLog95{"--records", "95"};

// Runs one log download against a fresh simulator and returns the saved rows, with the exit code
// passed back through the reference. Simulator options go in the order hold time, log contents,
// faults; empty faults give the clean reference run. The folder lives until the return value has
// been read, then goes away with the file.
std::vector<std::string> downloaded(const std::vector<std::string>& faults, bool fast,
                                    int& exitCode, const std::vector<std::string>& log = kLog95,
                                    bool wholeRing = false) {
  QTemporaryDir folder;
  const QString csv = QDir(folder.path()).filePath(QStringLiteral("log.csv"));
  std::vector<std::string> simArgs{"--hold-time"};
  simArgs.insert(simArgs.end(), log.begin(), log.end());
  simArgs.insert(simArgs.end(), faults.begin(), faults.end());
  SimulatedCharger charger(simArgs);
  std::vector<std::string> args{"--port", charger.device()};
  // Goes in before the command word, beside --port, whereas --full further down follows the log
  // command's own options.
  if (fast) args.push_back("--fast");
  for (const char* a : {"log", "--csv"}) args.emplace_back(a);
  args.push_back(csv.toStdString());
  // Without the archive's records of an earlier run: every row from the charger.
  if (wholeRing) args.emplace_back("--full");
  exitCode = runQlxctl(args, "", charger.device()).exitCode;
  return savedValues(csv);
}

// The name goes into the test name unchanged, without rowName's clean-up, so it may hold only
// letters, digits and underscores. sim lists just the fault; downloaded adds the options for the
// log itself.
struct WrongBlockReply {
  const char* name;
  std::vector<std::string> sim;
};

// GoogleTest finds this through the type of its argument, so it must stay in the namespace of
// WrongBlockReply. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const WrongBlockReply& reply, std::ostream* os) {
  *os << reply.name;
}

class BlockRepliesOfAnotherRequest : public ::testing::TestWithParam<WrongBlockReply> {};

// Late, repeated and stray block replies never put a wrong row in the saved log: the download
// reads every place right, or ends early with the rows it has and exit 1.
TEST_P(BlockRepliesOfAnotherRequest, NeverPutAWrongRowInTheSavedLog) {
  int exitCode = 0;
  // One clean download with quiet polls is the yardstick for both modes, so fast exchanges must
  // also give the same rows as quiet polls do.
  const auto reference = downloaded({}, false, exitCode);
  ASSERT_EQ(exitCode, 0);
  ASSERT_EQ(reference.size(), 95u);
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast exchanges" : "quiet polls");
    const auto rows = downloaded(GetParam().sim, fast, exitCode);
    // Ties the exit code to the row count: 95 rows demand 0, fewer demand 1. A download that
    // stopped after ten rows and still ended with 0 would fail here.
    EXPECT_EQ(exitCode, rows.size() == reference.size() ? 0 : 1) << rows.size() << " rows";
    // Has to stop the test, since the loop below indexes reference by the position in rows and
    // would run past its end if there were more.
    ASSERT_LE(rows.size(), reference.size());
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], reference[r]) << "row " << r;
  }
}

// A stray-block pair names the place asked for and the block sent instead: 10:0 answers the second
// request with the first block, and 0:90 answers the first with the last.
INSTANTIATE_TEST_SUITE_P(
    LogBlocks, BlockRepliesOfAnotherRequest,
    ::testing::Values(WrongBlockReply{"Late200", {"--late", "78:200"}},
                      WrongBlockReply{"Late300", {"--late", "78:300"}},
                      WrongBlockReply{"Late400", {"--late", "78:400"}},
                      WrongBlockReply{"Duplicated", {"--duplicate", "78:300"}},
                      WrongBlockReply{"FirstForTheSecond", {"--stray-block", "10:0"}},
                      WrongBlockReply{"FirstForTheLast", {"--stray-block", "90:0"}},
                      WrongBlockReply{"LastForTheFirst", {"--stray-block", "0:90"}}),
    [](const auto& p) { return std::string(p.param.name); });

// A wrapped ring's first block fixes the running numbers of every later place, so a reply for
// another block there is caught by the blocks after it: asked again when it was a passing
// fault, else the download ends with only rows that are right.
TEST(WrappedRingFirstBlock, NeverNumbersTheRingFromAnotherBlock) {
  // Bytes at once and fast exchanges: a wrapped ring is 432 blocks.
  const std::vector<std::string> ring{"--wrap", "--records", "100", "--baud", "0"};
  int exitCode = 0;
  // The reference itself uses fast exchanges, as a whole ring would take too long otherwise. The
  // last argument adds --full, so rows kept from one run cannot hide a fault in the next.
  const auto reference = downloaded({}, true, exitCode, ring, true);
  ASSERT_EQ(exitCode, 0);
  // At ten records a block, 432 blocks have room for 4320 rows, and this is one less. The literal
  // 4319 in the cases below must match it, because equality with the reference size is what marks
  // a case as recovered.
  ASSERT_EQ(reference.size(), 4319u);
  // In this ring the first block is at place 102, the second at 112 and the third at 122. With
  // "once" the fault passes and the full ring is expected. Without it the wrong answer repeats: at
  // the first block nothing may be saved, at the second only the ten rows before it.
  const struct {
    const char* name;
    std::vector<std::string> sim;
    std::size_t rows;
  } cases[] = {
      {"the first block answered for another once", {"--stray-block", "102:0:once"}, 4319},
      {"the first block answered for the third once", {"--stray-block", "102:122:once"}, 4319},
      {"the first block always answered for another", {"--stray-block", "102:0"}, 0},
      {"the second block always answered for another", {"--stray-block", "112:0"}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool fast : {false, true}) {
      // A whole ring at quiet polls takes minutes: the passing faults run with fast exchanges.
      if (!fast && c.rows == reference.size()) continue;
      SCOPED_TRACE(fast ? "fast exchanges" : "quiet polls");
      const auto rows = downloaded(c.sim, fast, exitCode, ring, true);
      // The expected exit code follows from the row count, so a case needs no field of its own for
      // it: the full ring means 0, anything shorter means 1.
      EXPECT_EQ(exitCode, c.rows == reference.size() ? 0 : 1);
      ASSERT_EQ(rows.size(), c.rows);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        // Stops at the first wrong row. A ring numbered from the wrong block could differ in
        // thousands of rows, and an EXPECT would report each of them.
        ASSERT_EQ(rows[r], reference[r]) << "row " << r;
      }
    }
  }
}

}  // namespace
}  // namespace qlx
