/*
 * Runs one polling thread for each configured charger and publishes their reports through a single
 * MQTT client. The threads hand their reports over as queued calls, so the charger map and the
 * client are used on the service's own thread alone. Each report carries the generation it was
 * started under, and stopping the chargers raises that number, so late reports are dropped.
 * reload() keeps the client and what is known of the chargers unless the broker settings or the
 * password changed.
 */
#include "service/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QStandardPaths>
#include <QSysInfo>
#include <iostream>

#include "service/MqttClient.h"
#include "service/Topics.h"

namespace qlx {

namespace {

// SIGTERM waits this long for the broker to take the last messages.
constexpr int kFinishBoundMs = 3000;

// passwordFileLine is left out, since a line that moved in the file needs no new connection. The
// password itself is compared by reload().
bool sameBroker(const BrokerConfig& a, const BrokerConfig& b) {
  return a.tls == b.tls && a.host == b.host && a.port == b.port && a.user == b.user &&
         a.passwordFile == b.passwordFile && a.caFile == b.caFile && a.clientId == b.clientId &&
         a.prefix == b.prefix && a.discoveryPrefix == b.discoveryPrefix;
}

// The code "A" with the rating "B" gives "A (B)", and "A" alone without a rating. An empty result
// means an unknown model, which polled() ignores.
std::string modelText(const LiveSample& sample) {
  if (sample.modelCode.empty()) return {};
  return sample.rating.empty() ? sample.modelCode : sample.modelCode + " (" + sample.rating + ")";
}

}  // namespace

Service::Service(std::string configPath) : configPath_(std::move(configPath)) {}

Service::~Service() {
  stopChargers();
}

// Changes no member, so a reload that fails here leaves the running configuration as it was.
std::optional<ServiceConfig> Service::load(const std::string& path, std::string* password,
                                           std::string* error) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    *error = path + ": cannot be read: " + file.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray text = file.readAll();
  std::string reason;
  auto config = parseServiceConfig(
      std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &reason);
  if (!config) {
    *error = path + ": " + reason;
    return std::nullopt;
  }
  BrokerConfig& b = config->broker;
  // A broker drops the older of two connections with the same client id, so the default takes in
  // the host's name to keep machines apart.
  if (b.clientId.empty()) b.clientId = "qlxd-" + QSysInfo::machineHostName().toStdString();
  password->clear();
  if (!b.passwordFile.empty()) {
    QFile secret(QString::fromStdString(b.passwordFile));
    if (!secret.open(QIODevice::ReadOnly)) {
      *error = path + ": line " + std::to_string(b.passwordFileLine) + ": password_file " +
               b.passwordFile + " cannot be read: " + secret.errorString().toStdString();
      return std::nullopt;
    }
    // The first line is the password; its line end is not part of it.
    *password = secret.readLine().toStdString();
    // Only line ends are cut; a blank before them stays part of the password.
    while (!password->empty() && (password->back() == '\n' || password->back() == '\r')) {
      password->pop_back();
    }
  }
  return config;
}

bool Service::start(std::string* error) {
  auto config = load(configPath_, &password_, error);
  if (!config) return false;
  config_ = std::move(*config);
  if (!connectBroker(error)) return false;
  startChargers();
  return true;
}

bool Service::connectBroker(std::string* error) {
  mqtt_ = std::make_unique<MqttClient>(config_.broker, password_, this);
  return mqtt_->start(error);
}

void Service::startChargers() {
  // Qt fills its caches of the program's path and folder on first use without a lock, and
  // every charger thread reads the folder while it builds its window; filled here, on this
  // thread, the charger threads only read them.
  QCoreApplication::applicationDirPath();
  ++generation_;
  const int generation = generation_;
  for (const ChargerConfig& c : config_.chargers) {
    const std::string name = c.name;
    // Runs on the charger's thread, so it only posts a copy of the report, with the generation and
    // name it belongs to.
    auto polledHere = [this, generation, name](const PollReport& report) {
      QMetaObject::invokeMethod(
          this, [this, generation, name, report] { polled(generation, name, report); },
          Qt::QueuedConnection);
    };
    auto loggedHere = [this, generation, name](const LogReport& report) {
      QMetaObject::invokeMethod(
          this, [this, generation, name, report] { logged(generation, name, report); },
          Qt::QueuedConnection);
    };
    // reload() may have kept this entry with its model and last availability. A new entry has no
    // model yet, so its discovery goes out without one and is sent again when a poll finds it.
    Charger& charger = chargers_[name];
    charger.thread = std::make_unique<ChargerThread>(c, archivePath(name), polledHere, loggedHere);
    publishDiscovery(name, charger.model);
    charger.thread->start();
  }
  std::cerr << "qlxd: watching " << config_.chargers.size() << " charger"
            << (config_.chargers.size() == 1 ? "" : "s") << std::endl;
}

