/*
 * Builds the island map from the learning flow and keeps a window of up to three neighbouring
 * islands alive around the camera. Initialize reads the flow, settles the gaps and lets Build
 * create the first window, so it has to run before anything that reads progress. Execute then
 * slides the window as the camera moves, while GenerateRemainingIslands jumps to a distant island
 * and leaves the old ones in a buffer that Execute empties. Progress decides lights, arrow and
 * flasks, and the arrow in turn decides where the camera starts. Bridges, stars and sky hang under
 * the islands and go with them.
 */
#include "app/maps/island/visualizer.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/presentation/font_presets.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/motion.h"
#include "app/maps/island/units.h"
#include "engine/base/files.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kFlowFolder = "GameFlow/MainPath/";
constexpr const char* kFlowFile = "_LearningFlow.json";
constexpr const char* kBonus = "BONUS";
constexpr const char* kFlaskPrefix = "FLASK";
// Stretches a sky band half a percent past its computed width, so that neighbouring bands overlap
// slightly instead of meeting on a bare edge.
constexpr float kSkyWidthSlack = 1.005f;
constexpr int kSkyEndCopies = 6;
constexpr int kSkyNeighbourCopies = 2;

// The static default stands in when the app has no settings, so the returned reference stays valid
// either way and callers need no check.
const QuorvaneCheatsSettings& Development() {
    static const QuorvaneCheatsSettings none;
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().developmentSettings : none;
}

Ref<SceneObject> Child(const std::string& name, const Ref<Transform>& parent, Vector3 at = {}) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    object->transform->SetLocalPosition(at);
    return object;
}

// A prefab that is not set gives an empty result instead of an error, so optional art can be left
// out. A caller that goes on to use the copy has to test it first.
Ref<SceneObject> InstantiateAt(const Ref<SceneObject>& original, const Ref<Transform>& parent, Vector3 at) {
    if (!original) return {};
    const Ref<SceneObject> copy = Instantiate(original, parent);
    copy->transform->SetLocalPosition(at);
    return copy;
}

float Width(const std::shared_ptr<Mesh>& mesh) { return MeshWidth(mesh); }

/// Whether the boxes together cover the rectangle from `from` to `to`, each that counts reaching across all its height.
bool Covers(std::vector<const Bounds*> boxes, Vector2 from, Vector2 to) {
    // The list is taken by value because it is cut down and sorted here. A box that misses part of
    // the height is dropped, even if another box would fill in the rest, so the answer may be a
    // false no but not a false yes.
    std::erase_if(boxes, [&](const Bounds* box) { return box->Min().y > from.y || box->Max().y < to.y; });
    std::ranges::sort(boxes, {}, [](const Bounds* box) { return box->Min().x; });
    float reached = from.x;
    for (const Bounds* box : boxes) {
        // The boxes are sorted by left edge, so once one starts beyond the reached point no later
        // one can close the gap. For 0 to 10, boxes 0-6 and 5-12 reach 12 and cover it, while 0-4
        // and 5-12 stop at 4.
        if (reached >= to.x || box->Min().x > reached) break;
        reached = std::max(reached, box->Max().x);
    }
    // With no boxes this is true only for a rectangle without width, which HideCoveredSkies relies
    // on when the far sky is out of view.
    return reached >= to.x;
}

/// The character count of a UTF-8 text.
std::size_t Characters(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once at
    // its first byte. The two bytes C3 A9 give one, since only C3 passes the test. A combining
    // mark counts as a character of its own.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

/// Turns the stairs holder about z so that its x axis points at the world point `to`. The angle is taken in the
/// holder's parent's space: an island's last ground part is mirrored when its games end on the top, and the world's
/// angle would turn a bridge under it back over its own island.
void TurnTowards(Transform& holder, Vector3 to) {
    // Under a parent mirrored in x, a world way of (100, 0) becomes (-100, 0) and the angle 180
    // degrees, which the mirror turns back to point right. Only x and y enter the angle, so a
    // difference in depth does not tilt the bridge.
    Vector3 way = to - holder.Position();
    if (const Ref<Transform> parent = holder.Parent()) way = parent->InverseTransformVector(way);
    holder.SetLocalRotation(Quaternion::Euler({0, 0, std::atan2(way.y, way.x) * 180.f / 3.14159265f}));
}

}  // namespace

void SkyPart::Describe(Type<SkyPart>& type) {
    type.Field("PartMesh", &SkyPart::PartMesh).Field("PartMaterial", &SkyPart::PartMaterial);
}

void SkyInteractive::Describe(Type<SkyInteractive>& type) {
    type.Field("InteractiveSceneObject", &SkyInteractive::InteractiveSceneObject)
        .Field("InteractivePosition", &SkyInteractive::InteractivePosition)
        .Field("ParallaxLayer", &SkyInteractive::ParallaxLayer);
}

void SkyData::Describe(Type<SkyData>& type) {
    type.Field("SkyType", &SkyData::SkyType)
        .Field("MainPart", &SkyData::MainPart)
        .Field("Transition", &SkyData::Transition)
        .Field("SkyInteractives", &SkyData::SkyInteractives);
}

// Flattens the levels into one chain, and the index in that list is the island id used throughout.
// Levels with 3 and 2 elements give ids 0 to 4, where ids 3 and 4 carry level id 1. Reordering the
// list would therefore shift the match with the saved progress, which is read by the same index.
IslandsGameFlow::IslandsGameFlow(const LearningFlowContainer& flow) {
    for (std::size_t level = 0; level < flow.LearningLevels.size(); ++level) {
        for (const LearningElement& element : flow.LearningLevels[level].LearningElements) {
            LearningIslands.push_back({flow.LearningLevels[level].LearningLevelName, element, static_cast<int>(level)});
        }
    }
}

