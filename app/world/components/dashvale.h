#pragma once

// The records that only the DashvaleGame context has.

#include <vector>

#include "app/world/components/letters.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Vantorin {

enum class CameraShakeType { OnMeetAbyss, OnMeetObstacle, OnMeetWordUnit };
enum class ObstacleType { Abyss, Stone, WordUnit };
enum class PlayerStatus { Running, Staying, Jumping };

namespace Components {

/// Lane the player runs in.
struct CurrentPath {
    int value = 0;
};

/// Tween sequence that the game kills on request or when the scene ends.
struct MotionSequence {
    Sequence value;
};

/// Tween turning a letter's eyes.
struct EyesDirectionTween {
    Tween value;
};

struct SceneObjectInstanceId {
    int value = 0;
};

/// Instance id of a word unit's scene object.
struct InstanceID {
    int value = 0;
};

/// Direction of the lane change under way.
struct LetterPathChangingDirection {
    LLSwipeDirection value{};
};

/// Word unit that a letter belongs to.
struct LetterWordUnitId {
    int value = 0;
};

/// Kind of obstacle the player has just met.
struct MeetObstacle {
    ObstacleType value{};
};

/// Request to turn a letter's eyes to a direction (-1 or 1).
struct NeedSetEyesDirection {
    float value = 0;
};

/// Transform of a road block or word part.
struct OnlyTransform {
    Ref<Transform> value;
};

/// Position of the touch entity.
struct Position {
    Vector3 value;
};

/// The road blocks in use, first to last.
struct RoadBlocksPool {
    std::vector<Ref<DashvaleGameEntity>> value;
};

/// Kind of camera shake to play.
struct ShakeCameraParameter {
    CameraShakeType value{};
};

/// Player state: running, staying or jumping.
struct Status {
    PlayerStatus value{};
};

/// Road geometry, road speed and the player's placement.
struct DashvaleGameSettings {
    float roadBlockPositionY = 0;
    float roadLength = 0;
    float roadWidth = 0;
    float distanceBetweenRoads = 0;
    float roadBlockMovingSpeed = 0;
    float distanceToPlayerFromScreenEdge = 0;
    float relativeRoadPlayerShiftY = 0;
    float playerPositionX = 0;
};

/// Number of a word unit.
struct WordUnitId {
    int value = 0;
};

/// The letters of a word unit.
struct WordUnitLetters {
    std::vector<Ref<DashvaleGameEntity>> value;
};

}  // namespace Components
}  // namespace Zelk::Quorvane::Vantorin
