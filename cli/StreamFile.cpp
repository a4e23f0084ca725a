#include "cli/StreamFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "platform/StopSignals.h"

namespace qlx {

/// A temporary folder that a signal ending the program removes too.
class StreamFile::Folder {
 public:
  Folder() : entry_(dir_.isValid() ? stopSignals::removeOnSignal(dir_.path().toStdString()) : -1) {}
  ~Folder() {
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
  const std::string bytes(std::istreambuf_iterator<char>(std::cin), {});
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
  if (name != "-") return StreamFile(name, nullptr);
  auto folder = temporaryFolder();
  if (!folder) return StreamFile(name, nullptr);
  const std::string path = folder->fileIn(suffix);
  return StreamFile(path, std::move(folder));
}

bool StreamFile::flush(std::string* why) const {
  if (!isStream()) return true;
  QFile file(QString::fromStdString(path_));
  if (!file.open(QIODevice::ReadOnly)) {
    if (why != nullptr) *why = file.errorString().toStdString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  errno = 0;
  std::cout.write(bytes.constData(), bytes.size());
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0) return true;
  if (why != nullptr) *why = errno != 0 ? std::strerror(errno) : "cannot be written";
  return false;
}

}  // namespace qlx
