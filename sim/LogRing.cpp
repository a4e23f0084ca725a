#include "sim/LogRing.h"

namespace qlx::sim {

void LogRing::append(const LogRecord& record) {
  places_[static_cast<std::size_t>(written_ % kLogPlaces)] = record;
  ++written_;
}

int LogRing::statusCount() const {
  if (!wrapped()) return static_cast<int>(written_);
  // The reader goes from two places past the latest write to the end, then from 0 up to the
  // latest write, skipping the place that is overwritten next.
  return static_cast<int>((written_ - 1) % kLogPlaces);
}

std::vector<LogRecord> LogRing::chronological() const {
  std::vector<LogRecord> out;
  if (!wrapped()) {
    out.assign(places_.begin(), places_.begin() + static_cast<std::ptrdiff_t>(written_));
    return out;
  }
  const auto next = static_cast<std::size_t>(written_ % kLogPlaces);
  out.reserve(kLogPlaces);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kLogPlaces); ++i) {
    out.push_back(places_[(next + i) % kLogPlaces]);
  }
  return out;
}

}  // namespace qlx::sim
