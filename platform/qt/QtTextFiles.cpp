#include "platform/qt/QtTextFiles.h"

#include <QFile>
#include <QFileInfo>

namespace qlx {

namespace {

QString qtPath(const std::string& path) {
  return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

}  // namespace

bool QtTextFiles::exists(const std::string& path) const {
  return QFileInfo(qtPath(path)).isFile();
}

bool QtTextFiles::writeLines(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error) {
  // Written in place rather than through a save file: a log is the user's data, and the lines
  // written before a failure are worth more on disk than nothing.
  QFile file(qtPath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error = file.errorString().toStdString();
    return false;
  }
  for (const auto& line : lines) {
    const auto size = static_cast<qint64>(line.size());
    if (file.write(line.data(), size) != size || file.write("\r\n", 2) != 2) {
      error = file.errorString().toStdString();
      return false;
    }
  }
  if (!file.flush()) {
    error = file.errorString().toStdString();
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}

std::optional<std::string> QtTextFiles::readText(const std::string& path,
                                                 std::string& error) const {
  QFile file(qtPath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  return data.toStdString();
}

}  // namespace qlx
