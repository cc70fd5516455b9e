/*
 * Shows an animated character on the screen, lets it greet and point, and hides it again.
 * Scenarios for the win menu and the manual call the manager, which forwards to the character's
 * controller, and that one hands the work to its components. Appearing and disappearing pass
 * through a queue that runs one sequence at a time; greeting and pointing act at once. The
 * components share one animator, whose POSITION parameter is set on appearing and read back to
 * choose a hand, so the character should appear before it points or greets.
 */
#include "app/maps/character/user_character.h"

#include <cmath>
#include <cstdlib>

#include "app/core/app.h"
#include "engine/base/error.h"
#include "engine/render/camera.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kActive = "ACTIVE";
constexpr const char* kPosition = "POSITION";
constexpr const char* kHandOption = "HAND_OPTION";
constexpr const char* kHello = "HI";
constexpr const char* kPointThat = "POINT_THAT";
constexpr const char* kBlend = "Blend";

// These numbers go to the animator's POSITION parameter and come back as input to both hand
// choices, so a changed value must be followed there too. Custom has no number and throws.
int PositionValue(UserCharacterAlligment alligment) {
    switch (alligment) {
        case UserCharacterAlligment::DownLeft: return -5;
        case UserCharacterAlligment::DownRight: return 5;
        case UserCharacterAlligment::DownCenter: return 0;
        case UserCharacterAlligment::TopRight: return 9;
        case UserCharacterAlligment::Custom: break;
    }
    throw RangeError(fmt::format("The character cannot appear at alignment {}", static_cast<int>(alligment)));
}

/// The world scale that gives the object this size, for its own size at scale 1.
void SetWorldScale(const Ref<Transform>& object, Vector3 scale) {
    // Divides by the parent's world scale on each axis: for a world scale of 3 under a parent
    // scaled by 2, the local scale becomes 1.5. No axis of the parent may have scale 0.
    const Ref<Transform> parent = object->Parent();
    const Vector3 above = parent ? parent->WorldScale() : Vector3::One();
    object->SetLocalScale({scale.x / above.x, scale.y / above.y, scale.z / above.z});
}

}  // namespace

void UserCharacterAnimatorController::Initialize() { animator = GetComponentInChildren<Animator>(true); }

void UserCharacterAnimatorController::SetParameter(const std::string& name, Value value) {
    // A character without an Animator ignores parameters, so callers need not check for one.
    if (!animator) return;
    std::visit(
        [&](auto v) {
            using V = decltype(v);
            // The type held by the variant picks the setter, so callers must pass the type the
            // parameter has: an int for HAND_OPTION, a float for Blend. Whatever is neither bool
            // nor int ends up in SetFloat.
            if constexpr (std::is_same_v<V, bool>) {
                animator->SetBool(name, v);
            } else if constexpr (std::is_same_v<V, int>) {
                animator->SetInteger(name, v);
            } else {
                animator->SetFloat(name, v);
            }
        },
        value);
}

void UserCharacterModulesController::Initialize(const UserCharacterSettings& settings) {
    // An empty name means that the character has no container, and the search is skipped.
    modulesContainer =
        settings.ModulesContainerName.empty() ? Ref<Transform>() : transform->FindDeep(settings.ModulesContainerName);
    if (modulesContainer) modulesContainer->SetLocalPosition(Vector3::Zero());
}

void UserCharacterPositioningController::Initialize(const UserCharacterSettings& settings) {
    status = {};
    originalSize = settings.OriginalSize;
}

void UserCharacterPositioningController::SetAutoPosition(UserCharacterAlligment alligment, bool assignToCamera) {
    // The reset also drops any earlier offset and assigned object, so nothing of the last
    // placement carries over.
    status = {};
    status.Alligment = alligment;
    if (assignToCamera) {
        if (const Ref<Camera> camera = Camera::Main()) status.AssignedObject = camera->transform;
    }
    Refresh();
}

