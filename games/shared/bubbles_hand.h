#pragma once

// The hint hand of the bubbles game: its timing, the making of the hand, and the member and target that its right
// letters carry. The platforms game points with the same hand.

#include <utility>

#include "app/world/hint_hand/hand_helper_behaviours.h"

namespace Zelk::Quorvane::Games::Bubbles {

/// Six seconds between hints, the first after two, the hand at z -4000, and no pause before it hides.
class HelperParamsService final : public Quorvane::HelperParamsService {
public:
    static constexpr Values kValues{.screenShift = {200, 200},
                                    .sleep = 6,
                                    .sleepAwait = 1,
                                    .firstSleep = 2,
                                    .stay = 0,
                                    .speed = 0.5f,
                                    .speedAlphaEnd = 0.5f,
                                    .percentOfHide = 1,
                                    .deltaAlpha = 0.1f,
                                    .alphaMultiply = 2,
                                    .z = -4000};
    HelperParamsService() : Quorvane::HelperParamsService(kValues) {}
};

/// Makes the hand from "Hand Helper ECS", sized for a camera of 768 at scale 0.4. The hand carries no picture: the
/// copy of a member is a new empty object with a plain material.
class HelperInitService final : public Quorvane::HelperInitService {
public:
    std::pair<Ref<SceneObject>, std::shared_ptr<Material>> ReturnPreparedCopyOfMember(
        Ref<IHandHelperMember> origin) override;
};

/// A letter or platform that the hand may show: its body is its object's first child, and the hand goes to the middle
/// of the body's box, measured when first asked and again whenever the body is gone.
class HandHelperMember final : public HandHelperMemberBase {
public:
    Vector3 GetCenterPosition() override;
    Vector3 GetShiftToCenter() override;
    Ref<Transform> GetTransform() override;

private:
    void CreateCashInfoBody();

    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// The place that a member belongs to: its own object, at its pivot.
class HandHelperTarget final : public Behaviour, public IHandHelperTarget {
public:
    bool Exists() override { return _exists; }
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override;
    Vector3 GetShiftToCenter() override { return {}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

private:
    void OnDestroyed() override { _exists = false; }

    bool _exists = true;
};

/// Pair numbers for the hand's members and targets: 0, 1, 2 ... for the whole run.
class EntityIntIdGenerator {
public:
    static int id() { return privateId++; }

private:
    static inline int privateId = 0;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
