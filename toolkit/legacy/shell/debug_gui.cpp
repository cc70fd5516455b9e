/*
 * Draws an in-app debug overlay of three windows: a main one with controls, a list of log messages
 * and a box with one message in full. Enabling the behaviour builds the windows and subscribes
 * HandleLog to the engine's log, which fills the list that DrawLogsBody shows; pressing an entry
 * there hands its text to the info box. Each frame Update measures the frame rate and watches for
 * the three taps that open the main window. The windows draw through callbacks into this object,
 * which share the filter flags, button styles and scale exponent.
 */
#include "toolkit/legacy/shell/debug_gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/math/scalar.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/services/device.h"
#include "engine/ui/gui/gui.h"
#include "toolkit/engine/screen/screen_utilities.h"

namespace Zelk::ToolKit {
namespace {

// A step of the exponent, not of the scale: eight presses double or halve the size.
constexpr float kScaleStep = 0.125f;
/// A GUI unit at exponent 0 is a fortieth of a centimetre.
constexpr float kUnitsPerHalfCm = 20;
constexpr Rect kInitialRect{0, 0, 200, 200};
constexpr float kLogsMinWidth = 128;
constexpr std::size_t kGestureTaps = 3;

std::unique_ptr<GuiStyle> MakeButtonStyle(bool wordWrap) {
    // Works on a copy, so the skin's own button keeps its look.
    auto style = std::make_unique<GuiStyle>(Gui::Skin().button);
    style->alignment = TextAlignment::Center;
    style->margin = {};
    style->wordWrap = wordWrap;
    return style;
}

/// A toggle drawn in its colour, dimmed while its kind is switched off.
bool ColouredToggle(bool on, const char* label, Color color) {
    Gui::Look& look = Gui::Current();
    const Color saved = look.color;
    look.color = on ? color : color.WithAlpha(color.a * 0.5f);
    const bool result = GuiLayout::Toggle(on, label, Gui::Skin().toggle, {.expandWidth = false});
    look.color = saved;
    return result;
}

}  // namespace

DebugGUI::MainDebugWindow::MainDebugWindow() {
    title = "Debug";
    windowRect = kInitialRect;
    // The slider starts at the active scene, so the load button, pressed without moving it, loads
    // that scene again.
    current_level = static_cast<float>(Scenes::Active().index);
}

DebugGUI::LogsWindow::LogsWindow() {
    title = "Logs";
    windowRect = kInitialRect;
    minWindowSize.x = kLogsMinWidth;
    Center();
}

// The switch for the message's kind is tested first, then the tag. An empty filterTag lets every
// tag through; otherwise the match is exact, and a message without a tag is hidden.
bool DebugGUI::LogsWindow::IsShown(const Log& log) const {
    if (log.isError() ? hide_Errors : log.isWarning() ? hide_Warnings : hide_Logs) return false;
    return !(use_tag_filter && !filterTag.empty() && log.tag != filterTag);
}

DebugGUI::InfoboxWindow::InfoboxWindow() {
    title = "Info";
    windowRect = kInitialRect;
    Center();
}

void DebugGUI::InfoboxWindow::ShowContent(std::string_view text, Color textColor) {
    // Trimming also removes the blank lines that DrawLogsBody leaves at the end when a message has
    // no stack trace.
    content = Text::Trim(text);
    color = textColor;
    Show();
}

void DebugGUI::Describe(Type<DebugGUI>& type) {
    type.Field("ShowGUI", &DebugGUI::ShowGUI)
        .Field("StartHidden", &DebugGUI::StartHidden)
        .Field("CenterOnShow", &DebugGUI::CenterOnShow)
        .Field("clickTimeWindow", &DebugGUI::clickTimeWindow)
        .Field("thresholdNear", &DebugGUI::thresholdNear)
        .Field("thresholdFar", &DebugGUI::thresholdFar);
}

// At 40 pixels per centimetre and exponent 0 the factor is 40 * 0.5 / 20 = 1; exponent 1 gives 2
// and -1 gives 0.5. The clamped exponent is written back, so the buttons in DrawMainBody can add
// their steps without a range check.
float DebugGUI::GUIScaleFactor() {
    gui_scale_factor = std::clamp(gui_scale_factor, -1.f, 1.f);
    return PlatformUtils::PixelsPerCm() * 0.5f / kUnitsPerHalfCm * std::pow(2.f, gui_scale_factor);
}

void DebugGUI::HandleLog(const std::string& logString, const std::string& stackTrace, LogType logType) {
    if (LoggingEnabled) logs.push_back({logString, stackTrace, logType, LogTag});
    // Cleared even when the message is not kept, so a tag marks one message and does not pass to
    // the next.
    LogTag.clear();
}

void DebugGUI::NinjaLog(std::string_view message, Ref<Tracked> /*context*/) {
    // Keeps the message out of the overlay's own list while it goes to the engine's log. The
    // previous value is put back, not true, so logging that was already off stays off.
    const bool previous = std::exchange(LoggingEnabled, false);
    if (Services::Device().IsDebugBuild()) ::Engine::Log::Info(message);
    LoggingEnabled = previous;
}

// Windows are built only where missing, so enabling again keeps their state. A forced show also
// clears StartHidden, because the last line would otherwise leave the main window closed.
void DebugGUI::InitWindows(bool force_show) {
    if (force_show) {
        sceneObject->SetActive(true);
        SetEnabled(true);
        ShowGUI = true;
        StartHidden = false;
    }
    if (!wndMain) {
        wndMain = std::make_unique<MainDebugWindow>();
        wndMain->BodyCallback = [this](GuiWindow&) { DrawMainBody(); };
    }
    if (!wndLogs) {
        wndLogs = std::make_unique<LogsWindow>();
        wndLogs->ToolbarCallback = [this](GuiWindow&) { DrawLogsToolbar(); };
        wndLogs->BodyCallback = [this](GuiWindow&) { DrawLogsBody(); };
    }
    if (!wndInfobox) {
        wndInfobox = std::make_unique<InfoboxWindow>();
        wndInfobox->BodyCallback = [this](GuiWindow&) { DrawInfoBody(); };
    }
    wndMain->debug_gui = wndLogs->debug_gui = wndInfobox->debug_gui = this;
    if (!StartHidden) wndMain->Show();
}

// Null entries are skipped, and of several windows with one title the first is found.
std::shared_ptr<GuiWindow> DebugGUI::FindExtraWindow(std::string_view title) const {
    const auto found = std::ranges::find_if(
        extraWindows, [title](const std::shared_ptr<GuiWindow>& window) { return window && window->title == title; });
    return found == extraWindows.end() ? nullptr : *found;
}

void DebugGUI::RemoveExtraWindow(std::string_view title) {
    if (const std::shared_ptr<GuiWindow> found = FindExtraWindow(title)) RemoveExtraWindow(found);
}

// Compares by identity, not by title; a window that is not in the list changes nothing.
void DebugGUI::RemoveExtraWindow(const std::shared_ptr<GuiWindow>& wnd) {
    const auto found = std::ranges::find(extraWindows, wnd);
    if (found != extraWindows.end()) extraWindows.erase(found);
}

void DebugGUI::OnEnabled() {
    BehaviourSingleton::OnEnabled();
    InitWindows(false);
    // The handle is kept for OnDisabled, so that switching the behaviour off and on does not
    // record each message twice.
    logSubscription_ = ::Engine::Log::MessageReceived().Add(
        this,
        [](const std::string& message, const std::string& trace, LogType type) { HandleLog(message, trace, type); });
}

void DebugGUI::OnDisabled() { ::Engine::Log::MessageReceived().Remove(logSubscription_); }

void DebugGUI::Update() {
    MeasureFrameRate();
    WatchOpeningGesture();
}

void DebugGUI::MeasureFrameRate() {
    fps_frames += 1;
    const float now = Time::Real();
    // With a delay of 0.5, 30 frames counted over 0.6 seconds give 50. The strict comparison keeps
    // the divisor above zero even when the slider sets the delay to 0.
    if (now > fps_last_update + fps_update_delay) {
        fps = fps_frames / (now - fps_last_update);
        fps_last_update = now;
        fps_frames = 0;
    }
}

void DebugGUI::WatchOpeningGesture() {
    if (!Input::GetMouseButtonDown(0)) return;
    const float now = Time::Real();
    // The limit applies to the gap between two taps, not to the whole gesture. After a longer gap
    // this tap counts as the first.
    if (Math::Abs(now - lastTimeClick) > clickTimeWindow) clicks.clear();
    clicks.push_back(Input::MousePosition().XY());
    // Only the latest three taps stay, so stray taps before the gesture do not spoil it. With
    // thresholdFar 200 and thresholdNear 50, taps at x = 0, 300 and 10 on one line open the
    // window.
    if (clicks.size() > kGestureTaps) clicks.erase(clicks.begin(), clicks.end() - kGestureTaps);
    if (clicks.size() == kGestureTaps) {
        // A tap, one well away from it, and one back where the first was.
        if (Vector2::Distance(clicks[0], clicks[1]) > thresholdFar &&
            Vector2::Distance(clicks[2], clicks[0]) < thresholdNear && wndMain) {
            wndMain->Show();
        }
    }
    lastTimeClick = now;
}

void DebugGUI::DrawMainBody() {
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button("<")) gui_scale_factor -= kScaleStep;
    const bool paused = Math::Abs(Time::Scale()) <= std::numeric_limits<float>::denorm_min();
    // Resuming sets the scale to 1, whatever it was before the pause.
    if (paused ? GuiLayout::Button("Resume") : GuiLayout::Button("Pause")) Time::SetScale(paused ? 1.f : 0.f);
    if (GuiLayout::Button(">")) gui_scale_factor += kScaleStep;
    GuiLayout::EndHorizontal();

