/*
 * Builds the game room map from the game flow and opens a game when its place is tapped. For each
 * block of the flow, GenerateElementContent has CreateMapUnits turn the entries into game plates,
 * sister-app icons or coming-soon places, laid out in columns of two. The constructor's Initialize
 * must run first, because the step between places, their size and the plate's look all come from
 * the settings it stores. Two fields outlive a single call: the width of the block built last,
 * which BlockLength reads, and the record of promo icons already placed. The bootstrap and Reskin
 * pick the interface and background by the app's project target.
 */
#include "app/maps/gameroom/map.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// These names are matched against whole entry names of the flow in CreateMapUnits. "ABC" is a real
// game that may be left out, while the other two stand for places that open no game of the flow.
constexpr const char* kAbc = "ABC";
constexpr const char* kCrossPromo = "CrossPromo";
constexpr const char* kComingSoon = "ComingSoon";
// Replaces the plate mesh's own depth in the tap collider, so the box has thickness whatever the
// mesh's bounds are along z.
constexpr float kColliderDepth = 10;

// Without loaded settings the app counts as Standalone, so both the background and the interface
// fall back to the default kind.
QuorvaneProjectStatus ProjectTarget() {
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().projectSettings.ProjectTarget
                                      : QuorvaneProjectStatus::Standalone;
}

bool OnAndroid() { return App::TargetPlatform() == TolvaneAppPlatform::android; }

// Missing settings count as a no, which leaves the "ABC" entry out.
bool DrawAbc() { return App::HasQuorvaneSettings() && App::QuorvaneSettings().modulesSettings.DrawABC; }

}  // namespace

void GameRoomMapSettings::Describe(Type<GameRoomMapSettings>& type) {
    type.Base<MapSettings>()
        .Field("MinigamePlaceMesh", &GameRoomMapSettings::MinigamePlaceMesh)
        .Field("MinigamePlaceMaterial", &GameRoomMapSettings::MinigamePlaceMaterial)
        .Field("IconSize", &GameRoomMapSettings::IconSize)
        .Field("OffsetBetweenPlacesX", &GameRoomMapSettings::OffsetBetweenPlacesX)
        .Field("OffsetBetweenPlacesY", &GameRoomMapSettings::OffsetBetweenPlacesY)
        .Field("MinigameShadowMesh", &GameRoomMapSettings::MinigameShadowMesh);
}

// The interface and the background.

void Reskin::Describe(Type<Reskin>& type) {
    type.Field("BackgroundDefault", &Reskin::BackgroundDefault).Field("BackgroundGirl", &Reskin::BackgroundGirl);
}

void Reskin::Init() { Init(ProjectTarget()); }

// A background that is not wired is skipped, so a scene may carry just one of the two.
void Reskin::Init(QuorvaneProjectStatus target) {
    const auto show = [](const Ref<SceneObject>& background, bool on) {
        if (background) background->SetActive(on);
    };
    switch (target) {
        case QuorvaneProjectStatus::ForGirls:
            show(BackgroundDefault, false);
            show(BackgroundGirl, true);
            return;
        case QuorvaneProjectStatus::Standalone:
            show(BackgroundDefault, true);
            show(BackgroundGirl, false);
            return;
        // Leaves both backgrounds as the scene has them.
        case QuorvaneProjectStatus::Platform: return;
    }
}

void GameRoomBoostrap::Describe(Type<GameRoomBoostrap>& type) {
    type.Base<UniversalMapBootstrap>()
        .Field("uiGameRoomForGirls", &GameRoomBoostrap::uiGameRoomForGirls)
        .Field("uiGameRoomDefault", &GameRoomBoostrap::uiGameRoomDefault);
}

// The girls' interface needs both the ForGirls target and Android. Reskin looks at the target
// alone, so a ForGirls app on another platform shows the girls' background with the default
// interface.
void GameRoomBoostrap::SetupUI() {
    const bool girls = OnAndroid() && ProjectTarget() == QuorvaneProjectStatus::ForGirls;
    const Ref<UIGameRoom> chosen = girls ? uiGameRoomForGirls : uiGameRoomDefault;
    const Ref<UIGameRoom> other = girls ? uiGameRoomDefault : uiGameRoomForGirls;
    MapReactor = chosen;
    // The chosen interface is not switched on here; it keeps the active state it already has.
    if (other) other->sceneObject->SetActive(false);
}

void GameRoomBoostrap::Start() {
    if (const Ref<Reskin> reskin = GetComponent<Reskin>()) reskin->Init();
}

