#include "datalog/GetDataReplies.h"

#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/HexText.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

constexpr std::size_t kDataStart = 7;  // first character of the data bytes
// Start, length, command, sixteen data bytes, checksum, end.
constexpr std::size_t kReadingsChars = 2UL * (3 + 16 + 2);

// The readings are plain signed numbers: "FFFF" is -0.01 here, not the unset marker.
std::int16_t signedWord(std::string_view hex) {
  unsigned value = 0;
  for (char c : hex) {
    const int digit = hexDigitValue(c);
    value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string fixed(float value, int decimals) {
  return fixedText(shortestDouble(value), decimals);
}

}  // namespace

std::optional<std::uint32_t> decodeRunTime(std::string_view reply) {
  // Only a whole run-time frame counts: noise or a reply cut by a pause would show a run time
  // no charger has.
  if (!isFramed(reply) || frameByte(reply, 1) != "06" || frameCommand(reply) != 0x67) {
    return std::nullopt;
  }
  std::string reversed;
  for (std::size_t b = 4; b-- > 0;) {
    reversed += frameChars(reply, kDataStart + 2 * b, kDataStart + 2 * b + 1);
  }
  return static_cast<std::uint32_t>(FutHexTo10(reversed));
}

std::string runTimeText(std::uint32_t minutes) {
  return std::to_string(minutes / 60) + "Hours " + std::to_string(minutes % 60) + "Minutes";
}

std::optional<std::array<float, 8>> decodeReadings(std::string_view reply) {
  // A whole frame with its sixteen data bytes: two half replies never make one reading.
  if (reply.size() != kReadingsChars || !isFramed(reply)) return std::nullopt;
  std::array<float, 8> values{};
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::size_t from = kDataStart + 4 * k;
    values[k] = static_cast<float>(signedWord(frameChars(reply, from, from + 3))) / 100.0f;
  }
  return values;
}

std::string readingsText(const std::array<float, 8>& r) {
  return "charge:" + fixed(r[0], 1) + "V  " + fixed(r[1], 1) + "A\r\n" +  //
         "bat1:  " + fixed(r[2], 2) + "V  " + fixed(r[5], 2) + "A\r\n" +  //
         "bat2:  " + fixed(r[3], 2) + "V  " + fixed(r[6], 2) + "A";
}

}  // namespace qlx
