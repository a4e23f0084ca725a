#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

#include "datalog/ChartPainter.h"
#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/MainWindow.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/qt/drawing/QtPagePrinter.h"
#include "tests/chart/ChartLogs.h"

namespace qlx::test {
namespace {

enum class Hue { Blue, Red, Green, White, Other };

Hue hueOf(QColor c) {
  if (c.red() > 200 && c.green() > 200 && c.blue() > 200) return Hue::White;
  if (c.blue() > 150 && c.red() < 100 && c.green() < 100) return Hue::Blue;
  if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return Hue::Red;
  if (c.green() > 90 && c.red() < 80 && c.blue() < 80) return Hue::Green;
  return Hue::Other;
}

// Whether a pixel of this hue lies within a few pixels above or below a point.
bool hueNear(const QImage& image, QPointF at, Hue hue) {
  for (int dy = -3; dy <= 3; ++dy) {
    const QPoint p(static_cast<int>(std::lround(at.x())),
                   static_cast<int>(std::lround(at.y())) + dy);
    if (image.rect().contains(p) && hueOf(image.pixelColor(p)) == hue) return true;
  }
  return false;
}

// Two records make each curve one straight line; its middle is easy to find.
const std::vector<Record> kTwo = {{"12.20", "2.00"}, {"14.60", "20.00"}};

TEST(QtChartTest, TheCurvesArePaintedWhereTheScalesPutThem) {
  QtImageSurface png(QtImageSurface::pixelsFor({250, 150}));
  const ChartData data = dataOf(kTwo);
  png.clear();
  paintChart(png, data, ChartParams::screen());
  const QImage image = png.image();
  ASSERT_EQ(image.size(), QtImageSurface::pixelsFor({250, 150}));

  const ChartScales s = computeScales(data);
  const PlotArea plot = plotAreaOf({250, 150}, ChartParams::screen());
  auto pixel = [&](float xMm, float value, float bottom, float top) {
    const double y = plot.bottom - (value - bottom) * plot.height() / (top - bottom);
    return QPointF(xMm * kScreenDotsPerMm, y * kScreenDotsPerMm);
  };
  // A quarter of the way along, where the curves are apart and no grid line runs.
  const float x = plot.left + plot.width() * 0.27f;
  struct Case {
    const char* name;
    QPointF at;
    Hue hue;
  };
  const Case cases[] = {
      {"voltage", pixel(x, 12.2f + 0.27f * 2.4f, s.vBot, s.vTop), Hue::Blue},
      {"current", pixel(x, 2.0f + 0.27f * 18.0f, s.iBot, s.iTop), Hue::Red},
      {"amp-hours", pixel(x, 0.27f * data.ampHours[1], 0.0f, s.aTop), Hue::Green},
      {"nothing above the plot's middle left", pixel(plot.left + 3, 0.9f * s.iTop, s.iBot, s.iTop),
       Hue::White},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(hueNear(image, c.at, c.hue));
  }
}

TEST(QtChartTest, ThePdfPageIsWrittenAndAnUnwritableOneSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("page.pdf"));
  QtPdfPrinter pdf(path);
  ASSERT_TRUE(pdf.begin().ok);
  const SizeMm page = pdf.page().innerSize();
  // The page the default printer prints, where one is set up; else A4 with 5 mm margins.
  QSizeF expected(297 - 10, 210 - 10);
  if (const QPrinterInfo info = QPrinterInfo::defaultPrinter(); !info.isNull()) {
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    expected = printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
  }
  EXPECT_NEAR(page.width, expected.width(), 0.5) << "landscape";
  EXPECT_NEAR(page.height, expected.height(), 0.5);
  paintChart(pdf.page(), dataOf(realisticCharge()), ChartParams::page());
  ASSERT_TRUE(pdf.end().ok);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));

  QtPdfPrinter nowhere(dir.filePath(QStringLiteral("no/such/folder/page.pdf")));
  const PrintStatus refused = nowhere.begin();
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("page.pdf"), std::string::npos) << refused.message;
}

