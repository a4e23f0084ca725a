/*
 * Builds the MQTT topics of a charger and of the service, and the messages that announce a charger
 * to Home Assistant. discoveryConfigs makes one message for each entry of sensors(); they all name
 * the same state topic, and each picks its own value from the JSON there.
 */
#include "service/Topics.h"

#include "datalog/JsonText.h"
#include "datalog/LiveSample.h"

namespace qlx {

namespace {

// Home Assistant's ids take letters, digits, '_' and '-'; the prefix may hold '/'.
std::string idPart(std::string text) {
  for (char& c : text) {
    if (c == '/') c = '_';
  }
  return text;
}

struct Sensor {
  std::string key;
  std::string name;
  std::string deviceClass;
  std::string unit;
  std::string stateClass;
};

std::vector<Sensor> sensors() {
  std::vector<Sensor> list{{"run_time_min", "Run time", "duration", "min", "total_increasing"}};
  for (const LiveReading& r : liveReadings()) {
    // Any unit but "V" is announced as a current, so a reading of another kind needs its own case
    // here.
    list.push_back({std::string(r.key), std::string(r.name), r.unit == "V" ? "voltage" : "current",
                    std::string(r.unit), "measurement"});
  }
  return list;
}

}  // namespace

std::string chargerTopic(const BrokerConfig& broker, const std::string& name,
                         const std::string& leaf) {
  return broker.prefix + "/" + name + "/" + leaf;
}

std::string serviceTopic(const BrokerConfig& broker) {
  // The client id keeps services that share a prefix apart.
  return broker.prefix + "/qlxd/" + broker.clientId + "/availability";
}

std::vector<Retained> discoveryConfigs(const BrokerConfig& broker, const std::string& name,
                                       const std::string& model) {
  // Prefix "site/qlx" and charger "forklift-1" give "site_qlx_forklift-1". A slash left in would
  // add a level to the discovery topic.
  const std::string node = idPart(broker.prefix) + "_" + name;
  const std::string device = "{\"identifiers\": [" + jsonString(node) +
                             "], \"name\": " + jsonString(name) +
                             ", \"model\": " + jsonString(model) + "}";
  const std::string availability =
      "[{\"topic\": " + jsonString(chargerTopic(broker, name, "availability")) +
      "}, {\"topic\": " + jsonString(serviceTopic(broker)) + "}]";
  std::vector<Retained> configs;
  for (const Sensor& s : sensors()) {
    // s.key must equal the field's name in the state JSON. It is also part of the unique_id, so
    // renaming it makes a new entity in Home Assistant.
    const std::string json =
        "{\"name\": " + jsonString(s.name) + ", \"unique_id\": " + jsonString(node + "_" + s.key) +
        ", \"state_topic\": " + jsonString(chargerTopic(broker, name, "state")) +
        ", \"value_template\": " + jsonString("{{ value_json." + s.key + " }}") +
        ", \"device_class\": " + jsonString(s.deviceClass) +
        ", \"unit_of_measurement\": " + jsonString(s.unit) +
        ", \"state_class\": " + jsonString(s.stateClass) + ", \"availability\": " + availability +
        ", \"availability_mode\": \"all\", \"device\": " + device + "}";
    configs.push_back({broker.discoveryPrefix + "/sensor/" + node + "/" + s.key + "/config", json});
  }
  return configs;
}

}  // namespace qlx
