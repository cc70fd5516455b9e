/*
 * Carries an island from its authored style to the live object on the map. IslandData nests plain
 * structs by value for the two ends, the tiles between, the paths, the level stages and the
 * background. IslandConstructor::GenerateIsland takes that asset as const, together with the level
 * count, id and sky, and has members in which its private steps can share working state. What
 * stays behind is the Island component: its length places the parallax edges, while its id and
 * type shape the bobbing.
 */
#pragma once

// One island of the island map: its style asset, its data component and the constructor that assembles it.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

// Island holds just a Ref to this class, so the name is enough here; code that calls its members
// needs the full definition.
class IslandBackgroundParallax;

// Values follow the written order, Ice 0 to UnderseaIsland 5, so a type added at the end leaves
// the existing numbers alone. UnderseaIsland is the one type that IslandsBouncerBehaviour moves up
// and down without any sideways sway.
enum class IslandType { Ice, Sand, Mountain, PinkForest, DarkForest, UnderseaIsland };
enum class SkyTypes { Morning, Day, Evening, Night };
enum class FirstLevelPosition { Top = 0, Down = 1 };
enum class PathType { TopDown, DownTop, Top, Down };
enum class BackGroundPartSpawnType {
    Once,
    MultyplyByIslandLenght,
    AttachToLeftPart,
    AttachToRightPart,
    AttachToEvenTiles,
    AttachToNonEvenTiles
};

struct IslandInteractive {
    Ref<SceneObject> InteractiveSceneObject;
    Vector3 InteractivePosition;
    static void Describe(Type<IslandInteractive>& type);
};

// Copying a part shares its mesh and material through the shared pointers but duplicates the list
// of interactives, so a change to a copied list does not reach the style.
struct IslandPart {
    std::shared_ptr<Mesh> PartMesh;
    std::shared_ptr<Material> PartMaterial;
    Vector3 LevelHolderPosition;
    std::vector<IslandInteractive> availableInteractives;
    Vector3 PointerPosition;
    Vector3 CrossPromoPosition;
    bool notAllowedForCrossPromo = false;
    static void Describe(Type<IslandPart>& type);
};

struct IslandPath {
    std::shared_ptr<Mesh> PathMesh;
    std::shared_ptr<Material> PathMaterial;
    PathType PathType = PathType::Top;
    static void Describe(Type<IslandPath>& type);
};

struct IslandPointer {
    Ref<SceneObject> PointerSceneObject;
    static void Describe(Type<IslandPointer>& type);
};

struct LevelStage {
    std::shared_ptr<Mesh> LevelStageMesh;
    std::shared_ptr<Material> LevelStageMaterial;
    static void Describe(Type<LevelStage>& type);
};

struct StairsHolder {
    Vector3 topStairsHolderPosition;
    Vector3 downStairsHolderPosition;
    static void Describe(Type<StairsHolder>& type);
};

struct AdaptivePart {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    static void Describe(Type<AdaptivePart>& type);
};

/// A mesh and material for each time of day.
struct BackGroundAdaptivePartMesh {
    AdaptivePart Morning;
    AdaptivePart Day;
    AdaptivePart Evening;
    AdaptivePart Night;
    // Returns a reference into this struct, so the result must not outlive it. The four fields
    // match the four SkyTypes values; a new sky needs a field as well as a case in the lookup.
    const AdaptivePart& For(SkyTypes sky) const;
    static void Describe(Type<BackGroundAdaptivePartMesh>& type);
};

struct BackGroundStaticPart {
    BackGroundAdaptivePartMesh AdaptivePartMesh;
    Vector3 PartPosition;
    float ParallaxLayer = 0;
    BackGroundPartSpawnType SpawnType = BackGroundPartSpawnType::Once;
    bool Flip = false;
    float borderOffset = 0;
    static void Describe(Type<BackGroundStaticPart>& type);
};

// Unlike a static part, this one brings a whole scene object and has no mesh per time of day, no
// spawn type and no flip.
struct BackGroundDynamicPart {
    Ref<SceneObject> PartSceneObject;
    Vector3 PartPosition;
    float ParallaxLayer = 0;
    static void Describe(Type<BackGroundDynamicPart>& type);
};

struct IslandBackGround {
    std::vector<BackGroundStaticPart> backgroundStaticParts;
    std::vector<BackGroundDynamicPart> backgroundDynamicPart;
    static void Describe(Type<IslandBackGround>& type);
};

struct IslandsAdditionalParameters {
    bool dontScalePaths = false;
    Ref<SceneObject> additionalSceneObject;
    static void Describe(Type<IslandsAdditionalParameters>& type);
};

