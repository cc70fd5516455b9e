#include "engine/host/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/host/driver_preload.h"
#include "engine/host/x_window.h"
#include "engine/render/gpu/program.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"

namespace Engine::Window {
namespace {

constexpr Vector2Int kSmallestWindow(320, 240);
constexpr const char* kNoDisplay = "There is no display to open a window on: set DISPLAY or WAYLAND_DISPLAY.";
/// What a window's frame and title take of the display's free area, besides the window itself.
constexpr Vector2Int kFrame(16, 48);
/// Beyond these, a smaller picture is drawn and scaled up, so that the frame rate holds.
constexpr float kMostPixelsInSoftware = 1600 * 900;
constexpr float kMostPixels = 3840 * 2160;

/// How a window shows a part of a picture, if it can.
enum class PartialShow {
    None,
    /// Parts of the buffer drawn into are copied to the window, and the rest of the window keeps its pixels.
    CopiedToFront,
    /// The buffer drawn into is what the window shows, and keeps its pixels when shown.
    Kept,
};

/// The display's own calls that copy a part of a window's buffer to the window, and what they need.
struct FrontCopy {
    void (*copy)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
};

struct Surface {
    SDL_Window* window = nullptr;
    bool shown = false;
    bool software = false;
    bool displayMaySleep = true;
    Vector2Int pixels;
    /// Whether the window is shown once its context is taken over.
    bool showing = false;
    /// The size in pixels that the window was opened with, before a window manager had a say.
    Vector2Int guessed;
    /// Where a window in full screen goes, and how large it is, when it leaves full screen.
    std::optional<RectInt> windowed;
    PartialShow partialShow = PartialShow::None;
    FrontCopy frontCopy;
    /// The window holds the picture that was shown last, so that a picture need be shown only where it differs.
    bool intact = false;
    /// The window's buffer holds all of the picture shown last, where its parts are copied to the window: a part of
    /// the buffer that holds all that changed can then be copied whole, with the pixels between the changes as they
    /// are. Only the buffer's own copies to the window keep it so; what a swap leaves there is not known.
    bool bufferHoldsLast = false;
};
constinit Surface surface;

/// What the thread that makes a window and its context hands over.
struct Made {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool software = false;
};

/// The window and context being made on a thread of their own, until the first that needs them takes them over.
struct Making {
    std::future<Made> made;
    /// Why that failed, for every later call that needs the context.
    std::exception_ptr failure;
};

Making& Pending() {
    static Immortal<Making> making;
    return *making;
}

[[noreturn]] void Fail(std::string_view what) { throw Error(fmt::format("{} ({})", what, SDL_GetError())); }

/// The software renderer takes and frees megabytes in every frame. If the allocator hands them back to the system each
/// time, faulting them in again doubles the frame time of a busy scene. What the last scene left free is handed back
/// once it is gone, so that the next one does not start on top of it, and again once the next has loaded, before its
/// systems start: the last scene's assets that it did not ask for go then, as the asset store, made with the first
/// scene and so told first, lets go of them, and so does what the building of its objects left free.
/// The renderer's memory of a frame comes in blocks under a megabyte, even in the games that draw the most; pictures of
/// a megabyte or more, and the renderer's textures of them, are mapped one by one and go back whole as they are freed.
/// From the heap, the pictures of the drawing game's zones, a little larger from one zone to the next, left holes that
/// the next did not fit: by its last zone the heaps held 137 MB, 42 of them free; with the pictures mapped, 98 MB, 21
/// of them free, beside 25 MB of pictures.
void KeepFreedMemory() {
#ifdef __GLIBC__
    KeepFreedMemoryUpTo(std::size_t{64} << 20);
    MapBlocksFrom(std::size_t{1} << 20);
    Scenes::Changing().Add(Owner::RunLong(), [] { GiveBackFreedMemory(); });
    Scenes::Loaded().Add(Owner::RunLong(), [](const Scene&, LoadMode) { GiveBackFreedMemory(); });
#endif
}

/// A thread made while another loads a library waits for it, and the driver is loaded as the window is made: so the
/// workers that read the first scene's files, the thread that writes the saves made as the app starts, and the one
/// that opens the sound device once the modules are installed, are made first.
void StartThreadsBeforeTheDriver() {
    ThreadPool::StartWorkers();
    Files::StartWriter();
    AudioOutput::MakeThreadAhead();
}

void AskForContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    // The screen is drawn, multisampled, in a buffer of its own. The window only shows the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

/// Leaves the context current on this thread.
Made CreateContext(const Options& options, Uint32 flags) {
    const SurvivingContextErrors surviving(GlxRequestCode());
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.size.x, options.size.y, SDL_WINDOW_OPENGL | flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) Fail("OpenGL ES 3.0 is not available");
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    return {window, context, renderer.find("llvmpipe") != renderer.npos || renderer.find("softpipe") != renderer.npos};
}

/// Without a display, SDL loads the GL library and starts the driver as it makes the first window: the driver's
/// relocations and its start, some 40 ms, which a thread of its own can do while the window's thread writes the
/// memory that the device takes. The window then finds the library loaded, and holds it as well.
class DriverAlongside {
public:
    DriverAlongside() = default;
    DriverAlongside(const DriverAlongside&) = delete;
    DriverAlongside& operator=(const DriverAlongside&) = delete;
    ~DriverAlongside() { Release(); }

