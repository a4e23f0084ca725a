/*
 * Checks how a charger log is saved as CSV text and opened again. The first tests call the free
 * functions for names, time labels and fields directly; the rest click the window's handlers. In
 * those, the test first queues what the dialogs will give back and puts any file contents into the
 * rig's map of files, then clicks, then compares the files, the dialogs' lists of messages and the
 * controls. LoggedRig starts from a downloaded log, while a plain DataRig starts from a new
 * window, so that what it shows can only come from the opened file.
 */
#include <gtest/gtest.h>

#include "datalog/CsvLog.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

// The fourth line of a saved log, after the file type, the time and the description. The table
// shows the same five names as its first row.
const std::string kHeader = "record,chr volt,curr,bat1 volt,bat2 volt";

// The name takes the last two digits of the year and pads month, day and time to two digits: 2
// January 2031, 00:00:09 becomes 310102-000009. Without the zeros, names would no longer sort by
// time.
TEST(LogFileName, ProposedFromTheCalendarAndGivenTheCsvExtension) {
  EXPECT_EQ(proposedLogName({2026, 12, 17, 14, 30, 5}), "QLX-Log-261217-143005.csv");
  EXPECT_EQ(proposedLogName({2031, 1, 2, 0, 0, 9}), "QLX-Log-310102-000009.csv");
  // Only the last part of the path is searched for an extension. The dot in /home/a.b belongs to a
  // folder and stays, while charger.v2.txt loses just what follows its last dot. A backslash ends
  // a folder as a slash does, and an extension in capitals is replaced too.
  const struct {
    const char* chosen;
    const char* path;
  } cases[] = {
      {"report", "report.csv"},
      {"report.txt", "report.csv"},
      {"report.csv", "report.csv"},
      {"/logs/charger.v2.txt", "/logs/charger.v2.csv"},
      {"/home/a.b/report", "/home/a.b/report.csv"},
      {"C:\\data.old\\report.TXT", "C:\\data.old\\report.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(csvPath(c.chosen), c.path) << c.chosen;
  EXPECT_EQ(fileNameOf("/home/a.b/report.csv"), "report.csv");
}

TEST(LogFileTimeStamp, EndsAtTheLastSavedRecordWithinTheDay) {
  // The label moves ten minutes for each record between the last one and the end of the range: 20
  // - 8 = 12 records take 14:30 back to 12:30. The date stays when the clock passes midnight, so
  // 00:30 less 100 minutes is 22:50 of the same date, and 299 records, or 2990 minutes, before
  // 12:00 come out as 10:10. A range end beyond the last record moves the time forward. A time
  // that is not a number counts as 00:00.
  const struct {
    const char* label;
    double lastRecord;
    double rangeEnd;
    const char* saved;
  } cases[] = {
      {"Time: 17.12.2026 14:30", 20, 8, "Time: 17.12.2026 12:30"},
      {"Time: 17.12.2026 00:30", 20, 10, "Time: 17.12.2026 22:50"},
      {"Time: 17.12.2026 14:30", 20, 20, "Time: 17.12.2026 14:30"},
      {"Time: 17.12.2026 23:50", 20, 30, "Time: 17.12.2026 01:30"},
      {"Time: 17.12.2026 12:00", 300, 1, "Time: 17.12.2026 10:10"},
      {"Time: 17.12.2026 xx:yy", 1, 1, "Time: 17.12.2026 00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(savedTimeLabel(c.label, c.lastRecord, c.rangeEnd), c.saved);
  }
}

TEST(CsvFields, ReadsAsThePlatformsCommaSeparatedInputDoes) {
  // The result is one flat list with no mark where a line ended, so whoever reads records from it
  // has to count fields. Blanks around an unquoted field are dropped. A quote encloses only when
  // it opens the field; further in, it is ordinary text. A line end adds no field by itself, but a
  // comma just before it leaves an empty one.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {"lines and blanks", "a, b ,c\r\n d\r\n", {"a", "b", "c", "d"}},
      {"quoted field keeps its comma", "\"Desc: a, b\",x\r\n", {"Desc: a, b", "x"}},
      {"doubled quote", "\"say \"\"hi\"\"\"\r\n", {"say \"hi\""}},
      {"empty lines hold no field", "a\r\n\r\nb", {"a", "b"}},
      {"a comma at the line end ends an empty field", "a,\r\nb", {"a", "", "b"}},
      {"quote not around the whole field", "Desc: \"x\" y", {"Desc: \"x\" y"}},
      {"unix line ends", "a,b\nc\n", {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(csvFields(c.text), c.fields);
  }
  // Quotes are put on where reading back would otherwise change the text: at a comma, at a quote
  // mark, which is also doubled, and at a blank on the end, which would be dropped.
  EXPECT_EQ(csvField("plain text"), "plain text");
  EXPECT_EQ(csvField("a, b"), "\"a, b\"");
  EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvField("Desc: trailing "), "\"Desc: trailing \"");
}

// A window holding a downloaded log of the given records, made at the given time of day.
struct LoggedRig : DataRig {
  // The time of day has to be set before the download, because the label is made from it and
  // saving later counts back from that label. Times fall on full ten minutes: a download at 0:35
  // is labelled 00:30.
  LoggedRig(int records, int hour, int minute) {
    calendar.time.hour = hour;
    calendar.time.minute = minute;
    connect(currentLog(records));
    window.getData().CmdGetOK_Click(2);
  }
  // The file name is queued before the click, as the dialog asks for it during the click. An
  // answer to the question about overwriting has to be queued by the caller before this is called.
  void save(const std::string& from, const std::string& to, const std::string& name) {
    window.form().setText({Ctl::TxtRow, 0}, from);
    window.form().setText({Ctl::TxtRow, 1}, to);
    dialogs.fileNames.push_back(name);
    window.getData().CmdGetSave_Click();
  }
};

// Records 5 to 8 keep their values but are numbered 1 to 4; 13.54 is the voltage of record 5. The
// time is that of record 8, 12 records or 120 minutes before 14:30.
TEST(SaveLog, WritesTheHeaderLinesAndTheRangeNumberedFromOne) {
  LoggedRig rig(20, 14, 30);
  rig.window.form().setText({Ctl::TxtGetDesc}, "bench 3");
  rig.save("5", "8", "/logs/report");
  EXPECT_EQ(
      rig.logs.lines("/logs/report.csv"),
      (std::vector<std::string>{"FileType: QLX-Log", "Time: 17.12.2026 12:30", "Desc: bench 3",
                                kHeader, "1,13.54,2.30,12.80,12.75", "2,13.55,2.30,12.80,12.75",
                                "3,13.56,2.30,12.80,12.75", "4,13.57,2.30,12.80,12.75"}));
  // Looks at the raw text, since the last record has to end in CR LF as well.
  EXPECT_TRUE(rig.logs.files.at("/logs/report.csv").ends_with("12.75\r\n"));
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(SaveLog, RangeAndTimeOfDayCases) {
  // Leading zeros in the range fields are accepted. With 9 to 3 no record is written, but the time
  // still follows the upper field: 20 - 3 = 17 records, so 170 minutes before 14:30, which is
  // 11:40.
  const struct {
    const char* name;
    int hour;
    int minute;
    const char* from;
    const char* to;
    const char* timeLine;
    std::size_t records;
  } cases[] = {
      {"range 1 to 10 of a log ending at 00:30", 0, 35, "1", "10", "Time: 17.12.2026 22:50", 10},
      {"the whole log", 14, 30, "0001", "0020", "Time: 17.12.2026 14:30", 20},
      {"first above last: header lines only", 14, 30, "9", "3", "Time: 17.12.2026 11:40", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoggedRig rig(20, c.hour, c.minute);
    rig.save(c.from, c.to, "log.csv");
    const auto lines = rig.logs.lines("log.csv");
    // Four lines stand before the records. This has to be an assertion, as the next line reads
    // lines[1] and would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 4 + c.records);
    EXPECT_EQ(lines[1], c.timeLine);
  }
}

TEST(SaveLog, CancelNoAndFailuresWriteNothingOrSaySo) {
  // No file name is queued here, which the rig treats as a cancelled dialog.
  LoggedRig cancelled(3, 14, 30);
  cancelled.window.getData().CmdGetSave_Click();
  EXPECT_TRUE(cancelled.logs.files.empty());

  LoggedRig refused(3, 14, 30);
  refused.logs.files["/logs/report.csv"] = "old";
  // The question names report.csv although report.txt was chosen: existence is tested on the final
  // name. Testing the chosen one would overwrite an older log without asking.
  refused.dialogs.answers.push_back(false);
  refused.save("1", "3", "/logs/report.txt");
  EXPECT_EQ(refused.dialogs.questions,
            std::vector<std::string>{"File 'report.csv' already exist. Overwrte it ?"});
  EXPECT_EQ(refused.logs.files.at("/logs/report.csv"), "old");

  LoggedRig agreed(3, 14, 30);
  agreed.logs.files["/logs/report.csv"] = "old";
  agreed.dialogs.answers.push_back(true);
  agreed.save("1", "3", "/logs/report.csv");
  // Four heading lines and the three records.
  EXPECT_EQ(agreed.logs.lines("/logs/report.csv").size(), 7u);

  LoggedRig failing(3, 14, 30);
  failing.logs.writeError = "Permission denied";
  failing.save("1", "3", "/logs/report.csv");
  // The rig enters a warning in messages as well as in warnings, so one failed write appears once
  // in each list.
  EXPECT_EQ(failing.dialogs.messages, std::vector<std::string>{"Permission denied"});
  EXPECT_EQ(failing.dialogs.warnings, std::vector<std::string>{"Permission denied"});
  EXPECT_TRUE(failing.dialogs.notes.empty());

  // A window that was given no files says so instead of pretending to save.
  DataRig bare;
  NoTextFiles none;
  // A second window is built on the bare rig's parts, with NoTextFiles in place of its log files.
  // It shares the rig's dialogs, so the name queued there reaches it and its message can be read
  // there.
  FrmMain window{{bare.serial, bare.pump, bare.dialogs, bare.files, none, bare.calendar},
                 Version{}};
  bare.dialogs.fileNames.push_back("x.csv");
  window.getData().CmdGetSave_Click();
  ASSERT_EQ(bare.dialogs.messages.size(), 1u);
  EXPECT_NE(bare.dialogs.messages[0].find("No file access"), std::string::npos);
}

// The note gives the name without its folder and goes to notes, not to messages. When the chosen
// name already ends in .csv there is nothing to tell.
TEST(SaveLog, TellsTheFinalNameOnlyWhenItChangedTheExtension) {
  const struct {
    const char* chosen;
    std::vector<std::string> notes;
  } cases[] = {
      {"/logs/bench.csv", {}},
      {"/logs/bench", {"Saved as bench.csv"}},
      {"/logs/bench.txt", {"Saved as bench.csv"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    LoggedRig rig(3, 14, 30);
    rig.save("1", "3", c.chosen);
    EXPECT_EQ(rig.logs.lines("/logs/bench.csv").size(), 7u);
    EXPECT_EQ(rig.dialogs.notes, c.notes);
    EXPECT_TRUE(rig.dialogs.messages.empty());
  }
}

TEST(OpenLog, AFileOfAnotherKindIsAWarning) {
  DataRig rig;
  rig.logs.files["other.csv"] = "a,b,c\r\n";
  rig.dialogs.fileNames.push_back("other.csv");
  rig.window.getData().CmdGetOpen_Click();
  EXPECT_EQ(
      rig.dialogs.warnings,
      std::vector<std::string>{
          "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated log's header."});
}

TEST(OpenLog, ReadsASavedLogBackWithPlainRecordNumbers) {
  // What one window saves is opened in another. The description holds a comma, which has to
  // survive both writing and reading.
  LoggedRig saved(20, 14, 30);
  saved.window.form().setText({Ctl::TxtGetDesc}, "pack 7, after repair");
  saved.save("5", "8", "log.csv");

  DataRig rig;
  rig.logs.files = saved.logs.files;
  rig.dialogs.fileNames.push_back("log.csv");
  rig.window.getData().CmdGetOpen_Click();
  EXPECT_EQ(rig.table(), (std::vector<std::string>{
                             "record\tchr volt\tcurr\tbat1 volt\tbat2 volt",
                             "1\t13.54\t2.30\t12.80\t12.75", "2\t13.55\t2.30\t12.80\t12.75",
                             "3\t13.56\t2.30\t12.80\t12.75", "4\t13.57\t2.30\t12.80\t12.75"}));
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 12:30");
  EXPECT_EQ(rig.c().TxtGetDesc.text, "pack 7, after repair");
  // The range fields follow the numbers in the file, 1 to 4, not the 5 to 8 they had in the first
  // log.
  EXPECT_EQ(rig.c().TxtRow[0].text, "1");
  EXPECT_EQ(rig.c().TxtRow[1].text, "4");
  EXPECT_TRUE(rig.c().CmdGetSave.enabled);
  EXPECT_TRUE(rig.c().CmdPrint.visible);
  // One entry more than there are records.
  EXPECT_EQ(rig.window.getData().ampHours().size(), 5u);
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(OpenLog, FileCases) {
  const std::string head =
      "FileType: QLX-Log\r\nTime: 17.12.2026 14:30\r\nDesc: d\r\n" + kHeader + "\r\n";
  // A record is kept when its first field is a number other than 0: of 0, 7, x and 9.0 the second
  // and the last stay, which makes 3 rows with the header. One record is enough to save, but
  // printing needs two. After a record that was cut short neither is offered, though the complete
  // rows stay in the table.
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> messages;
    int rows;  // table rows afterwards, header included; 0: the untouched table of a new window
    bool save;
    bool print;
    std::string from;
    std::string desc;
  } cases[] = {
      {"single record", head + "1,13.50,2.30,12.80,12.75\r\n", {}, 2, true, false, "1", "d"},
      {"records numbered 0 or not at all are skipped",
       head + "0,1,2,3,4\r\n7,13.50,2.30,12.80,12.75\r\nx,1,2,3,4\r\n9.0,1,2,3,4\r\n",
       {},
       3,
       true,
       true,
       "7",
       "d"},
      {"any first field ending in QLX-Log",
       "Old QLX-Log\r\nTime: 1 10:00\r\nDesc: \r\n" + kHeader + "\r\n1,1,2,3,4\r\n2,1,2,3,4\r\n",
       {},
       3,
       true,
       true,
       "1",
       ""},
      {"a comma in a description written without quotes stays in it",
       "FileType: QLX-Log\r\nTime: 1 10:00\r\nDesc: a,b\r\n" + kHeader + "\r\n1,1,2,3,4\r\n",
       {},
       2,
       true,
       false,
       "1",
       "a,b"},
      {"an unterminated quote is refused with its line",
       "FileType: QLX-Log\r\nTime: 1 10:00\r\n\"Desc: a\r\n" + kHeader + "\r\n1,1,2,3,4\r\n",
       {"A quote opened on line 3 is never closed."},
       0,
       false,
       false,
       "",
       ""},
      {"a tab inside a quoted field stays in its column",
       head + "1,\"13\t.50\",2.30,12.80,12.75\r\n2,13.5,2.3,12.8,12.75\r\n",
       {},
       3,
       true,
       true,
       "1",
       "d"},
      {"ends inside a record: the rows so far stay",
       head + "1,1,2,3,4\r\n2,1,2\r\n",
       {"Input past end of file: the last record, ending on line 6, has 3 of its 5 fields."},
       2,
       false,
       false,
       "",
       "d"},
      {"wrong file type",
       "FileType: Other\r\n1,2,3,4,5\r\n",
       {"File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated log's header."},
       0,
       false,
       false,
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new window, so that a table or description left by one file cannot pass for
    // the result of the next.
    DataRig rig;
    rig.logs.files["in.csv"] = c.content;
    rig.dialogs.fileNames.push_back("in.csv");
    rig.window.getData().CmdGetOpen_Click();
    EXPECT_EQ(rig.dialogs.messages, c.messages);
    EXPECT_EQ(rig.c().FG1.rowCount(), c.rows);
    EXPECT_EQ(rig.c().CmdGetSave.enabled, c.save);
    EXPECT_EQ(rig.c().CmdPrint.visible, c.print);
    EXPECT_EQ(rig.c().TxtRow[0].text, c.from);
    EXPECT_EQ(rig.c().TxtGetDesc.text, c.desc);
  }
}

TEST(SaveLog, ALogOfOneRecordSavesThatRecord) {
  LoggedRig rig(1, 14, 30);
  // The range fields are not typed in, so the save relies on what the download put there.
  rig.dialogs.fileNames.push_back("/logs/one.csv");
  rig.window.getData().CmdGetSave_Click();
  const auto lines = rig.logs.lines("/logs/one.csv");
  ASSERT_EQ(lines.size(), 5u);
  // An empty description still gets its line, because opening expects "Desc:" in third place.
  EXPECT_EQ(lines[2], "Desc: ");
  EXPECT_EQ(lines[4].substr(0, 2), "1,");
}

// This form has one header line instead of four, and every record carries its own time. The last
// of three is at 14:30, so the first lies two steps of ten minutes earlier, at 14:10. Sixteen
// characters reach as far as the minute.
TEST(SaveLog, TheSecondFileTypeExportsEachRecordWithItsDateAndTime) {
  LoggedRig rig(3, 14, 30);
  rig.dialogs.exportWithTimes = true;
  rig.save("1", "3", "/logs/times.csv");
  const auto lines = rig.logs.lines("/logs/times.csv");
  ASSERT_EQ(lines.size(), 4u) << "a header line and the three records";
  EXPECT_EQ(lines[1].substr(0, 16), "2026-12-17T14:10");
  EXPECT_EQ(lines[3].substr(0, 16), "2026-12-17T14:30");
}

TEST(OpenLog, TheFileWithDatesAndTimesOpensAgain) {
  LoggedRig saved(3, 14, 30);
  saved.dialogs.exportWithTimes = true;
  saved.save("1", "3", "/logs/times.csv");

  DataRig rig;
  rig.logs.files = saved.logs.files;
  rig.dialogs.fileNames.push_back("/logs/times.csv");
  rig.window.getData().CmdGetOpen_Click();
  // The text after << is evaluated only when the expectation fails, so front() is called only if
  // there is a warning.
  EXPECT_TRUE(rig.dialogs.warnings.empty()) << rig.dialogs.warnings.front();
  EXPECT_EQ(rig.table(),
            (std::vector<std::string>{
                "record\tchr volt\tcurr\tbat1 volt\tbat2 volt", "1\t13.50\t2.30\t12.80\t12.75",
                "2\t13.51\t2.30\t12.80\t12.75", "3\t13.52\t2.30\t12.80\t12.75"}));
  // The label takes the time of the last record and keeps the year first, as in the file, unlike
  // the label of a download.
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 2026-12-17 14:30");
  EXPECT_TRUE(rig.c().CmdPrint.visible);
}

TEST(OpenLog, AWrongFileTypeLeavesTheTableAsItWas) {
  LoggedRig rig(5, 14, 30);
  // Taken after the download, so it holds five records. Both the wrong kind and the missing file
  // must leave them, so the table may not be cleared until the file has been read and its kind
  // settled.
  const auto before = rig.table();
  rig.logs.files["other.csv"] = "something else\r\n";
  rig.dialogs.fileNames.push_back("other.csv");
  rig.window.getData().CmdGetOpen_Click();
  EXPECT_EQ(
      rig.dialogs.messages,
      std::vector<std::string>{
          "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated log's header."});
  EXPECT_EQ(rig.table(), before);
  EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");

  rig.dialogs.fileNames.push_back("missing.csv");
  rig.window.getData().CmdGetOpen_Click();
  EXPECT_EQ(rig.dialogs.messages.back(), "No such file or directory");
  EXPECT_EQ(rig.table(), before);
}

// A file "Open" refuses says which line or part is wrong, in one warning; a file of another
// kind leaves the log as it was.
struct RefusedFile {
  // Also the ending of the test's name, so gtest needs it to be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::string content;
  std::string warning;
  bool keepsTheLog;  ///< refused before anything of it is taken
};

// gtest finds this function through the argument's type, so it has to stay in the namespace of
// RefusedFile. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const RefusedFile& c, std::ostream* os) {
  *os << c.name;
}

class OpenRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(OpenRefuses, AndSaysWhy) {
  const RefusedFile& c = GetParam();
  LoggedRig rig(5, 14, 30);
  const auto before = rig.table();
  rig.logs.files["in.csv"] = c.content;
  rig.dialogs.fileNames.push_back("in.csv");
  rig.window.getData().CmdGetOpen_Click();
  EXPECT_EQ(rig.dialogs.warnings, std::vector<std::string>{c.warning});
  // The other files are refused after some of their content may have been taken, so for them only
  // the warning is checked.
  if (c.keepsTheLog) {
    EXPECT_EQ(rig.table(), before);
    EXPECT_EQ(rig.c().LabTime.caption, "Time: 17.12.2026 14:30");
  }
}

const std::string kDatedHeader =
    "time,record,charger_volts,current_amps,bat1_volts,bat2_volts,amp_hours,phase";

INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, OpenRefuses,
    ::testing::Values(
        RefusedFile{"Empty", "", "Input past end of file: the file is empty.", true},
        RefusedFile{"OnlyBlankLines", "\r\n  \r\n", "Input past end of file: the file is empty.",
                    true},
        RefusedFile{"AnotherKind", "a,b,c\r\n",
                    "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated "
                    "log's header.",
                    true},
        RefusedFile{"BlankFirstLine", "\r\nFileType: QLX-Log\r\n",
                    "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated "
                    "log's header.",
                    true},
        RefusedFile{"NoTimeLine",
                    "FileType: QLX-Log\r\nDesc: d\r\n" + kHeader + "\r\n1,1,2,3,4\r\n",
                    "File Type Error! Line 2 is not a time line: it does not begin with "
                    "\"Time:\".",
                    true},
        RefusedFile{"NoDescriptionLine",
                    "FileType: QLX-Log\r\nTime: 1 10:00\r\n" + kHeader + "\r\n1,1,2,3,4\r\n",
                    "File Type Error! Line 3 is not a description line: it does not begin "
                    "with \"Desc:\".",
                    true},
        RefusedFile{"DescriptionAfterABlankLine",
                    "FileType: QLX-Log\r\nTime: 1 10:00\r\n\r\n1,1,2,3,4\r\n",
                    "File Type Error! Line 4 is not a description line: it does not begin "
                    "with \"Desc:\".",
                    true},
        RefusedFile{"TimeMissing", "FileType: QLX-Log\r\n",
                    "Input past end of file: line 2, the time, is missing.", false},
        RefusedFile{"DescriptionMissing", "FileType: QLX-Log\r\nTime: 1 10:00\r\n",
                    "Input past end of file: line 3, the description, is missing.", false},
        RefusedFile{"ARecordCutShort",
                    "FileType: QLX-Log\r\nTime: 1 10:00\r\nDesc: d\r\n" + kHeader +
                        "\r\n1,1,2,3,4\r\n2,1\r\n\r\n",
                    "Input past end of file: the last record, ending on line 6, has 2 of its "
                    "5 fields.",
                    false},
        RefusedFile{"ADatedRecordCutShort",
                    kDatedHeader + "\r\n2026-05-04T14:20:00,1,13.50,2.30\r\n",
                    "Input past end of file: the last record, ending on line 2, has 4 of its "
                    "8 fields.",
                    false},
        RefusedFile{"AnUnclosedQuote",
                    "FileType: QLX-Log\r\nTime: 1 10:00\r\nDesc: d\r\n\"1,1,2,3,4\r\n",
                    "A quote opened on line 4 is never closed.", true}),
    [](const ::testing::TestParamInfo<RefusedFile>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qlx::test
