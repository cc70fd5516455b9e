/*
 * Fills the settings entity with the level's numbers, names and movement values, and works out
 * barrel places from them. BarrelPosition reads its start, spacing and factors from the level
 * settings it is given, so changing those moves the row without touching the formula.
 */
#include "games/splash/settings.h"

#include "app/world/components/splash.h"

namespace Zelk::Quorvane::Games::Splash {

using namespace Vantorin::Components;

void AddLevelSettings(SplashGameEntity& settings) {
    SplashLevelSettings level;
    level.lettersCount = 0;
    level.letterScale = {0.55f, 0.55f, 0.1f};
    // Barrel 0 of an odd row stands exactly here; in an even row this point lies midway between
    // barrels 0 and 1.
    level.initialBarrelPosition = {30, 165, -3.1f};
    level.xBarrelDelta = 345;
    level.ySilhouetteDelta = 205;
    level.initialHosePosition = {120, -500, -50};
    level.hoseDelta = {0, 0, -50};
    level.circleCenter = {120, -700, -50};
    level.normalModeCircleRadius = 400;
    level.cleaningModeCircleRadius = 500;
    level.initialHoseRotation = {0, 0, 342};
    level.hoseTailPointsCount = 10;
    level.sprayPointsCount = 20;
    level.yBezierPointDelta = 150;
    // The lower and upper counts are equal, so the range between them holds the single value 18.
    level.minDirtyPartsCountPerLetter = 18;
    level.maxDirtyPartsCountPerLetter = 18;
    level.maxCleaningTime = 4;
    level.tempWayPointId = -1;
    level.finalPrerunZDelta = -25;
    level.finalLetterZDelta = -10;
    level.finalLetterYDelta = -45;
    level.zDirtyPartsContainerDelta = -1;
    level.cleaningZoneFactor = 1.5f;
    level.raycastMaxDistance = 1000;
    level.vectorOne = {1, 1, 1};
    level.vectorZero = {0, 0, 0};
    level.dirtyPartInitialScale = {0.1f, 0.1f, 0.1f};
    level.dirtyPartInitialPosition = {0, 0, -0.05f};
    level.dirtyPartRotationDelta = 60;
    level.letterColliderScaleFactor = 1.2f;
    level.letterTransformScaleFactor = 1.65f;
    level.letterCleaningZDelta = -30;
    level.leftBound = -650;
    level.rightBound = 750;
    level.lowerBound = -475;
    level.upperBound = -85;
    level.runAwayMagnitude = 450;
    level.minRunAwayMagnitude = 200;
    level.minDirtyPartsDelay = 1.5f;
    level.movingHoseTailPointId = 3;
    level.heightBezierPointFactor = 3.5f;
    level.hoseMoveSpeedFactor = 2;
    level.hoseRotateSpeedFactor = 2;
    level.liveLetterSpeedFactor = 0.5f;
    level.firstBarrelIndex = 0;
    // In an even row the indices below 2, the inner pair, take the first middle factor; the rest
    // take the second.
    level.firstMiddleBarrelIndex = 2;
    // In an odd row indices 1 and 2 take the first outermost factor, and indices from 3 on take
    // the second.
    level.firstOutermostBarrelIndex = 3;
    level.firstMiddleBarrelFactor = 0.5f;
    level.secondMiddleBarrelFactor = 1.5f;
    level.firstOutermostBarrelFactor = 1;
    level.secondOutermostBarrelFactor = 2;
    level.puddleCountFactor = 2;
    level.cleaningDelay = 1;
    level.minAlphaToDestroyDirtyPart = 0.3f;
    level.liveLetterFinalSpeedFactor = 0.75f;
    level.triggerDelay = 1;
    level.scalingDuration = 1.75f;
    level.hoseTargetPointId = 2;
    level.spraySmooth = 1000;
    level.sprayInitialPointsCount = 5;
    level.sprayHeightMoveDelay = 0.75f;
    level.maxSprayHeightOffset = 60;
    level.minSprayHeightOffset = 0;
    level.sprayHeightOffsetDelta = 30;
    level.sprayHeightSmooth = 70;
    level.sprayWidthOffset = 350;
    level.sprayHeightOffsetThreshold = 425;
    level.walkRunThreshold = 250;
    level.isGameOver = false;
    level.cameraFinalMovingDuration = 2;
    level.letterWidthInGameCoordinates = 400;
    level.maximumAllowableCameraTopEdge = 921;
    level.recommendedCameraBottomEdge = 200;
    level.edgeOffsetX = 5;
    settings.AddSplashLevelSettings(level);
}

void AddOtherSettings(SplashGameEntity& settings) {
    SplashLiteralsSettings literals;
    literals.liveLetterLayerName = "LiveLetter";
    literals.puddleTriggerLayerName = "DefaultTrigger";
    literals.hoseOwnerLayerName = "UI";
    settings.AddSplashLiteralsSettings(literals);
    settings.AddSplashAnimationSettings(SplashAnimationSettings{});
    settings.AddMovementSettings(5.f, 0.5f, 1000.f);
    settings.AddRotationSettings(0.5f, 1500.f);
}

// The index picks the side and the distance: even indices go right, odd ones left. The index
// should lie in 0 to count - 1, which is not checked here.
Vector3 BarrelPosition(const SplashLevelSettings& level, int index, int count) {
    // The row goes on at the same spacing however long the word is: barrel i stands one step further out than
    // barrel i - 2, on alternating sides.
    float delta = 0;
    if (count % 2 == 0) {
        // With four barrels, 0 and 1 stand 0.5 * 345 = 172.5 from the start, at x 202.5 and
        // -142.5. Barrel 2 has ring 1, so its factor is 1.5 + 1 - 1 = 1.5 and its x is 30 + 517.5
        // = 547.5.
        const int ring = index / 2;
        delta = level.xBarrelDelta * (index < level.firstMiddleBarrelIndex ? level.firstMiddleBarrelFactor
                                                                           : level.secondMiddleBarrelFactor + ring - 1);
    } else if (index != level.firstBarrelIndex) {
        // With five barrels, 1 and 2 stand 345 away, at x -315 and 375. Barrel 3 has ring 2, so
        // its factor is 2 + 2 - 2 = 2 and its x is 30 - 690 = -660. Barrel 0 skips this branch and
        // keeps a distance of zero.
        const int ring = (index + 1) / 2;
        delta = level.xBarrelDelta * (index < level.firstOutermostBarrelIndex
                                          ? level.firstOutermostBarrelFactor
                                          : level.secondOutermostBarrelFactor + ring - 2);
    }
    const float side = index % 2 == 0 ? 1.f : -1.f;
    // The offset is along x alone, so the row shares the y and z of the start position.
    return level.initialBarrelPosition + Vector3(side * delta, 0, 0);
}

}  // namespace Zelk::Quorvane::Games::Splash
