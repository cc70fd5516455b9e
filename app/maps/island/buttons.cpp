/*
 * Runs the island map's corner buttons, star counter, fade cover, undersea decoration and stage
 * bounce. A button's Initialize picks a visual and calls Place, which works out a resting and a
 * hidden position from the camera's view and leaves the button hidden with its collider off;
 * ShowButton and HideButton then slide between the two. A press squeezes the visual, and a release
 * on the button restores it and calls DoAction. The fader and the stage bounce run as coroutines,
 * while the aquarium is built once from the island's ground pieces.
 */
#include "app/maps/island/buttons.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/sounds.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/island/island.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/units.h"
#include "app/maps/island/visualizer.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/stars/star_counter_manager.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/menus/parental_gate/parental_gate.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kSlideSeconds = 0.25f;
constexpr float kScaleSeconds = 0.5f;
constexpr float kHiddenScale = 1.25f;
// Views wider than 2:1 get their corner controls moved 150 units further in from the side edges.
constexpr float kWideAspect = 2;
constexpr const char* kGateDesign = "standard";

// Half the height of the view and its width-to-height ratio. The half width is h * aspect, so the
// defaults give 768 * 4 / 3 = 1024, and the right edge lies at x = 1024 when the view is centred
// on zero. The defaults apply when there is no main camera.
struct View {
    float h = 768;
    float aspect = 4.f / 3;
};

View TheView() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? View{camera->orthographicSize, camera->Aspect()} : View{};
}

// Falls back to a default-constructed set while the app has no settings, so callers can read
// fields without a check. The fallback is static because a reference to it is returned.
const QuorvaneModulesSettings& Modules() {
    static const QuorvaneModulesSettings none;
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings : none;
}

}  // namespace

// Squeezes from defaultButtonScale and not from the current scale, so repeated presses do not
// shrink the button further. Killing the running tweens first keeps an earlier scale or slide from
// working against this one.
void MapMainButtonBehaviour::PushButton() {
    if (!buttonSceneObject) return;
    Tweens::Kill(buttonSceneObject->transform);
    Tweens::Scale(buttonSceneObject->transform, {kSqueeze * defaultButtonScale.x, kSqueeze * defaultButtonScale.y, 1},
                  kSqueezeSeconds);
}

void MapMainButtonBehaviour::ReleaseButton() {
    if (!buttonSceneObject) return;
    Tweens::Kill(buttonSceneObject->transform);
    Tweens::Scale(buttonSceneObject->transform, defaultButtonScale, kReleaseSeconds).SetEase(Ease::OutBack);
}

// Jumps to the hidden position without a tween. The collider has to go off as well, since it
// belongs to this object and does not move with the visual.
void MapMainButtonBehaviour::RemoveFromScreen() {
    if (buttonSceneObject) buttonSceneObject->transform->SetLocalPosition(hidePosition);
    if (boxCollider) boxCollider->SetEnabled(false);
}

void MapMainButtonBehaviour::OnPointerDown() {
    Sounds::PlayClick();
    PushButton();
}

// Sets the flag that tells a following OnPointerExit that the press ended as a tap. The scale is
// restored at once, not tweened, because DoAction may start a slide that kills the visual's tweens
// and would leave it squeezed.
void MapMainButtonBehaviour::OnPointerUpAsButton() {
    tapped = true;
    if (buttonSceneObject) {
        Tweens::Kill(buttonSceneObject->transform);
        buttonSceneObject->transform->SetLocalScale(defaultButtonScale);
    }
    DoAction();
}

// Leaving without a tap cancels the press: the menu lock is lifted and the visual springs back.
// After a tap only the flag is cleared, so a lock taken by DoAction stays in force.
void MapMainButtonBehaviour::OnPointerExit() {
    if (!tapped) {
        MainMapManager::LockInput(LockScene::Menu, false);
        ReleaseButton();
    }
    tapped = false;
}

