#include "profile/CopyPruning.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "profile/ProfileFileFormat.h"

namespace qlx {

namespace {

// A copy's name ends in its time, "-20261218-143005.json", after the model and profile; a
// second copy of the same second carries its number after the time ("-143005-2.json").
constexpr std::size_t kStampLength = 21;
constexpr std::size_t kTimeLength = kStampLength - 5;

bool isTime(std::string_view stamp) {
  if (stamp.size() != kTimeLength) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool dash = i == 0 || i == 9;
    if (dash ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  return true;
}

// Where the time begins, or npos when the name is not a copy's.
std::size_t timeAt(const std::string& name) {
  if (name.size() <= kStampLength || !name.ends_with(".json")) return std::string::npos;
  const std::string_view body(name.data(), name.size() - 5);
  if (isTime(body.substr(body.size() - kTimeLength))) return body.size() - kTimeLength;
  const std::size_t dash = body.rfind('-');
  if (dash == std::string::npos || dash + 1 == body.size() || dash < kTimeLength) {
    return std::string::npos;
  }
  for (std::size_t i = dash + 1; i < body.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(body[i]))) return std::string::npos;
  }
  return isTime(body.substr(dash - kTimeLength, kTimeLength)) ? dash - kTimeLength
                                                              : std::string::npos;
}

bool isCopyName(const std::string& name) {
  return timeAt(name) != std::string::npos;
}

std::string prefixOf(const std::string& name) {
  return name.substr(0, timeAt(name));
}

std::string stampOf(const std::string& name) {
  return name.substr(timeAt(name));
}

CalendarTime daysBefore(const CalendarTime& t, int days) {
  using namespace std::chrono;
  const year_month_day date{
      sys_days{year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}}} -
      std::chrono::days{days}};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          t.hour,
          t.minute,
          t.second};
}

}  // namespace

std::vector<std::string> copiesToPrune(const std::vector<std::string>& names,
                                       const std::string& saved, const CalendarTime& now) {
  if (!isCopyName(saved)) return {};
  const std::string prefix = prefixOf(saved);
  std::vector<std::string> same;
  for (const auto& name : names) {
    if (isCopyName(name) && prefixOf(name) == prefix) same.push_back(name);
  }
  // The stamps sort as the times do: newest first.
  std::sort(same.begin(), same.end(),
            [](const std::string& a, const std::string& b) { return stampOf(a) > stampOf(b); });
  // The cut-off in the same form as the names, so the two compare as texts.
  const std::string oldest = stampOf(copyFileName("", 1, daysBefore(now, kCopyDays)));
  std::vector<std::string> prune;
  for (std::size_t i = kCopiesKept; i < same.size(); ++i) {
    if (stampOf(same[i]) < oldest) prune.push_back(same[i]);
  }
  return prune;
}

}  // namespace qlx
