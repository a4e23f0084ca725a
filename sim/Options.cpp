/*
 * Turns the simulator's command line into a ParsedOptions and prints the matching help. Four
 * option tables drive both jobs: the argument reader accepts the names they hold, and the help
 * text lists the same rows. Parser then walks the options read, in the order given, and stores
 * each value in the charger, line or fault settings after checking its range. Each handler works
 * on the one value in hand, and the first error ends the walk. Rules that involve two options are
 * checked at the end, once the order in which they were given no longer matters.
 */
#include "sim/Options.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "cli/ArgumentReader.h"
#include "cli/HelpText.h"
#include "sim/LogRing.h"

namespace qlx::sim {

namespace {

using qlx::Arguments;
using qlx::Need;
using qlx::OptionSpec;

// The whole text has to be the number: "12x", " 12" and "+12" give nothing, as do empty text and a
// value too large for long. A minus sign is accepted, so callers check the lower bound themselves.
std::optional<long> number(std::string_view text, int base = 10) {
  long value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Reads one byte in hexadecimal, with or without a prefix: "57" and "0x57" both give 0x57, decimal
// 87. Values above FF and negative ones give nothing.
std::optional<std::uint8_t> commandCode(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  // from_chars takes no "0x" in base 16, hence the stripping above. A bare "0x" is too short to be
  // stripped and fails here at the x.
  const auto value = number(text, 16);
  if (!value || *value < 0 || *value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

constexpr OptionSpec kGeneral[] = {
    {"--help", "", "this text", Need::Optional, "-h"},
    {"--version", "", "the program's name and version"},
};

// A new row, here or in the other tables, also needs a branch in Parser::option; without one the
// option would be accepted and listed in the help but have no effect.
constexpr OptionSpec kCharger[] = {
    {"--link", "PATH", "create the symlink PATH to the device and print PATH"},
    {"--model", "CODE",
     "model code (default 6801, a 12 V 10 A charger); \"none\": no answer to 0x50"},
    {"--records", "N", "log records (default 144); with --wrap the place of the latest record"},
    {"--wrap", "", "the log ring (4320 places) is full and has been written over"},
    {"--old-firmware", "", "older generation: 0x75 and 0x78 go unanswered, 0x56 streams the log"},
    {"--state", "FILE", "keep profiles, run time and log in FILE across runs"},
    {"--hold-time", "", "the run time (and the log) do not advance"},
    {"--run-minutes", "M",
     "the charger runs M minutes before it answers, after --state is read: the run time grows "
     "and a record is logged every ten minutes, as between two visits"},
};

constexpr OptionSpec kLine[] = {
    {"--baud", "B", "pace the bytes as a B baud 8N1 line does (default 9600); 0: at once"},
    {"--turnaround-ms", "T", "gap before each reply (default 5, or 0 with --baud 0)"},
    {"--trace", "FILE", "every byte received and sent: \"12.345 RX 850350AA000D\""},
    {"--ignore-stdin", "", "do not end when standard input closes"},
};

// Need::Repeatable marks the options that gather several rules. Their handlers add to a list, set
// or map of FaultConfig, while a plain option writes a single field.
constexpr OptionSpec kFaults[] = {
    {"--no-answer", "CMD",
     "NoAnswer: requests with command CMD (hex, e.g. 57) get no reply; a write ignored this "
     "way is not stored",
     Need::Repeatable},
    {"--cut-after", "K", "CutAfter: every reply ends after its first K bytes"},
    {"--cut", "CMD:K", "Cut: replies to CMD end after K bytes", Need::Repeatable},
    {"--pause-ms", "T", "Pause: a silence of T ms inside every reply"},
    {"--pause-at", "K", "... after its first K bytes (default: half-way)"},
    {"--noise", "", "Noise: a few random bytes now and then between exchanges"},
    {"--wrong-ack", "CMD[:once|always]",
     "WrongAck: the write CMD (51-55) is refused with 85 03 CMD+10 00 cs 0D and not stored "
     "(default always)",
     Need::Repeatable},
    {"--no-ack", "CMD[:once|always]", "NoAck: the write CMD is ignored: no reply, not stored",
     Need::Repeatable},
    {"--store-off-by", "CMD:BYTE[:DELTA]",
     "StoreOffBy: the write CMD (51-55) is acknowledged, but stored with its data byte BYTE (0 "
     "is the profile number) changed by DELTA (default 1, modulo 256)",
     Need::Repeatable},
    {"--flood", "",
     "Flood: after answering the first request, an endless stream of random bytes; no further "
     "answers"},
    {"--vanish-after", "K", "Vanish: after K requests close the terminal and exit"},
    {"--hang-up-after", "K",
     "HangUp: 50 ms after the K-th reply has left, close the terminal and exit, whether the "
     "client has read the reply or not"},
    {"--late", "CMD:T", "Late: replies to CMD leave T ms later than usual", Need::Repeatable},
    {"--duplicate", "CMD:T", "Duplicate: each reply to CMD is sent once more T ms after it",
     Need::Repeatable},
    {"--other-frame", "CMD:OTHER",
     "OtherFrame: requests CMD are answered with the reply to the read request OTHER (for "
     "example 75:50, the model frame for the status)",
     Need::Repeatable},
    {"--stray-block", "FIRST:OTHER[:once|always]",
     "StrayBlock: the log block request from place FIRST is answered with the records from "
     "place OTHER (as many); default always",
     Need::Repeatable},
    {"--corrupt", "CMD:BYTE[:once|always]",
     "Corrupt: byte BYTE (from 0, the start byte) of the reply to CMD has two bits flipped, its "
     "checksum left as it was (default once)",
     Need::Repeatable},
    {"--seed", "S", "seed of the noise and flood bytes (default 1)"},
};

// Relies on the write codes being consecutive, 0x51 to 0x55. The neighbours 0x50 (model) and 0x56
// (old log) are read requests and fall outside.
bool isWrite(std::uint8_t command) {
  return command >= kCmdWriteGeneral && command <= kCmdWriteAny;
}

// Meant for one run: the handlers take their input from value_ and put results and errors into
// out_, so nothing is passed back up except through these fields.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedOptions run() {
    Arguments read;
    std::size_t at = 0;
    if (!readArguments(args_, at, {kGeneral, kCharger, kLine, kFaults}, false, read, out_.error)) {
      // After a failed read there are no options to walk, so the wish for help is looked up in the
      // raw arguments instead.
      out_.help = asksForHelp(args_);
      return out_;
    }
    if (!read.operands().empty()) {
      fail("unexpected '" + read.operands().front() + "'");
      return out_;
    }
    // In the order given, so a later fault rule adds to the earlier ones.
    for (const auto& [name, value] : read.options()) {
      // Once an error is recorded, the remaining options are not applied, so the settings returned
      // with an error may be only partly filled.
      if (!out_.error.empty()) break;
      // Has to come before option(), because the handlers fetch their text from value_ through
      // value().
      value_ = value;
      option(name);
    }
    return out_;
  }

 private:
  // Keeps the first message only, so a handler may go on parsing after a failure without hiding
  // its cause. Returning void lets handlers leave with "return fail(...)".
  void fail(const std::string& what) {
    if (out_.error.empty()) out_.error = what;
  }

  // The value the reader found for the option in hand.
  std::optional<std::string> value(const std::string&) { return value_; }

  // Both bounds are inclusive. An empty result means the error is already recorded, so a caller
  // just skips its assignment and the default stays.
  std::optional<long> whole(const std::string& name, long low, long high) {
    const auto text = value(name);
    if (!text) return std::nullopt;
    // From here the local value hides the method of that name, which is why the text is fetched
    // first.
    const auto value = number(*text);
    if (!value || *value < low || *value > high) {
      fail(name + ": expected a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", got \"" + *text + "\"");
      return std::nullopt;
    }
    return value;
  }

  // The message quotes only the piece handed in: for "zz:once" it names "zz". Callers return
  // without a message of their own when this gives nothing.
  std::optional<std::uint8_t> commandArgument(const std::string& name, const std::string& text) {
    const auto code = commandCode(text);
    if (!code)
      fail(name + ": expected a hexadecimal command code such as 57, got \"" + text + "\"");
    return code;
  }

  // Shared by WrongAck and NoAck, which differ only in the list that receives the rule. "51:once"
  // becomes command 0x51 with kOnce; "57" is refused because it is not a write.
  void ackRule(const std::string& name, std::vector<AckFault>& rules) {
    const auto text = value(name);
    if (!text) return;
    const auto colon = text->find(':');
    // Without a colon, find gives npos and substr takes the whole text, so a plain "51" needs no
    // case of its own.
    const auto code = commandArgument(name, text->substr(0, colon));
    if (!code) return;
    if (!isWrite(*code)) return fail(name + ": " + *text + " is not a write command (51 to 55)");
    AckFault rule{*code, FaultRepeat::kAlways};
    if (colon != std::string::npos) {
      // A trailing colon, as in "51:", leaves an empty word here and is refused rather than read
      // as the default.
      const auto repeat = text->substr(colon + 1);
      if (repeat == "once") {
        rule.repeat = FaultRepeat::kOnce;
      } else if (repeat != "always") {
        return fail(name + ": expected CMD, CMD:once or CMD:always, got \"" + *text + "\"");
      }
    }
    rules.push_back(rule);
  }

  void cut() {
    const auto text = value("--cut");
    if (!text) return;
    const auto colon = text->find(':');
    if (colon == std::string::npos) return fail("--cut: expected CMD:K, got \"" + *text + "\"");
    const auto code = commandArgument("--cut", text->substr(0, colon));
    // The command is hexadecimal but the byte count is decimal: "57:10" keeps ten bytes of the
    // replies to 0x57.
    const auto keep = number(text->substr(colon + 1));
    if (!code) return;
    if (!keep || *keep < 0) return fail("--cut: expected CMD:K, got \"" + *text + "\"");
    // A map holds one entry per command, so a later --cut for the same command replaces the
    // earlier one.
    out_.options.faults.cutByCommand[*code] = static_cast<std::size_t>(*keep);
  }

  void storeOffBy() {
    const std::string name = "--store-off-by";
    const auto text = value(name);
    if (!text) return;
    const std::string usage = name + ": expected CMD:BYTE or CMD:BYTE:DELTA, got \"" + *text + "\"";
    const auto first = text->find(':');
    if (first == std::string::npos) return fail(usage);
    const auto second = text->find(':', first + 1);
    const auto code = commandArgument(name, text->substr(0, first));
    if (!code) return;
    if (!isWrite(*code)) return fail(name + ": " + *text + " is not a write command (51 to 55)");
    // For "53:3:-2" the colons stand at 2 and 4, so the byte is the 4 - 2 - 1 = 1 character
    // between them, "3", and the rest, "-2", is the delta.
    const auto byte = number(text->substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    // Only a missing second colon brings the default of 1; "53:3:" has an empty delta and is
    // refused.
    const auto delta =
        second == std::string::npos ? std::optional<long>(1) : number(text->substr(second + 1));
    // The delta is added modulo 256, so one byte's span in either direction is enough: -1 and 255
    // make the same change.
    if (!byte || *byte < 0 || *byte > 26 || !delta || *delta < -255 || *delta > 255) {
      return fail(usage);
    }
    out_.options.faults.storeOffBy.push_back(
        {*code, static_cast<std::size_t>(*byte), static_cast<int>(*delta)});
  }

  // CMD:T, T in milliseconds.
  void commandMs(const std::string& name, std::map<std::uint8_t, int>& rules) {
    const auto text = value(name);
    if (!text) return;
    const auto colon = text->find(':');
    if (colon == std::string::npos) return fail(name + ": expected CMD:T, got \"" + *text + "\"");
    const auto code = commandArgument(name, text->substr(0, colon));
    const auto ms = number(text->substr(colon + 1));
    // A bad command has already left its message in commandArgument, so there is nothing to add
    // here.
    if (!code) return;
    if (!ms || *ms < 0 || *ms > 60000) {
      return fail(name + ": expected CMD:T with T from 0 to 60000 ms, got \"" + *text + "\"");
    }
    rules[*code] = static_cast<int>(*ms);
  }

  // CMD:OTHER (OtherFrame) or FIRST:OTHER (StrayBlock, places in decimal).
  void standInRule(const std::string& name, bool block) {
    const auto text = value(name);
    if (!text) return;
    const std::string usage =
        name +
        (block ? ": expected FIRST:OTHER places, with :once or :always" : ": expected CMD:OTHER") +
        ", got \"" + *text + "\"";
    const auto colon = text->find(':');
    if (colon == std::string::npos) return fail(usage);
    FaultConfig& f = out_.options.faults;
    if (block) {
      // For "100:200:once" the colons stand at 3 and 7, which gives from 100, with 200 and the
      // repeat word "once".
      const auto second = text->find(':', colon + 1);
      const auto from = number(text->substr(0, colon));
      const auto with = number(text->substr(
          colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
      // Places run from 0 to kLogPlaces - 1, that is 4319. Only the first place of each block is
      // checked, as the number of records comes from the request.
      if (!from || !with || *from < 0 || *with < 0 || *from >= kLogPlaces || *with >= kLogPlaces) {
        return fail(usage);
      }
      // The repeat field is left at its default, kAlways, unless a third part says otherwise.
      StandIn rule{kCmdLogBlock, static_cast<int>(*from), static_cast<int>(*with)};
      if (second != std::string::npos) {
        const auto repeat = text->substr(second + 1);
        if (repeat == "once") {
          rule.repeat = FaultRepeat::kOnce;
        } else if (repeat != "always") {
          return fail(usage);
        }
      }
      f.strayBlock.push_back(rule);
      return;
    }
    const auto code = commandArgument(name, text->substr(0, colon));
    // Everything after the first colon is taken as the command, so "75:50:once" fails here: an
    // OtherFrame rule has no repeat word.
    const auto with = commandArgument(name, text->substr(colon + 1));
    if (!code || !with) return;
    // The -1 makes the rule match any request of the command, whatever place it names.
    f.otherFrame.push_back({*code, -1, *with});
  }

  // CMD:BYTE[:once|always]
  void corrupt() {
    const std::string name = "--corrupt";
    const auto text = value(name);
    if (!text) return;
    const std::string usage =
        name + ": expected CMD:BYTE, CMD:BYTE:once or CMD:BYTE:always, got \"" + *text + "\"";
    const auto first = text->find(':');
    if (first == std::string::npos) return fail(usage);
    const auto second = text->find(':', first + 1);
    const auto code = commandArgument(name, text->substr(0, first));
    if (!code) return;
    const auto byte = number(text->substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    // This limit only keeps the offset within reason; reply lengths differ by command and are not
    // known here.
    if (!byte || *byte < 0 || *byte > 100000) return fail(usage);
    // The default is once, unlike the acknowledgement and stray block rules, so the word to look
    // for below is "always".
    Corruption rule{*code, static_cast<std::size_t>(*byte), FaultRepeat::kOnce};
    if (second != std::string::npos) {
      const auto repeat = text->substr(second + 1);
      if (repeat == "always") {
        rule.repeat = FaultRepeat::kAlways;
      } else if (repeat != "once") {
        return fail(usage);
      }
    }
    out_.options.faults.corrupt.push_back(rule);
  }

  void model() {
    const auto text = value("--model");
    if (!text) return;
    if (*text == "none") {
      // An empty modelCode, as opposed to some special number, stands for a charger that does not
      // answer 0x50.
      out_.options.model.modelCode.reset();
      return;
    }
    // Model codes are decimal, unlike command codes: "6801" is the number 6801, not 0x6801. The
    // upper limit is what 16 bits hold, 65535.
    const auto value = number(*text);
    if (!value || *value < 0 || *value > 0xFFFF) {
      return fail("--model: expected a model code such as 6801 or none, got \"" + *text + "\"");
    }
    out_.options.model.modelCode = static_cast<std::uint16_t>(*value);
  }

  // Sends one option to its field or handler by name. Numeric limits are given at each branch, and
  // whole() reports a violation under the name the option goes by here.
  void option(const std::string& arg) {
    Options& o = out_.options;
    FaultConfig& f = o.faults;
    if (arg == "--help" || arg == "-h") {
      out_.help = true;
    } else if (arg == "--version") {
      out_.version = true;
    } else if (arg == "--link") {
      if (auto v = value(arg)) o.linkPath = *v;
    } else if (arg == "--model") {
      model();
    } else if (arg == "--records") {
      // Allows 4320, a full ring. The tighter limit for --wrap has to wait for parseOptions, since
      // --wrap may still follow.
      if (auto v = whole(arg, 0, kLogPlaces)) o.model.records = static_cast<int>(*v);
    } else if (arg == "--wrap") {
      o.model.wrap = true;
    } else if (arg == "--old-firmware") {
      o.model.oldFirmware = true;
    } else if (arg == "--baud") {
      if (auto v = whole(arg, 0, 1000000)) o.baud = static_cast<int>(*v);
    } else if (arg == "--turnaround-ms") {
      if (auto v = whole(arg, 0, 10000)) o.turnaroundMs = static_cast<double>(*v);
    } else if (arg == "--state") {
      if (auto v = value(arg)) o.statePath = *v;
    } else if (arg == "--trace") {
      if (auto v = value(arg)) o.tracePath = *v;
    } else if (arg == "--hold-time") {
      o.holdTime = true;
    } else if (arg == "--run-minutes") {
      if (auto v = whole(arg, 0, 10000000)) o.runMinutes = static_cast<int>(*v);
    } else if (arg == "--ignore-stdin") {
      o.ignoreStdin = true;
    } else if (arg == "--no-answer") {
      if (auto v = value(arg)) {
        if (auto code = commandArgument(arg, *v)) f.noAnswer.insert(*code);
      }
    } else if (arg == "--cut-after") {
      // Zero is a real setting here, cutting before the first byte; the optional tells it apart
      // from no cut at all.
      if (auto v = whole(arg, 0, 100000)) f.cutAfter = static_cast<std::size_t>(*v);
    } else if (arg == "--cut") {
      cut();
    } else if (arg == "--pause-ms") {
      // The minimum of 1 leaves 0 to mean that no pause was asked for, which the check in
      // parseOptions depends on.
      if (auto v = whole(arg, 1, 60000)) f.pauseMs = static_cast<int>(*v);
    } else if (arg == "--pause-at") {
      if (auto v = whole(arg, 0, 100000)) f.pauseAt = static_cast<std::size_t>(*v);
    } else if (arg == "--noise") {
      f.noise = true;
    } else if (arg == "--wrong-ack") {
      ackRule(arg, f.wrongAck);
    } else if (arg == "--no-ack") {
      ackRule(arg, f.noAck);
    } else if (arg == "--store-off-by") {
      storeOffBy();
    } else if (arg == "--flood") {
      f.flood = true;
    } else if (arg == "--vanish-after") {
      // Starts at 1 because 0 is the stored value for never; the same holds for --hang-up-after.
      if (auto v = whole(arg, 1, 1000000)) f.vanishAfter = static_cast<int>(*v);
    } else if (arg == "--hang-up-after") {
      if (auto v = whole(arg, 1, 1000000)) f.hangUpAfter = static_cast<int>(*v);
    } else if (arg == "--late") {
      commandMs(arg, f.lateMs);
    } else if (arg == "--duplicate") {
      commandMs(arg, f.duplicateMs);
    } else if (arg == "--other-frame") {
      standInRule(arg, false);
    } else if (arg == "--stray-block") {
      standInRule(arg, true);
    } else if (arg == "--corrupt") {
      corrupt();
    } else if (arg == "--seed") {
      if (auto v = whole(arg, 0, 0x7FFFFFFF)) f.seed = static_cast<std::uint32_t>(*v);
    }
  }

  // Only a reference, so the argument vector has to outlive the parser.
  const std::vector<std::string>& args_;
  std::string value_;
  ParsedOptions out_;
};

}  // namespace

// Adds the checks that need the complete set of options. They run only while no error is recorded,
// so an earlier message is never replaced; a request for help does not skip them.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed = Parser(args).run();
  const Options& o = parsed.options;
  // Without --wrap the number is a count and may reach 4320; with it, the number is the place of
  // the latest record and ends at 4319. The message spells that limit out, so it has to change
  // together with kLogPlaces.
  if (parsed.error.empty() && o.model.wrap && o.model.records >= kLogPlaces) {
    parsed.error = "--records: with --wrap the latest place is at most 4319";
  }
  // A position is of no use without a length, so it is refused instead of being silently ignored.
  if (parsed.error.empty() && o.faults.pauseAt && o.faults.pauseMs == 0) {
    parsed.error = "--pause-at needs --pause-ms";
  }
  return parsed;
}

// Builds the option rows from the tables used for parsing, so names and descriptions cannot drift
// apart. The usage text and exit statuses are written out by hand.
std::string helpText() {
  std::string text =
      "usage: qlx-sim [options] [fault options]\n"
      "\n" +
      wrapText(
          "A simulated charger on a pseudo-terminal. The first line on standard output is "
          "the device path (or the --link path). It serves until SIGTERM, SIGINT or SIGHUP "
          "(then exits 128+N) or until standard input closes (then 0). Every option takes "
          "--name VALUE and --name=VALUE alike; those marked repeatable may be given "
          "more than once.",
          0) +
      "\n";
  constexpr std::size_t kColumn = 22;
  // An empty title leaves out the heading, which puts the general options directly under the
  // introduction.
  const auto section = [&](const char* title, std::span<const OptionSpec> table) {
    if (title[0] != '\0') text += std::string("\n") + title + ":\n";
    for (const OptionSpec& option : table) {
      // The repeatable mark comes from the same field the reader is given, so it need not be
      // written into each description.
      const std::string says =
          std::string(option.says) + (option.need == Need::Repeatable ? "; repeatable" : "");
      text += helpRow(optionHead(option), says, kColumn);
    }
  };
  section("", kGeneral);
  section("Charger", kCharger);
  section("Line", kLine);
  section("Fault options (named failure modes)", kFaults);
  return text + "\nexit status: 0 done; 1 failed; 2 bad usage; 128+N ended by signal N\n";
}

}  // namespace qlx::sim
