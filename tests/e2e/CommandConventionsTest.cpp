/*
 * Checks conventions that hold across qlxctl's commands by running the program and looking at its
 * exit status, output and files. The help tests take the command names from the program's own
 * --help, so a newly listed command is covered without a change here. The option test first
 * downloads a log from a simulated charger and then hands that file to open, export and chart, so
 * its later steps depend on the download.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// Every command of qlxctl, as its --help lists them: each entry of the commands' section
// begins two spaces in with the command's name; its continuation lines stand further in.
std::vector<std::string> listedCommands() {
  std::vector<std::string> commands;
  bool inCommands = false;
  for (const std::string& line : linesOf(runQlxctl({"--help"}, "", "").out)) {
    if (line.starts_with("commands ")) inCommands = true;
    if (line.starts_with("exit status")) inCommands = false;
    // A continuation line has a space at index 2 and is skipped. For a line of just two spaces
    // line[2] is the terminating null, which is not a lower-case letter. The cast is needed
    // because islower is undefined for negative values.
    if (!inCommands || !line.starts_with("  ") ||
        !std::islower(static_cast<unsigned char>(line[2]))) {
      continue;
    }
    // "  log  Reads" gives "log". When no space follows the name, find returns npos and substr
    // takes the rest of the line.
    commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return commands;
}

void expectNarrowLines(const std::string& text, const std::string& what) {
  for (const auto& line : linesOf(text)) {
    // The size counts bytes, so a character outside ASCII counts more than once.
    EXPECT_LE(line.size(), 80u) << what << ": " << line;
  }
}

TEST(CommandConventions, EveryCommandAnswersHelpWithItsUsageAndSucceeds) {
  // Without --port and without a charger: help needs neither.
  const std::vector<std::string> commands = listedCommands();
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(commands.empty()) << "qlxctl --help lists no commands";
  for (const std::string& command : commands) {
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(command + " " + option);
      const Outcome run = runQlxctl({command, option}, "", "");
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      // rfind with position 0 can match only at the start, so this is a test for the prefix.
      EXPECT_EQ(run.out.rfind("usage: qlxctl ", 0), 0u) << run.out;
      EXPECT_NE(run.out.find(" " + command), std::string::npos) << run.out;
    }
  }
}

TEST(CommandConventions, HelpLinesFitEightyColumns) {
  expectNarrowLines(runQlxctl({"--help"}, "", "").out, "--help");
  for (const std::string& command : listedCommands()) {
    expectNarrowLines(runQlxctl({command, "--help"}, "", "").out, command);
  }
}

TEST(CommandConventions, OptionsTakeTheirValueJoinedWithAnEqualsSign) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  const std::string log = dir.filePath(QStringLiteral("bench.csv")).toStdString();
  SimulatedCharger charger({"--records", "25", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  // The value of --desc contains an equals sign itself, so the option has to be split at the first
  // one.
  const Outcome download =
      runQlxctl({"--port={pty}", "log", "--csv=" + log, "--from=5", "--to=8", "--desc=pack=7"}, "",
                charger.device());
  ASSERT_EQ(download.exitCode, 0) << download.err;
  EXPECT_EQ(download.out, "25\n");
  // Standard error is a pipe here: each step of the progress is a line of its own.
  EXPECT_EQ(download.err.find('\r'), std::string::npos);
  EXPECT_NE(download.err.find("Download: "), std::string::npos) << download.err;
  const Outcome opened = runQlxctl({"open", log}, "", "");
  // The download printed 25, the charger's record count, but the file holds the chosen range:
  // records 5 to 8, both included, are four, and one more line makes five.
  EXPECT_EQ(linesOf(opened.out).size(), 5u) << opened.out;

  const struct {
    std::vector<std::string> args;
    const char* writes;
  } cases[] = {
      {{"export", log, "--out=" + dir.filePath(QStringLiteral("e.json")).toStdString(),
        "--format=json"},
       "e.json"},
      {{"chart", log, "--png=" + dir.filePath(QStringLiteral("c.png")).toStdString(), "--width=120",
        "--height=80"},
       "c.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writes);
    const Outcome run = runQlxctl(c.args, "", "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The folder is new and each case names a different file, so the file can only come from this
    // run.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.writes))));
  }
}

}  // namespace
}  // namespace qlx
