#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlx {

/// How often an option may or must be given.
enum class Need {
  Optional,    ///< at most once
  Required,    ///< exactly once
  OneOf,       ///< exactly one of the options so marked in a table, once
  Repeatable,  ///< any number of times, each value kept in order
};

/// One option of a program or command: "--csv FILE", what it does, and how often it is given.
struct OptionSpec {
  std::string_view name{};   ///< "--csv"; an empty name ends a table of fixed size
  std::string_view value{};  ///< what its value is, "FILE"; empty for an option without one
  std::string_view says{};   ///< one sentence for the help
  Need need = Need::Optional;
  std::string_view alias = {};  ///< a short name, "-h"
};

/// The options and operands a command line gave, in their order.
class Arguments {
 public:
  /// True when the option (by its long name) was given.
  bool has(std::string_view name) const;
  /// The value of an option given once; nothing when it was not given.
  std::optional<std::string> value(std::string_view name) const;
  /// Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name) const;
  /// The options in the order given: long name and value (empty for one without a value).
  const std::vector<std::pair<std::string, std::string>>& options() const { return options_; }
  /// The words that are no option and no option's value, in order.
  const std::vector<std::string>& operands() const { return operands_; }

  void addOption(std::string name, std::string value) {
    options_.emplace_back(std::move(name), std::move(value));
  }
  void addOperand(std::string operand) { operands_.push_back(std::move(operand)); }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> operands_;
};

using OptionTables = std::initializer_list<std::span<const OptionSpec>>;

/// Reads args from `at` against the tables into `into`: "--name VALUE" and "--name=VALUE"
/// alike, options and operands in any order, "--" ending the options. With stopAtOperand the
/// reading ends after the first operand (a command's name), `at` then standing after it.
/// False, and in error what was wrong in one line, for an unknown option, a missing or empty
/// value, a value given to an option without one, or an option given twice that is not
/// repeatable (also when the first was read by an earlier call into the same `into`).
bool readArguments(const std::vector<std::string>& args, std::size_t& at, OptionTables tables,
                   bool stopAtOperand, Arguments& into, std::string& error);

/// Checks what the tables require: every Required option given, exactly one of each table's
/// OneOf options. False and in error what is missing.
bool checkRequired(const Arguments& arguments, OptionTables tables, std::string& error);

/// The options of a table of fixed size, up to its first empty name.
std::span<const OptionSpec> optionsOf(std::span<const OptionSpec> table);

/// The options in a usage line: "--csv FILE [--desc TEXT] (--png OUT | --pdf OUT)".
std::string usageOfOptions(std::span<const OptionSpec> table);

/// "--csv FILE" or "-h, --help": an option as the help names it.
std::string optionHead(const OptionSpec& option);

/// True when a word asks for help ("--help" or "-h") before any "--".
bool asksForHelp(const std::vector<std::string>& args);

}  // namespace qlx
