#include "platform/qt/WholeFile.h"

#include <QFileInfo>

namespace qlx {

namespace {

constexpr const char* kNotWritten = "the file could not be written";

}  // namespace

WholeFile::WholeFile(const QString& path) : file_(path), direct_(path) {
  const QFileInfo info(path);
  // Renaming a new file over a device would replace the device itself.
  isDirect_ = info.exists() && !info.isFile();
}

QIODevice& WholeFile::target() {
  if (isDirect_) return direct_;
  return file_;
}

QIODevice& WholeFile::device() {
  return target();
}

void WholeFile::abandon() {
  // The first reason counts: QSaveFile forgets it once it has cancelled the write.
  if (error_.empty()) {
    const bool hasError =
        isDirect_ ? direct_.error() != QFileDevice::NoError : file_.error() != QFileDevice::NoError;
    if (hasError) error_ = target().errorString().toStdString();
  }
  if (isDirect_) {
    direct_.close();
  } else {
    file_.cancelWriting();
  }
}

bool WholeFile::failed() {
  abandon();
  if (error_.empty()) error_ = kNotWritten;
  return false;
}

bool WholeFile::open() {
  // Unbuffered, so that a full disk shows at the write that meets it: a buffered write that
  // fails only at the close is one QSaveFile would still commit.
  const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
  if (!(isDirect_ ? direct_.open(mode) : file_.open(mode))) return failed();
  return true;
}

bool WholeFile::write(const char* data, qint64 size) {
  if (!error_.empty() || !target().isOpen()) return false;
  while (size > 0) {
    const qint64 written = target().write(data, size);
    if (written <= 0) return failed();
    data += written;
    size -= written;
  }
  return true;
}

bool WholeFile::commit() {
  if (!target().isOpen()) return false;
  if (isDirect_) {
    if (direct_.error() != QFileDevice::NoError) return failed();
    direct_.close();
    if (direct_.error() != QFileDevice::NoError) return failed();
    return true;
  }
  // A writer given the device may have met a failed write without saying so.
  if (file_.error() != QFileDevice::NoError) return failed();
  if (!file_.commit()) {
    if (error_.empty()) error_ = file_.errorString().toStdString();
    if (error_.empty() || error_ == "Unknown error") error_ = kNotWritten;
    return false;
  }
  return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, std::string& error) {
  WholeFile file(path);
  if (file.open() && file.write(bytes) && file.commit()) return true;
  error = file.error().empty() ? std::string(kNotWritten) : file.error();
  return false;
}

}  // namespace qlx
