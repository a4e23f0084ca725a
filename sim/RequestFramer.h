#pragma once

#include <cstddef>
#include <optional>

#include "sim/Frames.h"

namespace qlx::sim {

/// Cuts the received byte stream into request frames.
///
/// A frame starts with 85 and is L + 3 bytes long (L the byte after the start) ending in 0D;
/// this holds for the 9-byte block request, whose last number stands in the checksum place.
/// Bytes before a start byte are dropped; a start byte whose frame does not end in 0D, or whose
/// L is out of range, is dropped and the search resumes at the next 85.
class RequestFramer {
 public:
  /// Longest L of any request (the condition writes).
  static constexpr std::size_t kMaxLength = 0x1D;

  /// Adds received bytes.
  void push(const std::uint8_t* data, std::size_t size);
  /// The next complete frame, if one has arrived.
  std::optional<Bytes> next();
  /// True while bytes of an unfinished frame are held.
  bool hasPartial() const { return !buffer_.empty(); }
  /// Drops everything held.
  void clear() { buffer_.clear(); }
  /// Bytes dropped so far as not belonging to any frame.
  std::size_t discarded() const { return discarded_; }

 private:
  Bytes buffer_;
  std::size_t discarded_ = 0;
};

}  // namespace qlx::sim
