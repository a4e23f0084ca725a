#pragma once

#include "gui/MainWindow.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "shell/FrmMain.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {

/// The window over a model on a scripted line with a charger on Com3, shown and active.
struct ShownRig : FakePlatform {
  ShownRig() {
    serial.addPort(3, ChargerScript{}.responder());
    model.Form_Load();
    window.show();
    window.activateWindow();
  }
  QtImageSurface chart;
  FrmMain model{platform(&chart), Version{1, 6, 0}};
  gui::MainWindow window{model, chart};
};

}  // namespace qlx::test
