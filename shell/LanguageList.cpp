/*
 * Builds the start-up language list from the files in the program folder. The remembered name is
 * read first, missing files are created next, and the folder is listed last, so a newly created
 * English file already appears. Write failures do not stop the work; the first one is kept as a
 * text for the user.
 */
#include "shell/LanguageList.h"

#include "platform/Files.h"

namespace qlx {

std::string firstField(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  line.remove_prefix(i);
  if (!line.empty() && line.front() == '"') {
    const auto close = line.find('"', 1);
    // For "Deutsch",1 the closing quote is at 8, so 7 characters are taken; without a closing
    // quote the rest of the line is taken.
    return std::string(line.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  std::string value(line.substr(0, line.find(',')));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
    // Also drops the carriage return left by CRLF line ends.
    value.pop_back();
  }
  return value;
}

namespace {

// The reason a failed write gives, for a note the user sees.
std::string notWritten(const Files& files, const std::string& name) {
  const std::string why = files.writeError();
  return name + " cannot be written" + (why.empty() ? std::string{} : ": " + why) + ".";
}

}  // namespace

void ensureEnglishLang(Files& files) {
  if (!files.exists(kEnglishLangFile)) files.writeLines(kEnglishLangFile, {});
}

LanguageList prepareLanguageList(Files& files) {
  std::string remembered;
  LanguageList list;
  if (!files.exists(kDefaultLangFile)) {
    if (!files.writeLines(kDefaultLangFile, {"English"})) {
      list.notWritten = notWritten(files, kDefaultLangFile);
    }
    // Holds even when the write failed, so English can still be selected.
    remembered = "English";
  } else if (const auto lines = files.readLines(kDefaultLangFile); lines && !lines->empty()) {
    remembered = firstField(lines->front());
  }
  // The write is tried before the note is checked, so an earlier failure does not prevent it.
  if (!files.exists(kEnglishLangFile) && !files.writeLines(kEnglishLangFile, {}) &&
      list.notWritten.empty()) {
    list.notWritten = notWritten(files, kEnglishLangFile);
  }

  for (const auto& name : files.list(".lang")) {
    // The suffix ".lang" has 5 characters; a file named only that would give an empty entry.
    if (name.size() <= 5) continue;
    list.entries.push_back(name.substr(0, name.size() - 5));
    if (list.entries.back() == remembered)
      list.selected = static_cast<int>(list.entries.size()) - 1;
  }
  return list;
}

}  // namespace qlx
