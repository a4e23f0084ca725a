/*
 * Opens a set of numbered ports together and serves reads and writes on each by its number. A
 * number leads either to a NetworkLine or to a local serial port with its claim, and each call
 * looks for the network line first. Bytes saved from a device that went away wait in kept_ until
 * read or closed. Each open starts by closing the whole earlier set.
 */
#include "platform/qt/QtPortProbe.h"

#include <climits>

#include "platform/NetworkAddress.h"
#include "platform/qt/DeviceClaim.h"
#include "platform/qt/LineSettings.h"

namespace qlx {

QtPortProbe::~QtPortProbe() {
  closeAll();
}

std::vector<OpenResult> QtPortProbe::open(const std::vector<int>& ports) {
  closeAll();
  std::vector<OpenResult> results;
  std::vector<std::pair<std::size_t, NetworkLine*>> connecting;
  for (const int n : ports) {
    OpenResult& result = results.emplace_back();
    result.device = serial_.deviceOf(n);
    // A number listed twice is opened once; its second entry falls through to the Missing result
    // below.
    if (const auto address = parseNetworkAddress(result.device); address && !network_.contains(n)) {
      auto& line = network_[n] = std::make_unique<NetworkLine>(*address);
      line->beginOpen();
      // Remembers the index, not the reference, because results may move as it grows. Starting
      // every connect before waiting lets them overlap: three silent hosts cost about 2 s, not 6.
      connecting.emplace_back(results.size() - 1, line.get());
      continue;
    }
    if (result.device.empty() || ports_.contains(n) || network_.contains(n)) {
      result.error = OpenError::Missing;
      result.reason = "no device stands behind Com" + std::to_string(n);
      continue;
    }
    auto port = std::make_unique<QSerialPort>();
    applyLineSettings(*port);
    auto claim = DeviceClaim::open(*port, result.device, result);
    if (!claim) continue;
    // Drops input that came in before the caller has written anything.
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
                               // Has to come before the close, which discards the port's read
                               // buffer.
                               kept_[n] += raw->readAll();
                               raw->close();
                             },
                             Qt::QueuedConnection);
                       }
                     });
    ports_[n] = std::move(port);
    claims_[n] = std::move(claim);
  }
  // The local ports are open and already receiving while the network ones connect.
  std::vector<NetworkLine*> lines;
  for (const auto& [i, line] : connecting) lines.push_back(line);
  NetworkLine::waitUntilSettled(lines);
  for (const auto& [i, line] : connecting) results[i] = line->result();
  return results;
}

QSerialPort* QtPortProbe::find(int port) {
  const auto it = ports_.find(port);
  // A port closed after an error stays in the map but counts as absent here, so writes fail while
  // its kept bytes remain readable.
  return it == ports_.end() || !it->second->isOpen() ? nullptr : it->second.get();
}

NetworkLine* QtPortProbe::findNetwork(int port) {
  const auto it = network_.find(port);
  return it == network_.end() ? nullptr : it->second.get();
}

bool QtPortProbe::write(int port, const std::vector<std::uint8_t>& bytes) {
  if (NetworkLine* line = findNetwork(port)) return line->write(bytes);
  QSerialPort* p = find(port);
  if (p == nullptr) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return p->write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

int QtPortProbe::waitingBytes(int port) {
  if (NetworkLine* line = findNetwork(port)) return line->waitingBytes();
  QSerialPort* p = find(port);
  const auto kept = kept_.find(port);
  // Both parts count: 5 kept bytes on a closed port give 5.
  const qint64 waiting =
      (p == nullptr ? 0 : p->bytesAvailable()) + (kept == kept_.end() ? 0 : kept->second.size());
  return static_cast<int>(std::min<qint64>(waiting, INT_MAX));
}

std::vector<std::uint8_t> QtPortProbe::readAll(int port) {
  if (NetworkLine* line = findNetwork(port)) return line->readAll();
  QByteArray bytes;
  if (const auto kept = kept_.find(port); kept != kept_.end()) {
    // Kept bytes are the older ones, so they go first, and are handed out once.
    bytes = kept->second;
    kept_.erase(kept);
  }
  if (QSerialPort* p = find(port)) bytes += p->readAll();
  return {bytes.begin(), bytes.end()};
}

void QtPortProbe::close(int port) {
  network_.erase(port);
  const auto it = ports_.find(port);
  if (it == ports_.end()) return;
  // Destroying the port closes it and drops a close still queued for it.
  ports_.erase(it);
  // Released after the port is gone, so the claim outlives the open device.
  claims_.erase(port);
  kept_.erase(port);
}

// Takes the first entry again each time, because close erases it from the map being walked.
void QtPortProbe::closeAll() {
  network_.clear();
  while (!ports_.empty()) close(ports_.begin()->first);
}

}  // namespace qlx
