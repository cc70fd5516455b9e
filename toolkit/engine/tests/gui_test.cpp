/*
 * Checks rectangle splitting, scrolling to a grid cell, text measuring and the scaling of a
 * window. The first two are plain arithmetic and run without the engine. The window test needs a
 * host object whose OnGui draws the window, and it changes a scale factor shared by all windows,
 * which it sets back to 0 at the end.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/testing/engine_test.h"
#include "toolkit/engine/gui/gui_helper.h"
#include "toolkit/engine/gui/gui_window.h"
#include "toolkit/engine/gui/split_rect.h"

namespace Zelk::ToolKit {
namespace {

// Compares exactly and prints the actual rectangle, so a failed check shows all four numbers.
MATCHER_P(IsRect, wanted, "") {
    *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.width << ", " << arg.height << ")";
    return arg.x == wanted.x && arg.y == wanted.y && arg.width == wanted.width && arg.height == wanted.height;
}

TEST(SplitRect, CutsFromEitherEdgeAndGrowsEachEdgeAlone) {
    Rect left, right;
    // With the last argument true, the 30 is cut from the far edge, leaving 70 on the left.
    SplitRect::W({0, 0, 100, 50}, left, right, 30, true);
    EXPECT_THAT(left, IsRect(Rect(0, 0, 70, 50)));
    EXPECT_THAT(right, IsRect(Rect(70, 0, 30, 50)));

    Rect top, bottom;
    SplitRect::H({10, 10, 100, 50}, top, bottom, 20);
    EXPECT_THAT(top, IsRect(Rect(10, 10, 100, 20)));
    EXPECT_THAT(bottom, IsRect(Rect(10, 30, 100, 30)));

    Rect r00, r10, r01, r11;
    // The width of 40 is cut from the left and the height of 10 from the bottom, so the last part
    // starts at (40, 40).
    SplitRect::WH({0, 0, 100, 50}, r00, r10, r01, r11, 40, 10, false, true);
    EXPECT_THAT(r00, IsRect(Rect(0, 0, 40, 40)));
    EXPECT_THAT(r11, IsRect(Rect(40, 40, 60, 10)));

    // Each cut below returns a piece and shrinks this rectangle: the width goes from 100 to 75,
    // the height from 50 to 40, and taking 200 from 75 leaves -125.
    Rect rest{0, 0, 100, 50};
    EXPECT_THAT(SplitRect::W1(rest, 25), IsRect(Rect(75, 0, 25, 50)));
    EXPECT_THAT(SplitRect::H0(rest, 10), IsRect(Rect(0, 0, 75, 10)));
    EXPECT_THAT(rest, IsRect(Rect(0, 10, 75, 40)));
    EXPECT_THAT(SplitRect::W0(rest, 200), IsRect(Rect(0, 10, 200, 40))) << "sizes are not checked";
    EXPECT_EQ(rest.width, -125);

    // The amounts are left, top, right and bottom: x is 10 - 1, y is 10 - 2, the width 20 + 1 + 3
    // and the height 20 + 2 + 4.
    EXPECT_THAT(SplitRect::Grow({10, 10, 20, 20}, 1, 2, 3, 4), IsRect(Rect(9, 8, 24, 26)));
    EXPECT_THAT(SplitRect::Shrink({10, 10, 20, 20}, 5), IsRect(Rect(15, 15, 10, 10)));
}

TEST(GuiHelper, GoingToACellMovesTheViewTheLeastAndLetsTheTopLeftWin) {
    const Rect view{0, 0, 100, 100};
    const Rect cell{10, 10, 40, 40};  // gaps, then size: a pitch of 50
    // A negative index means no cell, so the view stays where it is.
    EXPECT_EQ(GuiHelper::GridViewGoTo(view, {7, 7}, cell, -1, 3), Vector2(7, 7));
    EXPECT_EQ(GuiHelper::GridViewGoTo(view, {30, 80}, cell, 0, 0), Vector2(0, 0));
    // Column 4 runs from 200 to 240, so a view 100 wide must start at 140; row 1 ends at 90 and is
    // already in sight.
    EXPECT_EQ(GuiHelper::GridViewGoTo(view, {0, 0}, cell, 4, 1), Vector2(140, 0));
    // The cell is larger than the view, so both edges cannot fit: its start at 50 wins over the 70
    // that its end would ask for.
    EXPECT_EQ(GuiHelper::GridViewGoTo({0, 0, 20, 20}, {0, 0}, cell, 1, 1), Vector2(50, 50));
}

using GuiTest = EngineTest;

TEST_F(GuiTest, TextIsMeasuredInWholeUnitsAndAnEmptyOneIsALineHigh) {
    const GuiStyle& label = Gui::Skin().label;
    const Vector2 empty = GuiHelper::TextSize(label, "");
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, GuiHelper::TextSize(label, "|").y);
    const Vector2 word = GuiHelper::TextSize(label, "tooltip");
    EXPECT_EQ(word.x, std::nearbyint(word.x));
    EXPECT_GT(GuiHelper::TextSize(label, " a ", true).x, GuiHelper::TextSize(label, "a").x) << "blanks count";
}

TEST_F(GuiTest, AWindowKeepsItsPlaceOnTheScreenWhenTheScaleChanges) {
    GuiWindow::guiScaleFactor = 5;
    const float largest = GuiWindow::GuiScaleFactor();
    // Reading the scale also pulls the factor back into range, here from 5 to 1.
    EXPECT_EQ(GuiWindow::guiScaleFactor, 1);
    GuiWindow::guiScaleFactor = 0;

    int bodies = 0;
    struct Host final : Behaviour {
        GuiWindow* window = nullptr;
        void OnGui() override { window->Draw(); }
    };
    GuiWindow window([&](GuiWindow&) { ++bodies; });
    window.windowRect = {40, 20, 200, 100};
    SceneObject::Create("Host")->AddComponent<Host>()->window = &window;
    Step();
    EXPECT_EQ(bodies, 0) << "a hidden window draws nothing";
    window.Show();
    Step();
    EXPECT_GT(bodies, 0);
    EXPECT_EQ(window.windowRect.x, 40);

    GuiWindow::guiScaleFactor = 1;
    Step();
    // The rectangle is kept in scaled units, so when the scale doubles its numbers halve and it
    // covers the same pixels.
    EXPECT_FLOAT_EQ(window.windowRect.x, 20);
    EXPECT_FLOAT_EQ(window.windowRect.width, 100);
    EXPECT_FLOAT_EQ(window.last_gui_scale, largest);
    GuiWindow::guiScaleFactor = 0;
}

}  // namespace
}  // namespace Zelk::ToolKit