// Moves only y, as the hidden position lies straight above the resting one. The collider stays off
// until the move ends, so a button still on its way cannot be tapped.
void MapMainButtonBehaviour::SlideIn(Vector3 scale) {
    if (!buttonSceneObject) return;
    if (boxCollider) boxCollider->SetEnabled(false);
    const Ref<Transform> visual = buttonSceneObject->transform;
    Tweens::Kill(visual);
    Tweens::Scale(visual, scale, kScaleSeconds);
    // The callback holds its own reference and tests it, because the collider may be gone by the
    // time the tween completes.
    const Ref<BoxCollider2D> box = boxCollider;
    Tweens::LocalMoveY(visual, buttonPosition.y, kSlideSeconds).SetEase(Ease::OutBack).OnComplete([box] {
        if (box) box->SetEnabled(true);
    });
}

// Turns the collider off before the move starts, so a button on its way out takes no more taps.
// Killing the tweens also stops a SlideIn that is still under way, and the visual leaves from
// wherever it had got to.
void MapMainButtonBehaviour::SlideOut() {
    if (!buttonSceneObject) return;
    if (boxCollider) boxCollider->SetEnabled(false);
    const Ref<Transform> visual = buttonSceneObject->transform;
    Tweens::Kill(visual);
    Tweens::LocalMoveY(visual, hidePosition.y, kSlideSeconds).SetEase(Ease::InBack);
    Tweens::Scale(visual, kHiddenScale, kScaleSeconds);
}

// Fixes the geometry that the slides rely on, so it must run before the first SlideIn. With
// localPosition (929, 633) and hideRise 250 the visual rests at y = 633 and hides at y = 883,
// above a view whose top edge is at 768.
void MapMainButtonBehaviour::Place(Vector3 localPosition, Vector2 colliderSize, float hideRise) {
    if (!buttonSceneObject) return;
    buttonSceneObject->transform->SetParent(transform, false);
    // Read after the reparenting, as this is the scale that presses and releases return to.
    defaultButtonScale = buttonSceneObject->transform->LocalScale();
    buttonSceneObject->transform->SetLocalPosition(localPosition);
    buttonPosition = localPosition;
    hidePosition = {localPosition.x, localPosition.y + hideRise, localPosition.z};
    // A zero size leaves boxCollider as the caller set it. Otherwise the box is put on this object
    // and offset to the resting place, where it stays while the visual slides.
    if (colliderSize.x > 0) {
        boxCollider = GetOrAddComponent<BoxCollider2D>();
        boxCollider->size = colliderSize;
        boxCollider->offset = {localPosition.x, localPosition.y};
    }
    RemoveFromScreen();
}

void MapSettingsButtonBehaviour::Describe(Type<MapSettingsButtonBehaviour>& type) {
    type.Field("SettingsButtonSceneObject", &MapSettingsButtonBehaviour::SettingsButtonSceneObject);
}

// With the Platform type the map has no settings button of its own; Initialize, the slides and
// DoAction all do nothing then.
bool MapSettingsButtonBehaviour::Enabled() const {
    return Modules().SettingsMenuType != QuorvaneProjectStatus::Platform;
}

void MapSettingsButtonBehaviour::Initialize() {
    if (!Enabled()) return;
    buttonSceneObject = SettingsButtonSceneObject;
    const View view = TheView();
    // In the default 1024 by 768 half view the button rests at x = 1024 - 95 = 929 and y = 768 -
    // 135 = 633. A view wider than 2:1 uses 245 in place of 95.
    const float inset = view.aspect > kWideAspect ? -245.f : -95.f;
    Place({view.h * view.aspect + inset, view.h - 135, 0}, {200, 200}, 250);
}

void MapSettingsButtonBehaviour::ShowButton() {
    if (Enabled()) SlideIn(Vector3::One());
}

void MapSettingsButtonBehaviour::HideButton() {
    if (Enabled()) SlideOut();
}

