#pragma once

#include <QCoreApplication>
#include <QString>

#include "platform/Files.h"

namespace qlx {

/// The files of one folder, by default the program's own folder.
class QtFiles : public Files {
 public:
  /// Works in the given folder; file names are relative to it.
  explicit QtFiles(QString folder = QCoreApplication::applicationDirPath());

  /// True when the folder holds a regular file of this name.
  bool exists(const std::string& name) const override;
  /// Replaces the file with these lines, each followed by "\n"; false when it cannot be written.
  bool writeLines(const std::string& name, const std::vector<std::string>& lines) override;
  /// The file's lines without their line ends ("\n" or "\r\n"), or nothing when unreadable.
  std::optional<std::vector<std::string>> readLines(const std::string& name) const override;
  /// Names of the folder's files ending in the extension (in either letter case), in QDir's
  /// name order.
  std::vector<std::string> list(const std::string& extension) const override;

  std::string writeError() const override { return writeError_; }

  /// The folder the names are relative to.
  const QString& folder() const { return folder_; }

 private:
  QString path(const std::string& name) const;

  QString folder_;
  std::string writeError_;
};

}  // namespace qlx
