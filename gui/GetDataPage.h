#pragma once

#include <QPoint>
#include <QWidget>

#include "gui/PageContext.h"

namespace qlx {
class QtImageSurface;
}

namespace qlx::gui {

/// Builds page "Get Data": the three request buttons and their result fields, the download
/// progress, the log grid, the log time stamp, the chart frame with its Print button, and the
/// panel with the record range, the description, "Save" and "Open". Designed positions are
/// relative to the outer tab, whose coordinates the page's top-left corner has at origin. The
/// chart surface shows what the model draws on `chart`. "Save as PDF…" below "Print" follows
/// it; the model lays out the chart's boxes, which the page's steps show.
void buildGetDataPage(QWidget* page, const PageContext& context, QtImageSurface& chart);

}  // namespace qlx::gui
