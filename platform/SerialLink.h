#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/EventPump.h"

namespace qlx {

/// Why a port could not be opened.
enum class OpenError { None, Missing, Busy, PermissionDenied, Other };

/// Outcome of SerialLink::open: the device that was tried and, on failure, why.
struct OpenResult {
  OpenError error = OpenError::None;
  std::string device;  ///< the device behind the selected port, when known
  std::string reason;  ///< the platform's own description of a failure
  bool ok() const { return error == OpenError::None; }
};

/// What the system knows of the device behind a port, for a person who must find the
/// adapter: empty texts where it knows nothing (a pseudo-terminal has only its path).
struct PortDescription {
  std::string device;        ///< the device path, e.g. /dev/ttyUSB0
  std::string description;   ///< the adapter's own name, e.g. "FT232R USB UART"
  std::string manufacturer;  ///< e.g. "FTDI"
  std::string serialNumber;  ///< the adapter's serial number
};

/// What carries the line behind a port. A serial device server on the network forwards a
/// reply in bursts with gaps between them, so there the quiet polls of an exchange count from
/// the last byte received; a local device keeps the exchange exactly as it is.
enum class LineKind { Local, Network };

/// One serial line at a time, selected by port number (Com1 to Com32).
class SerialLink {
 public:
  virtual ~SerialLink() = default;

  /// Selects port n; takes effect at the next open. Only called while closed.
  virtual void selectPort(int n) = 0;
  /// The port number selected last (0 before any).
  virtual int selectedPort() const = 0;
  /// The device name behind port n, or empty when the port map has none.
  virtual std::string deviceOf(int n) const = 0;
  /// What the system knows of the device behind port n; by default only its path.
  virtual PortDescription describe(int n) const { return {deviceOf(n), {}, {}, {}}; }
  /// What carries the line behind port n.
  virtual LineKind kindOf(int /*n*/) const { return LineKind::Local; }
  /// What carries the line behind the selected port.
  LineKind kind() const { return kindOf(selectedPort()); }
  /// Why the selected line does not work, for the person who must mend it: the reason its
  /// last open failed, or why an open line was lost (a server that closed the connection);
  /// empty while it works or where the platform has nothing to add.
  virtual std::string lineTrouble() const { return {}; }
  /// Reads the system's serial devices again, for adapters plugged in since: a device already
  /// behind a port keeps its number, a new one takes the lowest free number. Does nothing
  /// where the ports were given rather than read from the system. Only called while closed.
  virtual void refreshPorts() {}
  /// Applies 9600 baud, no parity, 8 data bits, 1 stop bit, no flow control, raw bytes.
  virtual void applySettings() = 0;
  /// Opens the selected port.
  virtual OpenResult open() = 0;
  /// Closes the line; harmless when closed.
  virtual void close() = 0;
  /// True after a successful open until close.
  virtual bool isOpen() const = 0;
  /// Discards received bytes not yet read; does nothing on a closed line.
  virtual void clearReceive() = 0;
  /// Discards bytes not yet sent; does nothing on a closed line.
  virtual void clearSend() = 0;
  /// Queues the bytes for sending and returns at once; false when the platform refuses.
  virtual bool write(const std::vector<std::uint8_t>& bytes) = 0;
  /// Number of received bytes not yet read.
  virtual int waitingBytes() = 0;
  /// All waiting bytes in arrival order, removed from the buffer.
  virtual std::vector<std::uint8_t> readAll() = 0;
  /// True when waitForArrival can tell of bytes arriving on the open line.
  virtual bool tellsArrivals() const { return false; }
  /// Returns once a byte is waiting on the open line (at once when one is), or at `until` on
  /// the pump's clock, or when the line closes, letting events run meanwhile. Only called where
  /// tellsArrivals; elsewhere it only waits.
  virtual void waitForArrival(EventPump& pump, double until) { pump.waitUntil(until); }
};

}  // namespace qlx
