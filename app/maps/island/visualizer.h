#pragma once

// The chain of islands built from the learning flow: a window of three islands around the camera, with bridges, skies,
// pointer signs and the stars between learning levels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/flow/learning_flow.h"
#include "app/core/flow/progress_records.h"
#include "app/maps/island/island.h"
#include "app/maps/shared/minigames_data.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "engine/text/text_label.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class MapGameLauncherBehaviour;

struct SkyPart {
    std::shared_ptr<Mesh> PartMesh;
    std::shared_ptr<Material> PartMaterial;
    static void Describe(Type<SkyPart>& type);
};

struct SkyInteractive {
    Ref<SceneObject> InteractiveSceneObject;
    Vector3 InteractivePosition;
    float ParallaxLayer = 0;
    static void Describe(Type<SkyInteractive>& type);
};

/// One style of sky.
class SkyData final : public SettingsAsset {
public:
    SkyTypes SkyType = SkyTypes::Day;
    SkyPart MainPart;
    SkyPart Transition;
    std::vector<SkyInteractive> SkyInteractives;
    static void Describe(Type<SkyData>& type);
};

/// One island of the chain: a learning element and its level.
struct LearningIsland {
    std::string LevelName;
    LearningElement LearningElement;
    int LearningLevelId = 0;
};

struct IslandsGameFlow {
    std::vector<LearningIsland> LearningIslands;
    explicit IslandsGameFlow(const LearningFlowContainer& flow);
    IslandsGameFlow() = default;
};

/// The three islands that exist.
struct IslandRenderer {
    Ref<Island> leftIsland;
    Ref<Island> centerIsland;
    Ref<Island> rightIsland;
    float defaultOffsetBetweenIslands = 0;
    float longOffsetBetweenIslands = 0;
};

/// Turns a bridge's holder towards the next island and keeps the bridge's target on it.
class IslandsStairsRotationBehaviour final : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Transform> ik;

private:
    void LateUpdate() override;
};

/// The star sign at the start of a learning level, which lights up when the camera comes near.
class LevelStarBehaviour final : public Behaviour {
public:
    Ref<Animator> animator;
    float distance = 0;
    void Initialize();

private:
    void Update() override;
};

/// Gives an island template's localised text the font material of the app's language, then goes.
class StylesSafetyLocalization final : public Behaviour {
public:
    std::string materialKey;
    static void Describe(Type<StylesSafetyLocalization>& type);

private:
    void Start() override;
    Task Apply(std::shared_ptr<Material> material);
};

/// Outlines a sign's text once its material has settled, then goes.
class PointerLocalizingBehaviour final : public Behaviour {
public:
    static constexpr const char* kOutlineKeyword = "OUTLINE_ON";
    void Initialize(Ref<TextLabel> text, float outlineWidth, Color outlineColor);

private:
    Task Apply(Ref<TextLabel> text, float outlineWidth, Color outlineColor);
};

/// Builds and keeps the window of islands.
class IslandsVisualizerBehaviour final : public Behaviour {
public:
    static constexpr float kBridgeMargin = 50;
    static constexpr float kLongGapSlack = 100;
    static constexpr float kSkyY = 399;
    static constexpr float kSkyZ = 10;
    static constexpr float kStarY = 725;
    static constexpr float kFirstStarShift = 400;
    static constexpr Vector3 kLightPosition{0, 170, 0};
    static constexpr Vector3 kArrowPosition{0, 300, -10};
    static constexpr Vector3 kFlaskPosition{0, 154, -5};

    Ref<MeshRenderer> smallStairs;
    Ref<MeshRenderer> bigStairs;
    Ref<SceneObject> levelStar;
    Ref<SceneObject> bigBridgeIK;
    Ref<SceneObject> smallBridgeIK;
    Ref<SceneObject> flasksHolder;
    Ref<SceneObject> learnedLevelLight;
    Ref<SceneObject> unlearnedLevelLight;
    Ref<SceneObject> unlearnedLevelArrow;
    std::vector<std::shared_ptr<IslandData>> IslandDatas;
    std::vector<std::shared_ptr<SkyData>> skyDatas;
    std::shared_ptr<MinigamesData> MinigamesData;
    float defaultOffsetBetweenIslands = 220;
    float longOffsetBetweenIslands = 450;

    IslandsGameFlow learningFlow;
    int selectedIndex = 0;
    IslandRenderer islandsRenderer;
    Ref<Camera> camera;
    bool isAutoSpawnLocked = false;
    std::vector<Ref<Island>> bufferIslands;
    int bufferIslandsPointer = 0;
    Ref<MapGameLauncherBehaviour> mapGameLauncherBehaviour;
    std::shared_ptr<GameFlowProgressContainer> progressContainer;
    int lastLevelIndex = 0;
    Ref<SceneObject> arrowSceneObject;

    void Initialize(int selected, Ref<MapGameLauncherBehaviour> launcher,
                    std::shared_ptr<GameFlowProgressContainer> progress);
    /// With a flow given here rather than read from the language's file.
    void Initialize(int selected, Ref<MapGameLauncherBehaviour> launcher,
                    std::shared_ptr<GameFlowProgressContainer> progress, const LearningFlowContainer& flow);
    void Execute();
    Ref<Island> SpawnNextIsland(int islandIndex);
    Ref<Island> SpawnPreviousIsland(int islandIndex);
    void GenerateRemainingIslands(int selected);
    Vector3 CameraCenterOnLastLearningGame() const;
    void LockAutoSpawn(bool value) { isAutoSpawnLocked = value; }
    Ref<MeshRenderer> ArrowPointer() const;
    int IslandCount() const { return static_cast<int>(learningFlow.LearningIslands.size()); }
    /// Whether the game at that stage of the island is the one to play next, which the pointing hand marks: open, and
    /// the game after it, on this island or the next, still locked.
    bool IsNextToPlay(int islandId, int stage) const;

    /// The learning flow's file for the app's language.
    static std::string LearningFlowPath();

    static void Describe(Type<IslandsVisualizerBehaviour>& type);

    /// The sky behind the whole chain, which shows beyond its ends.
    Ref<MeshRenderer> farSky;
    /// The pieces of the skies of the islands that exist: each island's band, and the copies that carry it on behind
    /// its neighbours'.
    std::vector<Ref<MeshRenderer>> skyPieces;
    /// Shows only the pieces of sky that those drawn after them do not hide whole. A software renderer fills each, and
    /// with the islands of the window built, up to five layers of sky lay under much of the view.
    void HideCoveredSkies();

private:
    void LateUpdate() override { HideCoveredSkies(); }
    void Build(int selected);
    void GenerateIslandsPack(int selected);
    Ref<Island> CreateIsland(int levelsCount, Vector3 position, int islandId);
    FirstLevelPosition StartSide(int islandId) const;
    void SpawnMiniGames(Island& island, int islandId);
    void CreateSky(Island& island, int learningLevelId);
    void CreateStairsBetweenIslands(Island& left, Island& right);
    void PlaceLevelStar(Island& right, float x);
    void SetStarTexts(const Ref<SceneObject>& star, const std::string& levelName);
    std::string PointerText(const LearningIsland& island) const;
    bool LevelChangesBetween(int a, int b) const;
    const GameFlowMinigameProgress* Progress(int islandId, int stage) const;
    void DestroyIsland(Ref<Island>& island);
};

}  // namespace Zelk::Quorvane::Games::MapMain
