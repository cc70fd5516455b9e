#pragma once

// Behaviours that give an object another look for each interface language, and a button that picks the language.
// Each applies the present language when it is created and follows every change that the app state announces.

#include <map>
#include <memory>
#include <string>

#include "engine/base/messages/message_bus.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"
#include "toolkit/menus/widgets/button_widget.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {

using TolvaneAppUILangAndSceneObjectDictionary = SerializableDictionaryBase<TolvaneAppUILang, Ref<SceneObject>>;
using TolvaneAppUILangAndVector3Dictionary = SerializableDictionaryBase<TolvaneAppUILang, Vector3>;

/// The name that a language's resources carry: its enum name, and "uni" for none.
std::string LanguageResourceName(TolvaneAppUILang lang);

class BaseLangSwitcher : public Behaviour {
public:
    virtual void OnChangeLangUI(TolvaneAppUILang newLang) {}

protected:
    virtual void DoInitAwake() {}

    void OnCreated() override;
    void OnDestroyed() override;

private:
    MessageBus::Subscription subscription_;
};

/// Takes the texture, and the alpha texture, named after its object and the language, or else the "uni" one, or else
/// the default language's.
class TextureLangSwitcher : public BaseLangSwitcher {
public:
    std::string rootLocation = "UI/Textures";
    /// Puts the platform's and the store's names before it.
    bool splitPlatform = false;

    static void Describe(Type<TextureLangSwitcher>& type);

    void OnChangeLangUI(TolvaneAppUILang newLang) override;

protected:
    void DoInitAwake() override;

private:
    Ref<Renderer> renderer_;
    std::string suffixTextureUri_;
};

/// Takes a mesh as the texture switcher takes a texture, and then the textures under the name that the mesh used.
class MeshLangSwitcher : public BaseLangSwitcher {
public:
    std::string rootTextureLocation = "UI/Textures";
    std::string rootMeshLocation = "UI/Meshes";

    static void Describe(Type<MeshLangSwitcher>& type);

    void OnChangeLangUI(TolvaneAppUILang newLang) override;

protected:
    void DoInitAwake() override;

private:
    std::string suffixTextureUri_;
    std::string suffixMeshUri_;
    Ref<Renderer> renderer_;
};

/// Shows the object listed for the language.
class ObjectLangSwitcher : public BaseLangSwitcher {
public:
    TolvaneAppUILangAndSceneObjectDictionary langObjects;
    /// A language without an entry shows the entry for none rather than the default language's.
    bool uniMode = false;

    static void Describe(Type<ObjectLangSwitcher>& type);

    void OnChangeLangUI(TolvaneAppUILang newLang) override;

private:
    TolvaneAppUILang curentLang_ = TolvaneAppUILang::none;
};

/// Moves its object to the place listed for the language.
class PositionLangSwitcher : public BaseLangSwitcher {
public:
    TolvaneAppUILangAndVector3Dictionary localPositions;

    static void Describe(Type<PositionLangSwitcher>& type);

    void OnChangeLangUI(TolvaneAppUILang newLang) override;

protected:
    void DoInitAwake() override;

private:
    Vector3 defLocalPosition_;
};

/// Switches renderers on for their language, or off for it.
class RendererLangSwitcher : public BaseLangSwitcher {
public:
    TolvaneAppUILangAndSceneObjectDictionary activateRendererCurrLang;
    TolvaneAppUILangAndSceneObjectDictionary deactivateRendererCurrLang;

    static void Describe(Type<RendererLangSwitcher>& type);

    void OnChangeLangUI(TolvaneAppUILang newLang) override;

protected:
    void DoInitAwake() override;

private:
    std::map<TolvaneAppUILang, Ref<Renderer>> activateRenderers_;
    std::map<TolvaneAppUILang, Ref<Renderer>> deactivateRenderers_;
};

/// A button that chooses its language; it ignores touches while that is the language already.
class SelectLangButton : public StandardMenus::Widgets::ButtonWidget {
public:
    TolvaneAppUILang lang = TolvaneAppUILang::none;

    static void Describe(Type<SelectLangButton>& type);

protected:
    void DoAwake() override;
    bool DoBreakTouch() override;
    void DoTouch() override;

private:
    Ref<AppState> appState_;
};

}  // namespace Zelk::ToolKit
