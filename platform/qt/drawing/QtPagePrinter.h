#pragma once

#include <QPagedPaintDevice>
#include <QString>
#include <memory>
#include <string>

#include "platform/Printer.h"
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
  explicit QtPdfPrinter(QString path) : path_(std::move(path)) {}
  /// The file's path.
  std::string destination() const override { return path_.toStdString(); }

 protected:
  std::unique_ptr<QPagedPaintDevice> openDocument(std::string* why) override;
  std::string cannotPrint() const override;

 private:
  QString path_;
};

}  // namespace qlx