// A place of a game.

void GameRoomMiniGameButton::Initialize(SceneName scene, std::optional<std::string> additional, int index) {
    sceneName = scene;
    additionalParameters = std::move(additional);
    minigameIndex = index;
}

// Remembers where the camera stands at the press, because dragging the map moves the camera and
// the release compares the two positions.
void GameRoomMiniGameButton::OnPointerDown() {
    if (const Ref<Camera> camera = Camera::Main()) camTouchPosition = camera->transform->Position();
}

// Only sideways camera movement tells a drag from a tap. With the camera at x 100 on the press, a
// release at 149 opens the game, while one at 150 has reached kSwipeDistance and does nothing.
// Without a main camera the release is ignored.
void GameRoomMiniGameButton::OnPointerUpAsButton() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || std::abs(camera->transform->Position().x - camTouchPosition.x) >= kSwipeDistance) return;
    StartMinigame();
}

// Passes the game room along as the scene to come back to, and an empty string when the entry had
// no additional parameters.
void GameRoomMiniGameButton::StartMinigame() {
    Sounds::PlayClick();
    App::Navigator().LoadScene(std::make_shared<GameRoomMinigameSceneParameters>(
        sceneName, SceneName::GameRoom, "", additionalParameters.value_or(""), minigameIndex));
}

// The sister apps' icons.

void GameRoomCrossPromoManager::Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer*) {
    settings = std::move(mapSettings);
    promoIconCopies = Legacy::CrossPromotion::QuorvaneCrossPromoManager::GetIconCopiesForCurrentLanguage();
    // Every icon reports the same position 1 to analytics, wherever its place ends up in the row;
    // empty handles are passed over.
    for (const auto& icon : promoIconCopies) {
        if (icon) icon->SetPositionForAnalytics(1);
    }
}

// The blocks of places.

void GameRoomContentConstructor::Describe(Type<GameRoomContentConstructor>& type) {
    type.Base<MapContentConstructor>()
        .Field("crossPromoPlace", &GameRoomContentConstructor::crossPromoPlace)
        .Field("comingSoonPlace", &GameRoomContentConstructor::comingSoonPlace);
}

// The base class is set up first, then its settings and manager are narrowed to the game room's
// kinds. Settings that are null or of another kind throw, since the layout dereferences them
// unchecked. A manager that is null or of another kind is accepted and merely leaves the promo
// entries without places.
void GameRoomContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                            std::shared_ptr<MapMain::MinigamesData> games,
                                            std::shared_ptr<MapSettings> settings,
                                            Ref<UniversalMapCrossPromoManager> manager) {
    MapContentConstructor::Initialize(flow, std::move(games), settings, manager);
    gameRoomConstructorSettings = std::dynamic_pointer_cast<GameRoomMapSettings>(settings);
    if (!gameRoomConstructorSettings) throw ArgumentError("The game room's settings are no game room settings");
    crossPromoManager = dynamic_cast<GameRoomCrossPromoManager*>(manager.Get());
}

Vector2 GameRoomContentConstructor::Step() const {
    const GameRoomMapSettings& s = *gameRoomConstructorSettings;
    const Vector3 size = s.MinigamePlaceMesh ? s.MinigamePlaceMesh->GetBounds().Size() : Vector3::Zero();
    return {size.x * s.IconSize + s.OffsetBetweenPlacesX, size.y * s.IconSize + s.OffsetBetweenPlacesY};
}

// Even numbers go to the top row 0, odd ones to row -1 beneath. At IconSize 1 the half truncates
// to 0, so place 5 lands in column 2, row -1. From IconSize 2 on, the first column is no longer 0
// but 1.
std::pair<int, int> GameRoomContentConstructor::GetMapUnitPosition(int iconNumber) const {
    const int column = static_cast<int>(gameRoomConstructorSettings->IconSize * 0.5f) + iconNumber / 2;
    return {column, iconNumber % 2 == 0 ? 0 : -1};
}

void GameRoomContentConstructor::SetMapUnitPosition(const Ref<Transform>& unit, int column, int row) const {
    const Vector2 step = Step();
    unit->SetPosition({step.x * static_cast<float>(column), step.y * static_cast<float>(row), 0});
}

// Measures from the first column to the last, not counting the plates' own edges. Five places fill
// ceil(2.5) = 3 columns, so the width is 2 steps; dividing as float keeps the half-filled column.
// A count of 0 gives minus one step, which the extra step in BlockLength cancels when another
// block follows.
float GameRoomContentConstructor::GetVisualContentWidth(int count) const {
    return Step().x * (std::ceil(static_cast<float>(count) / 2) - 1);
}

