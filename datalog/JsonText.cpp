/*
 * Turns C++ values into JSON text that can be nested as it is. Strings are walked one UTF-8
 * sequence at a time, and utf8Length decides whether the next bytes are usable or get replaced;
 * numbers are either formatted or checked against the JSON grammar. Array elements and object
 * values are joined in unchanged, so they must already be JSON when they arrive, while object keys
 * are escaped on the way in.
 */
#include "datalog/JsonText.h"

#include <cmath>
#include <cstdio>

#include "link/NumberText.h"

namespace qlx {

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0 when there is none
// (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs at least one byte; jsonString calls this only while text is left.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, so with them left out the overlong test
  // below needs just lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = utf8Length(text);
    if (length == 0) {
      json += "\xEF\xBF\xBD";
      // Dropping a single byte lets the next one be judged afresh: E2 82 41 gives two replacement
      // characters and then the A.
      text.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return json + "\"";
}

std::string jsonNumber(double value, int decimals) {
  return fixedText(std::isfinite(value) ? value : 0.0, decimals);
}

std::string jsonNumberText(std::string_view digits) {
  // JSON's own grammar, without the exponent the charger never sends.
  std::size_t i = digits.starts_with('-') ? 1 : 0;
  const std::size_t whole = digits.find_first_not_of("0123456789", i);
  const std::size_t wholeEnd = whole == std::string_view::npos ? digits.size() : whole;
  // The length test comes first, so an empty text or a lone minus is never indexed. A leading zero
  // must stand alone: 0.5 passes, 05 gives null.
  bool ok = wholeEnd > i && (digits[i] != '0' || wholeEnd == i + 1);
  i = wholeEnd;
  if (ok && i < digits.size() && digits[i] == '.') {
    const std::size_t fraction = digits.find_first_not_of("0123456789", i + 1);
    const std::size_t end = fraction == std::string_view::npos ? digits.size() : fraction;
    ok = end > i + 1;
    i = end;
  }
  return ok && i == digits.size() ? std::string(digits) : std::string("null");
}

std::string jsonArray(const std::vector<std::string>& values) {
  std::string json = "[";
  for (std::size_t i = 0; i < values.size(); ++i) json += (i == 0 ? "" : ", ") + values[i];
  return json + "]";
}

JsonObject& JsonObject::add(std::string_view key, const std::string& json) {
  // A repeated key is written again, not replaced.
  members_ += (members_.empty() ? "" : ", ") + jsonString(key) + ": " + json;
  return *this;
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value) {
  return add(key, jsonString(value));
}

}  // namespace qlx
