/*
 * Exercises QtTextFiles against real files in a temporary folder that lives as long as one test.
 * Input bytes are put on disk with plain QFile, so reading is checked independently of the class's
 * own writing, and written files are likewise inspected as raw bytes. The cases cover the choice
 * of encoding, the line endings written, the size limits and the error texts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "platform/qt/QtTextFiles.h"

namespace qlx {
namespace {

class QtTextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  std::string pathOf(const char* name) const {
    return dir.filePath(QString::fromLatin1(name)).toStdString();
  }
  // The QFile destructor closes and flushes the file, so the bytes are on disk when this returns.
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void writeRaw(const char* name, const std::string& bytes) const {
    QFile file(QString::fromStdString(pathOf(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string rawOf(const char* name) const {
    QFile file(QString::fromStdString(pathOf(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
  }
  // Folds a failure into the returned text, so a comparison in a test prints the reason. The call
  // to readText is sequenced before the argument of value_or, so the error is already filled in
  // when the fallback is built.
  std::string read(const char* name) const {
    std::string error;
    return files.readText(pathOf(name), error).value_or("<unreadable: " + error + ">");
  }

  QTemporaryDir dir;
  QtTextFiles files;
};

TEST_F(QtTextFilesTest, BytesAreReadAsUtf8WhenValidElseAsWindows1252) {
  // Literals are split after an escape wherever the next letter is a hex digit: "\xBC" followed
  // directly by "f" would be read as one longer escape. In the case with one wrong byte, FC spoils
  // the file, so the valid pair C3 BC is read as two characters as well and comes out as C3 83 C2
  // BC.
  const struct {
    const char* name;
    std::string bytes;
    std::string text;  // UTF-8
  } cases[] = {
      {"plain ASCII", "Desc: bench 3\r\n", "Desc: bench 3\r\n"},
      {"UTF-8",
       "Desc: Pr\xC3\xBC"
       "fstand \xE2\x82\xAC 5 \xF0\x9F\x94\x8B",
       "Desc: Pr\xC3\xBC"
       "fstand \xE2\x82\xAC 5 \xF0\x9F\x94\x8B"},
      {"a byte-order mark is not part of the text",
       "\xEF\xBB\xBF"
       "FileType: QLX-Log",
       "FileType: QLX-Log"},
      {"Windows-1252",
       "Desc: Pr\xFC"
       "fstand \x80 5 \x96 \x93ok\x94",
       "Desc: Pr\xC3\xBC"
       "fstand \xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D"},
      {"one wrong byte makes the whole file Windows-1252", "\xC3\xBC then \xFC",
       "\xC3\x83\xC2\xBC then \xC3\xBC"},
      {"a sequence cut at the end", "abc\xC3", "abc\xC3\x83"},
      {"an overlong sequence is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeRaw("log.csv", c.bytes);
    EXPECT_EQ(read("log.csv"), c.text);
  }
}

TEST_F(QtTextFilesTest, EveryHighByteReadsAsTheWindows1252Character) {
  QStringDecoder windows1252("windows-1252");
  if (!windows1252.isValid()) GTEST_SKIP() << "this Qt has no Windows-1252 decoder to compare";
  for (int b = 0x80; b <= 0xFF; ++b) {
    // The 'y' matters for lead bytes: it is no continuation byte, so the sequence stays broken.
    SCOPED_TRACE(b);
    // A lone high byte is never valid UTF-8.
    const std::string bytes{'x', static_cast<char>(b), 'y'};
    writeRaw("one.csv", bytes);
    const QString expected = windows1252.decode(QByteArray(bytes.data(), 3));
    EXPECT_EQ(read("one.csv"), expected.toStdString());
  }
}

TEST_F(QtTextFilesTest, LinesAreWrittenAsUtf8WithoutAByteOrderMark) {
  const std::vector<std::string> lines = {"FileType: QLX-Log",
                                          "Desc: Pr\xC3\xBC"
                                          "f \xE2\x82\xAC"};
  std::string error;
  ASSERT_TRUE(files.writeLines(pathOf("saved.csv"), lines, error)) << error;
  const std::string raw = rawOf("saved.csv");
  EXPECT_EQ(raw,
            "FileType: QLX-Log\r\nDesc: Pr\xC3\xBC"
            "f \xE2\x82\xAC\r\n");
  // Reading keeps the CR LF pairs and the non-ASCII characters, so the text equals the raw bytes.
  EXPECT_EQ(read("saved.csv"), raw);
}

TEST_F(QtTextFilesTest, AMissingFileSaysWhy) {
  std::string error;
  // Comparing with nullopt tells a failed read from an empty file, which would be a text of no
  // characters.
  EXPECT_EQ(files.readText(pathOf("none.csv"), error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

TEST_F(QtTextFilesTest, AnInputBeyondAnyLogIsRefusedWithTheReason) {
  // The limits are tested at their edges: a line of 65536 bytes passes and one of 65537 does not.
  // The overlong line has no line ending, so its length must be noticed at the end of the input
  // too. The file of more than 16 MB holds only newlines, so no line in it is long and just the
  // total size can be the reason.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* says;  // nullptr: read
  } cases[] = {
      {"a log", "FileType: QLX-Log\r\nTime: x\r\nDesc: \r\n", nullptr},
      {"a line of 64 KB", "FileType: QLX-Log\r\n" + QByteArray(64 * 1024, 'a') + "\r\n", nullptr},
      {"a line longer than 64 KB", "FileType: QLX-Log\r\n" + QByteArray(64 * 1024 + 1, 'a'),
       "line 2 is longer than 64 KB"},
      {"more than 16 MB", QByteArray(16 * 1024 * 1024 + 1, '\n'), "larger than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = pathOf("in.csv");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    // Closing flushes QFile's buffer; without it readText could see a shorter file.
    file.close();
    std::string error;
    const auto text = files.readText(path, error);
    EXPECT_EQ(text.has_value(), c.says == nullptr) << error;
    if (c.says != nullptr) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST_F(QtTextFilesTest, AFullDiskNamesItsReason) {
  // A log is written whole or not at all (WholeFile): the reason is all there is to say.
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  std::string error;
  // On Linux every write to /dev/full fails with ENOSPC, which gives the error without filling a
  // real disk.
  EXPECT_FALSE(files.writeLines("/dev/full", {"FileType: QLX-Log", "Time: x"}, error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

}  // namespace
}  // namespace qlx
