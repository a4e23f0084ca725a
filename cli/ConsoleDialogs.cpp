#include "cli/ConsoleDialogs.h"

#include <iostream>

namespace qlx {

bool ConsoleDialogs::ask(const std::string& text) {
  std::cerr << "qlxctl: " << text << " (answered No)" << std::endl;
  return false;
}

}  // namespace qlx