    /// Once the video subsystem has started and the context's attributes are asked for.
    void Start() {
        thread_ = SDL_CreateThread([](void*) { return SDL_GL_LoadLibrary(nullptr) == 0 ? 0 : 1; }, "driver", nullptr);
    }

    /// Waits for the loading. Where it failed, the window loads the library itself, and says why it cannot.
    void Await() {
        if (!thread_) return;
        int status = 1;
        SDL_WaitThread(std::exchange(thread_, nullptr), &status);
        held_ = status == 0;
    }

    /// Once the window holds the library too, or could not be made: this hold goes.
    void Release() {
        Await();
        if (std::exchange(held_, false)) SDL_GL_UnloadLibrary();
    }

private:
    SDL_Thread* thread_ = nullptr;
    bool held_ = false;
};

/// What the thread that makes the window and its context is asked to make.
struct Order {
    Options options;
    Uint32 flags = 0;
    Vector2Int screen;
    /// The driver being loaded beside the memory writing, without a display.
    std::shared_ptr<DriverAlongside> driver;
};

/// On a thread of its own: the window, its context, and the programs of the first frame, built for a screen of that
/// size while the first scene loads on the main thread. The context is then released, to be made current there. The
/// thread is started before the video subsystem, whose start the order waits for: a thread made while another loads a
/// library waits for it. It is one of SDL's threads, which frees what SDL keeps for each thread when it ends.
std::promise<Order> StartMaking() {
    struct Job {
        std::future<Order> order;
        std::promise<Made> made;
    };
    std::promise<Order> order;
    auto job = std::make_unique<Job>(Job{order.get_future(), {}});
    std::future<Made> made = job->made.get_future();
    const auto run = [](void* data) {
        const std::unique_ptr<Job> job(static_cast<Job*>(data));
        GrowThisThreadsHeap();
        try {
            const Order order = job->order.get();
            // Until the driver has loaded, which the window waits for, this thread has time for it.
            Rendering::PrepareDeviceMemory(order.screen);
            if (order.driver) order.driver->Await();
            const Made made = CreateContext(order.options, order.flags);
            if (order.driver) order.driver->Release();
            // A graphics card keeps its buffers in memory of its own.
            if (!made.software) GiveBackFreedMemory();
            StopLoadingDriver();
            Rendering::PrepareDevice(order.screen);
            SDL_GL_MakeCurrent(made.window, nullptr);
            job->made.set_value(made);
        } catch (...) {
            StopLoadingDriver();
            job->made.set_exception(std::current_exception());
        }
        return 0;
    };
    SDL_Thread* thread = SDL_CreateThread(run, "context", job.get());
    if (!thread) {
        StopLoadingDriver();
        Fail("The window cannot be made on a thread of its own");
    }
    job.release();
    SDL_DetachThread(thread);
    Pending().made = std::move(made);
    return order;
}

/// Makes the context current on this thread, which from now on is the only one to draw.
void TakeOver() {
    Made made;
    try {
        // While the window's thread finishes, this one has time to write the memory that it takes in the first frame.
        if (Pending().made.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            Rendering::PrepareFrameMemory();
        made = Pending().made.get();
        if (SDL_GL_MakeCurrent(made.window, made.context) != 0) Fail("OpenGL ES 3.0 is not available");
    } catch (...) {
        Pending().failure = std::current_exception();
        throw;
    }
    surface.window = made.window;
    surface.software = made.software;
    if (surface.software) KeepFreedMemory();
}

/// With none of these, neither kind of display server can be reached, and probing for one only makes the
/// display libraries print their own complaints ahead of ours.
bool MayHaveDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

/// SDL falls back on drivers that show nothing. They count only if they were asked for.
bool HasDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return SDL_GetHint(SDL_HINT_VIDEODRIVER) || (driver != "offscreen" && driver != "dummy" && driver != "evdev");
}

/// Whether the size changed.
bool FollowWindowSize() {
    Vector2Int pixels;
    SDL_GL_GetDrawableSize(surface.window, &pixels.x, &pixels.y);
    if (pixels.x <= 0 || pixels.y <= 0 || std::exchange(surface.pixels, pixels) == pixels) return false;
    const Vector2Int shape = ScreenShape(pixels);
    const Vector2 size(static_cast<float>(shape.x), static_cast<float>(shape.y));
    const float most = surface.software ? kMostPixelsInSoftware : kMostPixels;
    const float scale = Math::Min(std::sqrt(most / (size.x * size.y)), 1.f);
    Screen::RequestSize(Math::RoundToInt(size.x * scale), Math::RoundToInt(size.y * scale));
    return true;
}

/// A software renderer on an X display copies a part of the window's buffer to the window, and an offscreen window is
/// a buffer of its own that showing leaves as it is: such windows are shown only where a picture changed, and the
/// rest keeps the pixels of the picture before. Elsewhere, and with a graphics card, which shows a picture whole at
/// little cost and in step with the display, each picture is shown whole.
void FindPartialShow() {
    if (!surface.software) return;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen") {
        surface.partialShow = PartialShow::Kept;
        return;
    }
    if (driver != "x11") return;
    // SDL draws with GLX there unless it was told otherwise; its calls are the display library's, not the engine's.
    const auto call = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    const auto currentContext = reinterpret_cast<void* (*)()>(call("glXGetCurrentContext"));
    const auto currentDisplay = reinterpret_cast<void* (*)()>(call("glXGetCurrentDisplay"));
    const auto currentDrawable = reinterpret_cast<unsigned long (*)()>(call("glXGetCurrentDrawable"));
    const auto queryContext = reinterpret_cast<int (*)(void*, void*, int, int*)>(call("glXQueryContext"));
    const auto extensions = reinterpret_cast<const char* (*)(void*, int)>(call("glXQueryExtensionsString"));
    FrontCopy copy{reinterpret_cast<decltype(FrontCopy::copy)>(call("glXCopySubBufferMESA"))};
    if (!currentContext || !currentDisplay || !currentDrawable || !queryContext || !extensions || !copy.copy) return;
    void* context = currentContext();
    copy.display = currentDisplay();
    copy.drawable = currentDrawable();
    constexpr int kScreenOfContext = 0x800C;
    int screen = 0;
    if (!context || !copy.display || copy.drawable == 0 ||
        queryContext(copy.display, context, kScreenOfContext, &screen))
        return;
    const char* names = extensions(copy.display, screen);
    const std::string_view list = names ? names : "";
    constexpr std::string_view kCopy = "GLX_MESA_copy_sub_buffer";
    for (std::size_t at = list.find(kCopy); at != list.npos; at = list.find(kCopy, at + 1)) {
        const std::size_t end = at + kCopy.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) {
            surface.frontCopy = copy;
            surface.partialShow = PartialShow::CopiedToFront;
            return;
        }
    }
}