// Locks input before asking for the parental gate. Its first callback opens the settings and
// leaves the lock on, or restarts the interface if there is no settings menu; its second lifts the
// lock.
void MapSettingsButtonBehaviour::DoAction() {
    if (!Enabled()) return;
    MainMapManager::LockInput(true);
    // A gate that cannot show counts as closed, so that the map never stays locked.
    const bool shown = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService().Show(
        kGateDesign,
        [](const auto&) {
            if (const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu()) {
                menu->ShowMenu();
            } else {
                MainMapManager::StartUI();
            }
        },
        [](const auto&) { MainMapManager::LockInput(false); });
    if (!shown) MainMapManager::LockInput(false);
}

void MapGameRoomButtonBehaviour::Describe(Type<MapGameRoomButtonBehaviour>& type) {
    type.Field("GameRoomButtonBehaviour", &MapGameRoomButtonBehaviour::GameRoomButtonBehaviour)
        .Field("buttonScale", &MapGameRoomButtonBehaviour::buttonScale);
}

// Needs a collider from the scene, whose size is kept. If the button is not wanted, isInitialized
// stays false, which turns the slides and DoAction into no-ops.
void MapGameRoomButtonBehaviour::Initialize() {
    boxCollider = GetComponent<BoxCollider2D>();
    // With the hub on, the game room is reached from there.
    if (QuorvaneRemoteManager::GetSelectionScenePreferences().Enabled || !GameRoomButtonBehaviour) {
        if (boxCollider) boxCollider->SetEnabled(false);
        if (GameRoomButtonBehaviour) GameRoomButtonBehaviour->SetActive(false);
        return;
    }
    buttonSceneObject = GameRoomButtonBehaviour;
    const View view = TheView();
    // Leaves room for the settings button in the corner when that is Standalone. In the default
    // view this gives x = 1024 - 350 = 674, against 1024 - 165 = 859 for the other types.
    float b = Modules().SettingsMenuType == QuorvaneProjectStatus::Standalone ? -350.f : -165.f;
    if (view.aspect > kWideAspect) b -= 150;
    const Vector3 at{view.h * view.aspect + b, view.h - 129, 0};
    Place(at, {}, 400);
    buttonSceneObject->transform->SetLocalScale(buttonScale);
    if (boxCollider) {
        // The scene's collider sits on this object: it is moved onto the visual, not left in the middle of the view.
        boxCollider->offset = {at.x, at.y};
        boxCollider->SetEnabled(false);
    }
    isInitialized = true;
}

void MapGameRoomButtonBehaviour::ShowButton() {
    if (isInitialized) SlideIn(buttonScale);
}

void MapGameRoomButtonBehaviour::HideButton() {
    if (isInitialized) SlideOut();
}

// Clears the map's controls away before opening the game room, and StartUI brings the interface
// back when its window closes. If there is no game room manager, StartUI is called straight away
// so that the map is not left locked.
void MapGameRoomButtonBehaviour::DoAction() {
    if (!isInitialized) return;
    MainMapManager::LockInput(LockScene::GameRoom, true);
    MainMapManager::HideButtons();
    MainMapManager::HidePagination();
    const Ref<GameRoomManager> gameRoom = GameRoomManager::Instance();
    if (!gameRoom) return MainMapManager::StartUI();
    // Removing this button's earlier handler first keeps a second visit from adding another one,
    // so StartUI runs once per closing.
    gameRoom->WindowClosed.RemoveAll(this);
    gameRoom->WindowClosed.Add(this, [](MenuBehaviour&) { MainMapManager::StartUI(); });
    gameRoom->ShowMenu(QuorvaneSceneLaunchSource::LineMenu);
}

void ButtonVisual::Describe(Type<ButtonVisual>& type) {
    type.Field("ButtonSceneObject", &ButtonVisual::ButtonSceneObject)
        .Field("ButtonOffset", &ButtonVisual::ButtonOffset)
        .Field("ColliderSize", &ButtonVisual::ColliderSize);
}

