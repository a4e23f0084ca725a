#include "profile/CopyPruning.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "profile/ProfileFileFormat.h"

namespace qlx {

namespace {

// A copy's name ends in its time, "-20261218-143005.json", after the model and profile.
constexpr std::size_t kStampLength = 21;

bool isCopyName(const std::string& name) {
  if (name.size() <= kStampLength || !name.ends_with(".json")) return false;
  const std::string_view stamp(name.data() + name.size() - kStampLength, kStampLength - 5);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool dash = i == 0 || i == 9;
    if (dash ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  return true;
}

std::string prefixOf(const std::string& name) {
  return name.substr(0, name.size() - kStampLength);
}

std::string stampOf(const std::string& name) {
  return name.substr(name.size() - kStampLength);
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