// Aims again on every call, so the bridge follows when either island moves after it was built.
// Without a target the holder keeps its last rotation.
void IslandsStairsRotationBehaviour::LateUpdate() {
    if (!target) return;
    const Vector3 to = target->Position();
    TurnTowards(*transform, to);
    // The far end of the bridge is pinned to the target in x and y but keeps its own z, so that
    // its drawing depth does not change.
    if (ik) ik->SetPosition({to.x, to.y, ik->Position().z});
}

void LevelStarBehaviour::Initialize() {
    animator = GetComponentInChildren<Animator>(true);
    // The distance is half the view's width less 50, so the star starts once it is 50 units inside
    // the screen edge. With an orthographic size of 500 and an aspect of 1.5 that is 700.
    if (const Ref<Camera> camera = Camera::Main()) distance = camera->orthographicSize * camera->Aspect() - 50;
}

void LevelStarBehaviour::Update() {
    const Ref<Camera> camera = Camera::Main();
    if (!animator || !camera) return;
    // Only the distance in x counts, and the trigger is set on each update while the star is
    // within range.
    if (std::abs(transform->Position().x - camera->transform->Position().x) <= distance) animator->SetTrigger("ACTIVE");
}

void IslandsVisualizerBehaviour::Describe(Type<IslandsVisualizerBehaviour>& type) {
    type.Field("smallStairs", &IslandsVisualizerBehaviour::smallStairs)
        .Field("bigStairs", &IslandsVisualizerBehaviour::bigStairs)
        .Field("levelStar", &IslandsVisualizerBehaviour::levelStar)
        .Field("bigBridgeIK", &IslandsVisualizerBehaviour::bigBridgeIK)
        .Field("smallBridgeIK", &IslandsVisualizerBehaviour::smallBridgeIK)
        .Field("flasksHolder", &IslandsVisualizerBehaviour::flasksHolder)
        .Field("learnedLevelLight", &IslandsVisualizerBehaviour::learnedLevelLight)
        .Field("unlearnedLevelLight", &IslandsVisualizerBehaviour::unlearnedLevelLight)
        .Field("unlearnedLevelArrow", &IslandsVisualizerBehaviour::unlearnedLevelArrow)
        .Field("IslandDatas", &IslandsVisualizerBehaviour::IslandDatas)
        .Field("skyDatas", &IslandsVisualizerBehaviour::skyDatas)
        .Field("MinigamesData", &IslandsVisualizerBehaviour::MinigamesData)
        .Field("farSky", &IslandsVisualizerBehaviour::farSky)
        .Field("defaultOffsetBetweenIslands", &IslandsVisualizerBehaviour::defaultOffsetBetweenIslands)
        .Field("longOffsetBetweenIslands", &IslandsVisualizerBehaviour::longOffsetBetweenIslands);
}

// Chinese has no flow of its own here and uses the English one. With English and DrawABC off the
// path ends in GameFlow/MainPath/WithoutDrawABC/en_LearningFlow.json, and missing settings count
// as DrawABC off.
std::string IslandsVisualizerBehaviour::LearningFlowPath() {
    TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    if (language == TolvaneAppUILang::zh) language = TolvaneAppUILang::en;
    const bool drawAbc = App::HasQuorvaneSettings() && App::QuorvaneSettings().modulesSettings.DrawABC;
    return DataPathStringExtension::StreamingPath() + kFlowFolder + (drawAbc ? "Default/" : "WithoutDrawABC/") +
           std::string(EnumName(language)) + kFlowFile;
}

void IslandsVisualizerBehaviour::Initialize(int selected, Ref<MapGameLauncherBehaviour> launcher,
                                            std::shared_ptr<GameFlowProgressContainer> progress) {
    const std::optional<LearningFlowContainer> flow = LearningFlowContainer::Load(LearningFlowPath());
    if (!flow) Log::Error(fmt::format("The island map has no learning flow at {}", LearningFlowPath()));
    // A flow that fails to load is replaced by an empty one. Build then creates nothing and
    // Execute returns early for lack of a centre island, so the map stays empty but the scene
    // still runs.
    Initialize(selected, std::move(launcher), std::move(progress), flow.value_or(LearningFlowContainer{}));
}

void IslandsVisualizerBehaviour::Initialize(int selected, Ref<MapGameLauncherBehaviour> launcher,
                                            std::shared_ptr<GameFlowProgressContainer> progress,
                                            const LearningFlowContainer& flow) {
    mapGameLauncherBehaviour = std::move(launcher);
    selectedIndex = selected;
    // The measured width of the bridge art, less a margin, replaces the preset gap, and without
    // the art the preset stays. Both gaps must be settled before the renderer below copies them
    // and before Build places islands by them.
    if (smallStairs) defaultOffsetBetweenIslands = smallStairs->WorldBounds().Size().x - kBridgeMargin;
    if (bigStairs) longOffsetBetweenIslands = bigStairs->WorldBounds().Size().x - kBridgeMargin;
    SceneLoadTimer::SaveTime();
    learningFlow = IslandsGameFlow(flow);
    islandsRenderer = IslandRenderer{{}, {}, {}, defaultOffsetBetweenIslands, longOffsetBetweenIslands};
    isAutoSpawnLocked = false;
    camera = Camera::Main();
    // Progress dereferences the container without a test, so it must not stay null. An empty one
    // makes every stage count as locked.
    progressContainer = progress ? std::move(progress) : std::make_shared<GameFlowProgressContainer>();
    // Counted from the progress entries, not from the flow. CreateSky uses it to recognise the
    // right end of the chain, and with no progress it is -1, which matches no island.
    lastLevelIndex = static_cast<int>(progressContainer->LevelsProgress.size()) - 1;
    Build(selected);
}

