#include "tools/drive/bench.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <fstream>

#include "app/core/navigation/scene_utilities.h"
#include "app/ui/fader/cross_scene_fader.h"
#include "engine/audio/audio_output.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/host/window.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "tools/drive/driver.h"
#include "tools/drive/games.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/resident_peaks.h"
#include "tools/drive/step_tally.h"

namespace Zelk::Drive {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSceneChanges = 200;
constexpr const char* kSharedPartsScene = "SyllablesShared";
constexpr float kScrollMinutes = 10;
constexpr int kDrawEveryWhileScrolling = 6;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

/// In megabytes, from the kernel's account of this process: "VmRSS" now.
double Memory(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(field)) continue;
        std::istringstream kilobytes(line.substr(field.size() + 1));
        double amount = 0;
        kilobytes >> amount;
        return amount / 1024;
    }
    return 0;
}

/// In megabytes, what the allocator has handed out and not yet been given back: beside the memory the process holds,
/// it tells live data from freed pages that the allocator keeps.
double HeapInUse() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
#else
    return 0;
#endif
}

/// The first line of a file of the kernel's, which reports no size and so must be read as a stream.
std::string KernelLine(const char* file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

/// Seconds since the process began, from its start time in clock ticks since boot.
double SecondsSinceProcessStart() {
    const std::string stat = KernelLine("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    // The start time is the 22nd field; the name, the 2nd, ends at the last parenthesis.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    const double started = Text::ParseFloat(field).value_or(0) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const std::string uptime = KernelLine("/proc/uptime");
    return Text::ParseFloat(uptime.substr(0, uptime.find(' '))).value_or(0) - started;
}

/// Milliseconds on the clock of the steps.
double Now() { return Milliseconds(Clock::now().time_since_epoch()); }

/// Times every step as a whole and the drawing in it, and gives them to a tally by the scene that was active. A
/// window shows a picture only once it is finished, and so does this: else the driver finishes it later, wherever it
/// next has to wait, and the drawing's cost falls on the logic of later steps.
class Meter {
public:
    Meter() {
        Frame::AddStage(Phase::Begin, [this] { step_.begin = Now(); });
        // Added after the engine's own stages, so these bracket the drawing.
        Frame::AddStage(Phase::Layout, [this] { drawStart_ = Now(); });
        Frame::AddStage(Phase::Render, [this] { immediateStart_ = Now(); });
        Frame::AddStage(Phase::Gui, [this] {
            if (!Rendering::IsDrawing()) return;
            if (measuring) Rendering::Finish();
            step_.drawing = Now() - drawStart_;
        });
        Frame::AddStage(Phase::End, [this] { Record(); });
    }

    /// From the next scene change on, each scene's peak memory. The old scene's objects are gone by then and the new
    /// one's yet to come, so what the load takes is the new scene's; and the mark is set back once what the old one
    /// left free has been handed back to the system, which the window has asked for since it took the context over.
    void WatchPeaks() {
        Scenes::Changing().Add(Owner::RunLong(), [this] { peaks.Mark(Scenes::Active().name); });
    }

    bool measuring = false;
    /// Each scene's, while it is the active one, over the whole bench: the largest of them is the bench's peak.
    ResidentPeaks peaks;
    StepTally tally{
        Quorvane::QuorvaneSceneUtilities::QuorvaneScenes().at(Quorvane::SceneName::ServiceScene).SceneAssetName};

private:
    void Record() {
        step_.drawn = Rendering::IsDrawing();
        // As the app's window shows each drawn picture once the step has ended, measured or not: a picture drawn and
        // never shown keeps the screen's buffer busy, as the app's never is between its steps, so that what the
        // scenes that follow take beside it would not be what they take in the app.
        if (step_.drawn) {
            const double shown = Now();
            if (Window::IsOpen()) {
                Window::Present();
            } else {
                const Vector2Int size(Screen::Width(), Screen::Height());
                Rendering::ShowInWindow({0, 0, size.x, size.y}, size);
            }
            Rendering::Finish();
            step_.drawing += Now() - shown;
        }
        step_.end = Now();
        const Scene& active = Scenes::Active();
        step_.scene = active.name;
        step_.sceneId = active.id;
        // The fade's last pass, in the immediate passes, ends it and hands over to the change at once.
        if (!fader_) fader_ = FindObjectOfType<Quorvane::DefaultCrossSceneFader>();
        const bool covered = fader_ && fader_->done && fader_->targetAlpha >= 1;
        if (covered && !wasCovered_) step_.covered = immediateStart_;
        wasCovered_ = covered;
        if (measuring && !active.name.empty()) tally.Add(step_);
        step_ = {};
    }

    StepTimes step_;
    double drawStart_ = 0;
    double immediateStart_ = 0;
    Ref<Quorvane::DefaultCrossSceneFader> fader_;
    bool wasCovered_ = false;
};

void GoTo(std::string_view scene) {
    if (Scenes::Active().name == scene) return;
    Open(scene);
}

}  // namespace

std::string Bench() {
    static Meter meter;
    std::string table;
    meter.measuring = true;
    // As the app's main loop: the context, made on a thread of its own since before the launch, is taken over after
    // an undrawn first step has loaded the first scene, and the next step, the first drawn, is shown at once.
    Rendering::SetDrawing(false);
    Step();
    Window::EnsureContext();
    meter.WatchPeaks();
    Rendering::SetDrawing(true);
    Step();
    const double firstFrame = SecondsSinceProcessStart();

    // Every scene of the main road, each game played to its win.
    AwaitScene("SelectionScene");
    Wait(5);
    GoTo("QuorvaneMap");
    Wait(5);
    for (const std::string& entry : PlayableEntries()) PlayEntry(entry);
    // The letters gallery, which the hub opens, as the child first sees it: its letter coming in, and a hint.
    GoTo("GalleryOfLetters");
    Wait(8);
    // The alphabet song, which the hub opens too: its film plays, and each of its pictures is decoded as it is due.
    GoTo("AbcSong");
    Wait(12);
    // The syllable games' shared parts at work in their own scene, which no navigator opens.
    Open(kSharedPartsScene);
    PlayerOf(kSharedPartsScene)();
    Wait(2);
    GoTo("SelectionScene");
    Wait(3);
    meter.measuring = false;
    const double heapAtEnd = HeapInUse();

    // Scene changes, drawn, after one round to warm the caches.
    const std::vector<std::string> round = {"QuorvaneMap", "SelectionScene", "QuorvaneMap"};
    std::vector<std::string> games = PlayableEntries();
    const auto change = [&](int index) {
        const std::size_t slot = static_cast<std::size_t>(index) % (round.size() + games.size());
        if (slot < round.size()) return GoTo(round[slot]);
        Open(games[slot - round.size()]);
        Wait(1);
    };
    for (int index = 0; index < static_cast<int>(round.size() + games.size()); ++index) change(index);
    const double beforeChanges = Memory("VmRSS");
    const double heapBeforeChanges = HeapInUse();
    for (int index = 0; index < kSceneChanges; ++index) change(index);
    const double changesGrowth = Memory("VmRSS") - beforeChanges;
    const double changesHeapGrowth = HeapInUse() - heapBeforeChanges;

    // The island map, dragged to and fro, drawn at ten frames a second.
    GoTo("QuorvaneMap");
    Wait(3);
    const Vector2 size = Screen::Size();
    const auto scroll = [&](float minutes) {
        int frames = 0;
        for (const double end = Time::UnscaledExact() + minutes * 60; Time::UnscaledExact() < end;) {
            const bool leftward = (frames / 4) % 2 == 0;
            const Vector2 from{size.x * (leftward ? 0.8f : 0.2f), size.y * 0.5f};
            const Vector2 to{size.x * (leftward ? 0.2f : 0.8f), size.y * 0.55f};
            Rendering::SetDrawing(++frames % kDrawEveryWhileScrolling == 0);
            Fingers::Drag(from, to, 0.4f);
            Wait(0.3f);
        }
        Rendering::SetDrawing(true);
    };
    scroll(0.5f);
    const double beforeScroll = Memory("VmRSS");
    const double heapBeforeScroll = HeapInUse();
    scroll(kScrollMinutes);
    const double scrollGrowth = Memory("VmRSS") - beforeScroll;
    const double scrollHeapGrowth = HeapInUse() - heapBeforeScroll;

    // A play-through without drawing.
    Rendering::SetDrawing(false);
    const double gameTime = Time::UnscaledExact();
    const Clock::time_point wall = Clock::now();
    for (const std::string& entry : games) PlayEntry(entry);
    const double speed = (Time::UnscaledExact() - gameTime) / (Milliseconds(Clock::now() - wall) / 1000);
    Rendering::SetDrawing(true);
    meter.peaks.Mark(Scenes::Active().name);
    const double peak = meter.peaks.Overall();
    AudioOutput::Close();

    table += Window::IsOpen() ? "Each picture was shown in a window on the display.\n\n"
                              : "There was no display: each picture was shown in a hidden window.\n\n";
    table += fmt::format(
        "| scene | load (ms) | its steps | logic p99 (ms) | frame p99 (ms) | frames | peak memory (MB) |\n"
        "|---|---|---|---|---|---|---|\n");
    for (const auto& [name, figures] : meter.tally.Scenes()) {
        // A scene that only carries changes on has no steps but those of the loads.
        const auto percentile = [](const std::vector<double>& values, const char* format) {
            return values.empty() ? std::string("-") : fmt::format(fmt::runtime(format), Percentile(values, 0.99));
        };
        const std::optional<double> scenePeak = meter.peaks.Of(name);
        table += fmt::format("| {} | {:.0f} | {} | {} | {} | {} | {} |\n", name, figures.load, figures.loadSteps,
                             percentile(figures.logic, "{:.2f}"), percentile(figures.frames, "{:.1f}"),
                             figures.frames.size(), scenePeak ? fmt::format("{:.0f}", *scenePeak) : "-");
    }
    table += fmt::format(
        "\n| | measured | heap in use |\n|---|---|---|\n| process start to first frame | {:.2f} s | |\n"
        "| peak memory | {:.0f} MB | {:.0f} MB at the end of the road |\n"
        "| growth over {} scene changes | {:.1f} MB | {:.1f} MB |\n"
        "| growth over {:.0f} minutes of scrolling the island map | {:.1f} MB | {:.1f} MB |\n"
        "| play-through without drawing | {:.0f} times real time | |\n",
        firstFrame, peak, heapAtEnd, kSceneChanges, changesGrowth, changesHeapGrowth, kScrollMinutes, scrollGrowth,
        scrollHeapGrowth, speed);
    return table;
}

}  // namespace Zelk::Drive