/// Whatever may have taken pixels from the window, or changed its size, has it shown whole next.
int WatchWindow(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT || !surface.window || event->window.windowID != SDL_GetWindowID(surface.window))
        return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: surface.intact = false;
    }
    return 0;
}

/// The rest of opening the window, once its context is current on this thread.
void Show() {
    FindPartialShow();
    SDL_AddEventWatch(WatchWindow, nullptr);
    SDL_SetWindowMinimumSize(surface.window, kSmallestWindow.x, kSmallestWindow.y);
    AskForNarrowestShape(surface.window, kNarrowestShape);
    SurvivePicturesRefused(surface.window);
    SDL_GL_SetSwapInterval(surface.software ? 0 : 1);
    surface.shown = true;
    SetDisplaySleepAllowed(surface.displayMaySleep);
    SDL_PumpEvents();
    FollowWindowSize();
    // A window manager may have changed the size as the window appeared. Nothing has been drawn yet, so the first
    // picture takes the window's size rather than the one guessed before the window existed.
    if (surface.pixels != surface.guessed) Screen::ApplyRequestedSize();
}

}  // namespace

void Open(const Options& options) {
    if (surface.window || Pending().made.valid()) {
        throw InvalidOperationError("The window must be opened before anything is drawn");
    }
    // Touches and the mouse are told apart by the engine.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!MayHaveDisplay()) throw Error(kNoDisplay);
    KeepDriversProgramsIn(Files::ProfileCacheFolder());
    StartThreadsBeforeTheDriver();
    std::promise<Order> order = StartMaking();
    // The driver's libraries are loaded meanwhile, where the window will load them.
    StartLoadingDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !HasDisplay()) {
        // The thread that was to make the window ends; nothing is left to take over.
        order.set_exception(std::make_exception_ptr(Error(kNoDisplay)));
        Pending().made = {};
        throw Error(kNoDisplay);
    }
    Options fitted = options;
    const Vector2Int widened = Widened(options.size);
    fitted.size = widened;
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        fitted.size = FitToDisplay(widened, {usable.w, usable.h});
    if (widened != options.size) {
        Log::Info(
            fmt::format("A window of {}x{} would cut the scenes at the sides: it is widened to {}x{}, the "
                        "narrowest shape they are laid out for, and opens at {}x{}",
                        options.size.x, options.size.y, widened.x, widened.y, fitted.size.x, fitted.size.y));
    }
    Vector2Int pixels = fitted.size;
    // Without a window manager, nothing makes a window full screen but its own size, while SDL takes its size for the
    // display's all the same, so that the picture would be drawn larger than the window and cut. So it opens as large
    // as the display, and takes the size that fits a window once it leaves full screen.
    if (SDL_DisplayMode mode; options.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        surface.windowed = RectInt{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fitted.size.x, fitted.size.y};
        fitted.size = pixels = {mode.w, mode.h};
    }
    AskForContext();
    surface.showing = true;
    // The screen's size may depend on the renderer only beyond the most pixels that a software one draws.
    const bool sizeKnown = static_cast<float>(pixels.x) * static_cast<float>(pixels.y) <= kMostPixelsInSoftware;
    if (sizeKnown) Screen::SetSize(ScreenShape(pixels).x, ScreenShape(pixels).y);
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    order.set_value({fitted, flags, {Screen::Width(), Screen::Height()}});
    surface.guessed = pixels;
    if (!sizeKnown) {
        EnsureContext();
        Screen::ApplyRequestedSize();
    }
}

