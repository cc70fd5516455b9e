#pragma once

// The child's own character: a companion that comes into a corner of the view over menus, waves hello, can point at
// something and goes away again. One object of it lives across scenes; its animator's parameters are all it knows of
// its looks.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "app/core/settings/project_settings.h"
#include "app/ui/guide/manual.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::Quorvane::Games::MapMain {

class UserCharacterController;

enum class UserCharacterAlligment { Custom = 0, DownLeft = 1, DownRight = 2, DownCenter = 3, TopRight = 4 };
enum class UserCharacterActionType { Hello = 0, IdleBored = 1, IdleBoredDance = 2, IdleJumps = 3 };

/// Sets the animator's parameters, each by the type of its value.
class UserCharacterAnimatorController final : public Behaviour {
public:
    using Value = std::variant<bool, int, float>;

    Ref<Animator> animator;

    void Initialize();
    void SetParameter(const std::string& name, Value value);
    int GetInteger(const std::string& name) const { return animator ? animator->GetInteger(name) : 0; }
    bool GetBool(const std::string& name) const { return animator && animator->GetBool(name); }
    void Rebind() {
        if (animator) animator->Rebind();
    }
};

/// The clothes, under the child named in the settings.
class UserCharacterModulesController final : public Behaviour {
public:
    Ref<Transform> modulesContainer;

    void Initialize(const UserCharacterSettings& settings);
};

/// Keeps the character in a corner of the camera's view, and there while the camera moves.
class UserCharacterPositioningController final : public Behaviour {
public:
    static constexpr float kUiDepth = 15;  // in front of the near plane when there is no interface container
    static constexpr float kDepthSize = 10;

    struct PositioningStatus {
        UserCharacterAlligment Alligment = UserCharacterAlligment::Custom;
        Ref<Transform> AssignedObject;
        Vector3 Offset;
    };

    PositioningStatus status;
    Vector3 originalSize;

    void Initialize(const UserCharacterSettings& settings);
    void SetAutoPosition(UserCharacterAlligment alligment, bool assignToCamera);
    void Refresh();

private:
    void LateUpdate() override {
        if (status.AssignedObject) Refresh();
    }
};

/// Points a hand at a spot of the world.
class UserCharacterDirectionController final : public Behaviour {
public:
    static constexpr float kPointSeconds = 1.45f;

    Ref<UserCharacterAnimatorController> animatorController;

    void Initialize(Ref<UserCharacterAnimatorController> animator) { animatorController = std::move(animator); }
    void ShowHand(Vector3 targetPosition, float blend, bool loop);
    /// The gesture for a target on that side of a character standing at `position`.
    static int HandOptionFor(float targetX, float characterX, int position);

private:
    Routine pointing_;
};

/// The character's own acts; only the hello does anything.
class UserCharacterActionsController final : public Behaviour {
public:
    static constexpr float kHelloSeconds = 1.5f;

    Ref<UserCharacterAnimatorController> animatorController;

    void Initialize(Ref<UserCharacterAnimatorController> animator) { animatorController = std::move(animator); }
    void PlayAction(UserCharacterActionType type);
    /// The hello's gesture for the place the character stands.
    static int HelloHandOption(int position);

private:
    Task Hello();
    Routine action_;
};

/// Runs the appearances and disappearances one after another, in the order asked for.
class UserCharacterStateController final : public Behaviour {
public:
    static constexpr float kSequenceSeconds = 1;

    std::deque<std::function<Task()>> StatesQueue;
    bool isExecuting = false;
    Routine currentRoutine;
    Ref<UserCharacterAnimatorController> animator;
    Ref<UserCharacterPositioningController> positioningSystem;
    UserCharacterController* owner = nullptr;

    void Initialize(UserCharacterController& controller);
    void Appear(UserCharacterAlligment alligment, bool assignToCamera, bool hello);
    void Disappear();
    void ProcessQueue();

private:
    Task RunSequence(std::function<Task()> sequence);
    Task Appearance(UserCharacterAlligment alligment, bool assignToCamera, bool hello);
    Task Disappearance();
};

class UserCharacterManagerController;

/// The root of the character's template: it adds and starts its six parts.
class UserCharacterController final : public Behaviour {
public:
    Ref<UserCharacterAnimatorController> animator;
    Ref<UserCharacterModulesController> clothModules;
    Ref<UserCharacterPositioningController> positioningSystem;
    Ref<UserCharacterDirectionController> directionSystem;
    Ref<UserCharacterActionsController> actionsSystem;
    Ref<UserCharacterStateController> statesController;
    UserCharacterManagerController* manager = nullptr;
    const UserCharacterSettings* settings = nullptr;

    void Initialize(UserCharacterManagerController& owner, const UserCharacterSettings& characterSettings);
    void Appear(UserCharacterAlligment alligment, bool assignToCamera, bool hello);
    void ShowHand(Vector3 targetPosition, float blend, bool loop);
    void PlayHello();
    bool IsCharacterActive() const;
    void ResetState();
    void Disappear();

    static void Describe(Type<UserCharacterController>& type);
};

/// The one character of the run, made on first use.
class UserCharacterManagerController final : public ToolKit::GlobalSingletonBehaviour<UserCharacterManagerController> {
public:
    Ref<UserCharacterController> userCharacter;
    bool isInitialized = false;

    void ShowCharacter(UserCharacterAlligment alligment, bool assignToCamera);
    void ShowCharacterAndHello(UserCharacterAlligment alligment, bool assignToCamera);
    void ShowCharacterAndHello(UserCharacterAlligment alligment, bool assignToCamera, bool hello);
    void PlayHello();
    void PointHand(Vector3 targetPoint, float blend);
    void HideCharacter();
    void ResetState();
    void CleanUp();

protected:
    void DoAwake() override;
};

/// Shows the character in the win menu's corner, waving, while the project wants it there.
class YouWinCharacterScenario final : public Behaviour, public IYouWinCharacterScenario {
public:
    bool isCharacterEnabled = false;

    void OnYouWinMenuOpened() override;
    void OnYouWinMenuClosed() override;
};

/// Brings the character into the parents' guide once, when its logo has slid away.
class ManualMenuCharacterScenario final : public Behaviour, public IManualMenuCharacterScenario {
public:
    bool isCharacterShowed = false;
    bool isCharacterEnabled = false;

    void Initialize() override;
    void OnLogoSlideEnded() override;
    void OnManualClosed() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