void IslandsVisualizerBehaviour::Build(int selected) {
    // The ground and sky styles are picked by a remainder of these sizes, so an empty list would
    // divide by zero. The island count has to be checked before the clamp, whose upper bound would
    // otherwise be -1, below its lower one.
    if (IslandCount() == 0 || IslandDatas.empty() || skyDatas.empty()) return;
    selected = std::clamp(selected, 0, IslandCount() - 1);
    GenerateIslandsPack(selected);
    // The camera is placed last because its x comes from the arrow or the units that were just
    // created. A change of order would leave it where the scene put it.
    if (camera) camera->transform->SetPosition(CameraCenterOnLastLearningGame());
}

// An island's x is its left end, and the selected island lies at 0. The right one can be placed at
// once, at the centre's length plus the gap, say 1800 + 300 = 2100.
void IslandsVisualizerBehaviour::GenerateIslandsPack(int selected) {
    islandsRenderer.leftIsland = islandsRenderer.centerIsland = islandsRenderer.rightIsland = {};
    const Ref<Island> centre = CreateIsland(0, {0, 0, 0}, selected);
    islandsRenderer.centerIsland = centre;
    if (selected > 0) {
        // The previous island is laid out to the left of the centre.
        islandsRenderer.rightIsland = centre;
        islandsRenderer.centerIsland = {};
        const Ref<Island> left = CreateIsland(0, {0, 0, 0}, selected - 1);
        const float gap =
            LevelChangesBetween(selected - 1, selected) ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
        const Vector3 p = left->transform->Position();
        // The left island's x depends on its own length, which is known only after it is built, so
        // it is created at 0 and then moved. A length of 2000 and a gap of 300 put it at -2300.
        // The y set by CreateIsland is kept.
        left->transform->SetPosition({-left->islandLenght - gap, p.y, p.z});
        islandsRenderer.leftIsland = left;
        islandsRenderer.centerIsland = centre;
        islandsRenderer.rightIsland = {};
        // Bridges come after both islands have their final place, since the gap and the angle are
        // measured from their positions.
        CreateStairsBetweenIslands(*left, *centre);
    }
    if (selected + 1 < IslandCount()) {
        const float gap =
            LevelChangesBetween(selected, selected + 1) ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
        const Vector3 p = centre->transform->Position();
        const Ref<Island> right = CreateIsland(0, {p.x + centre->islandLenght + gap, 0, p.z}, selected + 1);
        islandsRenderer.rightIsland = right;
        CreateStairsBetweenIslands(*centre, *right);
    }
}

// The order of the two ids does not matter, which both spawn directions use. An id outside the
// chain gives false, so the gap at either end is the short one. Levels are told apart by name, so
// two neighbouring levels of the same name count as one.
bool IslandsVisualizerBehaviour::LevelChangesBetween(int a, int b) const {
    if (a < 0 || b < 0 || a >= IslandCount() || b >= IslandCount()) return false;
    return learningFlow.LearningIslands[a].LevelName != learningFlow.LearningIslands[b].LevelName;
}

// The path switches sides with each game, so an island with an odd number of games hands over on
// the other side. For islands of 4, 3, 5 and 2 games the start sides are Top, Top, Down, Top.
// Counting from the first island each time gives the same side whether the chain grows to the left
// or to the right.
FirstLevelPosition IslandsVisualizerBehaviour::StartSide(int islandId) const {
    int odd = 0;
    for (int i = 0; i < islandId && i < IslandCount(); ++i) {
        odd += learningFlow.LearningIslands[i].LearningElement.ElementMinigames.size() % 2 == 1;
    }
    return odd % 2 == 0 ? FirstLevelPosition::Top : FirstLevelPosition::Down;
}

// The id must be within the flow and both style lists must be filled, because neither is checked
// here. The callers test the id, and Build creates no island at all while a list is empty.
Ref<Island> IslandsVisualizerBehaviour::CreateIsland(int, Vector3 position, int islandId) {
    SceneLoadTimer::SaveTime();
    const LearningIsland& flowIsland = learningFlow.LearningIslands[islandId];
    const int levelsCount = static_cast<int>(flowIsland.LearningElement.ElementMinigames.size());
    const Ref<SceneObject> root = SceneObject::Create("island_" + std::to_string(islandId), transform);
    // The sky follows the level, so islands of one level share it, while the ground follows the
    // island id. With 3 skies level 4 takes sky 1, and with 5 ground styles island 7 takes style
    // 2.
    const std::shared_ptr<SkyData>& sky = skyDatas[flowIsland.LearningLevelId % skyDatas.size()];
    const std::shared_ptr<IslandData>& style = IslandDatas[islandId % IslandDatas.size()];
    root->AddComponent<IslandConstructor>()->GenerateIsland(*style, levelsCount, StartSide(islandId), islandId,
                                                            sky ? sky->SkyType : SkyTypes::Day);
    const Ref<Island> island = root->GetComponent<Island>();
    // The height comes from the ground style, and the y passed in is ignored. This has to precede
    // CreateSky, which places its bands by the island's world x.
    root->transform->SetPosition({position.x, style->islandYOffset, position.z});
    island->SetPointerText(PointerText(flowIsland));
    SpawnMiniGames(*island, islandId);
    CreateSky(*island, flowIsland.LearningLevelId);
    if (island->backgroundParallax) island->backgroundParallax->Initialize(island);
    // The first island has no bridge before it to carry a star, so its star stands to the left of
    // its own stairs. The name is the one that PlaceLevelStar looks for before it adds another.
    if (islandId == 0 && levelStar) {
        const Ref<SceneObject> star = Instantiate(levelStar, root->transform);
        star->name = "LevelStar";
        star->transform->SetPosition({island->leftStairsHolder->transform->Position().x - kFirstStarShift, kStarY, -1});
        SetStarTexts(star, flowIsland.LevelName);
    }
    return island;
}

