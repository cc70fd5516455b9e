#include "tools/drive/driver.h"

#include <mutex>
#include <regex>

#include "app/modules.h"
#include "engine/assets/web_request.h"
#include "engine/audio/audio_output.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/date_time.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/services/local/settings.h"
#include "toolkit/visual/tests/support/tracing_scene.h"
#include "tools/drive/contact_sheet.h"

namespace Zelk::Drive {
namespace {

constexpr int kFramesBetweenShots = 120;
constexpr float kStillPixels = 2;  // a frame; a button may pulse, but not slide

ContactSheet& Sheet() {
    static Immortal<ContactSheet> sheet;
    return *sheet;
}

Options& CurrentOptions() {
    static Immortal<Options> options;
    return *options;
}

/// As stages of the frame, so that it does not matter who steps it.
void TakeShotsRegularly() {
    const auto isDue = [] { return Time::FrameCount() % kFramesBetweenShots == 0; };
    Frame::AddStage(Phase::Input, [isDue] {
        if (isDue()) Rendering::SetDrawing(true);
    });
    Frame::AddStage(Phase::End, [isDue] {
        if (!isDue()) return;
        const std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
        picture->SavePng(CurrentOptions().shots / fmt::format("{:04}s.png", Math::RoundToInt(Time::Unscaled())));
        Sheet().Add(*picture);
        Rendering::SetDrawing(false);
    });
}

/// What the app's asset cache was asked for without holding it, as "Bundle/key": the app logs each such miss and
/// goes on without the asset, so a run notes them from its log.
std::vector<std::string>& Uncached() {
    static Immortal<std::vector<std::string>> uncached;
    return *uncached;
}

std::mutex& UncachedMutex() {
    static Immortal<std::mutex> mutex;
    return *mutex;
}

void NoteUncachedAssets() {
    static const bool listening = [] {
        Log::MessageReceived().Add(Owner::RunLong(), [](const std::string& message, const std::string&, LogType) {
            // Every line of the log comes here, so the pattern is tried only on lines that may hold it.
            if (message.find("Cache doesn't contain: ") == std::string::npos) return;
            static const std::regex miss(R"(Cache doesn't contain: (\S+) : (.*)! )");
            std::smatch found;
            if (!std::regex_search(message, found, miss)) return;
            const std::scoped_lock lock(UncachedMutex());
            Uncached().push_back(fmt::format("{}/{}", found[1].str(), found[2].str()));
        });
        return true;
    }();
    (void)listening;
}

void DescribeObject(const SceneObject& object, int depth, std::string& text) {
    const Vector3 position = object.transform->Position();
    text += fmt::format("{:{}}{}{} ({:.0f}, {:.0f}, {:.0f})", "", depth * 2, object.name,
                        object.ActiveSelf() ? "" : " [inactive]", position.x, position.y, position.z);
    for (const auto& component : object.ComponentList() | std::views::drop(1))
        text += " " + component->Description().type->name;
    text += '\n';
    if (!object.ActiveSelf()) return;
    for (const Transform* child : object.transform->ChildList()) DescribeObject(*child->sceneObject, depth + 1, text);
}

}  // namespace

void Start(const Options& wanted) {
    Options options = wanted;
    // As the app's window gives it: a display narrower than the scenes' narrowest shape, a portrait one, shows the
    // picture at its whole width between bars, and the screen is that picture. A window of the app's does so itself.
    if (!options.window) options.size = Window::ScreenShape(options.size);
    CurrentOptions() = options;
    Random::Seed(options.seed);
    WallClock::Set(DateTime(2025, 3, 1, 10, 0, 0));
    Screen::SetSize(options.size.x, options.size.y);
    // As the app starts: the window, or a context without one, the modules, and then the sound device.
    if (options.asTheApp) {
        if (options.window) {
            Window::Open({.title = "Quorvane", .size = options.size});
        } else {
            Window::MakeContextAhead();
        }
    }
    Quorvane::Prepare();
    if (options.asTheApp) AudioOutput::OpenDeviceAhead();
    ToolKit::Calligraphy::RegisterTracingTestScene();
    Services::LocalSettings::Current().device.locales = {options.language};
    Frame::AddStage(Phase::End, [] { Http::WaitForTraffic(); });
    NoteUncachedAssets();
    if (!options.shots.empty()) TakeShotsRegularly();
    Quorvane::Launch();
}

Json Finish() {
    Sheet().Save(CurrentOptions().shots / "sheet.png");
    std::vector<std::string> missing = Resources::Missing();
    {
        const std::scoped_lock lock(UncachedMutex());
        missing.insert(missing.end(), Uncached().begin(), Uncached().end());
    }
    return Json::Object{{"ok", BoundaryErrorCount() == 0 && missing.empty()},
                        {"errors", BoundaryErrorCount()},
                        {"missing", WriteValue(missing)},
                        {"scene", Scenes::Active().name},
                        {"seconds", Math::RoundToInt(Time::Unscaled())}};
}

void Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) Frame::Step();
}

void Wait(float seconds) { Step(Math::RoundToInt(seconds / Time::kStep)); }

bool WaitUntil(const std::function<bool()>& condition, float seconds) {
    for (const double end = Time::UnscaledExact() + seconds; !condition(); Step()) {
        if (Time::UnscaledExact() >= end) return false;
    }
    return true;
}

void Await(std::string_view what, const std::function<bool()>& condition, float seconds) {
    if (WaitUntil(condition, seconds)) return;
    throw Stuck(fmt::format("waited {} s in the scene \"{}\" for {}", seconds, Scenes::Active().name, what));
}

void AwaitScene(std::string_view name, float seconds) {
    Await(fmt::format("the scene \"{}\"", name), [name] { return Scenes::Active().name == name; }, seconds);
}

Ref<SceneObject> AwaitObject(std::string_view nameOrPath, float seconds) {
    Await(
        fmt::format("the object \"{}\"", nameOrPath), [&] { return static_cast<bool>(SceneObject::Find(nameOrPath)); },
        seconds);
    return SceneObject::Find(nameOrPath);
}

void Tap(const Ref<SceneObject>& object) {
    std::optional<Vector2> last;
    Await(fmt::format("\"{}\" to come within reach", object->Path()), [&] {
        if (!object || !Fingers::CanReach(object)) return false;
        const Vector2 point = Fingers::ScreenPoint(object);
        const std::optional<Vector2> before = std::exchange(last, point);
        return before && Vector2::Distance(*before, point) < kStillPixels;
    });
    Fingers::Tap(*last);
}

void Shoot(const std::filesystem::path& file) {
    Rendering::SetDrawing(true);
    Step();
    if (!Rendering::SaveScreenshot(file)) throw IoError(fmt::format("could not write {}", file.string()));
    Rendering::SetDrawing(false);
}

std::string DescribeTree() {
    std::string text;
    for (const Ref<SceneObject>& root : Scenes::AllRoots()) DescribeObject(*root, 0, text);
    return text;
}

}  // namespace Zelk::Drive
