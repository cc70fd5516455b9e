/*
 * Runs the menu that follows a won game: it shows the window after a delay, rolls the star
 * counter, offers the buttons that suit the source and presses one itself if the child does not.
 * Initialize builds a window from the template and keeps it across scene loads; ShowMenu starts a
 * routine that leads to Activate, which fills the window and starts the wait for the automatic
 * press. Taps and that wait both end in Press, which raises ButtonClicked. isActivated admits one
 * win and busy one press, until an unloading scene clears both.
 */
#include "app/ui/win/you_win_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/app.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/services/ad_engine.h"
#include "app/core/services/analytics_events.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/project_settings.h"
#include "app/core/sound/sounds.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/onboarding/onboarding.h"
#include "app/ui/stars/star_counter_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

// Serves both the roll and the amount added to the total, so the last number shown equals the
// number stored.
constexpr int kStarsAWin = YouWinScoreComponent::kStarsAWin;
/// The screen height that the menu's template is laid out for.
constexpr float kReferenceHeight = 768;
constexpr float kDepthBeforeCamera = 50;
constexpr float kOnboardingTipDelay = 1.5f;
/// Where the row below the counter moves when there is no counter.
constexpr float kRowWithoutCounterY = -60.1f;
/// The behaviour that the maps lend for the child's own character.
constexpr const char* kCharacterScenario = "YouWinCharacterScenario";

/// `value` in decimal, with one space in front when it is shorter than `width`.
std::string Padded(int value, std::size_t width) {
    // One space is enough, because a win lengthens the number by one digit at most: 98 at width 3
    // gives " 98", and 7 at width 2 gives " 7".
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(text.begin(), ' ');
    return text;
}

// An empty parent or an index past the last child gives an empty reference, so lookups can be
// nested.
Ref<Transform> ChildOrNone(const Ref<Transform>& parent, int index) {
    return parent && index < parent->ChildCount() ? parent->GetChild(index) : Ref<Transform>();
}

}  // namespace

// --- The star counter ---

void YouWinScoreComponent::Describe(Type<YouWinScoreComponent>& type) {
    type.Field("textDraft", &YouWinScoreComponent::textDraft);
}

// Lays out one label for each character of the current total, padded to the width of the total
// after the win, and starts Roll. An earlier roll is stopped first, as it would go on moving
// labels that are destroyed below.
void YouWinScoreComponent::ShowScore(int starsCount) {
    StopAllRoutines();
    const Ref<Transform> parent = textDraft->transform->Parent();
    // Runs from the end, so a removal does not shift the indices still to come. Child 0 is spared
    // and has to be the draft, which is copied again below.
    for (int index = parent->ChildCount() - 1; index >= 1; --index)
        DestroyImmediate(parent->GetChild(index)->sceneObject);
    digits_.clear();

    const std::string text = Padded(starsCount, std::to_string(starsCount + kStarsAWin).size());
    const float width = textDraft->size.x > 0 ? textDraft->size.x : textDraft->TextBounds().Size().x;
    const float pitch = 0.95f * std::abs(width * textDraft->transform->LocalScale().x);
    const Vector3 rest = textDraft->transform->LocalPosition();
    // Centres the row on the draft: three characters start one pitch to its left, two start half a
    // pitch to its left.
    float x = rest.x - pitch * static_cast<float>(text.size() - 1) / 2;
    for (const char character : text) {
        const Ref<TextLabel> digit = Instantiate(textDraft, transform);
        digit->sceneObject->SetActive(true);
        digit->transform->SetLocalPosition({x, rest.y, rest.z});
        digit->transform->SetLocalScale(Vector3::One());
        digit->text = std::string(1, character);
        digits_.push_back(digit);
        x += pitch;
    }
    // The labels are passed by value, so the suspended routine keeps its own list when digits_ is
    // cleared.
    Run(Roll(starsCount, digits_));
}

