#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/FrmMain.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {

/// The window model on a scripted line, the virtual clock, scripted dialogs and an
/// in-memory program folder.
class WindowFixture : public ::testing::Test {
 protected:
  void addCharger(int port, const ChargerScript& script = {}) {
    serial.addPort(port, script.responder());
  }
  void addSilentPort(int port) { serial.addPort(port); }
  /// How many requests of this text went to a port.
  int requests(int port, const std::string& hex) const;

  const Controls& c() const { return window.controls(); }

  FakePlatform fake;
  VirtualPump& pump = fake.pump;
  FakeSerialLink& serial = fake.serial;
  ScriptedDialogs& dialogs = fake.dialogs;
  MemoryFiles& files = fake.files;
  FrmMain window{fake.platform(), Version{1, 6, 0}};
};

}  // namespace qlx::test