bool GameRoomContentConstructor::NeedCreateCrossPromo() const {
    return crossPromoManager && crossPromoManager->AmountAvailableCrossPromo() > 0;
}

// The places are made before the root moves to kRootPosition, so the whole block shifts by that
// offset together.
Ref<ElementContentVisual> GameRoomContentConstructor::GenerateElementContent(
    const GameFlowLearningElementInfo& element) {
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("GameRoomElement_{}", element.ElementGlobalIndex));
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> units = CreateMapUnits(element, root->transform);
    root->transform->SetLocalPosition(kRootPosition);
    // Counts the root's children rather than the units, because promo and coming-soon places take
    // up columns too but are not in the unit list. It must be set before BlockLength is called
    // below.
    visualContentWidth = GetVisualContentWidth(root->transform->ChildCount());
    // An empty block has no first place, so the root stands in for it.
    const Ref<SceneObject> first = root->transform->ChildCount() > 0 ? root->transform->GetChild(0)->sceneObject : root;
    visual->Initialize(BlockLength(element), first, element, std::move(units), 0);
    return visual;
}

// Uses the width stored for the block built last, so it is only right for the block
// GenerateElementContent is working on. With a step of 320 and five places, the columns stand at
// 0, 320 and 640; a followed block is 960 long, the last one 640.
float GameRoomContentConstructor::BlockLength(const GameFlowLearningElementInfo& element) const {
    // The row lays each block flush against the end of the one before it. A block that another follows reaches one
    // step beyond its last column, so that the next block's first column stands there and not upon that last column;
    // the last block ends at its last column, and the view reaches as far beyond it as before the first.
    const auto& elements = GameFlowElementsInfo();
    const bool followed = !elements.empty() && element.ElementGlobalIndex != elements.back().ElementGlobalIndex;
    return visualContentWidth + (followed ? Step().x : 0);
}

std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> GameRoomContentConstructor::CreateMapUnits(
    const GameFlowLearningElementInfo& element, const Ref<Transform>& parent) {
    std::vector<Ref<MapMain::UniversalMapInteractiveUnit>> units;
    // Counts the places actually made, unlike i, which counts entries. If entry 1 is skipped,
    // entry 2 takes number 1, so the grid has no gaps.
    int counter = 0;
    for (std::size_t i = 0; i < element.Minigames.size(); ++i) {
        const GameFlowMinigameInfo& entry = element.Minigames[i];
        Ref<SceneObject> place;
        if (entry.MinigameName == kAbc && (OnAndroid() || !DrawAbc())) continue;
        if (entry.MinigameName == kCrossPromo) {
            const Ref<Legacy::CrossPromotion::PromoIconCopy> icon = crossPromoManager
                                                                        ? crossPromoManager->GetFreeCrossPromo()
                                                                        : Ref<Legacy::CrossPromotion::PromoIconCopy>();
            // The record is a member and lasts across blocks, so one icon never gets two places
            // from this constructor. An entry that draws no icon, or one already placed, is
            // dropped without trying another.
            if (!icon || placedCrossPromos.contains(icon.Get())) continue;
            placedCrossPromos[icon.Get()] = true;
            place = SizedAsAGame(CreateCrossPromo(icon));
        } else if (entry.MinigameName == kComingSoon) {
            place = SizedAsAGame(CreateComingSoonHolder());
        } else {
            Log::Info(fmt::format("Create minigame {}", i));
            place = CreateMinigame(entry);
            if (place) {
                // Only game plates carry this button, so promo and coming-soon places stay out of
                // the returned units though they are laid out like the rest.
                if (const auto unit = place->GetComponent<GameRoomMiniGameButton>()) units.push_back(unit);
            }
        }
        if (!place) continue;
        const auto [column, row] = GetMapUnitPosition(counter);
        SetMapUnitPosition(place->transform, column, row);
        place->transform->SetParent(parent, true);
        ++counter;
    }
    return units;
}

Ref<SceneObject> GameRoomContentConstructor::SizedAsAGame(const Ref<SceneObject>& place) const {
    // The templates are drawn at the size of a game's plate, which the settings of each screen's shape scale.
    if (place) {
        const float size = gameRoomConstructorSettings->IconSize;
        place->transform->SetLocalScale(Vector3::Scale(place->transform->LocalScale(), {size, size, 1}));
    }
    return place;
}

