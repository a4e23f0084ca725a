/*
 * Turns an entry text into a float by stripping it down to a bare number, which must then parse to
 * its last character; "14.4 V" gives 14.4 and "12x" gives 0.
 */
#include "link/Val.h"

#include <cctype>
#include <charconv>
#include <string>

namespace qlx {

float Val(std::string_view text) {
  std::string rest;
  rest.reserve(text.size());
  for (char c : text) {
    if (c != 'V') rest += c;
  }
  std::string_view s(rest);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  bool negative = false;
  // The sign is taken off here because from_chars accepts no leading plus; a second sign fails the
  // digit test below.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Only plain decimal numbers: from_chars would also take "inf" and "nan".
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) {
    return 0.0f;
  }
  float value = 0.0f;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A value out of float's range also ends as 0.
  if (error != std::errc{} || end != s.data() + s.size()) return 0.0f;
  return negative ? -value : value;
}

}  // namespace qlx
