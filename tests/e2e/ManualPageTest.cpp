#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "tests/e2e/QlxctlProcess.h"

namespace qlx {
namespace {

/// The manual page as a reader sees its words: font changes dropped, "\-" a hyphen.
std::string manualText() {
  QFile file(QStringLiteral(QLX_TEST_SOURCE_DIR "/dist/man/qlxctl.1.in"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no manual page";
  std::string text = file.readAll().toStdString();
  for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) {
    for (auto at = text.find(font); at != std::string::npos; at = text.find(font, at)) {
      text.erase(at, 3);
    }
  }
  for (auto at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
    text.erase(at, 1);
  }
  return text;
}

std::string help(const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  return runProgram("qlxctl", list, QProcessEnvironment::systemEnvironment()).out;
}

/// The commands qlxctl --help lists: the first word of each row under "commands".
std::vector<std::string> listedCommands() {
  std::vector<std::string> names;
  bool inCommands = false;
  for (const auto& line : linesOf(help({"--help"}))) {
    if (line.starts_with("commands")) inCommands = true;
    if (inCommands && line.size() > 2 && line.starts_with("  ") && line[2] >= 'a' &&
        line[2] <= 'z') {
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return names;
}

/// A command's usage as its help gives it, without the program and the port options:
/// "log --csv FILE [--desc TEXT] [--from N] [--to M] [--direct]".
std::string usageOf(const std::string& command) {
  std::string usage;
  for (const auto& line : linesOf(help({command, "--help"}))) {
    if (line.starts_with("usage: ")) {
      usage = line.substr(7);
    } else if (!usage.empty() && line.starts_with("       ")) {
      usage += " " + line.substr(7);
    } else if (!usage.empty()) {
      break;
    }
  }
  for (const char* lead : {"qlxctl ", "--port DEV ", "[--port DEV] ", "[--port-map MAP] "}) {
    if (usage.starts_with(lead)) usage.erase(0, std::string(lead).size());
  }
  return usage;
}

TEST(ManualPage, ListsEveryCommandWithTheUsageOfItsRow) {
  const std::string page = manualText();
  const auto commands = listedCommands();
  ASSERT_GE(commands.size(), 15u);
  for (const auto& command : commands) {
    const std::string usage = usageOf(command);
    ASSERT_TRUE(usage.starts_with(command)) << usage;
    EXPECT_NE(page.find(".TP\n" + usage + "\n"), std::string::npos)
        << "the manual page lacks '" << usage << "'";
  }
}

TEST(ManualPage, ListsEveryGlobalOptionExitStatusEnvironmentVariableAndFile) {
  const std::string page = manualText();
  for (const auto& line : linesOf(help({"--help"}))) {
    if (!line.starts_with("  -")) continue;
    // "  --port DEV      the line ..." and "  -h, --help ...": the option's name.
    const std::string head = line.substr(2, line.find("  ", 2) - 2);
    const std::string name = head.substr(head.rfind(' ', head.find("--")) + 1);
    EXPECT_NE(page.find(name.substr(0, name.find(' '))), std::string::npos) << name;
  }
  for (const char* expected :
       {".SH EXIT STATUS\n.TP\n.B 0\n", ".TP\n.B 1\n", ".TP\n.B 2\n", ".BI 128+ N\n",
        ".SH ENVIRONMENT\n", ".B QLX_PORT_MAP\n", ".B QLX_SEQUENTIAL_DETECTION\n",
        ".B XDG_DATA_HOME\n", ".B TMPDIR\n", ".SH FILES\n", "/run/lock/LCK..DEVICE"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace qlx