std::string YouWinScoreComponent::ShownText() const {
    std::string text;
    for (const Ref<TextLabel>& digit : digits_) text += digit ? digit->text : std::string();
    return text;
}

// Counts up one star at a time in two phases: the places that change slide away, then come in from
// the opposite side with their new characters. The padding matches ShowScore, so an index in the
// text is also an index in digits.
Task YouWinScoreComponent::Roll(int total, std::vector<Ref<TextLabel>> digits) {
    const std::size_t width = std::to_string(total + kStarsAWin).size();
    std::string current = Padded(total, width);
    std::vector<Vector3> rest;
    for (const Ref<TextLabel>& digit : digits) rest.push_back(digit->transform->LocalPosition());
    const Vector3 drop{0, kRollDistance, 0};

    co_await Seconds(1);
    for (int step = 1; step <= kStarsAWin; ++step) {
        const std::string target = Padded(total + step, width);
        std::vector<std::size_t> changing;
        for (std::size_t index = 0; index < digits.size() && index < target.size(); ++index) {
            // From " 98" to " 99" only the last place changes; from " 99" to "100" all three do,
            // the space included.
            if (current[index] != target[index]) changing.push_back(index);
        }
        const auto move = [&](Vector3 from, Vector3 to, float share) {
            for (const std::size_t index : changing) {
                digits[index]->transform->SetLocalPosition(Vector3::Lerp(rest[index] + from, rest[index] + to, share));
            }
        };
        for (float elapsed = 0; elapsed < kPhaseLength; elapsed += Time::Delta()) {
            move({}, -drop, std::clamp(elapsed / kPhaseLength, 0.f, 1.f));
            co_await NextFrame();
        }
        for (const std::size_t index : changing) {
            // The jump and the new character come with no frame between them, so the character is
            // first drawn on the side it enters from.
            digits[index]->transform->SetLocalPosition(rest[index] + drop);
            digits[index]->text = std::string(1, target[index]);
        }
        for (float elapsed = 0; elapsed < kPhaseLength; elapsed += Time::Delta()) {
            move(drop, {}, std::clamp(elapsed / kPhaseLength, 0.f, 1.f));
            co_await NextFrame();
        }
        // The loop ends before its share reaches 1: a phase of 0.2 s with frames of 0.08 s gives
        // 0, 0.4 and 0.8. This closes the remaining gap.
        for (std::size_t index = 0; index < digits.size(); ++index)
            digits[index]->transform->SetLocalPosition(rest[index]);
        current = target;
    }
    for (const Ref<TextLabel>& digit : digits) Tweens::PunchScale(digit->transform, {1.2f, 1.2f, 1}, 0.25f, 0, 0);
}

// --- The button sets ---

void YouWinConstructor::Describe(Type<YouWinConstructor>& type) {
    type.Field("gameRoomButtonsPreset", &YouWinConstructor::gameRoomButtonsPreset)
        .Field("gameFlowButtonsPreset", &YouWinConstructor::gameFlowButtonsPreset);
}

// Game room and custom wins share one set, and an unknown value leaves both sets as they are. The
// game flow's set is applied last, so an object listed in both is visible only for the game flow.
void YouWinConstructor::Setup(YouWinShowSource source) {
    if (source != YouWinShowSource::GameFlow && source != YouWinShowSource::GameRoom &&
        source != YouWinShowSource::Custom) {
        return;
    }
    const bool gameFlow = source == YouWinShowSource::GameFlow;
    for (const Ref<SceneObject>& object : gameRoomButtonsPreset) {
        if (object) object->SetActive(!gameFlow);
    }
    for (const Ref<SceneObject>& object : gameFlowButtonsPreset) {
        if (object) object->SetActive(gameFlow);
    }
}

// --- The buttons ---

void YouWinButton::Tapped() {
    // Has to come before SetBusy, because Press ignores whatever arrives while busy is set; the
    // other way round, the tap itself would be dropped.
    ButtonPressed();
    if (WinMenu) WinMenu->SetBusy(true);
    SetPressed(false);
}

