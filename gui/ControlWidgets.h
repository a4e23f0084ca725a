#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "form/ControlId.h"

namespace qlx::gui {

/// The widgets that show the model's controls, found by control id and by widget, with what
/// the page that owns a control adds to its mirror: followers and page steps.
class ControlWidgets {
 public:
  /// A page's own part of showing one property of one of its controls, run after the mirror
  /// has shown the property in the control's widget.
  using PageStep = std::function<void(Prop)>;

  /// Registers the widget that shows a control; the followers (its unit labels) are shown
  /// and hidden with it.
  void add(CtlId id, QWidget* widget, std::vector<QWidget*> followers = {});
  /// Makes a widget that shows no control of its own take the control's enabled and shown
  /// state, whenever the mirror shows them.
  void follow(CtlId leader, QWidget* follower);
  /// Adds a step the mirror runs after showing any property of the control.
  void addStep(CtlId id, PageStep step);

  /// The widget that shows the control, or null when the window does not display it.
  QWidget* find(CtlId id) const;
  /// The widgets that take the control's enabled and shown state.
  std::vector<QWidget*> followers(CtlId id) const;
  /// Runs the control's page steps for a property just shown.
  void runSteps(CtlId id, Prop prop) const;
  /// The control a widget shows, if it shows one.
  std::optional<CtlId> idOf(const QObject* widget) const;
  /// Every registered control, in a stable order.
  std::vector<CtlId> ids() const;

 private:
  using Key = std::pair<Ctl, int>;
  struct Entry {
    QWidget* widget = nullptr;
    std::vector<QWidget*> followers;
    std::vector<PageStep> steps;
  };

  std::map<Key, Entry> byId_;
  std::map<const QObject*, CtlId> byWidget_;
};

}  // namespace qlx::gui
