#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qlx {

/// One poll of a charger: when it was taken, its run time and present readings (nothing where
/// the charger did not answer), and which charger it is.
struct LiveSample {
  std::string time;  ///< ISO 8601, e.g. "2026-12-18T23:40:05Z"
  std::optional<std::uint32_t> runTimeMinutes;
  /// The eight values of the readings reply, in volts and amperes, in the reply's order.
  std::optional<std::array<float, 8>> readings;
  std::string modelCode;  ///< empty when the charger sent none
  std::string rating;     ///< "12V 10A 150W", empty for an unknown model

  /// True when the charger answered at least one of the two requests.
  bool answered() const { return runTimeMinutes.has_value() || readings.has_value(); }
};

/// One of the six readings a sample carries: its key (the unit in it), its place in the
/// readings reply, its unit, and the name a person reads.
struct LiveReading {
  std::string_view key;   ///< "bat1_V"
  int place;              ///< index into LiveSample::readings
  std::string_view unit;  ///< "V" or "A"
  std::string_view name;  ///< "Battery 1 voltage"
};

/// The six readings shown on the page, in the order of the display: charger, battery 1,
/// battery 2, each voltage then current.
std::span<const LiveReading> liveReadings();

/// The rating part of the rating label: "12V 10A 150W" of "Rating : 12V 10A 150W.".
std::string ratingSummary(std::string_view ratingText);

/// The sample as one line of JSON: time, run_time_min, the six readings by key, model and
/// rating; null for a value the charger did not give.
std::string liveSampleJson(const LiveSample& sample);
/// The header line of liveSampleCsv: the same keys, comma-separated.
std::string liveSampleCsvHeader();
/// The sample as one CSV line in the header's order; an empty field where there is no value.
std::string liveSampleCsv(const LiveSample& sample);

}  // namespace qlx
