#include "platform/qt/drawing/QtSurface.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPen>
#include <QPolygonF>
#include <algorithm>

namespace qlx {

namespace {

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor toQColor(Rgb colour) {
  return {colour.r, colour.g, colour.b};
}

// A styled line shows its style only at one pixel; wider lines are always solid.
Qt::PenStyle penStyle(LineStyle style, int width) {
  if (width > 1) return Qt::SolidLine;
  switch (style) {
    case LineStyle::Dotted:
      return Qt::DotLine;
    case LineStyle::Dashed:
      return Qt::DashLine;
    case LineStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

QtSurface::QtSurface(int fontPointSize) : fontPointSize_(fontPointSize) {}

QtSurface::~QtSurface() {
  finish();
}

void QtSurface::setDevice(QPaintDevice* device, double dotsPerMm, SizeMm size) {
  finish();
  device_ = device;
  dotsPerMm_ = dotsPerMm;
  size_ = size;
  refused_ = false;
  fonts_ = {};
}

bool QtSurface::finish() {
  if (!painter_.isActive()) return !refused_;
  return painter_.end() && !refused_;
}

QPainter* QtSurface::painter() {
  if (device_ == nullptr || refused_) return nullptr;
  if (!painter_.isActive() && !painter_.begin(device_)) {
    refused_ = true;
    return nullptr;
  }
  return &painter_;
}

const QtSurface::Font& QtSurface::font() const {
  auto& cached = fonts_[bold_ ? 1 : 0];
  if (!cached) {
    QFont f = QGuiApplication::font();
    f.setPointSize(fontPointSize_);
    f.setBold(bold_);
    cached.emplace(Font{f, QFontMetricsF(f, device_)});
  }
  return *cached;
}

void QtSurface::usePen(Rgb colour) {
  // One-pixel lines stay crisp; wide ones are smoothed and rounded at their ends so that the
  // segments of a curve join without gaps.
  const bool wide = width_ > 1;
  QPen pen(toQColor(colour), width_, penStyle(style_, width_), wide ? Qt::RoundCap : Qt::FlatCap,
           Qt::RoundJoin);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
  painter_.setRenderHint(QPainter::Antialiasing, wide);
}

void QtSurface::drawn() {
  if (drawn_) drawn_();
}

void QtSurface::clear() {
  fonts_ = {};
  if (QPainter* p = painter()) {
    p->fillRect(QRectF(QPointF(0, 0), device({size_.width, size_.height})), Qt::white);
    drawn();
  }
}

void QtSurface::lineTo(PointMm to, Rgb colour) {
  const PointMm from = at_;
  at_ = to;
  if (QPainter* p = painter()) {
    usePen(colour);
    p->drawLine(device(from), device(to));
    drawn();
  }
}

void QtSurface::polyline(std::span<const PointMm> points) {
  if (points.empty()) return;
  at_ = points.back();
  if (points.size() < 2) return;
  QPainter* p = painter();
  if (p == nullptr) return;
  QPolygonF path;
  path.reserve(static_cast<qsizetype>(points.size()));
  for (const PointMm& point : points) path << device(point);
  if (width_ > 1 && device_->devType() == QInternal::Image) {
    // Qt's stroker works out every join of a wide polyline with arc tangents, which took the
    // three curves of a full ring of measured values 25 ms. Wide solid lines with square ends
    // go straight to its rasterizer instead, and the squares close the joins as the round ends
    // of single lines did. A PDF page or a printer gets the path itself.
    usePen(pen_);
    QPen pen = p->pen();
    pen.setCapStyle(Qt::SquareCap);
    p->setPen(pen);
    QList<QLineF> segments;
    segments.reserve(path.size() - 1);
    for (qsizetype i = 1; i < path.size(); ++i) segments.push_back({path[i - 1], path[i]});
    p->drawLines(segments);
  } else {
    usePen(pen_);
    p->drawPolyline(path);
  }
  drawn();
}

void QtSurface::rectangle(PointMm corner, PointMm opposite, Rgb colour) {
  if (QPainter* p = painter()) {
    usePen(colour);
    p->drawRect(QRectF(device(corner), device(opposite)).normalized());
    drawn();
  }
}

void QtSurface::text(std::string_view str) {
  if (QPainter* p = painter()) {
    p->setFont(font().font);
    p->setPen(toQColor(pen_));
    p->setRenderHint(QPainter::TextAntialiasing, true);
    // A box far larger than any line, so the text is neither clipped nor wrapped.
    const QRectF box(device(at_), QSizeF(1e6, 1e6));
    p->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, toQString(str));
    drawn();
  }
}

double QtSurface::textWidthMm(std::string_view text) const {
  if (device_ == nullptr) return 0.0;
  return font().metrics.horizontalAdvance(toQString(text)) / dotsPerMm_;
}

double QtSurface::textHeightMm(std::string_view) const {
  if (device_ == nullptr) return 0.0;
  return font().metrics.height() / dotsPerMm_;
}

}  // namespace qlx
