#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// The one JSON writer of the program: the log's exports, the summary and every JSON result of
// the command line. Values are JSON texts made by these functions, nested as needed.

/// A JSON string of UTF-8 text, in double quotes: quotes, backslashes and control characters
/// escaped, and every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string jsonString(std::string_view text);
/// A number with exactly the given count of decimals, as JSON writes it ("12.30", "-0.50");
/// 0 for a value that is not finite, which JSON cannot hold.
std::string jsonNumber(double value, int decimals);
/// Decimal digits as they were given, as a JSON number ("14.4", "-0.50", "12"); "null" for a
/// text that is no such number ("", "+5", ".5", "5.", "12V").
std::string jsonNumberText(std::string_view digits);
/// The values, JSON texts each, as one JSON array.
std::string jsonArray(const std::vector<std::string>& values);

/// One JSON object on one line, its members in the order added.
class JsonObject {
 public:
  /// A member whose value is a JSON text.
  JsonObject& add(std::string_view key, const std::string& json);
  /// A member whose value is a string.
  JsonObject& text(std::string_view key, std::string_view value);
  /// The object: {"key": value, ...}.
  std::string str() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

}  // namespace qlx
