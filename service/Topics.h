#pragma once

#include <string>
#include <vector>

#include "service/ServiceConfig.h"

namespace qlx {

/// A retained message: its topic and payload (an empty payload deletes what the broker keeps).
struct Retained {
  std::string topic;
  std::string payload;
};

/// PREFIX/NAME/LEAF, e.g. "qlx/forklift-1/state".
std::string chargerTopic(const BrokerConfig& broker, const std::string& name,
                         const std::string& leaf);
/// The service's own availability, its last will: PREFIX/qlxd/CLIENT_ID/availability.
std::string serviceTopic(const BrokerConfig& broker);

/// The "online"/"offline" payloads of every availability topic.
inline constexpr const char* kOnline = "online";
inline constexpr const char* kOffline = "offline";

/// Home Assistant's discovery configs of one charger: one device (named after the charger,
/// with its model, "" until it is known) and a sensor for the run time and each of the six
/// readings, read from the charger's state topic, available while both the charger and the
/// service are online.
std::vector<Retained> discoveryConfigs(const BrokerConfig& broker, const std::string& name,
                                       const std::string& model);

}  // namespace qlx
