/*
 * Prints one page per document: begin() opens a fresh device and puts the page surface on it, the
 * caller draws, and end() finishes the painting, drops the device and closes the document. The
 * subclasses supply the device, a system printer or a PDF writer over a WholeFile. The surface
 * holds only a plain pointer to the device, so it is taken off before the device is destroyed.
 */
#include "platform/qt/drawing/QtPagePrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace qlx {

namespace {

/// The resolution of the PDF page, that of a common office printer.
constexpr int kPdfDotsPerInch = 600;
/// The unprintable border of a common printer, kept on the PDF page too.
constexpr double kPdfMarginMm = 5.0;
constexpr double kMmPerInch = 25.4;

}  // namespace

QtPagePrinter::QtPagePrinter() : page_(kPageFontPointSize) {}

QtPagePrinter::~QtPagePrinter() {
  abandonDocument();
}

void QtPagePrinter::abandonDocument() {
  page_.setDevice(nullptr, 1.0, {});
  device_.reset();
}

PrintStatus QtPagePrinter::begin() {
  page_.setDevice(nullptr, 1.0, {});
  std::string why;
  device_ = openDocument(&why);
  if (!device_) return PrintStatus::failed(why);
  // With the PDF layout below, A4 landscape less 5 mm on each side, this is 287 by 200 mm.
  const QRectF area = device_->pageLayout().paintRect(QPageLayout::Millimeter);
  page_.setDevice(device_.get(), device_->logicalDpiX() / kMmPerInch,
                  {area.width(), area.height()});
  if (page_.start()) return PrintStatus::done();
  page_.setDevice(nullptr, 1.0, {});
  device_.reset();
  return PrintStatus::failed(cannotPrint());
}

PrintStatus QtPagePrinter::end() {
  // Asked before the device is taken off, because setDevice() forgets that the device refused.
  const bool printed = page_.finish();
  page_.setDevice(nullptr, 1.0, {});
  // The writer goes before closeDocument() commits the file it writes into.
  device_.reset();
  std::string why;
  const bool kept = closeDocument(&why);
  if (!printed) return PrintStatus::failed(cannotPrint());
  return kept ? PrintStatus::done() : PrintStatus::failed(why);
}

std::unique_ptr<QPagedPaintDevice> QtDefaultPrinter::openDocument(std::string* why) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    *why = "No default printer is set up.";
    return nullptr;
  }
  // Kept before the device is tried, so that cannotPrint() can name it.
  name_ = info.printerName().toStdString();
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setPageOrientation(QPageLayout::Landscape);
  // Puts the painter's origin at the top left of the printable area, not of the paper.
  printer->setFullPage(false);
  printer->setDocName(QStringLiteral("Data Log"));
  return printer;
}

std::string QtDefaultPrinter::cannotPrint() const {
  return "The printer " + name_ + " cannot print.";
}

QtPdfPrinter::QtPdfPrinter(QString path) : path_(std::move(path)) {}

// The painter writes the document's end into the file when it lets go of it, so it must do so
// while the file is still there; the file, never committed, is then discarded.
QtPdfPrinter::~QtPdfPrinter() {
  // The base destructor would be too late for this, as file_ is destroyed before it runs.
  abandonDocument();
}

std::unique_ptr<QPagedPaintDevice> QtPdfPrinter::openDocument(std::string* why) {
  file_ = std::make_unique<WholeFile>(path_);
  if (!file_->open()) {
    *why = "Cannot write " + path_.toStdString() + ": " + file_->error() + ".";
    file_.reset();
    return nullptr;
  }
  auto writer = std::make_unique<QPdfWriter>(&file_->device());
  writer->setResolution(kPdfDotsPerInch);
  writer->setPageLayout(QPageLayout(
      QPageSize(QPageSize::A4), QPageLayout::Landscape,
      QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter));
  writer->setTitle(QStringLiteral("Data Log"));
  return writer;
}

bool QtPdfPrinter::closeDocument(std::string* why) {
  if (!file_) return true;
  const bool kept = file_->commit();
  if (!kept) {
    *why = "Cannot write " + path_.toStdString() + ": " + file_->error() + ".";
  }
  file_.reset();
  return kept;
}

std::string QtPdfPrinter::cannotPrint() const {
  return "Cannot write " + path_.toStdString() + ".";
}

}  // namespace qlx
