/*
 * Runs qlxctl as a separate process and checks its exit status, standard output and standard
 * error. A table of cases covers argument mistakes and absent chargers or devices; the tests after
 * it cover JSON output, "-" and special files as input or output, and numbers read from text. A
 * test that needs a charger starts a SimulatedCharger and hands its device path to runQlxctl,
 * where it stands for {pty} in the arguments. The simulator object has to outlive the runs that
 * use it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

#include "link/NumberText.h"
#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// Which simulated charger stands behind {pty} in a case.
enum class Line {
  Charger,  ///< a charger that answers everything
  Mute,     ///< a device that answers nothing
  None,     ///< no device at all: {pty} is a path that does not exist
};

// One run of qlxctl and what it must produce. The checks on status, standard output and standard
// error all apply to each case.
struct ExitCase {
  const char* name;
  Line line;
  std::vector<std::string> args;
  int exitCode;
  const char* out;   ///< standard output exactly; null: anything that begins with `begins`
  const char* says;  ///< must stand on standard error ("" nothing in particular)
  // Looked at only when out is null. Left at "", it accepts any output, since every string begins
  // with the empty one.
  const char* begins = "";
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

// Added to the simulator's arguments for Line::Mute. The option is repeated, once for each number
// that is to go unanswered.
const std::vector<std::string> kMuteFaults{"--no-answer", "50", "--no-answer", "59",
                                           "--no-answer", "57", "--no-answer", "58"};

// Needs no set-up of its own; it ties the ExitCase table to the test body.
class Exits : public ::testing::TestWithParam<ExitCase> {};

// Starts a simulator of its own for each case, so what one case writes cannot reach the next.
TEST_P(Exits, TellTheTruthOnStandardOutputAndInTheStatus) {
  const ExitCase& c = GetParam();
  std::vector<std::string> sim{"--hold-time", "--records", "25"};
  if (c.line == Line::Mute) sim.insert(sim.end(), kMuteFaults.begin(), kMuteFaults.end());
  SimulatedCharger charger(sim);
  // An empty path means there is no simulated device to talk to, so the case stops here instead of
  // failing later with a misleading message.
  ASSERT_FALSE(charger.device().empty());
  // The simulator runs for Line::None as well; only the path given to qlxctl differs. Messages in
  // the table quote this path, so the two must change together.
  const std::string pty = c.line == Line::None ? "/dev/qlx-no-such-device" : charger.device();
  const Outcome outcome = runQlxctl(c.args, "", pty);
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
  // An out of "" is not the same as null: it demands that nothing at all was printed, which the
  // failing cases rely on.
  if (c.out != nullptr) {
    EXPECT_EQ(outcome.out, c.out);
  } else {
    EXPECT_TRUE(outcome.out.starts_with(c.begins)) << outcome.out;
  }
  // Finding "" gives position 0, so a case with an empty says passes whatever stands on standard
  // error.
  EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
}

// Compared byte for byte with the output of identify, so the simulator's model, rating and
// connection text must stay as they are here.
const char* const kIdentified =
    "model: 6801\nrating: Rating : 12V 10A 150W.\nnominal: 12V\nconnection: Connection OK\n";
// The leading newline makes the usage begin a line of its own, after some other text on standard
// error.
const char* const kUsageOfProfileGet =
    "\nusage: qlxctl [--port DEV] [--port-map MAP] profile-get --profile N [--out FILE]\n";

// The expected status falls into three groups: 0 for a result, 1 when no charger answers or no
// device can be opened, and 2 when the arguments are refused. Cases with 1 or 2 also require empty
// standard output. Several messages are given only up to the point where they vary or go on, such
// as "usage: qlxctl " or a colon before the system's reason. The lambda at the end turns the name
// field into the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Qlxctl, Exits,
    ::testing::Values(
        // Global options anywhere; each option as --name VALUE or --name=VALUE.
        ExitCase{"GlobalOptionAfterTheCommand",
                 Line::Charger,
                 {"identify", "--port", "{pty}"},
                 0,
                 kIdentified,
                 ""},
        ExitCase{"JoinedValuesAfterTheCommand",
                 Line::Charger,
                 {"profile-get", "--profile=2", "--port={pty}"},
                 0,
                 nullptr,
                 "",
                 "{"},
        ExitCase{"QuietAnywhere",
                 Line::Charger,
                 {"--quiet", "--port", "{pty}", "runtime"},
                 0,
                 "4Hours 15Minutes\n",
                 ""},
        // One message form for each mistake, with the command's usage.
        ExitCase{"RepeatedValue",
                 Line::Charger,
                 {"--port", "{pty}", "profile-get", "--profile", "1", "--profile", "2"},
                 2,
                 "",
                 "qlxctl: profile-get: --profile is given twice\nusage: qlxctl "},
        ExitCase{"RepeatedValueOfAWrite",
                 Line::Charger,
                 {"--port", "{pty}", "write-profile", "--profile", "1", "--profile", "2"},
                 2,
                 "",
                 "qlxctl: write-profile: --profile is given twice\nusage: qlxctl "},
        ExitCase{"RepeatedFlag",
                 Line::None,
                 {"summary", "x.csv", "--json", "--json"},
                 2,
                 "",
                 "qlxctl: summary: --json is given twice\nusage: qlxctl summary FILE [--json]"},
        ExitCase{"RepeatedGlobalOption",
                 Line::Charger,
                 {"--port", "{pty}", "runtime", "--port", "{pty}"},
                 2,
                 "",
                 "qlxctl: runtime: --port is given twice\nusage: qlxctl "},
        ExitCase{"MissingValue",
                 Line::Charger,
                 {"--port", "{pty}", "profile-get", "--profile"},
                 2,
                 "",
                 "qlxctl: profile-get: --profile needs a value (--profile N)\nusage: qlxctl "},
        ExitCase{"MissingRequiredOption",
                 Line::Charger,
                 {"--port", "{pty}", "profile-get"},
                 2,
                 "",
                 kUsageOfProfileGet},
        ExitCase{"UnknownOptionOfACommand",
                 Line::Charger,
                 {"--port", "{pty}", "identify", "-x"},
                 2,
                 "",
                 "qlxctl: identify: unknown option '-x'\nusage: qlxctl "},
        ExitCase{"UnknownOptionBeforeTheCommand",
                 Line::Charger,
                 {"--baud", "9600", "identify"},
                 2,
                 "",
                 "qlxctl: unknown option '--baud' (see qlxctl --help)"},
        ExitCase{"ValueForAFlag",
                 Line::Charger,
                 {"--port", "{pty}", "identify", "--json=1"},
                 2,
                 "",
                 "qlxctl: identify: --json takes no value\nusage: qlxctl "},
        ExitCase{"AnOperandTooMany",
                 Line::Charger,
                 {"--port", "{pty}", "runtime", "now"},
                 2,
                 "",
                 "qlxctl: runtime: unexpected 'now'\nusage: qlxctl "},
        // No result, nothing on standard output.
        ExitCase{"IdentifyWithoutACharger",
                 Line::Mute,
                 {"--port", "{pty}", "identify"},
                 1,
                 "",
                 "no charger answered on "},
        ExitCase{"ProfilesWithoutACharger",
                 Line::Mute,
                 {"--port", "{pty}", "profiles"},
                 1,
                 "",
                 "no charger answered on "},
        ExitCase{"FieldsWithoutACharger",
                 Line::Mute,
                 {"--port", "{pty}", "fields"},
                 1,
                 "",
                 "no charger answered on "},
        ExitCase{"RunTimeWithoutACharger",
                 Line::Mute,
                 {"--port", "{pty}", "runtime", "--json"},
                 1,
                 "",
                 "no charger answered on "},
        ExitCase{"ReadingsWithoutADevice",
                 Line::None,
                 {"--port", "{pty}", "readings"},
                 1,
                 "",
                 "/dev/qlx-no-such-device: no such device"},
        ExitCase{"DetectWithoutAnAnsweringCharger",
                 Line::Mute,
                 {"--port-map", "Com3={pty}", "detect"},
                 1,
                 "",
                 "no charger answered the detection; start-up falls back to the last entry, "
                 "Com3"},
        ExitCase{"PortsWithoutAnOpenablePort",
                 Line::None,
                 {"--port-map", "Com1={pty}", "ports"},
                 1,
                 "",
                 "no port can be opened: Com1 /dev/qlx-no-such-device: "},
        ExitCase{"DetectWithoutAnOpenablePort",
                 Line::None,
                 {"--port-map", "Com1={pty}", "detect", "--json"},
                 1,
                 "",
                 "no port can be opened: Com1 /dev/qlx-no-such-device: "},
        // What a leading number is read as, as the window's field reads it.
        ExitCase{"StrictRefusesANumberReadFromText",
                 Line::Charger,
                 {"--port", "{pty}", "write-profile", "--profile", "1", "--strict", "Txt2(1)=6A"},
                 2,
                 "",
                 "Txt2(1): '6A' read as 6\nqlxctl: write-profile: --strict: "}),
    [](const auto& p) { return std::string(p.param.name); });

// Parses standard output as one JSON object that must end in a brace and a newline. A parse error
// is recorded as a failure but does not stop the test: the caller gets an empty object, and its
// own checks then fail as well.
QJsonObject jsonOf(const Outcome& outcome) {
  QJsonParseError error;
  const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("}\n")) << outcome.out;
  return document.object();
}

// Goes through the query commands with --json against one simulator and checks both the values and
// their JSON types.
TEST(JsonQueries, EveryQueryAnswersWithNumbersAsNumbersAndTimesInIso8601) {
  SimulatedCharger charger({"--hold-time", "--records", "25"});
  ASSERT_FALSE(charger.device().empty());
  // Uses --port-map rather than --port, so that ports and detect have an entry name, Com3, to
  // report.
  const auto run = [&](const std::string& command) {
    const Outcome outcome =
        runQlxctl({"--port-map", "Com3={pty}", command, "--json"}, "", charger.device());
    EXPECT_EQ(outcome.exitCode, 0) << command << ": " << outcome.err;
    return jsonOf(outcome);
  };
  const QJsonObject identify = run("identify");
  EXPECT_EQ(identify.value("model").toString(), "6801");
  EXPECT_EQ(identify.value("rating").toString(), "Rating : 12V 10A 150W.");
  EXPECT_EQ(identify.value("nominal_V").toDouble(-1), 12);
  EXPECT_EQ(identify.value("connection").toString(), "Connection OK");

  const QJsonObject runTime = run("runtime");
  EXPECT_EQ(runTime.value("run_time").toString(), "PT4H15M");
  // The same time in minutes: 4 * 60 + 15 = 255, matching PT4H15M above and the text below.
  EXPECT_EQ(runTime.value("minutes").toDouble(-1), 255);
  EXPECT_EQ(runTime.value("text").toString(), "4Hours 15Minutes");

  const QJsonObject readings = run("readings");
  // Only the type is checked here, not the amount; the digits have a test of their own.
  for (const char* part : {"charge", "bat1", "bat2"}) {
    const QJsonObject pair = readings.value(QLatin1String(part)).toObject();
    EXPECT_TRUE(pair.value("voltage_V").isDouble()) << part;
    EXPECT_TRUE(pair.value("current_A").isDouble()) << part;
  }

  const QJsonArray ports = run("ports").value("ports").toArray();
  // Asserted, not just expected, because the next lines index the first element.
  ASSERT_EQ(ports.size(), 1);
  EXPECT_EQ(ports[0].toObject().value("entry").toString(), "Com3");
  EXPECT_EQ(ports[0].toObject().value("device").toString().toStdString(), charger.device());
  EXPECT_EQ(run("detect").value("entry").toString(), "Com3");

  const QJsonArray fields = run("fields").value("fields").toArray();
  // Without this an empty list would pass, as the loop would have nothing to check.
  ASSERT_FALSE(fields.isEmpty());
  for (const auto& field : fields) {
    EXPECT_FALSE(field.toObject().value("name").toString().isEmpty());
    EXPECT_TRUE(field.toObject().contains("limits"));
  }
}

// Compares the bat1 voltage in the plain text with the one in the JSON. These come from two
// separate runs, so they can agree only because --hold-time keeps the simulated charge still
// between them.
TEST(JsonQueries, ReadingsKeepTheChargersDigits) {
  SimulatedCharger charger({"--hold-time"});
  const Outcome text = runQlxctl({"--port", "{pty}", "readings"}, "", charger.device());
  const Outcome json = runQlxctl({"--port", "{pty}", "readings", "--json"}, "", charger.device());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // bat1 is shown with two decimals, as the charger sends hundredths.
  const double volts = jsonOf(json).value("bat1").toObject().value("voltage_V").toDouble();
  // bat1 is on the second line. The search for digits starts at the colon because the label itself
  // contains a 1; from "bat1:  13.59V  0.10A" it leaves "13.59V  0.10A", and cutting at the V
  // gives 13.59.
  const std::string shown = linesOf(text.out).at(1);
  // "bat1:  13.59V  0.10A": the run time held, the simulated charge stands still.
  const std::string digits = shown.substr(shown.find_first_of("-0123456789", shown.find(':')));
  // Both sides go through numberText, so the comparison is of written digits and not of raw
  // doubles.
  EXPECT_EQ(numberText(volts),
            numberText(QString::fromStdString(digits.substr(0, digits.find('V'))).toDouble()));
  // A small value must not be printed in exponent form, such as 1e-05.
  EXPECT_EQ(json.out.find("e-"), std::string::npos) << json.out;
}

// Chains commands through "-": the log's output becomes the input of export, and profile 1 as read
// becomes the input that is written to profile 2.
TEST(StandardStreams, AMinusIsStandardInputOrOutputForEveryFile) {
  QTemporaryDir folder;
  SimulatedCharger charger({"--hold-time", "--records", "12"});
  ASSERT_FALSE(charger.device().empty());
  const Outcome log = runQlxctl({"--port", "{pty}", "log", "--csv", "-"}, "", charger.device());
  ASSERT_EQ(log.exitCode, 0) << log.err;

  // The device is empty because export works from the log alone; the last argument is fed to its
  // standard input.
  const Outcome exported = runQlxctl({"export", "-", "--out", "-"}, "", "", log.out);
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  // 12 records and one heading line make 13.
  EXPECT_EQ(linesOf(exported.out).size(), 13u) << exported.out;
  // Standard output is taken up by the data, so the number of records has to be told on standard
  // error.
  EXPECT_NE(exported.err.find("12"), std::string::npos) << exported.err;

  const Outcome profile = runQlxctl(
      {"--port", "{pty}", "profile-get", "--profile", "1", "--out", "-"}, "", charger.device());
  ASSERT_EQ(profile.exitCode, 0) << profile.err;
  EXPECT_TRUE(profile.out.starts_with("{")) << profile.out;
  // Passes only if profile-get prints a form that write-profile accepts unchanged.
  const Outcome written =
      runQlxctl({"--port", "{pty}", "write-profile", "--profile", "2", "--from", "-"}, "",
                charger.device(), profile.out);
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_TRUE(written.out.starts_with("OK !\n")) << written.out;

  // No file named "-" is left anywhere the commands ran.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));
}

// Checks that a device path given to --csv is used as it stands, first with one that can be
// written and then with one that cannot.
TEST(StandardStreams, ADeviceIsWrittenAsNamedWithoutAnExtension) {
  SimulatedCharger charger({"--hold-time", "--records", "5"});
  const Outcome log = runQlxctl({"--port", "{pty}", "log", "--csv", "/dev/stdout", "--quiet"}, "",
                                charger.device());
  ASSERT_EQ(log.exitCode, 0) << log.err;
  EXPECT_TRUE(log.out.starts_with("FileType: QLX-Log\r\n")) << log.out;
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/stdout.csv")));
  // --quiet drops the progress, and nothing else is said.
  EXPECT_EQ(log.err, "");

  // On Linux, writing to /dev/full fails with "No space left on device", which gives a full disk
  // without filling one.
  const Outcome full =
      runQlxctl({"--port", "{pty}", "log", "--csv", "/dev/full"}, "", charger.device());
  EXPECT_EQ(full.exitCode, 1);
  // Written whole or not at all: the reason is what there is to say.
  EXPECT_NE(full.err.find("/dev/full: No space left on device"), std::string::npos) << full.err;
}

// Writes a profile, a chart and an export into a named pipe, and checks that the bytes reach its
// reader and that the name is no plain file afterwards.
TEST(StandardStreams, APipeIsWrittenIntoAndStaysAPipe) {
  QTemporaryDir folder;
  const QString pipe = QDir(folder.path()).filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  const std::string log = QDir(folder.path()).filePath(QStringLiteral("day.csv")).toStdString();
  SimulatedCharger charger({"--hold-time", "--records", "12"});
  // Makes the real log file that the chart and export cases read, so it has to succeed before the
  // loop.
  ASSERT_EQ(runQlxctl({"--port", "{pty}", "log", "--csv", log}, "", charger.device()).exitCode, 0);
  // The chart case expects the start of the PNG signature, byte 0x89 followed by "PNG". The escape
  // stops after 89 because P is not a hexadecimal digit.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* begins;
  } cases[] = {
      {"profile-get",
       {"--port", "{pty}", "profile-get", "--profile", "1", "--out", pipe.toStdString()},
       "{"},
      {"chart", {"chart", log, "--png", pipe.toStdString()}, "\x89PNG"},
      {"export", {"export", log, "--out", pipe.toStdString()}, "time,record,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess reader;
    // The reader has to be started first: opening a pipe for writing blocks until someone opens it
    // for reading. cat ends by itself when the writer closes its end.
    reader.start(QStringLiteral("cat"), {pipe});
    ASSERT_TRUE(reader.waitForStarted(10000));
    const Outcome outcome = runQlxctl(c.args, "", charger.device());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // If qlxctl never opened the pipe, cat would wait forever; after 10 s it is killed and the
    // check on its output fails.
    if (!reader.waitForFinished(10000)) reader.kill();
    EXPECT_TRUE(reader.readAllStandardOutput().startsWith(c.begins));
    // Renaming a finished file over the name would have put a plain file in the pipe's place.
    EXPECT_FALSE(QFileInfo(pipe).isFile());
  }
}

// Without --strict the text 6A is taken as 6, reported on standard error and written with status
// 0. The table above has the same argument with --strict, which is refused with status 2.
TEST(WriteProfileNumbers, ALeadingNumberIsReadAsTheFieldReadsItAndSaidSo) {
  SimulatedCharger charger;
  const Outcome write = runQlxctl(
      {"--port", "{pty}", "write-profile", "--profile", "1", "Txt2(1)=6A"}, "", charger.device());
  EXPECT_EQ(write.exitCode, 0) << write.err;
  EXPECT_NE(write.err.find("Txt2(1): '6A' read as 6\n"), std::string::npos) << write.err;
  // Reads the profiles back from the charger in a second run, so the check covers what was stored
  // and not just what was announced.
  const Outcome read = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
  const auto store = QJsonDocument::fromJson(QByteArray::fromStdString(read.out)).object();
  // Array positions count from 0: profile 1 is row 0, and Txt2(1) is found at position 2 of that
  // row. The value is kept as a string, hence "6" and not a number.
  EXPECT_EQ(store.value("ProfStages").toArray()[0].toArray()[2].toString(), "6");
}

}  // namespace
}  // namespace qlx
