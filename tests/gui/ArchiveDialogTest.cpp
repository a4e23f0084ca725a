/*
 * Drives the archive dialog through its own widgets, over a real window model and an SQLite
 * archive in a temporary folder. A test builds an ArchiveRig, imports records dated back from the
 * current time, and only then opens the dialog on the rig's model. It picks a period and clicks
 * Show, then reads the dialog's summary label and, where records were found, the table and
 * description in the model.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "gui/ArchiveDialog.h"
#include "gui/QtDialogs.h"
#include "platform/Calendar.h"
#include "platform/PortMap.h"
#include "platform/TextFiles.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtSerialLink.h"
#include "platform/sqlite/SqliteArchive.h"
#include "shell/FrmMain.h"

namespace qlx::test {
namespace {

constexpr long long kMinutesPerDay = 1440;

/// The window model with an archive of its own and no charger; the dialog over it.
struct ArchiveRig {
  explicit ArchiveRig(bool withArchive) {
    // Without an archive the pointer handed to the model below stays null, which is how the model
    // learns that there is none.
    if (withArchive) {
      archive = std::make_unique<SqliteArchive>(
          folder.filePath(QStringLiteral("archive.sqlite")).toStdString());
    }
    model = std::make_unique<FrmMain>(Platform{.serial = serial,
                                               .pump = pump,
                                               .dialogs = dialogs,
                                               .files = files,
                                               .textFiles = logFiles,
                                               .calendar = calendar,
                                               .archive = archive.get()},
                                      Version{1, 0, 0});
  }

  /// Merges an imported log of `count` records, the last `daysAgo` days before now.
  void import(const std::string& charger, int count, long long daysAgo) {
    const QDateTime now = QDateTime::currentDateTime();
    // Minutes since the start of 1970 by the local clock, not UTC: 01:30 on 2 January 1970 gives
    // 1440 + 90 = 1530.
    const long long nowMinute = QDate(1970, 1, 1).daysTo(now.date()) * kMinutesPerDay +
                                now.time().hour() * 60 + now.time().minute();
    ArchiveMerge merge;
    merge.name = charger;
    merge.kind = ArchiveMerge::Kind::Import;
    merge.ended = "complete";
    for (int k = 0; k < count; ++k) {
      ArchivedRecord r;
      r.seq = k;
      // Records lie ten minutes apart, oldest first, and the last falls exactly `daysAgo` days
      // back. With 30 records the first is 290 minutes earlier than the last.
      r.minute = nowMinute - daysAgo * kMinutesPerDay - 10LL * (count - 1 - k);
      r.values = {1380 + k % 7, 250, 1290, 1280};
      merge.records.push_back(r);
    }
    std::string error;
    // A failure here ends only this function, since the assertion returns from it; the calling
    // test runs on. The rig must have been built with an archive.
    ASSERT_TRUE(archive->merge(merge, error)) << error;
  }

  // The order of the members matters. `files` needs the folder's path, and destruction runs
  // backwards: the model goes before the archive it points to, and the folder last, after the
  // database in it is no longer in use.
  QTemporaryDir folder;
  QtSerialLink serial{PortMap{}};
  QtEventPump pump;
  QtDialogs dialogs;
  QtFiles files{folder.path()};
  NoTextFiles logFiles;
  SystemCalendar calendar;
  std::unique_ptr<SqliteArchive> archive;
  std::unique_ptr<FrmMain> model;
};

// Compares the whole caption including its "&", so "Show" does not find "&Show". Gives null when
// no button matches.
QPushButton* button(const QDialog& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

// Recognises the summary as the first label with word wrap; another wrapping label ahead of it in
// the dialog would be taken instead. Empty when no label wraps.
QString summary(const QDialog& dialog) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->wordWrap()) return label->text();
  }
  return {};
}

TEST(ArchiveDialogTest, APeriodOfTheArchiveGoesOntoThePageAsAnOpenedLog) {
  ArchiveRig rig(true);
  rig.import("pack 7", 30, 2);
  rig.import("pack 8", 5, 0);
  gui::ArchiveDialog dialog(*rig.model, nullptr);
  auto* charger = dialog.findChild<QComboBox*>();
  ASSERT_NE(charger, nullptr);
  ASSERT_EQ(charger->count(), 2);
  EXPECT_EQ(charger->itemText(0), QStringLiteral("pack 7"));
  // Combo boxes are told apart by position: the charger list first, the period second. The test
  // leaves the charger as it stands and expects "pack 7", the first entry, to be the one shown.
  const auto combos = dialog.findChildren<QComboBox*>();
  QComboBox* period = combos.at(1);

  struct Case {
    const char* period;
    int rows;  ///< records the page shows afterwards; 0 for "no record in this period"
  };
  // Both chargers' records lie within a week; pack 7's end two days ago.
  for (const Case& c : {Case{"Last week", 30}, Case{"Last day", 0}, Case{"All", 30}}) {
    SCOPED_TRACE(c.period);
    // A period missing from the list gives index -1, which clears the selection.
    period->setCurrentIndex(period->findText(QString::fromLatin1(c.period)));
    button(dialog, QStringLiteral("&Show"))->click();
    if (c.rows == 0) {
      EXPECT_EQ(summary(dialog), QStringLiteral("pack 7 holds no record in this period."));
      continue;
    }
    // Only the fixed start is compared, because the records are dated from the clock.
    EXPECT_TRUE(summary(dialog).startsWith(QStringLiteral("%1 records, from ").arg(c.rows)))
        << summary(dialog).toStdString();
    // The table's header row and one row a record; the description names the charger.
    EXPECT_EQ(rig.model->controls().FG1.rowCount(), c.rows + 1);
    EXPECT_EQ(rig.model->controls().TxtGetDesc.text, "pack 7");
  }
}

TEST(ArchiveDialogTest, WithoutAnArchiveOrWithAnEmptyOneItSaysSoAndOffersNothing) {
  for (const bool withArchive : {false, true}) {
    SCOPED_TRACE(withArchive);
    ArchiveRig rig(withArchive);
    gui::ArchiveDialog dialog(*rig.model, nullptr);
    EXPECT_EQ(summary(dialog), withArchive ? QStringLiteral("The archive holds no charger yet.")
                                           : QStringLiteral("There is no archive."));
    // Captions go through fromUtf8 because the ellipsis takes several bytes; read as Latin-1 it
    // would become several characters and match no button.
    for (const char* text : {"&Show", "Sa&ve\u2026", "P&rint"}) {
      EXPECT_FALSE(button(dialog, QString::fromUtf8(text))->isEnabled()) << text;
    }
  }
}

TEST(ArchiveDialogTest, AChargerNamedLikeMarkupIsShownAsItsName) {
  ArchiveRig rig(true);
  // Three days old, so "Last day" finds nothing and the summary has to name the charger. The
  // expected text has the angle brackets escaped; unescaped, a rich-text label would turn them
  // into bold type and lose part of the name.
  rig.import("<b>bay 3</b>", 3, 3);
  gui::ArchiveDialog dialog(*rig.model, nullptr);
  const auto combos = dialog.findChildren<QComboBox*>();
  combos.at(1)->setCurrentIndex(combos.at(1)->findText(QStringLiteral("Last day")));
  button(dialog, QStringLiteral("&Show"))->click();
  EXPECT_EQ(summary(dialog),
            QStringLiteral("&lt;b&gt;bay 3&lt;/b&gt; holds no record in this period."));
}

}  // namespace
}  // namespace qlx::test
