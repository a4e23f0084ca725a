#pragma once

#include "platform/Platform.h"
#include "shell/FrmMain.h"
#include "tests/support/FakePortProbe.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/FixedCalendar.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryProfileFiles.h"
#include "tests/support/MemoryTextFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"

namespace qlx::test {

/// The doubles of every platform piece the window model uses: a scripted line on the virtual
/// clock, scripted dialogs, a program folder, log files and profile files in memory, a calendar
/// that stands at 14:30:05 on 17 December 2026.
struct FakePlatform {
  /// The platform for a window model, with the chart surface and printer given (none by
  /// default); with `atOnce` start-up asks the ports together through `probe`.
  Platform platform(Surface* chartSurface = nullptr, Printer* printer = nullptr,
                    bool atOnce = false) {
    return {serial,   pump,         dialogs, files,         logFiles,
            calendar, chartSurface, printer, &profileFiles, atOnce ? &probe : nullptr};
  }

  VirtualPump pump;
  FakeSerialLink serial{pump};
  ScriptedDialogs dialogs;
  MemoryFiles files;
  MemoryTextFiles logFiles;
  FixedCalendar calendar;
  MemoryProfileFiles profileFiles;
  FakePortProbe probe{serial, pump};
};

/// A window model of its own, for tables of cases that each need a fresh window.
struct WindowRig : FakePlatform {
  explicit WindowRig(Version version = {1, 6, 0}, Surface* chartSurface = nullptr,
                     Printer* printer = nullptr, bool atOnce = false)
      : window{platform(chartSurface, printer, atOnce), version} {}
  FrmMain window;
};

}  // namespace qlx::test
