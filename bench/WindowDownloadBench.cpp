// The window's cost during a log download: the real window (widgets mirroring the model, the
// grid growing a row at a time) over the Qt serial line to qlx-sim at 9600 baud, pressing
// "Data Log" as the user does, with normal exchanges or, given "fast" after the record count,
// with "Fast exchanges" ticked. Prints "wall_s cpu_s records" on one line.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "gui/MainWindow.h"
#include "gui/QtDialogs.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/support/ProcessCpu.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QString records = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("500");
  QString bin = qEnvironmentVariable("QLX_BIN_DIR");
  if (bin.isEmpty()) bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
  QProcess sim;
  sim.start(QDir(bin).filePath(QStringLiteral("qlx-sim")),
            {QStringLiteral("--hold-time"), QStringLiteral("--records"), records});
  if (!sim.waitForStarted(10000)) return 1;
  while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
  }
  const std::string device = sim.readLine().trimmed().toStdString();
  if (device.empty()) return 1;

  qlx::PortMap map;
  map.set(1, device);
  qlx::QtSerialLink serial(map);
  qlx::QtEventPump pump;
  qlx::QtDialogs dialogs;
  QTemporaryDir folder;
  qlx::QtFiles files(folder.path());
  qlx::NoTextFiles logFiles;
  qlx::SystemCalendar calendar;
  qlx::QtImageSurface chart;
  qlx::FrmMain model({serial, pump, dialogs, files, logFiles, calendar, &chart}, {1, 0, 0});
  qlx::gui::MainWindow window(model, chart);
  model.Form_Load();
  window.show();
  model.form().selectEntry({qlx::Ctl::Tab1}, 1);
  const bool fast = argc > 2 && QString::fromLatin1(argv[2]) == QStringLiteral("fast");
  model.form().setChecked({qlx::Ctl::ChkFast}, fast);

  const double cpu = qlx::test::processCpuSeconds();
  QElapsedTimer wall;
  wall.start();
  model.form().userPress({qlx::Ctl::CmdGetOK, 2});
  std::printf("%.3f %.4f %d\n", static_cast<double>(wall.elapsed()) / 1000.0,
              qlx::test::processCpuSeconds() - cpu, model.controls().FG1.rowCount() - 1);
  sim.closeWriteChannel();
  sim.waitForFinished(5000);
  return 0;
}
