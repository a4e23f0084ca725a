#include "datalog/ChargeSummaryText.h"

#include <algorithm>
#include <array>

#include "datalog/JsonText.h"
#include "datalog/TimeOfDay.h"
#include "link/NumberText.h"

namespace qlx {

namespace {

constexpr std::size_t kColumns = 10;
using Line = std::array<std::string, kColumns>;

std::string Duration(long long minutes) {
  return std::to_string(minutes / 60) + ":" + TwoDigits(static_cast<long>(minutes % 60));
}

Line TableLine(const ChargeSpan& s) {
  return {std::string(s.name),
          std::to_string(s.firstRecord + 1) + "-" + std::to_string(s.lastRecord + 1),
          ClockText(s.startMinuteOfDay),
          ClockText(s.endMinuteOfDay),
          Duration(s.durationMinutes()),
          FixedText(s.ampHours, 2),
          FixedText(s.startVolts, 2),
          FixedText(s.startAmps, 2),
          FixedText(s.endVolts, 2),
          FixedText(s.endAmps, 2)};
}

std::string SpanJson(const ChargeSpan& s) {
  return "{\"phase\":" + JsonString(s.name) +
         ",\"first_record\":" + std::to_string(s.firstRecord + 1) +
         ",\"last_record\":" + std::to_string(s.lastRecord + 1) +
         ",\"start\":" + JsonString(ClockText(s.startMinuteOfDay)) +
         ",\"end\":" + JsonString(ClockText(s.endMinuteOfDay)) +
         ",\"start_minute\":" + std::to_string(s.startMinute) +
         ",\"end_minute\":" + std::to_string(s.endMinute) +
         ",\"duration_minutes\":" + std::to_string(s.durationMinutes()) +
         ",\"amp_hours\":" + JsonNumber(s.ampHours, 3) +
         ",\"start_volts\":" + JsonNumber(s.startVolts, 2) +
         ",\"start_amps\":" + JsonNumber(s.startAmps, 2) +
         ",\"end_volts\":" + JsonNumber(s.endVolts, 2) +
         ",\"end_amps\":" + JsonNumber(s.endAmps, 2) + "}";
}

}  // namespace

std::string SummaryTable(const ChargeSummary& summary) {
  std::vector<Line> lines{
      {"phase", "records", "start", "end", "hours", "Ah", "V start", "A start", "V end", "A end"}};
  for (const ChargeSpan& phase : summary.phases) lines.push_back(TableLine(phase));
  if (summary.total) lines.push_back(TableLine(*summary.total));
  std::array<std::size_t, kColumns> width{};
  for (const Line& line : lines) {
    for (std::size_t c = 0; c < kColumns; ++c) width[c] = std::max(width[c], line[c].size());
  }
  std::string text;
  for (const Line& line : lines) {
    std::string row;
    for (std::size_t c = 0; c < kColumns; ++c) {
      // Names to the left, numbers to the right, as a reader compares them.
      const std::string pad(width[c] - line[c].size(), ' ');
      if (c > 0) row += "  ";
      row += c == 0 ? line[c] + pad : pad + line[c];
    }
    text += row + "\n";
  }
  return text;
}

std::string SummaryJson(const ChargeSummary& summary) {
  std::string json = "{\"phases\":[";
  for (std::size_t i = 0; i < summary.phases.size(); ++i) {
    if (i > 0) json += ",";
    json += SpanJson(summary.phases[i]);
  }
  json += "],\"total\":";
  json += summary.total ? SpanJson(*summary.total) : "null";
  return json + "}";
}

}  // namespace qlx
