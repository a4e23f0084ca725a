/*
 * Keeps the window's control model and passes each change on. A setter such as setText finds the
 * control by id, ignores a value equal to the stored one, stores a new one, runs the bound change
 * handler and then tells the observers. Handlers may call setters again, so a nested change is
 * reported before the outer one. While a control is held disabled, its enabled state is kept in
 * held_ until the last release. The user functions run through the same setters and handlers.
 */
#include "form/Form.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "form/Keys.h"

namespace qlx {

void Form::notify(CtlId id, Prop prop) {
  // Observers run in the order they were added. None may call observe from here, since growing the
  // vector would invalidate this loop.
  for (const auto& observer : observers_) observer(id, prop);
}

void Form::bind(Ctl ctl, Handlers handlers) {
  handlers_[static_cast<std::size_t>(ctl)] = std::move(handlers);
}

void Form::runChange(CtlId id) {
  if (const auto& change = handlersOf(id.ctl).change) change(id.index);
}

void Form::setText(CtlId id, std::string text) {
  if (auto* field = findTextField(c_, id)) {
    // This also ends recursion: a change handler that writes back the text already stored stops
    // here. Labels, buttons and check boxes change their caption without running a handler.
    if (field->text == text) return;
    field->text = std::move(text);
    runChange(id);
  } else if (auto* l = findLabel(c_, id)) {
    if (l->caption == text) return;
    l->caption = std::move(text);
  } else if (auto* b = findButton(c_, id)) {
    if (b->caption == text) return;
    b->caption = std::move(text);
  } else if (auto* k = findCheckBox(c_, id)) {
    if (k->caption == text) return;
    k->caption = std::move(text);
  } else {
    return;
  }
  notify(id, Prop::Text);
}

void Form::selectEntry(CtlId id, int index) {
  auto* list = findListBox(c_, id);
  if (list == nullptr) return;
  // With three entries, -1 to 2 are accepted, and -1 clears the selection.
  if (index < -1 || index >= static_cast<int>(list->entries.size())) return;
  if (list->index == index) return;
  list->index = index;
  runChange(id);
  notify(id, Prop::Index);
}

void Form::setEntries(CtlId id, std::vector<std::string> entries) {
  auto* list = findListBox(c_, id);
  if (list == nullptr) return;
  list->entries = std::move(entries);
  // The change handler does not run for this reset, and observers hear of Entries only, not of
  // Index.
  list->index = -1;
  notify(id, Prop::Entries);
}

void Form::addEntry(CtlId id, std::string entry) {
  auto* list = findListBox(c_, id);
  if (list == nullptr) return;
  list->entries.push_back(std::move(entry));
  notify(id, Prop::Entries);
}

bool* Form::enabledFlag(CtlId id) {
  if (auto* f = findTextField(c_, id)) return &f->enabled;
  if (auto* l = findListBox(c_, id)) return &l->enabled;
  if (auto* b = findButton(c_, id)) return &b->enabled;
  if (auto* k = findCheckBox(c_, id)) return &k->enabled;
  return nullptr;
}

void Form::setEnabled(CtlId id, bool enabled) {
  // A held control keeps showing disabled, so the wish is only noted for releaseHeld and no
  // observer is told.
  for (Held& h : held_) {
    if (h.id == id) {
      h.enabled = enabled;
      return;
    }
  }
  bool* flag = enabledFlag(id);
  if (flag == nullptr || *flag == enabled) return;
  *flag = enabled;
  notify(id, Prop::Enabled);
}

void Form::holdDisabled(const std::vector<CtlId>& ids) {
  for (const CtlId id : ids) {
    bool* flag = enabledFlag(id);
    if (flag == nullptr) continue;
    const auto held =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; });
    if (held != held_.end()) {
      // The state saved by the first hold must stay, because the flag itself already reads false
      // by now.
      ++held->holds;
      continue;
    }
    // Recorded before the notification, so that a setEnabled made by an observer is already
    // remembered rather than applied.
    held_.push_back({id, *flag, 1});
    if (*flag) {
      *flag = false;
      notify(id, Prop::Enabled);
    }
  }
}

void Form::releaseHeld(const std::vector<CtlId>& ids) {
  for (const CtlId id : ids) {
    const auto held =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; });
    // The test itself takes one hold away. A control held twice goes from 2 to 1 and stays
    // disabled; the next release reaches 0 and goes on.
    if (held == held_.end() || --held->holds > 0) continue;
    const bool enabled = held->enabled;
    // The entry must be gone before setEnabled runs, which would otherwise find it and only store
    // the value again.
    held_.erase(held);
    setEnabled(id, enabled);
  }
}

