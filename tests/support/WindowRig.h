#pragma once

#include "shell/FrmMain.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"

namespace qlx::test {

/// A window model of its own, for tables of cases that each need a fresh window.
struct WindowRig {
  explicit WindowRig(Version version = {1, 6, 0}) : window{serial, pump, dialogs, files, version} {}
  VirtualPump pump;
  FakeSerialLink serial{pump};
  ScriptedDialogs dialogs;
  MemoryFiles files;
  FrmMain window;
};

}  // namespace qlx::test
