#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form/ProfileStore.h"

namespace qlx {

/// How the last write of all pages ended, or why it sent nothing: what the window shows, and
/// what qlxctl and the tests read.
struct WriteReport {
  std::string profile;                 ///< the profile written: "Profile 1"
  std::vector<int> pagesAcknowledged;  ///< the pages (1 to 5) the charger acknowledged, in order
  /// Every written value the charger holds otherwise: "Stage 1 charging voltage: sent 14.4 V,
  /// held 14.3 V" (with the control first in qlxctl).
  std::vector<std::string> readBackDifferences;
  /// Where the profile as read before the write is kept; empty when nothing went out.
  std::string copyPath;
  std::string failure;  ///< what went wrong; empty when the write succeeded
  bool succeeded = false;
  bool stopped = false;  ///< stopped (a signal, the user) before its last page
  /// Ended before the read-back, a page refused, unanswered or not sent: the charger may hold
  /// part of what was written, and the copy is the way back.
  bool partWay = false;
  /// The write was of the copy at copyPath, taken before an earlier write, back to the charger.
  bool copyBack = false;
  std::string text;  ///< the one message shown for the write
};

/// The state of writing the profile, beside the editor: the write under way, the pages the
/// charger acknowledged, the profiles as last read (for the copy before a write and the
/// comparison after it), how the charger is read back, and the report of the last write.
class ProfileWriter {
 public:
  /// Reads both profiles from the charger again; nothing when they could not be read whole.
  using ReadBack = std::function<std::optional<ProfileStore>()>;

  void setReadBack(ReadBack readBack) { readBack_ = std::move(readBack); }
  /// The profiles as the charger last gave them.
  void setLastRead(const ProfileStore& store) { lastRead_ = store; }
  const ProfileStore& lastRead() const { return lastRead_; }

  /// True while "OK" writes all pages.
  bool writing() const { return writing_; }
  /// "Fail !" once a page was not acknowledged, until the next write of all pages begins.
  const std::string& WriteMessage() const { return WriteMessage_; }
  bool pageFailed() const { return !WriteMessage_.empty(); }

  /// Ends the write under way after the frame on the wire: no further frame goes out, and the
  /// report lists the pages the charger acknowledged and where the copy is.
  void stop() {
    if (writing_) stopRequested_ = true;
  }
  /// True once a stop was asked for during the write under way.
  bool stopRequested() const { return stopRequested_; }

  /// A write of all pages begins, the copy of the profile as last read kept at copyPath; with
  /// copyBack, the write is of that copy, back to the charger.
  void begin(std::string profile, std::string copyPath, bool copyBack = false);
  /// A line the message of the write under way carries whatever its outcome.
  void note(std::string line) { notes_.push_back(std::move(line)); }
  /// The charger acknowledged a page.
  void acknowledged(int page);
  /// A page was not acknowledged, or not sent for the reason given; the first reason stays.
  void failed(const std::string& why);
  /// A page refused its own entries before anything of it was sent.
  void refused(const std::string& why);
  /// Reads the charger back after the pages and compares; true when it holds what was sent.
  /// The differences come from `compare`, given what the charger holds now.
  bool readBackAgrees(
      const std::function<std::vector<std::string>(const ProfileStore& held)>& compare);
  /// The write of all pages ends; its report, with the message to show.
  const WriteReport& finish();
  /// A write refused before anything went out, with the message shown.
  const WriteReport& refuse(std::string profile, std::string text);

  const WriteReport& report() const { return report_; }

 private:
  ReadBack readBack_;
  ProfileStore lastRead_ = ProfileStore::initial();
  bool writing_ = false;
  bool stopRequested_ = false;
  bool readBackTried_ = false;
  std::vector<std::string> notes_;
  std::string WriteMessage_;
  WriteReport report_;
};

}  // namespace qlx
