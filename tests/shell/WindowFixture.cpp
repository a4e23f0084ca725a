/*
 * Counts exact requests per port by comparing their hexadecimal text, so upper case matters.
 */
#include "tests/shell/WindowFixture.h"

#include "link/HexText.h"

namespace qlx::test {

int WindowFixture::requests(int port, const std::string& hex) const {
  int n = 0;
  for (const auto& [p, bytes] : serial.writes()) {
    if (p == port && toHexText(bytes) == hex) ++n;
  }
  return n;
}

}  // namespace qlx::test
