#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace qlx::test {

/// A caption as the window shows it, without the marks of its mnemonic.
QString withoutMnemonic(QString caption);
/// What a widget shows as its text: a label's or button's caption, a field's text, or a
/// list's selected entry.
QString shown(const QWidget* w);
/// The colour a widget draws its text in while the window is active.
QColor textColour(const QWidget* w);
/// The colour of a field's or list's background.
QColor fieldColour(const QWidget* w);
/// Lets events run until the condition holds or the time is up; true when it holds.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace qlx::test
