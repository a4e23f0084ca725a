#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWindow>
#include <iostream>
#include <optional>
#include <string>

#include "gui/MainWindow.h"
#include "gui/QtDialogs.h"
#include "platform/Calendar.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/qt/SystemPortMap.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/qt/drawing/QtPagePrinter.h"
#include "qlx/Version.h"
#include "shell/FrmMain.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitScreenshotFailed = 3;
constexpr int kScreenshotPollMs = 100;
constexpr int kScreenshotWaitMs = 5000;

struct Options {
  std::optional<std::string> portMap;
  QString screenshot;
  std::optional<int> page;
  QString log;
};

std::optional<Options> parseOptions(const QApplication& app, std::string* error) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Configuration and data tool for multi-stage battery chargers on a serial line."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption portMap(
      QStringLiteral("port-map"),
      QStringLiteral("Devices behind the ports, as \"Com3=/dev/ttyUSB0,Com7=/dev/pts/4\" "
                     "(default: $QLX_PORT_MAP, else the system's serial devices)."),
      QStringLiteral("MAP"));
  const QCommandLineOption page(
      QStringLiteral("page"),
      QStringLiteral("Show this page after start-up: 0 \"Profile\", 1 \"Get Data\"."),
      QStringLiteral("INDEX"));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the window after start-up to FILE (PNG) and exit."),
      QStringLiteral("FILE"));
  parser.addOption(portMap);
  parser.addOption(page);
  parser.addOption(screenshot);
  parser.addPositionalArgument(QStringLiteral("LOG"),
                               QStringLiteral("A saved log (CSV) to open after start-up."),
                               QStringLiteral("[LOG]"));
  parser.process(app);

  Options options;
  if (parser.isSet(portMap)) options.portMap = parser.value(portMap).toStdString();
  options.screenshot = parser.value(screenshot);
  if (parser.isSet(page)) {
    bool ok = false;
    const int index = parser.value(page).toInt(&ok);
    if (!ok || index < 0 || index > 1) {
      *error = "--page: expected 0 or 1, got '" + parser.value(page).toStdString() + "'";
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qlx"));
  QApplication::setApplicationDisplayName(QStringLiteral("QLX"));
  QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                          .arg(QLX_VERSION_MAJOR)
                                          .arg(QLX_VERSION_MINOR)
                                          .arg(QLX_VERSION_PATCH));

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

  qlx::QtSerialLink serial(std::move(*map));
  qlx::QtEventPump pump;
  qlx::QtDialogs dialogs;
  qlx::QtFiles files(QCoreApplication::applicationDirPath());
  qlx::QtTextFiles logFiles;
  qlx::SystemCalendar calendar;
  qlx::QtImageSurface chart;
  qlx::QtDefaultPrinter printer;
  qlx::FrmMain model({.serial = serial,
                      .pump = pump,
                      .dialogs = dialogs,
                      .files = files,
                      .textFiles = logFiles,
                      .calendar = calendar,
                      .chartSurface = &chart,
                      .printer = &printer},
                     qlx::Version{QLX_VERSION_MAJOR, QLX_VERSION_MINOR, QLX_VERSION_PATCH});
  qlx::gui::MainWindow window(model, chart);
  dialogs.setParentWindow(&window);

  // Start-up runs before the window is shown; its waits let events run meanwhile.
  model.Form_Load();
  if (options->page) model.form().selectEntry({qlx::Ctl::Tab1}, *options->page);
  window.show();
  if (!options->log.isEmpty()) {
    // Opened as "Open" would, on the page that shows it.
    model.form().selectEntry({qlx::Ctl::Tab1}, 1);
    model.getData().openLog(options->log.toStdString());
  }

  if (!options->screenshot.isEmpty()) {
    // The picture is taken once the window system has placed the window on the screen, when
    // its frame and so its layout are final (or after a bound, on a system that never does).
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      const bool placed = window.windowHandle() && window.windowHandle()->isExposed();
      if (!placed && waited.elapsed() < kScreenshotWaitMs) return;
      poll.stop();
      const bool saved = window.grab().save(options->screenshot, "PNG");
      if (!saved) std::cerr << "qlx: cannot write " << options->screenshot.toStdString() << '\n';
      window.close();
      QCoreApplication::exit(saved ? 0 : kExitScreenshotFailed);
    });
    poll.start(kScreenshotPollMs);
    return QApplication::exec();
  }
  return QApplication::exec();
}