void Form::setChecked(CtlId id, bool checked) {
  auto* box = findCheckBox(c_, id);
  if (box == nullptr || box->checked == checked) return;
  box->checked = checked;
  runChange(id);
  notify(id, Prop::Checked);
}

void Form::setVisible(CtlId id, bool visible) {
  bool* flag = nullptr;
  if (auto* f = findTextField(c_, id)) flag = &f->visible;
  if (auto* l = findListBox(c_, id)) flag = &l->visible;
  if (auto* l = findLabel(c_, id)) flag = &l->visible;
  if (auto* b = findButton(c_, id)) flag = &b->visible;
  if (auto* k = findCheckBox(c_, id)) flag = &k->visible;
  if (flag == nullptr || *flag == visible) return;
  *flag = visible;
  notify(id, Prop::Visible);
}

void Form::setFore(CtlId id, Colour colour) {
  Colour* slot = nullptr;
  if (auto* f = findTextField(c_, id)) slot = &f->fore;
  if (auto* l = findListBox(c_, id)) slot = &l->fore;
  if (auto* l = findLabel(c_, id)) slot = &l->colour;
  if (slot == nullptr || *slot == colour) return;
  *slot = colour;
  notify(id, Prop::Fore);
}

void Form::setBack(CtlId id, Colour colour) {
  Colour* slot = nullptr;
  if (auto* f = findTextField(c_, id)) slot = &f->back;
  if (auto* l = findListBox(c_, id)) slot = &l->back;
  if (slot == nullptr || *slot == colour) return;
  *slot = colour;
  notify(id, Prop::Back);
}

void Form::setSelection(CtlId id, int start, int length) {
  if (auto* field = findTextField(c_, id)) {
    field->selStart = start;
    field->selLength = length;
  }
}

bool Form::setFocus(CtlId id) {
  bool canTake = false;
  if (auto* f = findTextField(c_, id)) canTake = f->visible && f->enabled;
  if (auto* l = findListBox(c_, id)) canTake = l->visible && l->enabled;
  if (auto* b = findButton(c_, id)) canTake = b->visible && b->enabled;
  if (auto* k = findCheckBox(c_, id)) canTake = k->visible && k->enabled;
  if (!canTake) return false;
  // A control that already has the focus keeps its selection and causes no notification.
  if (focus_ == id) return true;
  focus_ = id;
  if (auto* f = findTextField(c_, id)) {
    // Entering a field selects its whole text, so typing replaces it.
    f->selStart = 0;
    f->selLength = static_cast<int>(f->text.size());
  }
  notify(id, Prop::Focus);
  return true;
}

void Form::resetLog() {
  c_.FG1.resetToHeader();
  notify({Ctl::FG1}, Prop::RowsReset);
}

void Form::addLogRow(std::string_view tabSeparated) {
  c_.FG1.addRow(tabSeparated);
  notify({Ctl::FG1}, Prop::RowAdded);
}

void Form::userFocus(CtlId id) {
  if (const auto& gotFocus = handlersOf(id.ctl).gotFocus) return gotFocus(id.index);
  setFocus(id);
}

void Form::userType(CtlId id, std::string text) {
  // Needed first because userFocus leaves the focus alone when a got-focus handler is bound.
  setFocus(id);
  userFocus(id);
  // Taken before the text is moved away below: "16.5" gives the code of "5", "ab" that of "B". The
  // cast keeps bytes above 127 from reaching toupper as negative values.
  const int key =
      text.empty() ? kKeyBackspace : std::toupper(static_cast<unsigned char>(text.back()));
  setText(id, std::move(text));
  userKeyUp(id, key);
  userLeave(id);
}

void Form::userKeyUp(CtlId id, int keyCode) {
  if (const auto& keyUp = handlersOf(id.ctl).keyUp) keyUp(id.index, keyCode);
}

void Form::userLeave(CtlId id) {
  if (const auto& lostFocus = handlersOf(id.ctl).lostFocus) lostFocus(id.index);
}

void Form::userChoose(CtlId id, int index) {
  const ListBox* list = findListBox(c_, id);
  if (list == nullptr || !list->enabled || !list->visible) return;
  if (list->index != index) return selectEntry(id, index);
  // Picking the shown entry again changes no property, so the handler runs without a notification.
  runChange(id);
}

void Form::userPress(CtlId id) {
  const Button* b = findButton(c_, id);
  if (b == nullptr || !b->enabled || !b->visible) return;
  if (const auto& click = handlersOf(id.ctl).click) click(id.index);
}

}  // namespace qlx
