#include "gui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "form/ControlTable.h"
#include "gui/ChartView.h"
#include "gui/Geometry.h"
#include "gui/GetDataPage.h"
#include "gui/PortStrip.h"
#include "gui/ProfilePage.h"
#include "gui/QtDialogs.h"
#include "gui/Settings.h"
#include "platform/qt/drawing/QtPagePrinter.h"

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

/// The font the designed geometry was laid out for: the desktop's ordinary 9 pt at 96 dpi.
constexpr int kDesignedFontPixels = 12;
constexpr int kDesignedClientWidthTwips = 13995;
constexpr int kDesignedClientHeightTwips = 8520;
/// The smallest client area, at the designed font; the pages scroll inside it.
constexpr QSize kMinimumClientSize(720, 460);
/// The space a header leaves either side of its text (the grid's columns are narrow).
constexpr int kHeaderPadding = 1;

/// Colours the model leaves to the desktop follow the palette, so a dark one stays readable;
/// the model's own red and green are shown exactly.
bool isDesktopText(Colour colour) {
  return colour == Colour::ButtonText || colour == Colour::Black;
}

/// The window's own widgets placed at designed places: not the inner parts of Qt's widgets.
bool holdsPlacedWidgets(const QWidget* w) {
  return qobject_cast<const QGroupBox*>(w) != nullptr ||
         qobject_cast<const ChartView*>(w) != nullptr ||
         w->metaObject() == &QFrame::staticMetaObject;
}

void scalePlaced(QWidget* parent, double scale) {
  const auto times = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
  for (auto* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || qobject_cast<QTabWidget*>(child) != nullptr) continue;
    const QRect g = child->geometry();
    child->setGeometry(times(g.x()), times(g.y()), times(g.width()), times(g.height()));
    if (holdsPlacedWidgets(child)) scalePlaced(child, scale);
  }
}

QString toQString(const std::string& text) {
  return QString::fromStdString(text);
}

/// What a technician needs to find the adapter behind an entry: its path, and the adapter's
/// name, maker and serial number where the system knows them.
QString portToolTip(const PortDescription& port) {
  QStringList lines{toQString(port.device)};
  if (!port.description.empty()) lines << QStringLiteral("Adapter: ") + toQString(port.description);
  if (!port.manufacturer.empty()) lines << QStringLiteral("Maker: ") + toQString(port.manufacturer);
  if (!port.serialNumber.empty())
    lines << QStringLiteral("Serial number: ") + toQString(port.serialNumber);
  return lines.join(QLatin1Char('\n'));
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
  const QPalette system = QApplication::palette(w);
  for (const auto role : roles) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, role,
                       isDesktopText(colour) ? system.color(group, role) : toQColor(colour, w));
    }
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
  addShortcuts();
}

void MainWindow::addShortcuts() {
  // The captions are the model's, so the keys live here rather than as '&' in the captions.
  // Buttons are pressed through the model's door, which leaves a disabled button alone.
  const struct {
    QKeySequence keys;
    CtlId button;
  } presses[] = {
      {QKeySequence::Open, {Ctl::CmdGetOpen}},
      {QKeySequence::Save, {Ctl::CmdGetSave}},
      {QKeySequence::Print, {Ctl::CmdPrint}},
      {QKeySequence(Qt::ALT | Qt::Key_O), {Ctl::CmdOK}},
      {QKeySequence(Qt::ALT | Qt::Key_T), {Ctl::CmdGetOK, 0}},
      {QKeySequence(Qt::ALT | Qt::Key_V), {Ctl::CmdGetOK, 1}},
      {QKeySequence(Qt::ALT | Qt::Key_D), {Ctl::CmdGetOK, 2}},
  };
  for (const auto& p : presses) {
    connect(new QShortcut(p.keys, this), &QShortcut::activated, this,
            [this, id = p.button] { pressed(id); });
  }
  const struct {
    QKeySequence keys;
    int page;
  } pages[] = {{QKeySequence(Qt::ALT | Qt::Key_P), 0}, {QKeySequence(Qt::ALT | Qt::Key_G), 1}};
  for (const auto& p : pages) {
    connect(new QShortcut(p.keys, this), &QShortcut::activated, this,
            [this, page = p.page] { pageChosen(page); });
  }
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this),
          &QShortcut::activated, this, [this] {
            if (pdf_->isVisibleTo(this) && pdf_->isEnabled()) savePdf();
          });
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this), &QShortcut::activated, this,
          [this] {
            if (QWidget* ports = widgets_.find({Ctl::CboPort}))
              ports->setFocus(Qt::ShortcutFocusReason);
          });
  // F5 is the rescan button: the ports are read again and the connection is made again, to
  // the chosen port when it is still there; choosing the selected entry again retries that
  // port alone.
  connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this,
          [this] { rescanned(); });
}

