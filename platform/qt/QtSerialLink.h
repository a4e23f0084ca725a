#pragma once

#include <QSerialPort>
#include <memory>
#include <optional>

#include "platform/PortMap.h"
#include "platform/SerialLink.h"
#include "platform/qt/DeviceClaim.h"
#include "platform/qt/NetworkLine.h"
#include "platform/qt/SystemPortMap.h"

namespace qlx {

/// The serial line; ComN stands for what the port map names: a local device, over QSerialPort,
/// or a network port of a serial device server (tcp://, rfc2217://), over a NetworkLine.
class QtSerialLink : public SerialLink {
 public:
  /// Uses the map to find the device behind each port number; a map read from the system
  /// (`followsSystem`) takes in devices plugged in later at refreshPorts.
  explicit QtSerialLink(PortMap map, bool followsSystem = false);
  ~QtSerialLink() override;

  QtSerialLink(const QtSerialLink&) = delete;
  QtSerialLink& operator=(const QtSerialLink&) = delete;

  /// Records the port number for the next open.
  void selectPort(int n) override;
  /// The port number selected last (0 before any).
  int selectedPort() const override { return portNumber_; }
  /// The device the map names for port n, or empty.
  std::string deviceOf(int n) const override { return map_.device(n); }
  /// The device's path and what QSerialPortInfo knew of it at the last refreshPorts.
  PortDescription describe(int n) const override;
  /// Network for a tcp:// or rfc2217:// entry of the map, else Local.
  LineKind kindOf(int n) const override;
  /// Why the selected network line does not work; empty for a local device.
  std::string lineTrouble() const override;
  /// Adds the system's new serial devices to a map read from the system.
  void refreshPorts() override;
  /// Sets 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
  void applySettings() override;
  /// Opens the selected port's device for reading and writing with the line settings.
  OpenResult open() override;
  /// Closes the line; harmless when closed.
  void close() override;
  /// True while the device is open and has not vanished.
  bool isOpen() const override;
  /// Discards received bytes, in the driver and in Qt's own buffer.
  void clearReceive() override;
  /// Discards bytes not yet sent, in the driver and in Qt's own buffer.
  void clearSend() override;
  /// Queues the bytes; the event loop sends them.
  bool write(const std::vector<std::uint8_t>& bytes) override;
  /// Bytes received and not yet read, in Qt's buffer and in the driver's, clamped to int.
  int waitingBytes() override;
  /// All received bytes not yet read, in arrival order.
  std::vector<std::uint8_t> readAll() override;
  /// True on an open local device, whose bytes Qt is told of.
  bool tellsArrivals() const override;
  /// Sleeps in the event loop until Qt reads a byte off the line, the line goes, or `until`.
  void waitForArrival(EventPump& pump, double until) override;

  /// Places a network port (or any device) in the map at the lowest free number, or finds the
  /// number it has; nothing when all numbers are taken.
  std::optional<int> placeDevice(const std::string& device);
  /// The map the port numbers are resolved through.
  const PortMap& portMap() const { return map_; }

  /// The most bytes Qt takes off the line into its own buffer (see open()).
  static constexpr qint64 kQtReadBufferBytes = 1;

 private:
  // Bytes the driver holds that Qt has not taken yet; 0 on a line that has gone away.
  qint64 driverBytes();
  // The device went away under the open line: it counts as closed from now on.
  void lost();

  // Opens the selected network port; the line object stays while its connect waits, since
  // events run meanwhile and a handler may close the line.
  OpenResult openNetwork(const std::string& device);

  PortMap map_;
  bool followsSystem_ = false;
  // What the system knew of its devices at the last scan, read at the first description.
  mutable std::optional<SystemPortInfo> known_;
  std::unique_ptr<NetworkLine> network_;
  bool connecting_ = false;
  // A connect that failed is not tried again until the port is selected again or the line
  // closed: one connection procedure waits out the connect bound once, not at every request.
  bool networkFailed_ = false;
  QSerialPort serial_;
  std::unique_ptr<DeviceClaim> claim_;
  int portNumber_ = 0;
  // Set when the device went away under an open port (a USB adapter pulled, a pty closed);
  // the line then counts as closed so the next exchange opens it anew.
  bool vanished_ = false;
};

}  // namespace qlx
