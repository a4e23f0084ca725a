/*
 * Chooses where the program keeps its small files and, for an installed program, lays the user's
 * folder over the shipped data folder. programFiles makes the choice: without a data folder it
 * hands out a plain QtFiles on the program's own folder.
 */
#include "platform/qt/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace qlx {

namespace {

constexpr const char* kFolderName = "qlx";

}  // namespace

InstalledFiles::InstalledFiles(QString dataFolder, QString userFolder)
    : data_(std::move(dataFolder)), user_(std::move(userFolder)) {}

bool InstalledFiles::exists(const std::string& name) const {
  return user_.exists(name) || data_.exists(name);
}

bool InstalledFiles::writeLines(const std::string& name, const std::vector<std::string>& lines) {
  // An empty text here lets writeError() pass on the user folder's own error.
  writeError_.clear();
  if (!QDir().mkpath(user_.folder())) {
    writeError_ = "the folder " + user_.folder().toStdString() + " cannot be made";
    return false;
  }
  return user_.writeLines(name, lines);
}

std::optional<std::vector<std::string>> InstalledFiles::readLines(const std::string& name) const {
  // A user's file hides the shipped one entirely: if it exists but cannot be read, the result is
  // nothing, not the shipped copy.
  return user_.exists(name) ? user_.readLines(name) : data_.readLines(name);
}

std::vector<std::string> InstalledFiles::list(const std::string& extension) const {
  std::vector<std::string> names = data_.list(extension);
  const std::vector<std::string> own = user_.list(extension);
  names.insert(names.end(), own.begin(), own.end());
  // Sorting has to come first, as unique drops only equal neighbours.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

QString installedDataFolder(const QString& programFolder) {
  const QDir bin(programFolder);
  if (bin.dirName() != QLatin1String("bin")) return {};
  // /opt/x/bin leads to /opt/x/share/qlx, which counts only if that folder exists.
  const QString data = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/")) +
                                       QLatin1String(kFolderName));
  return QFileInfo(data).isDir() ? data : QString();
}

QString userConfigFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QLatin1String(kFolderName));
}

std::unique_ptr<Files> programFiles(const QString& programFolder) {
  const QString data = installedDataFolder(programFolder);
  if (data.isEmpty()) return std::make_unique<QtFiles>(programFolder);
  return std::make_unique<InstalledFiles>(data, userConfigFolder());
}

}  // namespace qlx
