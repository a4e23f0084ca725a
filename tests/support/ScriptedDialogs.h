#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qlx::test {

/// Dialogs that record what was shown and answer from a script.
class ScriptedDialogs : public Dialogs {
 public:
  void message(const std::string& text) override { messages.push_back(text); }
  /// A failure is a message too, and also listed among the warnings.
  void warning(const std::string& text) override {
    messages.push_back(text);
    warnings.push_back(text);
  }
  void note(const std::string& text) override { notes.push_back(text); }
  /// A failure with an action offered: a warning, its action listed among the offers.
  bool offer(const std::string& text, const std::string& action) override;
  bool ask(const std::string& text) override;
  std::string saveFileName(const std::string& suggestedName) override;
  LogSaveChoice saveLogFileName(const std::string& suggestedName) override;
  std::string openFileName() override;
  std::string saveProfileFileName(const std::string& suggestedName) override;
  std::string openProfileFileName() override;
  void setBusy(bool busy) override;

  std::vector<std::string> messages;
  std::vector<std::string> warnings;  ///< the messages shown as failures
  std::vector<std::string> notes;     ///< plain notes of what was done
  std::vector<std::string> questions;
  std::deque<bool> answers;           ///< answers to ask(); No when empty
  std::vector<std::string> offers;    ///< the actions offered, one per offer()
  std::deque<bool> takeOffers;        ///< whether each offer is taken; not when empty
  bool exportWithTimes = false;       ///< the log's save dialog answers with the export's type
  std::deque<std::string> fileNames;  ///< answers to the file dialogs; cancel when empty
  std::vector<std::string> suggestedNames;  ///< what the save dialogs suggested
  int busyDepth = 0;                        ///< busy pointers shown minus normal pointers set
  int busyShown = 0;
};

}  // namespace qlx::test