void UserCharacterPositioningController::Refresh() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera there is nothing to measure against, and the character keeps its place
    // and scale.
    if (!camera) return;
    Vector3 target = camera->transform->Position();
    const Ref<SceneObject> container = ToolKit::AppState::instance()->uiContainer();
    // With a UI container the character shares its depth; otherwise it stands a fixed distance
    // beyond the camera's near plane.
    target.z = container ? container->transform->Position().z : target.z + camera->nearClipPlane + kUiDepth;
    const float h = camera->orthographicSize;
    // The orthographic size is half the view's height. A size of 5 at aspect 1.6 gives a view 16
    // wide and 10 high, so with the camera at x 0 and y 0 DownLeft is (-8, -5).
    const Vector3 view{2 * h * camera->Aspect(), 2 * h, kDepthSize};
    Vector3 point = target;
    switch (status.Alligment) {
        case UserCharacterAlligment::DownLeft: point = {target.x - view.x / 2, target.y - view.y / 2, target.z}; break;
        case UserCharacterAlligment::DownRight: point = {target.x + view.x / 2, target.y - view.y / 2, target.z}; break;
        case UserCharacterAlligment::DownCenter: point = {target.x, target.y - view.y / 2, target.z}; break;
        case UserCharacterAlligment::TopRight: point = {target.x + view.x / 2, target.y + view.y / 2, target.z}; break;
        case UserCharacterAlligment::Custom:
            point = {target.x + status.Offset.x, target.y + status.Offset.y, target.z};
            break;
    }
    transform->SetLocalPosition(point);
    // A size that is zero or negative on any axis cannot be divided by, so the scale stays as it
    // was; the position has already been set.
    if (originalSize.x <= 0 || originalSize.y <= 0 || originalSize.z <= 0) return;
    // The smaller ratio keeps the whole character inside the view without distorting it. In a view
    // of 16 by 10, an original size of 20 by 10 gives min(0.8, 1) = 0.8. Depth is scaled on its
    // own.
    const float fit = std::min(view.x / originalSize.x, view.y / originalSize.y);
    SetWorldScale(transform, {fit, fit, view.z / originalSize.z});
}

// The sign tells the side of the target, negative for right or straight ahead, and the size tells
// how far out the character stands. At position 5 a target to the left gives 2 and one to the
// right -2; at position 0 the results are 1 and -1.
int UserCharacterDirectionController::HandOptionFor(float targetX, float characterX, int position) {
    const int n = std::abs(position);
    if (targetX >= characterX) return n < 2 ? -1 : -2;
    return n < 2 ? 1 : 2;
}

void UserCharacterDirectionController::ShowHand(Vector3 targetPosition, float blend, bool loop) {
    if (!animatorController) return;
    animatorController->SetParameter(kHandOption, HandOptionFor(targetPosition.x, transform->Position().x,
                                                                animatorController->GetInteger(kPosition)));
    animatorController->SetParameter(kPointThat, true);
    animatorController->SetParameter(kBlend, blend);
    // A timer left from an earlier call would otherwise end this pointing too soon.
    pointing_.Stop();
    // A looping hand gets no timer: POINT_THAT stays set until something else clears it, such as
    // the disappearance or a later call without loop.
    if (loop) return;
    // The callback holds its own reference and tests it when it fires, because the animator may be
    // gone by then.
    const Ref<UserCharacterAnimatorController> target = animatorController;
    pointing_ = RunAfter(kPointSeconds, [target] {
        if (target) target->SetParameter(kPointThat, false);
    });
}

// Unlike HandOptionFor, this depends on the position alone: -5 gives -2, 0 gives 1, and both 5 and
// 9 give 2. A position not listed gives 0.
int UserCharacterActionsController::HelloHandOption(int position) {
    switch (position) {
        case -5: return -2;
        case -1: return -1;
        case 0:
        case 1: return 1;
        case 5:
        case 9: return 2;
        default: return 0;
    }
}

void UserCharacterActionsController::PlayAction(UserCharacterActionType type) {
    switch (type) {
        case UserCharacterActionType::Hello:
            // A second greeting restarts the first. Left running, the older task would clear HI in
            // the middle of the new one.
            action_.Stop();
            action_ = Run(Hello());
            return;
        case UserCharacterActionType::IdleBored:
        case UserCharacterActionType::IdleBoredDance:
        case UserCharacterActionType::IdleJumps: return;
    }
    throw RangeError(fmt::format("The character has no action {}", static_cast<int>(type)));
}

Task UserCharacterActionsController::Hello() {
    if (!animatorController) co_return;
    // The position is read once, at the start of the greeting, so a later move does not change the
    // hand.
    animatorController->SetParameter(kHandOption, HelloHandOption(animatorController->GetInteger(kPosition)));
    animatorController->SetParameter(kHello, true);
    co_await Seconds(kHelloSeconds);
    animatorController->SetParameter(kHello, false);
}

void UserCharacterStateController::Initialize(UserCharacterController& controller) {
    owner = &controller;
    animator = controller.animator;
    positioningSystem = controller.positioningSystem;
    StatesQueue.clear();
}