void MapExitButtonVisualSettings::Describe(Type<MapExitButtonVisualSettings>& type) {
    type.Field("SmallUnicornButton", &MapExitButtonVisualSettings::SmallUnicornButton)
        .Field("BigUnicornButton", &MapExitButtonVisualSettings::BigUnicornButton)
        .Field("DefaultBackButton", &MapExitButtonVisualSettings::DefaultBackButton)
        .Field("PlatformBackButton", &MapExitButtonVisualSettings::PlatformBackButton);
}

void MapExitButtonBehaviour::Describe(Type<MapExitButtonBehaviour>& type) {
    type.Field("ButtonsVisualSettings", &MapExitButtonBehaviour::ButtonsVisualSettings);
}

// Needs all three: the Standalone exit type, the selection scene built into the project and the
// same scene enabled in the remote preferences.
bool MapExitButtonBehaviour::IsStandaloneEnabled() const {
    return Modules().ExitButtonType == QuorvaneProjectStatus::Standalone && Modules().EnableSelectionScene &&
           QuorvaneRemoteManager::GetSelectionScenePreferences().Enabled;
}

bool MapExitButtonBehaviour::IsPlatformEnabled() const {
    return Modules().ExitButtonType == QuorvaneProjectStatus::Platform;
}

// Chooses one of four looks. The Platform look is the default; for a standalone exit, SceneOrder 0
// takes the default back button, and other orders take the big or small unicorn as the remote
// preference says.
void MapExitButtonBehaviour::Initialize() {
    if (!IsButtonEnabled()) return;
    const SelectionSceneSettings remote = QuorvaneRemoteManager::GetSelectionScenePreferences();
    const MapExitButtonVisualSettings& looks = ButtonsVisualSettings;
    const ButtonVisual* visual = &looks.PlatformBackButton;
    if (IsStandaloneEnabled()) {
        visual = remote.SceneOrder == 0 ? &looks.DefaultBackButton
                 : remote.BackToSelectionSceneButton == BackToSelectionSceneButtonType::BigUnicorn
                     ? &looks.BigUnicornButton
                     : &looks.SmallUnicornButton;
    }
    for (const ButtonVisual* look :
         {&looks.SmallUnicornButton, &looks.BigUnicornButton, &looks.DefaultBackButton, &looks.PlatformBackButton}) {
        if (look->ButtonSceneObject && look != visual) look->ButtonSceneObject->SetActive(false);
    }
    exitButtonSceneObject = visual->ButtonSceneObject;
    buttonSceneObject = exitButtonSceneObject;
    if (!buttonSceneObject) return;
    // Activated after the other looks are switched off, so an object shared by two looks still
    // ends up active.
    buttonSceneObject->SetActive(true);
    const View view = TheView();
    // The offset counts from the upper-left corner. An offset x of 100 gives 100 - 1024 = -924 in
    // the default view; at aspect 2.1 it gives 100 + 150 - 1612.8 = -1362.8.
    const float x = visual->ButtonOffset.x + (view.aspect > kWideAspect ? 150.f : 0.f);
    Place({x - view.h * view.aspect, visual->ButtonOffset.y + view.h, 0}, visual->ColliderSize, 350);
}

void MapExitButtonBehaviour::ShowButton() {
    if (IsButtonEnabled()) SlideIn(Vector3::One());
}

void MapExitButtonBehaviour::HideButton() {
    if (IsButtonEnabled()) SlideOut();
}

// Goes back to the selection scene when the project has one, telling it that the player came from
// the main map; otherwise it loads the clean-up scene.
void MapExitButtonBehaviour::DoAction() {
    if (!IsButtonEnabled()) return;
    if (Modules().EnableSelectionScene) {
        return App::Navigator().LoadScene(std::make_shared<SelectionSceneParameters>(SceneName::DefaultMainMap));
    }
    App::Navigator().LoadScene(std::make_shared<CleanUpSceneParameters>());
}

// The Escape key goes straight to DoAction, without the click sound or the squeeze of a press.
void MapExitButtonBehaviour::Update() {
    if (Input::GetKeyUp(Key::Escape)) DoAction();
}

