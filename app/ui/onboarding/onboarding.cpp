/*
 * Runs the onboarding tips: a dark sheet over the screen with a hole at one control, a tap area
 * over that control and a skip link. `OnboardMenuManager::ShowMenu` updates the saved tip flags,
 * finds the control for the tip and has `OnboardBehaviour` build the sheet. A tap lands on an
 * `OnboardButtonBehaviour`, which reports it, triggers the real control or skips, and then calls
 * `HideMenu`. That closes the sheet, puts the map's arrow back and unlocks the map, undoing what
 * the tip set up.
 */
#include "app/ui/onboarding/onboarding.h"

#include "app/core/services/analytics_events.h"
#include "app/maps/island/bootstrap.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/island.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/navigation.h"
#include "app/maps/island/units.h"
#include "app/maps/island/visualizer.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/base/enums.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/text/font.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

using Games::MapMain::Island;
using Games::MapMain::MainMapBootstrap;
namespace MainMapManager = Games::MapMain::MainMapManager;

// This and the two names below are looked up in the scene as they stand, so renaming the objects
// there needs a change here.
constexpr std::string_view kArrowName = "PINK_ARROW_CONTROL(Clone)";
constexpr std::string_view kGameRoomButtonName = "GameRoomButtonBehaviour";
constexpr std::string_view kHomeButtonName = "BUTTON_HOME_CONTROL";
constexpr std::string_view kSkipTerm = "mainMap/MAP_SKIP";
constexpr std::string_view kSkipFont = "fonts/LuckiestGuy";
// Neither tag is closed, so the grey and the underline run to the end of the translated text that
// follows.
constexpr std::string_view kSkipLook = "<color=#C8C8C8><u>";
constexpr float kSkipFontSize = 30;
// Width and height before scaling. With `kSkipScale` the link covers 20 x 20 = 400 by 5 x 20 = 100
// world units.
constexpr Vector3 kSkipBox{20, 5, 1};
constexpr Vector3 kSkipScale{20, 20, 1};
constexpr float kSkipY = 0.13f;
constexpr float kFaderDepth = 10;
// One unit nearer to the camera than the sheet at 10, so the link lies in front of the sheet's own
// collider. The hole's tap area sits at the same depth.
constexpr float kSkipDepth = 9;

std::string Lower(std::string_view text) { return Text::ToLower(std::string(text)); }

/// The skip link's place across the screen, by the app's language.
float SkipX() {
    // Fractions of the screen's width, where 0 is the left edge and 1 the right; a smaller value
    // moves the link further left.
    switch (QuorvaneGlobalsManager::GetCurrentLaunguage(true)) {
        case TolvaneAppUILang::ru: return 0.9f;
        case TolvaneAppUILang::fr:
        case TolvaneAppUILang::de: return 0.88f;
        default: return 0.95f;
    }
}

/// The scene object of that name; a map of this app that names it otherwise offers its first control of the kind.
template <class T>
Ref<T> Control(std::string_view name) {
    // An object that has the name but lacks the component also falls through to the search by
    // type. The result is empty if the scene has no such control.
    if (const Ref<SceneObject> object = SceneObject::Find(name)) {
        if (const Ref<T> control = object->GetComponent<T>()) return control;
    }
    return FindObjectOfType<T>();
}

void SendClosing(const std::string& step, const std::string& action) {
    QuorvaneAnalyticsManager::OnboardingCloseEvent().SendEvent(step, action);
}

}  // namespace

// --- The tap areas ---

void OnboardButtonBehaviour::Describe(Type<OnboardButtonBehaviour>& type) {
    type.Field("gameUnit", &OnboardButtonBehaviour::gameUnit)
        .Field("gameRoomUnit", &OnboardButtonBehaviour::gameRoomUnit)
        .Field("youWinUnit", &OnboardButtonBehaviour::youWinUnit)
        .Field("onboardSource", &OnboardButtonBehaviour::onboardSource);
}

// The unit's type decides which of the three references is filled, and `Tap` later acts on the one
// that is set. With an empty unit, or one of another type, all stay empty, and that is what makes
// a tap count as a skip.
void OnboardButtonBehaviour::Initialize(Ref<Behaviour> unit, OnboardSource source) {
    onboardSource = Lower(EnumName(source));
    if (!unit) return;
    if (auto game = unit.As<MapGameUnitBehaviour>()) {
        gameUnit = game;
    } else if (auto room = unit.As<MapGameRoomButtonBehaviour>()) {
        gameRoomUnit = room;
    } else if (auto home = unit.As<YouWinHomeButton>()) {
        youWinUnit = home;
    }
}