// Hands the place its settings before the caller puts an icon into it. Without a template the
// result is empty and the entry gets no place.
Ref<UniversalCrossPromoMaskBehaviour> GameRoomContentConstructor::CreateCrossPromoHolder() {
    if (!crossPromoPlace) return {};
    const Ref<UniversalCrossPromoMaskBehaviour> place = Instantiate(crossPromoPlace);
    place->Initialize(gameRoomConstructorSettings);
    return place;
}

Ref<SceneObject> GameRoomContentConstructor::CreateComingSoonHolder() {
    return comingSoonPlace ? Instantiate(comingSoonPlace) : Ref<SceneObject>();
}

Ref<SceneObject> GameRoomContentConstructor::CreateCrossPromo(const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon) {
    const Ref<UniversalCrossPromoMaskBehaviour> place = CreateCrossPromoHolder();
    if (!place) return {};
    place->PlaceNewIcon(icon);
    return place->sceneObject;
}

void GameRoomContentConstructor::FillCrossPromoHolder(const Ref<UniversalCrossPromoMaskBehaviour>& place,
                                                      const Ref<Legacy::CrossPromotion::PromoIconCopy>& icon) {
    if (place) place->PlaceNewIcon(icon);
}

Ref<SceneObject> GameRoomContentConstructor::CreateMinigame(const GameFlowMinigameInfo& entry) {
    const MapMain::MinigameData* data =
        MinigamesDataStorage ? MinigamesDataStorage->GetDataByName(entry.MinigameName) : nullptr;
    if (!data) {
        // The game room's flow comes from afar and may name a game this app has not: it gets no place.
        Log::Error(fmt::format("The game room knows no game \"{}\"; it gets no place", entry.MinigameName));
        return {};
    }
    const Ref<SceneObject> holder = CreateMiniGameHolder(entry, *data);
    FillMiniGameHolder(holder->transform, *data);
    return holder;
}

// Plate, collider and shadow are set up in the mesh's unscaled units; the holder's scale at the
// end brings them all to IconSize together. Multiplying the box or the shadow offset by IconSize
// as well would apply it twice.
Ref<SceneObject> GameRoomContentConstructor::CreateMiniGameHolder(const GameFlowMinigameInfo& entry,
                                                                  const MapMain::MinigameData& data) {
    const GameRoomMapSettings& s = *gameRoomConstructorSettings;
    const Ref<SceneObject> holder = SceneObject::Create(" Holder_" + entry.MinigameName);
    const Ref<MeshRenderer> plate = holder->AddComponent<MeshRenderer>();
    plate->mesh = s.MinigamePlaceMesh;
    if (s.MinigamePlaceMaterial) plate->SetMaterial(s.MinigamePlaceMaterial);
    const Ref<BoxCollider> box = holder->AddComponent<BoxCollider>();
    if (s.MinigamePlaceMesh) {
        const Bounds bounds = s.MinigamePlaceMesh->GetBounds();
        box->center = bounds.center;
        box->size = {bounds.Size().x, bounds.Size().y, kColliderDepth};
    }
    const Ref<GameRoomMiniGameButton> button = holder->AddComponent<GameRoomMiniGameButton>();
    const Ref<SceneObject> shadow = SceneObject::Create("Shadow", holder->transform);
    shadow->transform->SetLocalPosition(kShadowPosition);
    const Ref<MeshRenderer> shade = shadow->AddComponent<MeshRenderer>();
    shade->mesh = s.MinigameShadowMesh;
    if (s.MinigamePlaceMaterial) shade->SetMaterial(s.MinigamePlaceMaterial);
    std::optional<std::string> additional;
    // Only a name with a colon carries parameters; otherwise the optional stays empty.
    if (entry.MinigameName.find(':') != std::string::npos)
        additional = QuorvaneSceneUtilities::GetSceneAdditionals(entry.MinigameName);
    button->Initialize(data.Minigame, additional, entry.MinigameGlobalIndex);
    holder->transform->SetLocalScale({s.IconSize, s.IconSize, 1});
    return holder;
}

// A game without an icon object keeps a bare plate that can still be tapped. Position and scale
// are set after the icon joins the holder, so they replace the template's own and are relative to
// the plate.
void GameRoomContentConstructor::FillMiniGameHolder(const Ref<Transform>& holder, const MapMain::MinigameData& data) {
    if (!data.MinigameIcoSceneObject) return;
    const Ref<SceneObject> icon = Instantiate(data.MinigameIcoSceneObject, holder, true);
    icon->transform->SetLocalPosition(kIconPosition);
    icon->transform->SetLocalScale(kIconScale);
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
