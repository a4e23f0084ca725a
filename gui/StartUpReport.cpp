#include "gui/StartUpReport.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QObject>
#include <QSet>

namespace qlx::gui {

namespace {

Q_LOGGING_CATEGORY(startUp, "qlx.startup", QtWarningMsg)

// Tells of the first paint of the window and of each text the connection state paints. The
// picture reaches the screen as the paint pass ends, a moment after the widget's paint event.
class PaintReport : public QObject {
 public:
  PaintReport(QWidget& window, QLabel* state) : QObject(&window), window_(window), state_(state) {
    window.installEventFilter(this);
    if (state_ != nullptr) state_->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (watched == &window_ && !windowShown_) {
      windowShown_ = true;
      qCInfo(startUp, "on screen: the window");
    } else if (watched == state_ && !state_->text().isEmpty() && !shown_.contains(state_->text())) {
      shown_.insert(state_->text());
      qCInfo(startUp, "on screen: %s", qUtf8Printable(state_->text()));
    }
    return false;
  }

 private:
  QWidget& window_;
  QLabel* state_;
  bool windowShown_ = false;
  QSet<QString> shown_;
};

}  // namespace

void reportStartUp(QWidget& window, QWidget* connectionState) {
  if (!startUp().isInfoEnabled()) return;
  new PaintReport(window, qobject_cast<QLabel*>(connectionState));
}

}  // namespace qlx::gui
