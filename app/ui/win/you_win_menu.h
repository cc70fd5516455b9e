#pragma once

#include <string>
#include <vector>

#include "app/core/ui/app_ui.h"
#include "app/ui/menus/menu_behaviour.h"
#include "engine/scene/scenes.h"
#include "engine/ui/event_system.h"

namespace Engine {
class Animator;
class TextLabel;
}  // namespace Engine

namespace Zelk::Quorvane {

class YouWinMenuManager;
class YouWinNextButton;

/// The star counter: one text object a digit, cloned from `textDraft`, which roll over one by one.
class YouWinScoreComponent final : public Behaviour {
public:
    /// Seconds that a digit takes to fall out, and again to rise in.
    static constexpr float kPhaseLength = 0.1f;
    /// How far a rolling digit moves, in units.
    static constexpr float kRollDistance = 80;
    /// The stars that a won game adds, which the counter rolls up by.
    static constexpr int kStarsAWin = 3;

    Ref<TextLabel> textDraft;

    static void Describe(Type<YouWinScoreComponent>& type);

    /// Shows `starsCount` and rolls it up by three.
    void ShowScore(int starsCount);
    /// The digits as shown now, left to right.
    std::string ShownText() const;

private:
    Task Roll(int total, std::vector<Ref<TextLabel>> digits);

    std::vector<Ref<TextLabel>> digits_;
};

/// The two sets of buttons: for games of the game room and custom launches, and for those of a learning path.
class YouWinConstructor final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> gameRoomButtonsPreset;
    std::vector<Ref<SceneObject>> gameFlowButtonsPreset;

    static void Describe(Type<YouWinConstructor>& type);
    void Setup(YouWinShowSource source);
};

/// A button of the win menu: a tap presses it, a touch shrinks it. It answers the engine's pointer hooks and interface
/// pointer events alike.
class YouWinButton : public Behaviour, public IPointerHandler {
public:
    Ref<YouWinMenuManager> WinMenu;

    void OnUiPointerClick(const PointerEvent& event) override { Tapped(); }
    void OnUiPointerDown(const PointerEvent& event) override { SetPressed(true); }
    void OnUiPointerExit(const PointerEvent& event) override { SetPressed(false); }
    virtual void ButtonPressed() = 0;

protected:
    void OnPointerDown() override { SetPressed(true); }
    void OnPointerExit() override { SetPressed(false); }
    void OnPointerUpAsButton() override { Tapped(); }

private:
    void Tapped();
    void SetPressed(bool pressed);
};

class YouWinNextButton final : public YouWinButton {
public:
    static void Describe(Type<YouWinNextButton>& type);
    void ButtonPressed() override;
};

class YouWinReloadButton final : public YouWinButton {
public:
    static void Describe(Type<YouWinReloadButton>& type);
    void ButtonPressed() override;
};

class YouWinHomeButton final : public YouWinButton {
public:
    static void Describe(Type<YouWinHomeButton>& type);
    void ButtonPressed() override;
};

/// Bursts of particles that the menu's clips call for by name.
class ParticlesActivation final : public Behaviour {
public:
    Ref<SceneObject> particles;

    static void Describe(Type<ParticlesActivation>& type);
    void ActivateParticle(const std::string& name);
    void Log(int number);
};

/// Shows the child's own character beside the win menu. The maps, which own the character, register a behaviour named
/// "YouWinCharacterScenario" that implements this; the menu adds one to its own object.
class IYouWinCharacterScenario {
public:
    /// The menu has come up: the character comes to the bottom right and says hello, where the project has it.
    virtual void OnYouWinMenuOpened() = 0;
    /// Home, Next or Reload was pressed: a character that came goes away.
    virtual void OnYouWinMenuClosed() = 0;

protected:
    ~IYouWinCharacterScenario() = default;
};

/// The menu that closes every won game. After the game's delay it comes up, rolls the star counter up by three and,
/// six seconds later, presses Next (learning path) or Reload (game room and custom launches) by itself. A press is
/// announced once; the menu hides when the scene is unloaded.
class YouWinMenuManager final : public MenuBehaviour, public IYouWinMenu {
public:
    /// From the moment the menu comes up to its own press.
    static constexpr float kAutoPressDelay = 6;
    /// From the moment it comes up to the greeting.
    static constexpr float kGreetingDelay = 0.75f;

    Ref<SceneObject> youWinMenuSceneObjectAsset;
    Ref<SceneObject> youWinMenuSceneObject;
    Ref<Animator> animator;
    Ref<YouWinScoreComponent> scoreComponent;
    Ref<YouWinConstructor> constructor;
    Routine showWinMenuRoutine;
    Routine waitingForNextClickRoutine;
    float delay = 0;
    bool busy = false;
    Ref<YouWinNextButton> nextButton;
    /// None while no module lends the character.
    Ref<IYouWinCharacterScenario> userCharacterScenario;
    bool isActivated = false;

    static void Describe(Type<YouWinMenuManager>& type);

    void Initialize(Ref<SceneObject> menuTemplate);
    void Initialize() override;
    void ShowMenu(YouWinShowSource source, float delay) override;
    using MenuBehaviour::ShowMenu;
    void NextButtonClicked() override;
    void ReloadButtonClicked() override;
    void HomeButtonClicked() override;
    void SetBusy(bool value) override { busy = value; }
    void HideMenu() override;
    void CleanUp() override;

private:
    void LateUpdate() override;
    void OnSceneUnloaded(const Scene& scene);
    void Press(AppUIButtonType type);
    void Activate(YouWinShowSource source);
    void AdaptToCamera();
    Task ShowWinMenu(YouWinShowSource source, float delay);
    Task WaitingForNextClick(YouWinShowSource source, float seconds);

    SubscriptionId unloadedSubscription_ = 0;
};

}  // namespace Zelk::Quorvane
