/*
 * Turns a device path into one lock file in the temp folder and tries it once without waiting, so
 * a claim held elsewhere is reported at once with the holder's process id where the lock file
 * gives it.
 */
#include "platform/qt/DeviceLock.h"

#include <QDir>
#include <QFileInfo>

namespace qlx {

std::unique_ptr<DeviceLock> DeviceLock::take(const std::string& path, std::string* why) {
  const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
  if (canonical.isEmpty()) return std::unique_ptr<DeviceLock>(new DeviceLock(QString()));
  QString name = canonical;
  // /dev/ttyUSB0 becomes _dev_ttyUSB0, giving qlx_dev_ttyUSB0.lock.
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  std::unique_ptr<DeviceLock> lock(
      new DeviceLock(QDir(QDir::tempPath()).filePath(QStringLiteral("qlx") + name + ".lock")));
  // Only a holder that has died makes a lock stale, however long a download runs.
  lock->file_.setStaleLockTime(0);
  if (lock->file_.tryLock(0)) return lock;
  qint64 pid = 0;
  QString host;
  QString program;
  if (why != nullptr) {
    *why = "in use by another program";
    if (lock->file_.getLockInfo(&pid, &host, &program) && pid > 0) {
      *why += " (PID " + std::to_string(pid) + ")";
    }
  }
  return nullptr;
}

}  // namespace qlx
