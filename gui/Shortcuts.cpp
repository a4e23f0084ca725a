#include "gui/Shortcuts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>

namespace qlx::gui {

namespace {

/// The mnemonic letter of each captioned control, distinct across the whole window.
struct Mnemonic {
  CtlId control;
  char letter;
};
constexpr Mnemonic kMnemonics[] = {
    {{Ctl::Tab1, 0}, 'P'},     {{Ctl::Tab1, 1}, 'G'},        {{Ctl::Label0, 0}, 'C'},
    {{Ctl::CmdOK}, 'O'},       {{Ctl::CmdSaveProfile}, 'f'}, {{Ctl::CmdLoadProfile}, 'L'},
    {{Ctl::CmdGetOK, 0}, 'T'}, {{Ctl::CmdGetOK, 1}, 'V'},    {{Ctl::CmdGetOK, 2}, 'D'},
    {{Ctl::ChkFast}, 'x'},     {{Ctl::CmdGetSave}, 'S'},     {{Ctl::CmdGetOpen}, 'e'},
    {{Ctl::CmdPrint}, 'r'},
};

/// Every key, as the help and the README list them.
constexpr const char* kKeys[] = {
    "Alt+P page Profile",
    "Alt+G page Get Data",
    "Alt+C COM Ports",
    "F5 scan the ports again",
    "Alt+O OK",
    "Alt+F Save profile",
    "Alt+L Load profile",
    "Alt+T Total Run Time",
    "Alt+V Charger V I",
    "Alt+D Data Log or Stop",
    "Alt+X Fast exchanges",
    "Alt+S or Ctrl+S Save",
    "Alt+E or Ctrl+O Open",
    "Alt+R or Ctrl+P Print",
    "Alt+A or Ctrl+Shift+P Save as PDF",
    "Alt+H Archive",
    "Alt+W Whole log",
    "Tab and Shift+Tab the next and previous control; arrow keys inside the log table",
};

/// A shortcut that presses a button from the page where the button's own mnemonic is not
/// live (hidden, or its caption lacks the letter), so the two never compete for the key.
class CrossPageKey : public QObject {
 public:
  CrossPageKey(QShortcut* shortcut, QWidget* button) : QObject(shortcut), shortcut_(shortcut) {
    button_ = qobject_cast<QAbstractButton*>(button);
    if (button_ != nullptr) button_->installEventFilter(this);
    update();
  }

  void update() {
    const bool live = button_ != nullptr && button_->isVisible() &&
                      button_->shortcut().matches(shortcut_->key()) == QKeySequence::ExactMatch;
    shortcut_->setEnabled(!live);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) update();
    return QObject::eventFilter(watched, event);
  }

 private:
  QShortcut* shortcut_;
  QAbstractButton* button_ = nullptr;
};

}  // namespace

QString withMnemonic(CtlId id, const QString& caption) {
  for (const Mnemonic& m : kMnemonics) {
    if (!(m.control == id)) continue;
    const qsizetype at = caption.indexOf(QLatin1Char(m.letter), 0, Qt::CaseSensitive);
    if (at < 0) return caption;
    QString marked = caption;
    marked.insert(at, QLatin1Char('&'));
    return marked;
  }
  return caption;
}

QString keysLine() {
  QStringList keys;
  for (const char* key : kKeys) keys << QString::fromUtf8(key);
  return QStringLiteral("Keys: ") + keys.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void addShortcuts(QWidget* window, ControlWidgets& widgets, const ShortcutDoors& doors) {
  const struct {
    QKeySequence keys;
    CtlId button;
  } presses[] = {
      {QKeySequence::Open, {Ctl::CmdGetOpen}},
      {QKeySequence::Save, {Ctl::CmdGetSave}},
      {QKeySequence::Print, {Ctl::CmdPrint}},
      {QKeySequence(Qt::ALT | Qt::Key_O), {Ctl::CmdOK}},
      {QKeySequence(Qt::ALT | Qt::Key_T), {Ctl::CmdGetOK, 0}},
      {QKeySequence(Qt::ALT | Qt::Key_V), {Ctl::CmdGetOK, 1}},
      {QKeySequence(Qt::ALT | Qt::Key_D), {Ctl::CmdGetOK, 2}},
  };
  for (const auto& p : presses) {
    auto* shortcut = new QShortcut(p.keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [press = doors.press, id = p.button] { press(id); });
    auto* key = new CrossPageKey(shortcut, widgets.find(p.button));
    widgets.addStep(p.button, [key](Prop prop) {
      if (prop == Prop::Text) key->update();
    });
  }
  QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), window),
                   &QShortcut::activated, window, [window] {
                     auto* pdf = window->findChild<QAbstractButton*>(QStringLiteral("savePdf"));
                     if (pdf != nullptr && pdf->isVisibleTo(window) && pdf->isEnabled()) {
                       pdf->click();
                     }
                   });
  // F5 is the rescan button: the ports are read again and the connection is made again, to
  // the chosen port when it is still there; choosing the selected entry again retries that
  // port alone.
  QObject::connect(new QShortcut(QKeySequence::Refresh, window), &QShortcut::activated, window,
                   doors.rescan);
}

}  // namespace qlx::gui
