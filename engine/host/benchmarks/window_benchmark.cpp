// What it costs to get a 1280 x 720 picture into the app's window, in frames that draw little else: in a window on
// the display when there is one, else in a hidden window of the picture's size. In each frame a quad moves, and with
// `whole` the ground changes its colour too, so that all of the picture changes. Each frame is timed until the window
// holds its picture. The CPU time is that of the thread that draws; the process's, of all its threads, is counted too.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <utility>

#include "engine/host/install.h"
#include "engine/host/window.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"

namespace Engine {
namespace {

constexpr Vector2Int kPicture(1280, 720);

/// In milliseconds, of all the threads of the process, the driver's among them.
double ProcessCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](timeval time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

/// A window of that size, opened once for the whole run: a window cannot be opened twice.
void OpenWindow(Vector2Int size) {
    static bool opened = false;
    if (std::exchange(opened, true)) return;
    Install();
    if (HasDisplay()) {
        Window::Open({.title = "Window benchmark", .size = size});
    } else {
        Screen::SetSize(kPicture.x, kPicture.y);
        Window::MakeContextAhead();
    }
    Window::EnsureContext();
}

void ShowPicture(benchmark::State& state) {
    const Vector2Int window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool wholeChanges = state.range(2) != 0;
    OpenWindow(window);
    if (Window::IsOpen() && Window::Size() != window) {
        state.SkipWithError("A window opens once: run each size in a process of its own (--benchmark_filter)");
        return;
    }
    Screen::SetSize(kPicture.x, kPicture.y);
    Rendering::SetDrawing(true);
    const Ref<SceneObject> stage = SceneObject::Create("Stage");
    const auto camera = stage->AddComponent<Camera>();
    camera->transform->SetPosition({0, 0, -100});
    camera->orthographicSize = static_cast<float>(kPicture.y) / 2;
    camera->backgroundColor = Color(0.2f, 0.5f, 0.8f);
    const Ref<SceneObject> quad = SceneObject::Create("Quad", stage->transform);
    const auto renderer = quad->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad({-200, -100, 400, 200});
    renderer->SetMaterial(Material::Create("SVG/Color"));
    renderer->OwnMaterial()->SetColor(Color::Yellow());

    const auto show = [&] {
        if (Window::IsOpen()) {
            Window::Present();
        } else {
            Rendering::ShowInWindow({0, 0, kPicture.x, kPicture.y}, kPicture);
        }
        Rendering::Finish();
    };
    Frame::Step();
    Rendering::Finish();
    show();
    const double cpuBefore = ProcessCpuTime();
    int frame = 0;
    for (auto _ : state) {
        // The state's count of iterations stands still while they run.
        ++frame;
        quad->transform->SetPosition({static_cast<float>(frame % 100), 0, 0});
        if (wholeChanges) camera->backgroundColor.b = frame % 2 == 0 ? 0.8f : 0.7f;
        Frame::Step();
        Rendering::Finish();
        show();
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter((ProcessCpuTime() - cpuBefore) / static_cast<double>(state.iterations()));
    state.SetLabel(Window::IsOpen() ? "on the display" : "hidden");
    DestroyImmediate(stage);
}

BENCHMARK(ShowPicture)
    ->ArgNames({"width", "height", "whole"})
    ->Args({kPicture.x, kPicture.y, 0})
    ->Args({kPicture.x, kPicture.y, 1})
    ->Args({1600, 900, 0})
    ->Args({1400, 900, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace Engine
