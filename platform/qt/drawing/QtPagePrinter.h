#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <memory>
#include <string>

#include "platform/Printer.h"
#include "platform/qt/WholeFile.h"
#include "platform/qt/drawing/QtSurface.h"

namespace qlx {

/// The point size of the printed page's text.
inline constexpr int kPageFontPointSize = 10;

/// A printer whose document is a Qt paged device made afresh for each print: one landscape
/// page measured from the top left of its printable area.
class QtPagePrinter : public Printer {
 public:
  QtPagePrinter();
  ~QtPagePrinter() override;

  PrintStatus begin() override;
  Surface& page() override { return page_; }
  PrintStatus end() override;

 protected:
  /// A new landscape device for one document, or null with the reason in `why`.
  virtual std::unique_ptr<QPagedPaintDevice> openDocument(std::string* why) = 0;
  /// What to say when the device refuses to be painted on.
  virtual std::string cannotPrint() const = 0;
  /// Completes the document once its device is done; false and the reason in `why` when it
  /// could not be kept.
  virtual bool closeDocument(std::string* /*why*/) { return true; }
  /// Lets go of a document that was begun and not ended; its device is gone afterwards.
  void abandonDocument();

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
  QtSurface page_;
};

/// The system's default printer.
class QtDefaultPrinter : public QtPagePrinter {
 public:
  /// The name of the printer that took the last document.
  std::string destination() const override { return name_; }

 protected:
  std::unique_ptr<QPagedPaintDevice> openDocument(std::string* why) override;
  std::string cannotPrint() const override;

 private:
  std::string name_;
};

/// A PDF file holding the page as the printer would print it: A4 landscape with the narrow
/// margins of a common printer, at a printer's resolution.
class QtPdfPrinter : public QtPagePrinter {
 public:
  explicit QtPdfPrinter(QString path);
  ~QtPdfPrinter() override;
  /// The file's path.
  std::string destination() const override { return path_.toStdString(); }

 protected:
  std::unique_ptr<QPagedPaintDevice> openDocument(std::string* why) override;
  std::string cannotPrint() const override;
  bool closeDocument(std::string* why) override;

 private:
  QString path_;
  // Written beside the file and put in its place only when whole, so a failing disk leaves an
  // earlier file as it was.
  std::unique_ptr<WholeFile> file_;
};

}  // namespace qlx
