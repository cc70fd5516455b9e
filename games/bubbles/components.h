#pragma once

// The records of the bubbles game's components on the Game context. Flags need none.

#include <string>

#include "app/world/components/engine_types.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "contexts/fwd.h"
#include "engine/base/math/color.h"
#include "games/bubbles/interfaces.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::Games::Bubbles::Components {

// The settings entity.

/// The letter or number of the game.
struct CurrentLetterComponent {
    std::string value;
};
struct CurrentNumberComponent {
    std::string value;
};
/// Its place in the language's letters; -1 for a number.
struct CurrentLetterIndexComponent {
    int value = 0;
};
/// The name of the mode's flag: "isSoapBubbleMode", "isBalloonMode", "isCloudMode" or "isJellyMode".
struct CurrentModeComponent {
    std::string value;
};
/// "Blob_" or "Fluid_": which drops the mode makes.
struct BlobPrefixComponent {
    std::string value;
};
struct LetterColorComponent {
    Color value;
};
struct BubbleGameNameComponent {
    std::string value;
};

// Letters.

/// The letter's place in the language's letters as text, "-1" when it is not one; for a firework letter the letter.
struct LetterIndexComponent {
    std::string value;
};
struct StartLetterBehaviourComponent {
    Ref<IStartLetter> value;
};
struct LetterFromBubbleBehaviourComponent {
    Ref<IBubbleLetter> value;
};
struct LetterFromBalloonBehaviourComponent {
    Ref<IBallooonLetter> value;
};
struct LetterFromCloudBehaviourComponent {
    Ref<ILetterFromCloud> value;
};

// Carriers and their motion.

/// A soap bubble's drift (units a second) and wobble.
struct SoapBubbleFlyParameters {
    float xAlpha = 0;
    float yAlpha = 0;
    float xSpeed = 0;
    float ySpeed = 0;
    float xt = 0;
    float yt = 0;
    float time = 0;
    float deltaTime = 0;
    Vector3 deltaPosition;
    Vector3 sinPosition;
    Vector3 lastPosition;
};

/// A balloon's swing about its carrier and its pulse.
struct CircleMovementComponent {
    float xTemp = 0;
    float yTemp = 0;
    float _zTemp = 0;
    Vector3 scale;
    float circleSpeed = 0;
    float circleSize = 0;
    float amplitude = 0;
    float xScaleParam = 0;
    float scaleSpeed = 0;
    bool randChance = false;
};

struct CloudBehaviourComponent {
    Ref<ICloud> value;
};

/// Slows a swing near its ends: within `segment` of the amplitude the speed eases to `startSpeed` × `slowMultiplier`.
struct SlowOnLastSegmentComponent {
    float segment = 0;
    float startSpeed = 0;
    float slowMultiplier = 0;
};

/// A jelly's hops, in units a second; the box it bounces in is `jellyPositionRange` about the origin.
struct JellyFirstJumpComponent {
    float _jellyMinSpeedX = 0;
    float _jellyMaxSpeedX = 0;
    float _jellyMinSpeedY = 0;
    float _jellyMaxSpeedY = 0;
    float _time = 0;
    float _gravity = 0;
    float _ySpeed = 0;
    float _xSpeed = 0;
    float lifeTime = 0;
    Vector2 jellyPositionRange;
    Vector2 _maxVectorSpeed;
    Vector2 _minVectorSpeed;
    Vector2 _lastPosition;
};

// Chains of carriers.

struct ParentHandlerComponent {
    Ref<GameEntity> value;
};
struct BalloonHandlerComponent {
    Ref<GameEntity> value;
};
struct BalloonParentHandlerComponent {
    Ref<GameEntity> value;
};
struct SoapBubbleHandlerComponent {
    Ref<GameEntity> value;
};
struct SoapBubbleComponentParentHandlerComponent {
    Ref<GameEntity> value;
};

// The bucket and the drops.

struct BucketBehaviourComponent {
    Ref<IBucket> value;
};
struct BucketFillAmountComponent {
    int value = 0;
};
struct LevelLetterComponent {
    std::string value;
};
struct LevelNumberComponent {
    std::string value;
};
struct BlobBehaviourComponent {
    Ref<IBlob> value;
};
/// A drop's jump into the bucket.
struct BlobJumpParameters {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float ym = 0;
    float a = 0;
    float b = 0;
    float c = 0;
    float h = 0;
    float dh = 0;
    float vx = 0;
    float vy1 = 0;
    float vy2 = 0;
    float t = 0;
    float t1 = 0;
    float t2 = 0;
    float g = 0;
    float z = 0;
    float time = 0;
    float Gravity = 5000;
    float storeTime = 0;
    float deltaYVedro = 250;
};
struct BlobJumpTarget {
    Vector3 Value;
};

// The firework and the bursts.

struct ExplosionCountComponent {
    int value = 0;
};
struct ExplosionLetterTimeoutComponent {
    float value = 0;
};
struct BubbleExplosionBehaviourComponent {
    Ref<IBubbleExplosion> value;
};

// Declared by the game, used by none of its systems.

struct DrawingBodyBehaviourComponent {
    Ref<IDrawBody> value;
};
struct DrawingBodyIndex {
    int value = 0;
};
struct NumberCharacterBehaviourComponent {
    Ref<INumberCharacter> Value;
};
struct SinusoidalFallingComponent {
    float speed = 0;
};
struct SinusoidalMoveRightComponent {
    float speed = 0;
};

}  // namespace Zelk::Quorvane::Games::Bubbles::Components
