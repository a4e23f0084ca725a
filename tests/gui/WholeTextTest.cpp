/*
 * Finds texts that do not fit their controls by measuring them with the controls' own fonts.
 * cutTexts walks the widgets below a root and compares each text with the room its kind of control
 * leaves; cutTextsOfBothPages brings the window into the states with the longest texts and merges
 * the findings. The tests expect an empty set, so a failure prints the very texts that are cut.
 * Fonts are set before a rig is built, so that its layout is made with them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <set>
#include <string>

#include "tests/gui/ShownRig.h"
#include "tests/gui/WidgetProbe.h"

namespace qlx::test {
namespace {

/// A log of `records` records, as Save writes it.
std::string logText(int records) {
  // Four header lines come first, then one line for each record, numbered from 1; zero records
  // leave the header alone.
  std::string text =
      "FileType: QLX-Log\r\nTime: 12/18/26 20:20\r\nDesc: Bench 3, pack 7\r\n"
      "record,chr volt,curr,bat1 volt,bat2 volt\r\n";
  for (int r = 1; r <= records; ++r) {
    text += std::to_string(r) + ",12.30,10.00,12.20,12.17\r\n";
  }
  return text;
}

/// Opens a log in the window as "Open" does, on page Get Data.
void openLog(ShownRig& rig, int records) {
  // The fake file must be in place before the model is told to open it.
  rig.logFiles.files["/logs/bench.csv"] = logText(records);
  rig.model.form().selectEntry({Ctl::Tab1}, 1);
  rig.model.getData().openLog("/logs/bench.csv");
}

// The mnemonic marks are taken out first, since they take no room on screen and would make a
// caption seem too wide.
int advance(const QWidget* w, const QString& text) {
  return w->fontMetrics().horizontalAdvance(withoutMnemonic(text));
}

/// Every text of the shown controls under `root` that is wider than its control, named.
std::set<std::string> cutTexts(const QWidget* root) {
  std::set<std::string> cut;
  const auto report = [&](const QString& text) { cut.insert(text.toStdString()); };
  for (const auto* w : root->findChildren<QWidget*>()) {
    // Controls on the tab page that is not current count as hidden here, so each page has to be
    // selected before it is measured.
    if (!w->isVisibleTo(root)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (label->text().isEmpty()) continue;
      const int room = label->contentsRect().width() - 2 * label->margin();
      // A wrapping label can take more lines, so it is cut only when the height needed at its
      // present width exceeds the height it has. A single line can be cut in both directions.
      if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height()) report(label->text());
      } else if (advance(label, label->text()) > room ||
                 label->fontMetrics().height() > label->height()) {
        report(label->text());
      }
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      const int margins = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
      if (advance(button, button->text()) + margins > button->width()) report(button->text());
    } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
      // The size hint of a check box includes the indicator and its spacing as well as the text.
      if (box->sizeHint().width() > box->width()) report(box->text());
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      // The edit field leaves out the arrow button, so this is the room an entry really has. All
      // entries are measured, not just the selected one, as any of them may be chosen later.
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, list);
      for (int i = 0; i < list->count(); ++i) {
        if (advance(list, list->itemText(i)) > field.width()) report(list->itemText(i));
      }
    } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
      const QMargins m = field->textMargins();
      constexpr int kFrameAndCursor = 8;
      if (advance(field, field->text()) + m.left() + m.right() + kFrameAndCursor > field->width()) {
        report(field->text());
      }
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      if (advance(group, group->title()) > group->width()) report(group->title());
    } else if (const auto* grid = qobject_cast<const QTableWidget*>(w)) {
      const QHeaderView* headers = grid->horizontalHeader();
      int used = 0;
      for (int c = 0; c < grid->columnCount(); ++c) {
        const QString header = grid->horizontalHeaderItem(c)->text();
        // Each line of the header within its section, inside the header's padding of a pixel
        // either side, and every line within the header's height.
        const QStringList lines = header.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines) {
          widest = std::max(widest, headers->fontMetrics().horizontalAdvance(line));
        }
        if (widest + 2 > headers->sectionSize(c) ||
            lines.size() * headers->fontMetrics().height() > headers->height()) {
          report(header);
        }
        // A column may be wide enough for its header and still lie outside the visible grid. With
        // sections of 60, 60 and 60 pixels in a viewport of 150, the sum reaches 180 at the third,
        // which is reported; the suffix tells this apart from a header too wide for its section.
        used += headers->sectionSize(c);
        if (used > grid->viewport()->width()) report(header + " (beyond the grid's edge)");
      }
      // The first row stands for all the others; an empty grid has none to measure.
      if (grid->rowCount() > 0 && grid->rowHeight(0) < grid->fontMetrics().height() + 2) {
        report(QStringLiteral("rows of the log"));
      }
    }
  }
  return cut;
}

/// Both pages, with the longest texts the model shows in its changing labels.
std::set<std::string> cutTextsOfBothPages(ShownRig& rig) {
  // Sizes are only meaningful once the window is on screen and laid out.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  std::set<std::string> cut;
  const auto* tab = qobject_cast<QTabWidget*>(rig.window.widget({Ctl::Tab1}));
  const struct {
    CtlId label;
    const char* text;
  } longest[] = {
      {{Ctl::Label0, 1}, "The charger stopped answering"},
      {{Ctl::Label0, 1}, "Looking for the charger\u2026"},
      {{Ctl::LabDownDisp}, "Download stopped: 4320 of 4320 records"},
      {{Ctl::LabDownDisp}, "Download: 100% finished"},
  };
  // Opening the log also selects page Get Data, so the loop below measures that page with a filled
  // grid.
  openLog(rig, 144);
  for (const auto& [label, text] : longest) {
    rig.model.form().setText(label, text);
    // A hidden label would be passed over by cutTexts, and its text would seem to fit.
    rig.model.form().setVisible(label, true);
    cut.merge(cutTexts(tab->currentWidget()));
    // The label may lie outside the current page, so the whole window is searched as well, but
    // only for the text just set.
    if (cutTexts(&rig.window).contains(text)) cut.insert(text);
  }
  rig.model.form().selectEntry({Ctl::Tab1}, 0);
  cut.merge(cutTexts(tab->currentWidget()));
  return cut;
}

TEST(WholeTextTest, NoTextIsCutAtTheDefaultFont) {
  ShownRig rig;
  EXPECT_EQ(cutTextsOfBothPages(rig), std::set<std::string>{});
}

TEST(WholeTextTest, NoTextIsCutAt8To16Points) {
  const QFont desktop = QApplication::font();
  for (const int points : {8, 14, 16}) {
    SCOPED_TRACE(points);
    QFont font = desktop;
    font.setPointSize(points);
    QApplication::setFont(font);
    // The rig ends with each round, so no window lives through a change of font.
    ShownRig rig;
    EXPECT_EQ(cutTextsOfBothPages(rig), std::set<std::string>{});
  }
  QApplication::setFont(desktop);
}

}  // namespace
}  // namespace qlx::test
