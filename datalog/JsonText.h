#pragma once

#include <string>
#include <string_view>

namespace qlx {

// The little JSON the log's exports write: strings and numbers put together by their callers.

/// A JSON string of UTF-8 text, in double quotes: quotes, backslashes and control characters
/// escaped, and every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string jsonString(std::string_view text);
/// A number with exactly the given count of decimals, as JSON writes it ("12.30", "-0.50");
/// 0 for a value that is not finite, which JSON cannot hold.
std::string jsonNumber(double value, int decimals);

}  // namespace qlx
