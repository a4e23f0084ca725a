#pragma once

#include <QWidget>

#include "platform/qt/drawing/QtImageSurface.h"

namespace qlx::gui {

/// The chart surface PP: a white widget that shows the picture the model last drew on its
/// surface. It never draws the chart itself, so a repaint shows the kept picture.
class ChartView : public QWidget {
  Q_OBJECT

 public:
  /// Shows what the model draws on `surface`, which must outlive the view.
  explicit ChartView(QtImageSurface& surface, QWidget* parent = nullptr);

  /// The picture drawn so far.
  QImage picture() { return surface_.image(); }
  /// Makes the surface as large as the widget, keeping what it shows.
  void fitSurface();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QtImageSurface& surface_;
};

}  // namespace qlx::gui
