#include "engine/render/render_pass.h"

#include <algorithm>
#include <tuple>

#include "engine/base/immortal.h"
#include "engine/render/draw_internal.h"
#include "engine/scene/behaviour.h"

namespace Engine {
namespace {

struct Passes {
    std::vector<Renderer*> renderers;
    /// Lists of passes that have ended, kept for their memory. A hook may start a pass inside another.
    std::vector<std::vector<RenderPass::Entry>> spareLists;
    std::vector<Renderer*> lost;
    Camera* camera = nullptr;
    int sightings = 0;
};

Passes& ThePasses() {
    static Immortal<Passes> passes;
    return *passes;
}

/// False for bounds that hold a NaN.
bool Overlaps(const Bounds& a, const Bounds& b) {
    const Vector3 gap = Vector3::Abs(a.center - b.center) - a.extents - b.extents;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

/// Most objects hold a transform and a renderer or camera, and nothing that could listen.
bool MayHaveBehaviours(const SceneObject& object) { return object.ComponentList().size() > 2; }

void CallHook(SceneObject& object, void (Behaviour::*hook)()) {
    if (MayHaveBehaviours(object)) ForEachBehaviour(object, false, [hook](Behaviour& each) { (each.*hook)(); });
}

RectInt RoundToPixels(Rect area) {
    const int x = Math::RoundToInt(area.x);
    const int y = Math::RoundToInt(area.y);
    return {x, y, Math::RoundToInt(area.XMax()) - x, Math::RoundToInt(area.YMax()) - y};
}

}  // namespace

void RenderPass::Add(Renderer& renderer) {
    if (renderer.listIndex_ >= 0) return;
    renderer.listIndex_ = static_cast<int>(ThePasses().renderers.size());
    ThePasses().renderers.push_back(&renderer);
}

void RenderPass::Remove(Renderer& renderer) {
    if (renderer.listIndex_ < 0) return;
    std::vector<Renderer*>& renderers = ThePasses().renderers;
    renderers.back()->listIndex_ = renderer.listIndex_;
    renderers[renderer.listIndex_] = renderers.back();
    renderers.pop_back();
    renderer.listIndex_ = -1;
}

void Renderer::SetVisible(bool visible) {
    if (std::exchange(visible_, visible) == visible) return;
    CallHook(*sceneObject, visible ? &Behaviour::OnBecameVisible : &Behaviour::OnBecameInvisible);
}

int RenderPass::EndFrame() {
    Passes& passes = ThePasses();
    passes.lost.clear();
    for (Renderer* renderer : passes.renderers) {
        if (!std::exchange(renderer->seen_, false) && renderer->visible_) passes.lost.push_back(renderer);
    }
    for (Renderer* renderer : passes.lost) renderer->SetVisible(false);
    return std::exchange(passes.sightings, 0);
}

Camera* RenderPass::CurrentCamera() { return ThePasses().camera; }

RenderPass::RenderPass(Camera& camera) : camera_(camera), outerCamera_(std::exchange(ThePasses().camera, &camera)) {
    std::vector<std::vector<Entry>>& spare = ThePasses().spareLists;
    if (spare.empty()) return;
    entries_ = std::move(spare.back());
    spare.pop_back();
}

RenderPass::~RenderPass() {
    entries_.clear();
    ThePasses().spareLists.push_back(std::move(entries_));
    ThePasses().camera = outerCamera_;
}

void RenderPass::Run() {
    SceneObject& object = *camera_.sceneObject;
    CallHook(object, &Behaviour::OnPreCull);
    Cull();
    CallHook(object, &Behaviour::OnPreRender);
    TellRenderers();
    if (camera_.IsDestroyed()) return;

    const Draw::Scope scope(camera_.targetTexture);
    AimAtTarget();
    if (Draw::IsActive()) {
        if (camera_.clearMode == ClearMode::SolidColor) Draw::Clear(camera_.backgroundColor);
        Sort();
        DrawRenderers();
    }
    ForEachRunningBehaviour(&Behaviour::OnRenderObject);
    CallHook(object, &Behaviour::OnPostRender);
}

void RenderPass::Cull() {
    if (camera_.cullingMask == 0) return;
    const Bounds view = camera_.ViewBounds();
    for (Renderer* renderer : ThePasses().renderers) {
        if (!(camera_.cullingMask & Layers::Bit(renderer->sceneObject->layer))) continue;
        Guard([&] { return renderer->Path(); },
              [&] {
                  if (Overlaps(renderer->RoughBounds(), view)) entries_.push_back({renderer});
              });
    }
    ThePasses().sightings += static_cast<int>(entries_.size());
}

void RenderPass::TellRenderers() {
    for (const Entry& entry : entries_) {
        Renderer& renderer = *entry.renderer;
        if (!renderer.IsActiveAndEnabled()) continue;
        renderer.seen_ = true;
        renderer.SetVisible(true);
        CallHook(*renderer.sceneObject, &Behaviour::OnWillRenderObject);
    }
}

void RenderPass::Sort() {
    // The hooks may have disabled, moved or restyled what was in view.
    std::erase_if(entries_, [](const Entry& entry) { return !entry.renderer->IsActiveAndEnabled(); });
    for (Entry& entry : entries_) {
        const Renderer& renderer = *entry.renderer;
        const float z = renderer.RoughBounds().center.z;
        entry.layerAndOrder = (static_cast<std::int64_t>(renderer.sortingLayer) << 32) + renderer.sortingOrder;
        entry.queue = renderer.MaterialAt(0).renderQueue;
        entry.z = std::isnan(z) ? 0 : z;
        entry.age = renderer.age_;
    }
    std::ranges::sort(entries_, [](const Entry& a, const Entry& b) {
        return std::tie(a.layerAndOrder, a.queue, b.z, a.age) < std::tie(b.layerAndOrder, b.queue, a.z, b.age);
    });
}

void RenderPass::AimAtTarget() const {
    Draw::SetViewport(RoundToPixels(camera_.PixelRect()));
    Draw::SetProjection(camera_.ViewProjection());
    if (camera_.targetTexture) camera_.targetTexture->worldView = camera_.ViewBounds().ToRect();
}

void RenderPass::DrawRenderers() {
    const bool needsLetterMask = std::ranges::any_of(entries_, [](const Entry& entry) {
        return entry.renderer->MaterialAt(0).GetShader().Definition().coverage == Coverage::OverLetterMask;
    });
    if (needsLetterMask) Gpu::ResetStencil();
    for (const Entry& entry : entries_) {
        Renderer& renderer = *entry.renderer;
        Draw::SetMarkingLetterMask(needsLetterMask && renderer.sceneObject->layer == Layers::kLiveLetterMask);
        Guard([&] { return renderer.Path(); }, [&] { renderer.Submit(); });
    }
    Draw::SetMarkingLetterMask(false);
}

}  // namespace Engine