void MapStarCounterBehaviour::Describe(Type<MapStarCounterBehaviour>& type) {
    type.Field("StarCounter", &MapStarCounterBehaviour::StarCounter);
}

// Distance of the counter from the left edge. It is 15 only for a standalone exit without a
// selection scene, and 250 otherwise; a view wider than 2:1 adds 150, giving 165 or 400.
float MapStarCounterBehaviour::Inset(bool exitStandalone, bool selectionScene, float aspect) {
    float x = 250;
    if (exitStandalone) x = selectionScene ? 250.f : 15.f;
    if (aspect > kWideAspect) x += 150;
    return x;
}

// Splits the placement in two: the holder carries the position on the screen, and the counter
// moves inside it between its resting and hidden places. It ends hidden, 250 units up, until
// ShowButton is called.
void MapStarCounterBehaviour::Initialize() {
    if (!StarCounter) return;
    const View view = TheView();
    const float x0 = Inset(Modules().ExitButtonType == QuorvaneProjectStatus::Standalone,
                           Modules().EnableSelectionScene, view.aspect);
    starCounterHolder = SceneObject::Create("starCounterHolder", transform);
    StarCounter->transform->SetParent(starCounterHolder->transform, false);
    const std::string text = std::to_string(StarCounterManager::GetStarsCount());
    if (const Ref<Transform> holder = StarCounter->transform->FindDeep("textHolder")) {
        if (const Ref<TextLabel> label = holder->GetComponentInChildren<TextLabel>(true)) label->text = text;
    }
    // Counts of 1000 and more have four digits, so the counter is widened before its label is
    // measured below.
    if (text.size() > 3) StarCounter->transform->SetLocalScale({1.4f, 1, 1});
    float labelWidth = 0;
    if (const Ref<Transform> label = StarCounter->transform->FindDeep("StarCounterLabel")) {
        if (const Ref<MeshRenderer> renderer = label->GetComponent<MeshRenderer>())
            labelWidth = renderer->WorldBounds().Size().x;
    }
    StarCounter->transform->SetLocalPosition({labelWidth, 0, 1});
    starCounterHolder->transform->SetLocalPosition({x0 - view.h * view.aspect, view.h - 120, 0});
    buttonPosition = StarCounter->transform->LocalPosition();
    hidePosition = {buttonPosition.x, buttonPosition.y + 250, buttonPosition.z};
    StarCounter->transform->SetLocalPosition(hidePosition);
    SendStarCountEvent();
}

// When stars are not collected, neither this nor HideButton moves the counter, which then stays
// where Initialize hid it.
void MapStarCounterBehaviour::ShowButton() {
    if (!StarCounter || !QuorvaneGlobalsManager::NeedToCollectStars()) return;
    const Ref<Transform> counter = StarCounter->transform;
    Tweens::Kill(counter);
    Tweens::Scale(counter, 1.f, kScaleSeconds);
    Tweens::LocalMoveY(counter, buttonPosition.y, kSlideSeconds).SetEase(Ease::OutBack);
}

void MapStarCounterBehaviour::HideButton() {
    if (!StarCounter || !QuorvaneGlobalsManager::NeedToCollectStars()) return;
    const Ref<Transform> counter = StarCounter->transform;
    Tweens::Kill(counter);
    Tweens::Scale(counter, kHiddenScale, kScaleSeconds);
    Tweens::LocalMoveY(counter, hidePosition.y, kSlideSeconds).SetEase(Ease::InBack);
}

void MapStarCounterBehaviour::SendStarCountEvent() {
    if (!QuorvaneGlobalsManager::IsStarCountEventAlreadySent()) QuorvaneGlobalsManager::SetStarCountEventSent();
}