std::string IslandsVisualizerBehaviour::PointerText(const LearningIsland& island) const {
    const std::string& name = island.LearningElement.ElementName;
    // The order of the tests matters: a bonus name is caught before its length is looked at. "A"
    // gives "Letter <size=800>A", where the tag runs to the end of the text. A longer name becomes
    // its family's range if that family has syllables, and otherwise stays as it is.
    if (name.find(kBonus) != std::string::npos) return "Words";
    if (Characters(name) == 1) return "Letter <size=800>" + name;
    for (const SyllableFamily& family : SyllableLearningSystem::LoadProgressFile().SyllableFamilies) {
        if (family.SyllableFamilyValue == name && !family.Syllables.empty()) {
            return SyllableLearningSystem::GetSyllableRange(family);
        }
    }
    return name;
}

// An entry outside the saved progress gives null, which SpawnMiniGames treats as locked. The
// pointer leads into the container's own vector, so it must not be kept across a change of that
// vector.
const GameFlowMinigameProgress* IslandsVisualizerBehaviour::Progress(int islandId, int stage) const {
    if (islandId < 0 || islandId >= static_cast<int>(progressContainer->LevelsProgress.size())) return nullptr;
    const auto& games = progressContainer->LevelsProgress[islandId].MinigamesProgress;
    return stage >= 0 && stage < static_cast<int>(games.size()) ? &games[stage] : nullptr;
}

// True for an open stage whose successor is still locked, which is the edge of the child's
// progress. On an island of 4 games, stage 3 looks at stage 0 of the next island. A stage without
// a successor gives false, so a path that is open to its end has no arrow.
bool IslandsVisualizerBehaviour::IsNextToPlay(int islandId, int stage) const {
    if (islandId < 0 || islandId >= IslandCount() || stage < 0) return false;
    const GameFlowMinigameProgress* progress = Progress(islandId, stage);
    if (!progress || progress->Locked) return false;
    const std::size_t games = learningFlow.LearningIslands[islandId].LearningElement.ElementMinigames.size();
    const GameFlowMinigameProgress* next =
        static_cast<std::size_t>(stage) + 1 < games ? Progress(islandId, stage + 1) : Progress(islandId + 1, 0);
    return next && next->Locked;
}

void IslandsVisualizerBehaviour::SpawnMiniGames(Island& island, int islandId) {
    const LearningIsland& flowIsland = learningFlow.LearningIslands[islandId];
    const auto& games = flowIsland.LearningElement.ElementMinigames;
    const std::string& element = flowIsland.LearningElement.ElementName;
    // Stops at the shorter of the two lists, so surplus games get no stage and surplus stages stay
    // empty.
    for (std::size_t m = 0; m < games.size() && m < island.levelHoldersSceneObjects.size(); ++m) {
        const Ref<SceneObject> stage = island.levelHoldersSceneObjects[m];
        const MinigameData* data = MinigamesData ? MinigamesData->GetDataByName(games[m].MinigameName) : nullptr;
        if (!data) {
            // An entry that the table does not know gets a blank stage rather than a unit that leads nowhere.
            Log::Warning(fmt::format("The island map has no game for the flow entry {}", games[m].MinigameName));
            continue;
        }
        const GameFlowMinigameProgress* progress = Progress(islandId, static_cast<int>(m));
        const bool locked = progress ? progress->Locked : true;
        if (!locked) {
            if (IsNextToPlay(islandId, static_cast<int>(m))) {
                InstantiateAt(unlearnedLevelLight, stage->transform, kLightPosition);
                // The arrow is remembered because CameraCenterOnLastLearningGame and ArrowPointer
                // read it later.
                arrowSceneObject = InstantiateAt(unlearnedLevelArrow, stage->transform, kArrowPosition);
            } else {
                InstantiateAt(learnedLevelLight, stage->transform, kLightPosition);
            }
        }
        // One-character names and bonus elements count as letters, and everything longer as
        // syllables. An empty name falls under letters too.
        const GameFlow::MinigameLearningType type = Characters(element) < 2 || element.find(kBonus) != std::string::npos
                                                        ? GameFlow::MinigameLearningType::Letters
                                                        : GameFlow::MinigameLearningType::Syllables;
        // The cheat opens the unit and drops its flask, but the lights above still follow the
        // saved lock. A locked stage under the cheat can therefore be played while it shows no
        // light.
        const bool unlearned = locked && !Development().UnlockProgress;
        const Ref<MapGameUnitBehaviour> unit = stage->AddComponent<MapGameUnitBehaviour>();
        // The island id goes in as the level index and the place within the element as the stage
        // index. The index from the flow entry is the global one, by which the camera method sorts
        // the units.
        unit->Initialize(data->Minigame, type, games[m].MinigameIndex, 0, element, islandId, static_cast<int>(m),
                         mapGameLauncherBehaviour, games[m].MinigameName, data->SceneName, unlearned);
        InstantiateAt(data->MinigameIcoSceneObject, stage->transform, data->MinigameIcoPosition);
        if (unlearned && flasksHolder && !stage->name.empty()) {
            // Only the last character of the stage's name picks the flask, so a name ending in 3
            // looks for FLASK3, and one ending in 12 looks for FLASK2. The test for an empty name
            // keeps the subtraction from wrapping round. A flask that is not found is left out.
            const std::string flask = kFlaskPrefix + stage->name.substr(stage->name.size() - 1);
            if (const Ref<Transform> found = flasksHolder->transform->Find(flask)) {
                // The copy is switched on explicitly, so the templates in the holder may
                // themselves be inactive.
                InstantiateAt(found->sceneObject, stage->transform, kFlaskPosition)->SetActive(true);
            }
        }
    }
}

