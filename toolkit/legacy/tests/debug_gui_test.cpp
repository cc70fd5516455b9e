/*
 * Checks the debug overlay: which log lines it records and with what tag, the taps that open it,
 * the filters of its log list and the drawing of its windows. The record, the tag and several
 * settings are static and so shared between overlays, and the tests that count lines empty the
 * record first. The windows are drawn by a host, whose part a small painter plays.
 */
#include "toolkit/legacy/shell/debug_gui.h"

#include "engine/input/tests/support/fingers.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/shell/debug.h"

namespace Zelk::ToolKit {
namespace {

/// Draws the overlay's windows, as a host that wants them seen would.
class WindowPainter final : public Behaviour {
public:
    Ref<DebugGUI> overlay;

private:
    // Uses the overlay and its three windows unasked, so the overlay must be assigned before the
    // first frame that draws.
    void OnGui() override {
        for (GuiWindow* window :
             {static_cast<GuiWindow*>(overlay->wndMain.get()), static_cast<GuiWindow*>(overlay->wndLogs.get()),
              static_cast<GuiWindow*>(overlay->wndInfobox.get())}) {
            window->Draw();
        }
    }
};

class DebugGUITest : public EngineTest {
protected:
    Ref<DebugGUI> overlay_ = SceneObject::Create("Overlay")->AddComponent<DebugGUI>();
};

TEST_F(DebugGUITest, ALineCarriesTheTagSetJustBeforeIt) {
    DebugGUI::logs.clear();
    // The tag serves one line: the first takes it, and the second is recorded with an empty one.
    DebugGUI::LogTag = "script";
    Log::Warning("first");
    Log::Info("second");
    ASSERT_EQ(DebugGUI::logs.size(), 2u);
    EXPECT_EQ(DebugGUI::logs.front().tag, "script");
    EXPECT_EQ(DebugGUI::logs.front().logType, LogType::Warning);
    EXPECT_EQ(DebugGUI::logs.back().tag, "");
    EXPECT_EQ(DebugGUI::Instance(), overlay_);

    overlay_->SetEnabled(false);
    Log::Info("unheard");
    EXPECT_EQ(DebugGUI::logs.size(), 2u);
}

TEST_F(DebugGUITest, NinjaLinesAreNeverRecorded) {
    DebugGUI::logs.clear();
    // Both values are tried, because the call must put the switch back as it found it and not
    // simply turn it on.
    for (const bool before : {true, false}) {
        DebugGUI::LoggingEnabled = before;
        DebugGUI::NinjaLog("quiet");
        EXPECT_EQ(DebugGUI::LoggingEnabled, before);
    }
    EXPECT_TRUE(DebugGUI::logs.empty());
}

TEST_F(DebugGUITest, ThreeTapsOpenTheMainWindow) {
    ASSERT_TRUE(overlay_->wndMain);
    EXPECT_FALSE(overlay_->wndMain->is_visible) << "it starts hidden";
    // The gesture is a tap, one well away and one back near the first, without long pauses. Here
    // 100 to 200 is far enough, but the 1.5 seconds before the third tap break the row.
    Fingers::Tap(Vector2(100, 100));
    Fingers::Tap(Vector2(200, 100));
    StepSeconds(1.5f);
    Fingers::Tap(Vector2(105, 100));
    EXPECT_FALSE(overlay_->wndMain->is_visible) << "the first two were forgotten";

    StepSeconds(1.5f);
    Fingers::Tap(Vector2(100, 100));
    // 130 lies only 30 from the first tap, which is too near; 200 in the last attempt lies 100
    // away and counts.
    Fingers::Tap(Vector2(130, 100));
    Fingers::Tap(Vector2(101, 100));
    EXPECT_FALSE(overlay_->wndMain->is_visible) << "the second must go well away";
    StepSeconds(1.5f);
    Fingers::Tap(Vector2(100, 100));
    Fingers::Tap(Vector2(200, 100));
    Fingers::Tap(Vector2(105, 100));
    EXPECT_TRUE(overlay_->wndMain->is_visible);
}

TEST_F(DebugGUITest, TheScaleIsClampedAndHidingErrorsHidesAssertsAndExceptions) {
    DebugGUI::gui_scale_factor = 0;
    const float atZero = DebugGUI::GUIScaleFactor();
    // 1 + 0.5 = 1.5 is above the range, and the call that reads the scale also writes the field
    // back as 1.
    DebugGUI::gui_scale_factor = 8 * 0.125f + 0.5f;
    EXPECT_FLOAT_EQ(DebugGUI::GUIScaleFactor(), 2 * atZero);
    EXPECT_EQ(DebugGUI::gui_scale_factor, 1);

    DebugGUI::LogsWindow& window = *overlay_->wndLogs;
    DebugGUI::LogsWindow::hide_Errors = true;
    for (const LogType type : {LogType::Error, LogType::Assert, LogType::Exception}) {
        EXPECT_FALSE(window.IsShown({"x", "", type, ""}));
    }
    EXPECT_TRUE(window.IsShown({"x", "", LogType::Warning, ""}));
    window.filterTag = "mine";
    EXPECT_FALSE(window.IsShown({"x", "", LogType::Log, "other"}));
    DebugGUI::LogsWindow::use_tag_filter = false;
    EXPECT_TRUE(window.IsShown({"x", "", LogType::Log, "other"}));
}

TEST_F(DebugGUITest, TheWindowsDrawWhenAHostDrawsThem) {
    overlay_->InitWindows(true);
    overlay_->wndLogs->Show();
    overlay_->wndInfobox->ShowContent("  something happened \n", Color::Red());
    // The spaces and the line break at both ends are trimmed.
    EXPECT_EQ(overlay_->wndInfobox->content, "something happened");
    overlay_->AddExtraWindow(std::make_shared<GuiWindow>());
    Log::Error("a line to list");
    SceneObject::Create("Painter")->AddComponent<WindowPainter>()->overlay = overlay_;
    Step(3);
    EXPECT_TRUE(overlay_->wndMain->is_visible);
    // A plain GuiWindow goes by the name "window".
    EXPECT_TRUE(overlay_->FindExtraWindow("window"));
    overlay_->RemoveExtraWindow("window");
    EXPECT_FALSE(overlay_->FindExtraWindow("window"));
}

TEST_F(DebugGUITest, TheOlderLoggerDropsWhatItIsGiven) {
    DebugGUI::logs.clear();
    Debug::Log("Shell: ", 3, " parts");
    Debug::LogError("ignored");
    EXPECT_TRUE(DebugGUI::logs.empty());
}

}  // namespace
}  // namespace Zelk::ToolKit
