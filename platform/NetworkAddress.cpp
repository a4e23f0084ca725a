/*
 * Converts between the written form of a network port and its protocol, host and port number.
 * Parsing cuts the text from the left: scheme, then host, then port, and the first part that does
 * not fit ends it with a reason. text() puts the brackets back that parsing removed, so its result
 * can be parsed again.
 */
#include "platform/NetworkAddress.h"

#include <charconv>

namespace qlx {

namespace {

constexpr std::string_view kSeparator = "://";
constexpr std::string_view kRawScheme = "tcp";
constexpr std::string_view kRfc2217Scheme = "rfc2217";

// Folds only the ASCII letters, independent of the locale, so "TCP" matches "tcp".
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string NetworkAddress::text() const {
  const std::string_view scheme = protocol == NetworkProtocol::Raw ? kRawScheme : kRfc2217Scheme;
  // A colon in the host can only mean an IPv6 literal, which needs brackets to keep its colons
  // apart from the port's.
  const bool literal6 = host.find(':') != std::string::npos;
  return std::string(scheme) + std::string(kSeparator) + (literal6 ? "[" + host + "]" : host) +
         ":" + std::to_string(port);
}

// Looks for the separator alone, so a text with an unknown scheme still counts as a network port
// and gets its reason from parseNetworkAddress.
bool isNetworkAddress(std::string_view text) {
  return text.find(kSeparator) != std::string_view::npos;
}

std::optional<NetworkAddress> parseNetworkAddress(std::string_view text, std::string* error) {
  const auto fail = [&](std::string why) -> std::optional<NetworkAddress> {
    if (error) *error = "'" + std::string(text) + "' " + why;
    return std::nullopt;
  };
  const auto separator = text.find(kSeparator);
  if (separator == std::string_view::npos) return fail("is not SCHEME://HOST:PORT");
  NetworkAddress address;
  const std::string_view scheme = text.substr(0, separator);
  if (sameLetters(scheme, kRawScheme)) {
    address.protocol = NetworkProtocol::Raw;
  } else if (sameLetters(scheme, kRfc2217Scheme)) {
    address.protocol = NetworkProtocol::Rfc2217;
  } else {
    return fail("is neither tcp://HOST:PORT nor rfc2217://HOST:PORT");
  }
  std::string_view rest = text.substr(separator + kSeparator.size());
  std::string_view host;
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos)
      return fail("opens an IPv6 address with [ but never closes it");
    host = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
    if (rest.empty() || rest.front() != ':') return fail("names no port after the address");
    rest.remove_prefix(1);
  } else {
    // The last colon splits host from port; "::1:4001" leaves "::1" as host, whose colons show
    // that the brackets are missing.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return fail("names no port (HOST:PORT)");
    host = rest.substr(0, colon);
    if (host.find(':') != std::string_view::npos) {
      return fail("holds an IPv6 address without brackets ([::1]:4001)");
    }
    rest = rest.substr(colon + 1);
  }
  if (host.empty()) return fail("names no host");
  if (host.find_first_of("/ \t") != std::string_view::npos) return fail("names no valid host");
  unsigned port = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
  // Comparing end with the text's end refuses trailing characters such as "4001x", and the range
  // test makes the narrowing to 16 bits below lossless.
  if (ec != std::errc{} || end != rest.data() + rest.size() || port < 1 || port > 65535) {
    return fail("has no port number from 1 to 65535");
  }
  address.host = std::string(host);
  address.port = static_cast<std::uint16_t>(port);
  return address;
}

}  // namespace qlx