void MainWindow::build(QtImageSurface& chartSurface) {
  // The places are laid out in the designed font, then scaled as far as the desktop's font is
  // larger, so a larger font gets a larger window rather than cut captions.
  QFont designed = font();
  designed.setPixelSize(kDesignedFontPixels);
  scale_ = std::max(1.0, QFontMetricsF(font()).height() / QFontMetricsF(designed).height());
  setFont(designed);
  resize(scaled(
      QSize(twipsToPixels(kDesignedClientWidthTwips), twipsToPixels(kDesignedClientHeightTwips))));
  setMinimumSize(scaled(kMinimumClientSize));

  rescan_ = buildPortStrip(this, widgets_);
  connect(rescan_, &QAbstractButton::clicked, this, [this] { rescanned(); });

  auto* tab = new QTabWidget(this);
  // Each page scrolls inside the tab, so a small window still reaches every control.
  auto addPage = [tab] {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    area->setWidget(content);
    tab->addTab(area, QString());
    return content;
  };
  QWidget* profile = addPage();
  QWidget* getData = addPage();
  tab->setAccessibleName(QStringLiteral("Pages"));
  tab->setAccessibleDescription(
      QStringLiteral("Profile (Alt+P): the charger's profiles; Get Data (Alt+G): its log"));
  widgets_.add({Ctl::Tab1}, tab);
  // Positions on a page are designed from the tab's own corner, above its row of tabs.
  const QPoint origin(0, tab->tabBar()->sizeHint().height());
  buildProfilePage(profile, origin, widgets_);
  pdf_ = buildGetDataPage(getData, origin, widgets_, chartSurface);
  connect(pdf_, &QAbstractButton::clicked, this, [this] { savePdf(); });

  scalePlaced(this, scale_);
  for (QWidget* page : {profile, getData}) {
    scalePlaced(page, scale_);
    constexpr int kMargin = 4;
    const QRect used = page->childrenRect();
    page->setMinimumSize(used.right() + kMargin, used.bottom() + kMargin);
  }
  // Back to the desktop's font, for which the places are now made.
  setFont(QFont());
}

int MainWindow::scaled(int pixels) const {
  return static_cast<int>(std::lround(pixels * scale_));
}

QSize MainWindow::scaled(QSize size) const {
  return {scaled(size.width()), scaled(size.height())};
}

