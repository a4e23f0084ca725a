#include "gui/Shortcuts.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

namespace qlx::gui {

void addShortcuts(QWidget* window, const ControlWidgets& widgets, const ShortcutDoors& doors) {
  // The captions are the model's, so the keys live here rather than as '&' in the captions.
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
    QObject::connect(new QShortcut(p.keys, window), &QShortcut::activated, window,
                     [press = doors.press, id = p.button] { press(id); });
  }
  const struct {
    QKeySequence keys;
    int page;
  } pages[] = {{QKeySequence(Qt::ALT | Qt::Key_P), 0}, {QKeySequence(Qt::ALT | Qt::Key_G), 1}};
  for (const auto& p : pages) {
    QObject::connect(new QShortcut(p.keys, window), &QShortcut::activated, window,
                     [choose = doors.choosePage, page = p.page] { choose(page); });
  }
  QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), window),
                   &QShortcut::activated, window, [window] {
                     auto* pdf = window->findChild<QAbstractButton*>(QStringLiteral("savePdf"));
                     if (pdf != nullptr && pdf->isVisibleTo(window) && pdf->isEnabled()) {
                       pdf->click();
                     }
                   });
  QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), window), &QShortcut::activated,
                   window, [&widgets] {
                     if (QWidget* ports = widgets.find({Ctl::CboPort}))
                       ports->setFocus(Qt::ShortcutFocusReason);
                   });
  // F5 is the rescan button: the ports are read again and the connection is made again, to
  // the chosen port when it is still there; choosing the selected entry again retries that
  // port alone.
  QObject::connect(new QShortcut(QKeySequence::Refresh, window), &QShortcut::activated, window,
                   doors.rescan);
}

}  // namespace qlx::gui
