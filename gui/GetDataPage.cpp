#include "gui/GetDataPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "form/LogTable.h"
#include "gui/ArchiveDialog.h"
#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/LogGrid.h"
#include "gui/QtDialogs.h"
#include "gui/Settings.h"
#include "gui/WidgetKit.h"
#include "platform/qt/drawing/QtImageSurface.h"
#include "platform/qt/drawing/QtPagePrinter.h"
#include "shell/FrmMain.h"

namespace qlx::gui {

namespace {

QFrame* makeChartFrame(QWidget* page, QRect at) {
  auto* frame = new QFrame(page);
  frame->setGeometry(at);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setAutoFillBackground(true);
  QPalette grey = frame->palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  frame->setPalette(grey);
  return frame;
}

void buildRecordPanel(QWidget* page, QRect at, ControlWidgets& widgets) {
  auto* panel = new QFrame(page);
  panel->setGeometry(at);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  widgets.add({Ctl::PBL}, panel);
  auto* from = makeCaption(panel, {8, 10}, QStringLiteral("For"));
  auto* first = makeField(panel, QRect(from->geometry().right() + 6, 7, 54, 0));
  auto* to = makeCaption(panel, {first->geometry().right() + 10, 10}, QStringLiteral("To"));
  auto* last = makeField(panel, QRect(to->geometry().right() + 6, 7, 54, 0));
  from->setBuddy(first);
  to->setBuddy(last);
  describe(first, QStringLiteral("First log record"),
           QStringLiteral("First record of the log to print, save or chart"));
  describe(last, QStringLiteral("Last log record"),
           QStringLiteral("Last record of the log to print, save or chart"));
  widgets.add({Ctl::TxtRow, 0}, first);
  widgets.add({Ctl::TxtRow, 1}, last);
  auto* desc = makeCaption(panel, {8, 38}, QStringLiteral("Desc"));
  auto* description =
      makeField(panel, QRect(desc->geometry().right() + 6, 35,
                             last->geometry().right() - desc->geometry().right() - 6, 0));
  desc->setBuddy(description);
  describe(description, QStringLiteral("Log description"),
           QStringLiteral("Description saved and printed with the log"));
  widgets.add({Ctl::TxtGetDesc}, description);
  const int buttonLeft = last->geometry().right() + 12;
  const int buttonWidth = at.width() - buttonLeft - 8;
  auto* save = makeButton(panel, QRect(buttonLeft, 6, buttonWidth, 24));
  save->setAccessibleDescription(QStringLiteral("Saves the log as a CSV file (Ctrl+S)"));
  widgets.add({Ctl::CmdGetSave}, save);
  auto* open = makeButton(panel, QRect(buttonLeft, 34, buttonWidth, 24));
  open->setAccessibleDescription(QStringLiteral("Opens a saved log (Ctrl+O)"));
  widgets.add({Ctl::CmdGetOpen}, open);
}

/// Writes the page "Print" prints to a PDF file the user names.
void savePdf(FrmMain& model, QWidget* window) {
  const QString suggested =
      QDir(startFolder(FileKind::Pdfs))
          .filePath(QString::fromStdString(model.getData().proposedName(".pdf")));
  QString path = QFileDialog::getSaveFileName(window, QStringLiteral("Save as PDF"), suggested,
                                              QStringLiteral("PDF file (*.pdf)"));
  if (path.isEmpty()) return;
  rememberFolder(path, FileKind::Pdfs);
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  QtPdfPrinter pdf(path);
  model.getData().printOn(pdf, GetDataPage::PrintTarget::File);
}

/// The model lays out the grid, the time stamp, the panel, the chart frame and its surface;
/// each box arrives as the control's geometry.
void placeChartBoxes(const PageContext& context) {
  const FrmMain& model = context.model;
  const ControlWidgets& widgets = context.widgets;
  for (const Ctl ctl : {Ctl::FG1, Ctl::LabTime, Ctl::PBL, Ctl::PB, Ctl::PP}) {
    if (!model.getData().hasChartBox(ctl)) continue;
    context.widgets.addStep({ctl}, [&model, &widgets, ctl, scale = context.scale](Prop prop) {
      QWidget* w = widgets.find({ctl});
      if (prop != Prop::Geometry || w == nullptr) return;
      const Twips box = model.getData().chartBox(ctl);
      QRect at = scale(twipsRect(box.left, box.top, box.width, box.height));
      // PP lies inside PB; the others lie on the page, whose corner is the tab's below its
      // tabs.
      if (ctl != Ctl::PP) {
        const auto* tab = qobject_cast<QTabWidget*>(widgets.find({Ctl::Tab1}));
        if (tab != nullptr) at.translate(0, -tab->tabBar()->sizeHint().height());
      }
      // The designed label height fits a smaller font than some desktops use; never cut its
      // line.
      if (ctl == Ctl::LabTime) at.setHeight(std::max(at.height(), w->height()));
      w->setGeometry(at);
      if (auto* chart = qobject_cast<ChartView*>(w)) chart->fitSurface();
    });
  }
}

/// The log's columns share the grid's width. Each is at least as wide as its header's longest
/// word and its widest reading; where the designed widths do not fit, the room left is shared
/// in their proportions and a header goes onto two lines rather than be cut.
void fitLogColumns(QTableWidget* grid, const FontScale& scale) {
  const auto& columns = LogTable::columns();
  if (grid->columnCount() != LogTable::kColumns) return;
  QHeaderView* headers = grid->horizontalHeader();
  const QFontMetrics words = headers->fontMetrics();
  const QFontMetrics cells = grid->fontMetrics();
  // The header's margin either side of its text, and a cell's margins together.
  const int headerPadding =
      headers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, headers);
  constexpr int kCellMargins = 8;
  std::array<int, LogTable::kColumns> fit{};
  std::array<int, LogTable::kColumns> designed{};
  int fits = 0;
  int designedTotal = 0;
  int preferred = 0;
  for (int c = 0; c < LogTable::kColumns; ++c) {
    const QString header = QString::fromUtf8(columns[c].header.data(),
                                             static_cast<qsizetype>(columns[c].header.size()));
    int widest = 0;
    for (const QString& word : header.split(QLatin1Char(' '))) {
      widest = std::max(widest, words.horizontalAdvance(word));
    }
    const QString reading = columns[c].alignment == LogTable::Alignment::RightTop
                                ? QStringLiteral("00.00")
                                : QStringLiteral("0000");
    fit[c] = std::max(widest + 2 * headerPadding, cells.horizontalAdvance(reading) + kCellMargins);
    designed[c] = scale(twipsToPixels(columns[c].widthTwips));
    fits += fit[c];
    designedTotal += designed[c];
    preferred += std::max(fit[c], designed[c]);
  }
  const int room = grid->width() - 2 * grid->frameWidth() -
                   grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  for (int c = 0; c < LogTable::kColumns; ++c) {
    int width = std::max(fit[c], designed[c]);
    if (preferred > room) {
      width = fit[c] + std::max(0, room - fits) * designed[c] / designedTotal;
    }
    grid->setColumnWidth(c, width);
    QString header = QString::fromUtf8(columns[c].header.data(),
                                       static_cast<qsizetype>(columns[c].header.size()));
    if (words.horizontalAdvance(header) + 2 * headerPadding > width) {
      header.replace(QLatin1Char(' '), QLatin1Char('\n'));
    }
    if (QTableWidgetItem* item = grid->horizontalHeaderItem(c)) item->setText(header);
  }
  // Rows as high as their text needs, at the least a grid's usual height.
  grid->verticalHeader()->setDefaultSectionSize(
      std::max(scale(twipsToPixels(255)), cells.height() + 4));
}

}  // namespace

