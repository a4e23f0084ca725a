#pragma once

#include <string>
#include <utility>

namespace qlx {

class Surface;

/// The outcome of a printer step: fine, or failed with a text the user can read.
struct PrintStatus {
  bool ok = true;
  std::string message;

  static PrintStatus done() { return {}; }
  static PrintStatus failed(std::string why) { return {false, std::move(why)}; }
};

/// The system's default printer, one landscape page per document.
class Printer {
 public:
  virtual ~Printer() = default;

  /// Starts a document on a landscape page measured in millimetres (origin at the top left
  /// of the printable area). The page is drawn on through page() until end().
  virtual PrintStatus begin() = 0;
  /// The page of the document begun; only valid between a successful begin() and end().
  virtual Surface& page() = 0;
  /// Ends the document and sends its page to the printer.
  virtual PrintStatus end() = 0;
  /// Where the last document went, for telling the user: the printer's name or the file's
  /// path; empty when unknown.
  virtual std::string destination() const { return {}; }
};

}  // namespace qlx
