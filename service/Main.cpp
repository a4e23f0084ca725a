/*
 * Reads the command line, then either checks the configuration and exits or runs the service in
 * Qt's event loop until a signal ends it. SIGHUP reloads the service; another signal handed to the
 * callback shuts it down and leaves the loop. Errors go to stderr through fail, which hands back
 * the exit status.
 */
#include <signal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "qlx/Version.h"
#include "service/Service.h"
#include "service/SignalPipe.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: qlxd [--config FILE] [--check]\n"
    "\n"
    "Watches the chargers the configuration names, each on its own line, and publishes their\n"
    "run time, readings and logs to an MQTT broker, with Home Assistant discovery.\n"
    "\n"
    "  --config FILE  the configuration (default: $XDG_CONFIG_HOME/qlx/qlxd.conf when it\n"
    "                 exists, else /etc/qlx/qlxd.conf)\n"
    "  --check        reads the configuration, says what is wrong with it, and exits\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n"
    "\n"
    "Signals: SIGHUP reads the configuration again; SIGTERM publishes \"offline\" and ends.\n"
    "exit status: 0 ended by a signal or --check passed, 1 the broker settings cannot be\n"
    "used, 2 bad usage or a bad configuration\n";

// Existence alone decides: a user file that exists but cannot be read is still chosen, and loading
// it then reports the error.
std::string defaultConfigPath() {
  const QString user =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/qlx/qlxd.conf";
  if (QFileInfo::exists(user)) return user.toStdString();
  return "/etc/qlx/qlxd.conf";
}

int fail(int code, const std::string& message) {
  std::cerr << "qlxd: " << message << std::endl;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Copied before QCoreApplication is made, which may remove arguments it handles itself from argc
  // and argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  QCoreApplication app(argc, argv);
  // The service takes its archive folder from AppDataLocation, which includes this name, so the
  // name is set before the service starts.
  QCoreApplication::setApplicationName(QStringLiteral("qlxd"));

  std::string configPath;
  bool check = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return kExitOk;
    }
    if (a == "--version") {
      std::cout << "qlxd " QLX_VERSION_TEXT "\n";
      return kExitOk;
    }
    if (a == "--check") {
      check = true;
    } else if (a == "--config" && i + 1 < args.size()) {
      // Steps over the value as well; a --config with nothing after it ends in the unknown
      // argument error instead.
      configPath = args[++i];
    } else if (a.starts_with("--config=")) {
      // 9 is the length of "--config="; an empty value leads to the default path.
      configPath = a.substr(9);
    } else {
      return fail(kExitUsage, "unknown argument '" + a + "' (see qlxd --help)");
    }
  }
  if (configPath.empty()) configPath = defaultConfigPath();

  std::string error;
  if (check) {
    std::string password;
    const auto config = qlx::Service::load(configPath, &password, &error);
    if (!config) return fail(kExitUsage, error);
    std::cout << configPath << ": " << config->chargers.size() << " charger"
              << (config->chargers.size() == 1 ? "" : "s") << ", broker "
              << (config->broker.tls ? "mqtts://" : "mqtt://") << config->broker.host << ":"
              << config->broker.port << "\n";
    return kExitOk;
  }

  qlx::Service service(configPath);
  qlx::SignalPipe signalPipe([&](int signal) {
    if (signal == SIGHUP) return service.reload();
    service.shutdown();
    QCoreApplication::exit(kExitOk);
  });
  if (!service.start(&error)) {
    // load() begins its errors with the path, so finding it at position 0 means a bad
    // configuration (2); a broker error such as one starting with "TLS: " gives 1.
    return fail(error.find(configPath) == 0 ? kExitUsage : kExitFailed, error);
  }
  return QCoreApplication::exec();
}