void UserCharacterStateController::Appear(UserCharacterAlligment alligment, bool assignToCamera, bool hello) {
    // The result is dropped on purpose: the call makes an alignment without a number throw here,
    // in the caller, before anything is queued.
    PositionValue(alligment);  // only the four corners
    StatesQueue.push_back(
        [this, alligment, assignToCamera, hello] { return Appearance(alligment, assignToCamera, hello); });
    ProcessQueue();
}

void UserCharacterStateController::Disappear() {
    StatesQueue.push_back([this] { return Disappearance(); });
    ProcessQueue();
}

void UserCharacterStateController::ProcessQueue() {
    Log::Info(fmt::format("USER CHARACTER INVOKED PROCESSING: -> {} ; {}",
                          currentRoutine.IsRunning() ? "running" : "none", StatesQueue.size()));
    // The entry being run stays at the front until it ends, so the queue is not empty meanwhile.
    // If Disappear follows Appear at once, the queue holds 2 entries, this line returns, and the
    // disappearance starts when the first sequence has been removed.
    if (isExecuting || StatesQueue.empty()) return;
    isExecuting = true;
    currentRoutine = Behaviour::Run(RunSequence(StatesQueue.front()));
}

// Taken by value so that the coroutine owns its copy and does not depend on the queue's entry
// while it waits.
Task UserCharacterStateController::RunSequence(std::function<Task()> sequence) {
    co_await sequence();
    isExecuting = false;
    // Initialize clears the queue, so the entry that started this sequence may already be gone.
    if (!StatesQueue.empty()) StatesQueue.pop_front();
    currentRoutine = {};
    ProcessQueue();
}

Task UserCharacterStateController::Appearance(UserCharacterAlligment alligment, bool assignToCamera, bool hello) {
    // Placement comes before ACTIVE, so the character is already in its corner when the animator
    // is told to show it.
    if (positioningSystem) positioningSystem->SetAutoPosition(alligment, assignToCamera);
    if (animator) {
        animator->SetParameter(kPosition, PositionValue(alligment));
        animator->SetParameter(kActive, true);
    }
    // Must follow the setting of POSITION, which the greeting reads to choose its hand. The call
    // goes through the manager and comes back to this character's actions.
    if (hello && owner && owner->manager) owner->manager->PlayHello();
    // Keeps the queue busy for this time, so that a waiting disappearance cannot cut the
    // appearance short.
    co_await Seconds(kSequenceSeconds);
}

Task UserCharacterStateController::Disappearance() {
    if (animator) {
        animator->SetParameter(kPointThat, false);
        animator->SetParameter(kActive, false);
    }
    co_await Seconds(kSequenceSeconds);
    // Rebinding comes after the wait, as it would otherwise interrupt the change that clearing
    // ACTIVE has begun.
    if (animator) animator->Rebind();
}

void UserCharacterController::Describe(Type<UserCharacterController>&) {}

void UserCharacterController::Initialize(UserCharacterManagerController& owner,
                                         const UserCharacterSettings& characterSettings) {
    manager = &owner;
    // Only addresses are kept, so the manager and the settings must outlive this controller.
    settings = &characterSettings;
    animator = sceneObject->AddComponent<UserCharacterAnimatorController>();
    clothModules = sceneObject->AddComponent<UserCharacterModulesController>();
    positioningSystem = sceneObject->AddComponent<UserCharacterPositioningController>();
    directionSystem = sceneObject->AddComponent<UserCharacterDirectionController>();
    actionsSystem = sceneObject->AddComponent<UserCharacterActionsController>();
    statesController = sceneObject->AddComponent<UserCharacterStateController>();
    animator->Initialize();
    clothModules->Initialize(*settings);
    positioningSystem->Initialize(*settings);
    directionSystem->Initialize(animator);
    actionsSystem->Initialize(animator);
    // Comes last because it copies the animator and the positioning component from this
    // controller, which must exist by then.
    statesController->Initialize(*this);
}

void UserCharacterController::Appear(UserCharacterAlligment alligment, bool assignToCamera, bool hello) {
    statesController->Appear(alligment, assignToCamera, hello);
}

void UserCharacterController::ShowHand(Vector3 targetPosition, float blend, bool loop) {
    directionSystem->ShowHand(targetPosition, blend, loop);
}

void UserCharacterController::PlayHello() { actionsSystem->PlayAction(UserCharacterActionType::Hello); }

// Follows the animator, not the queue: a waiting appearance does not count yet, and the answer
// turns false as soon as a disappearance begins, before its time has passed.
bool UserCharacterController::IsCharacterActive() const { return animator && animator->GetBool(kActive); }

// Leaves the queue alone, so sequences already waiting still run afterwards.
void UserCharacterController::ResetState() {
    if (animator) animator->Rebind();
}

