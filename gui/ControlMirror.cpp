/*
 * Copies the state of the model's controls into Qt widgets, one property at a time. show finds the
 * widget for an id and picks the function for its kind by the widget's Qt class. That function
 * reads the control afresh from the model, so a caller names what changed but does not pass the
 * new value. Enabled and visible states go on to the followers through follow, and the page steps
 * run last, even for a property that the kind's function ignores.
 */
#include "gui/ControlMirror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "form/ControlTable.h"
#include "gui/Geometry.h"
#include "gui/Palette.h"
#include "gui/Shortcuts.h"
#include "shell/FrmMain.h"

namespace qlx::gui {

namespace {

QString toQString(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

// Entries come before Index because filling a list resets its selection. Focus and the two row
// properties are left out: Entries already rebuilds the table, and a full refresh should not move
// the focus.
void ControlMirror::all() const {
  for (const CtlId id : widgets_.ids()) {
    for (const Prop prop : {Prop::Entries, Prop::Index, Prop::Text, Prop::Checked, Prop::Enabled,
                            Prop::Visible, Prop::Fore, Prop::Back, Prop::Geometry}) {
      show(id, prop);
    }
  }
  // The window title is set without a registered widget, so it needs a call of its own.
  show({Ctl::Caption}, Prop::Text);
}

void ControlMirror::show(CtlId id, Prop prop) const {
  if (id.ctl == Ctl::Caption) {
    if (const Label* caption = findLabel(model_.controls(), id); caption && prop == Prop::Text) {
      window_->setWindowTitle(toQString(caption->caption));
    }
    return;
  }
  QWidget* w = widgets_.find(id);
  // A control without a widget is skipped whole, its page steps included.
  if (w == nullptr) return;
  {
    // The blocker lives only in this inner block, so it no longer holds when the page steps run. A
    // step that changes this widget can therefore set off its signals.
    const QSignalBlocker block(w);
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
      tab(t, prop);
    } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
      table(grid, prop);
    } else if (auto* l = qobject_cast<QComboBox*>(w)) {
      list(id, l, prop);
    } else if (auto* caption = qobject_cast<QLabel*>(w)) {
      label(id, caption, prop);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      button(id, b, prop);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      check(id, box, prop);
    } else {
      // What matches no class above is taken for a text field; text itself tells the single-line
      // from the multi-line kind.
      text(id, w, prop);
    }
  }
  widgets_.runSteps(id, prop);
}

// The state comes from the model, not from the leading widget, whose isVisible and isEnabled also
// depend on its parents. On a hidden page, a control that the model shows would otherwise hide its
// followers.
void ControlMirror::follow(CtlId id, Prop prop, bool on) const {
  for (QWidget* follower : widgets_.followers(id)) {
    if (prop == Prop::Enabled) follower->setEnabled(on);
    if (prop == Prop::Visible) follower->setVisible(on);
  }
}

void ControlMirror::text(CtlId id, QWidget* w, Prop prop) const {
  const TextField* field = findTextField(model_.controls(), id);
  if (field == nullptr) return;
  auto* edit = qobject_cast<QLineEdit*>(w);
  auto* lines = qobject_cast<QPlainTextEdit*>(w);
  switch (prop) {
    case Prop::Text: {
      const QString text = toQString(field->text);
      // Unchanged text is left alone so the cursor stays where the user is typing.
      if (edit && edit->text() != text) edit->setText(text);
      if (lines) {
        QString plain = text;
        // QPlainTextEdit gives its text back with bare line feeds. Without this replacement, a
        // model text with CR LF would differ at every comparison and be set again, which moves the
        // cursor.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (lines->toPlainText() != plain) lines->setPlainText(plain);
      }
      break;
    }
    case Prop::Enabled:
      w->setEnabled(field->enabled);
      follow(id, prop, field->enabled);
      break;
    case Prop::Visible:
      w->setVisible(field->visible);
      follow(id, prop, field->visible);
      break;
    case Prop::Fore:
      setFore(w, {QPalette::Text}, field->fore);
      break;
    case Prop::Back:
      setBack(w, field->back);
      break;
    case Prop::Focus:
      w->setFocus(Qt::OtherFocusReason);
      // Only a single-line field takes over the model's selection; a multi-line one just gets the
      // focus.
      if (edit) edit->setSelection(field->selStart, field->selLength);
      break;
    default:
      break;
  }
}

void ControlMirror::list(CtlId id, QComboBox* list, Prop prop) const {
  const ListBox* box = findListBox(model_.controls(), id);
  if (box == nullptr) return;
  switch (prop) {
    case Prop::Entries: {
      QStringList entries;
      for (const auto& entry : box->entries) entries << toQString(entry);
      list->clear();
      list->addItems(entries);
      // Adding to the emptied list selects its first entry, so the model's index has to be set
      // again; -1 leaves nothing selected.
      list->setCurrentIndex(box->index);
      break;
    }
    case Prop::Index:
      list->setCurrentIndex(box->index);
      break;
    case Prop::Enabled:
      list->setEnabled(box->enabled);
      follow(id, prop, box->enabled);
      break;
    case Prop::Visible:
      list->setVisible(box->visible);
      follow(id, prop, box->visible);
      break;
    case Prop::Fore:
      // A closed list draws its text in the button colour, its drop-down in the text colour.
      setFore(list, {QPalette::Text, QPalette::ButtonText}, box->fore);
      break;
    case Prop::Back:
      setBack(list, box->back);
      break;
    case Prop::Focus:
      list->setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
}

void ControlMirror::tab(QTabWidget* tab, Prop prop) const {
  const Controls& c = model_.controls();
  switch (prop) {
    case Prop::Entries:
      // Stops at the shorter of the two, so a page for which the model has no title keeps its text
      // and a surplus title is ignored.
      for (int page = 0; page < tab->count() && page < static_cast<int>(c.Tab1.entries.size());
           ++page) {
        tab->setTabText(page, withMnemonic({Ctl::Tab1, page}, toQString(c.Tab1.entries[page])));
      }
      break;
    case Prop::Index:
      if (c.Tab1.index >= 0) tab->setCurrentIndex(c.Tab1.index);
      break;
    case Prop::Geometry: {
      const Twips& g = model_.tab1Geometry();
      // The model holds the place in twips; it is converted first and then enlarged for the
      // desktop's font.
      tab->setGeometry(scale_(twipsRect(g.left, g.top, g.width, g.height)));
      break;
    }
    default:
      break;
  }
}

void ControlMirror::table(QTableWidget* table, Prop prop) const {
  if (prop != Prop::Entries && prop != Prop::RowsReset && prop != Prop::RowAdded) return;
  // Row 0 of the log table is its header; the records follow it.
  const LogTable& log = model_.controls().FG1;
  const auto& columns = LogTable::columns();
  // An empty log has no header either, so 0 - 1 is raised to 0. A log of 42 rows holds 41 records;
  // if the grid shows 40, RowAdded builds only grid row 40, from log row 41.
  const int records = std::max(0, log.rowCount() - 1);
  // A download adds one row at a time: only the new row is built, so a log of thousands of
  // records does not rebuild the whole grid for every record.
  const int from = prop == Prop::RowAdded ? std::min(table->rowCount(), records) : 0;
  // RowAdded skips this, so it counts on an earlier Entries or RowsReset having set the columns
  // and headers. If the log has no header row yet, the headers come from the column definitions.
  if (prop != Prop::RowAdded) {
    table->clearContents();
    table->setColumnCount(LogTable::kColumns);
    for (int c = 0; c < LogTable::kColumns; ++c) {
      const QString header = log.rowCount() > 0
                                 ? toQString(log.row(0)[c])
                                 : QString::fromUtf8(columns[c].header.data(),
                                                     static_cast<int>(columns[c].header.size()));
      table->setHorizontalHeaderItem(c, new QTableWidgetItem(header));
    }
  }
  table->setRowCount(records);
  for (int r = from; r < records; ++r) {
    for (int c = 0; c < LogTable::kColumns; ++c) {
      auto* item = new QTableWidgetItem(toQString(log.row(r + 1)[c]));
      item->setTextAlignment(columns[c].alignment == LogTable::Alignment::Centre
                                 ? Qt::AlignCenter
                                 : (Qt::AlignRight | Qt::AlignTop));
      // Without the editable flag, cells can be selected but not changed. The table takes
      // ownership in setItem and deletes the item it replaces.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      table->setItem(r, c, item);
    }
  }
}

void ControlMirror::label(CtlId id, QLabel* label, Prop prop) const {
  const Label* l = findLabel(model_.controls(), id);
  if (l == nullptr) return;
  switch (prop) {
    case Prop::Text:
      label->setText(withMnemonic(id, toQString(l->caption)));
      break;
    case Prop::Visible:
      label->setVisible(l->visible);
      follow(id, prop, l->visible);
      break;
    case Prop::Fore:
      setFore(label, {QPalette::WindowText}, l->colour);
      break;
    default:
      break;
  }
}

void ControlMirror::button(CtlId id, QPushButton* button, Prop prop) const {
  const Button* b = findButton(model_.controls(), id);
  if (b == nullptr) return;
  switch (prop) {
    case Prop::Text:
      button->setText(withMnemonic(id, toQString(b->caption)));
      break;
    case Prop::Enabled:
      button->setEnabled(b->enabled);
      follow(id, prop, b->enabled);
      break;
    case Prop::Visible:
      button->setVisible(b->visible);
      follow(id, prop, b->visible);
      break;
    case Prop::Focus:
      button->setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
}

void ControlMirror::check(CtlId id, QCheckBox* box, Prop prop) const {
  const CheckBox* k = findCheckBox(model_.controls(), id);
  if (k == nullptr) return;
  switch (prop) {
    case Prop::Text:
      box->setText(withMnemonic(id, toQString(k->caption)));
      break;
    case Prop::Checked:
      // A change here would emit toggled; the blocker in show holds that back, so this function
      // must be reached through show.
      box->setChecked(k->checked);
      break;
    case Prop::Enabled:
      box->setEnabled(k->enabled);
      follow(id, prop, k->enabled);
      break;
    case Prop::Visible:
      box->setVisible(k->visible);
      follow(id, prop, k->visible);
      break;
    default:
      break;
  }
}

}  // namespace qlx::gui
