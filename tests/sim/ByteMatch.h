#pragma once

#include <gtest/gtest.h>

#include <string>

#include "link/HexText.h"
#include "sim/Frames.h"

namespace qlx::sim::test {

/// Bytes from hexadecimal text; a malformed text is a test bug and fails loudly.
inline Bytes Hex(const std::string& text) {
  auto bytes = qlx::parseHexText(text);
  EXPECT_TRUE(bytes.has_value()) << "bad hex in test: " << text;
  return bytes.value_or(Bytes{});
}

/// Compares two byte strings and shows both as hexadecimal text when they differ.
inline ::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  actual:   " << qlx::toHexText(actual)
                                       << "\n  expected: " << qlx::toHexText(expected);
}

/// The bytes [first, first + count) of a frame, clipped to its end.
inline Bytes Slice(const Bytes& frame, std::size_t first, std::size_t count) {
  if (first >= frame.size()) return {};
  const auto last = std::min(frame.size(), first + count);
  return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(first),
               frame.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace qlx::sim::test
