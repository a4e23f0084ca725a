#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

namespace qlx {

/// Debian's ser2net, started with a configuration of its own on free loopback ports, serving
/// one device: raw TCP, telnet with the COM-port option (RFC 2217), and for the faults raw TCP
/// on the IPv6 loopback and telnet without the option. Stopped when the object goes.
class DeviceServer {
 public:
  /// The ser2net program, or empty when it is not installed.
  static std::string program();

  /// Serves the device; running() says whether both ports came up within the bound. The raw
  /// and RFC 2217 accepters take the given ports, free ones when 0.
  explicit DeviceServer(const std::string& device, std::uint16_t rawPort = 0,
                        std::uint16_t rfc2217Port = 0);
  ~DeviceServer();
  DeviceServer(const DeviceServer&) = delete;
  DeviceServer& operator=(const DeviceServer&) = delete;

  bool running() const { return running_; }
  /// "tcp://127.0.0.1:PORT"
  std::string rawAddress() const;
  /// "rfc2217://127.0.0.1:PORT"
  std::string rfc2217Address() const;
  /// "tcp://[::1]:PORT": the raw accepter again, on the IPv6 loopback address.
  std::string ipv6Address() const;
  /// "rfc2217://127.0.0.1:PORT" of an accepter that speaks telnet without the COM-port option.
  std::string plainTelnetAddress() const;
  std::uint16_t rawPort() const { return rawPort_; }
  std::uint16_t rfc2217Port() const { return rfc2217Port_; }
  /// Ends the server; its ports refuse from then on.
  void stop();
  /// What the server wrote, for a failing test's message.
  std::string log();

 private:
  QTemporaryDir folder_;
  QProcess process_;
  std::uint16_t rawPort_ = 0;
  std::uint16_t rfc2217Port_ = 0;
  std::uint16_t ipv6Port_ = 0;
  std::uint16_t telnetPort_ = 0;
  bool running_ = false;
};

/// A free TCP port on the loopback address, as the system hands one out.
std::uint16_t freeLoopbackPort();

/// True once something listens on the loopback port (IPv4), within the bound.
bool listensWithin(std::uint16_t port, int boundMs);

}  // namespace qlx
