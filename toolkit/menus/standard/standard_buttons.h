#pragma once

#include <memory>
#include <string>

#include "toolkit/core/serialization/serializable_dictionary.h"
#include "toolkit/menus/widgets/button_widget.h"
#include "toolkit/storage/state/app_state.h"

namespace Engine {
class AudioSource;
class Renderer;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::StandardMenus::Widgets::Standard {

/// Opens an address, behind the parental gate unless its settings say otherwise. Each open is counted.
class BaseOpenUrlButton : public ButtonWidget {
public:
    bool ignoreLockWidget = false;

    static void Describe(Type<BaseOpenUrlButton>& type);
    /// Empty opens nothing.
    virtual std::string GetUri() { return {}; }

protected:
    bool DoBreakTouch() override;
    void DoTouch() override;
};

/// An address for each platform, or one for all.
class UriOpenButton final : public BaseOpenUrlButton {
public:
    std::string defaultUri;
    SerializableDictionaryBase<TolvaneAppPlatform, std::string> _uri;

    static void Describe(Type<UriOpenButton>& type);
    /// Fills in the platforms that have no address of their own.
    SerializableDictionaryBase<TolvaneAppPlatform, std::string>& uri();
    std::string GetUri() override;
};

/// The maker's home page.
class UrlHomeButton final : public BaseOpenUrlButton {
public:
    static void Describe(Type<UrlHomeButton>& type) { type.Base<BaseOpenUrlButton>(); }
    std::string GetUri() override;
};

/// The support mail.
class SupportButton final : public BaseOpenUrlButton {
public:
    static void Describe(Type<SupportButton>& type) { type.Base<BaseOpenUrlButton>(); }
    std::string GetUri() override;
};

/// Opens the information view for parents, in the current language.
class InfoButton final : public ButtonWidget {
public:
    struct InfoButtonSettings {
        bool customInfoUIView = true;
        TolvaneAppUIViewMode infoUIViewMode = TolvaneAppUIViewMode::InfoView;
        SerializableDictionaryBase<TolvaneAppUILang, std::string> _uriPrefabs;
        Ref<SceneObject> parentUIView;
        float fadingOutTime = 0.5f;
        float fadingInTime = 0.5f;

        static void Describe(Type<InfoButtonSettings>& type);
        SerializableDictionaryBase<TolvaneAppUILang, std::string>& UriPrefabs();
    };

    static constexpr const char* kCreateUIViewMessage = "tolv_cpCreateUIView";

    InfoButtonSettings infoSettings;

    static void Describe(Type<InfoButton>& type);

protected:
    void DoStart() override;
    bool DoBreakTouch() override;
    void DoTouch() override;
    void DoDestroy() override;

private:
    void OnCloseUIView(TolvaneAppUIViewMode mode);
    Task FadeAndOpen();
    void CreateView();
};

/// Switches a background tune on and off; the choice is kept.
class AudioModeButton final : public ButtonWidget {
public:
    std::string uriAudioObject;
    float delayStartAudio = 0.5f;
    /// After a longer pause the tune starts again from its beginning.
    float pauseTimeWait = 15;
    std::shared_ptr<Texture> off;
    std::shared_ptr<Texture> on;
    int _mode = 1;
    Ref<Renderer> _widgetRenderer;

    static void Describe(Type<AudioModeButton>& type);
    /// The tune of every such button.
    static Ref<AudioSource>& SharedAudio();
    bool PreparedAudio() const;

protected:
    void DoStart() override;
    bool DoBreakTouch() override;
    void DoTouch() override;

private:
    void ShowMode();
    Task PlayLater(float seconds);
};

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::Standard
