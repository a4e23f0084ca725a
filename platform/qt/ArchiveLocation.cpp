#include "platform/qt/ArchiveLocation.h"

#include <QDir>
#include <QStandardPaths>

namespace qlx {

std::string archiveLocation() {
  // The generic data folder, not the program's own: qlxctl's would be ~/.local/share/qlxctl.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(data).filePath(QStringLiteral("qlx/archive.sqlite")).toStdString();
}

}  // namespace qlx