// The order matters: the closing event goes out first, then the real control acts, and only then
// does the menu close. On the map tips the control's action therefore runs while the map's input
// is still locked, since `HideMenu` is what unlocks it.
void OnboardButtonBehaviour::Tap() {
    const Ref<OnboardMenuManager> menu = FindObjectOfType<OnboardMenuManager>();
    if (gameUnit) {
        SendClosing(onboardSource, "touch");
        gameUnit->DoIcoTouch(true);
    } else if (gameRoomUnit) {
        SendClosing(onboardSource, "touch");
        gameRoomUnit->DoAction();
    } else if (youWinUnit) {
        SendClosing(onboardSource, "touch");
        youWinUnit->ButtonPressed();
    } else {
        SendClosing(onboardSource, "skip");
        // Passing true also switches off the tips that have not been shown yet.
        if (menu) menu->HideMenu(true);
        Destroy(sceneObject);
        return;
    }
    if (menu) menu->HideMenu(false);
    // The tap area goes now and does not wait for the sheet to fade, so it takes no second tap
    // meanwhile.
    Destroy(sceneObject);
}

// --- The fader ---

void OnboardBehaviour::Describe(Type<OnboardBehaviour>& type) {
    type.Field("onboardTexture", &OnboardBehaviour::onboardTexture)
        .Field("shaderAsset", &OnboardBehaviour::shaderAsset)
        .Field("sizeIndex", &OnboardBehaviour::sizeIndex);
}

// The sheet's texture coordinates are matched to the camera's viewport, which holds only if
// `faderPosition` is the centre of the view; `ShowTip` passes the camera's own position. An empty
// `buttonBehaviour` leaves out the tap area. Just the latest sheet is remembered in `fader`, so an
// earlier one should be closed first.
void OnboardBehaviour::SpawnOnboardFader(OnboardSource source, float holeSizeIndex, Vector3 faderPosition,
                                         Vector3 targetPosition, Ref<Camera> camera, Ref<Behaviour> buttonBehaviour,
                                         bool isSpawnSkipButton) {
    sizeIndex = holeSizeIndex;
    const float z = camera->transform->Position().z + kFaderDepth;

    const Ref<SceneObject> created = SceneObject::Create("OnboardFader");
    created->transform->SetPosition({faderPosition.x, faderPosition.y, z});
    // The two corners of the view at the sheet's depth give its size in world units, so the quad
    // fills the screen whatever the camera's size or aspect.
    const Vector3 low = camera->ViewportToWorldPoint({0, 0, kFaderDepth});
    const Vector3 high = camera->ViewportToWorldPoint({1, 1, kFaderDepth});
    const float w = high.x - low.x;
    const float h = high.y - low.y;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    const Ref<MeshRenderer> renderer = created->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    auto material = Material::Create(shaderAsset);
    material->SetMainTexture(onboardTexture);
    const float a = camera->Aspect();
    const float k = sizeIndex;
    const Vector3 target = camera->WorldToViewportPoint(targetPosition);
    // Puts the texture's centre on the target: u = 0.5 + (x - target.x) * a * k, and likewise for
    // v without a. The aspect in u keeps the hole round on a screen that is not square. With a =
    // 2, k = 3 and a target at (0.25, 0.5), the scale is (6, 3) and the offset (-1, -1); at the
    // target u = 0.25 * 6 - 1 = 0.5 and v = 0.5 * 3 - 1 = 0.5.
    material->SetTextureScale(PropertyId::MainTexture(), {a * k, k});
    material->SetTextureOffset(PropertyId::MainTexture(), {0.5f - target.x * a * k, 0.5f - target.y * k});
    // Starts fully transparent so that the fade below brings the darkness in gradually.
    material->SetColor(Color(0, 0, 0, 0));
    renderer->materials = {material};
    Tweens::Fade(material, kFaderAlpha, kFadeSeconds);
    const Ref<BoxCollider> box = created->AddComponent<BoxCollider>();
    box->size = {w, h, 1};

    if (buttonBehaviour) {
        const Ref<SceneObject> hole = SceneObject::Create("UnitButton", created->transform);
        // One unit in front of the sheet, whose box covers the whole screen.
        hole->transform->SetPosition({targetPosition.x, targetPosition.y, z - 1});
        hole->AddComponent<CircleCollider2D>()->radius = sizeIndex * kHoleRadius;
        hole->AddComponent<OnboardButtonBehaviour>()->Initialize(buttonBehaviour, source);
    }
    // Set before the skip link is made, because `SpawnSkipButton` hangs the link under `fader`.
    fader = created;
    if (isSpawnSkipButton) SpawnSkipButton(camera);
}

