/*
 * Checks where the program writes its own files and where it reads its language files, both in an
 * installed prefix and in a plain program folder. The fixture builds the prefix in a temporary
 * folder and points XDG_CONFIG_HOME into it, so the paths the tests expect lie inside that folder.
 * Three tests call programFiles and prepareLanguageList in this process; the last one starts
 * copies of the built programs and compares the folder listings afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/qt/ProgramFiles.h"
#include "shell/LanguageList.h"
#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

// Hidden files count too and the order is by name, so comparing with a full list also catches a
// stray dot file. A folder that does not exist gives an empty list as well.
QStringList namesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The marker keeps a missing file from passing for an empty one in a comparison.
std::string contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
}

// The assertion leaves only this function, so a caller runs on after a failure here.
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A prefix as the package installs it: PREFIX/bin beside PREFIX/share/qlx with its English
// language file, and the user's config folder in XDG_CONFIG_HOME.
class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(QDir().mkpath(bin()));
    // Both folders must exist before touch runs: opening a file for writing does not create its
    // parent folder.
    ASSERT_TRUE(QDir().mkpath(data()));
    touch(data() + QStringLiteral("/English.lang"));
    // Read before the next line replaces the value, because TearDown sets the variable from it.
    previous_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config().toLocal8Bit());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

  QString bin() const { return root_.filePath(QStringLiteral("usr/bin")); }
  QString data() const { return root_.filePath(QStringLiteral("usr/share/qlx")); }
  QString config() const { return root_.filePath(QStringLiteral("home/.config")); }
  QString userFolder() const { return config() + QStringLiteral("/qlx"); }

  QTemporaryDir root_;
  QByteArray previous_;
};

TEST_F(ProgramFilesTest, InstalledTheChoiceGoesToTheUsersFolderAndTheDataFolderIsRead) {
  EXPECT_EQ(installedDataFolder(bin()), data());
  touch(data() + QStringLiteral("/Deutsch.lang"));
  const auto files = programFiles(bin());

  const LanguageList first = prepareLanguageList(*files);
  EXPECT_EQ(first.entries, (std::vector<std::string>{"Deutsch", "English"}));
  // The selection is an index into the sorted entries: Deutsch is 0, English is 1, and Svenska
  // becomes 2 once its file is added below.
  EXPECT_EQ(first.selected, 1);
  EXPECT_TRUE(namesIn(bin()).isEmpty()) << namesIn(bin()).join(u' ').toStdString();
  EXPECT_EQ(namesIn(data()), (QStringList{"Deutsch.lang", "English.lang"}));
  EXPECT_EQ(contents(userFolder() + QStringLiteral("/DefaultLang.txt")), "English\n");

  // The user's choice and a language file of the user's own are read from the user's folder.
  ASSERT_TRUE(files->writeLines(kDefaultLangFile, {"Svenska"}));
  touch(userFolder() + QStringLiteral("/Svenska.lang"));
  const LanguageList second = prepareLanguageList(*files);
  EXPECT_EQ(second.entries, (std::vector<std::string>{"Deutsch", "English", "Svenska"}));
  EXPECT_EQ(second.selected, 2);
  EXPECT_TRUE(namesIn(bin()).isEmpty());
}

TEST_F(ProgramFilesTest, AMissingEnglishFileIsMadeInTheUsersFolder) {
  // This was the only language file in the prefix, so the English entry expected below has to come
  // from the file made in the user's folder.
  ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/English.lang")));
  const auto files = programFiles(bin());
  const LanguageList list = prepareLanguageList(*files);
  EXPECT_EQ(list.entries, (std::vector<std::string>{"English"}));
  EXPECT_TRUE(namesIn(data()).isEmpty());
  EXPECT_EQ(namesIn(userFolder()), (QStringList{"DefaultLang.txt", "English.lang"}));
}

TEST_F(ProgramFilesTest, OutsideAnInstalledLayoutTheProgramsFolderHoldsThemAsBefore) {
  // A second temporary folder with a bin but no share/qlx beside it, so installedDataFolder has
  // nothing to find.
  QTemporaryDir build;
  const QString folder = build.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(installedDataFolder(folder).isEmpty());
  const auto files = programFiles(folder);
  const LanguageList list = prepareLanguageList(*files);
  EXPECT_EQ(list.entries, (std::vector<std::string>{"English"}));
  EXPECT_EQ(namesIn(folder), (QStringList{"DefaultLang.txt", "English.lang"}));
  // XDG_CONFIG_HOME still points into the fixture's prefix here, so a file written to the user's
  // folder by mistake would show up.
  EXPECT_FALSE(QDir(userFolder()).exists());
}

/// Runs a copy of a built program from the prefix's bin folder.
int runInstalled(const QString& bin, const char* name, const QStringList& args,
                 const QString& config, std::string* err) {
  const QString copy = bin + QStringLiteral("/") + QLatin1String(name);
  // QFile::copy does not overwrite, so a later call with the same name uses the copy already
  // there. The copy keeps the permissions of its source and can therefore be started.
  if (!QFile::exists(copy)) {
    QFile::copy(QString::fromStdString(test::binDir()) + QStringLiteral("/") + QLatin1String(name),
                copy);
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  // Lets the window program run on a machine without a display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // A port map set in the shell that runs the tests must not change which device is opened.
  env.remove(QStringLiteral("QLX_PORT_MAP"));
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(copy, args);
  // False for a program that never started as well as for one still running after 60 seconds. Both
  // return -1 and leave err as it was; a crash also returns -1, further down.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    return -1;
  }
  *err = process.readAllStandardError().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST_F(ProgramFilesTest, TheInstalledProgramsWriteNothingBesideThemselves) {
  SimulatedCharger charger;
  ASSERT_FALSE(charger.device().empty());
  const QString device = QString::fromStdString(charger.device());
  std::string err;
  EXPECT_EQ(
      runInstalled(bin(), "qlxctl", {QStringLiteral("--port"), device, QStringLiteral("identify")},
                   config(), &err),
      0)
      << err;
  QStringList programs{QStringLiteral("qlxctl")};
#ifdef QLX_TEST_WINDOW
  const QString picture = root_.filePath(QStringLiteral("window.png"));
  EXPECT_EQ(runInstalled(bin(), "qlx",
                         {QStringLiteral("--port-map"), QStringLiteral("Com1=") + device,
                          QStringLiteral("--screenshot"), picture},
                         config(), &err),
            0)
      << err;
  // Put in front because namesIn sorts by name, and "qlx" comes before "qlxctl".
  programs.prepend(QStringLiteral("qlx"));
#endif
  EXPECT_EQ(namesIn(bin()), programs);
  EXPECT_EQ(namesIn(data()), QStringList{QStringLiteral("English.lang")});
  EXPECT_EQ(namesIn(userFolder()), QStringList{QStringLiteral("DefaultLang.txt")});
}

}  // namespace
}  // namespace qlx
