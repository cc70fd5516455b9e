/*
 * Ties the shared player core to the debug overlay. Creation links the runner and may make the
 * scenario window. When a thread fails, it is tagged, logged and ended, and the log window is
 * opened after the pass.
 */
#include "toolkit/scenario/older/scenario_player.h"

#include <limits>

#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/older/scenario_window.h"

namespace Zelk::Modules::ToolKit::Scenario {

using Zelk::ToolKit::DebugGUI;

namespace ScenarioStages {

Event<const Tracked*, const ScenarioEndEventArgs&>& ScenarioEnd() {
    static Event<const Tracked*, const ScenarioEndEventArgs&> event;
    return event;
}

Event<>& GuiReactionTriggerNext() {
    static Event<> event;
    return event;
}

}  // namespace ScenarioStages

void ScenarioPlayer::Describe(Type<ScenarioPlayer>& type) { DescribeSettings(type, "sourceCode"); }

void ScenarioPlayer::OnCreated() {
    // The link and the window are set before the base call, so they are already in place when the
    // base code runs.
    runner.scenario = Ref<ScenarioPlayer>(this);
    if (!wndScenario && FindObjectOfType<DebugGUI>(true)) wndScenario = std::make_shared<ScenarioWindow>();
    Core::ScenarioPlayer<OlderGeneration>::OnCreated();
}

void ScenarioPlayer::OnThreadFailed(ScenarioThread& thread, const std::exception& error) {
    DebugGUI::LogTag = thread.Tag;
    if (Services::Device().IsDebugBuild()) Log::Error(thread.Tag + ": " + error.what());
    // Finishing the root stage ends this thread alone. It happens in every build, while the log
    // line needs a debug build.
    thread.RootStage->IsFinished = true;
}

void ScenarioPlayer::AfterFailedPass() {
    const Ref<DebugGUI> overlay = DebugGUI::Instance();
    if (!overlay) return;
    // The windows are set up before the log window is read. One that is already open keeps its
    // size and scroll position.
    overlay->InitWindows(false);
    auto& logs = overlay->wndLogs;
    if (!logs || logs->is_visible) return;
    logs->windowRect.width = Screen::Width() / 2.f;
    logs->windowRect.height = Screen::Height() / 2.f;
    logs->scrollPosition = {0, std::numeric_limits<float>::infinity()};
    logs->Show();
}

}  // namespace Zelk::Modules::ToolKit::Scenario
