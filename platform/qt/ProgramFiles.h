#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

#include "platform/Files.h"
#include "platform/qt/QtFiles.h"

namespace qlx {

/// The installed program's small files: the language files it ships in its data folder and
/// what the user chose, kept in the user's config folder. Names are read from the user's
/// folder first, then from the data folder; every write goes to the user's folder, so
/// nothing is written beside the program or into the data folder.
class InstalledFiles : public Files {
 public:
  InstalledFiles(QString dataFolder, QString userFolder);

  bool exists(const std::string& name) const override;
  /// Writes into the user's folder, making it first where it is missing.
  bool writeLines(const std::string& name, const std::vector<std::string>& lines) override;
  std::string writeError() const override {
    return writeError_.empty() ? user_.writeError() : writeError_;
  }
  std::optional<std::vector<std::string>> readLines(const std::string& name) const override;
  /// The names of both folders, each once, in name order.
  std::vector<std::string> list(const std::string& extension) const override;

 private:
  QtFiles data_;
  QtFiles user_;
  std::string writeError_;
};

/// The data folder of a program installed in PREFIX/bin: PREFIX/share/qlx, or empty when the
/// program does not stand in such a layout (it runs from its build folder, say).
QString installedDataFolder(const QString& programFolder);

/// The user's folder for the programs' small files: qlx in the user's config folder.
QString userConfigFolder();

/// The program's small files where they belong: installed, InstalledFiles over its data
/// folder and the user's config folder; anywhere else, the program's own folder, as always.
std::unique_ptr<Files> programFiles(
    const QString& programFolder = QCoreApplication::applicationDirPath());

}  // namespace qlx
