#pragma once

#include <string>

#include "platform/Dialogs.h"

namespace qlx {

/// The dialogs of a window nobody sees: a message goes to standard error (the journal) with
/// the charger's name, every question is answered No, and every file dialog is cancelled.
class ServiceDialogs : public Dialogs {
 public:
  explicit ServiceDialogs(std::string charger) : charger_(std::move(charger)) {}

  void message(const std::string& text) override;
  bool ask(const std::string& text) override;
  std::string saveFileName(const std::string&) override { return {}; }
  std::string openFileName() override { return {}; }
  std::string saveProfileFileName(const std::string&) override { return {}; }
  std::string openProfileFileName() override { return {}; }
  void setBusy(bool) override {}

 private:
  std::string charger_;
};

}  // namespace qlx
