#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// The older generation's log stream (0x56), hexadecimal text: a head of 29 characters whose
// meaning is not used, then the records of 12 bytes from record 0001 on (LogBlocks.h gives
// the record layout), then the closing bytes.

/// Cuts the older generation's log stream into table rows as it arrives.
class OldLogStream {
 public:
  /// Digits before the first record that are dropped unread.
  static constexpr std::size_t kHeadDigits = 29;
  /// The first record's number, which the records are searched for after the head.
  static constexpr std::string_view kFirstRecord = "0001";

  /// A stream of which the first wanted records become rows; later ones are dropped.
  explicit OldLogStream(int wanted) : wanted_(wanted) {}

  /// Appends received text and returns the rows it completes, each with the record's own
  /// number. False when the stream holds no record 0001 after its head: it is not a log.
  bool add(std::string_view hex, std::vector<std::string>& rows);
  /// Rows made so far.
  int rows() const { return made_; }

 private:
  int wanted_;
  int made_ = 0;
  bool started_ = false;
  std::string buffer_;
};

}  // namespace qlx
