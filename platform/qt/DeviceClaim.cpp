#include "platform/qt/DeviceClaim.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <optional>

#include "platform/StopSignals.h"

namespace qlx {

namespace {

constexpr std::string_view kInUse = "in use by another program";

/// The file Qt's serial port locks the device with: LCK.. and the path below /dev/ with "_"
/// for "/", in the first of Qt's lock folders that can be read and that holds it or can be
/// written (the order of Qt 6's serial port).
QString lockFileOf(const QString& canonicalPath) {
  QString name = canonicalPath;
  if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.prepend(QLatin1String("/LCK.."));
  const QString folders[] = {QStringLiteral("/var/lock"),
                             QStringLiteral("/etc/locks"),
                             QStringLiteral("/var/spool/locks"),
                             QStringLiteral("/var/spool/uucp"),
                             QStringLiteral("/tmp"),
                             QStringLiteral("/var/tmp"),
                             QStringLiteral("/var/lock/lockdev"),
                             QStringLiteral("/run/lock"),
                             QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
  for (const QString& folder : folders) {
    const QFileInfo info(folder);
    const QString file = folder + name;
    if (info.isReadable() && (QFile::exists(file) || info.isWritable())) return file;
  }
  return {};
}

bool isAlive(long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string processName(long pid) {
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  if (!comm.open(QIODevice::ReadOnly)) return {};
  return comm.readLine().trimmed().toStdString();
}

struct Holder {
  long pid = 0;
  std::string name;
};

std::optional<long> leadingNumber(const QByteArray& text) {
  long value = 0;
  const auto [end, error] =
      std::from_chars(text.constData(), text.constData() + text.size(), value);
  if (error != std::errc{} || end == text.constData()) return std::nullopt;
  return value;
}

/// The process a UUCP lock file names, when it still runs: Qt writes "PID\nNAME\n…", other
/// programs "     PID\n" or "PID NAME USER\n".
std::optional<Holder> lockFileHolder(const QString& file) {
  QFile lock(file);
  if (file.isEmpty() || !lock.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = lock.readAll().split('\n');
  const QList<QByteArray> first = lines.value(0).simplified().split(' ');
  const auto pid = leadingNumber(first.value(0));
  if (!pid || !isAlive(*pid)) return std::nullopt;
  Holder holder{*pid, lines.value(1).trimmed().toStdString()};
  if (holder.name.empty()) holder.name = first.value(1).toStdString();
  if (holder.name.empty()) holder.name = processName(*pid);
  return holder;
}

/// The process that holds an flock on the device, from the kernel's lock table.
std::optional<Holder> flockHolder(const std::string& path) {
  struct stat device {};
  if (::stat(path.c_str(), &device) != 0) return std::nullopt;
  QFile table(QStringLiteral("/proc/locks"));
  if (!table.open(QIODevice::ReadOnly)) return std::nullopt;
  // "1: FLOCK  ADVISORY  WRITE 4242 00:19:7 0 EOF": the device's file system (hex) and inode.
  const QByteArray where = QByteArray::number(major(device.st_dev), 16).rightJustified(2, '0') +
                           ':' +
                           QByteArray::number(minor(device.st_dev), 16).rightJustified(2, '0') +
                           ':' + QByteArray::number(static_cast<qulonglong>(device.st_ino));
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6 || fields.value(1) != "FLOCK" || fields.value(5) != where) continue;
    const auto pid = leadingNumber(fields.value(4));
    if (pid && *pid != ::getpid()) return Holder{*pid, processName(*pid)};
  }
  return std::nullopt;
}

std::string describe(const std::optional<Holder>& holder) {
  std::string text(kInUse);
  if (!holder) return text;
  text += " (PID " + std::to_string(holder->pid);
  if (!holder->name.empty()) text += ", " + holder->name;
  return text + ")";
}

}  // namespace

std::string inUseText(const std::string& canonicalPath) {
  const QString path = QString::fromStdString(canonicalPath);
  auto holder = lockFileHolder(lockFileOf(path));
  if (!holder) holder = flockHolder(canonicalPath);
  return describe(holder);
}

std::unique_ptr<DeviceClaim> DeviceClaim::open(QSerialPort& port, const std::string& device,
                                               OpenResult& result) {
  const QString given = QString::fromStdString(device);
  // One device, one claim, whatever name reaches it; a path that leads nowhere is opened as
  // given, so the failure names it.
  QString real = QFileInfo(given).canonicalFilePath();
  if (real.isEmpty()) real = given;
  const std::string realPath = real.toStdString();
  const auto busy = [&](std::string why) {
    result.error = OpenError::Busy;
    result.reason = device + ": " + why;
    return nullptr;
  };
  // Qt takes over a lock file older than half a minute that no lock of its own kind guards;
  // a live holder that wrote it is refused here first. A device that is not there is missing,
  // whoever tries it at the same time: its lock file is theirs for that moment only.
  const bool present = ::access(realPath.c_str(), F_OK) == 0;
  if (const auto holder = lockFileHolder(lockFileOf(real));
      present && holder && holder->pid != ::getpid()) {
    return busy(describe(holder));
  }
  port.setPortName(real);
  if (!port.open(QIODevice::ReadWrite)) {
    const QSerialPort::SerialPortError error = port.error();
    const std::string qtReason = port.errorString().toStdString();
    port.clearError();
    // Qt reports a lock file that another program holds as a permission error, as it does a
    // tty opened exclusively; the device itself tells what is wrong.
    const bool exists = ::access(realPath.c_str(), F_OK) == 0;
    if (error == QSerialPort::DeviceNotFoundError ||
        (error == QSerialPort::PermissionError && !exists)) {
      result.error = OpenError::Missing;
    } else if (error == QSerialPort::PermissionError &&
               ::access(realPath.c_str(), R_OK | W_OK) == 0) {
      return busy(inUseText(realPath));
    } else if (error == QSerialPort::PermissionError) {
      result.error = OpenError::PermissionDenied;
    } else {
      result.error = OpenError::Other;
    }
    result.reason = device + ": " + qtReason;
    return nullptr;
  }
  // Terminal programs claim a device with flock; so does this one, and it respects theirs.
  if (::flock(static_cast<int>(port.handle()), LOCK_EX | LOCK_NB) != 0) {
    port.close();
    port.clearError();
    return busy(inUseText(realPath));
  }
  const QString lockFile = lockFileOf(real);
  const int entry =
      QFile::exists(lockFile) ? stopSignals::removeOnSignal(lockFile.toStdString()) : -1;
  return std::unique_ptr<DeviceClaim>(new DeviceClaim(entry));
}

DeviceClaim::~DeviceClaim() {
  stopSignals::forget(signalEntry_);
}

}  // namespace qlx
