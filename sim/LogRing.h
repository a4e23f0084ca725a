#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qlx::sim {

/// Record places of the charger's log ring.
inline constexpr int kLogPlaces = 4320;

/// One ten-minute log record, values as the charger keeps them.
struct LogRecord {
  std::uint16_t number = 0xFFFF;    ///< running record number
  std::uint16_t chargerV = 0xFFFF;  ///< V x 100
  std::uint16_t current = 0xFFFF;   ///< A x 100
  std::uint16_t bat1V = 0xFFFF;     ///< V x 100
  std::uint16_t bat2V = 0xFFFF;     ///< V x 100
  std::uint16_t unused = 0xFFFF;
  bool operator==(const LogRecord&) const = default;
};

/// The log ring: records are written to places 0, 1, ... and wrap around after the last place.
class LogRing {
 public:
  /// Writes the next record at the place after the latest one.
  void append(const LogRecord& record);
  /// Total number of records ever written.
  std::uint64_t written() const { return written_; }
  /// Record count of the status reply: the count until the ring is full, afterwards the place of
  /// the latest write.
  int statusCount() const;
  /// True once the ring has been filled and written over.
  bool wrapped() const { return written_ > static_cast<std::uint64_t>(kLogPlaces); }
  /// Record at a place; a place never written reads as erased (all 0xFF).
  const LogRecord& place(int place) const { return places_[static_cast<std::size_t>(place)]; }
  /// Stores a record at a place directly (restoring a saved ring).
  void setPlace(int place, const LogRecord& record) {
    places_[static_cast<std::size_t>(place)] = record;
  }
  /// Sets the number of records ever written (restoring a saved ring).
  void setWritten(std::uint64_t written) { written_ = written; }
  /// The surviving records, oldest first.
  std::vector<LogRecord> chronological() const;

 private:
  std::array<LogRecord, kLogPlaces> places_{};
  std::uint64_t written_ = 0;
};

}  // namespace qlx::sim