    GuiLayout::BeginHorizontal();
    fps_update_delay = GuiLayout::HorizontalSlider(fps_update_delay, 0, 1);
    GuiLayout::Button(Text::Format("{0,6:0.00}", fps));
    GuiLayout::EndHorizontal();

    if (GuiLayout::Button("Logs") && wndLogs) wndLogs->Show();
    GuiLayout::Button("Scene");
    GuiLayout::Button("Object");
    for (const std::shared_ptr<GuiWindow>& extra : extraWindows) {
        if (extra && GuiLayout::Button(extra->title)) extra->Show();
    }

    GuiLayout::BeginHorizontal();
    const float lastLevel = static_cast<float>(Scenes::Names().size()) - 1;
    // The slider keeps its fraction between frames and is rounded just for the load: 3.6 loads
    // level 4. With ten scenes it runs from 0 to 9.
    MainDebugWindow::current_level = GuiLayout::HorizontalSlider(MainDebugWindow::current_level, 0, lastLevel);
    const int level = Math::RoundToInt(MainDebugWindow::current_level);
    if (GuiLayout::Button("Load level " + std::to_string(level))) Scenes::Load(level);
    GuiLayout::EndHorizontal();
}

void DebugGUI::DrawLogsToolbar() {
    if (!LogsWindow::btn_style) LogsWindow::btn_style = MakeButtonStyle(false);
    // The body shares this style and aligns it left, so each of the two sets its own alignment
    // before drawing.
    LogsWindow::btn_style->alignment = TextAlignment::Center;
    Gui::Look& look = Gui::Current();
    const Color saved = look.color;
    look.color = wndLogs->GUI_color;
    if (GuiLayout::Button("Clear", *LogsWindow::btn_style, {.expandWidth = false})) logs.clear();
    LogsWindow::use_tag_filter = ColouredToggle(LogsWindow::use_tag_filter, "#", Color::Green());
    // The flags say what is hidden and the toggles what is shown, hence a negation on the way in
    // and on the way out.
    LogsWindow::hide_Logs = !ColouredToggle(!LogsWindow::hide_Logs, ".", Log::color_log);
    LogsWindow::hide_Warnings = !ColouredToggle(!LogsWindow::hide_Warnings, "?", Log::color_warning);
    LogsWindow::hide_Errors = !ColouredToggle(!LogsWindow::hide_Errors, "!", Log::color_error);
    look.color = saved;
}

