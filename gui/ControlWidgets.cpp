#include "gui/ControlWidgets.h"

namespace qlx::gui {

void ControlWidgets::add(CtlId id, QWidget* widget, std::vector<QWidget*> companions) {
  byId_[{id.ctl, id.index}] = Entry{widget, std::move(companions)};
  byWidget_[widget] = id;
}

QWidget* ControlWidgets::find(CtlId id) const {
  const auto it = byId_.find({id.ctl, id.index});
  return it == byId_.end() ? nullptr : it->second.widget;
}

std::vector<QWidget*> ControlWidgets::companions(CtlId id) const {
  const auto it = byId_.find({id.ctl, id.index});
  return it == byId_.end() ? std::vector<QWidget*>{} : it->second.companions;
}

std::optional<CtlId> ControlWidgets::idOf(const QObject* widget) const {
  const auto it = byWidget_.find(widget);
  if (it == byWidget_.end()) return std::nullopt;
  return it->second;
}

std::vector<CtlId> ControlWidgets::ids() const {
  std::vector<CtlId> out;
  out.reserve(byId_.size());
  for (const auto& [key, entry] : byId_) out.push_back({key.first, key.second});
  return out;
}

}  // namespace qlx::gui
