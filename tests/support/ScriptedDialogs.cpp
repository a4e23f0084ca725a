/*
 * Answers dialogs from the front of scripted queues and records the texts they were given. An
 * exhausted queue means no, or an empty file name. The file dialogs share one queue, so names must
 * be scripted in the order the dialogs will open.
 */
#include "tests/support/ScriptedDialogs.h"

namespace qlx::test {

bool ScriptedDialogs::offer(const std::string& text, const std::string& action) {
  warning(text);
  // Recorded before the script is consulted, so a declined offer is listed too.
  offers.push_back(action);
  if (takeOffers.empty()) return false;
  const bool taken = takeOffers.front();
  takeOffers.pop_front();
  return taken;
}

bool ScriptedDialogs::ask(const std::string& text) {
  questions.push_back(text);
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string ScriptedDialogs::saveFileName(const std::string&) {
  return openFileName();
}

Dialogs::LogSaveChoice ScriptedDialogs::saveLogFileName(const std::string& suggestedName) {
  return {saveFileName(suggestedName), exportWithTimes};
}

std::string ScriptedDialogs::openFileName() {
  if (fileNames.empty()) return {};
  std::string name = fileNames.front();
  fileNames.pop_front();
  return name;
}

std::string ScriptedDialogs::saveProfileFileName(const std::string& suggestedName) {
  suggestedNames.push_back(suggestedName);
  return openFileName();
}

std::string ScriptedDialogs::openProfileFileName() {
  return openFileName();
}

void ScriptedDialogs::setBusy(bool busy) {
  // Paired calls bring the depth back to 0, while busyShown only grows.
  busyDepth += busy ? 1 : -1;
  if (busy) ++busyShown;
}

}  // namespace qlx::test
