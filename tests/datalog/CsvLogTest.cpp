/*
 * Checks how the log file's CSV text is written and read back: csvField quotes a single field,
 * csvDescLine builds the description line and csvFields splits text into fields again. Quotes may
 * appear only where a field would otherwise not come back whole, so that files with plain
 * descriptions keep their bytes.
 */
#include <gtest/gtest.h>

#include "datalog/CsvLog.h"

namespace qlx::test {
namespace {

TEST(CsvField, QuotesOnlyWhatWouldNotReadBackWhole) {
  const struct {
    const char* name;
    std::string field;
    std::string written;
  } cases[] = {
      {"plain text", "plain text", "plain text"},
      {"blanks inside", "a  b", "a  b"},
      {"a number", "13.50", "13.50"},
      {"a comma", "a, b", "\"a, b\""},
      {"quotes are doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a leading blank", " x", "\" x\""},
      {"a trailing blank", "Desc: trailing ", "\"Desc: trailing \""},
      {"a trailing tab", "x\t", "\"x\t\""},
      {"a line end", "a\r\nb", "\"a\r\nb\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(csvField(c.field), c.written);
    // The second field shows that the reader finds where the first one ends, even when that one
    // holds commas, quotes or a line end of its own.
    EXPECT_EQ(csvFields(csvField(c.field) + ",next\r\n"),
              (std::vector<std::string>{c.field, "next"}));
  }
  EXPECT_EQ(csvField(""), "");
}

TEST(CsvDescLine, QuotedOnlyWhenTheDescriptionNeedsIt) {
  const struct {
    const char* name;
    std::string description;
    std::string line;
  } cases[] = {
      // The layout's own blank after "Desc:" is no reason to quote: the line stays as files
      // have always had it.
      {"empty", "", "Desc: "},
      {"plain", "bench 3", "Desc: bench 3"},
      {"blanks inside", "pack  7", "Desc: pack  7"},
      {"a comma", "pack 7, after repair", "\"Desc: pack 7, after repair\""},
      {"a quote", "the \"new\" pack", "\"Desc: the \"\"new\"\" pack\""},
      {"a leading blank of the user's", " pack 7", "\"Desc:  pack 7\""},
      {"a trailing blank of the user's", "pack 7 ", "\"Desc: pack 7 \""},
      {"a line end", "two\nlines", "\"Desc: two\nlines\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = csvDescLine(c.description);
    EXPECT_EQ(line, c.line);
    // Read back as Open reads line 3: the first field from its seventh character on.
    const auto fields = csvFields(line + "\r\nrecord\r\n");
    ASSERT_EQ(fields.size(), 2u);
    // "Desc: " takes six characters. The size test covers the empty description, and substr(6)
    // would throw on a field of fewer than six.
    EXPECT_EQ(fields[0].size() > 6 ? fields[0].substr(6) : "", c.description);
  }
}

TEST(CsvDescLine, AFileOfTheOriginalLayoutSavesAgainByteForByte) {
  for (const std::string line : {"Desc: ", "Desc: bench 3"}) {
    SCOPED_TRACE(line);
    const auto fields = csvFields("FileType: QLX-Log\r\nTime: 1 10:00\r\n" + line + "\r\n");
    // None of the three lines holds a comma, so fields[2] is the whole description line.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(csvDescLine(fields[2].size() > 6 ? fields[2].substr(6) : ""), line);
  }
}

}  // namespace
}  // namespace qlx::test
