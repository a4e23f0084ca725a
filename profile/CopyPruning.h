#pragma once

#include <string>
#include <vector>

#include "platform/Calendar.h"

namespace qlx {

/// The copies kept of one model's profile whatever their age.
inline constexpr std::size_t kCopiesKept = 20;
/// The days a copy is kept beyond the newest kCopiesKept.
inline constexpr int kCopyDays = 90;

/// Of the names of the copies in the data folder, those to remove once the copy `saved` is
/// kept at `now`: copies of the same model and profile that are neither among the newest
/// kCopiesKept nor younger than kCopyDays days. Names of another form are never chosen.
std::vector<std::string> copiesToPrune(const std::vector<std::string>& names,
                                       const std::string& saved, const CalendarTime& now);

}  // namespace qlx
