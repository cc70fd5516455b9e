#include "app/core/language/presentation/renderer_localization.h"

#include <numeric>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {

void AbstractRendererLocalization::Describe(Type<AbstractRendererLocalization>& type) {
    type.Base<Behaviour>().Field("DontDestroy", &AbstractRendererLocalization::DontDestroy);
}

void AbstractRendererLocalization::Start() {
    Setup();
    if (!DontDestroy) {
        Destroy(this);
        return;
    }
    languageChanges_ = ToolKit::AppState::instance()->AppLanguageChanged.Add(
        this, [this](const ToolKit::LanguageChangedEventArgs&) { Setup(); });
}

void AbstractRendererLocalization::OnDestroyed() {
    if (languageChanges_ && ToolKit::AppState::HasInstance()) {
        ToolKit::AppState::instance()->AppLanguageChanged.Remove(*languageChanges_);
    }
}

void AbstractRendererLocalization::Show(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(std::move(material));
}

void RendererOption::Describe(Type<RendererOption>& type) {
    type.Field("meshFilter", &RendererOption::meshFilter).Field("material", &RendererOption::material);
}

void LocalizedRendererOptions::Describe(Type<LocalizedRendererOptions>& type) {
    type.Field("lang", &LocalizedRendererOptions::lang)
        .Field("renderOptions", &LocalizedRendererOptions::renderOptions);
}

void RendererLocalization::Describe(Type<RendererLocalization>& type) {
    type.Base<AbstractRendererLocalization>().Field("rendererLocalizationOptions",
                                                    &RendererLocalization::rendererLocalizationOptions);
}

void RendererLocalization::Setup() {
    if (const RendererOption* options = GetCurrentRenderOptions(QuorvaneGlobalsManager::GetCurrentLaunguage(true))) {
        SetRenderData(*options);
    }
}

const RendererOption* RendererLocalization::GetCurrentRenderOptions(TolvaneAppUILang lang) const {
    for (const LocalizedRendererOptions& entry : rendererLocalizationOptions) {
        if (entry.lang == lang) return &entry.renderOptions;
    }
    return nullptr;
}

void RendererLocalization::SetRenderData(const RendererOption& options) { Show(options.meshFilter, options.material); }

void RendererOptions::Describe(Type<RendererOptions>& type) {
    type.Field("MeshFilters", &RendererOptions::MeshFilters).Field("Materials", &RendererOptions::Materials);
}

void RandomizedRendererLocalization::Describe(Type<RandomizedRendererLocalization>& type) {
    type.Base<AbstractRendererLocalization>().Field(
        "randomizedRendererLocalizationSettings",
        &RandomizedRendererLocalization::randomizedRendererLocalizationSettings);
}

void RandomizedRendererLocalization::Setup() {
    InitializeRandomizer();
    UpdateWinText();
}

void RandomizedRendererLocalization::InitializeRandomizer() {
    language_ = App::GameplayLanguage();
    const RendererOptions& variants = Variants();
    std::vector<int> indices(std::min(variants.MeshFilters.size(), variants.Materials.size()));
    std::iota(indices.begin(), indices.end(), 0);
    randomizer_.emplace(std::move(indices));
}

void RandomizedRendererLocalization::UpdateWinText() {
    if (!randomizer_) InitializeRandomizer();
    SetRenderData(randomizer_->Pop());
}

void RandomizedRendererLocalization::SetRenderData(int index) {
    const RendererOptions& variants = Variants();
    Show(variants.MeshFilters.at(index), variants.Materials.at(index));
}

const RendererOptions& RandomizedRendererLocalization::Variants() const {
    const auto found = randomizedRendererLocalizationSettings.find(language_);
    if (found == randomizedRendererLocalizationSettings.end()) {
        throw KeyNotFoundError(fmt::format("{} has no looks for {}", Path(), EnumName(language_)));
    }
    return found->second;
}

}  // namespace Zelk::Quorvane
