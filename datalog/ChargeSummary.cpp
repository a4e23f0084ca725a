/*
 * Turns the chart's data into a summary with one span per charge phase and one for the whole log.
 * The phase marks are searched first, the spans between them become record index ranges, and each
 * range is then measured against the same arrays the chart draws. Because neighbouring ranges
 * share their boundary record, durations and amp-hours add up to the total without a gap.
 */
#include "datalog/ChargeSummary.h"

#include "datalog/AmpHours.h"

namespace qlx {

namespace {

// Needs 0 <= first <= last < records, as the indexing is unchecked. The name is kept as a view, so
// it must outlive the summary; the callers here pass string literals.
ChargeSpan span(const ChartData& data, std::string_view name, int first, int last) {
  const int n = data.records();
  const auto at = [](const std::vector<float>& values, int k) {
    return static_cast<double>(values[static_cast<std::size_t>(k)]);
  };
  ChargeSpan s;
  s.name = name;
  s.firstRecord = first;
  s.lastRecord = last;
  // The difference reduces to ten minutes per index: record 3 starts at minute 30, whatever the
  // log's length.
  s.startMinute = minutesBeforeLast(n, 0) - minutesBeforeLast(n, first);
  s.endMinute = minutesBeforeLast(n, 0) - minutesBeforeLast(n, last);
  s.startMinuteOfDay = recordMinuteOfDay(data.lastMinuteOfDay, n, first);
  s.endMinuteOfDay = recordMinuteOfDay(data.lastMinuteOfDay, n, last);
  // The cumulative amp-hours the chart draws, so the summary and the curve agree.
  s.ampHours = at(data.ampHours, last) - at(data.ampHours, first);
  s.startVolts = at(data.volts, first);
  s.startAmps = at(data.amps, first);
  s.endVolts = at(data.volts, last);
  s.endAmps = at(data.amps, last);
  return s;
}

}  // namespace

std::vector<PhaseSpan> phaseSpans(const ChartData& data) {
  if (data.records() < kPhaseMarkRecords) return {};
  const int last = data.records() - 1;
  // The search of the chart's marks moves from phase to phase; what it has not seen end
  // lasts to the end of the log.
  const PhaseMarks marks = findPhaseMarks(data);
  // A mark may be 0, when the current falls right after the first record; C.C. then covers that
  // one record and lasts 0 minutes.
  if (!marks.constantCurrentEnd) return {{"C.C.", 0, last}};
  const int cc = *marks.constantCurrentEnd;
  if (!marks.constantVoltageEnd) return {{"C.C.", 0, cc}, {"C.V.", cc, last}};
  const int cv = *marks.constantVoltageEnd;
  return {{"C.C.", 0, cc}, {"C.V.", cc, cv}, {"Float", cv, last}};
}

std::string_view phaseOfRecord(const std::vector<PhaseSpan>& spans, int k) {
  // The first match wins: with spans 0-5 and 5-12, record 5 belongs to the first.
  for (const PhaseSpan& span : spans) {
    if (k >= span.first && k <= span.last) return span.name;
  }
  return {};
}

ChargeSummary summariseCharge(const ChartData& data) {
  ChargeSummary summary;
  // Without records the last index would be -1, so total stays unset.
  if (data.records() == 0) return summary;
  for (const PhaseSpan& p : phaseSpans(data)) {
    summary.phases.push_back(span(data, p.name, p.first, p.last));
  }
  summary.total = span(data, "total", 0, data.records() - 1);
  return summary;
}

ChargeSummary summariseLog(const LogTable& table, std::string_view timeStamp) {
  return summariseCharge(readChartData(table, cumulativeAmpHours(table), timeStamp, ""));
}

}  // namespace qlx