void IslandsVisualizerBehaviour::CreateSky(Island& island, int learningLevelId) {
    const std::size_t style = Development().UseDefaultSkyType ? 0 : static_cast<std::size_t>(learningLevelId);
    const std::shared_ptr<SkyData>& sky = skyDatas[style % skyDatas.size()];
    if (!sky || !sky->MainPart.PartMesh) return;
    const int id = island.islandId;
    const float meshWidth = Width(sky->MainPart.PartMesh);
    // Two levels are needed because the inner band is stretched in x to fit the island. The
    // transition and the background hang under the outer object, so their art keeps its
    // proportions.
    const Ref<SceneObject> outer = Child("sky_" + std::to_string(id), island.transform);
    const Ref<SceneObject> band = Child("sky_" + std::to_string(id), outer->transform);
    const auto skyObject = [&](float x, float behind = 0) {
        const Ref<SceneObject> object = Child("sky_object", band->transform, {x, 0, behind});
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = sky->MainPart.PartMesh;
        if (sky->MainPart.PartMaterial) renderer->SetMaterial(sky->MainPart.PartMaterial);
        // Pieces are listed in the order they are made, and HideCoveredSkies depends on that order
        // to settle ties in depth.
        skyPieces.push_back(renderer);
    };
    skyObject(meshWidth / 2);
    // At the ends of the chain an extra piece, shifted by half a mesh, carries the front plane
    // half a mesh further out, at the same depth as the main piece.
    if (id == 0) skyObject(0);
    if (id == lastLevelIndex) skyObject(meshWidth);
    // Each band reaches on, a little behind its neighbours, so that no gap shows before the next island is built;
    // at the ends of the chain it carries on past the view.
    const int left = id == 0 ? kSkyEndCopies : kSkyNeighbourCopies;
    const int right = id == lastLevelIndex ? kSkyEndCopies : kSkyNeighbourCopies;
    // Positions are in the band's space before it is stretched. With a mesh 1000 wide the main
    // piece is centred at 500, the left copies at -500, -1500 and so on, and the right ones at
    // 1500, 2500 and so on.
    for (int i = 1; i <= left; ++i) skyObject(-meshWidth * (i - 0.5f), 1);
    for (int i = 1; i <= right; ++i) skyObject(meshWidth * (i + 0.5f), 1);
    const float leftGap =
        id > 0 && LevelChangesBetween(id - 1, id) ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
    const bool levelEnds = id + 1 < IslandCount() && LevelChangesBetween(id, id + 1);
    const float rightGap = levelEnds ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
    const float x = island.transform->Position().x;
    // A band spans the island and half of the gap on either side, so neighbours meet in the middle
    // of a bridge. For gaps of 300 and 500, a length of 2000 and a mesh of 1200, the share is (150
    // + 250 + 2000) / 1200 = 2, and the band starts 150 before the island.
    const float share = (leftGap / 2 + rightGap / 2 + island.islandLenght) / meshWidth;
    band->transform->SetPosition({x - leftGap / 2, kSkyY, kSkyZ});
    band->transform->SetLocalScale({share * kSkyWidthSlack, 1, 1});
    if (levelEnds && sky->Transition.PartMesh) {
        const Ref<SceneObject> transition = Child("transition", outer->transform);
        const Ref<MeshRenderer> renderer = transition->AddComponent<MeshRenderer>();
        renderer->mesh = sky->Transition.PartMesh;
        if (sky->Transition.PartMaterial) renderer->SetMaterial(sky->Transition.PartMaterial);
        // The transition sits on the band's right end, where the next level's sky begins. It lies
        // one unit nearer than the bands, so it is drawn over the seam.
        transition->transform->SetPosition({x - leftGap / 2 + share * meshWidth, kSkyY, kSkyZ - 1});
    }
    // Centres the background on the band. The negative y cancels the height of the island's ground
    // style, so that the sky objects stand equally high on every island.
    const Ref<SceneObject> background =
        Child("skyBackground", outer->transform,
              {share * meshWidth / 2 + band->transform->LocalPosition().x, -island.transform->LocalPosition().y, 0});
    std::vector<IslandBackGroundParallaxElement> elements;
    for (const SkyInteractive& interactive : sky->SkyInteractives) {
        if (const Ref<SceneObject> copy = InstantiateAt(interactive.InteractiveSceneObject, background->transform,
                                                        interactive.InteractivePosition)) {
            elements.emplace_back(copy, interactive.ParallaxLayer, interactive.InteractivePosition);
        }
    }
    if (island.backgroundParallax) island.backgroundParallax->AddParallaxElements(elements);
}

