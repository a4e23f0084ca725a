#pragma once

#include <string>

namespace qlx {

/// Message boxes, file dialogs and the busy pointer.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  /// A message box with one OK button.
  virtual void message(const std::string& text) = 0;
  /// A message box telling of a failure (with the warning icon where there are icons); by
  /// default a message.
  virtual void warning(const std::string& text) { message(text); }
  /// A plain note of what was done ("Saved as bench.csv"); by default a message.
  virtual void note(const std::string& text) { message(text); }
  /// A failure message that offers one action on a button of its own beside OK ("Write the
  /// copy back"); true when the user chose the action. By default a warning, and no.
  virtual bool offer(const std::string& text, [[maybe_unused]] const std::string& action) {
    warning(text);
    return false;
  }
  /// A message box with Yes and No; true for Yes.
  virtual bool ask(const std::string& text) = 0;
  /// The save dialog for a CSV file; empty when cancelled.
  virtual std::string saveFileName(const std::string& suggestedName) = 0;
  /// What the save dialog of a log gave: the path, and whether the user chose the second file
  /// type, the export with each record's date and time.
  struct LogSaveChoice {
    std::string path;
    bool exportWithTimes = false;
  };
  /// The save dialog of a log with its two file types; by default the plain CSV dialog.
  virtual LogSaveChoice saveLogFileName(const std::string& suggestedName) {
    return {saveFileName(suggestedName), false};
  }
  /// The open dialog for a CSV file; empty when cancelled.
  virtual std::string openFileName() = 0;
  /// The save dialog for a profile file (JSON); empty when cancelled.
  virtual std::string saveProfileFileName(const std::string& suggestedName) = 0;
  /// The open dialog for a profile file (JSON); empty when cancelled.
  virtual std::string openProfileFileName() = 0;
  /// Shows the busy pointer (arrow with hourglass) or the normal one.
  virtual void setBusy(bool busy) = 0;
};

}  // namespace qlx
