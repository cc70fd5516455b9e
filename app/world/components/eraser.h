#pragma once

// The records that only the EraserGame context has.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/world/components/letters.h"

namespace Zelk::Quorvane::Vantorin::Components {

/// Countdown in seconds before the game treats all letters as cleaned.
struct BeforeAllLettersBecomeCleanedDelay {
    float value = 0;
};

/// Countdown in seconds before a snowflake turns (random 1 to 5 at start).
struct ChangeSnowflakeDirectionDelay {
    float value = 0;
};

/// The full length of that countdown, to restart it.
struct ChangeSnowflakeDirectionDelayAbsolute {
    float value = 0;
};

/// Letters of the word cleaned so far.
struct CleanedLettersFromBaseWordCount {
    int value = 0;
};

/// Distance from the letters to the top of the screen.
struct DistanceToTopOfScreenFromLetters {
    float value = 0;
};

/// Animator names of the eraser letters: dance, jump, cleaned and cleaning.
struct EraserAnimationSettings {
    std::string danceStateName;
    std::string letterJumpName;
    std::string letterIsCleanedName = "SNOW_ANGEL";
    std::string letterCleaningName = "GIGGLES";
};

/// The letters of the word, on one entity.
struct EraserBaseWord {
    std::vector<Ref<EraserGameEntity>> letters;
};

/// Last point of the erasing swipe, its time and angle.
struct EraserLastPosition {
    Vector3 position;
    float creationTime = 0;
    float directionAngle = 0;
};

/// Index of the letter in the word; selects its voice.
struct EraserLetterPositionInWord {
    int value = 0;
};

/// Letter scale, silhouette templates and material, name of the letters' container.
struct EraserLevelSettings {
    Vector3 letterScale;
    std::vector<Ref<SceneObject>> silhouettesPrefabs;
    std::shared_ptr<Material> silhouetteMaterialPrefab;
    std::string lettersContainerName;
};

/// The point of the erasing swipe before the last one.
struct EraserPreLastPosition {
    Vector3 position;
    float creationTime = 0;
    float directionAngle = 0;
};

/// Name of the random animation a letter plays.
struct EraserRandomAnimation {
    std::string value;
};

/// Countdown in seconds before the next random animation.
struct EraserRandomAnimationDelay {
    float value = 0;
};

/// A silhouette of a letter; the id is the instance id of the letter's transform.
struct EraserSilhouette {
    int id = 0;
};

/// Countdown in seconds before the final dance.
struct EraserStartFinalDanceDelay {
    float value = 0;
};

/// On the settings entity: the word being played.
struct EraserWord {
    std::string value;
};

/// Horizontal step direction of a footprint trail.
struct FootprintDirectionX {
    int value = 0;
};

/// Vertical step direction of a footprint trail (flips each step).
struct FootprintDirectionY {
    int value = 0;
};

/// Which of the two footprint shapes a print uses (1 or 2).
struct FootprintID {
    int value = 0;
};

/// Steps left in a footprint trail.
struct FootprintIteration {
    int value = 0;
};

/// Position of a footprint.
struct FootprintPosition {
    Vector3 value;
};

/// Countdown in seconds before the next footprint.
struct FootprintSpawnDelay {
    float value = 0;
};

/// Countdown in seconds before a footprint fades.
struct FootprintVanishDelay {
    float value = 0;
};

/// Countdown in seconds before a letter stops giggling.
struct GigglesOffDelay {
    float value = 0;
};

/// Scale of the letters' container.
struct LettersContainerScaleIndex {
    float value = 0;
};

/// Number of letters in the word.
struct LettersCount {
    int value = 0;
};

/// Request to move the legs layer's weight to a value over a duration.
struct NeedSetAnimatorLayerWeightLegs {
    int layer = 0;
    float weight = 0;
    float duration = 0;
};

/// Request to move the moving layer's weight to a value over a duration.
struct NeedSetAnimatorLayerWeightMove {
    int layer = 0;
    float weight = 0;
    float duration = 0;
};

/// Horizontal drift direction of a snowflake (-1 or 1).
struct SnowflakeDirection {
    float value = 0;
};

/// Snowflake's x position when it last turned.
struct SnowflakeOldPosition {
    float value = 0;
};

/// Rotation axis of a snowflake.
struct SnowflakeRotateVector {
    Vector3 value;
};

/// Horizontal speed of a snowflake (smoothed).
struct SnowflakeSpeedX {
    float value = 0;
};

/// Falling speed of a snowflake (random 1 to 3, downwards).
struct SnowflakeSpeedY {
    float value = 0;
};

/// On the settings entity: countdown (1 second) before footprints start.
struct StartFootprintSpawnDelay {
    float value = 0;
};

}  // namespace Zelk::Quorvane::Vantorin::Components
