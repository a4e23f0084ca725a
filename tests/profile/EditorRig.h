#pragma once

#include <optional>
#include <string>

#include "tests/shell/WindowFixture.h"

namespace qlx::test {

/// A window model connected at start-up to a scripted charger on port 1. With an earlier
/// charger, that one answers on port 1 and is connected first, then the user picks port 2,
/// where the scripted charger answers: the window keeps the earlier charger's rated current
/// when the later one sends no model code.
struct ConnectedWindow : WindowRig {
  explicit ConnectedWindow(const ChargerScript& script = {},
                           const std::optional<ChargerScript>& earlier = std::nullopt) {
    if (earlier) {
      serial.addPort(1, earlier->responder());
      serial.addPort(2, script.responder());
      window.Form_Load();
      window.form().selectEntry({Ctl::CboPort}, 1);
    } else {
      serial.addPort(1, script.responder());
      window.Form_Load();
    }
  }
  const Controls& c() const { return window.controls(); }

  /// What a user does to a field: enters it, types the text, releases a key, leaves it.
  void type(CtlId id, const std::string& text) { window.form().userType(id, text); }
  void gotFocus(CtlId id) {
    window.form().setFocus(id);
    window.form().userFocus(id);
  }
  void keyUp(CtlId id, int keyCode) { window.form().userKeyUp(id, keyCode); }
  void lostFocus(CtlId id) { window.form().userLeave(id); }
};

/// The default charger without a model code: the nominal voltage comes from the profile and
/// stays free, and no rated current is known.
inline ChargerScript noModelCode() {
  ChargerScript script;
  script.model = "";
  return script;
}

/// The default charger's profiles in a model rated 12 V 20 A (6803).
inline ChargerScript rated20A() {
  ChargerScript script;
  script.model = "8504601A93110D";
  return script;
}

/// The default charger, rated 12 V 10 A: met before a charger without a model code, it
/// leaves the window its rated current.
inline const ChargerScript kRated10A{};

}  // namespace qlx::test