void MainMapFaderBehaviour::Describe(Type<MainMapFaderBehaviour>& type) {
    type.Field("faderSceneObject", &MainMapFaderBehaviour::faderSceneObject)
        .Field("faderMaterial", &MainMapFaderBehaviour::faderMaterial)
        .Field("alphaName", &MainMapFaderBehaviour::alphaName);
}

// Sets the cover to a given alpha at once and allows Unfade to run again. The cover is active only
// for an alpha above zero.
void MainMapFaderBehaviour::Initialize(float alpha) {
    isUnfaded = false;
    // Looked up only once: a material set by the scene or found earlier is kept.
    if (!faderMaterial && faderSceneObject) {
        if (const Ref<MeshRenderer> renderer = faderSceneObject->GetComponent<MeshRenderer>())
            faderMaterial = renderer->OwnMaterial();
    }
    if (faderMaterial) faderMaterial->SetFloat(alphaName, alpha);
    if (faderSceneObject) faderSceneObject->SetActive(alpha > 0);
}

float MainMapFaderBehaviour::Alpha() const { return faderMaterial ? faderMaterial->GetFloat(alphaName) : 0.f; }

// Stops both routines first, so that only one coroutine at a time writes the alpha. Clearing
// isUnfaded lets a later Unfade run.
void MainMapFaderBehaviour::Fade(float delay, float duration, float targetAlpha, bool resetOnFinish) {
    unfadeRoutine.Stop();
    fadeRoutine.Stop();
    fadeRoutine = Run(FadeTo(delay, duration, targetAlpha, resetOnFinish));
    isUnfaded = false;
}

// The flag is set as soon as the routine starts, not when it ends, so repeated calls are ignored
// and do not restart the fade. Fade or Initialize clears it.
void MainMapFaderBehaviour::Unfade(float delay, float duration, bool resetOnFinish) {
    if (isUnfaded) return;
    unfadeRoutine.Stop();
    fadeRoutine.Stop();
    unfadeRoutine = Run(FadeTo(delay, duration, 0, resetOnFinish));
    isUnfaded = true;
}

Task MainMapFaderBehaviour::FadeTo(float delay, float duration, float target, bool resetOnFinish) {
    co_await Seconds(delay);
    if (faderSceneObject) faderSceneObject->SetActive(true);
    // Read after the delay, so the fade begins from the alpha the cover has at that moment.
    const float start = Alpha();
    // Moves linearly with time: from 1 to 0 over 0.5 seconds, the alpha is 0.5 at t = 0.25. A
    // duration of zero makes the share 1 and avoids the division.
    for (float t = 0; t <= duration; t += Time::Delta()) {
        const float share = duration > 0 ? t / duration : 1.f;
        if (faderMaterial) faderMaterial->SetFloat(alphaName, start + (target - start) * share);
        co_await NextFrame();
    }
    if (resetOnFinish) {
        Initialize();
    } else {
        // The last step of the loop usually falls short of the full duration, so the exact target
        // is written here.
        if (faderMaterial) faderMaterial->SetFloat(alphaName, target);
        // A clear cover is put away, so that it costs nothing to draw.
        if (faderSceneObject && target <= 0) faderSceneObject->SetActive(false);
    }
}

namespace {

// Width in world units, including inactive objects; zero if the piece or its renderer is absent.
float WidthOf(const Ref<Transform>& piece) {
    if (!piece) return 0;
    const Ref<MeshRenderer> renderer = piece->GetComponentInChildren<MeshRenderer>(true);
    return renderer ? renderer->WorldBounds().Size().x : 0.f;
}

}  // namespace

void UnderseaIslandAquarium::Describe(Type<UnderseaIslandAquarium>& type) {
    type.Field("MoringWater", &UnderseaIslandAquarium::MoringWater)
        .Field("DayWater", &UnderseaIslandAquarium::DayWater)
        .Field("EveningWater", &UnderseaIslandAquarium::EveningWater)
        .Field("NightWater", &UnderseaIslandAquarium::NightWater)
        .Field("LeftPartBorder", &UnderseaIslandAquarium::LeftPartBorder)
        .Field("RightPartBorder", &UnderseaIslandAquarium::RightPartBorder)
        .Field("TilePartBorder", &UnderseaIslandAquarium::TilePartBorder);
}

