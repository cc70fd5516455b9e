#pragma once

// The bubbles game's interfaces between its entities and the behaviours of their scene objects.

#include <string>

#include "app/world/components/engine_types.h"
#include "engine/base/math/color.h"

namespace Zelk::Quorvane::Games::Bubbles {

/// A drop's own ballistic jump; the game moves drops through their `Position` and leaves this unused.
class IBlob {
public:
    virtual ~IBlob() = default;
    virtual void Jump(Vector3 targetPosition) = 0;
    virtual Vector3 GetTargetBlobPosition() const = 0;
};

class IBubbleExplosion {
public:
    virtual ~IBubbleExplosion() = default;
};

class IStartLetter {
public:
    virtual ~IStartLetter() = default;
    virtual void DisableWhiteBorderInLetter() = 0;
};

/// What the letters of the bubbles, the balloons and the cloud have in common.
class ITappableLetter {
public:
    virtual ~ITappableLetter() = default;
    virtual bool GetTapState() const = 0;
    virtual void DisableWhiteBorderInLetter() = 0;
};

class IBubbleLetter : public ITappableLetter {};
class IBallooonLetter : public ITappableLetter {};
class ILetterFromCloud : public ITappableLetter {};

/// A letter object that shows itself in a loop of growing, saying and shrinking.
class IDecreaseAlphaAfterStart {
public:
    virtual ~IDecreaseAlphaAfterStart() = default;
};

class ICloud {
public:
    virtual ~ICloud() = default;
};

/// The bucket that shows the letter and takes the drops.
class IBucket {
public:
    virtual ~IBucket() = default;
    virtual void ActivateBucket() = 0;
    virtual void SetActiveLetter(const std::string& letter) = 0;
    virtual void SetLetterScale(Vector3 scale) = 0;
    virtual void FillBucket(int level) = 0;
    virtual void SetColor(Color color) = 0;
};

class IDrawBody {
public:
    virtual ~IDrawBody() = default;
};

/// A number's character of the drawing scene; nothing implements it.
class INumberCharacter {
public:
    virtual ~INumberCharacter() = default;
    virtual void SetSmartDrawing() = 0;
    virtual void StartDrawingScenario() = 0;
    virtual void FinishDrawingScenario() = 0;
};

/// The end of the bubble phase: the drawing and its closing scene, or a plain finish.
class IGameEndWithCutscene {
public:
    virtual ~IGameEndWithCutscene() = default;
    virtual bool IsDrawingStarted() const = 0;
    virtual bool IsCutsceneStarted() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Perform() = 0;
    /// The traced share of the letter, 0 to 1.
    virtual float DrawingProgress() const = 0;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