void YouWinButton::SetPressed(bool pressed) {
    if (transform->ChildCount() == 0) return;
    const float scale = pressed ? 0.9f : 1;
    transform->GetChild(0)->SetLocalScale({scale, scale, 1});
}

void YouWinNextButton::Describe(Type<YouWinNextButton>& type) { type.Field("WinMenu", &YouWinNextButton::WinMenu); }
void YouWinNextButton::ButtonPressed() {
    if (WinMenu) WinMenu->NextButtonClicked();
}

void YouWinReloadButton::Describe(Type<YouWinReloadButton>& type) {
    type.Field("WinMenu", &YouWinReloadButton::WinMenu);
}
void YouWinReloadButton::ButtonPressed() {
    if (WinMenu) WinMenu->ReloadButtonClicked();
}

void YouWinHomeButton::Describe(Type<YouWinHomeButton>& type) { type.Field("WinMenu", &YouWinHomeButton::WinMenu); }
void YouWinHomeButton::ButtonPressed() {
    if (WinMenu) WinMenu->HomeButtonClicked();
}

void ParticlesActivation::Describe(Type<ParticlesActivation>& type) {
    type.Field("particles", &ParticlesActivation::particles)
        .Method("ActivateParticle", &ParticlesActivation::ActivateParticle)
        .Method("Log", &ParticlesActivation::Log);
}

// Switches on each direct child with exactly this name and switches none off. The name is logged
// even when no child matches, but not when particles is empty.
void ParticlesActivation::ActivateParticle(const std::string& name) {
    if (!particles) return;
    for (const Ref<Transform>& child : particles->transform->Children()) {
        if (child->sceneObject->name == name) child->sceneObject->SetActive(true);
    }
    ::Engine::Log::Info(name);
}

void ParticlesActivation::Log(int number) { ::Engine::Log::Info(std::to_string(number)); }

// --- The menu ---

void YouWinMenuManager::Describe(Type<YouWinMenuManager>& type) {
    type.Field("youWinMenuSceneObjectAsset", &YouWinMenuManager::youWinMenuSceneObjectAsset)
        .Field("delay", &YouWinMenuManager::delay)
        .Field("busy", &YouWinMenuManager::busy)
        .Field("isActivated", &YouWinMenuManager::isActivated);
}

void YouWinMenuManager::Initialize(Ref<SceneObject> menuTemplate) {
    youWinMenuSceneObjectAsset = menuTemplate;
    Initialize();
}

// Repeated calls add neither a second character nor a second unload listener, and they clear
// isActivated and busy. When the character's type is not registered, the reference stays empty and
// the menu runs without it.
void YouWinMenuManager::Initialize() {
    isActivated = false;
    if (!GetComponent(kCharacterScenario)) {
        if (const TypeInfo* scenario = Types::Find(kCharacterScenario)) AddComponent(*scenario);
    }
    userCharacterScenario = GetComponent<IYouWinCharacterScenario>();
    if (youWinMenuSceneObjectAsset) {
        // The copy is made asleep: awake, its window would sound the fanfare before any game is won.
        const bool templateActive = youWinMenuSceneObjectAsset->ActiveSelf();
        youWinMenuSceneObjectAsset->SetActive(false);
        youWinMenuSceneObject = Instantiate(youWinMenuSceneObjectAsset);
        youWinMenuSceneObjectAsset->SetActive(templateActive);
        youWinMenuSceneObject->name =
            (App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings.ModulesRuntimePrefix : "") +
            "YouWinMenuInstance";
        KeepAcrossSceneLoads(youWinMenuSceneObject);
        youWinMenuSceneObject->SetActive(false);
        const Ref<Transform> first = ChildOrNone(youWinMenuSceneObject->transform, 0);
        animator = first ? first->GetComponent<Animator>() : Ref<Animator>();
        // The window is asleep by now, so inactive children are included; a button without WinMenu
        // would ignore its presses.
        for (const Ref<YouWinButton>& button : youWinMenuSceneObject->GetComponentsInChildren<YouWinButton>(true)) {
            button->WinMenu = this;
        }
        scoreComponent = youWinMenuSceneObject->GetComponentInChildren<YouWinScoreComponent>(true);
        constructor = youWinMenuSceneObject->GetComponentInChildren<YouWinConstructor>(true);
        nextButton = youWinMenuSceneObject->GetComponentInChildren<YouWinNextButton>(true);
    } else {
        ::Engine::Log::Warning("The win menu has no template");
    }
    Initialized = true;
    busy = false;
    if (!unloadedSubscription_)
        unloadedSubscription_ = Scenes::Unloaded().Add(this, &YouWinMenuManager::OnSceneUnloaded);
}

