#pragma once

#include <QPoint>
#include <QWidget>

#include "gui/ControlWidgets.h"

class QAbstractButton;

namespace qlx {
class QtImageSurface;
}

namespace qlx::gui {

/// Builds page "Get Data": the three request buttons and their result fields, the download
/// progress, the log grid, the log time stamp, the chart frame with its Print button, and the
/// panel with the record range, the description, "Save" and "Open". Designed positions are
/// relative to the outer tab, whose coordinates the page's top-left corner has at origin. The
/// chart surface shows what the model draws on `chart`.
/// Gives the "Save as PDF…" button beside "Print", which shows no control of the model.
QAbstractButton* buildGetDataPage(QWidget* page, QPoint origin, ControlWidgets& widgets,
                                  QtImageSurface& chart);

}  // namespace qlx::gui