bool IsOpen() { return surface.shown; }

void Close() {
    if (Pending().made.valid()) Pending().made.wait();
    if (!surface.shown) return;
    SetFullscreen(false);
    SDL_HideWindow(surface.window);
    surface.shown = false;
}

void EnsureContext() {
    if (Pending().made.valid()) TakeOver();
    if (surface.window) {
        if (std::exchange(surface.showing, false)) Show();
        return;
    }
    if (Pending().failure) std::rethrow_exception(Pending().failure);
    MakeContextAhead();
    TakeOver();
}

void KeepDriversProgramsIn(const std::filesystem::path& folder) {
    // The programs that the device links are kept beside the driver's own, wherever those are.
    if (const char* named = std::getenv("MESA_SHADER_CACHE_DIR")) {
        Gpu::KeepLinkedProgramsIn(std::filesystem::path(named) / "linked_programs");
        return;
    }
    // The driver makes only the last folder of the place, and keeps nothing where it cannot.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    ::setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    Gpu::KeepLinkedProgramsIn(folder / "linked_programs");
}

void MakeContextAhead() {
    if (surface.window || Pending().made.valid() || Pending().failure) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    KeepDriversProgramsIn(Files::ProfileCacheFolder());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Drawing without a display is not available");
    AskForContext();
    StartThreadsBeforeTheDriver();
    // The window's thread is made before the driver starts loading, which a thread made meanwhile would wait for.
    std::promise<Order> order = StartMaking();
    auto driver = std::make_shared<DriverAlongside>();
    driver->Start();
    order.set_value({.options = {.size = {Screen::Width(), Screen::Height()}},
                     .flags = SDL_WINDOW_HIDDEN,
                     .screen = {Screen::Width(), Screen::Height()},
                     .driver = std::move(driver)});
}

