#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

/// Where qlxd publishes: the MQTT broker and the topics' first level.
struct BrokerConfig {
  bool tls = false;  ///< mqtts://
  std::string host;
  int port = 1883;           ///< 8883 by default with mqtts://
  std::string user;          ///< empty: no user name is sent
  std::string passwordFile;  ///< the file whose first line is the password; never the password
  int passwordFileLine = 0;  ///< where the configuration names it, for messages
  std::string caFile;        ///< mqtts:// only: the CA certificates; empty: the system's
  std::string clientId;      ///< empty: qlxd-HOSTNAME
  std::string prefix = "qlx";
  std::string discoveryPrefix = "homeassistant";
};

/// One charger qlxd watches.
struct ChargerConfig {
  std::string name;  ///< the topic level: letters, digits, '_' and '-'
  std::string port;  ///< the line, as qlxctl's --port takes a device
  int intervalSeconds = 60;
  int logEverySeconds = 86400;  ///< the log download's schedule; 0: never
  int line = 0;                 ///< the line of its section, for messages
};

/// The whole configuration file.
struct ServiceConfig {
  BrokerConfig broker;
  std::vector<ChargerConfig> chargers;
};

/// Reads a configuration:
///
///   [broker]
///   url = mqtt://broker.example:1883      ; or mqtts://
///   user = qlx                            ; optional
///   password_file = /etc/qlx/broker.pass  ; optional, needs user
///   ca_file = /etc/qlx/ca.pem             ; optional, mqtts:// only
///   client_id = qlxd-shed                 ; optional
///   prefix = qlx                          ; optional
///   discovery_prefix = homeassistant      ; optional
///
///   [charger forklift-1]
///   port = /dev/ttyUSB0                   ; a device, tcp://HOST:PORT or rfc2217://HOST:PORT
///   interval = 60                         ; seconds, or 30s, 5m, 1h
///   log = daily                           ; hourly, daily, weekly, off, or a duration
///
/// Nothing, and "line N: reason" (or the reason alone for what no line holds), when the
/// text is not such a configuration.
std::optional<ServiceConfig> parseServiceConfig(std::string_view text, std::string* error);

/// A duration "90", "90s", "5m", "2h" or "1d" in seconds; nothing for other text.
std::optional<int> parseDurationSeconds(std::string_view text);

}  // namespace qlx
