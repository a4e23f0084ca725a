#pragma once

#include <cstdlib>
#include <string>

namespace qlx::test {

/// The folder of the built programs: QLX_BIN_DIR from the environment, else the build's own.
inline std::string binDir() {
  if (const char* dir = std::getenv("QLX_BIN_DIR"); dir != nullptr && *dir != '\0') return dir;
  return QLX_TEST_BIN_DIR;
}

}  // namespace qlx::test