void IslandsVisualizerBehaviour::HideCoveredSkies() {
    // Pieces of destroyed islands leave the list first, since each remaining one is dereferenced
    // below. The erase keeps the order of the rest, which the test for ties needs.
    std::erase_if(skyPieces, [](const Ref<MeshRenderer>& piece) { return !piece; });
    struct Placed {
        Bounds bounds;
        bool shown = false;
        std::tuple<int, int, int> order;
    };
    const auto place = [](const MeshRenderer& renderer) {
        const std::shared_ptr<Material> material = renderer.SharedMaterial();
        return Placed{renderer.WorldBounds(),
                      renderer.sceneObject->ActiveInHierarchy(),
                      {static_cast<int>(renderer.sortingLayer), renderer.sortingOrder,
                       material ? material->renderQueue : Material::kDefaultQueue}};
    };
    std::vector<Placed> placed;
    placed.reserve(skyPieces.size());
    for (const Ref<MeshRenderer>& piece : skyPieces) placed.push_back(place(*piece));
    // The skies are opaque. Renderers of one layer, order and queue are drawn by falling z and then in the order they
    // were made, which is that of the pieces in the list. A piece that those drawn after it cover whole is hidden;
    // they are drawn, or covered in turn by pieces drawn later still, so that what shows stays the same.
    std::vector<const Bounds*> later;
    for (std::size_t i = 0; i < skyPieces.size(); ++i) {
        const Bounds& piece = placed[i].bounds;
        later.clear();
        for (std::size_t j = 0; j < placed.size(); ++j) {
            const Bounds& other = placed[j].bounds;
            // A smaller z is nearer and drawn later, and at equal z the later piece in the list
            // wins. Because the comparison is strict, two identical pieces cannot both hide each
            // other.
            const bool after = other.center.z < piece.center.z || (other.center.z == piece.center.z && j > i);
            // Whether a piece counts as shown depends on its object being active, not on its
            // renderer being enabled. A piece hidden by an earlier call can thus still serve as
            // cover, and the result does not depend on what the last call left behind.
            if (j != i && placed[j].shown && placed[j].order == placed[i].order && after) later.push_back(&other);
        }
        // Set in both directions, so a piece comes back once the ones that covered it are gone.
        skyPieces[i]->SetEnabled(!Covers(later, piece.Min().XY(), piece.Max().XY()));
    }
    // The far sky behind the chain shows only beyond its ends. The camera may still move before it draws, so the
    // pieces must cover half a view more on either side.
    const Ref<Camera> view = camera ? camera : Camera::Main();
    if (!farSky || !view) return;
    const Placed far = place(*farSky);
    later.clear();
    for (const Placed& piece : placed) {
        if (piece.shown && piece.order == far.order && piece.bounds.center.z < far.bounds.center.z)
            later.push_back(&piece.bounds);
    }
    const Vector2 seen(view->orthographicSize * view->Aspect(), view->orthographicSize);
    const Vector2 middle = view->transform->Position().XY();
    // The rectangle to test is the far sky cut to twice the view's half width on each side of the
    // camera. With an orthographic size of 500 and an aspect of 1.6 that is 1600 to the left and
    // right. If the far sky lies wholly beside this range, the rectangle has no width and the
    // renderer is switched off.
    const Vector2 from = Vector2::Max(far.bounds.Min().XY(), middle - Vector2(seen.x * 2, seen.y));
    const Vector2 to = Vector2::Min(far.bounds.Max().XY(), middle + Vector2(seen.x * 2, seen.y));
    farSky->SetEnabled(!Covers(later, from, to));
}

void IslandsVisualizerBehaviour::SetStarTexts(const Ref<SceneObject>& star, const std::string& levelName) {
    std::vector<std::string> words;
    // Splits at single spaces, and the test includes the end, so an empty name still yields one
    // empty word. "Part Two" gives "Part" and "Two", of which only "Two" is written, into the
    // second text. Two spaces in a row produce an empty word between them.
    for (std::size_t start = 0; start <= levelName.size();) {
        const std::size_t end = std::min(levelName.find(' ', start), levelName.size());
        words.push_back(levelName.substr(start, end - start));
        start = end + 1;
    }
    const auto texts = star->GetComponentsInChildren<TextLabel>(true);
    // The first text keeps its designed word; a name with fewer words than texts leaves the rest as they are.
    for (std::size_t i = 1; i < texts.size() && i < words.size(); ++i) texts[i]->text = words[i];
}

void IslandsVisualizerBehaviour::PlaceLevelStar(Island& right, float x) {
    // An island can outlive the bridge on its left and get a new one when the window slides back.
    // The search by name keeps it from receiving a second star then.
    if (!levelStar || right.transform->Find("LevelStar")) return;
    const Ref<SceneObject> star = Instantiate(levelStar, right.transform);
    star->name = "LevelStar";
    star->transform->SetPosition({x, kStarY, -1});
    star->AddComponent<LevelStarBehaviour>()->Initialize();
    if (right.islandId >= 0 && right.islandId < IslandCount())
        SetStarTexts(star, learningFlow.LearningIslands[right.islandId].LevelName);
}

// The bridge hangs under the left island's right end, so it is destroyed with that island. An
// earlier holder is removed by name first, so the same pair can be joined again.
void IslandsVisualizerBehaviour::CreateStairsBetweenIslands(Island& left, Island& right) {
    const Ref<Transform> holderParent = left.rightStartsHolder->transform;
    if (const Ref<Transform> old = holderParent->Find("stairHolder")) Destroy(old->sceneObject);
    const Ref<SceneObject> holder = Child("stairHolder", holderParent);
    // Measures from the left island's right end to the right island's left end. At x -2300 with a
    // length of 2000 against a neighbour at 0 that is 300. The slack keeps a small deviation from
    // turning a short gap into a long one.
    const float gap = std::abs(left.islandLenght + left.transform->Position().x - right.transform->Position().x);
    const bool longGap = gap > defaultOffsetBetweenIslands + kLongGapSlack;
    const Ref<SceneObject> bridge = InstantiateAt(longGap ? bigBridgeIK : smallBridgeIK, holder->transform, {});
    const Ref<Transform> target = right.leftStairsHolder->transform;
    Ref<Transform> ik;
    if (bridge) {
        if (const Ref<BridgesStretcherBehaviour> stretcher =
                bridge->GetComponentInChildren<BridgesStretcherBehaviour>(true)) {
            ik = stretcher->IK;
        }
    }
    const Ref<IslandsStairsRotationBehaviour> rotation = holder->AddComponent<IslandsStairsRotationBehaviour>();
    rotation->target = target;
    rotation->ik = ik;
    const Vector3 from = holder->transform->Position();
    const Vector3 to = target->Position();
    // Turned at once, so the bridge already points the right way before its behaviour first
    // updates.
    TurnTowards(*holder->transform, to);
    // The star marks the start of a new level and stands halfway along the bridge, but it belongs
    // to the right island and stays when the left one goes.
    if (longGap) PlaceLevelStar(right, (from.x + to.x) / 2);
}

// Takes the reference itself so that the caller's slot is emptied too and no window or buffer
// entry keeps pointing at the destroyed island.
void IslandsVisualizerBehaviour::DestroyIsland(Ref<Island>& island) {
    if (island) Destroy(island->sceneObject);
    island = {};
}

