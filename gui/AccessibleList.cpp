/*
 * Replaces Qt's accessible object for non-editable combo boxes that carry an accessible name.
 * announceListsByName registers a factory with QAccessible; when Qt asks for an object's
 * interface, the factory returns either a NamedList around the combo box or null. NamedList keeps
 * no state of its own and reads the combo box on each call.
 */
#include "gui/AccessibleList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace qlx::gui {

namespace {

/// A named, non-editable drop-down list: its name, its entry as value, its entries as the
/// one child list, and "show menu" to open it.
class NamedList : public QAccessibleWidget {
 public:
  explicit NamedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return list()->view() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index != 0 || list()->view() == nullptr) return nullptr;
    return QAccessible::queryAccessibleInterface(list()->view());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      list()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  // The cast holds because the constructor takes only a QComboBox.
  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedListFactory(const QString& className, QObject* object) {
  auto* list = qobject_cast<QComboBox*>(object);
  // Null passes the object on to Qt's other factories. Qt caches the interface it gets, so a list
  // must have its accessible name before it is first asked for.
  if (className != QLatin1String("QComboBox") || list == nullptr || list->isEditable() ||
      list->accessibleName().isEmpty()) {
    return nullptr;
  }
  return new NamedList(list);
}

}  // namespace

void announceListsByName() {
  static const bool installed = [] {
    QAccessible::installFactory(namedListFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace qlx::gui
