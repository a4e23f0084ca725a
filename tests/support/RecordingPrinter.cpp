/*
 * Records documents: begin() wipes the page, and a successful end() keeps its operations.
 */
#include "tests/support/RecordingPrinter.h"

namespace qlx::test {

PrintStatus RecordingPrinter::begin() {
  ++begun;
  page_.forget();
  return beginResult;
}

PrintStatus RecordingPrinter::end() {
  if (endResult.ok) printed.push_back(page_.ops());
  return endResult;
}

}  // namespace qlx::test
