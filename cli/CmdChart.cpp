/*
 * Draws a saved log as a PNG picture or as a PDF page. The options are checked first, then an
 * offline window loads the log and draws on the surface or the printer it was handed. The window
 * reports trouble as dialog messages, so the message list is read after loading and again after
 * printing. Either output still has to be flushed before the command counts as successful.
 */
#include <QString>
#include <charconv>
#include <optional>

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Context.h"
#include "cli/DataWindow.h"
#include "cli/StreamFile.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/qt/drawing/QtPagePrinter.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr double kDefaultWidthMm = 250;
constexpr double kDefaultHeightMm = 150;
/// Larger pictures than this are refused rather than filling the memory.
constexpr double kLargestMm = 2000;

struct ChartOptions {
  std::string log;
  std::string png;
  std::string pdf;
  SizeMm size{kDefaultWidthMm, kDefaultHeightMm};
};

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "210.5" passes while "210mm" fails the end check.
std::optional<double> millimetres(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // Written as a negation so that "nan", which from_chars accepts, is refused as well; 0.5 and
  // 2001 lie outside the range.
  if (!(value >= 1 && value <= kLargestMm)) return std::nullopt;
  return value;
}

std::optional<ChartOptions> parse(const Arguments& args, std::string* error) {
  ChartOptions o;
  o.log = args.operands().front();
  bool sized = false;
  for (const auto& [a, value] : args.options()) {
    if (a == "--png") o.png = value;
    if (a == "--pdf") o.pdf = value;
    if (a == "--width" || a == "--height") {
      const auto mm = millimetres(value);
      if (!mm) {
        *error = a + " '" + value + "' is not a size from 1 to 2000 mm";
        return std::nullopt;
      }
      (a == "--width" ? o.size.width : o.size.height) = *mm;
      sized = true;
    }
  }
  // Tested after the loop, so --width is refused with --pdf whichever of them comes first.
  if (sized && !o.pdf.empty()) {
    *error = "the printed page has its own size; --width and --height go with --png";
    return std::nullopt;
  }
  return o;
}

}  // namespace

int cmdChart(Context& context, const Arguments& args) {
  std::string error;
  const auto options = parse(args, &error);
  if (!options) return usageFail("chart", error);

  const auto log = StreamFile::input(options->log, ".csv", &error);
  if (!log) return fail(kExitUsage, error);
  const StreamFile out = StreamFile::output(options->png.empty() ? options->pdf : options->png,
                                            options->png.empty() ? ".pdf" : ".png");
  // The window gets the addresses of both targets, so they are built before it and must outlive
  // its drawing.
  QtImageSurface picture(QtImageSurface::pixelsFor(options->size));
  QtPdfPrinter pdf(QString::fromStdString(out.path()));
  FrmMain& window = offlineWindow(context, &picture, &pdf);
  window.getData().openLog(log->path());
  if (!context.dialogs().messages().empty()) {
    return fail(kExitUsage, options->log + ": " + context.dialogs().messages().back());
  }
  if (!options->png.empty()) {
    std::string why;
    if (!picture.savePng(QString::fromStdString(out.path()), &why) || !out.flush(&why)) {
      return fail(kExitFailed, "cannot write " + options->png + (why.empty() ? "" : ": " + why));
    }
    return kExitOk;
  }
  // The page goes through the very path of the Print button, with a PDF file as the printer.
  if (window.controls().FG1.rowCount() <= 2) {
    // The row count includes the heading: two rows hold a single record.
    return fail(kExitUsage, options->log + ": fewer than two records, nothing to print");
  }
  window.form().userPress({Ctl::CmdPrint});
  // The list was empty after loading, so a message found here comes from printing.
  if (!context.dialogs().messages().empty()) {
    return fail(kExitUsage, context.dialogs().messages().back());
  }
  if (std::string why; !out.flush(&why)) {
    return fail(kExitFailed, "cannot write " + options->pdf + ": " + why);
  }
  return kExitOk;
}

}  // namespace qlx
