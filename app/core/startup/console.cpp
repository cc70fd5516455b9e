/*
 * Formats tagged log entries as rich text for the engine's log, and shows that log inside the
 * running app. `ConsoleActivator` turns mouse releases into progress through a code of screen
 * zones, while a debug build opens the console without it. Opening loads the console scene on top
 * of the current one. There `LogConsole` collects messages from its creation on and draws them in
 * `OnGui`, with a mutex between the two.
 */
#include "app/core/startup/console.h"

#include <algorithm>

#include "app/core/app.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/gui/gui.h"

namespace Zelk::Quorvane {

namespace Logger {
namespace {

bool Contains(const std::vector<std::string>& tags, std::string_view tag) {
    return std::ranges::find(tags, tag) != tags.end();
}

}  // namespace

// Passes `caller` on, so the entry shows where `Log` was called; leaving it out would name this
// line instead.
void Log(const std::string& msg, std::source_location caller) { LogArray(msg, {TAG_INFO}, caller); }

// An entry needs one visible tag to pass the filter, so one without tags is dropped while
// `doFilter` is true. The error tag wins over the warning tag, for the colour and the log type
// alike. Tags `warning` and `info` with the message `Low` give the prefix `warning|info` and a
// bold yellow `Low`.
void LogArray(const std::string& msg, const std::vector<std::string>& tags, std::source_location caller) {
    if (!doLog) return;
    if (doFilter && std::ranges::none_of(tags, [](const std::string& tag) { return Contains(visibleTags, tag); })) {
        return;
    }
    std::string text;
    if (!tags.empty()) {
        std::string joined;
        for (const std::string& tag : tags) joined += (joined.empty() ? "" : "|") + tag;
        text += "<color=green><size=7>" + joined + "</size></color>";
    }
    if (Contains(tags, TAG_ERROR)) {
        text += "<color=red>" + msg + "</color>";
    } else if (Contains(tags, TAG_WARNING)) {
        text += "<b><color=yellow>" + msg + "</color></b>";
    } else {
        text += msg;
    }
    text += "\n";
    const std::string place = FormatFileName(caller.file_name()) + ":" + std::to_string(caller.line());
    text += fmt::format("<color=blue>{}</color> (at {})\n", showParameters ? caller.function_name() : "", place);
    // The engine's log has no entry with a place of its own, so the place goes with the trace.
    const LogType type = Contains(tags, TAG_ERROR)     ? LogType::Error
                         : Contains(tags, TAG_WARNING) ? LogType::Warning
                                                       : LogType::Log;
    ::Engine::Log::Write(type, text, place);
}

// The first folder name in the list that occurs wins, even when another stands further left in the
// path. `/src/app/core/app.h` becomes `app/core/app.h`, as the `+ 1` drops the slash. A path with
// none of them comes back whole.
std::string FormatFileName(std::string_view file) {
    for (const std::string_view top : {"/engine/", "/toolkit/", "/app/", "/games/", "/tools/"}) {
        if (const std::size_t found = file.find(top); found != std::string_view::npos) {
            return std::string(file.substr(found + 1));
        }
    }
    return std::string(file);
}

}  // namespace Logger

namespace ConsoleData {

const OrderedMap<UnlockZoneType, Vector2>& ZonePositions() {
    using enum UnlockZoneType;
    static const OrderedMap<UnlockZoneType, Vector2> positions{
        {None, {0, 0}},           {TopLeft, {0, 1}},       {TopCenter, {0.5f, 1}},
        {TopRight, {1, 1}},       {CenterLeft, {0, 0.5f}}, {CenterCenter, {0.5f, 0.5f}},
        {CenterRight, {1, 0.5f}}, {BottomLeft, {0, 0}},    {BottomCenter, {0.5f, 0}},
        {BottomRight, {1, 0}},
    };
    return positions;
}

}  // namespace ConsoleData

void ConsoleSettings::Describe(Type<ConsoleSettings>& type) {
    type.Field("UnlockZoneCombination", &ConsoleSettings::UnlockZoneCombination);
}

void ConsoleActivator::Describe(Type<ConsoleActivator>& type) {
    type.Base<Behaviour>()
        .Field("UnlockZoneSize", &ConsoleActivator::UnlockZoneSize)
        .Field("settings", &ConsoleActivator::settings)
        .Field("IsActive", &ConsoleActivator::IsActive)
        .Field("UnlockProgress", &ConsoleActivator::UnlockProgress);
}

void ConsoleActivator::OnCreated() {
    KeepAcrossSceneLoads(sceneObject);
    Activate(App::IsDebugBuild());
}

void ConsoleActivator::Update() {
    if (IsActive || !Input::GetMouseButtonUp(0)) return;
    const Vector3 pointer = Input::MousePosition();
    TryToUnlockConsole(pointer.x, pointer.y);
}

void ConsoleActivator::Activate(bool activate) {
    IsActive = activate;
    if (activate) EnableConsole();
}

void ConsoleActivator::TryToUnlockConsole(float x, float y) {
    // An empty code has to stop here: progress 0 would equal its size 0 below, and the first tap
    // would open the console.
    if (IsActive || !settings || settings->UnlockZoneCombination.empty()) return;
    const std::vector<UnlockZoneType>& code = settings->UnlockZoneCombination;
    if (UnlockProgress < std::ssize(code)) {
        currentZoneType_ = code[UnlockProgress];
        if (currentZoneType_ == UnlockZoneType::None) ++UnlockProgress;
        CheckPoint(x, y);
    }
    if (UnlockProgress == std::ssize(code)) {
        IsActive = true;
        EnableConsole();
        UnlockProgress = 0;
    }
}

// Moves the progress on after a hit and back to 0 after a miss; the missed tap is not tried
// against the first zone. On a 1920 by 1080 screen TopCenter lies at (960, 1080), so a zone size
// of 400 accepts x between 760 and 1160 and y above 880, edges excluded.
void ConsoleActivator::CheckPoint(float x, float y) {
    const auto found = ConsoleData::ZonePositions().find(currentZoneType_);
    if (found == ConsoleData::ZonePositions().end()) return;
    center_ = {found->second.x * static_cast<float>(Screen::Width()),
               found->second.y * static_cast<float>(Screen::Height())};
    const float halfSize = UnlockZoneSize * 0.5f;
    const bool inside =
        center_.x - halfSize < x && x < center_.x + halfSize && center_.y - halfSize < y && y < center_.y + halfSize;
    UnlockProgress = inside ? UnlockProgress + 1 : 0;
}

void ConsoleActivator::EnableConsole() {
    // Listens before asking for the load, so that the arrival of the console's scene cannot be
    // missed.
    Scenes::Loaded().Add(this, [this](const Scene& scene, LoadMode) { OnSceneLoaded(scene); });
    Scenes::Load(ConsoleSceneName, LoadMode::Additive);
}

void ConsoleActivator::OnSceneLoaded(const Scene& scene) {
    // The console keeps itself across scenes, and its own scene goes with the next load.
    if (scene.name == ConsoleSceneName) Scenes::Loaded().RemoveAll(this);
}

void LogConsole::Describe(Type<LogConsole>& type) { type.Base<Behaviour>().Field("folded", &LogConsole::folded); }

void LogConsole::OnCreated() {
    KeepAcrossSceneLoads(sceneObject);
    // The subscription is not owned by this object, so its id is kept for `OnDestroyed`; without
    // that removal the lambda would go on using a dead `this`.
    subscription_ = ::Engine::Log::MessageReceived().Add(
        Owner::RunLong(), [this](const std::string& message, const std::string&, LogType) {
            // Lines may come from any thread.
            const std::scoped_lock lock(mutex_);
            lines_.push_back(message);
            if (std::ssize(lines_) > kLines) lines_.pop_front();
        });
}

void LogConsole::OnDestroyed() { ::Engine::Log::MessageReceived().Remove(subscription_); }

void LogConsole::OnGui() {
    constexpr float kMargin = 16;
    constexpr float kButtonWidth = 140;
    constexpr float kLineHeight = 22;
    const float width = static_cast<float>(Screen::Width()) - 2 * kMargin;
    if (Gui::Button({kMargin, kMargin, kButtonWidth, kLineHeight * 1.5f}, folded ? "Log" : "Hide")) folded = !folded;
    if (folded) return;

    std::string text;
    {
        // Only the copy is made under the lock, so threads that log do not wait for the drawing
        // below.
        const std::scoped_lock lock(mutex_);
        for (const std::string& line : lines_) text += line + "\n";
    }
    // At 1920 by 1080, `top` is 32 + 33 = 65 and the box is 1888 wide and 999 high. The label
    // starts 8 further in and is 16 narrower, which leaves 8 on either side.
    const float top = kMargin * 2 + kLineHeight * 1.5f;
    Gui::Box({kMargin, top, width, static_cast<float>(Screen::Height()) - top - kMargin}, "");
    Gui::Label({kMargin * 1.5f, top, width - kMargin, static_cast<float>(Screen::Height()) - top - kMargin}, text);
}

}  // namespace Zelk::Quorvane
