#pragma once

// What the hint hand shares with the games: the interfaces through which it reaches their objects, and its timings.

#include <utility>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/random.h"

namespace Zelk::Quorvane {

/// The timing and layout of one game's hand. Times are seconds; the interpolation speeds are progress per sixtieth of
/// a second, and the alpha steps are per frame.
class IHelperParamsService {
public:
    virtual ~IHelperParamsService() = default;
    /// Taken off the camera's half width (x) and half height (y) to make the area in which members count.
    virtual Vector2 ScreenShiftForActiveHand() const = 0;
    virtual void ScreenShiftForActiveHand(Vector2 shift) = 0;
    virtual float sleepScreenTime() const = 0;
    /// After a search that found no pair.
    virtual float sleepScreenTimeAwait() const = 0;
    virtual float firstSleepScreenTime() const = 0;
    virtual float timeStayHandBeforeHide() const = 0;
    virtual float interpolationSpeed() const = 0;
    /// In place of `interpolationSpeed` once the hand is hiding.
    virtual float interpolationSpeedAlphaEnd() const = 0;
    virtual float interpolationPercentOfHideHand() const = 0;
    virtual float deltaAlphaOfClone() const = 0;
    /// Of `deltaAlphaOfClone`, for the fade out.
    virtual float speedAlphaOfCloneMultiply() const = 0;
    virtual float handHelperZPosition() const = 0;
};

/// A set of values, the default ones unless a game's set says otherwise.
class HelperParamsService : public IHelperParamsService {
public:
    struct Values {
        Vector2 screenShift{250, 50};
        float sleep = 7;
        float sleepAwait = 2;
        float firstSleep = 10;
        float stay = 0.7f;
        float speed = 0.015f;
        float speedAlphaEnd = 0.005f;
        float percentOfHide = 1;
        float deltaAlpha = 0.1f;
        float alphaMultiply = 2;
        float z = -4000;
    };

    /// The hand that only points, of the washing and hatching games: the whole view counts, nothing moves, five
    /// seconds between hints and one after a search that found nothing, the hand at z -500; `firstSleep` before the
    /// first hint.
    static constexpr Values Pointing(float firstSleep) {
        return {.screenShift = {0, 0}, .sleep = 5, .sleepAwait = 1, .firstSleep = firstSleep, .speed = 0, .z = -500};
    }

    HelperParamsService() = default;
    explicit HelperParamsService(const Values& values) : values_(values) {}

    Vector2 ScreenShiftForActiveHand() const override { return values_.screenShift; }
    void ScreenShiftForActiveHand(Vector2 shift) override { values_.screenShift = shift; }
    float sleepScreenTime() const override { return values_.sleep; }
    float sleepScreenTimeAwait() const override { return values_.sleepAwait; }
    float firstSleepScreenTime() const override { return values_.firstSleep; }
    float timeStayHandBeforeHide() const override { return values_.stay; }
    float interpolationSpeed() const override { return values_.speed; }
    float interpolationSpeedAlphaEnd() const override { return values_.speedAlphaEnd; }
    float interpolationPercentOfHideHand() const override { return values_.percentOfHide; }
    float deltaAlphaOfClone() const override { return values_.deltaAlpha; }
    float speedAlphaOfCloneMultiply() const override { return values_.alphaMultiply; }
    float handHelperZPosition() const override { return values_.z; }

private:
    Values values_;
};

/// The elevator game's: a taller hint area.
class HelperParamsServiceElevators final : public HelperParamsService {
public:
    HelperParamsServiceElevators() : HelperParamsService(Values{.screenShift = {0, 200}}) {}
};

/// The hide-and-seek game's: an area larger than the view, and shorter sleeps.
class HelperParamsServiceHideAndSeek final : public HelperParamsService {
public:
    HelperParamsServiceHideAndSeek()
        : HelperParamsService(Values{.screenShift = {-500, -500}, .sleep = 4, .sleepAwait = 1.5f}) {}
};

/// The hand's scene object.
class IHandHelperBehaviour {
public:
    virtual ~IHandHelperBehaviour() = default;
    /// The appear animation and the particles.
    virtual void ShowHand() = 0;
    /// The appear animation backwards, or its quick variant.
    virtual void HideHand(bool quickAnim) = 0;
    /// The picture hangs under it.
    virtual Ref<Transform> GetTransform() = 0;
};

/// A character that the hand can show.
class IHandHelperMember {
public:
    virtual ~IHandHelperMember() = default;
    /// False once its object is gone.
    virtual bool Exists() = 0;
    /// Where the hand shows itself: the centre of the character's body.
    virtual Vector3 GetCenterPosition() = 0;
    virtual Vector3 GetShiftToCenter() = 0;
    virtual Vector3 GetScale() = 0;
    virtual Vector3 GetEulerAngles() = 0;
    /// The visual object that is copied for the picture.
    virtual Ref<Transform> GetTransform() = 0;
};

/// A place that a member belongs to.
class IHandHelperTarget {
public:
    virtual ~IHandHelperTarget() = default;
    virtual bool Exists() = 0;
    /// Its world scale is the picture's end scale.
    virtual Ref<Transform> GetTransform() = 0;
    virtual Vector3 GetCenterPosition() = 0;
    virtual Vector3 GetShiftToCenter() = 0;
    /// Asked only after `GetCenterPosition`.
    virtual Vector3 GetEulerAngles() = 0;
};

/// Makes the hand's scene side.
class IHelperInitService {
public:
    virtual ~IHelperInitService() = default;
    virtual Ref<IHandHelperBehaviour> InstantiateHandHelper() = 0;
    /// Lets the hand keep its size on the screen as the camera zooms.
    virtual void AddSyncWthCamBehaviour(Ref<IHandHelperBehaviour> helperBehaviour) = 0;
    /// A new flat picture of the member, without a collider, and the material that draws it, at alpha 0. The caller
    /// owns both.
    virtual std::pair<Ref<SceneObject>, std::shared_ptr<Material>> ReturnPreparedCopyOfMember(
        Ref<IHandHelperMember> origin) = 0;
};

namespace HandHelperExtencions {

/// Reorders in place so that every element leaves its place (Sattolo's shuffle): two always change places.
template <class Entity>
std::vector<Entity*>& ShuffleEntities(std::vector<Entity*>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) std::swap(list[i], list[Random::Range(0, i)]);
    return list;
}

/// Into [-180, 180].
inline float AngleClamp180(float f) {
    while (f > 180) f -= 360;
    while (f < -180) f += 360;
    return f;
}

}  // namespace HandHelperExtencions
}  // namespace Zelk::Quorvane
