/*
 * Parses command-line words against tables of option specs, checks the result for completeness and
 * renders the same tables as help text. Reading looks an option up by name or alias but stores it
 * under its long name, so later lookups and checks need only the long one. A missing option shows
 * only once all words are read, so checkRequired belongs after the last readArguments call. On
 * failure the Arguments object keeps what was read up to that point.
 */
#include "cli/ArgumentReader.h"

#include <algorithm>

namespace qlx {

bool Arguments::has(std::string_view name) const {
  return std::any_of(options_.begin(), options_.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> Arguments::value(std::string_view name) const {
  for (const auto& [n, v] : options_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

std::vector<std::string> Arguments::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : options_) {
    if (n == name) out.push_back(v);
  }
  return out;
}

std::span<const OptionSpec> optionsOf(std::span<const OptionSpec> table) {
  const auto end =
      std::find_if(table.begin(), table.end(), [](const OptionSpec& o) { return o.name.empty(); });
  return table.first(static_cast<std::size_t>(end - table.begin()));
}

namespace {

// The pointer leads into the caller's table, not into the copied span, so it stays valid as long
// as that table does.
const OptionSpec* findOption(OptionTables tables, std::string_view name) {
  for (const auto table : tables) {
    for (const OptionSpec& option : optionsOf(table)) {
      if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
    }
  }
  return nullptr;
}

/// A word that stands for an option: "-x", "--name", "--name=VALUE"; "-" alone is a file.
bool isOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

}  // namespace

bool readArguments(const std::vector<std::string>& args, std::size_t& at, OptionTables tables,
                   bool stopAtOperand, Arguments& into, std::string& error) {
  bool ended = false;
  for (; at < args.size(); ++at) {
    const std::string& word = args[at];
    if (ended || !isOptionWord(word)) {
      into.addOperand(word);
      // The return skips the loop's own increment, so at has to be moved past the operand here for
      // the caller to go on from.
      if (stopAtOperand) {
        ++at;
        return true;
      }
      continue;
    }
    if (word == "--") {
      ended = true;
      continue;
    }
    // Only words with two dashes split at '='. "--csv=a=b" gives the name "--csv" and the value
    // "a=b", while "-o=x" is looked up whole. Without '=' the npos makes substr keep the entire
    // word.
    const auto equals = word.starts_with("--") ? word.find('=') : std::string::npos;
    const std::string name = word.substr(0, equals);
    const OptionSpec* option = findOption(tables, name);
    if (option == nullptr) {
      error = "unknown option '" + name + "'";
      return false;
    }
    const std::string longName(option->name);
    std::string value;
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        error = longName + " takes no value";
        return false;
      }
    } else if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (at + 1 < args.size() && !args[at + 1].starts_with("--")) {
      value = args[++at];
    }
    // Catches "--csv=" as well as a missing next word. A next word that begins with "--" is not
    // taken as the value, so such a value needs the '=' form; "-5" and "-" are taken.
    if (!option->value.empty() && value.empty()) {
      error = longName + " needs a value (" + longName + " " + std::string(option->value) + ")";
      return false;
    }
    // One value an option: a second one would silently win over the first.
    if (option->need != Need::Repeatable && into.has(longName)) {
      error = longName + " is given twice";
      return false;
    }
    into.addOption(longName, std::move(value));
  }
  return true;
}

bool checkRequired(const Arguments& arguments, OptionTables tables, std::string& error) {
  for (const auto table : tables) {
    // Collected afresh for each table, so two tables can each have a group of their own, with one
    // choice due from each.
    std::vector<std::string_view> oneOf;
    std::vector<std::string_view> given;
    for (const OptionSpec& option : optionsOf(table)) {
      if (option.need == Need::Required && !arguments.has(option.name)) {
        error = std::string(option.name) + " " + std::string(option.value) + " is required";
        return false;
      }
      if (option.need == Need::OneOf) {
        oneOf.push_back(option.name);
        if (arguments.has(option.name)) given.push_back(option.name);
      }
    }
    if (oneOf.empty() || given.size() == 1) continue;
    std::string names;
    const auto& list = given.empty() ? oneOf : given;
    for (std::size_t i = 0; i < list.size(); ++i) {
      names += (i == 0 ? "" : i + 1 == list.size() ? " or " : ", ") + std::string(list[i]);
    }
    error = given.empty() ? "one of " + names + " is required"
                          : "only one of " + names + " may be given";
    return false;
  }
  return true;
}

std::string optionHead(const OptionSpec& option) {
  std::string head = option.alias.empty() ? "" : std::string(option.alias) + ", ";
  head += std::string(option.name);
  if (!option.value.empty()) head += " " + std::string(option.value);
  return head;
}

std::string usageOfOptions(std::span<const OptionSpec> table) {
  std::string required;
  std::string oneOf;
  std::string optional;
  for (const OptionSpec& option : optionsOf(table)) {
    std::string head(option.name);
    if (!option.value.empty()) head += " " + std::string(option.value);
    switch (option.need) {
      case Need::Required:
        required += (required.empty() ? "" : " ") + head;
        break;
      case Need::OneOf:
        oneOf += (oneOf.empty() ? "" : " | ") + head;
        break;
      case Need::Optional:
        optional += " [" + head + "]";
        break;
      case Need::Repeatable:
        optional += " [" + head + " ...]";
        break;
    }
  }
  // Required options come first, then the group in brackets, then the optional ones, whatever
  // their order in the table: "--csv FILE (--png OUT | --pdf OUT) [--desc TEXT]".
  std::string usage = required;
  if (!oneOf.empty()) usage += (usage.empty() ? "(" : " (") + oneOf + ")";
  // Each optional part starts with a space, which has to go when nothing stands before it.
  if (usage.empty() && !optional.empty()) optional.erase(0, 1);
  return usage + optional;
}

// Looks at the bare words without any table, so it also works on a line that readArguments would
// refuse.
bool asksForHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace qlx
