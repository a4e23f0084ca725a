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

}  // namespace qlx::test
