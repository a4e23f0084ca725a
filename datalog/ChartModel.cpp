#include "datalog/ChartModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "datalog/TimeOfDay.h"
#include "link/Val.h"

namespace qlx {

namespace {

// The phase search compares cell texts in double precision, so a fall of exactly 0.1 in the
// texts is not taken for more than 0.1 by the rounding of single precision. Anything that is
// not a plain decimal number reads as 0, as it does for Val.
double cellDouble(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size()) return 0.0;
  return value;
}

bool fellByMoreThanATenth(double before, double after) {
  return static_cast<float>(after - before) < -0.1f;
}

}  // namespace

int lastMinuteOfDay(std::string_view timeStamp) {
  if (timeStamp.size() < 5) return 0;
  const std::string_view clock = timeStamp.substr(timeStamp.size() - 5);
  const auto hours = static_cast<long long>(std::floor(Val(clock.substr(0, 2))));
  const auto minutes = static_cast<long long>(std::floor(Val(clock.substr(3, 2))));
  // A damaged time stamp such as "99:99" still gives a time of day, so the labels stay clocks.
  return wrapIntoDay(hours * 60 + minutes);
}

long long minutesBeforeLast(int records, int k) {
  return static_cast<long long>(kMinutesPerRecord) * (records - 1 - k);
}

int recordMinuteOfDay(int lastMinuteOfDay, int records, int k) {
  return wrapIntoDay(lastMinuteOfDay - minutesBeforeLast(records, k));
}

namespace {

// A charger's values are 16-bit hundredths, at most 655.35; a saved file may hold anything.
// The chart's scales count in whole units, so a value beyond these would overflow them or
// take minutes to count up to.
constexpr double kChartValueLimit = 1000.0;
constexpr double kChartAmpHourLimit = 1.0e6;

template <typename T>
T toChartRange(T value, double limit) {
  if (!std::isfinite(value)) return T{0};
  return static_cast<T>(std::clamp(static_cast<double>(value), -limit, limit));
}

}  // namespace

ChartData readChartData(const LogTable& table, const std::vector<float>& ampHours,
                        std::string_view timeStamp, std::string_view description) {
  ChartData data;
  const int n = std::max(0, table.rowCount() - 1);
  for (int r = 1; r <= n; ++r) {
    const auto& row = table.row(r);
    data.volts.push_back(toChartRange(Val(row[1]), kChartValueLimit));
    data.amps.push_back(toChartRange(Val(row[2]), kChartValueLimit));
    data.voltsExact.push_back(toChartRange(cellDouble(row[1]), kChartValueLimit));
    data.ampsExact.push_back(toChartRange(cellDouble(row[2]), kChartValueLimit));
    data.ampHours.push_back(toChartRange(r < static_cast<int>(ampHours.size()) ? ampHours[r] : 0.0f,
                                         kChartAmpHourLimit));
  }
  data.lastMinuteOfDay = lastMinuteOfDay(timeStamp);
  data.timeStamp = std::string(timeStamp);
  data.description = std::string(description);
  return data;
}

ChartScales computeScales(const ChartData& data) {
  float maxV = 0.0f;
  float minV = 100.0f;
  float maxI = 0.0f;
  float minI = 100.0f;
  for (int k = 0; k < data.records(); ++k) {
    maxV = std::max(maxV, data.volts[k]);
    minV = std::min(minV, data.volts[k]);
    maxI = std::max(maxI, data.amps[k]);
    minI = std::min(minI, data.amps[k]);
  }
  ChartScales s;
  const int vTop = static_cast<int>(std::round(maxV)) + 1;
  const int vBot = std::max(0, static_cast<int>(std::floor(minV)) - 1);
  int d = vTop - vBot;
  while (d > 20) d = d % 2 == 0 ? d / 2 : d + 1;
  int top = vTop;
  while ((top - vBot) % d != 0) ++top;
  s.divisions = d;
  s.vBot = static_cast<float>(vBot);
  s.vTop = static_cast<float>(top);

  const int iBot = std::max(0, static_cast<int>(std::floor(minI)) - 1);
  const int iFloor = static_cast<int>(std::floor(maxI));
  int iTop = iFloor + 1;
  while ((iTop - iBot) % d != 0 && iTop < iFloor + d) ++iTop;
  iTop = std::max(iTop, d);
  s.iBot = static_cast<float>(iBot);
  s.iTop = static_cast<float>(iTop);

  const float lastAh = data.ampHours.empty() ? 0.0f : data.ampHours.back();
  int aTop = static_cast<int>(std::nearbyint(lastAh)) + 1;
  // A log that discharges ends with negative amp-hours; the scale still needs a top above 0,
  // or its label step would be 0 and the labels would never end.
  aTop = std::max(aTop, d);
  while (aTop % d != 0) ++aTop;
  s.aTop = static_cast<float>(aTop);

  s.currentLabelStep =
      static_cast<int>(std::nearbyint(static_cast<float>(iTop) / static_cast<float>(d)));
  s.ampHourLabelStep = aTop / d;
  return s;
}

PhaseMarks findPhaseMarks(const ChartData& data) {
  PhaseMarks marks;
  if (data.records() < kPhaseMarkRecords) return marks;
  for (int k = 1; k < data.records(); ++k) {
    if (!marks.constantCurrentEnd) {
      if (fellByMoreThanATenth(data.ampsExact[k - 1], data.ampsExact[k])) {
        marks.constantCurrentEnd = k - 1;
      }
    } else if (fellByMoreThanATenth(data.voltsExact[k - 1], data.voltsExact[k])) {
      marks.constantVoltageEnd = k - 1;
      break;
    }
  }
  return marks;
}

}  // namespace qlx
