/*
 * Keeps two maps: from control id to widget, followers and steps, and from widget back to id. Once
 * a widget is registered, a mirror can find it here and run what its page has added. Widgets are
 * held as plain pointers and are not owned.
 */
#include "gui/ControlWidgets.h"

namespace qlx::gui {

void ControlWidgets::add(CtlId id, QWidget* widget, std::vector<QWidget*> followers) {
  Entry& entry = byId_[{id.ctl, id.index}];
  entry.widget = widget;
  // Replaces the follower list but keeps the steps. For one control, add must therefore come
  // before follow, or the follower is lost, while addStep may come first.
  entry.followers = std::move(followers);
  byWidget_[widget] = id;
}

void ControlWidgets::follow(CtlId leader, QWidget* follower) {
  byId_[{leader.ctl, leader.index}].followers.push_back(follower);
}

void ControlWidgets::addStep(CtlId id, PageStep step) {
  byId_[{id.ctl, id.index}].steps.push_back(std::move(step));
}

QWidget* ControlWidgets::find(CtlId id) const {
  const auto it = byId_.find({id.ctl, id.index});
  return it == byId_.end() ? nullptr : it->second.widget;
}

std::vector<QWidget*> ControlWidgets::followers(CtlId id) const {
  const auto it = byId_.find({id.ctl, id.index});
  return it == byId_.end() ? std::vector<QWidget*>{} : it->second.followers;
}

void ControlWidgets::runSteps(CtlId id, Prop prop) const {
  const auto it = byId_.find({id.ctl, id.index});
  if (it == byId_.end()) return;
  // Steps run in the order they were added. A step must not add another to the same control, since
  // that could move the vector being walked.
  for (const PageStep& step : it->second.steps) step(prop);
}

std::optional<CtlId> ControlWidgets::idOf(const QObject* widget) const {
  const auto it = byWidget_.find(widget);
  if (it == byWidget_.end()) return std::nullopt;
  return it->second;
}

std::vector<CtlId> ControlWidgets::ids() const {
  std::vector<CtlId> out;
  out.reserve(byId_.size());
  for (const auto& [key, entry] : byId_) {
    // follow and addStep can create an entry before add has given it a widget; such entries are
    // left out.
    if (entry.widget != nullptr) out.push_back({key.first, key.second});
  }
  return out;
}

}  // namespace qlx::gui
