#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlx {

class Files;

inline constexpr const char* kDefaultLangFile = "DefaultLang.txt";
inline constexpr const char* kEnglishLangFile = "English.lang";

/// The language list as start-up fills it: one entry per language file, the remembered
/// language selected (-1 when it has no file or cannot be read).
struct LanguageList {
  std::vector<std::string> entries;
  int selected = -1;
  /// Why a language file could not be written ("DefaultLang.txt cannot be written: …");
  /// empty when every write went through.
  std::string notWritten;
};

/// The first value of a line as delimited text input reads it: leading blanks skipped, a
/// quoted value without its quotes, an unquoted one up to a comma or the line's end.
std::string firstField(std::string_view line);
/// Creates an empty "English.lang" in the program folder when it is missing.
void ensureEnglishLang(Files& files);
/// Makes sure the settings file and the default language file exist, then lists the
/// program folder's language files with the remembered one selected. A step that fails is
/// skipped.
LanguageList prepareLanguageList(Files& files);

}  // namespace qlx
