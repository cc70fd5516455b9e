/*
 * Builds the fixed tuning of a bathroom level and works out where its barrels stand and which
 * templates they use. AddSettings fills one level record, loading prefabs, meshes and materials by
 * path on the way, then completes its two lists from the scene's asset requests and hands it to
 * the settings entity. BarrelPosition and DrawBarrels depend on nothing but their arguments and,
 * for the draw, the random generator, so they can be called apart from the settings.
 */
#include "games/bathroom/settings.h"

#include "app/world/components/bathroom.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/resources.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

using namespace Vantorin::Components;

constexpr float kBarrelHeight = 165;
constexpr float kBarrelDepth = -0.1f;
constexpr float kBarrelStep = 345;

// Stops at the first request whose bundle matches and returns what the assets give for it, even if
// that is empty; later requests for the same bundle are not looked at.
template <class T>
std::vector<Cached<T>> FirstOf(const std::vector<AssetRequest>& requests, Assets& assets, BundleId bundle) {
    for (const AssetRequest& request : requests) {
        if (request.bundleName == bundle) return assets.Get<T>(request);
    }
    return {};
}

}  // namespace

// The side comes from the parity of the index, even to the right and odd to the left, and the
// distance from the count. There are two distances at most on a side, so the places differ for
// counts up to five.
Vector3 BarrelPosition(int index, int count) {
    float x = 0;
    // An even row has no barrel in the middle, so the inner pair stands half a step out: for four
    // barrels x is 172.5, -172.5, 517.5, -517.5.
    if (count % 2 == 0) {
        x = index < 2 ? kBarrelStep / 2 : kBarrelStep * 1.5f;
    } else if (index > 0) {
        // In an odd row index 0 keeps x at 0; for five barrels the others get -345, 345, -690,
        // 690.
        x = index < 3 ? kBarrelStep : kBarrelStep * 2;
    }
    return {index % 2 == 0 ? x : -x, kBarrelHeight, kBarrelDepth};
}

std::vector<int> DrawBarrels(int templates, int count) {
    std::vector<int> drawn;
    // Without templates there is no index to draw, so the result is empty whatever the count.
    if (templates <= 0) return drawn;
    for (int i = 0; i < count; ++i) {
        int pick = Zelk::Utils::Utils::RandomInt(0, templates - 1);
        // Two or fewer to choose from cannot all differ from the two before: those repeat.
        while (templates >= 3 && ((i >= 1 && pick == drawn[i - 1]) || (i >= 2 && pick == drawn[i - 2]))) {
            // Draws again until the pick differs from both neighbours. With three templates and 0,
            // 2 drawn last, only 1 ends the loop, which is why at least three are needed.
            pick = Zelk::Utils::Utils::RandomInt(0, templates - 1);
        }
        drawn.push_back(pick);
    }
    return drawn;
}

void AddSettings(BathroomGameEntity& settings, const std::vector<AssetRequest>& requests, Assets& assets) {
    BathroomLevelSetings level{
        .cameraFinalMovingDuration = 2,
        .letterWidthInGameCoordinates = 400,
        .maximumAllowableCameraTopEdge = 918,
        .recommendedCameraBottomEdge = 150,
        .edgeOffsetX = 5,
        .showerId = 300,
        .showerName = "SHOWER",
        .showerMovementXSpeed = 1000,
        .sprayShowerId = 301,
        .showerSprayName = "ALL",
        .showerSpraySpeed = 3000,
        .showerSprayMaxPositionY = 550,
        .showerSprayMinPositionY = 0,
        .showerSprayDistanceToTouch = 400,
        .showerSprayNotNeedRotateOffset = 10,
        .showerStartPositionY = 100,
        .showerJumpBelowY = 250,
        .showerJumpDistance = 150,
        .sprayIncreaseSpeed = 1.2f,
        .sprayMaxScale = {1.3f, 1.3f, 1},
        .sprayMinScale = {1, 1, 1},
        .hoseLineRendererName = "HoseLineRenderer",
        .showerBezierUpCoefficientPoint0 = 300,
        .showerBezierUpCoefficientPoint1 = -600,
        .showerBezierUpCoefficientPoint2 = 300,
        .showerBezierUpCoefficientPoint3 = 50,
        .hoseWavingRange = 75,
        .hoseWavingSpeed = 400,
        .hoseWavingBelowY = 360,
        .jet1LineRendererName = "Jet1LineRenderer",
        .jet2LineRendererName = "Jet2LineRenderer",
        .jet3LineRendererName = "Jet3LineRenderer",
        .jet4LineRendererName = "Jet4LineRenderer",
        .jet5LineRendererName = "Jet5LineRenderer",
        .jet6LineRendererName = "Jet6LineRenderer",
        .jet7LineRendererName = "Jet7LineRenderer",
        .jet8LineRendererName = "Jet8LineRenderer",
        .jet9LineRendererName = "Jet9LineRenderer",
        .standAnimation = "IDLE_2",
        .walkAnimation = "GIRLS_SKIP2_RIGHT",
        .distanceAroundStandPointWhereItNotAvalible = 100,
        .lettersCount = 0,
        .letterScale = {0.55f, 0.55f, 0.1f},
        .leftSpawnPoint = {-2900, -1200, -30},
        .rightSpawnPoint = {2400, 1, -7},
        .LetterStandPoints = {{-850, -100, -6}, {-290, -100, -6.5f}, {290, -100, -7.5f}, {850, -100, -6}},
        .LetterStandPoints2 = {{-450, -600, -19}, {200, -600, -18}, {800, -600, -20.3f}},
        .barrelStandPoints = {{-600, 330, -1}, {-300, 315, -1}, {50, 380, -1}, {380, 350, -1}, {700, 330, -1}},
        .silhouettesMaterialResourcePath = "Materials/GradAtlasSilhouette",
        .silhouetteLiteral = "silhouette_",
        .silhouettesResourcePath = "prefabs/Silhouettes",
        .ySilhouetteDelta = -50,
        .silhouettesPrefabs = {},
        .silhouettMaterialPrefab = Resources::Load<Material>("Materials/BathroomGradAtlasSilhouette"),
        .shinePrefab = Resources::LoadTemplate("prefabs/SHINE"),
        .foamPrefab = Resources::LoadTemplate("prefabs/SpongeFoam/FOAM_SPONGE_CONTROL"),
        .starPrefab = Resources::LoadTemplate("prefabs/STAR"),
        .barrels = Resources::LoadAllTemplates("prefabs/Banks"),
        .audioClips = {},
        .FoamWashingAnimation = Resources::Load<AnimationClip>("Animation/FOAM_ONE_BUBBdfgLE"),
        .drops = Resources::LoadAll<Mesh>("Drops"),
        .waterJetsObjectName = "WaterJets",
    };
    // The record starts with both lists empty; they are filled here, before it is handed to the
    // entity, so that the component is complete when it is added.
    for (const auto& silhouette : FirstOf<SceneObject>(requests, assets, BundleName::PrefabLetterSilhouettes)) {
        level.silhouettesPrefabs.push_back(silhouette);
    }
    for (const auto& clip : FirstOf<AudioClip>(requests, assets, BundleName::SoundLetterNames)) {
        level.audioClips.push_back(clip);
    }
    settings.AddBathroomLevelSetings(level);
    settings.AddAnimationSettings(AnimationSettings{});
    settings.AddMovementSettings(5, 4, 600);
    settings.AddRotationSettings(0, 300);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
