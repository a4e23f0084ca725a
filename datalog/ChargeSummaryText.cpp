/*
 * Renders a charge summary either as an aligned console table or as one JSON object. The table is
 * built in two passes, first turning each span into ten cells of text and then padding the cells
 * to the widest of their column. The JSON is joined directly from the spans. Both add 1 to the
 * record indexes, which count from 0 inside the summary.
 */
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

// Hours don't wrap at a day, unlike the clock times: 130 minutes give 2:10 and 1500 give 25:00.
std::string duration(long long minutes) {
  return std::to_string(minutes / 60) + ":" + twoDigits(static_cast<long>(minutes % 60));
}

// The cells must stay in the order of the titles in summaryTable, as only their position ties them
// together.
Line tableLine(const ChargeSpan& s) {
  return {std::string(s.name),
          std::to_string(s.firstRecord + 1) + "-" + std::to_string(s.lastRecord + 1),
          clockText(s.startMinuteOfDay),
          clockText(s.endMinuteOfDay),
          duration(s.durationMinutes()),
          fixedText(s.ampHours, 2),
          fixedText(s.startVolts, 2),
          fixedText(s.startAmps, 2),
          fixedText(s.endVolts, 2),
          fixedText(s.endAmps, 2)};
}

// Clock times are passed as strings and the minute counts are written as bare numbers, so a reader
// can calculate across midnight, where the clock starts again.
std::string spanJson(const ChargeSpan& s) {
  return "{\"phase\":" + jsonString(s.name) +
         ",\"first_record\":" + std::to_string(s.firstRecord + 1) +
         ",\"last_record\":" + std::to_string(s.lastRecord + 1) +
         ",\"start\":" + jsonString(clockText(s.startMinuteOfDay)) +
         ",\"end\":" + jsonString(clockText(s.endMinuteOfDay)) +
         ",\"start_minute\":" + std::to_string(s.startMinute) +
         ",\"end_minute\":" + std::to_string(s.endMinute) +
         ",\"duration_minutes\":" + std::to_string(s.durationMinutes()) +
         ",\"amp_hours\":" + jsonNumber(s.ampHours, 3) +
         ",\"start_volts\":" + jsonNumber(s.startVolts, 2) +
         ",\"start_amps\":" + jsonNumber(s.startAmps, 2) +
         ",\"end_volts\":" + jsonNumber(s.endVolts, 2) +
         ",\"end_amps\":" + jsonNumber(s.endAmps, 2) + "}";
}

}  // namespace

std::string summaryTable(const ChargeSummary& summary) {
  std::vector<Line> lines{
      {"phase", "records", "start", "end", "hours", "Ah", "V start", "A start", "V end", "A end"}};
  for (const ChargeSpan& phase : summary.phases) lines.push_back(tableLine(phase));
  // A log without records has no phases and no total, which leaves the header alone.
  if (summary.total) lines.push_back(tableLine(*summary.total));
  // The header line is measured too, so a column is never narrower than its title.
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
      // Two blanks go between columns only; with the last column padded on its left, no row ends
      // in filler blanks.
      if (c > 0) row += "  ";
      row += c == 0 ? line[c] + pad : pad + line[c];
    }
    text += row + "\n";
  }
  return text;
}

std::string summaryJson(const ChargeSummary& summary) {
  std::string json = "{\"phases\":[";
  for (std::size_t i = 0; i < summary.phases.size(); ++i) {
    // The comma precedes each span but the first, so no phases give a valid empty array.
    if (i > 0) json += ",";
    json += spanJson(summary.phases[i]);
  }
  json += "],\"total\":";
  json += summary.total ? spanJson(*summary.total) : "null";
  return json + "}";
}

}  // namespace qlx