void DebugGUI::DrawLogsBody() {
    if (!LogsWindow::btn_style) LogsWindow::btn_style = MakeButtonStyle(false);
    LogsWindow::btn_style->alignment = TextAlignment::Left;
    Gui::Look& look = Gui::Current();
    const Gui::Look saved = look;
    for (const Log& log : logs) {
        if (!wndLogs->IsShown(log)) continue;
        look.contentColor = log.color();
        // A transparent background leaves just the coloured text of the button visible.
        look.backgroundColor = log.color().WithAlpha(0);
        if (GuiLayout::Button(log.logString, *LogsWindow::btn_style, {.expandWidth = false}) && wndInfobox)
            wndInfobox->ShowContent(log.logString + "\n\n" + log.stackTrace, log.color());
    }
    look.contentColor = saved.contentColor;
    look.backgroundColor = saved.backgroundColor;
}

void DebugGUI::DrawInfoBody() {
    if (!InfoboxWindow::btn_style) InfoboxWindow::btn_style = MakeButtonStyle(true);
    Gui::Look& look = Gui::Current();
    const Color saved = look.contentColor;
    look.contentColor = wndInfobox->color;
    // The whole text is one button, so a press anywhere on it closes the box.
    if (GuiLayout::Button(wndInfobox->content, *InfoboxWindow::btn_style, {.expandHeight = true})) wndInfobox->Hide();
    look.contentColor = saved;
}

}  // namespace Zelk::ToolKit
