#include "datalog/GetDataReplies.h"

#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/HexText.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

constexpr std::size_t kDataStart = 7;  // first character of the data bytes
constexpr std::size_t kRunTimeEnd = kDataStart + 4 * 2 - 1;
constexpr std::size_t kReadingsEnd = kDataStart + 16 * 2 - 1;

// The readings are plain signed numbers: "FFFF" is -0.01 here, not the unset marker.
std::int16_t SignedWord(std::string_view hex) {
  unsigned value = 0;
  for (char c : hex) {
    const int digit = HexDigitValue(c);
    value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string Fixed(float value, int decimals) {
  return FixedText(ShortestDouble(value), decimals);
}

}  // namespace

std::optional<std::uint32_t> DecodeRunTime(std::string_view reply) {
  if (reply.size() < kRunTimeEnd) return std::nullopt;
  std::string reversed;
  for (std::size_t b = 4; b-- > 0;) {
    reversed += FrameChars(reply, kDataStart + 2 * b, kDataStart + 2 * b + 1);
  }
  return static_cast<std::uint32_t>(FutHexTo10(reversed));
}

std::string RunTimeText(std::uint32_t minutes) {
  return std::to_string(minutes / 60) + "Hours " + std::to_string(minutes % 60) + "Minutes";
}

std::optional<std::array<float, 8>> DecodeReadings(std::string_view reply) {
  if (reply.size() < kReadingsEnd) return std::nullopt;
  std::array<float, 8> values{};
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::size_t from = kDataStart + 4 * k;
    values[k] = static_cast<float>(SignedWord(FrameChars(reply, from, from + 3))) / 100.0f;
  }
  return values;
}

std::string ReadingsText(const std::array<float, 8>& r) {
  return "charge:" + Fixed(r[0], 1) + "V  " + Fixed(r[1], 1) + "A\r\n" +  //
         "bat1:  " + Fixed(r[2], 2) + "V  " + Fixed(r[5], 2) + "A\r\n" +  //
         "bat2:  " + Fixed(r[3], 2) + "V  " + Fixed(r[6], 2) + "A";
}

}  // namespace qlx
