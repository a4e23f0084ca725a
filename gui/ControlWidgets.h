#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "form/ControlId.h"

namespace qlx::gui {

/// The widgets that show the model's controls, found by control id and by widget.
class ControlWidgets {
 public:
  /// Registers the widget that shows a control; the companions (its unit labels) are shown
  /// and hidden with it.
  void add(CtlId id, QWidget* widget, std::vector<QWidget*> companions = {});
  /// The widget that shows the control, or null when the window does not display it.
  QWidget* find(CtlId id) const;
  /// The widgets shown and hidden with the control's widget.
  std::vector<QWidget*> companions(CtlId id) const;
  /// The control a widget shows, if it shows one.
  std::optional<CtlId> idOf(const QObject* widget) const;
  /// Every registered control, in a stable order.
  std::vector<CtlId> ids() const;

 private:
  using Key = std::pair<Ctl, int>;
  struct Entry {
    QWidget* widget = nullptr;
    std::vector<QWidget*> companions;
  };

  std::map<Key, Entry> byId_;
  std::map<const QObject*, CtlId> byWidget_;
};

}  // namespace qlx::gui
