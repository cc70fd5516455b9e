#pragma once

// One scene serves every edition: the parts of its buttons take the meshes and materials of the app's edition.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/settings/project_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Engine {
class MeshRenderer;
class ParticleSystemRenderer;
}  // namespace Engine

namespace Zelk::Quorvane {

enum class TypeObjectRender {
    SettingsBody = 0,
    SettingsShadow = 1,
    CloseBody = 2,
    CloseShadow = 3,
    BackBody = 4,
    BackShadow = 5,
    ExitBody = 6,
    ExitShadow = 7,
};

struct AssetsRenderer {
    std::shared_ptr<Mesh> MeshAsset;
    std::shared_ptr<Material> MaterialAsset;

    static void Describe(Type<AssetsRenderer>& type);
};

using RenderSettingsCollection = ToolKit::EngineSerializedDictionary<TypeObjectRender, AssetsRenderer>;

/// The look of every part for one edition.
class RenderSettings : public SettingsAsset {
public:
    RenderSettingsCollection collection;

    static void Describe(Type<RenderSettings>& type);

    virtual const RenderSettingsCollection& RenderSettingsDictionary() const { return collection; }
};

using QuorvaneRendererSettingsCollection =
    ToolKit::EngineSerializedDictionary<QuorvaneProjectStatus, std::shared_ptr<RenderSettings>>;

/// A part that takes its look from the settings.
class RenderObject : public Behaviour {
public:
    virtual void Render(const RenderSettings& settings) {}
};

class ReskinMeshRender final : public RenderObject {
public:
    TypeObjectRender typeObjectRender{};
    /// Its own object's, unless the scene names another.
    Ref<MeshRenderer> meshRenderer;

    static void Describe(Type<ReskinMeshRender>& type);

    void Render(const RenderSettings& settings) override;

private:
    void OnAdded() override;
};

/// Takes only the mesh; the particles keep their material.
class ReskinParticleSystemRender final : public RenderObject {
public:
    TypeObjectRender typeObjectRender{};
    Ref<ParticleSystemRenderer> particleSystemRenderer;

    static void Describe(Type<ReskinParticleSystemRender>& type);

    void Render(const RenderSettings& settings) override;
};

/// Gives each of its parts the look of the app's edition as the scene starts.
class ReskinService final : public Behaviour {
public:
    QuorvaneRendererSettingsCollection renderSettings;
    std::vector<Ref<RenderObject>> rendererObjects;

    static void Describe(Type<ReskinService>& type);

    /// Those of the app's edition; a look-up error if the scene has none for it.
    const RenderSettings& GetRenderSettings() const;

private:
    void Start() override;
};

struct ReplacementRule {
    std::string replacement;
    std::vector<std::string> toReplace;

    static void Describe(Type<ReplacementRule>& type);
};

/// Rules that map identifiers to the one that replaces them.
struct ReplacementMap {
    std::vector<ReplacementRule> rules;

    static void Describe(Type<ReplacementMap>& type);

    /// The first rule that lists exactly that identifier.
    const ReplacementRule* GetRuleFor(const std::string& guid) const;
};

}  // namespace Zelk::Quorvane