// First slides the window one step to the right, then builds the given island on the free side. A
// window of 3, 4, 5 called with 6 becomes 4, 5, 6. An index outside the chain only slides, which
// is how the last island can become the centre, and the result is then empty.
Ref<Island> IslandsVisualizerBehaviour::SpawnNextIsland(int islandIndex) {
    IslandRenderer& window = islandsRenderer;
    if (window.rightIsland) {
        // While the lock is set the island that drops out of the window stays in the scene. During
        // a long jump that lets the buffered islands remain visible until the camera has passed.
        if (!isAutoSpawnLocked) DestroyIsland(window.leftIsland);
        window.leftIsland = window.centerIsland;
        window.centerIsland = window.rightIsland;
        window.rightIsland = {};
    }
    if (islandIndex >= 0 && islandIndex < IslandCount() && window.centerIsland) {
        const Island& centre = *window.centerIsland;
        const float gap =
            LevelChangesBetween(islandIndex, islandIndex - 1) ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
        const Vector3 p = centre.transform->Position();
        window.rightIsland = CreateIsland(0, {p.x + centre.islandLenght + gap, p.y, p.z}, islandIndex);
        CreateStairsBetweenIslands(*window.centerIsland, *window.rightIsland);
    }
    return window.rightIsland;
}

// The mirror image of SpawnNextIsland: a window of 3, 4, 5 called with 2 becomes 2, 3, 4. The new
// island is built at 0 and moved afterwards, because its x needs its own length, and the bridge
// follows the move.
Ref<Island> IslandsVisualizerBehaviour::SpawnPreviousIsland(int islandIndex) {
    IslandRenderer& window = islandsRenderer;
    if (window.leftIsland) {
        if (!isAutoSpawnLocked) DestroyIsland(window.rightIsland);
        window.rightIsland = window.centerIsland;
        window.centerIsland = window.leftIsland;
        window.leftIsland = {};
    }
    if (islandIndex >= 0 && islandIndex < IslandCount() && window.centerIsland) {
        const Island& centre = *window.centerIsland;
        const Ref<Island> left = CreateIsland(0, {0, 0, 0}, islandIndex);
        const float gap =
            LevelChangesBetween(islandIndex, islandIndex + 1) ? longOffsetBetweenIslands : defaultOffsetBetweenIslands;
        const Vector3 p = centre.transform->Position();
        left->transform->SetPosition({p.x - left->islandLenght - gap, left->islandYOffset, p.z});
        window.leftIsland = left;
        CreateStairsBetweenIslands(*left, *window.centerIsland);
    }
    return window.leftIsland;
}

void IslandsVisualizerBehaviour::GenerateRemainingIslands(int selected) {
    IslandRenderer& window = islandsRenderer;
    if (!window.centerIsland) return;
    // Islands still waiting from an earlier jump stay in the list until the camera has left them.
    std::vector<Ref<Island>> waiting(
        bufferIslands.begin() + std::min<std::size_t>(bufferIslandsPointer, bufferIslands.size()), bufferIslands.end());
    // Entries before the pointer are already dealt with, so the list is shortened to the rest and
    // the pointer starts again at 0. Doing one without the other would skip islands or visit them
    // twice.
    bufferIslands = std::move(waiting);
    bufferIslandsPointer = 0;
    const int centre = window.centerIsland->islandId;
    const auto buffer = [this](Ref<Island>& island) {
        if (island) bufferIslands.push_back(island);
    };
    if (centre < selected) {
        // If the right island is within one of the target, the chain simply grows on from it.
        // Otherwise the islands between are skipped: from 3 to 10 with 4 on the right, island 9 is
        // built directly after 4, then 10 and 11, and the window ends as 9, 10, 11.
        const bool rightNear = window.rightIsland && std::abs(window.rightIsland->islandId - selected) <= 1;
        const int from = rightNear ? window.rightIsland->islandId + 1 : selected - 1;
        buffer(window.leftIsland);
        buffer(window.centerIsland);
        if (!rightNear) buffer(window.rightIsland);
        if (!rightNear && window.rightIsland) {
            // The far right island goes to the buffer; the chain restarts from it.
            window.leftIsland = window.centerIsland;
            window.centerIsland = window.rightIsland;
            window.rightIsland = {};
        }
        // Runs one past the target so that it gets a right neighbour. If the target is the last
        // island, that final call has no island to build and only slides the target into the
        // centre.
        for (int i = from; i <= selected + 1; ++i) SpawnNextIsland(i);
        // Slides on without building until the target is the centre, and stops when nothing is
        // left on the right, which keeps the loop finite.
        while (window.centerIsland && window.centerIsland->islandId < selected && window.rightIsland)
            SpawnNextIsland(-1);
    } else if (centre > selected) {
        const bool leftNear = window.leftIsland && std::abs(window.leftIsland->islandId - selected) <= 1;
        const int from = leftNear ? window.leftIsland->islandId - 1 : selected + 1;
        buffer(window.rightIsland);
        buffer(window.centerIsland);
        if (!leftNear) buffer(window.leftIsland);
        if (!leftNear && window.leftIsland) {
            window.rightIsland = window.centerIsland;
            window.centerIsland = window.leftIsland;
            window.leftIsland = {};
        }
        // Counts down to one before the target for the same reason, and index -1 merely slides
        // island 0 into the centre.
        for (int i = from; i >= selected - 1; --i) SpawnPreviousIsland(i);
        while (window.centerIsland && window.centerIsland->islandId > selected && window.leftIsland)
            SpawnPreviousIsland(-1);
    }
    // Whatever of the window is also in the buffer stays alive.
    std::erase_if(bufferIslands, [&window](const Ref<Island>& island) {
        return !island || island == window.leftIsland || island == window.centerIsland || island == window.rightIsland;
    });
}

