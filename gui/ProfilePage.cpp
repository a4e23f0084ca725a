#include "gui/ProfilePage.h"

#include <QGroupBox>
#include <QLabel>
#include <QString>

#include "form/ProfileFields.h"
#include "gui/Geometry.h"
#include "gui/WidgetKit.h"
#include "link/NumberText.h"

namespace qlx::gui {

namespace {

// The editor's own layout inside Frame1, in pixels. Stage s and the transition that leaves
// it share a column, so a stage's set points stand above the conditions that end it.
constexpr int kColumnLeft = 292;
constexpr int kColumnWidth = 140;
constexpr int kFieldWidth = 56;
constexpr int kCombinerWidth = 62;
constexpr int kStageTop = 92;
constexpr int kTableTop = 174;
constexpr int kRowTop = 48;
constexpr int kRowPitch = 38;

/// The displayed conditions, by the limit that holds each, in table order, with their row
/// captions.
struct ConditionRow {
  FieldLimit limit;
  const char* caption;
  const char* quantity;  // the condition as a screen reader names it
  const char* unit;

  int kind() const { return conditionKind(limit); }
};
constexpr ConditionRow kConditionRows[] = {
    {FieldLimit::VoltageCondition, "Charging voltage above (V)", "voltage", "volts"},
    {FieldLimit::CurrentCondition, "Charging current below (A)", "current", "amperes"},
    {FieldLimit::TimeCondition, "Charging time of this section above (Minute)", "time", "minutes"},
};

/// A number of the field table as the window writes it: "4".
QString limitText(double value) {
  return QString::fromStdString(numberText(value));
}

int columnLeft(int column) {
  return kColumnLeft + column * kColumnWidth;
}

void buildSettings(QWidget* frame, ControlWidgets& widgets) {
  auto* stages = makeFrame(frame, QStringLiteral("Stages setting"));
  stages->setGeometry(12, 26, 200, 54);
  auto* count = makeCaption(stages, {10, 26}, QStringLiteral("Number of stages :"));
  auto* total = makeList(stages, QRect(count->geometry().right() + 8, 22, 48, 0));
  count->setBuddy(total);
  describe(total, QStringLiteral("Number of stages"),
           QStringLiteral("Number of charging stages of the profile"));
  widgets.add({Ctl::Cmb2Total}, total);

  auto* protection = makeFrame(frame, QStringLiteral("Protection setting"));
  protection->setGeometry(224, 26, 420, 54);
  auto* maxTime = makeCaption(protection, {10, 26},
                              QStringLiteral("Maximum total charging time of all stages :"));
  auto* field = makeField(protection, QRect(maxTime->geometry().right() + 8, 22, 44, 0));
  maxTime->setBuddy(field);
  const QString least = limitText(kMinTotalHours);
  const QString most = limitText(kMaxTotalHours);
  describe(field, QStringLiteral("Maximum total charging time of all stages, hours"),
           QStringLiteral("From %1 to %2 hours").arg(least, most));
  widgets.add({Ctl::Txt1, 4}, field);
  makeCaption(protection, {field->geometry().right() + 6, 26},
              QStringLiteral("H  (%1 - %2)").arg(least, most));
}

void buildStages(QWidget* frame, ControlWidgets& widgets) {
  auto* voltages = makeCaption(frame, {24, kStageTop + 21}, QStringLiteral("Charging voltage :"));
  auto* currents = makeCaption(frame, {24, kStageTop + 47}, QStringLiteral("Charging current :"));
  for (int s = 1; s <= kShownStages; ++s) {
    const int left = columnLeft(s - 1);
    auto* voltage = makeField(frame, QRect(left, kStageTop + 18, kFieldWidth, 0));
    auto* current = makeField(frame, QRect(left, kStageTop + 44, kFieldWidth, 0));
    auto* volts = makeCaption(frame, {left + kFieldWidth + 4, kStageTop + 21}, QStringLiteral("V"));
    auto* amps = makeCaption(frame, {left + kFieldWidth + 4, kStageTop + 47}, QStringLiteral("A"));
    if (s == 1) {
      voltages->setBuddy(voltage);
      currents->setBuddy(current);
    }
    const QString stage = QStringLiteral("Stage %1 charging ").arg(s);
    describe(voltage, stage + QStringLiteral("voltage, volts"),
             QStringLiteral("Voltage the charger holds in stage %1").arg(s));
    describe(current, stage + QStringLiteral("current, amperes"),
             QStringLiteral("Current the charger holds in stage %1").arg(s));
    widgets.add({Ctl::Txt2, 2 * s - 2}, voltage);
    widgets.add({Ctl::Txt2, 2 * s - 1}, current);
    widgets.add({Ctl::LabStage, s - 1}, makeLabel(frame, QRect(left, kStageTop, 120, 0)),
                {volts, amps});
  }
}

void buildConditions(QWidget* frame, ControlWidgets& widgets) {
  auto* table = makeFrame(frame, QStringLiteral("CONDITIONS OF MOVE TO NEXT STAGE"));
  table->setGeometry(12, kTableTop, frame->width() - 24, 164);
  // The table's columns line up with the stage columns of the frame.
  const int shift = table->x();
  makeCaption(table, {10, 24}, QStringLiteral("Conditions"));
  for (int k = 0; k < kShownStages; ++k) {
    widgets.add({Ctl::LabNext, k}, makeLabel(table, QRect(columnLeft(k) - shift, 24, 120, 0)));
  }
  for (int row = 0; row < static_cast<int>(std::size(kConditionRows)); ++row) {
    const int top = kRowTop + row * kRowPitch;
    auto* caption =
        makeCaption(table, {10, top + 3}, QString::fromLatin1(kConditionRows[row].caption));
    for (int k = 0; k < kShownStages; ++k) {
      const int e = conditionId(Ctl::Txt3, k, kConditionRows[row].kind()).index;
      const int left = columnLeft(k) - shift;
      // Made in screen order, combiner before value, so Tab visits them in that order.
      widgets.add({Ctl::Cmb3Type, e}, makeList(table, QRect(left, top, kCombinerWidth, 0)));
      auto* value = makeField(table, QRect(left + kCombinerWidth + 4, top, kFieldWidth - 6, 0));
      widgets.add({Ctl::Txt3, e}, value);
      if (k == 0) caption->setBuddy(value);
    }
  }
}

/// Names the combiners and values of transition k after its caption (e.g. "Stage 3 to 1"),
/// so a screen reader says which stages a condition joins.
void nameTransition(const ControlWidgets& widgets, int k, const QString& caption) {
  // The transition's caption says where it leads, which the stage count decides.
  const QString transition =
      caption.isEmpty() ? QStringLiteral("Stage %1 to next").arg(k + 1) : caption;
  for (const ConditionRow& row : kConditionRows) {
    const int e = conditionId(Ctl::Txt3, k, row.kind()).index;
    const QString quantity = QString::fromLatin1(row.quantity);
    if (QWidget* combiner = widgets.find({Ctl::Cmb3Type, e})) {
      describe(combiner, transition + QStringLiteral(", %1 condition combiner").arg(quantity),
               transition + QStringLiteral(", %1 condition combiner: none, and, or").arg(quantity));
    }
    if (QWidget* value = widgets.find({Ctl::Txt3, e})) {
      const QString name =
          transition + QStringLiteral(", %1 condition, %2").arg(quantity, QLatin1String(row.unit));
      describe(value, name, QStringLiteral("Moves on when the %1 condition holds").arg(quantity));
    }
  }
}

}  // namespace

void buildProfilePage(QWidget* page, const PageContext& context) {
  ControlWidgets& widgets = context.widgets;
  auto at = [&](int left, int top, int width, int height) {
    return twipsRect(left, top, width, height).translated(-context.origin);
  };
  auto* nominal = makeList(page, at(2010, 630, 1095, 0));
  describe(nominal, QStringLiteral("Nominal battery voltage"),
           QStringLiteral("Nominal battery voltage; must be the charger's own"));
  widgets.add({Ctl::Cmb0NV}, nominal);
  makeCaptionBefore(page, nominal, at(360, 690, 0, 0).left(),
                    QStringLiteral("Nominal bat Voltage :"))
      ->setBuddy(nominal);
  auto* rating = makeLabel(page, at(3240, 690, 5895, 435));
  rating->setWordWrap(true);
  rating->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  widgets.add({Ctl::Label1}, rating);

  const QString title = QStringLiteral("Profile No :   ");
  auto* frame = makeFrame(page, title);
  frame->setGeometry(at(360, 1260, 12945, 5415));
  // The profile number sits in the frame's caption, right after its text.
  const int titleWidth = frame->fontMetrics().horizontalAdvance(title);
  auto* number = makeList(frame, QRect(titleWidth + 10, 0, 44, 0));
  describe(number, QStringLiteral("Profile number"),
           QStringLiteral("Profile number: which of the charger's two profiles is edited"));
  widgets.add({Ctl::CmbPN}, number);

  auto* image = makeLabel(frame, QRect(frame->width() - 12 - 100, 26, 100, 54));
  image->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  image->setAlignment(Qt::AlignCenter);
  widgets.add({Ctl::Image1}, image);
  // The picture of the profile is a framed caption naming the profile.
  widgets.addStep({Ctl::Image1}, [image](Prop prop) {
    if (prop == Prop::Text) image->setText(QStringLiteral("Profile ") + image->text());
  });

  buildSettings(frame, widgets);
  buildStages(frame, widgets);
  buildConditions(frame, widgets);
  for (int k = 0; k < kShownStages; ++k) {
    nameTransition(widgets, k, {});
    widgets.addStep({Ctl::LabNext, k}, [&widgets, k](Prop prop) {
      const auto* caption = qobject_cast<const QLabel*>(widgets.find({Ctl::LabNext, k}));
      if (prop == Prop::Text && caption != nullptr) nameTransition(widgets, k, caption->text());
    });
  }

  widgets.add({Ctl::Lab0, 0}, makeLabel(page, at(360, 6840, 10500, 195)));
  widgets.add({Ctl::Lab0, 12}, makeLabel(page, at(360, 7200, 10500, 195)));
  auto* ok = makeButton(page, at(11280, 6900, 1155, 375));
  ok->setAccessibleDescription(QStringLiteral("Writes the profile to the charger (Alt+O)"));
  widgets.add({Ctl::CmdOK}, ok);

  // Profile files: in the free space right of the rating, so that every designed control
  // keeps its place and the page needs no scrolling at its designed size.
  auto* save = makeButton(page, at(9480, 600, 1500, 375));
  save->setAccessibleDescription(QStringLiteral("Saves the shown profile to a profile file"));
  widgets.add({Ctl::CmdSaveProfile}, save);
  auto* load = makeButton(page, at(11100, 600, 1500, 375));
  load->setAccessibleDescription(
      QStringLiteral("Loads a profile file into the shown profile, held to the charger's limits"));
  widgets.add({Ctl::CmdLoadProfile}, load);
}

}  // namespace qlx::gui
