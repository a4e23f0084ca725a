#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// Run-time reply (0x57), hexadecimal text:
//
//   byte  chars  field
//   0     1-2    0x85
//   1     3-4    length
//   2     5-6    command (0x67)
//   3-6   7-14   minutes, 32 bits, least significant byte first
//   7     15-16  checksum (not examined)
//   8     17-18  0x0D
//
// Readings reply (0x58): bytes 3-18 (chars 7-38) hold eight 16-bit signed values, most
// significant byte first, in hundredths: charger V, charger A, bat1 V, bat2 V, (unused),
// bat1 A, bat2 A, (unused).

/// The total run time in minutes, or nothing when the reply is not one whole run-time frame
/// (0x85, length 6, command 0x67, four data bytes, checksum, 0x0D; the checksum is not held).
std::optional<std::uint32_t> decodeRunTime(std::string_view reply);
/// "12Hours 5Minutes" for 725 minutes.
std::string runTimeText(std::uint32_t minutes);

/// The eight readings in volts and amperes, or nothing when the reply is not one whole frame
/// with sixteen data bytes.
std::optional<std::array<float, 8>> decodeReadings(std::string_view reply);
/// The three display lines, joined by CR LF: charge, bat1 and bat2 voltages and currents.
std::string readingsText(const std::array<float, 8>& readings);

}  // namespace qlx
