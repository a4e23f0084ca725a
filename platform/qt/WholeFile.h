#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <string>

namespace qlx {

/// The one way the programs write a file: the bytes go to a new file beside the target, every
/// write is checked as it happens (no buffer that could fail unseen at the close), the file is
/// synced and closed with its result checked, and only then does it replace the target. On any
/// failure the target stays as it was, the new file is removed, and error() holds the system's
/// reason ("No space left on device"). A target that is not a regular file (a terminal, a pipe,
/// /dev/null, /dev/full) is written directly, each write checked: a device is never replaced.
class WholeFile {
 public:
  explicit WholeFile(const QString& path);

  /// Creates the new file; false when it cannot.
  bool open();
  /// The device to write through, for writers that take one (images, PDF pages).
  QIODevice& device();
  /// Writes all the bytes; false at the first that cannot be written.
  bool write(const char* data, qint64 size);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  /// Replaces the target with the new file when every write went through; false otherwise.
  bool commit();
  /// Gives the new file up, when its writer failed: the target stays, and error() says why
  /// when a write to the device was what failed.
  void abandon();
  /// Why the file could not be written, once open, write or commit has failed.
  const std::string& error() const { return error_; }

 private:
  bool failed();

  QIODevice& target();

  QSaveFile file_;
  QFile direct_;  ///< used instead of file_ for a target that is no regular file
  bool isDirect_ = false;
  std::string error_;
};

/// Writes the bytes as the file at path through WholeFile; false and the reason in error.
bool writeWholeFile(const QString& path, const QByteArray& bytes, std::string& error);

}  // namespace qlx
