/*
 * Passes argument lists to parseOptions and checks the resulting settings, the error text and the
 * help flag. An empty error means the list was accepted, so the tests look at it before they trust
 * the options. Bad lists are judged by the text of their error, and the help text is searched for
 * option names and measured line by line. No simulator is started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Options.h"

namespace qlx::sim {
namespace {

TEST(SimOptions, DefaultsAreA6801WithOneDayOfLogAtNineThousandSixHundredBaud) {
  const auto parsed = parseOptions({});
  ASSERT_TRUE(parsed.error.empty());
  EXPECT_EQ(parsed.options.model.modelCode, std::optional<std::uint16_t>(6801));
  // 144 records for one day means one record every ten minutes.
  EXPECT_EQ(parsed.options.model.records, 144);
  EXPECT_FALSE(parsed.options.model.wrap);
  EXPECT_EQ(parsed.options.baud, 9600);
}

TEST(SimOptions, EveryOptionReachesItsSetting) {
  // Model, records, wrap and baud get values other than the defaults checked above, so an option
  // that is parsed but not stored shows up. Options with a value and bare switches are mixed,
  // which also shows that a switch does not swallow the argument after it.
  const auto parsed = parseOptions({"--link",
                                    "/tmp/x",
                                    "--model",
                                    "none",
                                    "--records",
                                    "25",
                                    "--wrap",
                                    "--old-firmware",
                                    "--baud",
                                    "0",
                                    "--state",
                                    "s.txt",
                                    "--trace",
                                    "t.txt",
                                    "--hold-time",
                                    "--ignore-stdin",
                                    "--no-answer",
                                    "57",
                                    "--no-answer",
                                    "0x59",
                                    "--cut-after",
                                    "10",
                                    "--cut",
                                    "59:100",
                                    "--pause-ms",
                                    "300",
                                    "--pause-at",
                                    "2",
                                    "--noise",
                                    "--wrong-ack",
                                    "51:once",
                                    "--no-ack",
                                    "54",
                                    "--flood",
                                    "--vanish-after",
                                    "3",
                                    "--seed",
                                    "7",
                                    "--turnaround-ms",
                                    "2",
                                    "--run-minutes",
                                    "1440"});
  ASSERT_EQ(parsed.error, "");
  const Options& o = parsed.options;
  EXPECT_EQ(o.linkPath, "/tmp/x");
  // The word none leaves the model code empty; it does not become a code of zero.
  EXPECT_FALSE(o.model.modelCode.has_value());
  EXPECT_EQ(o.model.records, 25);
  EXPECT_TRUE(o.model.wrap && o.model.oldFirmware && o.holdTime && o.ignoreStdin);
  EXPECT_EQ(o.baud, 0);
  EXPECT_EQ(o.turnaroundMs, 2);
  EXPECT_EQ(o.statePath, "s.txt");
  EXPECT_EQ(o.runMinutes, 1440);
  EXPECT_EQ(o.tracePath, "t.txt");
  const FaultConfig& f = o.faults;
  // Command codes are hexadecimal with or without 0x, and repeated options add to the same set.
  EXPECT_EQ(f.noAnswer, (std::set<std::uint8_t>{0x57, 0x59}));
  EXPECT_EQ(f.cutAfter, std::optional<std::size_t>(10));
  // In 59:100 the command is hexadecimal but the byte count is decimal. This limit is kept per
  // command, apart from the general one of --cut-after.
  EXPECT_EQ(f.cutByCommand.at(0x59), 100u);
  EXPECT_EQ(f.pauseMs, 300);
  EXPECT_EQ(f.pauseAt, std::optional<std::size_t>(2));
  EXPECT_TRUE(f.noise && f.flood);
  ASSERT_EQ(f.wrongAck.size(), 1u);
  EXPECT_EQ(f.wrongAck[0].command, 0x51);
  // The suffix :once limits the rule to a single use; --no-ack 54, which has no suffix, must come
  // out as kAlways.
  EXPECT_EQ(f.wrongAck[0].repeat, FaultRepeat::kOnce);
  ASSERT_EQ(f.noAck.size(), 1u);
  EXPECT_EQ(f.noAck[0].repeat, FaultRepeat::kAlways);
  EXPECT_EQ(f.vanishAfter, 3);
  EXPECT_EQ(f.seed, 7u);
}

TEST(SimOptions, BadUsageNamesWhatIsWrong) {
  // Each row pairs a bad argument list with a piece of text its error must contain. The option
  // named can be one that was not given: --pause-at alone must point to --pause-ms. The code 57 is
  // well formed but stands for a read request, so --wrong-ack refuses it.
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--records", "5000"}, "--records"},
      {{"--records", "4320", "--wrap"}, "--wrap"},
      {{"--model", "abc"}, "--model"},
      {{"--model"}, "needs a value"},
      {{"--no-answer", "zz"}, "--no-answer"},
      {{"--wrong-ack", "57"}, "not a write command"},
      {{"--no-ack", "52:sometimes"}, "--no-ack"},
      {{"--cut", "59"}, "--cut"},
      {{"--pause-at", "3"}, "--pause-ms"},
      {{"--baud", "-1"}, "--baud"},
      {{"--frobnicate"}, "unknown option"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseOptions(c.args);
    // Only a part of the message is searched for, so its wording may change around that part. A
    // bad list that is accepted fails as well, because an empty error contains none of these
    // texts.
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
        << "args[0] " << c.args[0] << ": error \"" << parsed.error << "\"";
  }
}

TEST(SimOptions, ReadsAsQlxctlReads) {
  // --name=VALUE as --name VALUE; a rule option may come again, a setting may not.
  const auto joined = parseOptions({"--records=30", "--no-answer=57", "--no-answer", "58"});
  ASSERT_EQ(joined.error, "");
  EXPECT_EQ(joined.options.model.records, 30);
  // 57 came in the joined form and 58 as a separate argument, and both must land in one set.
  EXPECT_EQ(joined.options.faults.noAnswer.size(), 2u);
  // The two spellings count as the same option, so mixing them does not get round the rule against
  // repeats. From here on the whole message is compared, and a change of wording must be made here
  // too.
  EXPECT_EQ(parseOptions({"--baud", "0", "--baud=9600"}).error, "--baud is given twice");
  EXPECT_EQ(parseOptions({"--wrap=yes"}).error, "--wrap takes no value");
  EXPECT_EQ(parseOptions({"--records"}).error, "--records needs a value (--records N)");
  EXPECT_EQ(parseOptions({"stray"}).error, "unexpected 'stray'");
  // The help fits an ordinary terminal.
  const std::string help = helpText();
  // start is the first character of the current line and end its newline, so end - start is the
  // line's length without the newline.
  std::size_t start = 0;
  for (auto end = help.find('\n'); end != std::string::npos; end = help.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
}

TEST(SimOptions, StoreOffByTakesAWriteADataByteAndADelta) {
  // The parts are command, data byte and an optional signed delta. The command is hexadecimal and
  // may carry 0x, as the second rule shows.
  const auto parsed = parseOptions({"--store-off-by", "53:3:-10", "--store-off-by", "0x52:8"});
  ASSERT_EQ(parsed.error, "");
  const auto& rules = parsed.options.faults.storeOffBy;
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].command, 0x53);
  EXPECT_EQ(rules[0].dataByte, 3u);
  EXPECT_EQ(rules[0].delta, -10);
  EXPECT_EQ(rules[1].command, 0x52);
  EXPECT_EQ(rules[1].delta, 1) << "one by default";
  // In order: a command that is not a write, a missing data byte, a data byte that is no number, a
  // delta that is no number, and a data byte number that is too large.
  for (const char* bad : {"59:3", "53", "53:x", "53:3:z", "53:40"}) {
    EXPECT_NE(parseOptions({"--store-off-by", bad}).error.find("--store-off-by"), std::string::npos)
        << bad;
  }
}

TEST(SimOptions, HelpNamesEveryFaultMode) {
  const std::string help = helpText();
  // The space after --cut matters: without it the search would also be satisfied by --cut-after.
  for (const char* name :
       {"--no-answer", "--cut-after", "--cut ", "--pause-ms", "--pause-at", "--noise",
        "--wrong-ack", "--no-ack", "--flood", "--vanish-after", "--store-off-by"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  EXPECT_TRUE(parseOptions({"--help"}).help);
}

}  // namespace
}  // namespace qlx::sim
