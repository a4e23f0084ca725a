/*
 * Keeps the record of one write of a profile and turns it into a single report with one message.
 * begin() clears that record, the calls made for each page add acknowledgements and reasons,
 * readBackAgrees() adds the comparison with the charger, and finish() derives the verdict. An
 * empty report_.failure is what counts as success, so a step that goes wrong has to leave a text
 * there. refuse() stands apart: it builds a report without a begin().
 */
#include "profile/ProfileWriter.h"

namespace qlx {

namespace {

constexpr const char* kFail = "Fail !";
constexpr const char* kDone = "OK !";
constexpr const char* kPageNames[] = {"general settings", "protection conditions", "charge stages",
                                      "stage conditions", "any-stage conditions"};

// Page numbers count from 1 while the names are indexed from 0; a number outside 1 to 5 is
// skipped.
std::string pageNames(const std::vector<int>& pages) {
  std::string names;
  for (int page : pages) {
    if (page >= 1 && page <= 5)
      names += (names.empty() ? "" : ", ") + std::string(kPageNames[page - 1]);
  }
  return names.empty() ? std::string("no page") : names;
}

}  // namespace

void ProfileWriter::begin(std::string profile, std::string copyPath, bool copyBack) {
  writing_ = true;
  stopRequested_ = false;
  readBackTried_ = false;
  notes_.clear();
  WriteMessage_.clear();
  report_ = {};
  report_.profile = std::move(profile);
  report_.copyPath = std::move(copyPath);
  report_.copyBack = copyBack;
}

void ProfileWriter::acknowledged(int page) {
  report_.pagesAcknowledged.push_back(page);
}

// Also makes pageFailed() true, which refused() does not do.
void ProfileWriter::failed(const std::string& why) {
  WriteMessage_ = kFail;
  if (report_.failure.empty()) report_.failure = why;
}

void ProfileWriter::refused(const std::string& why) {
  if (report_.failure.empty()) report_.failure = why;
}

bool ProfileWriter::readBackAgrees(
    const std::function<std::vector<std::string>(const ProfileStore& held)>& compare) {
  // Set before the attempt, so that a read-back that fails still counts as tried and finish() does
  // not call the write part-way.
  readBackTried_ = true;
  // Without a reader set, the result is the same as that of a read that failed.
  const std::optional<ProfileStore> held = readBack_ ? readBack_() : std::nullopt;
  if (!held) {
    // Replaces an earlier reason, unlike failed() and refused(); lastRead_ keeps the profiles of
    // the read before.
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
  // Taken over before the request is cleared, since the report outlives the write.
  report_.stopped = stopRequested_;
  stopRequested_ = false;
  // A stop alone makes the write fail. With an earlier reason, that reason stays and only the
  // stopped flag tells of the stop.
  if (report_.stopped && report_.failure.empty()) {
    report_.failure = "the write was interrupted; no further page was sent.";
  }
  report_.succeeded = report_.failure.empty();
  // Must follow the line that sets succeeded. If pages 1 and 2 were acknowledged and page 3
  // failed, no read-back was tried: partWay is true and the message names "general settings,
  // protection conditions".
  report_.partWay = !report_.succeeded && !readBackTried_;
  // One message for the whole write: the verdict, the profile and what went wrong, what the
  // charger took of a write that ended part-way, and where the copy is.
  std::string what = report_.failure;
  if (report_.partWay)
    what += " The charger acknowledged: " + pageNames(report_.pagesAcknowledged) + ".";
  std::string text;
  if (report_.copyBack && report_.succeeded) {
    text =
        std::string(kDone) + "\n" + report_.profile + " written back from the copy and read back.";
  } else if (report_.copyBack) {
    // Every page of a copy that reads back otherwise did reach the charger.
    text = std::string(kFail) + "\n" + report_.profile +
           (report_.partWay ? ": the copy could not be written back: "
                            : ": the copy was written back, but ") +
           what;
  } else {
    text = report_.succeeded
               ? std::string(kDone) + "\n" + report_.profile + " written and read back."
               : std::string(kFail) + "\n" + report_.profile + ": " + what;
  }
  for (const std::string& line : notes_) text += "\n" + line;
  if (!report_.copyBack) {
    text += "\nThe profile as read before the write is saved in " + report_.copyPath;
  } else {
    text +=
        (report_.succeeded ? "\nThe copy is in " : "\nThe copy is still in ") + report_.copyPath;
  }
  report_.text = std::move(text);
  return report_;
}

const WriteReport& ProfileWriter::refuse(std::string profile, std::string text) {
  report_ = {};
  report_.profile = std::move(profile);
  // Copied here, because the next line moves the text away. The fresh report leaves succeeded,
  // partWay and copyPath at their defaults, and the notes and WriteMessage_ are not touched.
  report_.failure = text;
  report_.text = std::move(text);
  return report_;
}

}  // namespace qlx
