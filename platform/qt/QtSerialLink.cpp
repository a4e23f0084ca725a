#include "platform/qt/QtSerialLink.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/qt/SystemPortMap.h"

namespace qlx {

namespace {

OpenError mapOpenError(QSerialPort::SerialPortError error, const std::string& device) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return OpenError::Missing;
    case QSerialPort::PermissionError:
      // Qt takes a lock file before it opens the device and reports a lock that another
      // program holds as a permission error, as it does a tty opened exclusively; so the
      // device itself tells what is wrong: gone, ours to use (then busy), or forbidden.
      if (::access(device.c_str(), F_OK) != 0) return OpenError::Missing;
      return ::access(device.c_str(), R_OK | W_OK) == 0 ? OpenError::Busy
                                                        : OpenError::PermissionDenied;
    default:
      return OpenError::Other;
  }
}

}  // namespace

QtSerialLink::QtSerialLink(PortMap map, bool followsSystem)
    : map_(std::move(map)), followsSystem_(followsSystem) {
  // A pulled adapter gives ResourceError; a pty whose other end closed reads end-of-file,
  // which Qt reports as ReadError and then again on every turn of the event loop, so the
  // port is closed (after Qt's own handler has returned) rather than left spinning.
  QObject::connect(&serial_, &QSerialPort::errorOccurred, &serial_,
                   [this](QSerialPort::SerialPortError error) {
                     if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
                         error != QSerialPort::WriteError) {
                       return;
                     }
                     if (vanished_) return;
                     vanished_ = true;
                     QMetaObject::invokeMethod(
                         &serial_,
                         [this] {
                           if (vanished_) close();
                         },
                         Qt::QueuedConnection);
                   });
  applySettings();
}

QtSerialLink::~QtSerialLink() {
  close();
}

void QtSerialLink::selectPort(int n) {
  portNumber_ = n;
}

PortDescription QtSerialLink::describe(int n) const {
  const std::string device = map_.device(n);
  return device.empty() ? PortDescription{} : describeDevice(device);
}

void QtSerialLink::refreshPorts() {
  if (followsSystem_) map_.addDevices(systemSerialDevices());
}

void QtSerialLink::applySettings() {
  // Before an open Qt only stores these. On an open line it applies them at once, and a
  // driver that refuses one of the ioctls (a pty may answer "Invalid argument") leaves the
  // line as usable as before, so that error is dropped rather than kept as the port's state.
  serial_.setBaudRate(QSerialPort::Baud9600);
  serial_.setDataBits(QSerialPort::Data8);
  serial_.setParity(QSerialPort::NoParity);
  serial_.setStopBits(QSerialPort::OneStop);
  serial_.setFlowControl(QSerialPort::NoFlowControl);
  serial_.clearError();
}

OpenResult QtSerialLink::open() {
  OpenResult result;
  result.device = map_.device(portNumber_);
  if (isOpen()) return result;
  if (serial_.isOpen()) close();
  if (result.device.empty()) {
    result.error = OpenError::Missing;
    result.reason = "no device stands behind Com" + std::to_string(portNumber_);
    return result;
  }
  serial_.setPortName(QString::fromStdString(result.device));
  if (!serial_.open(QIODevice::ReadWrite)) {
    result.error = mapOpenError(serial_.error(), result.device);
    result.reason = result.device + ": " + serial_.errorString().toStdString();
    if (result.error == OpenError::Busy) result.reason += " (in use by another program)";
    serial_.clearError();
    return result;
  }
  // An open that succeeded may still have recorded an ioctl that a pty does not support.
  serial_.clearError();
  vanished_ = false;
  return result;
}

void QtSerialLink::close() {
  if (serial_.isOpen()) serial_.close();
  serial_.clearError();
  vanished_ = false;
}

bool QtSerialLink::isOpen() const {
  return serial_.isOpen() && !vanished_;
}

void QtSerialLink::clearReceive() {
  if (!serial_.isOpen()) return;
  serial_.clear(QSerialPort::Input);
  serial_.readAll();
}

void QtSerialLink::clearSend() {
  if (!serial_.isOpen()) return;
  serial_.clear(QSerialPort::Output);
}

bool QtSerialLink::write(const std::vector<std::uint8_t>& bytes) {
  if (!isOpen()) return false;
  const auto size = static_cast<qint64>(bytes.size());
  return serial_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

int QtSerialLink::waitingBytes() {
  if (!serial_.isOpen()) return 0;
  return static_cast<int>(std::min<qint64>(serial_.bytesAvailable(), INT_MAX));
}

std::vector<std::uint8_t> QtSerialLink::readAll() {
  if (!serial_.isOpen()) return {};
  const QByteArray data = serial_.readAll();
  return {reinterpret_cast<const std::uint8_t*>(data.constData()),
          reinterpret_cast<const std::uint8_t*>(data.constData()) + data.size()};
}

}  // namespace qlx
