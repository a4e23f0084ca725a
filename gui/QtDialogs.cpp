#include "gui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace qlx {

namespace {

const QString kCsvFilter = QStringLiteral("csv file (*.csv)");
const QString kProfileFilter = QStringLiteral("profile file (*.json)");

QString title() {
  return QGuiApplication::applicationDisplayName();
}

}  // namespace

QtDialogs::~QtDialogs() {
  while (busyDepth_ > 0) setBusy(false);
}

void QtDialogs::message(const std::string& text) {
  QMessageBox::information(parent_, title(), QString::fromStdString(text), QMessageBox::Ok);
}

bool QtDialogs::ask(const std::string& text) {
  return QMessageBox::question(parent_, title(), QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

std::string QtDialogs::saveFileName(const std::string& suggestedName) {
  // The model asks its own overwrite question, so the dialog must not ask a second time.
  return QFileDialog::getSaveFileName(parent_, QString(), QString::fromStdString(suggestedName),
                                      kCsvFilter, nullptr, QFileDialog::DontConfirmOverwrite)
      .toStdString();
}

std::string QtDialogs::openFileName() {
  return QFileDialog::getOpenFileName(parent_, QString(), QString(), kCsvFilter).toStdString();
}

std::string QtDialogs::saveProfileFileName(const std::string& suggestedName) {
  return QFileDialog::getSaveFileName(parent_, QString(), QString::fromStdString(suggestedName),
                                      kProfileFilter)
      .toStdString();
}

std::string QtDialogs::openProfileFileName() {
  return QFileDialog::getOpenFileName(parent_, QString(), QString(), kProfileFilter).toStdString();
}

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
