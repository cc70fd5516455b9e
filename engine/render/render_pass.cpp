#include "engine/render/render_pass.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <typeinfo>

#include "engine/base/immortal.h"
#include "engine/render/draw_internal.h"
#include "engine/render/mesh_renderer.h"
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

/// How far beyond the bounds of what is drawn the pixels that it may touch reach: the renderer rounds each corner by
/// far less, and a sample of a pixel lies within it.
constexpr float kHiddenMargin = 1;

/// An opaque shape whose outline is known, in pixels of the pass.
struct Cover {
    std::size_t entry;
    std::vector<std::vector<Vector2>> rings;
    Rect bounds;
};

/// The mesh that the renderer draws in the view if it is a plain mesh renderer and that mesh has an outline.
const Mesh* OutlinedMesh(const Renderer& renderer, const Matrix4x4& toPixels) {
    if (typeid(renderer) != typeid(MeshRenderer)) return nullptr;
    const Mesh* mesh = static_cast<const MeshRenderer&>(renderer).MeshInView(toPixels).get();
    return mesh && !mesh->Outline().empty() ? mesh : nullptr;
}

/// What a plain mesh renderer draws if it replaces every sample within its mesh's outline: a flat mesh of opaque
/// colours, drawn whole with a material that hides what lies below (`hides`, of its first material), and not cut off
/// in depth.
std::optional<Cover> CoverOf(const Renderer& renderer, bool hides, std::size_t entry, const Matrix4x4& toPixels) {
    const Mesh* mesh = OutlinedMesh(renderer, toPixels);
    if (!hides || !mesh || mesh->SubMeshCount() != 1) return std::nullopt;
    const Mesh::Analysis& analysis = mesh->Analyse();
    if (!analysis.complete || !analysis.flat || !analysis.opaqueColors || mesh->VertexCount() == 0) return std::nullopt;
    const Matrix4x4 toPlace = toPixels * renderer.transform->LocalToWorld();
    // One seen edge on draws nothing.
    const float turn = toPlace(0, 0) * toPlace(1, 1) - toPlace(0, 1) * toPlace(1, 0);
    if (!(Math::Abs(turn) > 1e-6f)) return std::nullopt;
    const float depth = mesh->Vertices().front().z;
    Cover cover{.entry = entry};
    Vector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 high = -low;
    for (const std::vector<Vector2>& ring : mesh->Outline()) {
        std::vector<Vector2>& placed = cover.rings.emplace_back();
        for (const Vector2 point : ring) {
            const Vector3 at = toPlace.MultiplyPoint({point.x, point.y, depth});
            // The triangles lie within the outline, so their depths within those of its points.
            if (!(Math::Abs(at.z) <= 1) || !at.IsFinite()) return std::nullopt;
            placed.push_back(at.XY());
            low = Vector2::Min(low, at.XY());
            high = Vector2::Max(high, at.XY());
        }
    }
    cover.bounds = Rect::MinMax(low.x, low.y, high.x, high.y);
    return cover;
}

/// Whether the segment from `a` to `b` meets the area, its edges included.
bool Meets(Vector2 a, Vector2 b, const Rect& area) {
    float enter = 0;
    float leave = 1;
    const Vector2 along = b - a;
    const std::array<std::pair<float, float>, 4> sides{{{-along.x, a.x - area.x},
                                                        {along.x, area.XMax() - a.x},
                                                        {-along.y, a.y - area.y},
                                                        {along.y, area.YMax() - a.y}}};
    for (const auto& [toward, room] : sides) {
        if (toward == 0) {
            if (room < 0) return false;
            continue;
        }
        const float at = room / toward;
        if (toward < 0) {
            enter = std::max(enter, at);
        } else {
            leave = std::min(leave, at);
        }
        if (enter > leave) return false;
    }
    return true;
}

/// Whether the area lies wholly within the cover's outline: no edge of it meets the area, and the area's middle is
/// inside, by the rule of even and odd crossings that holes follow too.
bool Within(const Cover& cover, const Rect& area) {
    if (area.x < cover.bounds.x || area.y < cover.bounds.y || area.XMax() > cover.bounds.XMax() ||
        area.YMax() > cover.bounds.YMax()) {
        return false;
    }
    const Vector2 middle = area.Center();
    bool inside = false;
    for (const std::vector<Vector2>& ring : cover.rings) {
        for (std::size_t k = 0, last = ring.size() - 1; k < ring.size(); last = k++) {
            const Vector2 a = ring[last];
            const Vector2 b = ring[k];
            if (Meets(a, b, area)) return false;
            if ((a.y > middle.y) != (b.y > middle.y) && middle.x < a.x + (b.x - a.x) * (middle.y - a.y) / (b.y - a.y))
                inside = !inside;
        }
    }
    return inside;
}

/// Where the corners of the bounds land, in pixels.
Rect PlacedBounds(const Bounds& bounds, const Matrix4x4& toPixels) {
    Vector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 high = -low;
    for (int k = 0; k < 8; ++k) {
        const Vector3 min = bounds.Min();
        const Vector3 max = bounds.Max();
        const Vector3 corner(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z);
        const Vector2 at = toPixels.MultiplyPoint(corner).XY();
        low = Vector2::Min(low, at);
        high = Vector2::Max(high, at);
    }
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

}  // namespace

std::vector<bool> RenderPass::HiddenWhole(bool marksLetterMask) const {
    const std::span<const Entry> entries = entries_;
    std::vector<bool> hidden(entries.size());
    const std::optional<Matrix4x4> toPixels = Draw::WorldToPixels();
    if (!toPixels) return hidden;
    std::vector<Cover> covers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Renderer& renderer = *entries[i].renderer;
        if (!OutlinedMesh(renderer, *toPixels)) continue;
        const bool hides = Draw::Hides(renderer.MaterialAt(0), renderer.Options());
        if (std::optional<Cover> cover = CoverOf(renderer, hides, i, *toPixels)) covers.push_back(std::move(*cover));
    }
    if (covers.empty()) return hidden;
    for (std::size_t i = 0; i + 1 < entries.size() && i < covers.back().entry; ++i) {
        const Renderer& renderer = *entries[i].renderer;
        if (!dynamic_cast<const BasicMeshRenderer*>(&renderer)) continue;
        if (marksLetterMask && renderer.sceneObject->layer == Layers::kLiveLetterMask) continue;
        const Rect placed = PlacedBounds(renderer.RoughBounds(), *toPixels);
        if (!placed.Min().IsFinite() || !placed.Max().IsFinite()) continue;
        const Rect area = Rect::MinMax(placed.x - kHiddenMargin, placed.y - kHiddenMargin,
                                       placed.XMax() + kHiddenMargin, placed.YMax() + kHiddenMargin);
        hidden[i] =
            std::ranges::any_of(covers, [&](const Cover& cover) { return cover.entry > i && Within(cover, area); });
    }
    return hidden;
}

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
        if (!camera_.drawsPersistent && renderer->sceneObject->IsPersistent()) continue;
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
    const std::vector<bool> hidden = HiddenWhole(needsLetterMask);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (hidden[i]) continue;
        Renderer& renderer = *entries_[i].renderer;
        Draw::SetMarkingLetterMask(needsLetterMask && renderer.sceneObject->layer == Layers::kLiveLetterMask);
        Guard([&] { return renderer.Path(); }, [&] { renderer.Submit(); });
    }
    Draw::SetMarkingLetterMask(false);
}

}  // namespace Engine
