/*
 * Checks QtFiles on real files in a temporary folder: writing and reading lines, missing paths and
 * listing by extension. The raw and touch helpers go through QFile directly, so the state on disk
 * is made and judged without the class under test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/qt/QtFiles.h"

namespace qlx {
namespace {

class QtFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  std::string raw(const char* name) const {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
  }
  void touch(const char* name) const {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  // Must stay declared before files, whose initializer reads the path of this folder.
  QTemporaryDir dir;
  QtFiles files{dir.path()};
};

TEST_F(QtFilesTest, WrittenLinesEachEndInALineEndAndReadBackTheSame) {
  // The empty line, the comma and the quotes show that lines are stored as given, without being
  // dropped or quoted.
  const std::vector<std::string> lines = {"English", "", "a,\"b\""};
  ASSERT_TRUE(files.writeLines("DefaultLang.txt", lines));
  EXPECT_EQ(raw("DefaultLang.txt"), "English\n\na,\"b\"\n");
  EXPECT_TRUE(files.exists("DefaultLang.txt"));
  EXPECT_EQ(files.readLines("DefaultLang.txt"), lines);
}

TEST_F(QtFilesTest, LinesWrittenElsewhereReadWithoutTheirLineEnds) {
  QFile file(dir.filePath(QStringLiteral("Old.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One line ends in CR LF and the last has no end at all; both must come back as bare text.
  file.write("Deutsch\r\nlast without end");
  file.close();
  EXPECT_EQ(files.readLines("Old.txt"), (std::vector<std::string>{"Deutsch", "last without end"}));
}

TEST_F(QtFilesTest, MissingFilesAndFoldersFailWithoutThrowing) {
  EXPECT_FALSE(files.exists("none.txt"));
  // A missing file gives no value, which differs from the empty list.
  EXPECT_EQ(files.readLines("none.txt"), std::nullopt);
  QtFiles nowhere(dir.filePath(QStringLiteral("no-such-folder")));
  EXPECT_FALSE(nowhere.writeLines("DefaultLang.txt", {"English"}));
}

TEST_F(QtFilesTest, ListsOnlyFilesOfTheExtensionInNameOrder) {
  // "lang" lacks the dot and folder.lang is a folder, so neither is listed. Capitals sort before
  // small letters, which puts English.lang ahead of a.lang.
  for (const char* name : {"b.lang", "English.lang", "a.lang", "notes.txt", "lang"}) touch(name);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lang")));
  EXPECT_EQ(files.list(".lang"), (std::vector<std::string>{"English.lang", "a.lang", "b.lang"}));
}

}  // namespace
}  // namespace qlx