/// One style of island.
class IslandData final : public SettingsAsset {
public:
    IslandType IslandType = IslandType::Sand;
    IslandPart LeftPart;
    std::vector<IslandPart> Tiles;
    IslandPart RightPart;
    std::vector<IslandPath> Pathes;
    IslandPointer Pointer;
    std::vector<LevelStage> AvailableLevelStages;
    StairsHolder StairsHoldersPositions;
    float islandYOffset = 0;
    IslandBackGround IslandBackground;
    IslandsAdditionalParameters Parameters;
    static void Describe(Type<IslandData>& type);
};

/// The island root's data, filled by the constructor and read by the rest of the map.
class Island final : public Behaviour {
public:
    // World units along x, measured rightwards from the island root: with the root at 300 and a
    // length of 1000, the parallax takes 300 and 1300 as the edges. It is read again on each
    // parallax update, so a later change takes effect.
    float islandLenght = 0;
    float clearIslandLenght = 0;
    // The parity picks the direction of the bob, so islands with consecutive ids move in opposite
    // directions.
    int islandId = 0;
    IslandType islandType = IslandType::Sand;
    FirstLevelPosition islandFirstLevelPosition = FirstLevelPosition::Top;
    Ref<SceneObject> pointerSceneObject;
    std::vector<Ref<SceneObject>> levelHoldersSceneObjects;
    std::vector<Ref<SceneObject>> availableHoldersForCrossPromo;
    Ref<SceneObject> leftStairsHolder;
    Ref<SceneObject> rightStartsHolder;
    std::vector<Ref<SceneObject>> interactivesSceneObjects;
    // The link runs both ways, since the parallax keeps this island in its currentIsland.
    Ref<IslandBackgroundParallax> backgroundParallax;
    float islandYOffset = 0;
    std::vector<Ref<SceneObject>> crossPromoIcons;
    // Independent of crossPromoIcons: adding or removing an icon does not touch it, so whoever
    // changes the icons must also set the flag when it should follow.
    bool cachedCrossPromoSpawned = false;

    // Appends without a check for null or duplicates, so the list keeps the order of the calls.
    void AddLevelHolderSceneObject(Ref<SceneObject> holder) { levelHoldersSceneObjects.push_back(std::move(holder)); }
    void AddAvailableHolderForCrossPromoSceneObject(Ref<SceneObject> holder) {
        availableHoldersForCrossPromo.push_back(std::move(holder));
    }
    void AddCrossPromo(Ref<SceneObject> copy) { crossPromoIcons.push_back(std::move(copy)); }
    // Removes every entry equal to the given one and keeps the order of the rest. An icon added
    // twice goes in one call, and one that is absent changes nothing.
    void RemoveCrossPromo(const Ref<SceneObject>& copy) { std::erase(crossPromoIcons, copy); }
    int CrossPromoCount() const { return static_cast<int>(crossPromoIcons.size()); }
    void SetCachedCrossPromoSpawned(bool value) { cachedCrossPromoSpawned = value; }
    bool IsCachedCrossPromosSpawned() const { return cachedCrossPromoSpawned; }
    /// The title on the pointer sign: a syllable range, or a localised "Letter" or "Words".
    void SetPointerText(const std::string& text);

    static void Describe(Type<Island>& type);

private:
    void OnDestroyed() override;
};

/// What the constructor laid down as ground.
struct IslandGroundSpawnerValues {
    Ref<SceneObject> LeftPart;
    std::vector<Ref<SceneObject>> TileParts;
    Ref<SceneObject> RightPart;
};

/// Assembles one island from a style, then removes itself.
class IslandConstructor final : public Behaviour {
public:
    /// The width of an island part in world units, where a one-game island leads in and out without a second stage.
    static constexpr float kDefaultLeadIn = 200;

    void GenerateIsland(const IslandData& data, int levelsCount, FirstLevelPosition firstLevelPosition, int islandId,
                        SkyTypes skyType);

    /// (index mod length) + 1, or 0 when that reaches the length.
    static int GetReverseTileIndex(int tileIndex, int length);

private:
    void SpawnGround(const IslandData& data, int levelsCount, FirstLevelPosition first);
    // current and total refer to the caller's variables, so running values can pass from one part
    // to the next and the order of the calls matters.
    Ref<SceneObject> FillPart(const IslandData& data, const IslandPart& part, int index, Vector3 scale, float& current,
                              float& total, FirstLevelPosition first);
    void GenerateIslandBackground(const IslandData& data, SkyTypes sky);
    void GeneratePaths(const IslandData& data);

    Ref<Island> island_;
    Ref<SceneObject> landBody_;
    IslandGroundSpawnerValues ground_;
    std::vector<Ref<SceneObject>> interactiveHolders_;
    int levelsCount_ = 0;
    Vector3 leftStairs_;
    Vector3 rightStairs_;
};

float MeshWidth(const std::shared_ptr<Mesh>& mesh);
float MeshHeight(const std::shared_ptr<Mesh>& mesh);

}  // namespace Zelk::Quorvane::Games::MapMain
