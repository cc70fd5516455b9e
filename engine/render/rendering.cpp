/*
 * Drives the drawing of each frame through stages that InstallRender registers, with the state
 * they share in one Frames object. The render stage draws the cameras, ends the render pass's
 * frame and raises the overlay; the end stage then closes the device's frame and works out its
 * statistics. Apart from the frames, shaders queued by ReadyAhead wait for BuildAhead, which runs
 * at scene changes. Screenshots are read back from the screen's surface and can be enlarged on the
 * processor.
 */
#include "engine/render/rendering.h"

#include <algorithm>
#include <mutex>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/render/draw_internal.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/module.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_pass.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

struct Frames {
    bool drawing = false;
    bool drawingCameras = false;
    Event<> overlay;
    std::vector<Ref<Camera>> cameras;
    int sightings = 0;
    Gpu::Counters totalsBefore;
    Rendering::Statistics last;
    /// Shaders whose programs are built ahead, and whether each stays linked for the run, which any thread may add to
    /// or read while it holds `readyingAhead`; the first `builtAhead` of them are built.
    std::vector<std::pair<ShaderDefinition, bool>> readiedAhead;
    std::size_t builtAhead = 0;
    std::mutex readyingAhead;
};

Frames& TheFrames() {
    static Immortal<Frames> frames;
    return *frames;
}

// Whether the camera's own clear fills the whole screen, which makes a clear before it needless.
bool CoversScreen(const Ref<Camera>& camera) {
    return !camera->targetTexture && camera->clearMode == ClearMode::SolidColor && camera->rect == Rect(0, 0, 1, 1);
}

void RenderFrame() {
    // Waiting here rather than at the frame's end keeps the wait with the drawing: where nothing has waited for the
    // last frame since (the window's present does, when it shows a picture), this frame's logic ran while it was drawn.
    Gpu::AwaitLastFrame();
    Frames& frames = TheFrames();
    Draw::SetTarget(nullptr);
    Camera::All(frames.cameras);
    // Without a camera that clears the full screen, parts that none covers would keep the last
    // frame's picture.
    if (std::ranges::none_of(frames.cameras, CoversScreen)) Draw::Clear(Color::Black());
    frames.drawingCameras = true;
    for (const Ref<Camera>& camera : frames.cameras) {
        // Checked just before each turn, since the hooks of an earlier camera may have destroyed
        // or disabled this one.
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
    }
    frames.drawingCameras = false;
    // Must follow the last camera, or renderers that only a later camera sees would be told that
    // they became invisible. The call resets the count, so it is kept here for EndFrame's
    // statistics.
    frames.sightings = RenderPass::EndFrame();

    const Draw::Scope scope(nullptr);
    frames.overlay.Raise();
}

void EndFrame() {
    Frames& frames = TheFrames();
    Draw::SetTarget(nullptr);
    Gpu::EndFrame();
    // The totals run on from frame to frame, so a frame's share is a difference: 1200 draw calls
    // now and 1150 at the last frame's end give 50. The exchange stores the new totals for the
    // next frame as it hands back the old.
    const Gpu::Counters before = std::exchange(frames.totalsBefore, Gpu::Totals());
    frames.last = {static_cast<int>(Gpu::Totals().drawCalls - before.drawCalls),
                   static_cast<int>(Gpu::Totals().triangles - before.triangles), frames.sightings};
}

}  // namespace

// False again by the time the overlay is raised, as RenderFrame clears the flag right after the
// last camera.
bool Draw::DrawingTheFrame() { return TheFrames().drawingCameras; }

void InstallRender() {
    Types::Register<Camera, Renderer, BasicMeshRenderer, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer,
                    LineRenderer, ParticleSystem, ParticleSystemRenderer, Light>();
    RegisterAssetLoader<Mesh>(
        ".mesh", [](const Bytes& bytes) { return Mesh::Decode(bytes); },
        [](const Bytes& bytes) { return Mesh::DecodeElsewhere(bytes); });
    RegisterAssetLoader<Texture>(".png", [](const Bytes& bytes) { return Texture::DecodePng(bytes); });
    RegisterJsonAssetLoader<Material>(".material", Material::FromJson);
    RegisterJsonAssetLoader<Sprite>(".sprite", Sprite::FromJson);

    Frame::AddStage(Phase::Particles, ParticleSystem::AdvanceAll);
    Frame::AddStage(Phase::Render, RenderFrame);
    Frame::AddStage(Phase::End, EndFrame);
    Scenes::Changing().Add(Owner::RunLong(), [] {
        // A size asked for through Screen::RequestSize waits until here, where no frame is half
        // drawn.
        Screen::ApplyRequestedSize();
        Draw::TrimTemporaryTargets();
        Draw::TrimForNextScene();
        Rendering::BuildAhead();
    });
}

