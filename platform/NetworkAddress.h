#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

/// How a serial device server carries the charger's bytes over TCP.
enum class NetworkProtocol {
  Raw,      ///< tcp://: the bytes as they are
  Rfc2217,  ///< rfc2217://: telnet with the COM-port option, which also sets the far line
};

/// A network port of a serial device server: "tcp://HOST:PORT" or "rfc2217://HOST:PORT",
/// an IPv6 address in brackets ("tcp://[::1]:4001").
struct NetworkAddress {
  NetworkProtocol protocol = NetworkProtocol::Raw;
  std::string host;  ///< a name or an address literal, without brackets
  std::uint16_t port = 0;

  /// The address as the user writes it.
  std::string text() const;
};

/// True when the text names a network port rather than a device ("SCHEME://…"), well formed
/// or not.
bool isNetworkAddress(std::string_view text);

/// Parses a network port; nothing and a one-line reason when the text is not one of the two
/// forms, names no host, or its port is not 1 to 65535.
std::optional<NetworkAddress> parseNetworkAddress(std::string_view text,
                                                  std::string* error = nullptr);

}  // namespace qlx