// The name picks the file, so a renamed charger starts a new archive.
std::string Service::archivePath(const std::string& name) {
  // The service's own data folder: under systemd its state folder (XDG_DATA_HOME=/var/lib).
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(folder)
      .filePath(QStringLiteral("archive/%1.sqlite").arg(QString::fromStdString(name)))
      .toStdString();
}

void Service::stopChargers() {
  // All are asked at once, so the longest exchange under way bounds the wait.
  for (auto& [name, charger] : chargers_) {
    if (charger.thread) charger.thread->stop();
  }
  for (auto& [name, charger] : chargers_) {
    if (charger.thread) charger.thread->wait();
    // The map entry itself stays, as reload() and shutdown() still need the names.
    charger.thread.reset();
  }
  // What the stopped threads reported last may still be queued; it is dropped.
  ++generation_;
}

void Service::publishDiscovery(const std::string& name, const std::string& model) {
  for (const Retained& m : discoveryConfigs(config_.broker, name, model)) {
    mqtt_->retain(m.topic, m.payload);
  }
}

void Service::polled(int generation, const std::string& name, const PollReport& report) {
  // A report started under generation 1 finds the counter at 2 after a stop and at 3 after the
  // restart, and is dropped either way.
  if (generation != generation_) return;
  const auto it = chargers_.find(name);
  if (it == chargers_.end() || !it->second.thread) return;
  Charger& charger = it->second;
  if (report.online) {
    const std::string model = modelText(report.sample);
    if (model != charger.model && !model.empty()) {
      charger.model = model;
      publishDiscovery(name, model);
    }
    // Sent for answered polls alone: the last state stays on the broker while the charger is away,
    // and the availability tells that it is gone.
    mqtt_->retain(chargerTopic(config_.broker, name, "state"), liveSampleJson(report.sample));
  }
  // An empty optional differs from both true and false, so the first report always publishes the
  // availability. It is logged only if the charger did not answer; after that, every change is
  // logged.
  if (charger.online != report.online) {
    if (charger.online.has_value() || !report.online) {
      std::cerr << "qlxd: " << name << " (" << it->second.thread->config().port << ") "
                << (report.online ? "answers again" : "does not answer") << std::endl;
    }
    charger.online = report.online;
    mqtt_->retain(chargerTopic(config_.broker, name, "availability"),
                  report.online ? kOnline : kOffline);
  }
}

void Service::logged(int generation, const std::string& name, const LogReport& report) {
  if (generation != generation_) return;
  mqtt_->retain(chargerTopic(config_.broker, name, "log"), report.json);
}

void Service::reload() {
  std::string error;
  std::string password;
  auto config = load(configPath_, &password, &error);
  if (!config) {
    std::cerr << "qlxd: configuration not reloaded, the running one stays: " << error << std::endl;
    return;
  }
  stopChargers();
  // The password can change while the path of its file stays the same.
  const bool brokerChanged = !sameBroker(config->broker, config_.broker) || password != password_;
  // A charger that is no longer configured leaves Home Assistant with its discovery configs.
  std::map<std::string, Charger> kept;
  for (auto& [name, charger] : chargers_) {
    const bool stays = std::any_of(config->chargers.begin(), config->chargers.end(),
                                   [&](const ChargerConfig& c) { return c.name == name; });
    // A new client starts with an empty store. With a changed broker even a charger that stays
    // loses its entry, so that its next report counts as the first and publishes the availability
    // again.
    if (stays && !brokerChanged) {
      kept[name] = std::move(charger);
      continue;
    }
    // config_ is still the old one here, because the topics to delete are those built from it.
    for (const Retained& m : discoveryConfigs(config_.broker, name, charger.model)) {
      mqtt_->retain(m.topic, "");
    }
    mqtt_->retain(chargerTopic(config_.broker, name, "availability"), kOffline);
  }
  chargers_ = std::move(kept);
  if (brokerChanged) {
    mqtt_->finish({}, kFinishBoundMs);
    config_ = std::move(*config);
    password_ = std::move(password);
    if (!connectBroker(&error)) std::cerr << "qlxd: " << error << std::endl;
  } else {
    config_ = std::move(*config);
  }
  std::cerr << "qlxd: configuration reloaded" << std::endl;
  startChargers();
}

void Service::shutdown() {
  // The threads end first and their queued reports become outdated, so no newer value can follow
  // the "offline" ones sent below.
  stopChargers();
  std::vector<Retained> last;
  for (const auto& [name, charger] : chargers_) {
    last.push_back({chargerTopic(config_.broker, name, "availability"), kOffline});
  }
  if (mqtt_) mqtt_->finish(last, kFinishBoundMs);
  std::cerr << "qlxd: stopped" << std::endl;
}

}  // namespace qlx
