/*
 * Gives scene parts the meshes and materials of the edition the app is built for. ReskinService
 * picks one RenderSettings by the project target and passes it to each of its parts in turn; a
 * part looks up its own entry by its TypeObjectRender and writes the assets into its renderer. A
 * part without an entry or renderer keeps its present look, while a service that has parts but no
 * settings for the edition throws. ReplacementMap stands apart and only searches its list of
 * rules.
 */
#include "app/core/assets/reskin.h"

#include <algorithm>

#include "app/core/app.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace Zelk::Quorvane {
namespace {

// The result points into the dictionary held by `settings`, so it is good only while that
// dictionary is unchanged. Null means the type has no entry.
const AssetsRenderer* EntryOf(const RenderSettings& settings, TypeObjectRender type) {
    const RenderSettingsCollection& collection = settings.RenderSettingsDictionary();
    const auto found = collection.find(type);
    return found == collection.end() ? nullptr : &found->second;
}

}  // namespace

void AssetsRenderer::Describe(Type<AssetsRenderer>& type) {
    type.Field("MeshAsset", &AssetsRenderer::MeshAsset).Field("MaterialAsset", &AssetsRenderer::MaterialAsset);
}

void RenderSettings::Describe(Type<RenderSettings>& type) { type.Field("collection", &RenderSettings::collection); }

void ReskinMeshRender::Describe(Type<ReskinMeshRender>& type) {
    type.Base<Behaviour>()
        .Field("typeObjectRender", &ReskinMeshRender::typeObjectRender)
        .Field("meshRenderer", &ReskinMeshRender::meshRenderer);
}

// The renderer found here may be missing; Render tests for that before it writes.
void ReskinMeshRender::OnAdded() { meshRenderer = GetComponent<MeshRenderer>(); }

void ReskinMeshRender::Render(const RenderSettings& settings) {
    const AssetsRenderer* entry = EntryOf(settings, typeObjectRender);
    if (!entry || !meshRenderer) return;
    meshRenderer->mesh = entry->MeshAsset;
    meshRenderer->SetMaterial(entry->MaterialAsset);
}

void ReskinParticleSystemRender::Describe(Type<ReskinParticleSystemRender>& type) {
    type.Base<Behaviour>()
        .Field("typeObjectRender", &ReskinParticleSystemRender::typeObjectRender)
        .Field("particleSystemRenderer", &ReskinParticleSystemRender::particleSystemRenderer);
}

// Unlike ReskinMeshRender, this class doesn't look for a renderer itself, so without one set from
// outside nothing happens.
void ReskinParticleSystemRender::Render(const RenderSettings& settings) {
    const AssetsRenderer* entry = EntryOf(settings, typeObjectRender);
    if (entry && particleSystemRenderer) particleSystemRenderer->SetMesh(entry->MeshAsset);
}

void ReskinService::Describe(Type<ReskinService>& type) {
    type.Base<Behaviour>()
        .Field("renderSettings", &ReskinService::renderSettings)
        .Field("rendererObjects", &ReskinService::rendererObjects);
}

const RenderSettings& ReskinService::GetRenderSettings() const {
    const QuorvaneProjectStatus edition = App::QuorvaneSettings().projectSettings.ProjectTarget;
    const auto found = renderSettings.find(edition);
    // An edition listed with an empty pointer counts as missing, so the dereference below always
    // has an object.
    if (found == renderSettings.end() || !found->second) {
        throw KeyNotFoundError(fmt::format("{} has no looks for the edition {}", Path(), EnumName(edition)));
    }
    return *found->second;
}

void ReskinService::Start() {
    // Leaving before the look-up lets a service without parts start even where the edition has no
    // settings.
    if (rendererObjects.empty()) return;
    const RenderSettings& settings = GetRenderSettings();
    for (const Ref<RenderObject>& part : rendererObjects) {
        if (part) part->Render(settings);
    }
}

void ReplacementRule::Describe(Type<ReplacementRule>& type) {
    type.Field("replacement", &ReplacementRule::replacement).Field("toReplace", &ReplacementRule::toReplace);
}

void ReplacementMap::Describe(Type<ReplacementMap>& type) { type.Field("rules", &ReplacementMap::rules); }

// Scans the rules in order, so if two list the same identifier the earlier one wins. The pointer
// leads into `rules` and must not be kept across a change to that vector.
const ReplacementRule* ReplacementMap::GetRuleFor(const std::string& guid) const {
    const auto found = std::ranges::find_if(rules, [&](const ReplacementRule& rule) {
        return std::ranges::find(rule.toReplace, guid) != rule.toReplace.end();
    });
    return found == rules.end() ? nullptr : &*found;
}

}  // namespace Zelk::Quorvane
