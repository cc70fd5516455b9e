/*
 * Gives renderers their materials, their age and their place in the render pass's list. Enabling
 * one adds it to that list, and disabling or destroying it takes it out, so that passes hold no
 * pointer to a dead renderer. Materials stay shared until OwnMaterial or OwnMaterials puts copies
 * in their slots.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_pass.h"

namespace Engine {

Renderer::Renderer() {
    static constinit std::uint64_t made = 0;
    age_ = ++made;
}

Renderer::~Renderer() { RenderPass::Remove(*this); }

void Renderer::Describe(Type<Renderer>& type) {
    type.Field("materials", &Renderer::materials)
        .Property("material", &Renderer::SharedMaterial, &Renderer::SetMaterial)
        .Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    // Null empties the first slot but keeps it, so later materials keep their indices; an empty
    // list stays empty.
    if (!materials.empty()) {
        materials.front() = std::move(material);
    } else if (material) {
        materials.push_back(std::move(material));
    }
}

std::shared_ptr<Material> Renderer::OwnMaterial() {
    if (materials.empty()) materials.emplace_back();
    MakeOwn(materials.front());
    return materials.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::OwnMaterials() {
    if (materials.empty()) materials.emplace_back();
    for (std::shared_ptr<Material>& material : materials) MakeOwn(material);
    return materials;
}

void Renderer::MakeOwn(std::shared_ptr<Material>& material) {
    constexpr std::string_view kSuffix = " (Instance)";
    // A copy made for this renderer is kept, while one that another renderer owns is copied again.
    if (material && material->owner_.Target() == this) return;
    material = (material ? material : Material::DefaultForArtwork())->Clone();
    material->owner_ = Handle(this);
    if (!material->name.ends_with(kSuffix)) material->name += kSuffix;
}

// With two materials, index 5 gives the second; an empty list or null slot gives the default.
const Material& Renderer::MaterialAt(std::size_t index) const {
    const Material* material = materials.empty() ? nullptr : materials[std::min(index, materials.size() - 1)].get();
    return material ? *material : *Material::DefaultForArtwork();
}

void Renderer::OnEnabled() { RenderPass::Add(*this); }

void Renderer::OnDisabled() {
    RenderPass::Remove(*this);
    // RenderPass::EndFrame resets this only for listed renderers.
    seen_ = false;
    SetVisible(false);
}

void Renderer::ReleaseAssets() {
    materials.clear();
    propertyBlock.Clear();
}

}  // namespace Engine
