#include "datalog/OldLogStream.h"

#include "datalog/LogBlocks.h"

namespace qlx {

bool OldLogStream::add(std::string_view hex, std::vector<std::string>& rows) {
  buffer_ += hex;
  if (!started_) {
    // The head is cut only once a whole record has arrived behind it: a first read that
    // catches just the head's bytes must not be taken for a stream without records.
    if (buffer_.size() < kHeadDigits + kRecordDigits) return true;
    buffer_.erase(0, kHeadDigits);
    const std::size_t first = buffer_.find(kFirstRecord);
    if (first == std::string::npos) return false;
    buffer_.erase(0, first);
    started_ = true;
  }
  std::size_t at = 0;
  while (buffer_.size() - at >= kRecordDigits && made_ < wanted_) {
    const std::string_view record = std::string_view(buffer_).substr(at, kRecordDigits);
    rows.push_back(logRecordRow(recordNumber(record), record));
    ++made_;
    at += kRecordDigits;
  }
  buffer_.erase(0, at);
  // Records beyond the wanted ones are received but never kept.
  if (made_ >= wanted_) buffer_.clear();
  return true;
}

}  // namespace qlx
