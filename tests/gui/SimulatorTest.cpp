/*
 * Runs the real window and model against a simulator process over a Qt serial line. The simulator
 * prints its device name as its first line, the PortMap puts that device behind port 3, and the
 * model's start-up is then expected to find the charger there. The simulator is declared before
 * the rig and so destroyed after it, which keeps the far end of the line alive as long as the rig.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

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
#include "tests/gui/QtWindowRig.h"
#include "tests/gui/WidgetProbe.h"

namespace qlx::test {
namespace {

constexpr int kSimulatorStartMs = 10000;

QString simulatorPath() {
  const char* dir = std::getenv("QLX_BIN_DIR");
  return QString::fromLocal8Bit(dir ? dir : ".") + QStringLiteral("/qlx-sim");
}

/// The simulated charger on a pseudo-terminal, served until its standard input closes.
class Simulator {
 public:
  /// Starts the simulator; device() is empty when it did not come up.
  explicit Simulator(const QStringList& arguments) {
    process_.start(simulatorPath(), arguments);
    if (!process_.waitForStarted(kSimulatorStartMs)) return;
    QElapsedTimer clock;
    clock.start();
    // Data may arrive without a complete line, so each wait of at most 100 ms is followed by a new
    // look for a line end. This limit is separate from the one for starting, so the constructor
    // can take about twice kSimulatorStartMs.
    while (!process_.canReadLine() && clock.elapsed() < kSimulatorStartMs) {
      process_.waitForReadyRead(100);
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
  }
  ~Simulator() {
    // Closing its input asks the simulator to end by itself; it is killed only if it is still
    // running after 5 seconds. The wait after kill() lets the process end before the QProcess is
    // destroyed.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  const std::string& device() const { return device_; }

 private:
  QProcess process_;
  std::string device_;
};

TEST(SimulatorTest, TheWindowConnectsToTheSimulatedCharger) {
  // A missing simulator program skips the test, while one that is there but names no device fails
  // it.
  if (!QFileInfo::exists(simulatorPath()))
    GTEST_SKIP() << "no simulator at " << simulatorPath().toStdString();
  Simulator simulator({QStringLiteral("--baud"), QStringLiteral("0")});
  ASSERT_FALSE(simulator.device().empty()) << "the simulator named no device";

  PortMap map;
  map.set(3, simulator.device());
  QtWindowRig rig(map);
  ASSERT_TRUE(rig.folder.isValid());
  FrmMain& model = rig.model;
  gui::MainWindow& window = rig.window;
  QtSerialLink& serial = rig.serial;

  model.Form_Load();
  window.show();

  auto* port = window.widget({Ctl::CboPort});
  auto* connection = window.widget({Ctl::Label0, 1});
  auto* rating = window.widget({Ctl::Label1});
  auto* nominal = window.widget({Ctl::Cmb0NV});
  // Start-up runs its exchanges to the end, so the window shows the outcome at once; the
  // bound only keeps a broken line from hanging the test.
  EXPECT_TRUE(waitFor([&] { return shown(connection) == "Connection OK"; }))
      << shown(connection).toStdString();
  EXPECT_EQ(shown(port), "Com3");
  EXPECT_EQ(textColour(connection), QColor(0x00, 0x80, 0x00));
  EXPECT_EQ(model.controls().Label0[1].colour, Colour::DarkGreen);
  EXPECT_EQ(shown(rating), "Rating : 12V 10A 150W.");
  EXPECT_EQ(shown(nominal), "12V");
  EXPECT_FALSE(nominal->isEnabled());

  // The rig still exists at this point, so the line must have been closed by closing the window
  // and not by a destructor.
  window.close();
  EXPECT_FALSE(serial.isOpen());
}

}  // namespace
}  // namespace qlx::test
