/*
 * Runs the programs through runProgram and checks what each run leaves in its Outcome: exit code,
 * standard output and error text. The version and bad-usage tests take their programs from
 * programs(), while withoutDisplay() supplies an environment in which nothing points to a screen.
 * A request that is answered must end with 0, and wrong usage with 2 and an empty standard output.
 */
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

#include "qlx/Version.h"
#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

// As on a server or in a package build: no window system to connect to, and none chosen.
QProcessEnvironment withoutDisplay() {
  // This is a copy, so removing the variables affects the started program and not the test
  // process.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    env.remove(QString::fromLatin1(name));
  }
  return env;
}

std::vector<const char*> programs() {
  std::vector<const char*> programs{"qlxctl", "qlx-sim"};
#ifdef QLX_TEST_WINDOW
  programs.push_back("qlx");
#endif
  return programs;
}

TEST(VersionAndHelp, EveryProgramPrintsItsNameAndTheProjectVersionWithoutADisplay) {
  for (const char* program : programs()) {
    const Outcome run = runProgram(program, {QStringLiteral("--version")}, withoutDisplay());
    EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
    // The whole output is compared, newline included, so an extra line on standard output fails as
    // well.
    EXPECT_EQ(run.out, std::string(program) + " " QLX_VERSION_TEXT "\n") << program;
  }
}

TEST(VersionAndHelp, TheWindowListsItsOptionsWithoutADisplay) {
#ifndef QLX_TEST_WINDOW
  // GTEST_SKIP returns from the test, so the loop below does not run in a build without the
  // window.
  GTEST_SKIP() << "built without the window";
#endif
  for (const char* option : {"--help", "-h"}) {
    const Outcome run = runProgram("qlx", {QString::fromLatin1(option)}, withoutDisplay());
    EXPECT_EQ(run.exitCode, 0) << option << ": " << run.err;
    for (const char* listed : {"--port-map", "--page", "--screenshot", "--version", "LOG"}) {
      EXPECT_NE(run.out.find(listed), std::string::npos) << option << " lacks " << listed;
    }
  }
}

TEST(VersionAndHelp, EveryProgramAnswersBadUsageWithTwo) {
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* program : programs()) {
    // The second option exists but takes no value; "=1" must be refused, not ignored.
    for (const char* option : {"--no-such-option", "--version=1"}) {
      SCOPED_TRACE(std::string(program) + " " + option);
      const Outcome run = runProgram(program, {QString::fromLatin1(option)}, env);
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(program), std::string::npos) << run.err;
    }
  }
}

TEST(VersionAndHelp, HelpFitsEightyColumnsInEveryProgram) {
  for (const char* program : {"qlxctl", "qlx-sim"}) {
    const Outcome run = runProgram(program, {QStringLiteral("--help")}, withoutDisplay());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& line : linesOf(run.out))
      EXPECT_LE(line.size(), 80u) << program << ": " << line;
  }
}

}  // namespace
}  // namespace qlx
