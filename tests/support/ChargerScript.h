#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FakeSerialLink.h"

namespace qlx::test {

/// What a scripted charger answers: empty texts mean no answer.
struct ChargerScript {
  std::string model = "8504601A910F0D";  // 6801
  std::string runTime = "8506672D0100009B0D";
  std::vector<std::uint8_t> profile = defaultProfile();

  /// A complete profile reply: 12 V, three stages of 14.4/14.4/13.6 V at 8/8/2 A in
  /// profile 1, two stages in profile 2.
  static std::vector<std::uint8_t> defaultProfile();
  /// The reply texts as a responder.
  Responder responder() const;
};

/// Stores a write frame (0x51 to 0x55) into a profile reply as the charger does: the values
/// at their reply offsets, the stages after the n-th cleared. Other frames change nothing.
void storeWrite(const Bytes& frame, std::vector<std::uint8_t>& profile);

/// The script's charger that acknowledges every write and stores it, so that reading the
/// profiles again gives what was written.
Responder storingResponder(ChargerScript script);

}  // namespace qlx::test