// Fits whole tiles into the span and stretches them to close the gap. A span of 1000 with tiles of
// 300 gives 3 tiles stretched by 1.11; a span of 500 gives one tile stretched by 1.67. At least
// one tile is used, even if it has to shrink.
UnderseaIslandAquarium::Tiling UnderseaIslandAquarium::Fill(float span, float tileWidth) {
    if (tileWidth <= 0) return {};
    const int whole = static_cast<int>(std::floor(span / tileWidth));
    const int count = whole < 2 ? 1 : whole;
    return {count, span / (tileWidth * static_cast<float>(count))};
}

void UnderseaIslandAquarium::Initialize(const Ref<Island>& decorated) {
    island = decorated;
    transform->SetLocalPosition({0, 0, 0});
    if (!island || island->transform->ChildCount() == 0) return;
    // The island's first child holds its ground pieces from left to right.
    const Ref<Transform> ground = island->transform->GetChild(0);
    if (ground->ChildCount() == 0) return;
    const Ref<Transform> first = ground->GetChild(0);
    const Ref<Transform> last = ground->GetChild(ground->ChildCount() - 1);
    const float y = island->transform->Position().y;
    BuildBorder(first, last, y);
    BuildWater(first, last, y);
}

// Covers the gap between the inner edges of two end pieces, which must already be in position and
// pivot on their centres. With ends 200 wide at -600 and 600 the span is 1000; tiles of 300 become
// 333.3 wide and land at about -333.3, 0 and 333.3. The tile list must not be empty.
void UnderseaIslandAquarium::LayTiles(const Ref<Transform>& leftEnd, const Ref<Transform>& rightEnd,
                                      const std::vector<Ref<SceneObject>>& tiles, float tileWidth, float y, float z) {
    const float leftWidth = WidthOf(leftEnd);
    const float span = std::abs(rightEnd->Position().x - leftEnd->Position().x) - leftWidth / 2 - WidthOf(rightEnd) / 2;
    const Tiling tiling = Fill(span, tileWidth);
    // The originals are stretched before they are copied, so each copy carries the stretch.
    for (const Ref<SceneObject>& tile : tiles) tile->transform->SetLocalScale({tiling.stretch, 1, 1});
    const float step = tileWidth * tiling.stretch;
    const float start = leftEnd->Position().x + leftWidth / 2 + step / 2;
    for (int i = 0; i < tiling.count; ++i) {
        const Ref<SceneObject> copy = Instantiate(tiles[static_cast<std::size_t>(i) % tiles.size()], transform);
        copy->SetActive(true);
        copy->transform->SetPosition({start + step * static_cast<float>(i), y, z});
    }
}

void UnderseaIslandAquarium::BuildBorder(const Ref<Transform>& first, const Ref<Transform>& last, float y) {
    if (!LeftPartBorder || !RightPartBorder || !TilePartBorder) return;
    constexpr float kRise = 330;
    constexpr float kDepth = -5;
    // A first ground piece with an x scale below 1, such as a mirrored one at -1, moves the left
    // border 35 units further left.
    const float left = first->LocalScale().x < 1 ? first->Position().x - 35 : first->Position().x;
    LeftPartBorder->transform->SetPosition({left, y + kRise, kDepth});
    RightPartBorder->transform->SetPosition({last->Position().x, y + kRise, kDepth});
    LayTiles(LeftPartBorder->transform, RightPartBorder->transform, {TilePartBorder},
             WidthOf(TilePartBorder->transform), y + kRise, kDepth);
    // The original served only as a template; its copies belong to this object and remain.
    Destroy(TilePartBorder);
}

