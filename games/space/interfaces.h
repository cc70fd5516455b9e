#pragma once

// What the space game's systems ask of its scene behaviours.

#include <vector>

#include "toolkit/core/zelk.h"

namespace Engine {
class ClipPlayer;
class SceneObject;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Space {

/// Whether a press that began on a letter still holds.
class IInputCheck {
public:
    virtual ~IInputCheck() = default;

    virtual bool IsTap() const = 0;
    virtual void SetIsTap(bool tap) = 0;
};

/// A letter's slow drift through space.
class IMoveLetter {
public:
    virtual ~IMoveLetter() = default;

    /// Draws a path around where the letter is now: `countKey` points 5 s apart, within the ranges.
    virtual void InitializeCurves(float xRange, float yRange, int countKey, float maxDistanceDelta) = 0;
    /// One step along the path; called every frame while the letter drifts.
    virtual void MovingInSpace() = 0;
};

/// The rocket as a holder of the word's silhouettes.
class ILetterContainer {
public:
    virtual ~ILetterContainer() = default;

    /// Its departure scenes, all inactive.
    virtual const std::vector<Ref<SceneObject>>& Scenarios() const = 0;
    /// The parent of the silhouettes.
    virtual Ref<SceneObject> Container() const = 0;
    virtual Ref<ClipPlayer> AnimationContainer() const = 0;
    /// Where the first silhouette is counted from, and how far the last one may stand: both set by `ResizeContainer`.
    virtual Vector3 StartSpawnPosition() const = 0;
    virtual void SetStartSpawnPosition(Vector3 position) = 0;
    virtual float SpawnDistance() const = 0;
    virtual void SetSpawnDistance(float distance) = 0;
    /// Stretches the hull to hold so many letters, whose widths add up to `sizeAllLetters`.
    virtual void ResizeContainer(int countLetter, float sizeAllLetters) = 0;
};

}  // namespace Zelk::Quorvane::Games::Space
