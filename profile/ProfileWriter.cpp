/*
 * Gathers the outcome of one profile write into a single report and turns it into the message for
 * the user. A write opens with begin, which clears the previous report, then collects acknowledged
 * pages and a failure reason, and closes with finish, which derives the verdict and text. An empty
 * failure text is what counts as success, so each step that goes wrong has to leave one. A write
 * turned down through refuse gets its report directly, without begin or finish.
 */
#include "profile/ProfileWriter.h"

namespace qlx {

namespace {

constexpr const char* kFail = "Fail !";
constexpr const char* kDone = "OK !";
constexpr const char* kPageNames[] = {"general settings", "protection conditions", "charge stages",
                                      "stage conditions", "any-stage conditions"};

}  // namespace

void ProfileWriter::begin(std::string profile, std::string copyPath) {
  writing_ = true;
  stopRequested_ = false;
  WriteMessage_.clear();
  report_ = {};
  report_.profile = std::move(profile);
  report_.copyPath = std::move(copyPath);
}

void ProfileWriter::acknowledged(int page) {
  report_.pagesAcknowledged.push_back(page);
}

// The first reason is kept, so a follow-on error cannot hide the cause.
void ProfileWriter::failed(const std::string& why) {
  WriteMessage_ = kFail;
  if (report_.failure.empty()) report_.failure = why;
}

// Unlike failed, this leaves WriteMessage_ as it is.
void ProfileWriter::refused(const std::string& why) {
  if (report_.failure.empty()) report_.failure = why;
}

// A missing reader counts as a failed read, and lastRead_ then keeps its earlier contents. Both
// failures here replace any reason already recorded.
bool ProfileWriter::readBackAgrees(
    const std::function<std::vector<std::string>(const ProfileStore& held)>& compare) {
  const std::optional<ProfileStore> held = readBack_ ? readBack_() : std::nullopt;
  if (!held) {
    report_.failure = "the profiles could not be read back to compare with what was sent.";
    return false;
  }
  // What the charger holds now is what the next write's copy keeps.
  lastRead_ = *held;
  report_.readBackDifferences = compare(*held);
  if (report_.readBackDifferences.empty()) return true;
  report_.failure = "the charger holds other values than were sent:";
  for (const auto& line : report_.readBackDifferences) report_.failure += "\n" + line;
  return false;
}

const WriteReport& ProfileWriter::finish() {
  writing_ = false;
  report_.stopped = stopRequested_;
  stopRequested_ = false;
  if (report_.stopped && report_.failure.empty()) {
    std::string pages;
    for (int page : report_.pagesAcknowledged) {
      // Pages count from 1, so page 3 is named "charge stages"; other numbers are skipped.
      if (page >= 1 && page <= 5)
        pages += (pages.empty() ? "" : ", ") + std::string(kPageNames[page - 1]);
    }
    report_.failure =
        "the write was interrupted; no further page was sent. The charger "
        "acknowledged: " +
        (pages.empty() ? std::string("no page") : pages) + ".";
  }
  // Must follow the stop text above, or an interrupted write would count as succeeded.
  report_.succeeded = report_.failure.empty();
  // One message for the whole write: the verdict, then the profile and what went wrong.
  std::string copyLine = "\nThe profile as read before the write is saved in " + report_.copyPath;
  if (report_.stopped) {
    // A profile named "Profile 2" gives "2"; a name without digits falls back to "1".
    const std::size_t digit = report_.profile.find_last_of("0123456789");
    copyLine += "\nTo write it back: qlxctl write-profile --profile " +
                (digit == std::string::npos ? std::string("1") : report_.profile.substr(digit, 1)) +
                " --from " + report_.copyPath;
  }
  report_.text =
      report_.succeeded
          ? std::string(kDone) + "\n" + report_.profile + " written and read back." + copyLine
          : std::string(kFail) + "\n" + report_.profile + ": " + report_.failure + copyLine;
  return report_;
}

const WriteReport& ProfileWriter::refuse(std::string profile, std::string text) {
  report_ = {};
  report_.profile = std::move(profile);
  // Copied before text is moved from on the next line.
  report_.failure = text;
  report_.text = std::move(text);
  return report_;
}

}  // namespace qlx
