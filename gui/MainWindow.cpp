#include "gui/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "gui/AccessibleList.h"
#include "gui/Geometry.h"
#include "gui/GetDataPage.h"
#include "gui/PortStrip.h"
#include "gui/ProfilePage.h"
#include "gui/QtDialogs.h"
#include "gui/Shortcuts.h"
#include "platform/qt/drawing/QtImageSurface.h"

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

constexpr int kDesignedClientWidthTwips = 13995;
constexpr int kDesignedClientHeightTwips = 8520;
/// The smallest client area, at the designed font; the pages scroll inside it.
constexpr QSize kMinimumClientSize(720, 460);
/// Room on the screen for the window system's frame and title bar, which are not known
/// before the window is shown.
constexpr QSize kFrameAllowance(16, 40);

}  // namespace

MainWindow::MainWindow(FrmMain& model, QtImageSurface& chartSurface, QWidget* parent)
    : QWidget(parent), model_(model) {
  announceListsByName();
  build(chartSurface);
  mirror_ = std::make_unique<ControlMirror>(model_, widgets_, this, scale_);
  mirror_->all();
  connectWidgets();
  QPointer<MainWindow> self(this);
  model_.observe([self](CtlId id, Prop prop) {
    if (self) self->mirror(id, prop);
  });
  addShortcuts(this, widgets_,
               {.press = [this](CtlId id) { pressed(id); }, .rescan = [this] { rescanned(); }});
}

void MainWindow::build(QtImageSurface& chartSurface) {
  // The places are laid out in the designed font, then scaled as far as the desktop's font is
  // larger.
  scale_ = FontScale(font());
  // The chart's text grows with the desktop's font, as the window does.
  chartSurface.setFontPointSize(
      static_cast<int>(std::lround(kScreenFontPointSize * scale_.factor())));
  setFont(FontScale::designedFont(font()));
  // Never larger than the screen: the pages scroll inside a window that would not fit.
  const QSize room = screen()->availableGeometry().size() - kFrameAllowance;
  resize(scale_(QSize(twipsToPixels(kDesignedClientWidthTwips),
                      twipsToPixels(kDesignedClientHeightTwips)))
             .boundedTo(room));
  setMinimumSize(scale_(kMinimumClientSize).boundedTo(room));

  buildPortStrip(this, {model_, widgets_, scale_, QPoint()}, [this] { rescanned(); });

  auto* tab = new QTabWidget(this);
  // Each page scrolls inside the tab, so a small window still reaches every control. The
  // profile keeps its layout centred in a larger window; Get Data fills it, as the model
  // lays its chart out to the tab's size.
  auto addPage = [tab](bool fills) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(fills);
    area->setAlignment(Qt::AlignCenter);
    auto* content = new QWidget;
    area->setWidget(content);
    tab->addTab(area, QString());
    return content;
  };
  QWidget* profile = addPage(false);
  QWidget* getData = addPage(true);
  tab->setAccessibleName(QStringLiteral("Pages"));
  tab->setAccessibleDescription(
      QStringLiteral("Profile (Alt+P): the charger's profiles; Get Data (Alt+G): its log"));
  widgets_.add({Ctl::Tab1}, tab);
  // Positions on a page are designed from the tab's own corner, above its row of tabs.
  const PageContext page{model_, widgets_, scale_, QPoint(0, tab->tabBar()->sizeHint().height())};
  buildProfilePage(profile, page);
  buildGetDataPage(getData, page, chartSurface);

  scale_.scalePlaced(this);
  for (QWidget* content : {profile, getData}) {
    scale_.scalePlaced(content);
    constexpr int kMargin = 4;
    const QRect used = content->childrenRect();
    content->setMinimumSize(used.right() + kMargin, used.bottom() + kMargin);
    content->resize(content->minimumSize());
  }
  // Back to the desktop's font, for which the places are now made.
  setFont(QFont());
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
  // A box the model raises on leaving a field comes up after the keys typed meanwhile.
  struct Hold {
    QtDialogs* dialogs;
    explicit Hold(QtDialogs* d) : dialogs(d) {
      if (dialogs != nullptr) dialogs->holdBoxes();
    }
    ~Hold() {
      if (dialogs != nullptr) dialogs->releaseBoxes();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };
  const QEvent::Type type = event->type();
  const bool moves =
      type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::KeyRelease;
  const Hold hold(moves ? dialogs_ : nullptr);
  switch (type) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // A list's own drop-down takes the focus while it is open, and a message box or another
      // program the window's; the focus has not left the control for another one, so that is
      // neither a gain nor a loss (and a message shown on leaving a field raises no second).
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::PopupFocusReason) break;
      if (reason == Qt::ActiveWindowFocusReason) {
        const bool away = event->type() == QEvent::FocusOut;
        const bool back = !away && heldFocus_ && *heldFocus_ == *id;
        heldFocus_ = away ? id : std::nullopt;
        if (away || back) break;
      }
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

void MainWindow::checked(CtlId id, bool on) {
  model_.form().setChecked(id, on);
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
  const auto designed = [this](int pixels) { return pixelsToTwips(scale_.designed(pixels)); };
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
