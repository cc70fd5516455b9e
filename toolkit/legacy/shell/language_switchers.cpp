/*
 * Swaps textures, meshes, objects, positions or renderers when the interface language changes. The
 * base switcher prepares its subclass, applies the present language and then listens for the app
 * state's language message, which leads to the same OnChangeLangUI. Textures and meshes are loaded
 * by a name built from the folder, the object's name and the language, while the other switchers
 * read dictionaries filled in on the object. The button at the end only sets the app state's
 * language, and the switchers react to the message.
 */
#include "toolkit/legacy/shell/language_switchers.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/storage/state/app_config.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit {
namespace {

using AppConfig::UniLanguage;

std::string DefaultLanguageName() { return AppSettings::instance().ui.defaultLangStr(); }

/// The language's own texture, else the one for every language, else the default language's; `name` becomes the name
/// that was used.
std::shared_ptr<Texture> FindLocalised(const std::string& suffix, std::string& name) {
    std::shared_ptr<Texture> texture = Resources::Find<Texture>(suffix + name);
    if (texture) return texture;
    // For the language none the name is "uni" already, so the same path is not looked up twice.
    if (name != UniLanguage) {
        name = UniLanguage;
        texture = Resources::Find<Texture>(suffix + name);
    }
    if (!texture) {
        name = DefaultLanguageName();
        texture = Resources::Find<Texture>(suffix + name);
    }
    return texture;
}

/// Sets the main texture, which may be none, and the alpha texture of the same name where the material has a slot.
void ApplyTextures(Renderer& renderer, const std::string& suffix, const std::string& name,
                   const std::shared_ptr<Texture>& texture) {
    const std::shared_ptr<Material> material = renderer.OwnMaterial();
    if (!material) return;
    material->SetTexture(PropertyId::MainTexture(), texture);
    // Only the first listed property that the material has is filled. If the alpha texture is
    // missing, the slot is set to none, so that the previous language's alpha does not stay on the
    // new picture.
    for (const char* property : AppConfig::AlphaTextureShaderProperties) {
        if (!material->HasProperty(property)) continue;
        material->SetTexture(property, Resources::Find<Texture>(suffix + name + AppConfig::AlphaTextureSuffix));
        break;
    }
}

}  // namespace

std::string LanguageResourceName(TolvaneAppUILang lang) {
    return lang == TolvaneAppUILang::none ? std::string(UniLanguage) : EnumName(lang);
}

void BaseLangSwitcher::OnCreated() {
    // This has to come first: it builds the paths, the default position and the renderer maps that
    // OnChangeLangUI reads. The present language is then applied by hand, because the listener
    // hears only later changes.
    DoInitAwake();
    OnChangeLangUI(AppState::instance()->currentLang());
    subscription_ = MessageBus::AddListener<TolvaneAppUILang>(AppState::kLanguageMessage, this,
                                                              [this](TolvaneAppUILang lang) { OnChangeLangUI(lang); });
}

void BaseLangSwitcher::OnDestroyed() {
    if (MessageBus::HasListener(AppState::kLanguageMessage)) MessageBus::RemoveListener(subscription_);
}

// Textures.

void TextureLangSwitcher::Describe(Type<TextureLangSwitcher>& type) {
    type.Field("rootLocation", &TextureLangSwitcher::rootLocation)
        .Field("splitPlatform", &TextureLangSwitcher::splitPlatform);
}

void TextureLangSwitcher::DoInitAwake() {
    renderer_ = GetComponent<Renderer>();
    // With the root "UI/Textures", an object named Title and the language name "uni", the full
    // path is "UI/Textures/Title_uni". The split form puts the platform and store folders in front
    // of that.
    suffixTextureUri_ = rootLocation + "/" + Name() + "_";
    if (splitPlatform) {
        suffixTextureUri_ = EnumName(EnumExtensions::Platform()) + "/" +
                            EnumName(PrjSettings::instance().ActivePlatformSettings().AppStore) + "/" +
                            suffixTextureUri_;
    }
}

void TextureLangSwitcher::OnChangeLangUI(TolvaneAppUILang newLang) {
    if (rootLocation.empty()) return;
    std::string name = LanguageResourceName(newLang);
    const std::shared_ptr<Texture> texture = FindLocalised(suffixTextureUri_, name);
    // Without a texture in any of the three places the material keeps the look it has.
    if (!texture) return;
    if (!renderer_) renderer_ = GetComponent<Renderer>();
    if (!renderer_) return;
    ApplyTextures(*renderer_, suffixTextureUri_, name, texture);
}

// Meshes.

void MeshLangSwitcher::Describe(Type<MeshLangSwitcher>& type) {
    type.Field("rootTextureLocation", &MeshLangSwitcher::rootTextureLocation)
        .Field("rootMeshLocation", &MeshLangSwitcher::rootMeshLocation);
}

void MeshLangSwitcher::DoInitAwake() {
    renderer_ = GetComponent<Renderer>();
    suffixTextureUri_ = rootTextureLocation + "/" + Name() + "_";
    suffixMeshUri_ = rootMeshLocation + "/" + Name() + "_";
}

