#include "gui/GetDataPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/QtDialogs.h"
#include "gui/Settings.h"
#include "gui/WidgetKit.h"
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
      QDir(startFolder()).filePath(QString::fromStdString(model.getData().proposedName(".pdf")));
  QString path = QFileDialog::getSaveFileName(window, QStringLiteral("Save as PDF"), suggested,
                                              QStringLiteral("PDF file (*.pdf)"));
  if (path.isEmpty()) return;
  rememberFolder(path);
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
      {at(420, 600, 1395, 375), "Reads the charger's total run time (Alt+T)"},
      {at(4320, 600, 1395, 375), "Reads the charger's present voltages and currents (Alt+V)"},
      {at(420, 1380, 1395, 375), "Downloads the charger's data log (Alt+D)"},
  };
  for (int i = 0; i < 3; ++i) {
    auto* button = makeButton(page, requests[i].at);
    button->setAccessibleDescription(QString::fromLatin1(requests[i].description));
    widgets.add({Ctl::CmdGetOK, i}, button);
  }

  auto* runTime = makeField(page, at(1920, 630, 2115, 0));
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

  widgets.add({Ctl::LabDownDisp}, makeLabel(page, at(1980, 1500, 2055, 195)));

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

  auto* grid = new QTableWidget(page);
  grid->setGeometry(at(360, 1860, 3675, 2415));
  grid->verticalHeader()->hide();
  // Rows of a grid's usual height, so a screenful shows a dozen records.
  grid->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Arrow keys move inside the log; Tab and Shift+Tab leave it for the next control.
  grid->setTabKeyNavigation(false);
  describe(grid, QStringLiteral("Data log"), QStringLiteral("The records of the downloaded log"));
  widgets.add({Ctl::FG1}, grid);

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
  // Below "Print", shown with it: the printed page written to a file instead.
  auto* pdf = makeButton(surface, QRect(0, twipsToPixels(300) + 28, 100, 24));
  pdf->setText(QStringLiteral("Save &as PDF\u2026"));
  pdf->setObjectName(QStringLiteral("savePdf"));
  pdf->setAccessibleDescription(
      QStringLiteral("Writes the page Print prints to a PDF file (Ctrl+Shift+P)"));
  widgets.follow({Ctl::CmdPrint}, pdf);
  QObject::connect(pdf, &QAbstractButton::clicked, pdf,
                   [&model, pdf] { savePdf(model, pdf->window()); });
  // The Print button's left edge is given in the chart surface's millimetres; "Save as PDF…"
  // stays right-aligned below it, so its longer caption stays on the chart.
  widgets.addStep({Ctl::CmdPrint}, [&model, print, pdf, scale = context.scale](Prop prop) {
    if (prop != Prop::Geometry) return;
    print->move(scale(mmToPixels(model.getData().cmdPrintLeftMm())), print->y());
    pdf->move(print->x() + print->width() - pdf->width(), pdf->y());
  });
  placeChartBoxes(context);
}

}  // namespace qlx::gui