void UserCharacterController::Disappear() { statesController->Disappear(); }

void UserCharacterManagerController::DoAwake() {
    // Repeated calls build no second character. The flag is set even when settings or template are
    // missing, so that case is not tried again until CleanUp; the manager's calls then do nothing.
    if (isInitialized) return;
    const UserCharacterSettings* settings = App::HasUserCharacterSettings() ? &App::UserCharacterSettings() : nullptr;
    if (settings && settings->CharacterBaseTemplate) {
        const Ref<SceneObject> character = Instantiate(settings->CharacterBaseTemplate, transform);
        // A template that already carries the controller keeps it instead of getting a second one.
        userCharacter = character->GetOrAddComponent<UserCharacterController>();
        userCharacter->Initialize(*this, *settings);
    } else {
        Log::Warning("The app has no character of the child's own");
    }
    isInitialized = true;
}

void UserCharacterManagerController::ShowCharacter(UserCharacterAlligment alligment, bool assignToCamera) {
    ShowCharacterAndHello(alligment, assignToCamera, false);
}

// This form passes false for the greeting, so it has the same effect as ShowCharacter; a greeting
// needs the three-argument form or PlayHello.
void UserCharacterManagerController::ShowCharacterAndHello(UserCharacterAlligment alligment, bool assignToCamera) {
    ShowCharacterAndHello(alligment, assignToCamera, false);
}

void UserCharacterManagerController::ShowCharacterAndHello(UserCharacterAlligment alligment, bool assignToCamera,
                                                           bool hello) {
    if (userCharacter) userCharacter->Appear(alligment, assignToCamera, hello);
}

void UserCharacterManagerController::PlayHello() {
    if (userCharacter) userCharacter->PlayHello();
}

void UserCharacterManagerController::PointHand(Vector3 targetPoint, float blend) {
    // Never loops, so the hand drops by itself after kPointSeconds.
    if (userCharacter) userCharacter->ShowHand(targetPoint, blend, false);
}

void UserCharacterManagerController::HideCharacter() {
    if (userCharacter) userCharacter->Disappear();
}

void UserCharacterManagerController::ResetState() {
    if (userCharacter) userCharacter->ResetState();
}

void UserCharacterManagerController::CleanUp() {
    // Allows a later DoAwake to build the character anew.
    isInitialized = false;
    Release();
}

namespace {

bool ModuleEnabled(QuorvaneModulesStatus QuorvaneModulesSettings::* field) {
    // The check comes first so that the settings are not asked for when the app has none; the
    // module then counts as disabled.
    return App::HasQuorvaneSettings() &&
           App::QuorvaneSettings().modulesSettings.*field == QuorvaneModulesStatus::Enabled;
}

}  // namespace

void YouWinCharacterScenario::OnYouWinMenuOpened() {
    // Read on opening and kept, so that closing acts on the same answer even if the settings
    // change in between.
    isCharacterEnabled = ModuleEnabled(&QuorvaneModulesSettings::CharacterInWinMenu);
    if (!isCharacterEnabled) return;
    const Ref<UserCharacterManagerController> manager = UserCharacterManagerController::instance();
    if (!manager) return;
    manager->ShowCharacter(UserCharacterAlligment::DownRight, true);
    // The greeting does not pass through the queue: it starts now, even if the appearance still
    // waits for an earlier sequence.
    if (manager->userCharacter) manager->userCharacter->PlayHello();
}

void YouWinCharacterScenario::OnYouWinMenuClosed() {
    if (!isCharacterEnabled) return;
    const Ref<UserCharacterManagerController> manager = UserCharacterManagerController::instance();
    if (manager && manager->userCharacter) manager->userCharacter->Disappear();
}

void ManualMenuCharacterScenario::Initialize() {
    isCharacterShowed = false;
    isCharacterEnabled = ModuleEnabled(&QuorvaneModulesSettings::CharacterInTutorial);
}

void ManualMenuCharacterScenario::OnLogoSlideEnded() {
    // The flag lets only the first slide end show the character; Initialize must run again before
    // it can appear another time.
    if (!isCharacterEnabled || isCharacterShowed) return;
    isCharacterShowed = true;
    if (const Ref<UserCharacterManagerController> manager = UserCharacterManagerController::instance())
        manager->ShowCharacterAndHello(UserCharacterAlligment::DownRight, true);
}

void ManualMenuCharacterScenario::OnManualClosed() {
    if (!isCharacterEnabled) return;
    if (const Ref<UserCharacterManagerController> manager = UserCharacterManagerController::instance())
        manager->HideCharacter();
}

}  // namespace Zelk::Quorvane::Games::MapMain