void MeshLangSwitcher::OnChangeLangUI(TolvaneAppUILang newLang) {
    // This one name serves both halves: the language that supplied the mesh is where the texture
    // search begins, which keeps a fallback mesh together with its own texture.
    std::string name = LanguageResourceName(newLang);
    if (!rootMeshLocation.empty()) {
        const auto find = [&](const std::string& language) {
            return Resources::Find<Mesh>(suffixMeshUri_ + language + AppConfig::MeshAssetSuffix);
        };
        std::shared_ptr<Mesh> mesh = find(name);
        if (!mesh) {
            mesh = find(UniLanguage);
            // The name becomes "uni" only when that mesh exists. If it does not, the default
            // language's name is taken even when its mesh is missing too, and the texture search
            // starts from there.
            if (mesh) name = UniLanguage;
        }
        if (!mesh) {
            name = DefaultLanguageName();
            mesh = find(name);
        }
        if (mesh) {
            // Adding the mesh renderer may give the object its first renderer, so the lookup is
            // repeated for the texture step below.
            GetOrAddComponent<MeshRenderer>()->mesh = mesh;
            if (!renderer_) renderer_ = GetComponent<Renderer>();
        }
    }
    if (rootTextureLocation.empty() || !renderer_) return;
    // A missing texture clears the main one.
    const std::shared_ptr<Texture> texture = FindLocalised(suffixTextureUri_, name);
    ApplyTextures(*renderer_, suffixTextureUri_, name, texture);
}

// Objects.

void ObjectLangSwitcher::Describe(Type<ObjectLangSwitcher>& type) {
    type.Field("langObjects", &ObjectLangSwitcher::langObjects).Field("uniMode", &ObjectLangSwitcher::uniMode);
}

void ObjectLangSwitcher::OnChangeLangUI(TolvaneAppUILang newLang) {
    if (langObjects.empty()) return;
    // A language that is already shown is skipped. None is let through because curentLang_ starts
    // as none, and a first call with it would otherwise switch nothing.
    if (newLang != TolvaneAppUILang::none && newLang == curentLang_) return;
    TolvaneAppUILang lang = newLang;
    // A language without an entry is replaced before it is remembered, so curentLang_ holds what
    // is shown rather than what was asked for.
    if (!langObjects.ContainsKey(lang))
        lang = uniMode ? TolvaneAppUILang::none : AppSettings::instance().ui.defaultLang();
    curentLang_ = lang;
    // Everything goes off before one object goes on. An object listed under two languages would
    // otherwise be hidden again by its other entry.
    for (const auto& [key, object] : langObjects) {
        if (object) object->SetActive(false);
    }
    // The entry for none steps in only when the chosen key is absent. A key that is present but
    // holds no object leaves everything hidden.
    if (const Ref<SceneObject>* own = langObjects.Find(curentLang_)) {
        if (*own) (*own)->SetActive(true);
    } else if (const Ref<SceneObject>* any = langObjects.Find(TolvaneAppUILang::none); any && *any) {
        (*any)->SetActive(true);
    }
}

// Positions.

void PositionLangSwitcher::Describe(Type<PositionLangSwitcher>& type) {
    type.Field("localPositions", &PositionLangSwitcher::localPositions);
}

void PositionLangSwitcher::DoInitAwake() {
    // Without an entry for none or for the default language, the place the object has is the default.
    defLocalPosition_ = transform->LocalPosition();
    // The entry for none wins over the default language's, and both win over the place the object
    // has.
    if (const Vector3* any = localPositions.Find(TolvaneAppUILang::none)) {
        defLocalPosition_ = *any;
    } else if (const Vector3* fallback = localPositions.Find(AppState::instance()->defaultLang())) {
        defLocalPosition_ = *fallback;
    }
}

void PositionLangSwitcher::OnChangeLangUI(TolvaneAppUILang newLang) {
    // The default is written into the dictionary for a language without an entry, so the lookup
    // below finds one every time.
    if (!localPositions.ContainsKey(newLang)) localPositions[newLang] = defLocalPosition_;
    transform->SetLocalPosition(localPositions.at(newLang));
}

// Renderers.

void RendererLangSwitcher::Describe(Type<RendererLangSwitcher>& type) {
    type.Field("activateRendererCurrLang", &RendererLangSwitcher::activateRendererCurrLang)
        .Field("deactivateRendererCurrLang", &RendererLangSwitcher::deactivateRendererCurrLang);
}

void RendererLangSwitcher::DoInitAwake() {
    const auto collect = [](const TolvaneAppUILangAndSceneObjectDictionary& objects,
                            std::map<TolvaneAppUILang, Ref<Renderer>>& renderers) {
        for (const auto& [lang, object] : objects) {
            // Empty entries and objects without a renderer are left out. The search is made once,
            // so a renderer added later is not switched.
            if (!object) continue;
            if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) renderers[lang] = renderer;
        }
    };
    collect(activateRendererCurrLang, activateRenderers_);
    collect(deactivateRendererCurrLang, deactivateRenderers_);
}

// The match is exact, with no fallback to none or to the default language. The second list is
// applied last and therefore decides for a renderer that stands in both.
void RendererLangSwitcher::OnChangeLangUI(TolvaneAppUILang newLang) {
    for (const auto& [lang, renderer] : activateRenderers_) {
        if (renderer) renderer->SetEnabled(lang == newLang);
    }
    for (const auto& [lang, renderer] : deactivateRenderers_) {
        if (renderer) renderer->SetEnabled(lang != newLang);
    }
}

// The button.

void SelectLangButton::Describe(Type<SelectLangButton>& type) {
    type.Base<StandardMenus::Widgets::ButtonWidget>().Field("lang", &SelectLangButton::lang);
}

void SelectLangButton::DoAwake() { appState_ = AppState::instance(); }

bool SelectLangButton::DoBreakTouch() {
    // The base button's own reasons to refuse a touch come first.
    if (ButtonWidget::DoBreakTouch()) return true;
    return appState_ && appState_->currentLang() == lang;
}

void SelectLangButton::DoTouch() {
    if (appState_) appState_->SetCurrentLang(lang);
}

}  // namespace Zelk::ToolKit
