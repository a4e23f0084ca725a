#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "gui/MainWindow.h"
#include "gui/NetworkPortButton.h"
#include "gui/QtDialogs.h"
#include "gui/Settings.h"
#include "gui/Shortcuts.h"
#include "gui/StartUpReport.h"
#include "platform/StopSignals.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/SystemPortMap.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/qt/drawing/QtPagePrinter.h"
#include "qlx/Version.h"
#include "shell/FrmMain.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;
constexpr int kShownPollMs = 5;
constexpr int kShownWaitMs = 5000;

struct Options {
  std::optional<std::string> portMap;
  QString screenshot;
  std::optional<int> page;
  QString log;
};

// The window's options, declared once for the window and for --help.
struct CommandLine {
  QCommandLineParser parser;
  QCommandLineOption help = parser.addHelpOption();
  QCommandLineOption version = parser.addVersionOption();
  QCommandLineOption portMap{
      QStringLiteral("port-map"),
      QStringLiteral("Devices behind the ports, as \"Com3=/dev/ttyUSB0,Com7=/dev/pts/4\" "
                     "(default: $QLX_PORT_MAP, else the system's serial devices)."),
      QStringLiteral("MAP")};
  QCommandLineOption page{
      QStringLiteral("page"),
      QStringLiteral("Show this page after start-up: 0 \"Profile\", 1 \"Get Data\"."),
      QStringLiteral("INDEX")};
  QCommandLineOption screenshot{
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window after start-up to FILE (PNG) and exit."),
      QStringLiteral("FILE")};

  CommandLine() {
    parser.setApplicationDescription(
        QStringLiteral(
            "Configuration and data tool for multi-stage battery chargers on a serial line.\n\n") +
        qlx::gui::keysLine());
    parser.addOption(portMap);
    parser.addOption(page);
    parser.addOption(screenshot);
    parser.addPositionalArgument(QStringLiteral("LOG"),
                                 QStringLiteral("A saved log (CSV) to open after start-up."),
                                 QStringLiteral("[LOG]"));
  }
};

QIcon builtInIcon() {
  QIcon icon;
  for (const char* size : {"32x32", "64x64", "256x256"}) {
    icon.addFile(QStringLiteral(":/icons/%1/apps/io.github.qlx.Qlx.png").arg(QLatin1String(size)));
  }
  return icon;
}

void setIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral("qlx"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QLX_VERSION_TEXT));
}

// --help and --version are answered under a bare core application, before the window system
// is opened, so that they work without a display. --help-all is left to the window
// application, since the window system's options it lists come from there.
void answerHelpOrVersion(int argc, char* argv[]) {
  bool asked = false;
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view arg = argv[i];
    asked = asked || arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version";
  }
  if (!asked) return;
  QCoreApplication app(argc, argv);
  setIdentity();
  CommandLine line;
  // Other mistakes are reported by the window's own parse; here only these two count, and
  // only where they are options and not the value of one.
  line.parser.parse(QCoreApplication::arguments());
  if (line.parser.isSet(line.version)) line.parser.showVersion();
  if (line.parser.isSet(line.help)) line.parser.showHelp(0);
}

std::optional<Options> parseOptions(const QApplication& app, std::string* error) {
  CommandLine line;
  const QCommandLineParser& parser = line.parser;
  // A mistake on the command line is bad usage, exit status 2, as in qlxctl and qlx-sim.
  if (!line.parser.parse(app.arguments())) {
    *error = line.parser.errorText().toStdString() + " (see qlx --help)";
    return std::nullopt;
  }

  Options options;
  if (parser.isSet(line.portMap)) options.portMap = parser.value(line.portMap).toStdString();
  options.screenshot = parser.value(line.screenshot);
  if (parser.isSet(line.page)) {
    bool ok = false;
    const QString page = parser.value(line.page);
    const int index = page.toInt(&ok);
    if (!ok || index < 0 || index > 1) {
      *error = "--page: expected 0 or 1, got '" + page.toStdString() + "'";
      return std::nullopt;
    }
    options.page = index;
  }
  const QStringList logs = parser.positionalArguments();
  if (logs.size() > 1) {
    *error = "expected at most one log file, got " + std::to_string(logs.size());
    return std::nullopt;
  }
  if (!logs.isEmpty()) options.log = logs.front();
  return options;
}