void IslandsVisualizerBehaviour::Execute() {
    IslandRenderer& window = islandsRenderer;
    if (!camera || !window.centerIsland) return;
    const float cameraX = camera->transform->Position().x;
    const float halfWidth = camera->orthographicSize * camera->Aspect();
    if (!isAutoSpawnLocked) {
        // Measured from the centre island's left end, so the window moves right only when the
        // camera is past the whole island and a long gap, but moves left as soon as the camera
        // crosses that end. At most one step is made per call.
        const float d = cameraX - window.centerIsland->transform->Position().x;
        if (d > window.centerIsland->islandLenght + longOffsetBetweenIslands) {
            const Ref<Island> from = window.rightIsland ? window.rightIsland : window.centerIsland;
            // The index may be one past the last island, which builds nothing but lets that island
            // slide into the centre.
            if (from->islandId + 1 <= IslandCount()) SpawnNextIsland(from->islandId + 1);
        } else if (d < 0) {
            const Ref<Island> from = window.leftIsland ? window.leftIsland : window.centerIsland;
            // Index -1 is let through for the same purpose at the other end. The test for a left
            // island keeps the call from being made when there is nothing to slide.
            if (from->islandId - 1 >= -1 && window.leftIsland) SpawnPreviousIsland(from->islandId - 1);
        }
    }
    // The islands left behind by a long jump go one a frame once the camera has left them.
    while (bufferIslandsPointer < static_cast<int>(bufferIslands.size())) {
        Ref<Island>& island = bufferIslands[bufferIslandsPointer];
        if (!island) {
            ++bufferIslandsPointer;
            continue;
        }
        const float x = island->transform->Position().x;
        // On the right the island must be wholly out of view, and on the left a further half view
        // and a long gap are added. For an island at 0 with a length of 2000, a half width of 800
        // and a long gap of 500, it goes when the camera is above 2800 or below -2100.
        if (cameraX > x + island->islandLenght + halfWidth || cameraX < x - 2 * halfWidth - longOffsetBetweenIslands) {
            DestroyIsland(island);
            ++bufferIslandsPointer;
        }
        // Only the first living entry is looked at, so an island still in view holds back those
        // behind it. Empty entries are passed over without using up the frame.
        break;
    }
    for (const Ref<Island>& island : {window.leftIsland, window.centerIsland, window.rightIsland}) {
        if (island && island->backgroundParallax) island->backgroundParallax->Execute();
    }
}

// Only x is chosen here, while the camera's own height and depth are kept. The arrow comes first,
// then a unit of the centre island, and then that island's left end if it has no units.
Vector3 IslandsVisualizerBehaviour::CameraCenterOnLastLearningGame() const {
    const Vector3 at = camera ? camera->transform->Position() : Vector3{};
    if (arrowSceneObject) return {arrowSceneObject->transform->Position().x, at.y, at.z};
    if (!islandsRenderer.centerIsland) return at;
    std::vector<Ref<MapGameUnitBehaviour>> units;
    for (const Ref<SceneObject>& stage : islandsRenderer.centerIsland->levelHoldersSceneObjects) {
        if (const Ref<MapGameUnitBehaviour> unit = stage->GetComponent<MapGameUnitBehaviour>()) units.push_back(unit);
    }
    if (units.empty()) return {islandsRenderer.centerIsland->transform->Position().x, at.y, at.z};
    std::ranges::sort(units, {}, [](const Ref<MapGameUnitBehaviour>& unit) { return unit->minigameGlobalIndex; });
    const auto firstUnlearned = std::ranges::find_if(units, [](const auto& unit) { return unit->Unlearned(); });
    // Takes the last open unit before the first closed one: with open, open, closed it is the
    // second. If none is closed, or the very first is, there is no such neighbour and the first
    // unit is used.
    const Ref<MapGameUnitBehaviour> chosen =
        firstUnlearned == units.end() || firstUnlearned == units.begin() ? units.front() : *std::prev(firstUnlearned);
    return {chosen->transform->Position().x, at.y, at.z};
}

Ref<MeshRenderer> IslandsVisualizerBehaviour::ArrowPointer() const {
    return arrowSceneObject ? arrowSceneObject->GetComponentInChildren<MeshRenderer>(true) : Ref<MeshRenderer>();
}

void StylesSafetyLocalization::Describe(Type<StylesSafetyLocalization>& type) {
    type.Field("materialKey", &StylesSafetyLocalization::materialKey);
}

void StylesSafetyLocalization::Start() {
    // Without a localised text, or without a special material for the language, there is nothing
    // to restyle, so the component removes itself at once.
    if (!GetComponent<Localize>()) return Destroy(this);
    std::shared_ptr<Material> material =
        QuorvaneLocalizationManager::GetTargetMaterial(materialKey, QuorvaneGlobalsManager::GetCurrentLaunguage());
    if (!material) return Destroy(this);
    Run(Apply(std::move(material)));
}

// The text's own localisation sets its font first; the language's material goes on after it.
Task StylesSafetyLocalization::Apply(std::shared_ptr<Material> material) {
    co_await EndOfFrame();
    co_await EndOfFrame();
    if (const Ref<TextLabel> text = GetComponent<TextLabel>()) text->SetMaterial(material);
    co_await NextFrame();
    Destroy(this);
}

void PointerLocalizingBehaviour::Initialize(Ref<TextLabel> text, float outlineWidth, Color outlineColor) {
    Run(Apply(std::move(text), outlineWidth, outlineColor));
}

Task PointerLocalizingBehaviour::Apply(Ref<TextLabel> text, float outlineWidth, Color outlineColor) {
    co_await EndOfFrame();
    co_await EndOfFrame();
    // Checked after the two waits, because the text may have been destroyed in the meantime. The
    // rebuild comes after the three material changes so that it takes them all in, and the
    // component goes away whether or not there was a text to outline.
    if (text) {
        if (const std::shared_ptr<Material> material = text->OwnMaterial()) {
            material->EnableKeyword(kOutlineKeyword);
            material->SetColor("_OutlineColor", outlineColor);
            material->SetFloat("_OutlineWidth", outlineWidth);
            text->ForceRebuild();
        }
    }
    co_await NextFrame();
    Destroy(this);
}

}  // namespace Zelk::Quorvane::Games::MapMain
