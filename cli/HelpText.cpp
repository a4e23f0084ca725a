#include "cli/HelpText.h"

namespace qlx {

std::string wrapText(std::string_view text, std::size_t indent, std::size_t first,
                     std::size_t width) {
  std::string out;
  std::size_t column = first;
  bool lineHasWord = false;
  while (!text.empty()) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const auto end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(word.size());
    if (lineHasWord && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineHasWord = true;
  }
  return out + '\n';
}

std::string wrapUsage(std::string_view usage, std::size_t indent, std::size_t first,
                      std::size_t width) {
  // Blanks inside brackets are held as a character no usage has while the words are wrapped.
  constexpr char kHeld = '\x01';
  std::string held(usage);
  int depth = 0;
  for (char& c : held) {
    if (c == '[' || c == '(') ++depth;
    if ((c == ']' || c == ')') && depth > 0) --depth;
    if (c == ' ' && depth > 0) c = kHeld;
  }
  std::string out = wrapText(held, indent, first, width);
  for (char& c : out) {
    if (c == kHeld) c = ' ';
  }
  return out;
}

std::string helpRow(std::string head, std::string_view says, std::size_t column) {
  std::string text;
  // A head too wide for its column stands on a line of its own, the text below it.
  if (head.size() + 4 > column) {
    text = "  " + wrapUsage(head, 6, 2);
    head.clear();
  }
  head = "  " + head;
  head.resize(column, ' ');
  return text + head + wrapText(says, column, column);
}

}  // namespace qlx
