#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qlx {

/// The width help text is wrapped to, so it reads on an ordinary terminal.
inline constexpr std::size_t kHelpColumns = 80;

/// The words of text in lines of at most `width` columns, the first starting at column
/// `first`, the others indented by `indent` blanks; every line ends in a line feed. A word
/// longer than a line stands on a line of its own.
std::string wrapText(std::string_view text, std::size_t indent, std::size_t first = 0,
                     std::size_t width = kHelpColumns);

/// A usage line wrapped as wrapText does, never inside a bracketed group ("[--to M]",
/// "(--png OUT | --pdf OUT)").
std::string wrapUsage(std::string_view usage, std::size_t indent, std::size_t first = 0,
                      std::size_t width = kHelpColumns);

/// One row of an option or command list: the head indented by two blanks, the text from
/// `column` on, wrapped; a head too wide for the column stands on a line of its own.
std::string helpRow(std::string head, std::string_view says, std::size_t column);

}  // namespace qlx
