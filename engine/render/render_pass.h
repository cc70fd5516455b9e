#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Engine {

/// One camera's turn: hooks, culling, sorting and drawing. It also keeps the list of enabled renderers.
class RenderPass {
public:
    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    /// After the last camera: renderers that none has seen become invisible. Gives how many sightings there were.
    static int EndFrame();
    /// That of the innermost pass under way, or null.
    static Camera* CurrentCamera();

    explicit RenderPass(Camera& camera);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    void Run();

    /// A renderer in view, with what it is sorted by.
    struct Entry {
        Renderer* renderer;
        std::int64_t layerAndOrder;
        int queue;
        float z;
        std::uint64_t age;
    };

private:
    void Cull();
    void TellRenderers();
    void Sort();
    void AimAtTarget() const;
    void DrawRenderers();
    /// Of the entries in the order in which they are drawn, those that an opaque shape drawn after them hides whole:
    /// they change no pixel, and the software renderer would set up and fill each of their triangles all the same.
    /// Only mesh renderers are left out, whose drawing changes nothing else, and none that marks the letter mask, which
    /// later draws may read.
    std::vector<bool> HiddenWhole(bool marksLetterMask) const;

    Camera& camera_;
    Camera* outerCamera_;
    std::vector<Entry> entries_;
};

}  // namespace Engine
