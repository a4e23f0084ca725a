#include "platform/qt/QtSerialLink.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/NetworkAddress.h"
#include "platform/qt/DeviceClaim.h"
#include "platform/qt/LineSettings.h"
#include "platform/qt/SystemPortMap.h"

namespace qlx {

QtSerialLink::QtSerialLink(PortMap map, bool followsSystem)
    : map_(std::move(map)), followsSystem_(followsSystem) {
  // A pulled adapter gives ResourceError; a pty whose other end closed reads end-of-file,
  // which Qt reports as ReadError and then again on every turn of the event loop, so the
  // port is closed (after Qt's own handler has returned) rather than left spinning.
  QObject::connect(&serial_, &QSerialPort::errorOccurred, &serial_,
                   [this](QSerialPort::SerialPortError error) {
                     if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                         error == QSerialPort::WriteError) {
                       lost();
                     }
                   });
  applySettings();
}

void QtSerialLink::lost() {
  if (vanished_) return;
  vanished_ = true;
  // Closed once the caller (maybe Qt's own handler) has returned.
  QMetaObject::invokeMethod(
      &serial_,
      [this] {
        if (vanished_) close();
      },
      Qt::QueuedConnection);
}

QtSerialLink::~QtSerialLink() {
  close();
}

void QtSerialLink::selectPort(int n) {
  portNumber_ = n;
  networkFailed_ = false;
}

std::optional<int> QtSerialLink::placeDevice(const std::string& device) {
  if (const auto n = map_.portOf(device)) return n;
  const auto free = map_.freePort();
  if (free) map_.set(*free, device);
  return free;
}

LineKind QtSerialLink::kindOf(int n) const {
  return isNetworkAddress(map_.device(n)) ? LineKind::Network : LineKind::Local;
}

std::string QtSerialLink::lineTrouble() const {
  return network_ ? network_->trouble() : std::string{};
}

OpenResult QtSerialLink::openNetwork(const std::string& device) {
  OpenResult result;
  result.device = device;
  std::string why;
  const auto address = parseNetworkAddress(device, &why);
  if (!address) {
    result.error = OpenError::Missing;
    result.reason = why;
    return result;
  }
  if (connecting_) {
    result.error = OpenError::Busy;
    result.reason = device + ": already connecting";
    return result;
  }
  if (!network_ || network_->address().text() != address->text()) {
    network_ = std::make_unique<NetworkLine>(*address);
  }
  connecting_ = true;
  result = network_->open();
  connecting_ = false;
  networkFailed_ = !result.ok();
  return result;
}

PortDescription QtSerialLink::describe(int n) const {
  const std::string device = map_.device(n);
  if (device.empty()) return {};
  // One enumeration of the system's devices serves every entry of a scan.
  if (!known_) known_ = SystemPortInfo::read();
  return known_->describe(device);
}

void QtSerialLink::refreshPorts() {
  known_.reset();
  if (followsSystem_) map_.addDevices(systemSerialDevices());
}

void QtSerialLink::applySettings() {
  // Before an open Qt only stores these; on an open line it applies them at once.
  applyLineSettings(serial_);
}

OpenResult QtSerialLink::open() {
  OpenResult result;
  result.device = map_.device(portNumber_);
  if (isOpen()) return result;
  if (network_ && networkFailed_) return network_->result();
  if (serial_.isOpen() || network_) close();
  if (kindOf(portNumber_) == LineKind::Network) return openNetwork(result.device);
  if (result.device.empty()) {
    result.error = OpenError::Missing;
    result.reason = "no device stands behind Com" + std::to_string(portNumber_);
    return result;
  }
  // One owner per device, whatever name each opener gives it, shared with other programs.
  claim_ = DeviceClaim::open(serial_, result.device, result);
  if (!claim_) return result;
  // An open that succeeded may still have recorded an ioctl that a pty does not support.
  serial_.clearError();
  // Left to itself Qt reads the line whenever a byte comes, a wake-up of the event loop for
  // every byte or two at 9600 baud. With room for one byte Qt stops watching the line once it
  // holds one; the rest waits in the driver (a tty keeps 4 KiB), counted and read on the
  // exchange's poll ticks. Qt watches again after every read, so a hang-up between exchanges is
  // still seen.
  serial_.setReadBufferSize(kQtReadBufferBytes);
  vanished_ = false;
  return result;
}

void QtSerialLink::close() {
  networkFailed_ = false;
  if (network_) {
    network_->close();
    // A connect still waiting holds the line object; it goes at the next open.
    if (!connecting_) network_.reset();
  }
  if (serial_.isOpen()) serial_.close();
  claim_.reset();
  serial_.clearError();
  vanished_ = false;
}

bool QtSerialLink::isOpen() const {
  if (network_) return network_->isOpen();
  return serial_.isOpen() && !vanished_;
}

void QtSerialLink::clearReceive() {
  if (network_) return network_->clearReceive();
  if (!serial_.isOpen()) return;
  serial_.clear(QSerialPort::Input);
  serial_.readAll();
}

void QtSerialLink::clearSend() {
  // What a socket has queued is on its way to the server already.
  if (network_) return;
  if (!serial_.isOpen()) return;
  serial_.clear(QSerialPort::Output);
}

bool QtSerialLink::write(const std::vector<std::uint8_t>& bytes) {
  if (network_) return network_->write(bytes);
  if (!isOpen()) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return serial_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

qint64 QtSerialLink::driverBytes() {
  int count = 0;
  // A tty that has been hung up (a pty whose other end closed, a pulled adapter) refuses the
  // ioctl; Qt would learn of it only when it next reads.
  if (::ioctl(serial_.handle(), FIONREAD, &count) != 0) {
    lost();
    return 0;
  }
  return count;
}

int QtSerialLink::waitingBytes() {
  if (network_) return network_->waitingBytes();
  if (!serial_.isOpen()) return 0;
  return static_cast<int>(std::min<qint64>(serial_.bytesAvailable() + driverBytes(), INT_MAX));
}

std::vector<std::uint8_t> QtSerialLink::readAll() {
  if (network_) return network_->readAll();
  if (!serial_.isOpen()) return {};
  // Qt's byte came before those still in the driver; Qt reads no more until the event loop
  // runs again.
  const QByteArray head = serial_.readAll();
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  // Only what is waiting now: a line that never falls quiet must not keep this read going.
  const qint64 more = driverBytes();
  if (more <= 0) return bytes;
  bytes.resize(bytes.size() + static_cast<std::size_t>(more));
  const auto got =
      ::read(serial_.handle(), bytes.data() + head.size(), static_cast<std::size_t>(more));
  if (got < 0 && errno != EAGAIN && errno != EINTR) lost();
  bytes.resize(static_cast<std::size_t>(head.size()) +
               static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  return bytes;
}

bool QtSerialLink::tellsArrivals() const {
  return !network_ && isOpen();
}

void QtSerialLink::waitForArrival(EventPump& pump, double until) {
  if (!tellsArrivals()) return pump.waitUntil(until);
  if (waitingBytes() > 0) return;
  // With nothing in its buffer Qt watches the line, so the first byte ends the system's wait.
  bool arrived = false;
  const auto told =
      QObject::connect(&serial_, &QSerialPort::readyRead, [&arrived] { arrived = true; });
  pump.waitFor(until, [this, &arrived] { return arrived || !isOpen(); });
  QObject::disconnect(told);
}

}  // namespace qlx
