/*
 * Puts a chosen charger's archived records for a chosen period onto the page of the main window.
 * The constructor lists the chargers once and wires the buttons; after that showPeriod() does the
 * work, for Show by itself and for Save and Print as a first step that must succeed. Period bounds
 * are whole minutes of civil time taken from the local clock. The summary label carries the
 * outcome: the records shown, an empty period or the archive's error.
 */
#include "gui/ArchiveDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "datalog/ChargeSummary.h"
#include "datalog/ChargeSummaryText.h"
#include "datalog/LogArchiving.h"
#include "datalog/LogDate.h"
#include "platform/LogArchive.h"
#include "shell/FrmMain.h"

namespace qlx::gui {

namespace {

constexpr long long kMinutesPerDay = 1440;

// The values are the row numbers of the period list, so they must keep the order of the addItems()
// call in the constructor.
enum Period { kLastDay, kLastWeek, kLastMonth, kAll, kBetween };

// Gives the day's first minute, 00:00, so a range that includes the whole day must add 1439.
long long minutesOf(const QDate& date) {
  return civilMinutes({date.year(), date.month(), date.day(), 0, 0, 0});
}

QString isoText(long long minute) {
  return QString::fromStdString(isoDateTime(civilTime(minute)))
      .replace(QLatin1Char('T'), QLatin1Char(' '));
}

}  // namespace

ArchiveDialog::ArchiveDialog(FrmMain& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      charger_(new QComboBox(this)),
      period_(new QComboBox(this)),
      from_(new QDateEdit(QDate::currentDate().addMonths(-1), this)),
      to_(new QDateEdit(QDate::currentDate(), this)),
      summary_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Archive"));
  charger_->setAccessibleName(QStringLiteral("Charger"));
  period_->setAccessibleName(QStringLiteral("Period"));
  period_->addItems({QStringLiteral("Last day"), QStringLiteral("Last week"),
                     QStringLiteral("Last month"), QStringLiteral("All"),
                     QStringLiteral("Between two dates")});
  for (QDateEdit* date : {from_, to_}) {
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  }
  summary_->setWordWrap(true);
  summary_->setTextFormat(Qt::RichText);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Charger:"), charger_);
  form->addRow(QStringLiteral("&Period:"), period_);
  form->addRow(QStringLiteral("&From:"), from_);
  form->addRow(QStringLiteral("&To:"), to_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* show = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::ActionRole);
  QPushButton* save =
      buttons->addButton(QStringLiteral("Sa&ve\u2026"), QDialogButtonBox::ActionRole);
  QPushButton* print = buttons->addButton(QStringLiteral("P&rint"), QDialogButtonBox::ActionRole);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(summary_);
  layout->addWidget(buttons);

  std::string error;
  LogArchive* archive = model_.getData().archive();
  const auto chargers = archive ? archive->chargers(error) : std::nullopt;
  if (chargers) {
    for (const ArchiveCharger& c : *chargers) {
      // The archive's id travels with the row, so showPeriod() looks the charger up by id and not
      // by a name that two could share.
      charger_->addItem(QString::fromStdString(c.name), QVariant::fromValue(c.id));
    }
  }
  // Three cases end here: no archive, a failed read with its reason in error, and an archive
  // without chargers.
  if (!chargers || chargers->empty()) {
    summary_->setText(archive ? (chargers ? QStringLiteral("The archive holds no charger yet.")
                                          : QString::fromStdString(error).toHtmlEscaped())
                              : QStringLiteral("There is no archive."));
  }
  for (QPushButton* b : {show, save, print}) b->setEnabled(charger_->count() > 0);

  QObject::connect(period_, &QComboBox::currentIndexChanged, this, [this] { periodChanged(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QObject::connect(show, &QPushButton::clicked, this, [this] { showPeriod(); });
  // Save and Print are the page's own, on the period the page now shows.
  QObject::connect(save, &QPushButton::clicked, this, [this] {
    // Without the check, Save would act on whatever the page held before.
    if (showPeriod()) model_.form().userPress({Ctl::CmdGetSave});
  });
  QObject::connect(print, &QPushButton::clicked, this, [this] {
    if (showPeriod()) model_.form().userPress({Ctl::CmdPrint});
  });
  // The list stands at row 0 after addItems(), so this change already reaches periodChanged()
  // through the signal; the direct call sets the date fields whatever row was current.
  period_->setCurrentIndex(kLastMonth);
  periodChanged();
}

void ArchiveDialog::periodChanged() {
  const bool between = period_->currentIndex() == kBetween;
  from_->setEnabled(between);
  to_->setEnabled(between);
}

// Each false return comes before showArchived(), so the page keeps its earlier contents.
bool ArchiveDialog::showPeriod() {
  LogArchive* archive = model_.getData().archive();
  if (!archive || charger_->currentIndex() < 0) return false;
  const long long chargerId = charger_->currentData().toLongLong();
  // The periods count back from now; the dates take in the whole of their last day.
  const QDateTime now = QDateTime::currentDateTime();
  // Date and time come from one reading of the clock, so midnight cannot fall between them. At
  // 13:45 this is the day's first minute plus 825.
  const long long nowMinute = minutesOf(now.date()) + now.time().hour() * 60 + now.time().minute();
  long long from = 0;
  long long to = nowMinute;
  switch (period_->currentIndex()) {
    case kLastDay:
      from = nowMinute - kMinutesPerDay;
      break;
    case kLastWeek:
      from = nowMinute - 7 * kMinutesPerDay;
      break;
    case kLastMonth:
      // A month here is 30 days, whereas the From field starts one calendar month back.
      from = nowMinute - 30 * kMinutesPerDay;
      break;
    case kAll:
      // Half the type's range lies far beyond real dates and leaves room for arithmetic on the
      // bounds without overflow.
      from = std::numeric_limits<long long>::min() / 2;
      to = std::numeric_limits<long long>::max() / 2;
      break;
    default:
      from = minutesOf(from_->date());
      // The same day in both fields gives 00:00 to 23:59.
      to = minutesOf(to_->date()) + kMinutesPerDay - 1;
  }
  std::string error;
  const auto records = archive->period(chargerId, from, to, error);
  // The summary is rich text: names and reasons go in escaped, shown as they are.
  if (!records) {
    summary_->setText(QString::fromStdString(error).toHtmlEscaped());
    return false;
  }
  if (records->empty()) {
    summary_->setText(QStringLiteral("%1 holds no record in this period.")
                          .arg(charger_->currentText().toHtmlEscaped()));
    return false;
  }
  // Must come before the summary, which is worked out from the grid and time label this fills.
  model_.getData().showArchived(*records, charger_->currentText().toStdString());
  // The charge summary of what the page now shows, as qlxctl summary prints it.
  const Controls& c = model_.controls();
  const QString phases =
      QString::fromStdString(summaryTable(summariseLog(c.FG1, c.LabTime.caption))).toHtmlEscaped();
  // The last three texts go in with one arg() call, so a percent sign and digit inside them is not
  // taken for a placeholder. front() and back() rely on the empty check above and on records in
  // time order.
  summary_->setText(
      QStringLiteral("%1 records, from %2 to %3, shown on the page.<pre>%4</pre>")
          .arg(records->size())
          .arg(isoText(records->front().minute), isoText(records->back().minute), phases));
  return true;
}

}  // namespace qlx::gui
