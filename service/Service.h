#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/ChargerThread.h"
#include "service/ServiceConfig.h"

namespace qlx {

class MqttClient;

/// qlxd itself: the configuration, one ChargerThread per charger, and the broker connection
/// that publishes what they report. Lives on the Qt thread.
class Service : public QObject {
 public:
  explicit Service(std::string configPath);
  ~Service() override;

  /// Reads the configuration and starts; false and "PATH: line N: reason" when it is bad.
  bool start(std::string* error);
  /// SIGHUP: reads the configuration again and restarts the chargers with it (and the broker
  /// connection when its section changed); a bad configuration is reported and the running
  /// one kept.
  void reload();
  /// SIGTERM: stops the chargers, publishes "offline" for each and for the service, and
  /// disconnects.
  void shutdown();

  /// Reads and checks a configuration file, the password file included; the client id
  /// defaults to qlxd-HOSTNAME. Nothing and "PATH: line N: reason" when it is bad.
  static std::optional<ServiceConfig> load(const std::string& path, std::string* password,
                                           std::string* error);

 private:
  struct Charger {
    std::unique_ptr<ChargerThread> thread;
    std::optional<bool> online;  ///< what availability says; nothing before the first poll
    std::string model;           ///< the model the discovery configs name
  };

  /// The archive file of the charger of this name.
  static std::string archivePath(const std::string& name);
  bool connectBroker(std::string* error);
  void startChargers();
  void stopChargers();
  void polled(int generation, const std::string& name, const PollReport& report);
  void logged(int generation, const std::string& name, const LogReport& report);
  void publishDiscovery(const std::string& name, const std::string& model);

  std::string configPath_;
  ServiceConfig config_;
  std::string password_;
  std::unique_ptr<MqttClient> mqtt_;
  std::map<std::string, Charger> chargers_;
  // Reports of chargers stopped by a reload may still be on their way; they carry an older
  // generation and are dropped.
  int generation_ = 0;
};

}  // namespace qlx