void OnboardBehaviour::SpawnSkipButton(Ref<Camera> camera) {
    const Ref<SceneObject> skip = SceneObject::Create("SkipButton", fader->transform);
    const Ref<Camera> main = Camera::Main() ? Camera::Main() : camera;
    const Vector3 at = camera->ViewportToWorldPoint({SkipX(), kSkipY, kFaderDepth});
    skip->transform->SetPosition({at.x, at.y, main->transform->Position().z + kSkipDepth});
    const Ref<TextLabel> text = skip->AddComponent<TextLabel>();
    text->fontSize = kSkipFontSize;
    text->alignment = TextAlignment::Left;
    // The text fits the link's own box, which its collider covers.
    text->size = {kSkipBox.x, kSkipBox.y};
    text->autoSize = true;
    text->fontSizeMin = 1;
    text->fontSizeMax = kSkipFontSize;
    text->wordWrap = false;
    // The font's name is itself a translation, so a language can bring a font that has its
    // letters. An empty one leaves the label's own font.
    const std::string font = Localization::Translate(kSkipFont);
    if (!font.empty()) text->font = Resources::Load<Font>(font);
    text->text = std::string(kSkipLook) + Localization::Translate(kSkipTerm);
    skip->AddComponent<BoxCollider>()->size = kSkipBox;
    // The empty unit marks this as the skip link. Its closing event carries the `Game` source
    // whichever tip is open.
    skip->AddComponent<OnboardButtonBehaviour>()->Initialize({}, OnboardSource::Game);
    skip->transform->SetLocalScale(kSkipScale);
}

void OnboardBehaviour::CloseFader() {
    if (!fader) return;
    const Ref<SceneObject> closing = fader;
    // Forgotten before the fade starts, so a second call during the fade does nothing and a new
    // sheet can be opened meanwhile.
    fader = {};
    const Ref<MeshRenderer> renderer = closing->GetComponent<MeshRenderer>();
    if (!renderer || renderer->materials.empty()) {
        Destroy(closing);
        return;
    }
    // The sheet may disappear with its scene before the fade ends, hence the check in the
    // callback.
    Tweens::Fade(renderer->materials[0], 0, kFadeSeconds).OnComplete([closing] {
        if (closing) Destroy(closing);
    });
}

// --- The menu ---

std::optional<Vector3>& OnboardMenuManager::arrowLocalPosition() {
    static std::optional<Vector3> saved;
    return saved;
}

void OnboardMenuManager::Initialize(Ref<OnboardBehaviour> behaviour) {
    onboardBehaviour = behaviour;
    onboardType = Quorvane::OnboardType::FlowMinigameTip;
}

void OnboardMenuManager::ShowMenu(Quorvane::OnboardType type) {
    QuorvaneAnalyticsManager::OnboardingOpeningEvent().SendEvent();
    // The tip is marked as seen when it opens, not when it is completed, so it does not return if
    // the app is closed halfway. The first tip also arms the two that follow it; `HideMenu`
    // disarms them on a skip.
    QuorvaneGlobalsManager::SetOnboardingNeedToShowStatus(type, false);
    if (type == Quorvane::OnboardType::FlowMinigameTip) {
        QuorvaneGlobalsManager::SetOnboardingNeedToShowStatus(Quorvane::OnboardType::GameRoomTip, true);
        QuorvaneGlobalsManager::SetOnboardingNeedToShowStatus(Quorvane::OnboardType::YouWinBackButtonTip, true);
    }
    isActive = true;
    WindowOpened.Raise(*this);
    // `HideMenu` reads this to decide which flags to clear and whether to unlock the map, so it
    // must name the tip that is on screen.
    onboardType = type;
    ShowTip(type);
}

