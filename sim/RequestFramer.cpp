/*
 * Buffers received bytes and cuts them into frames by length and end byte, without testing a
 * checksum. Callers push a chunk, then call next() until it returns nothing, since one chunk can
 * complete several frames.
 */
#include "sim/RequestFramer.h"

#include <algorithm>

namespace qlx::sim {

void RequestFramer::push(const std::uint8_t* data, std::size_t size) {
  buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<Bytes> RequestFramer::next() {
  while (!buffer_.empty()) {
    const auto start = std::find(buffer_.begin(), buffer_.end(), kStartByte);
    discarded_ += static_cast<std::size_t>(start - buffer_.begin());
    buffer_.erase(buffer_.begin(), start);
    if (buffer_.size() < 2) return std::nullopt;
    const std::size_t length = buffer_[1];
    if (length < 2 || length > kMaxLength) {
      buffer_.erase(buffer_.begin());
      ++discarded_;
      continue;
    }
    // L leaves out the start, length and end bytes: L = 6 makes 9 bytes.
    const std::size_t total = length + 3;
    if (buffer_.size() < total) return std::nullopt;
    if (buffer_[total - 1] != kEndByte) {
      // Only the start byte goes, as a real frame may begin among the bytes after it.
      buffer_.erase(buffer_.begin());
      ++discarded_;
      continue;
    }
    Bytes frame(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    return frame;
  }
  return std::nullopt;
}

}  // namespace qlx::sim
