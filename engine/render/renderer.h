#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// In the order in which they draw.
enum class SortingLayer { Default, SPRAY_END };

/// Whatever cameras draw. They sort by sorting layer, sorting order, the first material's queue, falling z of the
/// bounds' centre, then age. A new kind overrides `WorldBounds` and `Submit`.
class Renderer : public Component {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
    /// The shared materials, one for each sub-mesh. Without any, it draws in its own colours.
    std::vector<std::shared_ptr<Material>> materials;
    /// Values that override the materials' for this renderer alone. Copies of the object do not take them.
    PropertyBlock propertyBlock;

    Renderer();
    ~Renderer() override;
    static void Describe(Type<Renderer>& type);

    /// The first material, or none. Changing it changes every renderer that shares it.
    std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(std::shared_ptr<Material> material);
    /// The first material, copied the first time that it is asked for. The copy is then also the shared one. Never
    /// none.
    std::shared_ptr<Material> OwnMaterial();
    const std::vector<std::shared_ptr<Material>>& OwnMaterials();

    /// Right at once after any change, also while disabled or inactive and in a template.
    virtual Bounds WorldBounds() const = 0;
    /// Whether a camera saw it in the last frame.
    bool IsVisible() const { return visible_; }

protected:
    /// Draws it with the functions of `Draw`, in world positions.
    virtual void Submit() = 0;
    /// For culling and sorting, where the exact bounds are costly. They may be larger.
    virtual Bounds RoughBounds() const { return WorldBounds(); }

    /// The material of that number, the last one, or a default.
    const Material& MaterialAt(std::size_t index) const;
    /// With the property block.
    DrawOptions Options() const { return {.overrides = propertyBlock.IsEmpty() ? nullptr : &propertyBlock}; }

    /// A subclass that overrides these must call them.
    void OnEnabled() override;
    void OnDisabled() override;
    void ReleaseAssets() override;

private:
    friend class RenderPass;

    void MakeOwn(std::shared_ptr<Material>& material);
    void SetVisible(bool visible);

    std::uint64_t age_;
    int listIndex_ = -1;
    bool visible_ = false;
    bool seen_ = false;
};

}  // namespace Engine
