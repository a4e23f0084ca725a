/*
 * Puts up modal message boxes and file dialogs for the Qt window and keeps a count of busy
 * pointers. Boxes with only OK go through show, which queues them while a hold is in force; the
 * release that ends the last hold starts a zero timer, and showWaiting then sends them through
 * show again. Questions bypass that queue. Each file dialog starts in startFolder and passes its
 * result to rememberFolder, which stores one folder per file kind in the settings.
 */
#include "gui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "gui/Settings.h"

namespace qlx {

namespace {

const QString kCsvFilter = QStringLiteral("csv file (*.csv)");
// Logs leaves the switch and takes the last return.
QString folderKey(FileKind kind) {
  switch (kind) {
    case FileKind::Pdfs:
      return QStringLiteral("files/lastPdfFolder");
    case FileKind::Profiles:
      return QStringLiteral("files/lastProfileFolder");
    case FileKind::Logs:
      break;
  }
  return QStringLiteral("files/lastFolder");
}
const QString kProfileFilter = QStringLiteral("profile file (*.json)");

}  // namespace

QString startFolder(FileKind kind) {
  const QString last = gui::windowSettings().value(folderKey(kind)).toString();
  // A folder that has since gone is passed over but stays stored, so it is used again once it is
  // back.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A cancelled dialog gives an empty name, which leaves the stored folder as it was;
// "/data/runs/a.csv" stores "/data/runs".
void rememberFolder(const QString& chosenFile, FileKind kind) {
  if (chosenFile.isEmpty()) return;
  gui::windowSettings().setValue(folderKey(kind), QFileInfo(chosenFile).absolutePath());
}

namespace {

// The boxes carry the window's caption, as the window's own title bar does.
QString title(const QWidget* parent) {
  return parent != nullptr ? parent->windowTitle() : QStringLiteral("QLX");
}

}  // namespace

// Qt stacks override cursors, so each busy call still open needs its own restore.
QtDialogs::~QtDialogs() {
  while (busyDepth_ > 0) setBusy(false);
}

void QtDialogs::show(const Box& box) {
  if (held_ > 0) {
    // Icon and text must both match: a warning and a message with equal text both wait.
    const bool already = std::any_of(waiting_.begin(), waiting_.end(), [&](const Box& w) {
      return w.warning == box.warning && w.text == box.text;
    });
    if (!already) waiting_.push_back(box);
    return;
  }
  const QString text = QString::fromStdString(box.text);
  if (box.warning) {
    QMessageBox::warning(parent_, title(parent_), text, QMessageBox::Ok);
  } else {
    QMessageBox::information(parent_, title(parent_), text, QMessageBox::Ok);
  }
}

// With two holds, the first release only lowers the count to 1; the second schedules the showing.
void QtDialogs::releaseBoxes() {
  if (held_ > 0) --held_;
  if (held_ > 0 || waiting_.empty() || showScheduled_) return;
  // Queued behind the events already waiting, the keys typed before the box among them.
  showScheduled_ = true;
  // With scheduler_ as its context, the call is dropped if this object is destroyed first, so the
  // captured pointer is never used too late.
  QTimer::singleShot(0, &scheduler_, [this] { showWaiting(); });
}

// An open box runs its own event loop, where new boxes may be queued; the swap keeps this loop's
// list untouched. Clearing the flag first lets a release during that time schedule again. If a
// hold is back in force, show returns the remaining boxes to the queue.
void QtDialogs::showWaiting() {
  showScheduled_ = false;
  std::vector<Box> boxes;
  boxes.swap(waiting_);
  for (const Box& box : boxes) show(box);
}

void QtDialogs::message(const std::string& text) {
  show({false, text});
}

void QtDialogs::warning(const std::string& text) {
  show({true, text});
}

void QtDialogs::note(const std::string& text) {
  message(text);
}

bool QtDialogs::offer(const std::string& text, const std::string& action) {
  QMessageBox box(QMessageBox::Warning, title(parent_), QString::fromStdString(text),
                  QMessageBox::Ok, parent_);
  QPushButton* chosen =
      box.addButton(QStringLiteral("&") + QString::fromStdString(action), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  // The result of exec is not meaningful for a custom button, so the clicked button itself is
  // compared.
  return box.clickedButton() == chosen;
}

bool QtDialogs::ask(const std::string& text) {
  return QMessageBox::question(parent_, title(parent_), QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::string QtDialogs::saveFileName(const std::string& suggestedName) {
  // The model asks its own overwrite question, so the dialog must not ask a second time.
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QString(), QDir(startFolder()).filePath(QString::fromStdString(suggestedName)),
      kCsvFilter, nullptr, QFileDialog::DontConfirmOverwrite);
  rememberFolder(chosen);
  return chosen.toStdString();
}

// Both filters end in *.csv, so only the selected filter text tells whether dates and times are
// wanted; it must equal the text offered in the list.
Dialogs::LogSaveChoice QtDialogs::saveLogFileName(const std::string& suggestedName) {
  const QString withTimes = QStringLiteral("csv file with dates and times (*.csv)");
  QString selected;
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QString(), QDir(startFolder()).filePath(QString::fromStdString(suggestedName)),
      kCsvFilter + QStringLiteral(";;") + withTimes, &selected, QFileDialog::DontConfirmOverwrite);
  rememberFolder(chosen);
  return {chosen.toStdString(), selected == withTimes};
}

std::string QtDialogs::openFileName() {
  const QString chosen =
      QFileDialog::getOpenFileName(parent_, QString(), startFolder(), kCsvFilter);
  rememberFolder(chosen);
  return chosen.toStdString();
}

std::string QtDialogs::saveProfileFileName(const std::string& suggestedName) {
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QString(),
      QDir(startFolder(FileKind::Profiles)).filePath(QString::fromStdString(suggestedName)),
      kProfileFilter);
  rememberFolder(chosen, FileKind::Profiles);
  return chosen.toStdString();
}

std::string QtDialogs::openProfileFileName() {
  const QString chosen = QFileDialog::getOpenFileName(
      parent_, QString(), startFolder(FileKind::Profiles), kProfileFilter);
  rememberFolder(chosen, FileKind::Profiles);
  return chosen.toStdString();
}

// Only pointers counted here are restored, so an extra false cannot remove an override cursor set
// elsewhere.
void QtDialogs::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

}  // namespace qlx
