#include "platform/StopSignals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace qlx::stopSignals {

namespace {

// Room for a lock file of every listed port (Com1 to Com32) and a few temporary folders.
constexpr std::size_t kEntries = 40;
constexpr std::size_t kPathBytes = 4096;

// An entry goes from free to writing to set. Only one thread can take a free entry, even when
// several open devices at once, and the handler reads only the path of a set entry: plain
// memory and lock-free atomics only, as a signal handler may touch.
enum EntryState : int { kFree, kWriting, kSet };
std::array<std::array<char, kPathBytes>, kEntries> gPaths{};
std::array<std::atomic<int>, kEntries> gStates{};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> gCatching{0};
volatile std::sig_atomic_t gReceived = 0;
// The pipe behind noticeDescriptor: the handler writes a byte to its end, the event loop
// watches the other.
std::atomic<int> gNoticeRead{-1};
std::atomic<int> gNoticeWrite{-1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// Removes the files directly in a folder, then the folder; a file alone when it is none.
/// System calls only: getdents64 where readdir is not safe in a handler.
void removePath(const char* path) {
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    ::unlink(path);
    return;
  }
  alignas(8) char buffer[4096];
  for (;;) {
    const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
      unsigned short length = 0;
      std::memcpy(&length, buffer + at + 16, sizeof length);
      const char* name = buffer + at + 19;
      const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots) ::unlinkat(folder, name, 0);
      at += length;
    }
  }
  ::close(folder);
  ::rmdir(path);
}

extern "C" void onStopSignal(int signal) {
  // A second signal ends the program even while the first is being acted on.
  const bool second = gReceived != 0;
  gReceived = signal;
  if (gCatching.load() > 0 && !second) {
    if (const int notice = gNoticeWrite.load(); notice >= 0) {
      const int saved = errno;
      const char byte = 1;
      // A full pipe already tells of a signal.
      [[maybe_unused]] const auto written = ::write(notice, &byte, 1);
      errno = saved;
    }
    return;
  }
  for (std::size_t i = 0; i < kEntries; ++i) {
    if (gStates[i].load() == kSet) removePath(gPaths[i].data());
  }
  // Ended by the signal itself, so the parent learns how the program ended.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void install() {
  noticeDescriptor();
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : kSignals) sigaddset(&action.sa_mask, s);
  for (const int s : kSignals) sigaction(s, &action, nullptr);
}

int received() {
  return gReceived;
}

Catch::Catch() {
  ++gCatching;
}

Catch::~Catch() {
  --gCatching;
}

int noticeDescriptor() {
  if (gNoticeRead.load() < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    gNoticeRead.store(ends[0]);
    gNoticeWrite.store(ends[1]);
  }
  return gNoticeRead.load();
}

int removeOnSignal(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (std::size_t i = 0; i < kEntries; ++i) {
    int free = kFree;
    if (!gStates[i].compare_exchange_strong(free, kWriting)) continue;
    std::memcpy(gPaths[i].data(), path.c_str(), path.size() + 1);
    gStates[i].store(kSet);
    return static_cast<int>(i);
  }
  return -1;
}

void forget(int entry) {
  if (entry >= 0 && static_cast<std::size_t>(entry) < kEntries) {
    gStates[static_cast<std::size_t>(entry)].store(kFree);
  }
}

}  // namespace qlx::stopSignals
