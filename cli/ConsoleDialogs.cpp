/*
 * Records each question, echoes it with its answer to standard error and returns that answer.
 */
#include "cli/ConsoleDialogs.h"

#include <iostream>

namespace qlx {

bool ConsoleDialogs::ask(const std::string& text) {
  questions_.push_back(text);
  std::cerr << "qlxctl: " << text << (answerYes_ ? " (answered Yes)" : " (answered No)")
            << std::endl;
  return answerYes_;
}

}  // namespace qlx
