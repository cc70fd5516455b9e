#pragma once

// For words that a scene shows as meshes rather than as live text.

#include <memory>
#include <optional>
#include <vector>

#include "app/core/language/random/randomizer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::Quorvane {

/// Gives its object's `MeshRenderer` the look of the current language when it starts, and then removes itself.
class AbstractRendererLocalization : public Behaviour {
public:
    /// Stays instead, and follows every change of language.
    bool DontDestroy = false;

    static void Describe(Type<AbstractRendererLocalization>& type);

    virtual void Setup() = 0;

protected:
    void Show(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

private:
    void Start() override;
    void OnDestroyed() override;

    std::optional<SubscriptionId> languageChanges_;
};

struct RendererOption {
    std::shared_ptr<Mesh> meshFilter;
    std::shared_ptr<Material> material;

    static void Describe(Type<RendererOption>& type);
};

struct LocalizedRendererOptions {
    TolvaneAppUILang lang = TolvaneAppUILang::none;
    RendererOption renderOptions;

    static void Describe(Type<LocalizedRendererOptions>& type);
};

/// One look for each language. A language without one leaves the object as it is.
class RendererLocalization final : public AbstractRendererLocalization {
public:
    std::vector<LocalizedRendererOptions> rendererLocalizationOptions;

    static void Describe(Type<RendererLocalization>& type);

    void Setup() override;
    /// Null if the language has none.
    const RendererOption* GetCurrentRenderOptions(TolvaneAppUILang lang) const;
    void SetRenderData(const RendererOption& options);
};

/// Variant i is mesh i with material i.
struct RendererOptions {
    std::vector<std::shared_ptr<Mesh>> MeshFilters;
    std::vector<std::shared_ptr<Material>> Materials;

    static void Describe(Type<RendererOptions>& type);
};

using RandomizedRendererLocalizationSettings = ToolKit::EngineSerializedDictionary<TolvaneAppUILang, RendererOptions>;

/// Several looks for each language, such as the words of praise after a win. Each time that it is hidden, it takes the
/// next from a shuffle bag. Every language of the app needs an entry.
class RandomizedRendererLocalization final : public AbstractRendererLocalization {
public:
    RandomizedRendererLocalizationSettings randomizedRendererLocalizationSettings;

    static void Describe(Type<RandomizedRendererLocalization>& type);

    void Setup() override;
    void InitializeRandomizer();
    void UpdateWinText();
    void SetRenderData(int index);

private:
    void OnDisabled() override { UpdateWinText(); }
    const RendererOptions& Variants() const;

    std::optional<Randomizer<int>> randomizer_;
    TolvaneAppUILang language_ = TolvaneAppUILang::none;
};

}  // namespace Zelk::Quorvane
