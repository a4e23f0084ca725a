/*
 * Writes messages and questions to standard error, marked with the charger's name, and refuses
 * each question without waiting.
 */
#include "service/ServiceDialogs.h"

#include <iostream>

namespace qlx {

void ServiceDialogs::message(const std::string& text) {
  std::cerr << "qlxd: " << charger_ << ": " << text << std::endl;
}

bool ServiceDialogs::ask(const std::string& text) {
  std::cerr << "qlxd: " << charger_ << ": " << text << " (answered No)" << std::endl;
  return false;
}

}  // namespace qlx
