#include "gui/GetDataPage.h"

#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/WidgetKit.h"

namespace qlx::gui {

namespace {

QFrame* MakeChartFrame(QWidget* page, QRect at) {
  auto* frame = new QFrame(page);
  frame->setGeometry(at);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setAutoFillBackground(true);
  QPalette grey = frame->palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  frame->setPalette(grey);
  return frame;
}

void BuildRecordPanel(QWidget* page, QRect at, ControlWidgets& widgets) {
  auto* panel = new QFrame(page);
  panel->setGeometry(at);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  widgets.add({Ctl::PBL}, panel);
  auto* from = MakeCaption(panel, {8, 10}, QStringLiteral("For"));
  auto* first = MakeField(panel, QRect(from->geometry().right() + 6, 7, 54, 0));
  auto* to = MakeCaption(panel, {first->geometry().right() + 10, 10}, QStringLiteral("To"));
  auto* last = MakeField(panel, QRect(to->geometry().right() + 6, 7, 54, 0));
  widgets.add({Ctl::TxtRow, 0}, first);
  widgets.add({Ctl::TxtRow, 1}, last);
  auto* desc = MakeCaption(panel, {8, 38}, QStringLiteral("Desc"));
  auto* description =
      MakeField(panel, QRect(desc->geometry().right() + 6, 35,
                             last->geometry().right() - desc->geometry().right() - 6, 0));
  widgets.add({Ctl::TxtGetDesc}, description);
  const int buttonLeft = last->geometry().right() + 12;
  const int buttonWidth = at.width() - buttonLeft - 8;
  widgets.add({Ctl::CmdGetSave}, MakeButton(panel, QRect(buttonLeft, 6, buttonWidth, 24)));
  widgets.add({Ctl::CmdGetOpen}, MakeButton(panel, QRect(buttonLeft, 34, buttonWidth, 24)));
}

}  // namespace

void BuildGetDataPage(QWidget* page, QPoint origin, ControlWidgets& widgets,
                      QtImageSurface& chartSurface) {
  auto at = [&](int left, int top, int width, int height) {
    return TwipsRect(left, top, width, height).translated(-origin);
  };
  widgets.add({Ctl::CmdGetOK, 0}, MakeButton(page, at(420, 600, 1395, 375)));
  widgets.add({Ctl::CmdGetOK, 1}, MakeButton(page, at(4320, 600, 1395, 375)));
  widgets.add({Ctl::CmdGetOK, 2}, MakeButton(page, at(420, 1380, 1395, 375)));

  auto* runTime = MakeField(page, at(1920, 630, 2115, 0));
  runTime->setReadOnly(true);
  widgets.add({Ctl::TxtGet, 0}, runTime);
  auto* readings = new QPlainTextEdit(page);
  readings->setGeometry(at(5820, 600, 2835, 735));
  readings->setReadOnly(true);
  widgets.add({Ctl::TxtGet, 1}, readings);

  widgets.add({Ctl::LabDownDisp}, MakeLabel(page, at(1980, 1500, 2055, 195)));

  auto* grid = new QTableWidget(page);
  grid->setGeometry(at(360, 1860, 3675, 2415));
  grid->verticalHeader()->hide();
  // Rows of a grid's usual height, so a screenful shows a dozen records.
  grid->verticalHeader()->setDefaultSectionSize(TwipsToPixels(255));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widgets.add({Ctl::FG1}, grid);

  widgets.add({Ctl::LabTime}, MakeLabel(page, at(360, 4380, 3675, 195)));
  BuildRecordPanel(page, at(360, 4740, 3675, 975), widgets);

  // The model lays out the frame and the surface (their places arrive through the mirror).
  auto* chart = MakeChartFrame(page, at(4260, 1860, 6195, 3975));
  widgets.add({Ctl::PB}, chart);
  auto* surface = new ChartView(chartSurface, chart);
  surface->setGeometry(TwipsRect(120, 120, 5895, 3615));
  widgets.add({Ctl::PP}, surface);
  widgets.add({Ctl::CmdPrint}, MakeButton(surface, QRect(0, TwipsToPixels(300), 60, 24)));
}

}  // namespace qlx::gui
