#include "service/ChargerThread.h"

#include <QDateTime>
#include <QMetaObject>
#include <QTimer>
#include <cmath>
#include <limits>

#include "platform/PortMap.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtPlatform.h"
#include "qlx/Version.h"
#include "service/LogReportJson.h"
#include "service/ServiceDialogs.h"
#include "shell/FrmMain.h"
#include "shell/LivePoll.h"

namespace qlx {

namespace {

// The charger's line is the only entry of the window's port list.
constexpr int kPort = 1;

std::string isoTimeNow() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

}  // namespace

ChargerThread::ChargerThread(ChargerConfig config, std::string archivePath, PollCallback polled,
                             LogCallback logged)
    : config_(std::move(config)),
      archivePath_(std::move(archivePath)),
      polled_(std::move(polled)),
      logged_(std::move(logged)) {}

ChargerThread::~ChargerThread() {
  stop();
  wait();
}

void ChargerThread::stop() {
  stopping_ = true;
  const std::lock_guard lock(contextMutex_);
  if (context_ != nullptr) QMetaObject::invokeMethod(context_, stopHere_, Qt::QueuedConnection);
}

void ChargerThread::run() {
  // Everything of the charger is made, used and destroyed on this thread.
  PortMap map;
  map.set(kPort, config_.port);
  // Each charger has an archive file of its own: the archive knows a charger by its port in
  // the window's list, and every charger here is the only entry of its own list. The service
  // writes no profile, and its one port needs no asking together.
  QtPlatform qt(std::move(map), {.portsAtOnce = false,
                                 .profileFiles = false,
                                 .installedFiles = false,
                                 .archivePath = archivePath_});
  QtEventPump& pump = qt.pump();
  ServiceDialogs dialogs(config_.name);
  FrmMain window(qt.platform(dialogs),
                 Version{QLX_VERSION_MAJOR, QLX_VERSION_MINOR, QLX_VERSION_PATCH});
  // A poll ends as soon as the reply is complete, so 32 lines cost little time and CPU.
  window.form().setChecked({Ctl::ChkFast}, true);

  QObject context;
  QTimer timer;
  timer.setSingleShot(true);
  // A coarse timer may fire a little early, which would read as a second poll in one turn.
  timer.setTimerType(Qt::PreciseTimer);
  bool polling = false;
  bool started = false;
  bool online = false;
  const double interval = config_.intervalSeconds;
  const double logEvery = config_.logEverySeconds > 0 ? config_.logEverySeconds
                                                      : std::numeric_limits<double>::infinity();
  double nextPoll = pump.now();
  // The first download comes with the first poll that is answered.
  double nextLog = config_.logEverySeconds > 0 ? pump.now() : logEvery;

  const auto pollOnce = [&] {
    polling = true;
    // A charger not found yet, or lost, is looked for again with the connection procedure, so
    // a charger put back in its place is identified anew.
    if (!started) {
      window.Form_Load();
      started = true;
    } else if (!online) {
      window.rescanPorts();
    }
    const LiveSample sample = pollLive(window, isoTimeNow());
    online = sample.answered();
    polled_({online, sample});
    if (online && !stopping_ && pump.now() >= nextLog) {
      window.form().userPress({Ctl::CmdGetOK, 2});
      const Controls& c = window.controls();
      if (!stopping_) {
        logged_({logReportJson(c.FG1, c.LabTime.caption, window.getData().archiveReport(),
                               isoTimeNow())});
      }
      while (nextLog <= pump.now()) nextLog += logEvery;
    }
    polling = false;
    if (stopping_) return exit();
    // Polls keep their rhythm; one that overran its interval skips the turns it missed.
    const double now = pump.now();
    nextPoll += interval;
    while (nextPoll <= now) nextPoll += interval;
    timer.start(static_cast<int>(std::ceil((nextPoll - now) * 1000.0)));
  };
  QObject::connect(&timer, &QTimer::timeout, &context, pollOnce);
  {
    const std::lock_guard lock(contextMutex_);
    stopHere_ = [&] {
      if (!polling) return exit();
      // Inside a poll: the poll ends the thread when it returns.
      if (window.getData().downloading()) window.getData().stopDownload();
    };
    context_ = &context;
  }
  if (!stopping_) {
    timer.start(0);
    exec();
  }
  const std::lock_guard lock(contextMutex_);
  context_ = nullptr;
  stopHere_ = nullptr;
}

}  // namespace qlx
