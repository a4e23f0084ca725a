#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <algorithm>

namespace qlx::gui {

// Small makers for the window's widgets. Each places the widget at a rectangle in its
// parent; a zero height takes the widget's own preferred height.

/// A label, at least one line of text high; fixed captions are given here, model captions
/// arrive through the mirror.
inline QLabel* makeLabel(QWidget* parent, QRect at, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  // The designed heights fit a smaller font than some desktops use; never cut a line.
  at.setHeight(std::max(at.height(), label->fontMetrics().height() + 2));
  label->setGeometry(at);
  return label;
}

/// A fixed caption as wide as its text.
inline QLabel* makeCaption(QWidget* parent, QPoint at, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(QRect(at, label->sizeHint()));
  return label;
}

/// A caption that ends just before the control it names, right-aligned from its designed
/// left edge; a wider text starts further left rather than run under the control.
inline QLabel* makeCaptionBefore(QWidget* parent, const QWidget* control, int left,
                                 const QString& text = {}) {
  constexpr int kGap = 4;
  const int right = control->x() - kGap;
  auto* label = makeLabel(parent, QRect(QPoint(0, 0), QSize(0, 0)), text);
  const int width = std::max(right - left, label->sizeHint().width());
  label->setGeometry(right - width, control->y(), width, control->height());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

/// A frame with a caption, announced by its own caption: a screen reader would otherwise name
/// a frame inside another after the outer one's caption.
inline QGroupBox* makeFrame(QWidget* parent, const QString& caption) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setAccessibleName(caption.trimmed());
  return frame;
}

/// A single-line entry field.
inline QLineEdit* makeField(QWidget* parent, QRect at) {
  auto* field = new QLineEdit(parent);
  if (at.height() == 0) at.setHeight(field->sizeHint().height());
  field->setGeometry(at);
  return field;
}

/// A drop-down selection list (entries arrive through the mirror).
inline QComboBox* makeList(QWidget* parent, QRect at) {
  auto* list = new QComboBox(parent);
  if (at.height() == 0) at.setHeight(list->sizeHint().height());
  list->setGeometry(at);
  return list;
}

/// Gives a control the name and description a screen reader announces. Lists need the
/// description: some platforms name a drop-down list after its selected entry.
inline void describe(QWidget* w, const QString& name, const QString& description) {
  w->setAccessibleName(name);
  w->setAccessibleDescription(description);
}

/// A push button (its caption arrives through the mirror).
inline QPushButton* makeButton(QWidget* parent, QRect at) {
  auto* button = new QPushButton(parent);
  if (at.height() == 0) at.setHeight(button->sizeHint().height());
  button->setGeometry(at);
  return button;
}

}  // namespace qlx::gui