namespace Rendering {

void SetDrawing(bool drawing) { TheFrames().drawing = drawing; }

bool IsDrawing() { return TheFrames().drawing; }

Event<>& Overlay() { return TheFrames().overlay; }

std::shared_ptr<Texture> CaptureScreen() {
    auto picture = std::make_shared<Texture>(Screen::Width(), Screen::Height());
    picture->wrapMode = TextureWrapMode::Clamp;
    picture->SetPixels(Draw::ScreenSurface().Read({0, 0, Screen::Width(), Screen::Height()}));
    picture->Apply();
    return picture;
}

bool SaveScreenshot(const std::filesystem::path& file, int enlargement) {
    const std::shared_ptr<Texture> screen = CaptureScreen();
    const int largest = std::max(screen->Width(), screen->Height());
    // If the largest side were 4096, a screen 1280 wide could grow by 4096 / 1280 = 3 at most, so
    // asking for 5 gives 3. The inner max keeps the upper limit from falling below the lower one,
    // which clamp does not allow.
    const int factor = std::clamp(enlargement, 1, std::max(1, Texture::kLargestSide / largest));
    if (factor == 1) return screen->SavePng(file);
    const int width = screen->Width();
    const std::vector<Color32>& pixels = screen->Pixels();
    Texture enlarged(width * factor, screen->Height() * factor);
    // Widened before the multiplication, since the product of two sides may not fit an int.
    std::vector<Color32> rows(static_cast<std::size_t>(enlarged.Width()) * enlarged.Height());
    // Integer division repeats the source pixels: with a factor of 3, columns 0 to 2 read source
    // column 0 and column 3 reads column 1, and rows go alike.
    for (int y = 0; y < enlarged.Height(); ++y) {
        for (int x = 0; x < enlarged.Width(); ++x)
            rows[static_cast<std::size_t>(y) * enlarged.Width() + x] =
                pixels[static_cast<std::size_t>(y / factor) * width + x / factor];
    }
    enlarged.SetPixels(rows);
    return enlarged.SavePng(file);
}

void Finish() { Gpu::Finish(); }

Statistics LastFrame() { return TheFrames().last; }

void ReadyAhead(const ShaderDefinition& shader, bool forTheRun) {
    Frames& frames = TheFrames();
    const std::scoped_lock lock(frames.readyingAhead);
    const auto named = [&](const auto& readied) { return readied.first.name == shader.name; };
    // Shaders count as the same by name, and the first call for a name decides: a later one with
    // another `forTheRun` changes nothing.
    if (std::ranges::none_of(frames.readiedAhead, named)) frames.readiedAhead.emplace_back(shader, forTheRun);
}

void PrepareDevice(Vector2Int screen) { Gpu::Prepare(screen); }
void PrepareDeviceMemory(Vector2Int screen) { Gpu::PrepareMemory(screen); }
void PrepareFrameMemory() { Gpu::PrepareFrameMemory(); }

void BuildAhead() {
    // Returning before `builtAhead` moves leaves the queue as it is for a later call.
    if (!Gpu::Started()) return;
    std::vector<Gpu::Program*> programs, untilUsed;
    {
        Frames& frames = TheFrames();
        const std::scoped_lock lock(frames.readyingAhead);
        // The queue only grows at its end, so one index parts built from unbuilt: with 2 built of
        // 5, this handles entries 2 to 4 and then sets `builtAhead` to 5.
        for (std::size_t i = frames.builtAhead; i < frames.readiedAhead.size(); ++i) {
            const auto& [shader, forTheRun] = frames.readiedAhead[i];
            programs.push_back(&Gpu::Program::For(shader, 0));
            if (forTheRun) {
                programs.back()->StayLinked();
            } else {
                // Marked only after DrawAhead, whose own drawing would otherwise count as the
                // first use.
                untilUsed.push_back(programs.back());
            }
        }
        frames.builtAhead = frames.readiedAhead.size();
    }
    // Outside the lock, so that other threads can queue shaders while this draws.
    Gpu::DrawAhead(programs);
    // Drawn ahead, they are used next by the frames they were built for.
    for (Gpu::Program* program : untilUsed) program->StayLinkedUntilUsed();
}

std::vector<RectInt> ShowInWindow(RectInt area, Vector2Int windowSize, bool showsParts, bool holdsLast) {
    return Draw::ScreenSurface().ShowInWindow(area, windowSize, showsParts, holdsLast);
}

}  // namespace Rendering
}  // namespace Engine
