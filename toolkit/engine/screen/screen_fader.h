#pragma once

#include <memory>

#include "toolkit/core/singletons/singletons.h"
#include "toolkit/storage/state/app_config.h"
#include "toolkit/storage/state/app_state.h"

namespace Engine {
class Material;
}

namespace Zelk::ToolKit {

/// Runs one fade of the whole screen at a time, drawn over all that the cameras have drawn, at the end of each frame.
/// Its object is made from the template "UI/TolvScreenFader" and goes with its scene.
class TolvScreenFader final : public Behaviour {
public:
    FadingParams Fading;
    /// Seconds of game time.
    float startTime = 0;
    float endTime = 0;
    float duration = 0;
    Ref<AppState> appState;
    std::shared_ptr<Material> material;

    static void Describe(Type<TolvScreenFader>& type);

    /// Stops whatever runs and fades from the mode's own start. `clearsFlag` has the fade clear the fading flag at its
    /// end or when it is dropped, as for a flag that the request set although the parameters do not ask for it.
    void Fade(const FadingParams& fadingParams, bool clearsFlag = false);
    /// Nothing for an alpha of 0 or less.
    void DrawFullscreenQuad(Color color);
    /// The alpha of the quad drawn at the end of the last frame; 0 if none was.
    float ShownAlpha() const;

private:
    void OnCreated() override;
    void OnDisabled() override;
    Task UpdateFade();

    void ClearFlag();

    float shownAlpha_ = 0;
    int shownFrame_ = -2;
    bool clearsFlag_ = false;
};

/// The one entry to the screen fade. It keeps the fade's parameters, which start as those of the settings; each
/// request changes them for all later ones.
class TolvScreenFaderController final : public GlobalSingletonBehaviour<TolvScreenFaderController> {
public:
    static constexpr const char* kTemplate = "UI/TolvScreenFader";
    static constexpr const char* kRunFadingMessage = "tolv_uiRunFading";

    FadingParams fadingParams;
    Ref<SceneObject> _hFader;

    static void Describe(Type<TolvScreenFaderController>& type);

    /// Fades with these parameters, which replace the stored ones.
    static void Run(const FadingParams& aFadingParams);
    /// Fades in that mode; a positive duration replaces the stored one.
    static void Run(TolvaneAppFadingMode mode, float duration);
    /// Releases the controller. A fade that runs goes on.
    static void Stop();

    void OnFading(TolvaneAppFadingMode fadingMode);

private:
    /// False where there is no fader to run it.
    bool StartFade(TolvaneAppFadingMode fadingMode, bool clearsFlag);
    void DoAwake() override;
    void DoDestroy() override;
};

}  // namespace Zelk::ToolKit
