#pragma once

#include <QTemporaryDir>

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

namespace qlx::test {

/// The real window over the Qt serial line of a port map, its program folder a temporary one;
/// no log files, no printer. Start-up is the test's to run.
struct QtWindowRig {
  explicit QtWindowRig(const PortMap& map) : serial(map) {
    dialogs.setParentWindow(&window);
    window.setDialogs(dialogs);
  }

  QtSerialLink serial;
  QtEventPump pump;
  QtDialogs dialogs;
  QTemporaryDir folder;
  QtFiles files{folder.path()};
  NoTextFiles logFiles;
  SystemCalendar calendar;
  QtImageSurface chart;
  FrmMain model{{serial, pump, dialogs, files, logFiles, calendar, &chart}, Version{1, 0, 0}};
  gui::MainWindow window{model, chart};
};

}  // namespace qlx::test