bool IsMinimized() { return surface.shown && SDL_GetWindowFlags(surface.window) & SDL_WINDOW_MINIMIZED; }

bool IsFullscreen() { return surface.shown && SDL_GetWindowFlags(surface.window) & SDL_WINDOW_FULLSCREEN; }

void SetFullscreen(bool fullscreen) {
    if (!surface.shown) return;
    if (fullscreen == IsFullscreen()) return;
    // As when the window opens full screen: without a window manager only its own size fills the display. So it
    // first covers the display as a window, and has its place and size back when it leaves full screen.
    SDL_Rect display;
    if (fullscreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(surface.window), 0), &display) == 0) {
        RectInt windowed;
        SDL_GetWindowPosition(surface.window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(surface.window, &windowed.width, &windowed.height);
        surface.windowed = windowed;
        SDL_SetWindowPosition(surface.window, display.x, display.y);
        SDL_SetWindowSize(surface.window, display.w, display.h);
    }
    SDL_SetWindowFullscreen(surface.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen && surface.windowed) {
        SDL_SetWindowSize(surface.window, surface.windowed->width, surface.windowed->height);
        SDL_SetWindowPosition(surface.window, surface.windowed->x, surface.windowed->y);
        surface.windowed.reset();
    }
    surface.intact = false;
}

