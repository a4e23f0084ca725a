#pragma once

#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qlx {

/// Message boxes of the command line: each text is kept for the command to print, questions
/// are answered No unless the command was told otherwise (nothing is overwritten unasked), and the
/// file dialogs give the file named on the command line.
class ConsoleDialogs : public Dialogs {
 public:
  void message(const std::string& text) override { messages_.push_back(text); }
  /// A note of what was done is no result and no failure: kept apart from the messages.
  void note(const std::string& text) override { notes_.push_back(text); }
  bool ask(const std::string& text) override;
  std::string saveFileName(const std::string&) override { return fileName_; }
  std::string openFileName() override { return fileName_; }
  std::string saveProfileFileName(const std::string&) override { return fileName_; }
  std::string openProfileFileName() override { return fileName_; }
  void setBusy(bool) override {}

  /// Answers every question Yes instead, for an option that says so on the command line.
  void answerYes() { answerYes_ = true; }
  /// The questions asked so far, in order.
  const std::vector<std::string>& questions() const { return questions_; }
  /// The file the file dialogs give.
  void setFileName(std::string name) { fileName_ = std::move(name); }
  /// The message box texts shown so far, in order.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
  std::vector<std::string> notes_;
  std::string fileName_;
  std::vector<std::string> questions_;
  bool answerYes_ = false;
};

}  // namespace qlx