/// Runs `start` once the window system has shown the window and its first picture is drawn,
/// or after a bound on a system that never reports it.
void startWhenShown(QWidget& window, std::function<void()> start) {
  auto* poll = new QTimer(&window);
  QElapsedTimer waited;
  waited.start();
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, start] {
    const bool placed = window.windowHandle() && window.windowHandle()->isExposed();
    if (!placed && waited.elapsed() < kShownWaitMs) return;
    poll->stop();
    poll->deleteLater();
    window.repaint();
    start();
  });
  poll->start(kShownPollMs);
}

/// Saves a picture of the window to `path` and ends the program: 0 when saved.
void takeScreenshot(QWidget& window, const QString& path) {
  const bool saved = window.grab().save(path, "PNG");
  if (!saved) std::cerr << "qlx: cannot write " << path.toStdString() << '\n';
  window.close();
  QCoreApplication::exit(saved ? 0 : kExitFailed);
}

}  // namespace

int main(int argc, char* argv[]) {
  // A signal that ends the window leaves no lock file of a device behind.
  qlx::stopSignals::install();
  answerHelpOrVersion(argc, argv);
  QApplication app(argc, argv);
  setIdentity();
  // No application display name: the window system would append it to the caption, and the
  // title is to be the caption exactly.
  // Ties the window to its installed desktop entry, for its icon where the window system
  // matches windows to entries by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qlx.Qlx"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.qlx.Qlx"), builtInIcon()));

  std::string error;
  const auto options = parseOptions(app, &error);
  if (!options) {
    std::cerr << "qlx: " << error << '\n';
    return kExitUsage;
  }
  const std::optional<std::string_view> mapOption =
      options->portMap ? std::optional<std::string_view>(*options->portMap) : std::nullopt;
  auto map = qlx::resolvePortMap(mapOption, &error);
  if (!map) {
    std::cerr << "qlx: " << error << '\n';
    return kExitUsage;
  }

  // A map read from the system takes in adapters plugged in later, at a rescan.
  qlx::QtPlatform qt(std::move(*map), {.mapFollowsSystem = qlx::portMapFollowsSystem(mapOption)});
  qlx::QtSerialLink& serial = qt.serial();
  // The network ports added in earlier runs take the next free numbers.
  for (const QString& port : qlx::gui::rememberedNetworkPorts()) {
    serial.placeDevice(port.toStdString());
  }
  qlx::QtDialogs dialogs;
  qlx::QtImageSurface chart;
  qlx::QtDefaultPrinter printer;
  qlx::FrmMain model(qt.platform(dialogs, &chart, &printer),
                     qlx::Version{QLX_VERSION_MAJOR, QLX_VERSION_MINOR, QLX_VERSION_PATCH});
  qlx::gui::MainWindow window(model, chart);
  qlx::gui::addNetworkPortButton(
      &window, model, [&serial](const std::string& device) { return serial.placeDevice(device); });
  // The window remembers "Fast exchanges" between runs; the model starts with it as it was.
  model.form().setChecked({qlx::Ctl::ChkFast},
                          qlx::gui::windowSettings().value(qlx::gui::kFastExchangesKey).toBool());
  dialogs.setParentWindow(&window);
  window.setDialogs(dialogs);

  // The window is on screen before start-up scans the ports and looks for the charger, which
  // takes a while with many ports; its waits let the window's events run meanwhile.
  qlx::gui::reportStartUp(window, window.widget({qlx::Ctl::Label0, 1}));
  window.show();
  startWhenShown(window, [&] {
    model.Form_Load();
    if (options->page) model.form().selectEntry({qlx::Ctl::Tab1}, *options->page);
    if (!options->log.isEmpty()) {
      // Opened as "Open" would, on the page that shows it.
      model.form().selectEntry({qlx::Ctl::Tab1}, 1);
      model.getData().openLog(options->log.toStdString());
    }
    if (!options->screenshot.isEmpty()) {
      // Taken once the events start-up left behind (a resize, a repaint) have run.
      QTimer::singleShot(0, &window, [&] { takeScreenshot(window, options->screenshot); });
    }
  });
  return QApplication::exec();
}
