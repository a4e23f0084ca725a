/*
 * Reads from widgets what a user would see, their text and colours, and lets tests wait for a
 * state while Qt's events keep running.
 */
#include "tests/gui/WidgetProbe.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace qlx::test {

QString withoutMnemonic(QString caption) {
  // "&&" stands for one '&' shown; a single '&' marks the next letter as the mnemonic.
  const QChar kept(0xE000);
  // The pairs are set aside first, or removing the single marks would take them too: "A && &B"
  // becomes "A & B".
  caption.replace(QStringLiteral("&&"), kept);
  caption.remove(QLatin1Char('&'));
  caption.replace(kept, QLatin1Char('&'));
  return caption;
}

QString shown(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return withoutMnemonic(label->text());
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    return withoutMnemonic(button->text());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* lines = qobject_cast<const QPlainTextEdit*>(w)) return lines->toPlainText();
  if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText();
  // A null pointer or another kind of widget ends up here and gives an empty string.
  return {};
}

QColor textColour(const QWidget* w) {
  const auto role = qobject_cast<const QLabel*>(w) ? QPalette::WindowText : QPalette::Text;
  return w->palette().color(QPalette::Active, role);
}

QColor fieldColour(const QWidget* w) {
  return w->palette().color(QPalette::Active, QPalette::Base);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of zero.
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QTest::qWait(10);
  }
  return true;
}

}  // namespace qlx::test
