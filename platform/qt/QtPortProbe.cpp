#include "platform/qt/QtPortProbe.h"

#include <climits>

#include "platform/qt/DeviceClaim.h"
#include "platform/qt/LineSettings.h"

namespace qlx {

QtPortProbe::~QtPortProbe() {
  closeAll();
}

std::vector<OpenResult> QtPortProbe::open(const std::vector<int>& ports) {
  closeAll();
  std::vector<OpenResult> results;
  for (const int n : ports) {
    OpenResult& result = results.emplace_back();
    result.device = serial_.deviceOf(n);
    if (result.device.empty() || ports_.contains(n)) {
      result.error = OpenError::Missing;
      result.reason = "no device stands behind Com" + std::to_string(n);
      continue;
    }
    auto port = std::make_unique<QSerialPort>();
    applyLineSettings(*port);
    auto claim = DeviceClaim::open(*port, result.device, result);
    if (!claim) continue;
    port->clear(QSerialPort::Input);
    port->clearError();
    // A device that goes away (a pty whose other end closed reads end-of-file, again on every
    // turn of the event loop) is closed once Qt's own handler has returned.
    // What came before it went away is kept: a charger may answer and then be unplugged.
    QSerialPort* raw = port.get();
    QObject::connect(raw, &QSerialPort::errorOccurred, raw,
                     [this, raw, n](QSerialPort::SerialPortError e) {
                       if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError ||
                           e == QSerialPort::WriteError) {
                         QMetaObject::invokeMethod(
                             raw,
                             [this, raw, n] {
                               kept_[n] += raw->readAll();
                               raw->close();
                             },
                             Qt::QueuedConnection);
                       }
                     });
    ports_[n] = std::move(port);
    claims_[n] = std::move(claim);
  }
  return results;
}

QSerialPort* QtPortProbe::find(int port) {
  const auto it = ports_.find(port);
  return it == ports_.end() || !it->second->isOpen() ? nullptr : it->second.get();
}

bool QtPortProbe::write(int port, const std::vector<std::uint8_t>& bytes) {
  QSerialPort* p = find(port);
  if (p == nullptr) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return p->write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

int QtPortProbe::waitingBytes(int port) {
  QSerialPort* p = find(port);
  const auto kept = kept_.find(port);
  const qint64 waiting =
      (p == nullptr ? 0 : p->bytesAvailable()) + (kept == kept_.end() ? 0 : kept->second.size());
  return static_cast<int>(std::min<qint64>(waiting, INT_MAX));
}

std::vector<std::uint8_t> QtPortProbe::readAll(int port) {
  QByteArray bytes;
  if (const auto kept = kept_.find(port); kept != kept_.end()) {
    bytes = kept->second;
    kept_.erase(kept);
  }
  if (QSerialPort* p = find(port)) bytes += p->readAll();
  return {bytes.begin(), bytes.end()};
}

void QtPortProbe::close(int port) {
  const auto it = ports_.find(port);
  if (it == ports_.end()) return;
  // Destroying the port closes it and drops a close still queued for it.
  ports_.erase(it);
  claims_.erase(port);
  kept_.erase(port);
}

void QtPortProbe::closeAll() {
  while (!ports_.empty()) close(ports_.begin()->first);
}

}  // namespace qlx