QRect MainWindow::scaled(QRect rect) const {
  return {QPoint(scaled(rect.x()), scaled(rect.y())), scaled(rect.size())};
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
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      // toggled is raised for the user's click only while the mirror blocks signals.
      connect(box, &QCheckBox::toggled, this, [this, id](bool on) { checked(id, on); });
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
    for (const Prop prop : {Prop::Entries, Prop::Index, Prop::Text, Prop::Checked, Prop::Enabled,
                            Prop::Visible, Prop::Fore, Prop::Back, Prop::Geometry}) {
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
  if (auto* box = qobject_cast<QCheckBox*>(w)) return mirrorCheck(id, box, prop);
  mirrorText(id, w, prop);
}

bool MainWindow::mirrorChartBox(CtlId id, QWidget* w) {
  if (!model_.getData().hasChartBox(id.ctl)) return false;
  const Twips box = model_.getData().chartBox(id.ctl);
  QRect at = scaled(twipsRect(box.left, box.top, box.width, box.height));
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
      // A grey hint, not a text of the field: the model keeps the field empty when the
      // charger gave no answer.
      if (id.ctl == Ctl::TxtGet) {
        const QString hint =
            model_.getData().unanswered(id.index) ? QStringLiteral("no answer") : QString();
        if (edit) edit->setPlaceholderText(hint);
        if (lines) lines->setPlaceholderText(hint);
      }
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
      if (id.ctl == Ctl::CboPort) {
        for (int i = 0; i < list->count(); ++i) {
          list->setItemData(i, portToolTip(model_.portDescription(box->entries[i])),
                            Qt::ToolTipRole);
        }
      }
      list->setCurrentIndex(box->index);
      if (id.ctl == Ctl::CboPort) list->setToolTip(list->currentData(Qt::ToolTipRole).toString());
      break;
    }
    case Prop::Index:
      list->setCurrentIndex(box->index);
      if (id.ctl == Ctl::CboPort) list->setToolTip(list->currentData(Qt::ToolTipRole).toString());
      break;
    case Prop::Enabled:
      list->setEnabled(box->enabled);
      if (id.ctl == Ctl::CboPort && rescan_ != nullptr) rescan_->setEnabled(box->enabled);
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
      tab->setGeometry(scaled(twipsRect(g.left, g.top, g.width, g.height)));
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
    QHeaderView* headers = table->horizontalHeader();
    headers->setStyleSheet(
        QStringLiteral("QHeaderView::section { padding: 0px %1px; }").arg(kHeaderPadding));
    for (int c = 0; c < LogTable::kColumns; ++c) {
      const QString header = log.rowCount() > 0
                                 ? toQString(log.row(0)[c])
                                 : QString::fromUtf8(columns[c].header.data(),
                                                     static_cast<int>(columns[c].header.size()));
      table->setHorizontalHeaderItem(c, new QTableWidgetItem(header));
      // A column is never narrower than its header, so no header is cut.
      int fit = headers->fontMetrics().horizontalAdvance(header) + 2 * kHeaderPadding;
      // Nor narrower than a reading such as "10.00" in a cell, with the cell's margins.
      if (columns[c].alignment == LogTable::Alignment::RightTop) {
        constexpr int kCellMargins = 10;
        fit = std::max(
            fit, table->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + kCellMargins);
      }
      table->setColumnWidth(c, std::max(scaled(twipsToPixels(columns[c].widthTwips)), fit));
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
      if (id.ctl == Ctl::LabNext) nameTransition(widgets_, id.index, label->text());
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
      if (id.ctl == Ctl::CmdPrint) pdf_->setEnabled(b->enabled);
      break;
    case Prop::Visible:
      button->setVisible(b->visible);
      if (id.ctl == Ctl::CmdPrint) pdf_->setVisible(b->visible);
      break;
    case Prop::Focus:
      button->setFocus(Qt::OtherFocusReason);
      break;
    case Prop::Geometry:
      // The Print button's left edge is given in the chart surface's millimetres.
      if (id.ctl == Ctl::CmdPrint) {
        button->move(scaled(mmToPixels(model_.getData().cmdPrintLeftMm())), button->y());
        // Right-aligned below "Print", so its longer caption stays on the chart.
        pdf_->move(button->x() + button->width() - pdf_->width(), pdf_->y());
      }
      break;
    default:
      break;
  }
}

void MainWindow::mirrorCheck(CtlId id, QCheckBox* box, Prop prop) {
  const CheckBox* k = findCheckBox(model_.controls(), id);
  if (k == nullptr) return;
  switch (prop) {
    case Prop::Text:
      box->setText(toQString(k->caption));
      break;
    case Prop::Checked:
      box->setChecked(k->checked);
      break;
    case Prop::Enabled:
      box->setEnabled(k->enabled);
      break;
    case Prop::Visible:
      box->setVisible(k->visible);
      break;
    default:
      break;
  }
}

void MainWindow::checked(CtlId id, bool on) {
  model_.form().setChecked(id, on);
  // The setting is remembered between runs.
  if (id.ctl == Ctl::ChkFast) windowSettings().setValue(kFastExchangesKey, on);
  mirror(id, Prop::Checked);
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
  // The model works in designed twips; the window's pixels are scaled to the font.
  const auto designed = [this](int pixels) {
    return pixelsToTwips(static_cast<int>(std::lround(pixels / scale_)));
  };
  model_.Form_Resize(designed(width()) + kFrameWidthTwips, designed(height()) + kFrameHeightTwips);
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

void MainWindow::rescanned() {
  model_.rescanPorts();
  mirror({Ctl::CboPort}, Prop::Index);
}

void MainWindow::savePdf() {
  const QString suggested =
      QDir(startFolder()).filePath(toQString(model_.getData().proposedName(".pdf")));
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), suggested,
                                              QStringLiteral("PDF file (*.pdf)"));
  if (path.isEmpty()) return;
  rememberFolder(path);
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  QtPdfPrinter pdf(path);
  model_.getData().printOn(pdf, GetDataPage::PrintTarget::File);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resized();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  resized();
  // The work starts in the profile: the first field the user may type in takes the focus,
  // unless the model or the user has put it elsewhere already.
  if (focusWidget() != nullptr) return;
  const auto* tab = qobject_cast<QTabWidget*>(widgets_.find({Ctl::Tab1}));
  if (tab == nullptr) return;
  for (auto* field : tab->widget(0)->findChildren<QLineEdit*>()) {
    if (field->isEnabled() && !field->isHidden() && !field->isReadOnly()) {
      field->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!model_.queryUnload()) return event->ignore();
  model_.Form_Unload();
  QWidget::closeEvent(event);
}

}  // namespace qlx::gui
