/*
 * Turns drawing calls into a list of operations, each stored with the pen's width, style and
 * boldness at that moment, and searches that list for the tests. The position and the pen settings
 * come from the base class; lineTo() moves the position on, while rectangle() and text() leave it
 * where it is.
 */
#include "tests/support/RecordingSurface.h"

#include <algorithm>
#include <iterator>

namespace qlx::test {

void RecordingSurface::record(DrawOp::Kind kind, PointMm from, PointMm to, std::string text,
                              Rgb colour) {
  ops_.push_back({kind, from, to, std::move(text), colour, width_, style_, bold_});
}

void RecordingSurface::clear() {
  // Clearing adds an entry and keeps the earlier ones; forget() is what empties the list.
  record(DrawOp::Kind::Clear, {}, {}, {}, pen_);
}

void RecordingSurface::lineTo(PointMm to, Rgb colour) {
  record(DrawOp::Kind::Line, at_, to, {}, colour);
  at_ = to;
}

void RecordingSurface::polyline(std::span<const PointMm> points) {
  // Only the whole call is kept here; its single lines reach ops_ through the base class call
  // below.
  polylines_.push_back({{points.begin(), points.end()}, pen_, width_, style_});
  PenSurface::polyline(points);
}

void RecordingSurface::rectangle(PointMm corner, PointMm opposite, Rgb colour) {
  record(DrawOp::Kind::Rectangle, corner, opposite, {}, colour);
}

void RecordingSurface::text(std::string_view text) {
  record(DrawOp::Kind::Text, at_, at_, std::string(text), pen_);
}

double RecordingSurface::textWidthMm(std::string_view text) const {
  // Counts bytes, so a two-byte UTF-8 letter measures double. Four ASCII letters are 6.0 mm wide,
  // or 7.2 mm in bold.
  return static_cast<double>(text.size()) * kCharWidthMm * (bold_ ? kBoldFactor : 1.0);
}

std::vector<DrawOp> RecordingSurface::ops(DrawOp::Kind kind) const {
  std::vector<DrawOp> found;
  std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(found),
               [kind](const DrawOp& op) { return op.kind == kind; });
  return found;
}

std::vector<std::string> RecordingSurface::texts() const {
  std::vector<std::string> found;
  for (const auto& op : ops_) {
    if (op.kind == DrawOp::Kind::Text) found.push_back(op.text);
  }
  return found;
}

const DrawOp* RecordingSurface::findText(const std::string& text) const {
  const auto it = std::find_if(ops_.begin(), ops_.end(), [&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Text && op.text == text;
  });
  // The pointer leads into ops_, so further drawing or forget() can leave it dangling.
  return it == ops_.end() ? nullptr : &*it;
}

std::vector<DrawOp> RecordingSurface::lines(Rgb colour) const {
  std::vector<DrawOp> found;
  std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(found), [&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Line && op.colour == colour;
  });
  return found;
}

}  // namespace qlx::test