TEST(QtChartTest, AnEarlierFileStaysWholeUntilTheNewOneIsComplete) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("page.pdf"));
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier page");
  earlier.close();
  {
    // A print that never ends (the program stops, the disk fails) leaves the file as it was.
    QtPdfPrinter pdf(path);
    ASSERT_TRUE(pdf.begin().ok);
    paintChart(pdf.page(), dataOf(realisticCharge()), ChartParams::page());
  }
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier page"));
  earlier.close();

  QtImageSurface picture(QSize(40, 30));
  std::string why;
  EXPECT_FALSE(picture.savePng(dir.filePath(QStringLiteral("no/such/folder/c.png")), &why));
  EXPECT_FALSE(why.empty());
}

TEST(QtChartTest, TheWindowShowsTheChartInItsLaidOutSurfaceAndPrintsOnPrint) {
  QtImageSurface chart;
  ChartRig rig(&chart);
  gui::MainWindow window(rig.window, chart);
  auto* view = qobject_cast<gui::ChartView*>(window.widget({Ctl::PP}));
  ASSERT_NE(view, nullptr);
  rig.window.form().selectEntry({Ctl::Tab1}, 1);
  rig.window.Form_Resize(14195, 9075);
  rig.open(kTwo);

  const Twips pp = rig.window.getData().chartBox(Ctl::PP);
  EXPECT_EQ(view->size(), QSize(gui::twipsToPixels(pp.width), gui::twipsToPixels(pp.height)));
  const QImage picture = view->picture();
  EXPECT_EQ(picture.deviceIndependentSize().toSize(), view->size());
  const SizeMm size = chart.innerSize();
  const PlotArea plot = plotAreaOf(size, ChartParams::screen());
  const QPointF start(plot.left * kScreenDotsPerMm, plot.bottom * kScreenDotsPerMm);
  EXPECT_TRUE(hueNear(picture, start + QPointF(2, -1), Hue::Green)) << "amp-hours start at 0";

  auto* print = qobject_cast<QPushButton*>(window.widget({Ctl::CmdPrint}));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->x(), gui::mmToPixels(size.width - 20));
  print->click();
  EXPECT_EQ(rig.printer.printed.size(), 1u);
}

// Prints one real page, so it runs only where a default printer is set up and the run asks
// for it (QLX_PRINT_TEST=1), for instance with a PDF printer as the default. When
// QLX_PRINT_DIR names the folder that printer writes into, the page must arrive there.
TEST(QtChartTest, TheDefaultPrinterPrintsOnePage) {
  if (QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "no default printer";
  if (qEnvironmentVariable("QLX_PRINT_TEST") != QStringLiteral("1")) {
    GTEST_SKIP() << "QLX_PRINT_TEST=1 not set";
  }
  const QString outDir = qEnvironmentVariable("QLX_PRINT_DIR");
  auto pdfs = [&] { return QDir(outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
  const QStringList before = outDir.isEmpty() ? QStringList{} : pdfs();
  QtDefaultPrinter printer;
  const PrintStatus begun = printer.begin();
  ASSERT_TRUE(begun.ok) << begun.message;
  EXPECT_GT(printer.page().innerSize().width, printer.page().innerSize().height) << "landscape";
  paintChart(printer.page(), dataOf(realisticCharge()), ChartParams::page());
  const PrintStatus ended = printer.end();
  EXPECT_TRUE(ended.ok) << ended.message;
  if (outDir.isEmpty()) return;
  // The spooler works on its own time: wait for the page with a bound.
  QElapsedTimer waited;
  waited.start();
  while (pdfs().size() <= before.size() && waited.elapsed() < 60000) {
    QThread::msleep(100);
  }
  EXPECT_GT(pdfs().size(), before.size()) << "no page arrived in " << outDir.toStdString();
}

}  // namespace
}  // namespace qlx::test
