#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/scene_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/project_settings.h"
#include "app/core/settings/remote_records.h"
#include "app/maps/hub/background.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/hub/swiper.h"
#include "app/maps/hub/user_interface.h"
#include "app/maps/shared/hand_helper.h"
#include "engine/base/ordered_map.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::SelectionScene {

/// The entry of the hub: a strip of big buttons over an animated background, from which the child opens a map, a
/// theme, the game room or a single game.
class SelectionSceneBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static constexpr float kGlideDelay = 0.25f;
    static constexpr float kGlideSeconds = 2;

    std::shared_ptr<SelectionSceneUISettings> sceneUISettings;
    Ref<SelectionSceneUIManager> userInterfaceManager;
    Ref<ContentManager> contentManager;
    OrderedMap<QuorvaneProjectStatus, std::shared_ptr<BackgroundObjectsSettings>> selectionBackgroundSettings;
    Ref<Camera> sliderCamera;
    std::shared_ptr<AudioClip> audioClipPuling;
    Ref<BackgroundObjectStorage> backgroundObjectStorage;
    Ref<ControllerAnimations> controllerAnimator;
    bool moveMapPath = false;
    /// Handed the buttons that it may tap.
    Ref<Mechanisms::HandHelperBehaviour::HandHelperControllerSelectionScene> handHelper;

    Ref<BootstrapBackgroundObject> bootstrapBackgroundObject;
    Ref<SpawnButtonsSelectionScene> spawnButton;
    Ref<SwiperSelectionScene> swiperSelectionScene;
    std::vector<Ref<SceneObject>> listButtons;
    std::unique_ptr<AdsBannerAspect> adsBannerAspect;
    SelectionSceneSettingsBase settingsBase;

    void InitSystems() override { Initialize(); }
    void StartSystems() override {}

    /// The remote list for the language, else "default", else the list that ships with the app; scenes the hub
    /// cannot show are left out and the path button is always there.
    static std::vector<SceneName> GetListOrderButtons(const SelectionSceneSettings& remote, std::string_view language);
    /// Whether the first-launch glide runs now.
    static bool NeedShowCutScene();

    static void Describe(Type<SelectionSceneBootstrap>& type);

private:
    void Initialize();
    void InitializeBackground();
    void AdaptingSceneWithAdsBanner();
    void CreateButtons(const std::vector<SceneName>& order);
    void InitializeSwiper();
    void CutScene();
    void Update() override;
    /// Draws the strip's mask again when what the slider camera sees has changed since it last drew it.
    void LateUpdate() override;
    void OnDestroyed() override;

    /// All that decides the picture of the strip's mask, as it was when the slider camera last drew it: the values
    /// compared bit for bit, and the values that the renderers and their materials draw with.
    struct MaskSeen {
        std::vector<std::byte> bytes;
        std::vector<PropertyBlock> values;
        /// Something is seen whose picture these do not tell, so that the mask is drawn in every frame.
        bool untold = false;

        friend bool operator==(const MaskSeen&, const MaskSeen&) = default;
    };
    std::optional<MaskSeen> drawnMask_;
};

/// One launch of the automatic test runner.
namespace AutoTest {
struct StructMinigameStart {
    SceneName SceneName = Quorvane::SceneName::Logo;
    std::string Letter;
    std::string GameFlowName;
    TolvaneAppUILang Language{};
    QuorvaneSceneLaunchSource Theme = QuorvaneSceneLaunchSource::None;

    static void Describe(Type<StructMinigameStart>& type);
};
}  // namespace AutoTest

}  // namespace Zelk::Quorvane::Games::SelectionScene
