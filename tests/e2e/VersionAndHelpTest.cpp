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
    EXPECT_EQ(run.out, std::string(program) + " " QLX_VERSION_TEXT "\n") << program;
  }
}

TEST(VersionAndHelp, TheWindowListsItsOptionsWithoutADisplay) {
#ifndef QLX_TEST_WINDOW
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

}  // namespace
}  // namespace qlx
