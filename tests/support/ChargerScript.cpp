#include "tests/support/ChargerScript.h"

#include "link/HexText.h"

namespace qlx::test {

std::vector<std::uint8_t> ChargerScript::defaultProfile() {
  std::vector<std::uint8_t> b(802, 0);
  auto put16 = [&](std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
  };
  put16(4, 1200);
  put16(15, 1200);
  put16(6, 100);
  put16(26, 318);
  put16(28, 1800);
  put16(33, 10);
  put16(35 + 7, 12);
  const int stages1[] = {1440, 80, 1440, 80, 1360, 20};
  for (int i = 0; i < 6; ++i) put16(44 + 2 * static_cast<std::size_t>(i), stages1[i]);
  const int stages2[] = {1420, 50, 1350, 20};
  for (int i = 0; i < 4; ++i) put16(72 + 2 * static_cast<std::size_t>(i), stages2[i]);
  // Profile 1, transition 1: voltage above 14.2 "or" time above 240.
  b[101] = 0x02;
  put16(102, 1420);
  b[101 + 15] = 0x02;
  put16(102 + 15, 240);
  // Any-stage row 0 of profile 1 targets stage 3.
  b[275] = 0x02;
  return b;
}

Responder ChargerScript::responder() const {
  return replyTable({{"850350AA000D", model},
                     {"850357AA000D", runTime},
                     {"850359AA000D", profile.empty() ? "" : toHexText(profile)}});
}

}  // namespace qlx::test
