/*
 * Checks the label colours under the light and the dark application palette, and saves screenshots
 * of the window in several fonts, sizes and palettes. Palette and font belong to the whole
 * application, so each variant sets them first and then builds a new ShownRig, whose window starts
 * out with them. The tests keep the palette and font they found and put them back at the end,
 * because later tests in the same process would otherwise run with the changed ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

#include "gui/Palette.h"
#include "tests/gui/ShownRig.h"
#include "tests/gui/WidgetProbe.h"

namespace qlx::test {
namespace {

/// A dark desktop palette, as dark desktop themes give.
QPalette darkPalette() {
  QPalette dark;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x23, 0x23, 0x23);
  const QColor text(0xEE, 0xEE, 0xEE);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  // The calls without a colour group write all groups, Disabled included, so these greys have to
  // come after them.
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  return dark;
}

TEST(PaletteTest, ADarkPaletteShowsTheSameHuesMadeReadableTheLightOneTheExactColours) {
  const QPalette light = QApplication::palette();
  {
    ShownRig rig;
    QWidget* state = rig.window.widget({Ctl::Label0, 1});
    ASSERT_EQ(shown(state), "Connection OK");
    EXPECT_EQ(textColour(state), QColor(0x00, 0x80, 0x00)) << "the light palette: exactly";
  }
  QApplication::setPalette(darkPalette());
  {
    ShownRig rig;
    QWidget* state = rig.window.widget({Ctl::Label0, 1});
    const QColor green = textColour(state);
    // The hue of 120 is that of the exact green (0, 0x80, 0) above: only lightness and saturation
    // may differ here.
    EXPECT_EQ(green.hslHue(), 120) << "the same hue";
    EXPECT_GE(gui::contrast(green, state->palette().color(QPalette::Window)), 4.5);
    // This recolours a label already on screen, so the adjustment has to work on later changes
    // too, not only at start-up.
    rig.model.form().setFore({Ctl::Label0, 1}, Colour::Red);
    const QColor red = textColour(state);
    EXPECT_EQ(red.hslHue(), 0);
    EXPECT_GE(gui::contrast(red, state->palette().color(QPalette::Window)), 4.5);
  }
  QApplication::setPalette(light);
}

/// The pictures in docs/, taken when QLX_PICTURE_DIR names a folder (under a real X server,
/// for the desktop's own font rendering).
TEST(PicturesTest, TheWindowAtEachFontSizeTheMinimumSizeAndDark) {
  const QString pictures = qEnvironmentVariable("QLX_PICTURE_DIR");
  if (pictures.isEmpty()) GTEST_SKIP() << "QLX_PICTURE_DIR names no folder";
  const QFont desktop = QApplication::font();
  const QPalette light = QApplication::palette();
  // A failed ASSERT in here leaves only the lambda, so the remaining pictures are still taken. The
  // default QSize is invalid, which keeps the window's own size.
  const auto take = [&](const QString& name, int page, QSize size = {}) {
    ShownRig rig;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
    rig.openLog(144);
    rig.model.form().selectEntry({Ctl::Tab1}, page);
    if (size.isValid()) {
      rig.window.resize(size);
      ASSERT_TRUE(waitFor([&] { return rig.window.size() == size; }));
    }
    QApplication::processEvents();
    EXPECT_TRUE(rig.window.grab().save(pictures + "/" + name));
  };
  take(QStringLiteral("window-profile.png"), 0);
  take(QStringLiteral("window-get-data.png"), 1);
  for (const int points : {8, 14, 16}) {
    QFont font = desktop;
    font.setPointSize(points);
    QApplication::setFont(font);
    take(QStringLiteral("window-%1pt.png").arg(points), 0);
    take(QStringLiteral("window-%1pt-get-data.png").arg(points), 1);
  }
  QApplication::setFont(desktop);
  {
    // This rig serves only to read the minimum size; take() builds another one for the picture.
    ShownRig sizing;
    take(QStringLiteral("window-minimum.png"), 1, sizing.window.minimumSize());
  }
  QApplication::setPalette(darkPalette());
  take(QStringLiteral("window-dark.png"), 0);
  take(QStringLiteral("window-dark-get-data.png"), 1);
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace qlx::test