void OnboardMenuManager::ShowTip(Quorvane::OnboardType type) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !onboardBehaviour) return;
    const Vector3 centre = camera->transform->Position();
    switch (type) {
        case Quorvane::OnboardType::FlowMinigameTip: {
            // The bootstrap under the camera is preferred, and any other in the scene is the
            // fallback. From there the path runs through the linker and the visualiser to the
            // centre island, whose first game unit becomes the target.
            const Ref<MainMapBootstrap> bootstrap = camera->GetComponentInChildren<MainMapBootstrap>(true)
                                                        ? camera->GetComponentInChildren<MainMapBootstrap>(true)
                                                        : FindObjectOfType<MainMapBootstrap>();
            linker = bootstrap ? bootstrap->linker : Ref<IslandPaginationLinker>();
            MainMapManager::LockInput(true);
            BringArrowForward();
            const Ref<Island> island = linker && linker->islandsVisualizer
                                           ? linker->islandsVisualizer->islandsRenderer.centerIsland
                                           : Ref<Island>();
            const Ref<MapGameUnitBehaviour> unit =
                island ? island->GetComponentInChildren<MapGameUnitBehaviour>(true) : Ref<MapGameUnitBehaviour>();
            if (!unit) return;
            onboardBehaviour->SpawnOnboardFader(OnboardSource::Game, kHoleSize, centre,
                                                unit->transform->Position() + kIconShift, camera, unit, true);
            return;
        }
        case Quorvane::OnboardType::GameRoomTip: {
            MainMapManager::LockInput(true);
            const Ref<MapGameRoomButtonBehaviour> room = Control<MapGameRoomButtonBehaviour>(kGameRoomButtonName);
            if (!room) return;
            // The hole is centred on the button's first child if it has one, and on the button
            // itself otherwise.
            const Ref<Transform> look =
                room->transform->ChildCount() > 0 ? room->transform->GetChild(0) : room->transform;
            onboardBehaviour->SpawnOnboardFader(OnboardSource::GameRoom, kHoleSize, centre,
                                                look->Position() + kGameRoomShift, camera, room, true);
            return;
        }
        case Quorvane::OnboardType::YouWinBackButtonTip: {
            // The map is not locked for this tip, which is why `HideMenu` leaves its input alone
            // when this one closes.
            const Ref<YouWinHomeButton> home = Control<YouWinHomeButton>(kHomeButtonName);
            if (!home) return;
            onboardBehaviour->SpawnOnboardFader(OnboardSource::WinMenu, kHoleSize, centre, home->transform->Position(),
                                                camera, home, true);
            return;
        }
    }
}

void OnboardMenuManager::HideMenu(bool skipped) {
    // A skip at any tip, or the end of the game-room tip, switches off both follow-up tips.
    // Touching the control of the first tip leaves them armed.
    if (skipped || onboardType == Quorvane::OnboardType::GameRoomTip) {
        QuorvaneGlobalsManager::SetOnboardingNeedToShowStatus(Quorvane::OnboardType::GameRoomTip, false);
        QuorvaneGlobalsManager::SetOnboardingNeedToShowStatus(Quorvane::OnboardType::YouWinBackButtonTip, false);
    }
    // Cleared before the event, so listeners find the menu inactive already; the sheet, the arrow
    // and the map's lock are still as the tip left them at that moment.
    isActive = false;
    WindowClosed.Raise(*this);
    if (onboardBehaviour) onboardBehaviour->DestroyOnboardFader();
    PutArrowBack();
    // The map tips lock the whole map; it is given back whenever one closes, so that a skip leaves no locked map.
    if (onboardType != Quorvane::OnboardType::YouWinBackButtonTip) MainMapManager::LockInput(false);
}

// Destroying the object empties the reference in `QuorvaneMenuManager`, whose next request then
// builds a new manager.
void OnboardMenuManager::CleanUp() { Destroy(sceneObject); }

void OnboardMenuManager::BringArrowForward() {
    const Ref<SceneObject> arrow = SceneObject::Find(kArrowName);
    if (!arrow) return;
    // Pair this with `PutArrowBack`: a second call in between would save the moved position as the
    // one to return to. The local position is saved, so the arrow returns to its place under its
    // parent even if the parent has moved; only its world depth changes here.
    arrowLocalPosition() = arrow->transform->LocalPosition();
    const Vector3 at = arrow->transform->Position();
    arrow->transform->SetPosition({at.x, at.y, kArrowZ});
}

void OnboardMenuManager::PutArrowBack() {
    std::optional<Vector3>& saved = arrowLocalPosition();
    const Ref<SceneObject> arrow = SceneObject::Find(kArrowName);
    // Tips that never moved the arrow find nothing saved and leave it alone. The saved value is
    // dropped even when the arrow is gone, so it cannot be applied to another arrow later.
    if (saved && arrow) arrow->transform->SetLocalPosition(*saved);
    saved.reset();
}

}  // namespace Zelk::Quorvane
