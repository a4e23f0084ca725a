#pragma once

#include <algorithm>
#include <charconv>
#include <string>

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

  /// Opens a log of `records` records as "Open" does, on page Get Data.
  void openLog(int records) {
    std::string text =
        "FileType: QLX-Log\r\nTime: 12/18/26 20:20\r\nDesc: Bench 3, pack 7\r\n"
        "record,chr volt,curr,bat1 volt,bat2 volt\r\n";
    for (int r = 1; r <= records; ++r) {
      // A charge: the voltage rises to 14.4 V, the current falls from 10 A after a third.
      const double volts = std::min(14.4, 12.3 + 0.05 * r);
      const double amps = r < records / 3 ? 10.0 : std::max(0.2, 10.0 - 0.3 * (r - records / 3));
      text += std::to_string(r) + "," + fixed(volts) + "," + fixed(amps) + "," +
              fixed(volts - 0.1) + "," + fixed(volts - 0.13) + "\r\n";
    }
    logFiles.files["/logs/bench.csv"] = text;
    model.form().selectEntry({Ctl::Tab1}, 1);
    model.getData().openLog("/logs/bench.csv");
  }

 private:
  static std::string fixed(double value) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
  }
};

}  // namespace qlx::test
