#pragma once

#include <cstdint>
#include <vector>

#include "platform/SerialLink.h"

namespace qlx {

/// Several serial lines open at once, each by its port number, with the line settings of
/// SerialLink::applySettings: start-up asks every listed port at the same time instead of one
/// after the other. The exchange's rule of when a reply has ended stays with the caller, which
/// polls each line on the event pump's clock.
class PortProbe {
 public:
  virtual ~PortProbe() = default;

  /// Opens each port (closing first any the probe still holds); one result per port, in the
  /// given order.
  virtual std::vector<OpenResult> open(const std::vector<int>& ports) = 0;
  /// Queues the bytes on an open port and returns at once; false when refused or not open.
  virtual bool write(int port, const std::vector<std::uint8_t>& bytes) = 0;
  /// Number of received bytes not yet read on the port; 0 when it is not open.
  virtual int waitingBytes(int port) = 0;
  /// All waiting bytes of the port in arrival order, removed from its buffer.
  virtual std::vector<std::uint8_t> readAll(int port) = 0;
  /// Closes one port; harmless when it is not open.
  virtual void close(int port) = 0;
  /// Closes every port the probe holds.
  virtual void closeAll() = 0;
};

}  // namespace qlx
