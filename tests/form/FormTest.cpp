/*
 * Checks the form model with no window on screen: values set by the program, controls held
 * disabled and released, typing into a field, pressing a button. Tests drive the Form inside a
 * RecordingForm, then compare the recorded handler calls, the number of observer notices and the
 * state read from controls(). The table-driven tests build a new RecordingForm inside the loop, so
 * no event, count or hold carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/Form.h"
#include "form/Keys.h"

namespace qlx {
namespace {

/// A form whose handlers and observers write what ran into one list, in order.
struct RecordingForm {
  RecordingForm() {
    // Makes a handler that records its name and the control's index, such as "change 3". The text
    // is captured by copy because the handler outlives this call. The handlers also hold `this`,
    // so a copied RecordingForm would still write into the original.
    const auto named = [this](std::string what) {
      return [this, what](int index) { events.push_back(what + " " + std::to_string(index)); };
    };
    form.bind(Ctl::Txt2,
              {.change = named("change"),
               .gotFocus = named("focus"),
               .keyUp =
                   [this](int index, int key) {
                     events.push_back("keyup " + std::to_string(index) + " " + std::to_string(key));
                   },
               .lostFocus = named("leave")});
    form.bind(Ctl::CmbPN, {.change = named("change")});
    form.bind(Ctl::ChkFast, {.change = named("change")});
    form.bind(Ctl::CmdOKPage, {.click = named("click")});
    form.setEntries({Ctl::CmbPN}, {"1", "2"});
    // Focus notices are left out, so `told` counts the notices about other properties.
    form.observe([this](CtlId, Prop prop) {
      if (prop != Prop::Focus) ++told;
    });
    told = 0;
  }
  Form form;
  std::vector<std::string> events;
  int told = 0;
};

TEST(Form, AHandlerRunsOnlyWhenTheValueChanges) {
  struct Case {
    const char* what;
    std::function<void(Form&)> set;
  };
  // The values here differ from those of a new RecordingForm, so the first set is a change and the
  // identical second one is not.
  const Case cases[] = {
      {"a field's text",
       [](Form& f) {
         f.setText({Ctl::Txt2, 3}, "14.4");
       }},
      {"a list's entry", [](Form& f) { f.selectEntry({Ctl::CmbPN}, 1); }},
      {"a check box", [](Form& f) { f.setChecked({Ctl::ChkFast}, true); }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    RecordingForm r;
    cs.set(r.form);
    EXPECT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.told, 1);
    // The same value again is no change: no handler, no observer.
    cs.set(r.form);
    EXPECT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.told, 1);
  }
}

TEST(Form, AHeldControlComesBackAsItWasOrAsSetSince) {
  // `before` and `after` are the enabled state ahead of the hold and once it is released.
  struct Case {
    const char* what;
    bool before;
    std::function<void(Form&, CtlId)> meanwhile;
    bool after;
  };
  const auto nothing = [](Form&, CtlId) {};
  const Case cases[] = {
      {"enabled, left alone", true, nothing, true},
      {"disabled, left alone", false, nothing, false},
      {"enabled, disabled meanwhile", true, [](Form& f, CtlId id) { f.setEnabled(id, false); },
       false},
      {"disabled, enabled meanwhile", false, [](Form& f, CtlId id) { f.setEnabled(id, true); },
       true},
  };
  const CtlId id{Ctl::CmdOKPage, 2};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    RecordingForm r;
    r.form.setEnabled(id, cs.before);
    r.form.holdDisabled({id});
    cs.meanwhile(r.form, id);
    // The hold wins over the control's own setting. In the last case setEnabled(id, true) still
    // reads as disabled here and shows only after the release.
    EXPECT_FALSE(r.form.controls().CmdOKPage[2].enabled);
    r.form.releaseHeld({id});
    EXPECT_EQ(r.form.controls().CmdOKPage[2].enabled, cs.after);
  }
}

TEST(Form, AControlHeldByTwoOperationsComesBackWhenBothRelease) {
  RecordingForm r;
  const CtlId shared{Ctl::CboPort};
  const CtlId own{Ctl::CmdGetSave};
  // Holds add up per control: CboPort is now held once, and twice after the next line. The first
  // release leaves it one hold, so it stays disabled while CmdGetSave, held once, comes back.
  r.form.holdDisabled({shared, own});
  r.form.holdDisabled({shared});
  r.form.releaseHeld({shared, own});
  EXPECT_TRUE(r.form.controls().CmdGetSave.enabled);
  EXPECT_FALSE(r.form.controls().CboPort.enabled);
  r.form.releaseHeld({shared});
  EXPECT_TRUE(r.form.controls().CboPort.enabled);
}

TEST(Form, TypingEntersTheFieldChangesItReleasesTheLastKeyAndLeaves) {
  struct Case {
    const char* what;
    std::string before;
    std::string typed;
    bool enabled;
    std::vector<std::string> events;
  };
  // The key-up code belongs to the last character typed: 53 is '5', the end of "15", and 65 is 'A'
  // for the typed 'a'. Two characters still give one change and one key-up, and retyping the held
  // text gives no change.
  const Case cases[] = {
      {"a number", "", "15", true, {"focus 4", "change 4", "keyup 4 53", "leave 4"}},
      {"a letter, its key as the capital",
       "",
       "7a",
       true,
       {"focus 4", "change 4", "keyup 4 65", "leave 4"}},
      {"the text it holds", "15", "15", true, {"focus 4", "keyup 4 53", "leave 4"}},
      {"nothing, with Backspace",
       "15",
       "",
       true,
       {"focus 4", "change 4", "keyup 4 " + std::to_string(kKeyBackspace), "leave 4"}},
      {"a disabled field", "", "15", false, {"focus 4", "change 4", "keyup 4 53", "leave 4"}},
  };
  const CtlId id{Ctl::Txt2, 4};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    RecordingForm r;
    r.form.setText(id, cs.before);
    r.form.setEnabled(id, cs.enabled);
    // Setting "15" beforehand runs the change handler too; clearing leaves only what the typing
    // itself causes.
    r.events.clear();
    r.form.userType(id, cs.typed);
    EXPECT_EQ(r.events, cs.events);
    EXPECT_EQ(r.form.controls().Txt2[4].text, cs.typed);
    // Only a field that can take the focus gets it.
    EXPECT_EQ(r.form.focus() == id, cs.enabled);
  }
}

TEST(Form, OnlyAButtonThatIsShownAndEnabledCanBePressed) {
  struct Case {
    const char* what;
    std::function<void(Form&, CtlId)> prepare;
    bool clicked;
  };
  // A hold blocks the press just as disabling does, without a call to setEnabled.
  const Case cases[] = {
      {"shown and enabled", [](Form&, CtlId) {}, true},
      {"disabled", [](Form& f, CtlId id) { f.setEnabled(id, false); }, false},
      {"hidden", [](Form& f, CtlId id) { f.setVisible(id, false); }, false},
      {"held", [](Form& f, CtlId id) { f.holdDisabled({id}); }, false},
  };
  const CtlId id{Ctl::CmdOKPage, 1};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    RecordingForm r;
    cs.prepare(r.form, id);
    r.form.userPress(id);
    // The button's index is 1, hence "click 1"; a refused press must leave no event at all.
    EXPECT_EQ(r.events,
              cs.clicked ? std::vector<std::string>{"click 1"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qlx
