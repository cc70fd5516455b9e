#pragma once

// The off-screen step of the GPU painter: a camera on its own object that, once enabled, renders one tile's picture
// with the painter's dabs over it into its own target, from which the tile reads the result back.

#include <memory>
#include <optional>
#include <string>

#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/coloring/runtime_assets.h"

namespace Engine {
class Camera;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::LegacyDrawing {

class TexturePainter final : public Engine::Behaviour {
public:
    static void Describe(Type<TexturePainter>& type);

    CanvasPainter_GPU* painter_gpu = nullptr;
    Ref<Engine::Camera> cam;
    CanvasPainter::TextureTile* tile = nullptr;
    bool tex_initialized = false;

    static std::shared_ptr<Material>& solid_material();
    static std::shared_ptr<Mesh>& mesh();

    /// A texture painter on a new object named "cam".
    static Ref<TexturePainter> Create(CanvasPainter::TextureTile* tile);
    void Init(CanvasPainter::TextureTile* tile);
    void InitCam();
    void CamSetup();
    void SetEnabled(bool state);
    /// A viewport point of the camera at depth 0, as a direction in the tile object's space.
    Vector3 ViewPoint(float x, float y) const;
    void Dispose();

private:
    void OnPreRender() override;
    void OnPostRender() override;
    bool clear_once_ = false;
};

/// Who a texture is: its reference, its identifier and its size.
class TextureAssetInfo {
public:
    TextureAssetInfo() = default;
    explicit TextureAssetInfo(const std::shared_ptr<Engine::Texture>& texture);

    /// The texture's reference, once one was written; this runtime's references yield no asset.
    std::optional<AssetWeakref> _tex;
    std::string _texID;
    Vector2 _size;
    std::string _last_modified;

    std::shared_ptr<Engine::Texture> tex() const { return nullptr; }
    void set_tex(const std::shared_ptr<Engine::Texture>& texture);
    std::optional<std::string> texID() const { return _tex ? std::optional(_tex->GUID()) : std::nullopt; }
    Vector2 size() const;
    bool HasChanged() const;
    std::size_t GetHashCode() const;

    /// None is unequal to any info.
    bool Equals(const TextureAssetInfo* other) const;
    friend bool operator==(const TextureAssetInfo& a, const TextureAssetInfo& b) { return a.Equals(&b); }
};

}  // namespace Zelk::ToolKit::LegacyDrawing
