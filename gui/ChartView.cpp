#include "gui/ChartView.h"

#include <QPainter>

namespace qlx::gui {

ChartView::ChartView(QtImageSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_.onDrawn([this] { update(); });
  fitSurface();
}

void ChartView::fitSurface() {
  // The surface takes the new size at once, not at the resize event: a hidden widget gets that
  // only when shown, and the model draws right after laying the page out.
  const QImage& shown = surface_.image();
  const qreal ratio = devicePixelRatioF();
  if (shown.deviceIndependentSize().toSize() == size() && shown.devicePixelRatio() == ratio) {
    return;
  }
  surface_.resize(size(), ratio);
  update();
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(0, 0, surface_.image());
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitSurface();
}

}  // namespace qlx::gui
