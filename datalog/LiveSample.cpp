#include "datalog/LiveSample.h"

#include "datalog/JsonText.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

// Places in the readings reply: 0 charger V, 1 charger A, 2 bat1 V, 3 bat2 V, 5 bat1 A,
// 6 bat2 A; 4 and 7 are not shown.
constexpr LiveReading kReadings[] = {
    {"charger_V", 0, "V", "Charger voltage"}, {"charger_A", 1, "A", "Charging current"},
    {"bat1_V", 2, "V", "Battery 1 voltage"},  {"bat1_A", 5, "A", "Battery 1 current"},
    {"bat2_V", 3, "V", "Battery 2 voltage"},  {"bat2_A", 6, "A", "Battery 2 current"},
};

// The charger sends hundredths, so two decimals carry every value exactly.
constexpr int kDecimals = 2;

float valueAt(const LiveSample& sample, const LiveReading& r) {
  return (*sample.readings)[static_cast<std::size_t>(r.place)];
}

// A CSV field never holds a comma or quote of its own but the rating might one day.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::span<const LiveReading> liveReadings() {
  return kReadings;
}

std::string ratingSummary(std::string_view ratingText) {
  constexpr std::string_view kLead = "Rating : ";
  if (ratingText.starts_with(kLead)) ratingText.remove_prefix(kLead.size());
  if (ratingText.ends_with('.')) ratingText.remove_suffix(1);
  return std::string(ratingText);
}

std::string liveSampleJson(const LiveSample& sample) {
  JsonObject json;
  json.text("time", sample.time)
      .add("run_time_min",
           sample.runTimeMinutes ? std::to_string(*sample.runTimeMinutes) : std::string("null"));
  for (const LiveReading& r : kReadings) {
    json.add(r.key, sample.readings ? jsonNumber(valueAt(sample, r), kDecimals) : "null");
  }
  return json.text("model", sample.modelCode).text("rating", sample.rating).str();
}

std::string liveSampleCsvHeader() {
  std::string header = "time,run_time_min";
  for (const LiveReading& r : kReadings) header += "," + std::string(r.key);
  return header + ",model,rating";
}

std::string liveSampleCsv(const LiveSample& sample) {
  std::string line = csvField(sample.time) + ",";
  if (sample.runTimeMinutes) line += std::to_string(*sample.runTimeMinutes);
  for (const LiveReading& r : kReadings) {
    line += "," + (sample.readings ? fixedText(valueAt(sample, r), kDecimals) : std::string{});
  }
  return line + "," + csvField(sample.modelCode) + "," + csvField(sample.rating);
}

}  // namespace qlx