void buildGetDataPage(QWidget* page, const PageContext& context, QtImageSurface& chartSurface) {
  ControlWidgets& widgets = context.widgets;
  FrmMain& model = context.model;
  auto at = [&](int left, int top, int width, int height) {
    return twipsRect(left, top, width, height).translated(-context.origin);
  };
  const struct {
    QRect at;
    const char* description;
  } requests[] = {
      // Wider than designed, so that "Total Run Time" has room at every font.
      {at(420, 600, 1515, 375), "Reads the charger's total run time (Alt+T)"},
      {at(4320, 600, 1395, 375), "Reads the charger's present voltages and currents (Alt+V)"},
      {at(420, 1380, 1515, 375), "Downloads the charger's data log (Alt+D)"},
  };
  for (int i = 0; i < 3; ++i) {
    auto* button = makeButton(page, requests[i].at);
    button->setAccessibleDescription(QString::fromLatin1(requests[i].description));
    widgets.add({Ctl::CmdGetOK, i}, button);
  }

  auto* runTime = makeField(page, at(1995, 630, 2040, 0));
  runTime->setReadOnly(true);
  describe(runTime, QStringLiteral("Total run time"),
           QStringLiteral("The charger's total run time, as last read"));
  widgets.add({Ctl::TxtGet, 0}, runTime);
  auto* readings = new QPlainTextEdit(page);
  readings->setGeometry(at(5820, 600, 2835, 735));
  readings->setReadOnly(true);
  describe(readings, QStringLiteral("Charger voltages and currents"),
           QStringLiteral("The charger's present voltages and currents, as last read"));
  widgets.add({Ctl::TxtGet, 1}, readings);
  // A grey hint, not a text of the field: the model keeps the field empty when the charger
  // gave no answer.
  for (int i = 0; i < 2; ++i) {
    widgets.addStep({Ctl::TxtGet, i}, [&model, i, runTime, readings](Prop prop) {
      if (prop != Prop::Text) return;
      const QString hint = model.getData().unanswered(i) ? QStringLiteral("no answer") : QString();
      if (i == 0) runTime->setPlaceholderText(hint);
      if (i == 1) readings->setPlaceholderText(hint);
    });
  }

  // Wider than designed, over the chart's top edge, so "Download stopped: 13 of 35 records"
  // is never cut.
  widgets.add({Ctl::LabDownDisp}, makeLabel(page, at(2055, 1500, 5400, 195)));

  // Between the request buttons and "Data Log", where the page has room.
  auto* fast = new QCheckBox(page);
  fast->setGeometry(at(420, 1035, 3615, 285));
  describe(fast, QStringLiteral("Fast exchanges"),
           QStringLiteral("Ends each exchange as soon as the charger's reply is complete"));
  widgets.add({Ctl::ChkFast}, fast);
  // The setting is remembered between runs; the mirror blocks this signal, so only the
  // user's click is remembered.
  QObject::connect(fast, &QCheckBox::toggled, fast,
                   [](bool on) { windowSettings().setValue(kFastExchangesKey, on); });

  // The archive beside the readings button's row: the history of the charger beyond its ring,
  // and the choice to read the whole ring even where the archive holds its older records.
  auto* archive = makeButton(page, at(4320, 1035, 1395, 285));
  archive->setText(QStringLiteral("Arc&hive\u2026"));
  archive->setObjectName(QStringLiteral("archive"));
  archive->setAccessibleDescription(
      QStringLiteral("Shows, saves and prints a period of the charger's archived history"));
  QObject::connect(archive, &QAbstractButton::clicked, archive, [&model, archive] {
    ArchiveDialog dialog(model, archive->window());
    dialog.exec();
  });
  auto* wholeLog = new QCheckBox(QStringLiteral("&Whole log"), page);
  wholeLog->setGeometry(at(7500, 1380, 1800, 285));
  wholeLog->setObjectName(QStringLiteral("wholeLog"));
  describe(wholeLog, QStringLiteral("Whole log"),
           QStringLiteral("Data Log reads the whole ring, also where the archive holds its "
                          "older records"));
  QObject::connect(wholeLog, &QCheckBox::toggled, wholeLog,
                   [&model](bool on) { model.getData().setWholeLog(on); });

  auto* grid = new LogGrid(page);
  grid->setGeometry(at(360, 1860, 3675, 2415));
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setTextElideMode(Qt::ElideNone);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Arrow keys move inside the log; Tab and Shift+Tab leave it for the next control.
  grid->setTabKeyNavigation(false);
  describe(grid, QStringLiteral("Data log"), QStringLiteral("The records of the downloaded log"));
  widgets.add({Ctl::FG1}, grid);
  widgets.addStep({Ctl::FG1}, [grid, scale = context.scale](Prop prop) {
    if (prop == Prop::Entries || prop == Prop::RowsReset || prop == Prop::Geometry) {
      fitLogColumns(grid, scale);
    }
  });

  widgets.add({Ctl::LabTime}, makeLabel(page, at(360, 4380, 3675, 195)));
  buildRecordPanel(page, at(360, 4740, 3675, 975), widgets);

  // The model lays out the frame and the surface (their places arrive through the mirror).
  auto* chart = makeChartFrame(page, at(4260, 1860, 6195, 3975));
  describe(chart, QStringLiteral("Log chart"), QStringLiteral("Chart of the log records"));
  widgets.add({Ctl::PB}, chart);
  auto* surface = new ChartView(chartSurface, chart);
  surface->setGeometry(twipsRect(120, 120, 5895, 3615));
  widgets.add({Ctl::PP}, surface);
  describe(surface, QStringLiteral("Log chart surface"),
           QStringLiteral("Voltages and current of the log, with the charge phases marked"));
  auto* print = makeButton(surface, QRect(0, twipsToPixels(300), 60, 24));
  print->setAccessibleDescription(QStringLiteral("Prints the log on one page (Ctrl+P)"));
  widgets.add({Ctl::CmdPrint}, print);
  // Beside "Print", shown with it: the printed page written to a file instead.
  auto* pdf = makeButton(surface, QRect(0, twipsToPixels(300), 100, 24));
  pdf->setText(QStringLiteral("Save &as PDF\u2026"));
  pdf->setObjectName(QStringLiteral("savePdf"));
  pdf->setAccessibleDescription(
      QStringLiteral("Writes the page Print prints to a PDF file (Ctrl+Shift+P)"));
  widgets.follow({Ctl::CmdPrint}, pdf);
  QObject::connect(pdf, &QAbstractButton::clicked, pdf,
                   [&model, pdf] { savePdf(model, pdf->window()); });
  // The Print button's left edge is given in the chart surface's millimetres, kept on the
  // surface at a larger font; "Save as PDF…" stands left of it on the same row, above the
  // chart's scales, in the room the chart leaves right of its title.
  widgets.addStep({Ctl::CmdPrint}, [&model, print, pdf, scale = context.scale](Prop prop) {
    if (prop != Prop::Geometry) return;
    constexpr int kGap = 4;
    const int surfaceWidth = print->parentWidget()->width();
    const int left = mmToPixels(model.getData().cmdPrintLeftMm());
    print->move(std::min(left, surfaceWidth - print->width() - kGap), print->y());
    pdf->move(print->x() - kGap - pdf->width(), print->y());
    // On a chart too narrow for both beside its centred title, it goes below "Print".
    QFont title = QApplication::font();
    title.setPointSize(static_cast<int>(std::lround(kScreenFontPointSize * scale.factor())));
    title.setBold(true);
    const int titleEnd =
        surfaceWidth / 2 + QFontMetrics(title).horizontalAdvance(QStringLiteral("Data Log")) / 2;
    if (pdf->x() < titleEnd + kGap) {
      pdf->move(print->x() + print->width() - pdf->width(), print->y() + print->height() + kGap);
    }
  });
  placeChartBoxes(context);
}

}  // namespace qlx::gui
