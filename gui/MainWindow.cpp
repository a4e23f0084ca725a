#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <initializer_list>

#include "form/ControlTable.h"
#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/GetDataPage.h"
#include "gui/PortStrip.h"
#include "gui/ProfilePage.h"

namespace qlx::gui {

namespace {

/// A Qt key as the key code the handlers know: Enter is 13, letters and digits their
/// character code.
int keyCode(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
      return 46;
    default:
      return key < 0x01000000 ? key : 0;
  }
}

/// The point size the designed geometry was laid out for.
constexpr int kDesignedPointSize = 8;
constexpr int kDesignedClientWidthTwips = 13995;
constexpr int kDesignedClientHeightTwips = 8520;

QString toQString(const std::string& text) {
  return QString::fromStdString(text);
}

QColor toQColor(Colour colour, const QWidget* w) {
  const QPalette system = QApplication::palette(w);
  switch (colour) {
    case Colour::ButtonText:
      return system.color(QPalette::ButtonText);
    case Colour::WindowBackground:
      return system.color(QPalette::Window);
    case Colour::FieldBackground:
      return system.color(QPalette::Base);
    case Colour::Red:
      return {0xFF, 0x00, 0x00};
    case Colour::DarkGreen:
      return {0x00, 0x80, 0x00};
    case Colour::Black:
      return {0x00, 0x00, 0x00};
  }
  return system.color(QPalette::ButtonText);
}

// Text colours are set for the active and inactive window only: a disabled control keeps the
// platform's greyed text, as a disabled control does everywhere else on the desktop.
void setFore(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, Colour colour) {
  QPalette palette = w->palette();
  const QColor c = toQColor(colour, w);
  for (const auto role : roles) {
    palette.setColor(QPalette::Active, role, c);
    palette.setColor(QPalette::Inactive, role, c);
  }
  w->setPalette(palette);
}

// The background is the model's in every state: it greys a disabled field on purpose.
void setBack(QWidget* w, Colour colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, toQColor(colour, w));
  w->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(FrmMain& model, QtImageSurface& chartSurface, QWidget* parent)
    : QWidget(parent), model_(model) {
  build(chartSurface);
  mirrorAll();
  connectWidgets();
  QPointer<MainWindow> self(this);
  model_.observe([self](CtlId id, Prop prop) {
    if (self) self->mirror(id, prop);
  });
}

void MainWindow::build(QtImageSurface& chartSurface) {
  QFont designed = font();
  designed.setPointSize(kDesignedPointSize);
  setFont(designed);
  resize(twipsToPixels(kDesignedClientWidthTwips), twipsToPixels(kDesignedClientHeightTwips));

  buildPortStrip(this, widgets_);

  auto* tab = new QTabWidget(this);
  auto* profile = new QWidget;
  auto* getData = new QWidget;
  tab->addTab(profile, QString());
  tab->addTab(getData, QString());
  widgets_.add({Ctl::Tab1}, tab);
  // Positions on a page are designed from the tab's own corner, above its row of tabs.
  const QPoint origin(0, tab->tabBar()->sizeHint().height());
  buildProfilePage(profile, origin, widgets_);
  buildGetDataPage(getData, origin, widgets_, chartSurface);
}

void MainWindow::connectWidgets() {
  for (const CtlId id : widgets_.ids()) {
    QWidget* w = widgets_.find(id);
    if (auto* tab = qobject_cast<QTabWidget*>(w)) {
      connect(tab, &QTabWidget::currentChanged, this, [this](int page) { pageChosen(page); });
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      // activated is raised for the user's choice only, never for setCurrentIndex.
      connect(list, &QComboBox::activated, this, [this, id](int index) { chosen(id, index); });
      list->installEventFilter(this);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // textEdited is raised for typing only, never for setText.
      connect(edit, &QLineEdit::textEdited, this,
              [this, id](const QString& text) { edited(id, text); });
      edit->installEventFilter(this);
    } else if (qobject_cast<QPlainTextEdit*>(w) != nullptr) {
      w->installEventFilter(this);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      connect(button, &QPushButton::clicked, this, [this, id] { pressed(id); });
    }
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const auto id = widgets_.idOf(watched);
  if (!id) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // A list's own drop-down takes the focus while it is open; the focus has not left the
      // control, so that is neither a gain nor a loss.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::PopupFocusReason) break;
      if (event->type() == QEvent::FocusIn) {
        focusGained(*id);
      } else {
        focusLost(*id);
      }
      break;
    }
    case QEvent::KeyRelease:
      keyReleased(*id, static_cast<QKeyEvent*>(event)->key());
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::mirrorAll() {
  for (const CtlId id : widgets_.ids()) {
    for (const Prop prop : {Prop::Entries, Prop::Index, Prop::Text, Prop::Enabled, Prop::Visible,
                            Prop::Fore, Prop::Back, Prop::Geometry}) {
      mirror(id, prop);
    }
  }
  mirror({Ctl::Caption}, Prop::Text);
}

void MainWindow::mirror(CtlId id, Prop prop) {
  if (id.ctl == Ctl::Caption) {
    if (const Label* caption = findLabel(model_.controls(), id); caption && prop == Prop::Text) {
      setWindowTitle(toQString(caption->caption));
    }
    return;
  }
  QWidget* w = widgets_.find(id);
  if (w == nullptr) return;
  if (prop == Prop::Geometry && mirrorChartBox(id, w)) return;
  // Blocked so that showing the model's change never raises a signal that would forward it
  // back to the model.
  const QSignalBlocker block(w);
  if (auto* tab = qobject_cast<QTabWidget*>(w)) return mirrorTab(tab, prop);
  if (auto* table = qobject_cast<QTableWidget*>(w)) return mirrorTable(table, prop);
  if (auto* list = qobject_cast<QComboBox*>(w)) return mirrorList(id, list, prop);
  if (auto* label = qobject_cast<QLabel*>(w)) return mirrorLabel(id, label, prop);
  if (auto* button = qobject_cast<QPushButton*>(w)) return mirrorButton(id, button, prop);
  mirrorText(id, w, prop);
}

bool MainWindow::mirrorChartBox(CtlId id, QWidget* w) {
  if (!model_.getData().hasChartBox(id.ctl)) return false;
  const Twips box = model_.getData().chartBox(id.ctl);
  QRect at = twipsRect(box.left, box.top, box.width, box.height);
  // PP lies inside PB; the others lie on the page, whose corner is the tab's below its tabs.
  if (id.ctl != Ctl::PP) {
    const auto* tab = qobject_cast<QTabWidget*>(widgets_.find({Ctl::Tab1}));
    if (tab != nullptr) at.translate(0, -tab->tabBar()->sizeHint().height());
  }
  // The designed label height fits a smaller font than some desktops use; never cut its line.
  if (id.ctl == Ctl::LabTime) at.setHeight(std::max(at.height(), w->height()));
  w->setGeometry(at);
  if (auto* chart = qobject_cast<ChartView*>(w)) chart->fitSurface();
  return true;
}

void MainWindow::mirrorText(CtlId id, QWidget* w, Prop prop) {
  const TextField* field = findTextField(model_.controls(), id);
  if (field == nullptr) return;
  auto* edit = qobject_cast<QLineEdit*>(w);
  auto* lines = qobject_cast<QPlainTextEdit*>(w);
  switch (prop) {
    case Prop::Text: {
      const QString text = toQString(field->text);
      // Unchanged text is left alone so the cursor stays where the user is typing.
      if (edit && edit->text() != text) edit->setText(text);
      if (lines) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (lines->toPlainText() != plain) lines->setPlainText(plain);
      }
      break;
    }
    case Prop::Enabled:
      w->setEnabled(field->enabled);
      break;
    case Prop::Visible:
      w->setVisible(field->visible);
      break;
    case Prop::Fore:
      setFore(w, {QPalette::Text}, field->fore);
      break;
    case Prop::Back:
      setBack(w, field->back);
      break;
    case Prop::Focus:
      w->setFocus(Qt::OtherFocusReason);
      if (edit) edit->setSelection(field->selStart, field->selLength);
      break;
    default:
      break;
  }
}

void MainWindow::mirrorList(CtlId id, QComboBox* list, Prop prop) {
  const ListBox* box = findListBox(model_.controls(), id);
  if (box == nullptr) return;
  switch (prop) {
    case Prop::Entries: {
      QStringList entries;
      for (const auto& entry : box->entries) entries << toQString(entry);
      list->clear();
      list->addItems(entries);
      list->setCurrentIndex(box->index);
      break;
    }
    case Prop::Index:
      list->setCurrentIndex(box->index);
      break;
    case Prop::Enabled:
      list->setEnabled(box->enabled);
      break;
    case Prop::Visible:
      list->setVisible(box->visible);
      break;
    case Prop::Fore:
      // A closed list draws its text in the button colour, its drop-down in the text colour.
      setFore(list, {QPalette::Text, QPalette::ButtonText}, box->fore);
      break;
    case Prop::Back:
      setBack(list, box->back);
      break;
    case Prop::Focus:
      list->setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
}

void MainWindow::mirrorTab(QTabWidget* tab, Prop prop) {
  const Controls& c = model_.controls();
  switch (prop) {
    case Prop::Entries:
      for (int page = 0; page < tab->count() && page < static_cast<int>(c.Tab1.entries.size());
           ++page) {
        tab->setTabText(page, toQString(c.Tab1.entries[page]));
      }
      break;
    case Prop::Index:
      if (c.Tab1.index >= 0) tab->setCurrentIndex(c.Tab1.index);
      break;
    case Prop::Geometry: {
      const Twips& g = model_.tab1Geometry();
      tab->setGeometry(twipsRect(g.left, g.top, g.width, g.height));
      break;
    }
    default:
      break;
  }
}

void MainWindow::mirrorTable(QTableWidget* table, Prop prop) {
  if (prop != Prop::Entries && prop != Prop::RowsReset && prop != Prop::RowAdded) return;
  // Row 0 of the log table is its header; the records follow it.
  const LogTable& log = model_.controls().FG1;
  const auto& columns = LogTable::columns();
  const int records = std::max(0, log.rowCount() - 1);
  // A download adds one row at a time: only the new row is built, so a log of thousands of
  // records does not rebuild the whole grid for every record.
  const int from = prop == Prop::RowAdded ? std::min(table->rowCount(), records) : 0;
  if (from == 0) {
    table->clearContents();
    table->setColumnCount(LogTable::kColumns);
    for (int c = 0; c < LogTable::kColumns; ++c) {
      const QString header = log.rowCount() > 0
                                 ? toQString(log.row(0)[c])
                                 : QString::fromUtf8(columns[c].header.data(),
                                                     static_cast<int>(columns[c].header.size()));
      table->setHorizontalHeaderItem(c, new QTableWidgetItem(header));
      table->setColumnWidth(c, twipsToPixels(columns[c].widthTwips));
    }
  }
  table->setRowCount(records);
  for (int r = from; r < records; ++r) {
    for (int c = 0; c < LogTable::kColumns; ++c) {
      auto* item = new QTableWidgetItem(toQString(log.row(r + 1)[c]));
      item->setTextAlignment(columns[c].alignment == LogTable::Alignment::Centre
                                 ? Qt::AlignCenter
                                 : (Qt::AlignRight | Qt::AlignTop));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      table->setItem(r, c, item);
    }
  }
}

void MainWindow::mirrorLabel(CtlId id, QLabel* label, Prop prop) {
  const Label* l = findLabel(model_.controls(), id);
  if (l == nullptr) return;
  switch (prop) {
    case Prop::Text:
      // The picture of the profile is a framed caption naming the profile.
      label->setText(id.ctl == Ctl::Image1 ? QStringLiteral("Profile ") + toQString(l->caption)
                                           : toQString(l->caption));
      break;
    case Prop::Visible:
      label->setVisible(l->visible);
      for (QWidget* companion : widgets_.companions(id)) companion->setVisible(l->visible);
      break;
    case Prop::Fore:
      setFore(label, {QPalette::WindowText}, l->colour);
      break;
    default:
      break;
  }
}

void MainWindow::mirrorButton(CtlId id, QPushButton* button, Prop prop) {
  const Button* b = findButton(model_.controls(), id);
  if (b == nullptr) return;
  switch (prop) {
    case Prop::Text:
      button->setText(toQString(b->caption));
      break;
    case Prop::Enabled:
      button->setEnabled(b->enabled);
      break;
    case Prop::Visible:
      button->setVisible(b->visible);
      break;
    case Prop::Focus:
      button->setFocus(Qt::OtherFocusReason);
      break;
    case Prop::Geometry:
      // The Print button's left edge is given in the chart surface's millimetres.
      if (id.ctl == Ctl::CmdPrint)
        button->move(mmToPixels(model_.getData().cmdPrintLeftMm()), button->y());
      break;
    default:
      break;
  }
}

void MainWindow::chosen(CtlId id, int index) {
  model_.form().userChoose(id, index);
  // The model may hold on to another entry than the one picked; show the one it holds.
  mirror(id, Prop::Index);
}

void MainWindow::edited(CtlId id, const QString& text) {
  model_.form().setText(id, text.toStdString());
  mirror(id, Prop::Text);
}

void MainWindow::pageChosen(int page) {
  model_.form().selectEntry({Ctl::Tab1}, page);
  mirror({Ctl::Tab1}, Prop::Index);
}

void MainWindow::resized() {
  // The window's rule for the tab counts on classic borders: 200 twips across and 555 down
  // for the frame and title bar. Frames differ between window systems (none at all without a
  // window manager), so the outer size is given as the client size plus those borders; the
  // tab then fills the client area the same way everywhere.
  constexpr int kFrameWidthTwips = 200;
  constexpr int kFrameHeightTwips = 555;
  model_.Form_Resize(pixelsToTwips(width()) + kFrameWidthTwips,
                     pixelsToTwips(height()) + kFrameHeightTwips);
}

// Every focus change, key release and button press of every widget passes through one of
// these to the model's doors.

void MainWindow::focusGained(CtlId id) {
  model_.form().userFocus(id);
}

void MainWindow::focusLost(CtlId id) {
  model_.form().userLeave(id);
}

void MainWindow::keyReleased(CtlId id, int key) {
  model_.form().userKeyUp(id, keyCode(key));
}

void MainWindow::pressed(CtlId id) {
  model_.form().userPress(id);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resized();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  resized();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  model_.Form_Unload();
  QWidget::closeEvent(event);
}

}  // namespace qlx::gui
