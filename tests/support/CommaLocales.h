#pragma once

#include <array>
#include <locale>
#include <string>

namespace qlx::test {

/// Locales whose decimal separator is a comma.
inline constexpr std::array<const char*, 3> kCommaLocales = {"de_DE.UTF-8", "fr_FR.UTF-8",
                                                             "ru_RU.UTF-8"};
/// The locale the comma locales are compared with.
inline constexpr const char* kPointLocale = "C.UTF-8";

/// Makes the comma locales and C.UTF-8 loadable. Where the system lacks one, localedef
/// builds it once into a folder of the build tree and LOCPATH in this process's environment
/// names that folder, so the programs it starts find them too. False, with the reason in
/// *why, when a locale cannot be had.
bool provideTestLocales(std::string* why);

/// Sets LC_ALL (the C library's and the C++ global locale) for the object's lifetime.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  /// Whether the locale was set.
  bool ok() const { return ok_; }

 private:
  std::string previousC_;
  std::locale previousCpp_;
  bool ok_ = false;
};

}  // namespace qlx::test
