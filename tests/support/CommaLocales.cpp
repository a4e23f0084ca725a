/*
 * Makes the locales needed by tests of number formatting available and switches to one of them for
 * a scope. provideTestLocales first tries what the system has; if a locale is missing, it points
 * LOCPATH at a folder of its own and has localedef build the missing ones there under a file lock.
 * Call it before creating a ScopedLocale for one of these names, as the switch needs a locale that
 * loads. ScopedLocale changes both the C and the C++ global locale and puts them back when it is
 * destroyed.
 */
#include "tests/support/CommaLocales.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <vector>

namespace qlx::test {

namespace {

// Tries the locale through a separate object, so the locale of the running program is not changed.
bool loadable(const char* name) {
  locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (l == static_cast<locale_t>(nullptr)) return false;
  freelocale(l);
  return true;
}

std::vector<std::string> testLocales() {
  std::vector<std::string> names(kCommaLocales.begin(), kCommaLocales.end());
  names.emplace_back(kPointLocale);
  return names;
}

bool allLoadable() {
  for (const auto& name : testLocales()) {
    if (!loadable(name.c_str())) return false;
  }
  return true;
}

/// Runs localedef for "ll_CC.UTF-8" into folder; the exit status says whether it built it.
bool buildLocale(const std::string& name, const std::string& folder, std::string* why) {
  // Drops the character set: "ll_CC.UTF-8" gives the source name "ll_CC".
  const std::string source = name.substr(0, name.find('.'));
  const std::string target = folder + "/" + name;
  const pid_t child = fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    // localedef warns about the sources and still builds them: its status is 1 then.
    execlp("localedef", "localedef", "-i", source.c_str(), "-f", "UTF-8", target.c_str(),
           static_cast<char*>(nullptr));
    // 127 is above the highest status accepted below, so a localedef that cannot be started counts
    // as a failed build.
    _exit(127);
  }
  int status = 0;
  // waitpid is not reached when fork failed. Since status 1 is accepted, the LC_NUMERIC file has
  // to prove that a locale was really written.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) > 1 || !std::filesystem::exists(target + "/LC_NUMERIC")) {
    *why = "localedef could not build " + name + " (the package locales holds its sources)";
    return false;
  }
  return true;
}

}  // namespace

// The work is done once per process; later calls return the stored outcome. An empty failure means
// success, and *why is then set to the empty string.
bool provideTestLocales(std::string* why) {
  static const std::string folder = QLX_TEST_LOCALE_DIR;
  static std::string failure;
  static bool done = false;
  if (!done) {
    done = true;
    if (!allLoadable()) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      ::setenv("LOCPATH", folder.c_str(), 1);
      // Parallel test programs build the folder once: the first one holds the lock.
      const int lock = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      // flock waits here while another process is building.
      if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        failure = "cannot lock " + folder + "/.lock";
      } else {
        // By the files, not by loading: the C library remembers a locale it did not find.
        for (const auto& name : testLocales()) {
          // Built earlier, perhaps by the process that held the lock before.
          if (std::filesystem::exists(folder + "/" + name + "/LC_NUMERIC")) continue;
          if (!buildLocale(name, folder, &failure)) break;
        }
      }
      // Closing the descriptor also releases the lock, after a failed build as well.
      if (lock >= 0) ::close(lock);
      // Files that exist may still not load, so the final word comes from loading them.
      if (failure.empty() && !allLoadable()) {
        failure = "the locales built in " + folder + " do not load";
      }
    }
  }
  *why = failure;
  return failure.empty();
}

// Asking with nullptr changes nothing. The name is copied because a later setlocale call may
// overwrite the returned text.
ScopedLocale::ScopedLocale(const char* name) {
  const char* now = std::setlocale(LC_ALL, nullptr);
  previousC_ = now != nullptr ? now : "C";
  ok_ = std::setlocale(LC_ALL, name) != nullptr;
  // std::locale throws for a name it does not know, so it is tried only after the C library has
  // accepted the name.
  if (ok_) std::locale::global(std::locale(name));
}

ScopedLocale::~ScopedLocale() {
  std::setlocale(LC_ALL, previousC_.c_str());
  std::locale::global(previousCpp_);
}

}  // namespace qlx::test
