#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <map>
#include <string>

#include "gui/Shortcuts.h"
#include "tests/gui/ShownRig.h"

namespace qlx::test {
namespace {

/// The letter after a caption's single "&", upper case; 0 for none.
char mnemonicOf(const QString& caption) {
  for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < caption.size();
       at = caption.indexOf(QLatin1Char('&'), at + 2)) {
    const QChar next = caption.at(at + 1);
    if (next != QLatin1Char('&')) return static_cast<char>(next.toUpper().toLatin1());
  }
  return 0;
}

// A key the window has but the help does not list is a key nobody finds; two captions with one
// letter make Alt cycle between them instead of pressing either.
TEST(KeysLineTest, EveryMnemonicOfTheWindowIsListedOnceAndBelongsToOneCaption) {
  ShownRig rig;
  std::map<char, std::string> owners;
  const auto take = [&](const QString& caption) {
    const char letter = mnemonicOf(caption);
    if (letter == 0) return;
    SCOPED_TRACE(caption.toStdString());
    const auto [at, fresh] = owners.emplace(letter, caption.toStdString());
    EXPECT_TRUE(fresh) << "Alt+" << letter << " is also " << at->second;
    EXPECT_TRUE(gui::keysLine().contains(QStringLiteral("Alt+%1 ").arg(QLatin1Char(letter))))
        << "Alt+" << letter << " is missing from: " << gui::keysLine().toStdString();
  };
  for (const QAbstractButton* b : rig.window.findChildren<QAbstractButton*>()) take(b->text());
  for (const QLabel* l : rig.window.findChildren<QLabel*>()) {
    if (l->buddy() != nullptr) take(l->text());
  }
  for (const QTabWidget* t : rig.window.findChildren<QTabWidget*>()) {
    for (int i = 0; i < t->count(); ++i) take(t->tabText(i));
  }
  EXPECT_GE(owners.size(), 15U) << "the window's captions were not found";
}

}  // namespace
}  // namespace qlx::test
