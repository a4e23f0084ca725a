/*
 * Lets code that works on named files also use standard input, standard output, devices and pipes.
 * Input from "-" is copied whole into a temporary file first; output to "-" or a special file is
 * written to a temporary file, which flush() then copies to its real target. Other names pass
 * through unchanged with no folder, and a null folder_ tells flush() there is nothing to copy. The
 * folder is shared by the copies of a StreamFile and goes with the last of them.
 */
#include "cli/StreamFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "platform/StopSignals.h"
#include "platform/TextFiles.h"

namespace qlx {

/// A temporary folder that a signal ending the program removes too.
class StreamFile::Folder {
 public:
  // Reads dir_, which is declared before entry_ and so is already made; an invalid folder is not
  // registered and leaves -1.
  Folder() : entry_(dir_.isValid() ? stopSignals::removeOnSignal(dir_.path().toStdString()) : -1) {}
  ~Folder() {
    // Removed before it is forgotten, so a signal arriving between the two steps still finds the
    // folder registered.
    dir_.remove();
    stopSignals::forget(entry_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool isValid() const { return dir_.isValid(); }
  std::string fileIn(const char* suffix) const {
    return QDir(dir_.path())
        .filePath(QStringLiteral("stream") + QLatin1String(suffix))
        .toStdString();
  }

 private:
  QTemporaryDir dir_;
  int entry_;
};

namespace {

std::shared_ptr<StreamFile::Folder> temporaryFolder() {
  auto folder = std::make_shared<StreamFile::Folder>();
  return folder->isValid() ? folder : nullptr;
}

}  // namespace

std::optional<StreamFile> StreamFile::input(const std::string& name, const char* suffix,
                                            std::string* error) {
  if (name != "-") return StreamFile(name, nullptr);
  auto folder = temporaryFolder();
  if (!folder) {
    *error = "no temporary folder for standard input";
    return std::nullopt;
  }
  const std::string path = folder->fileIn(suffix);
  // Taken up to the limit of a text input and no further: endless input ends in a refusal,
  // not in memory running out.
  std::string bytes;
  char chunk[65536];
  // Reading goes on at exactly the limit, since only one byte more shows that the input is too
  // large; at most one chunk is held beyond it.
  while (std::cin && static_cast<long long>(bytes.size()) <= kMaxTextBytes) {
    std::cin.read(chunk, sizeof chunk);
    // The last read usually falls short and sets the fail state, yet its bytes count, so gcount()
    // is used and not the chunk size.
    bytes.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
  }
  if (static_cast<long long>(bytes.size()) > kMaxTextBytes) {
    *error = "standard input is larger than 16 MB: no log or profile file is near that size";
    return std::nullopt;
  }
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    *error = "standard input cannot be kept: " + file.errorString().toStdString();
    return std::nullopt;
  }
  return StreamFile(path, std::move(folder));
}

StreamFile StreamFile::output(const std::string& name, const char* suffix) {
  // A device or a pipe is written as it stands: a file saved beside it and renamed over it
  // would put a plain file in its place.
  const QFileInfo info(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
  // A name that does not exist yet, or is a folder, is not special and passes through as given.
  const bool special = info.exists() && !info.isFile() && !info.isDir();
  if (name != "-" && !special) return StreamFile(name, nullptr);
  auto folder = temporaryFolder();
  if (!folder) return StreamFile(name, nullptr);
  const std::string path = folder->fileIn(suffix);
  // An empty target stands for standard output, which is how flush() tells it from a device.
  return StreamFile(path, std::move(folder), name == "-" ? std::string() : name);
}

// The caller must call this once the file at path_ is complete, as nothing reaches the real target
// before.
bool StreamFile::flush(std::string* error) const {
  if (folder_ == nullptr) return true;
  QFile file(QString::fromStdString(path_));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString().toStdString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (target_.empty()) {
    // Cleared so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    std::cout.write(bytes.constData(), bytes.size());
    std::cout.flush();
    // Both layers are flushed, the stream and then stdout, so bytes still held in a buffer do not
    // pass for written.
    const bool written = std::cout && std::fflush(stdout) == 0;
    if (!written && error) {
      *error = "cannot be written: " +
               std::string(errno != 0 ? std::strerror(errno) : "the bytes did not all go out");
    }
    return written;
  }
  QFile device(QString::fromLocal8Bit(target_.data(), static_cast<qsizetype>(target_.size())));
  // Unbuffered, so the count says how much the device took.
  const qint64 written =
      device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ? device.write(bytes) : -1;
  if (written == bytes.size() && device.flush()) return true;
  // A failed opening or write leaves -1, which the message shows as 0 bytes; a device that took
  // part of the data shows how much.
  if (error) {
    *error = device.errorString().toStdString() + " (" +
             std::to_string(std::max<qint64>(written, 0)) + " of " + std::to_string(bytes.size()) +
             " bytes written)";
  }
  return false;
}

}  // namespace qlx
