#pragma once

// What the hint hand of the running game takes from its scene: the timing and placement of each kind of hint, the
// hand's own object and animations, and the copy of a character that a drag-and-drop hint carries.

#include <string>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class ClipPlayer;
}  // namespace Engine

namespace Zelk::Quorvane::Vantorin {

/// The hand's show and hide animations, and the scale that it has at a camera size.
class IHelperHandBehaviour {
public:
    virtual ~IHelperHandBehaviour() = default;

    virtual void PlayShowAnimation() = 0;
    virtual void PlayQuickShowAnimation() = 0;
    virtual void PlayHideAnimation() = 0;
    virtual void PlayQuickHideAnimation() = 0;
    virtual void PlayShowAnimationInMove() = 0;
    virtual float GetShowAnimationTime() const = 0;
    virtual float GetQuickShowAnimationTime() const = 0;
    virtual float GetHideAnimationTime() const = 0;
    virtual float GetQuickHideAnimationTime() const = 0;
    virtual float baseCameraOrthographicSize() const = 0;
    virtual float baseHandScale() const = 0;
};

}  // namespace Zelk::Quorvane::Vantorin

namespace Zelk::Quorvane::Games::Dashvale {

using Vantorin::IHelperHandBehaviour;

class IEcoSystemParams {
public:
    virtual ~IEcoSystemParams() = default;
    /// Seconds without a touch before a hint is sought.
    virtual float timeToActivationHelperHand() const = 0;
};

class ITouchHelperHandParams {
public:
    virtual ~ITouchHelperHandParams() = default;
    virtual float ActiveTime() const = 0;
    virtual float PositionZ() const = 0;
};

class ISwipeHelperHandParams {
public:
    virtual ~ISwipeHelperHandParams() = default;
    virtual float ActiveTime() const = 0;
    virtual float PositionZ() const = 0;
};

class IDragAndDropHelperHandParams {
public:
    virtual ~IDragAndDropHelperHandParams() = default;
    virtual float ActiveTime() const = 0;
    virtual float MovingTime() const = 0;
    virtual float PositionZ() const = 0;
    virtual float AlphaChangingDurationOfClonedObject() const = 0;
    /// A new copy of the character's body, to be carried.
    virtual Ref<Transform> GetBodyClone(Ref<Transform> character) = 0;
};

class ICloneBody {
public:
    virtual ~ICloneBody() = default;
    virtual Ref<Transform> CloneBody(Ref<Transform> origin) = 0;
};

class IHelperHandInstantiate {
public:
    virtual ~IHelperHandInstantiate() = default;
    virtual Ref<SceneObject> InstantiateHelperHand() = 0;
    /// None when the object has no such behaviour.
    virtual Ref<IHelperHandBehaviour> GetIHelperHandBehaviour(Ref<SceneObject> object) = 0;
};

class EcoSystemParamsDefault final : public IEcoSystemParams {
public:
    float timeToActivationHelperHand() const override { return 5; }
};

class TouchHelperHandParamsDefault final : public ITouchHelperHandParams {
public:
    float ActiveTime() const override { return 3; }
    float PositionZ() const override { return -100; }
};

class SwipeHelperHandParamsDefault final : public ISwipeHelperHandParams {
public:
    float ActiveTime() const override { return 1.5f; }
    float PositionZ() const override { return -100; }
};

/// A flat picture of the character, on a parent that takes the character's place, turn and scale.
class CloneBodyDefault final : public ICloneBody {
public:
    Ref<Transform> CloneBody(Ref<Transform> origin) override;
};

class DragAndDropHelperHandParamsDefault final : public IDragAndDropHelperHandParams {
public:
    explicit DragAndDropHelperHandParamsDefault(ICloneBody& cloneBodyService) : cloneBodyService(cloneBodyService) {}

    float ActiveTime() const override { return 3; }
    float MovingTime() const override { return 2; }
    float PositionZ() const override { return -100; }
    float AlphaChangingDurationOfClonedObject() const override { return 1.5f; }
    Ref<Transform> GetBodyClone(Ref<Transform> character) override { return cloneBodyService.CloneBody(character); }

private:
    ICloneBody& cloneBodyService;
};

/// Makes the hand from a template of the shipped resources.
class HelperHandInstantiateDefault final : public IHelperHandInstantiate {
public:
    explicit HelperHandInstantiateDefault(std::string pathToHand) : pathToHand(std::move(pathToHand)) {}

    Ref<SceneObject> InstantiateHelperHand() override;
    Ref<IHelperHandBehaviour> GetIHelperHandBehaviour(Ref<SceneObject> object) override;

private:
    std::string pathToHand;
};

/// On the hand's picture, "HelperHand": plays its clips "ShowHandHelper" and "ShowHandHelperQuick" forwards to show
/// it and backwards to hide it, and starts its particles once it has shown.
class HelperHandBehaviourVariant1 final : public Behaviour, public IHelperHandBehaviour {
public:
    static constexpr const char* kShowClip = "ShowHandHelper";
    static constexpr const char* kQuickShowClip = "ShowHandHelperQuick";

    static void Describe(Type<HelperHandBehaviourVariant1>&) {}

    void PlayShowAnimation() override { Show(kShowClip, GetShowAnimationTime()); }
    void PlayQuickShowAnimation() override { Show(kQuickShowClip, GetQuickShowAnimationTime()); }
    void PlayHideAnimation() override { Hide(kShowClip); }
    void PlayQuickHideAnimation() override { Hide(kQuickShowClip); }
    void PlayShowAnimationInMove() override;
    float GetShowAnimationTime() const override { return Length(kShowClip); }
    float GetQuickShowAnimationTime() const override { return Length(kQuickShowClip); }
    float GetHideAnimationTime() const override { return Length(kShowClip); }
    float GetQuickHideAnimationTime() const override { return Length(kQuickShowClip); }
    float baseCameraOrthographicSize() const override { return 768; }
    float baseHandScale() const override { return 1; }

private:
    Ref<ClipPlayer> Clips() const;
    float Length(const char* clip) const;
    void SetSpeed(float speed) const;
    void Show(const char* clip, float particlesAfter);
    void Hide(const char* clip);
};

}  // namespace Zelk::Quorvane::Games::Dashvale
