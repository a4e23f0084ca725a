#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "form/ControlId.h"
#include "form/ControlTable.h"
#include "form/Controls.h"

namespace qlx {

/// The handlers of one control, each given the index within its array. A page binds the
/// handlers of the controls it owns; a control without a handler for an event ignores it.
struct Handlers {
  std::function<void(int index)> change{};  ///< a text changed or a list entry was selected
  std::function<void(int index)> click{};   ///< the button was pressed
  std::function<void(int index)> gotFocus{};
  std::function<void(int index, int keyCode)> keyUp{};
  std::function<void(int index)> lostFocus{};
};

/// The window's controls and the one path of every change to them. Each setter stores the
/// value and, when it really changed, runs the control's handler at once (re-entrantly, as a
/// window does), then tells the observers what changed.
class Form {
 public:
  using Observer = std::function<void(CtlId, Prop)>;

  /// All controls, for reading.
  const Controls& controls() const { return c_; }
  /// Adds an observer told of every change of a control property.
  void observe(Observer observer) { observers_.push_back(std::move(observer)); }
  /// Tells the observers of a change that lies outside the controls' properties (a box's
  /// geometry).
  void notify(CtlId id, Prop prop);
  /// Sets the handlers of a control; a later call replaces them.
  void bind(Ctl ctl, Handlers handlers);

  // The one path for every change. Each runs the control's handler when the value changed.
  void setText(CtlId id, std::string text);
  void selectEntry(CtlId id, int index);
  /// Replaces a list's entries; nothing is selected afterwards.
  void setEntries(CtlId id, std::vector<std::string> entries);
  void addEntry(CtlId id, std::string entry);
  void setEnabled(CtlId id, bool enabled);
  void setVisible(CtlId id, bool visible);
  void setFore(CtlId id, Colour colour);
  /// Ticks or clears a check box; ticking it is also the user's door.
  void setChecked(CtlId id, bool checked);
  void setBack(CtlId id, Colour colour);
  /// The selected part of a field's text. It has no observers: the faces place their own
  /// caret while the user types.
  void setSelection(CtlId id, int start, int length);
  /// Holds controls disabled, for an operation that they must not disturb: each shows
  /// disabled until every operation that holds it has released it, and a setEnabled on a held
  /// control meanwhile is remembered instead, so that at the last release each comes back as
  /// it was or as the program set it since.
  void holdDisabled(const std::vector<CtlId>& ids);
  /// Ends one hold of each control, as holdDisabled took them.
  void releaseHeld(const std::vector<CtlId>& ids);
  /// Moves the focus to a control; false (and nothing happens) when it is hidden or disabled.
  bool setFocus(CtlId id);
  /// The control that has the focus.
  CtlId focus() const { return focus_; }

  // The log table FG1: a reset to its header row and an appended row are changes of their
  // own.
  void resetLog();
  void addLogRow(std::string_view tabSeparated);

  // The user's other actions, by control: each runs that control's handler, if it has one.
  // A keystroke is setText and picking an entry is selectEntry.
  /// Typing a whole text into a field as a user does: entering it (the focus when the field
  /// can take it, and its got-focus handler), the text, the release of the last character's
  /// key (its capital's code; Backspace for an empty text), leaving it.
  void userType(CtlId id, std::string text);
  /// Entering a control: its got-focus handler, or just the focus when it has none.
  void userFocus(CtlId id);
  void userKeyUp(CtlId id, int keyCode);
  void userLeave(CtlId id);
  /// Picking a list entry: like selectEntry, but picking the entry already shown runs the
  /// list's handler again, as the user asked for it once more. A disabled list cannot be
  /// picked from.
  void userChoose(CtlId id, int index);
  /// Pressing a button; a disabled or hidden button cannot be pressed.
  void userPress(CtlId id);

 private:
  const Handlers& handlersOf(Ctl ctl) const { return handlers_[static_cast<std::size_t>(ctl)]; }
  void runChange(CtlId id);
  bool* enabledFlag(CtlId id);

  struct Held {
    CtlId id;
    bool enabled;  ///< what the control comes back as
    int holds;     ///< the operations that hold it
  };

  Controls c_;
  std::array<Handlers, kCtlCount> handlers_;
  std::vector<Observer> observers_;
  std::vector<Held> held_;
  CtlId focus_{Ctl::Caption, 0};
};

}  // namespace qlx