void SetDisplaySleepAllowed(bool allowed) {
    surface.displayMaySleep = allowed;
    if (surface.shown) allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

void Present() {
    if (Pending().made.valid() || Pending().failure) EnsureContext();
    if (!surface.shown) return;
    if (FollowWindowSize()) surface.intact = false;
    if (const int refused = TakePicturesRefused(); refused > 0) {
        // What the window shows is then not known.
        Log::Info(
            fmt::format("The display refused {} of the pictures shown into the window as its size changed; "
                        "the next is shown whole",
                        refused));
        surface.intact = false;
        surface.bufferHoldsLast = false;
    }
    const RectInt whole{0, 0, surface.pixels.x, surface.pixels.y};
    const bool showsParts = surface.partialShow != PartialShow::None;
    const bool inParts = showsParts && surface.intact;
    const RectInt area = FitPicture({Screen::Width(), Screen::Height()}, surface.pixels);
    if (surface.partialShow == PartialShow::CopiedToFront && inParts) {
        // The buffer is given the picture where it changed, or whole if it may hold another than the last, and then
        // holds all of it: one rectangle around the parts goes to the window, which costs less than a copy of each.
        const std::vector<RectInt> parts =
            Rendering::ShowInWindow(area, surface.pixels, showsParts, surface.bufferHoldsLast);
        surface.bufferHoldsLast = true;
        if (parts.empty()) return;
        RectInt around = parts.front();
        for (const RectInt part : parts) {
            const int x = std::min(around.x, part.x);
            const int y = std::min(around.y, part.y);
            around = {x, y, std::max(around.XMax(), part.XMax()) - x, std::max(around.YMax(), part.YMax()) - y};
        }
        const FrontCopy& copy = surface.frontCopy;
        copy.copy(copy.display, copy.drawable, around.x, around.y, around.width, around.height);
        return;
    }
    const std::vector<RectInt> parts = Rendering::ShowInWindow(area, surface.pixels, showsParts, inParts);
    const bool shownWhole = parts.size() == 1 && parts.front() == whole;
    if (!inParts || shownWhole || (surface.partialShow == PartialShow::Kept && !parts.empty())) {
        SDL_GL_SwapWindow(surface.window);
        surface.intact = true;
        surface.bufferHoldsLast = false;
    }
}

Vector2Int Size() {
    if (Pending().made.valid()) EnsureContext();
    Vector2Int size(Screen::Width(), Screen::Height());
    if (surface.shown) SDL_GetWindowSize(surface.window, &size.x, &size.y);
    return size;
}

Vector2 ToScreen(Vector2 windowPoint) {
    const Vector2Int window = Size();
    const RectInt area = FitPicture({Screen::Width(), Screen::Height()}, window);
    const Vector2 inArea(windowPoint.x - static_cast<float>(area.x),
                         static_cast<float>(window.y - area.y) - windowPoint.y);
    return inArea * Screen::Size() / Vector2(static_cast<float>(area.width), static_cast<float>(area.height));
}

Vector2Int Widened(Vector2Int wanted) {
    // Rounded up, so that the shape is never narrower than the narrowest.
    const int least = (wanted.y * kNarrowestShape.x + kNarrowestShape.y - 1) / kNarrowestShape.y;
    return {std::max(wanted.x, least), wanted.y};
}

Vector2Int FitToDisplay(Vector2Int wanted, Vector2Int usable) {
    wanted = Widened(wanted);
    const double scale = std::min({1.0, static_cast<double>(usable.x - kFrame.x) / wanted.x,
                                   static_cast<double>(usable.y - kFrame.y) / wanted.y});
    const Vector2Int fitted(std::max(static_cast<int>(std::lround(wanted.x * scale)), kSmallestWindow.x),
                            std::max(static_cast<int>(std::lround(wanted.y * scale)), kSmallestWindow.y));
    // The rounding may have left it a little narrower than the narrowest shape; then it is that much lower.
    return {fitted.x, std::min(fitted.y, fitted.x * kNarrowestShape.y / kNarrowestShape.x)};
}

Vector2Int ScreenShape(Vector2Int pixels) {
    return {pixels.x, std::min(pixels.y, pixels.x * kNarrowestShape.y / kNarrowestShape.x)};
}

RectInt FitPicture(Vector2Int picture, Vector2Int window) {
    const double scale = std::min(static_cast<double>(window.x) / picture.x, static_cast<double>(window.y) / picture.y);
    const int width = std::max(static_cast<int>(std::lround(picture.x * scale)), 1);
    const int height = std::max(static_cast<int>(std::lround(picture.y * scale)), 1);
    return {(window.x - width) / 2, (window.y - height) / 2, width, height};
}

}  // namespace Engine::Window