// Further calls are ignored until a scene unloads or Initialize runs again; HideMenu alone does
// not lift that.
void YouWinMenuManager::ShowMenu(YouWinShowSource source, float showDelay) {
    if (isActivated) return;
    isActivated = true;
    delay = showDelay;
    showWinMenuRoutine = Run(ShowWinMenu(source, delay));
}

Task YouWinMenuManager::ShowWinMenu(YouWinShowSource source, float showDelay) {
    // The wait below uses the routine's own parameter, so clearing the field does not shorten it.
    delay = 0;
    co_await Seconds(showDelay);
    App::AdService().AdEngine().HideBanner();
    Activate(source);
    co_await Seconds(kGreetingDelay);
    if (userCharacterScenario) userCharacterScenario->OnYouWinMenuOpened();
    showWinMenuRoutine = {};
}

void YouWinMenuManager::Activate(YouWinShowSource source) {
    // The menu follows only games; a scene without a game's parameters sends nothing.
    if (const auto game =
            QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters())) {
        QuorvaneAnalyticsManager::YouWinOpeningEvent().SendEvent(
            QuorvaneSceneUtilities::GetGameFlowSceneName(game->Scene), game->LaunchSource);
    }
    // The buttons, the placement and the mute are settled while the window is inactive. Waking it
    // starts the fanfare, so a later mute would let it be heard.
    if (constructor) constructor->Setup(source);
    WindowOpened.Raise(*this);
    isActive = true;
    if (!youWinMenuSceneObject) return;
    AdaptToCamera();
    // The fanfare is an effect, which the settings' sound switch silences as it does the others.
    for (const Ref<AudioSource>& fanfare : youWinMenuSceneObject->GetComponentsInChildren<AudioSource>(true)) {
        fanfare->mute = !Sounds::IsOn();
    }
    youWinMenuSceneObject->SetActive(true);
    if (animator) {
        animator->Rebind();
        animator->Play("Start");
    }
    if (scoreComponent) {
        if (QuorvaneGlobalsManager::NeedToCollectStars()) {
            // The total is read before the win is added: with 98 stored, the counter starts at 98
            // and the total becomes 101. Adding at once means that leaving during the roll costs
            // no stars.
            scoreComponent->ShowScore(StarCounterManager::GetStarsCount());
            StarCounterManager::AddStars(kStarsAWin);
        } else {
            const Ref<Transform> parent = scoreComponent->transform->Parent();
            if (parent) parent->sceneObject->SetActive(false);
            scoreComponent->sceneObject->SetActive(false);
            // Goes by order: the third child of the counter's grandparent, then that one's second
            // child. Reordering the template would make this move another object.
            const Ref<Transform> row = ChildOrNone(ChildOrNone(parent ? parent->Parent() : Ref<Transform>(), 2), 1);
            if (row) {
                const Vector3 at = row->LocalPosition();
                row->SetLocalPosition({at.x, kRowWithoutCounterY, at.z});
            }
        }
    }
    waitingForNextClickRoutine = Run(WaitingForNextClick(source, kAutoPressDelay));
}

