#pragma once

#include <string>

#include "tests/shell/WindowFixture.h"

namespace qlx::test {

/// A window model connected at start-up to a scripted charger on port 1.
struct ConnectedWindow : WindowRig {
  explicit ConnectedWindow(const ChargerScript& script = {}) {
    serial.addPort(1, script.responder());
    window.Form_Load();
  }
  const Controls& c() const { return window.controls(); }

  /// What a user does to a field: enters it, types the text, releases a key, leaves it.
  void type(CtlId id, const std::string& text, int keyCode = '0') {
    gotFocus(id);
    window.SetText(id, text);
    keyUp(id, keyCode);
    lostFocus(id);
  }
  void gotFocus(CtlId id) {
    window.SetFocus(id);
    if (id.ctl == Ctl::Txt1) window.Txt1_GotFocus(id.index);
    if (id.ctl == Ctl::Txt2) window.Txt2_GotFocus(id.index);
    if (id.ctl == Ctl::Txt3) window.Txt3_GotFocus(id.index);
  }
  void keyUp(CtlId id, int keyCode) {
    if (id.ctl == Ctl::Txt1) window.Txt1_KeyUp(id.index, keyCode);
    if (id.ctl == Ctl::Txt2) window.Txt2_KeyUp(id.index, keyCode);
    if (id.ctl == Ctl::Txt3) window.Txt3_KeyUp(id.index, keyCode);
  }
  void lostFocus(CtlId id) {
    if (id.ctl == Ctl::Txt1) window.Txt1_LostFocus(id.index);
    if (id.ctl == Ctl::Txt2) window.Txt2_LostFocus(id.index);
    if (id.ctl == Ctl::Txt3) window.Txt3_LostFocus(id.index);
  }
};

/// The default charger without a model code: the nominal voltage comes from the profile and
/// stays free, and no rated current is known.
inline ChargerScript NoModelCode() {
  ChargerScript script;
  script.model = "";
  return script;
}

}  // namespace qlx::test