// Lays water only from MoringWater, whose children must be the left end, two middle tiles and the
// right end, in that order. All four variants are destroyed afterwards, even when no water was
// laid.
void UnderseaIslandAquarium::BuildWater(const Ref<Transform>& first, const Ref<Transform>& last, float y) {
    if (MoringWater && MoringWater->transform->ChildCount() >= 4) {
        constexpr float kRise = 667;
        MoringWater->SetActive(true);
        const Ref<Transform> water = MoringWater->transform;
        const Ref<Transform> leftEnd = water->GetChild(0);
        const Ref<SceneObject> middleOne = water->GetChild(1)->sceneObject;
        const Ref<SceneObject> middleTwo = water->GetChild(2)->sceneObject;
        const Ref<Transform> rightEnd = water->GetChild(3);
        // Moved out of MoringWater so that the two ends survive its destruction below.
        leftEnd->SetParent(transform);
        rightEnd->SetParent(transform);
        const Ref<MeshRenderer> firstRenderer = first->GetComponentInChildren<MeshRenderer>(true);
        const bool mirrored =
            firstRenderer && firstRenderer->mesh && firstRenderer->mesh->name.find("RIGHT") != std::string::npos;
        leftEnd->SetPosition({mirrored ? first->Position().x - 23 : first->Position().x, y + kRise, 0});
        rightEnd->SetPosition({last->Position().x, y + kRise, 0});
        // Even places take the second middle tile and odd ones the first, so that the two alternate.
        LayTiles(leftEnd, rightEnd, {middleTwo, middleOne}, WidthOf(middleOne->transform), y + kRise, 0);
        Destroy(middleOne);
        Destroy(middleTwo);
    }
    for (const Ref<SceneObject>& variant : {MoringWater, DayWater, EveningWater, NightWater}) {
        if (variant) Destroy(variant);
    }
}

// Stores a pointer, not a copy, so Execute sees the islands that the renderer holds at that
// moment.
void IslandGingerBehaviour::Initialize(const IslandRenderer& renderer) {
    islandsRenderer = &renderer;
    delayBetweenLevelHoldersElements = 2.5f;
    delayBetweenLevelHoldersBounceCycles = 1.5f;
}

// Collects the stages of the left, centre and right islands afresh each frame, but starts a new
// bounce cycle only once the previous one has finished.
void IslandGingerBehaviour::Execute() {
    if (!islandsRenderer) return;
    levelHolders.clear();
    for (const Ref<Island>& island :
         {islandsRenderer->leftIsland, islandsRenderer->centerIsland, islandsRenderer->rightIsland}) {
        if (!island) continue;
        for (const Ref<SceneObject>& stage : island->levelHoldersSceneObjects) {
            if (stage && stage->GetComponent<MapGameUnitBehaviour>()) levelHolders.push_back(stage);
        }
    }
    if (!levelHolders.empty() && !levelHoldersBouncerRoutine.IsRunning()) {
        levelHoldersBouncerRoutine = Run(BounceCycle(levelHolders));
    }
}

// Takes the list by value, because Execute clears and refills its own list while this coroutine is
// suspended. Three visible stages take 3 * 2.5 + 1.5 = 9 seconds.
Task IslandGingerBehaviour::BounceCycle(std::vector<Ref<SceneObject>> holders) {
    for (const Ref<SceneObject>& holder : holders) {
        // A stage destroyed during a pause ends the cycle at once, and the next Execute starts
        // another with the current stages.
        if (!holder) co_return;
        const Ref<MeshRenderer> renderer = holder->GetComponentInChildren<MeshRenderer>();
        if (!renderer || !renderer->IsVisible()) {
            // Stages out of view cost one frame each instead of the full delay between bounces.
            co_await NextFrame();
            continue;
        }
        if (const Ref<MapGameUnitBehaviour> unit = holder->GetComponent<MapGameUnitBehaviour>())
            unit->GingerUnit(true, false);
        co_await Seconds(delayBetweenLevelHoldersElements);
    }
    co_await Seconds(delayBetweenLevelHoldersBounceCycles);
}

}  // namespace Zelk::Quorvane::Games::MapMain