// Presses for a child who does not: Forward after a game flow win, Reload after the others. When
// the Home tip is due, the routine ends there without an automatic press.
Task YouWinMenuManager::WaitingForNextClick(YouWinShowSource source, float seconds) {
    if (QuorvaneGlobalsManager::GetOnBoardingNeedToShowStatus(OnboardType::YouWinBackButtonTip)) {
        co_await Seconds(kOnboardingTipDelay);
        // The tip points at Home, and the child is left to press it.
        if (const Ref<OnboardMenuManager> onboarding = QuorvaneMenuManager::Onboarding()) {
            onboarding->ShowMenu(OnboardType::YouWinBackButtonTip);
        }
        waitingForNextClickRoutine = {};
        co_return;
    }
    co_await Seconds(seconds);
    // A press during the wait has set busy, and then the animation is skipped as well.
    if (!busy) {
        if (nextButton && nextButton->transform->ChildCount() > 0) {
            Tweens::PunchScale(nextButton->transform->GetChild(0), {-0.2f, -0.2f, 1}, 0.5f, 1, 1);
        }
        if (source == YouWinShowSource::GameFlow) {
            NextButtonClicked();
        } else {
            ReloadButtonClicked();
        }
    }
    waitingForNextClickRoutine = {};
}

void YouWinMenuManager::LateUpdate() {
    if (youWinMenuSceneObject && youWinMenuSceneObject->ActiveSelf()) AdaptToCamera();
}

void YouWinMenuManager::AdaptToCamera() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !youWinMenuSceneObject) return;
    // A camera size of 384 gives 0.5 and 768 gives 1, so the window keeps its share of the view.
    // Its z is the camera's plus 50, for example -950 for a camera at -1000.
    const float scale = camera->orthographicSize / kReferenceHeight;
    youWinMenuSceneObject->transform->SetPosition(camera->transform->Position() + Vector3{0, 0, kDepthBeforeCamera});
    youWinMenuSceneObject->transform->SetLocalScale({scale, scale, 0.1f});
}

void YouWinMenuManager::NextButtonClicked() { Press(AppUIButtonType::Forward); }
void YouWinMenuManager::ReloadButtonClicked() { Press(AppUIButtonType::Reload); }
void YouWinMenuManager::HomeButtonClicked() { Press(AppUIButtonType::Back); }

// The first press wins. busy is set before the listeners are told, so a press made from within a
// listener is dropped.
void YouWinMenuManager::Press(AppUIButtonType type) {
    if (busy) return;
    busy = true;
    ButtonClicked.Raise(*this, AppUIButtonClickedEventArgs(type));
    if (userCharacterScenario) userCharacterScenario->OnYouWinMenuClosed();
}

// The window outlives the scene, so it has to be hidden here, and the cleared flags let the next
// win and its press through.
void YouWinMenuManager::OnSceneUnloaded(const Scene&) {
    busy = false;
    isActivated = false;
    HideMenu();
}

// Also works before the window is up: stopping the routines cancels a show still waiting for its
// delay, as well as the automatic press. WindowClosed is raised in that case too.
void YouWinMenuManager::HideMenu() {
    WindowClosed.Raise(*this);
    isActive = false;
    if (youWinMenuSceneObject) youWinMenuSceneObject->SetActive(false);
    StopAllRoutines();
    showWinMenuRoutine = {};
    waitingForNextClickRoutine = {};
}

void YouWinMenuManager::CleanUp() {
    // The exchange leaves zero behind, so a second call does not remove the listener again.
    if (unloadedSubscription_) Scenes::Unloaded().Remove(std::exchange(unloadedSubscription_, 0));
    if (youWinMenuSceneObject) Destroy(youWinMenuSceneObject);
    Destroy(sceneObject);
}

}  // namespace Zelk::Quorvane
