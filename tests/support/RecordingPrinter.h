#pragma once

#include <string>
#include <vector>

#include "platform/Printer.h"
#include "tests/support/RecordingSurface.h"

namespace qlx::test {

/// A printer whose pages are recording surfaces of an A4 landscape printable area. It can be
/// told to fail at the start or at the end of a document.
class RecordingPrinter : public Printer {
 public:
  explicit RecordingPrinter(SizeMm pageSize = {287, 200}) : page_(pageSize) {}

  PrintStatus begin() override;
  Surface& page() override { return page_; }
  PrintStatus end() override;
  std::string destination() const override { return name; }

  std::string name;         ///< the printer's name, as destination() tells it
  PrintStatus beginResult;  ///< what begin() reports
  PrintStatus endResult;    ///< what end() reports
  int begun = 0;            ///< documents begun
  /// The operations of every document ended, one entry per printed page.
  std::vector<std::vector<DrawOp>> printed;
  /// The page being drawn (or the last one).
  const RecordingSurface& sheet() const { return page_; }

 private:
  RecordingSurface page_;
};

}  // namespace qlx::test
