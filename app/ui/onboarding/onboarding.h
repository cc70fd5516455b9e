#pragma once

#include <optional>
#include <string>

#include "app/core/settings/globals_manager.h"
#include "app/ui/menus/menu_behaviour.h"

namespace Engine {
class Shader;
class Texture;
}  // namespace Engine

namespace Zelk::Quorvane {

namespace Games::MapMain {
class IslandPaginationLinker;
class MapGameRoomButtonBehaviour;
class MapGameUnitBehaviour;
}  // namespace Games::MapMain
using Games::MapMain::IslandPaginationLinker;
using Games::MapMain::MapGameRoomButtonBehaviour;
using Games::MapMain::MapGameUnitBehaviour;

class OnboardMenuManager;
class YouWinHomeButton;

/// Where a tip stands; analytics name it in lower case.
enum class OnboardSource { Game = 0, GameRoom = 1, WinMenu = 2 };

/// The hole's tap area, which works the control under it, or the skip link, which ends the tips.
class OnboardButtonBehaviour final : public Behaviour {
public:
    Ref<MapGameUnitBehaviour> gameUnit;
    Ref<MapGameRoomButtonBehaviour> gameRoomUnit;
    Ref<YouWinHomeButton> youWinUnit;
    std::string onboardSource;

    static void Describe(Type<OnboardButtonBehaviour>& type);
    void Initialize(Ref<Behaviour> unit, OnboardSource source);
    /// A tap, as the pointer gives it.
    void Tap();

private:
    void OnPointerUpAsButton() override { Tap(); }
};

/// Builds and removes the dark fader with its round hole over the control to tap.
class OnboardBehaviour final : public Behaviour {
public:
    static constexpr float kFaderAlpha = 0.6f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHoleRadius = 100;

    std::shared_ptr<Texture> onboardTexture;
    std::string shaderAsset = "Unlit/TintedTextureShader";
    float sizeIndex = 2;
    Ref<SceneObject> fader;

    static void Describe(Type<OnboardBehaviour>& type);
    void SpawnOnboardFader(OnboardSource source, float holeSizeIndex, Vector3 faderPosition, Vector3 targetPosition,
                           Ref<Camera> camera, Ref<Behaviour> buttonBehaviour, bool isSpawnSkipButton);
    void CloseFader();
    void DestroyOnboardFader() { CloseFader(); }

private:
    void SpawnSkipButton(Ref<Camera> camera);
};

/// One tip at a time over the map or the win menu: the screen darkens but for a hole over the control to tap.
class OnboardMenuManager final : public MenuBehaviour {
public:
    static constexpr float kHoleSize = 2;
    static constexpr Vector3 kIconShift{0, 150, 0};
    static constexpr Vector3 kGameRoomShift{0, -400, 0};
    static constexpr float kArrowZ = -71;

    Quorvane::OnboardType onboardType = Quorvane::OnboardType::FlowMinigameTip;
    /// The map arrow's own place while a tip brings it forward; shared by every menu.
    static std::optional<Vector3>& arrowLocalPosition();
    Ref<OnboardBehaviour> onboardBehaviour;
    Ref<IslandPaginationLinker> linker;

    static void Describe(Type<OnboardMenuManager>&) {}

    Quorvane::OnboardType OnboardType() const { return onboardType; }
    void Initialize(Ref<OnboardBehaviour> behaviour);
    using MenuBehaviour::Initialize;
    void ShowMenu(Quorvane::OnboardType type);
    using MenuBehaviour::ShowMenu;
    void HideMenu(bool skipped);
    using MenuBehaviour::HideMenu;
    void CleanUp() override;

private:
    void ShowTip(Quorvane::OnboardType type);
    void BringArrowForward();
    void PutArrowBack();
};

}  // namespace Zelk::Quorvane
