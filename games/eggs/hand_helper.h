#pragma once

// The eggs game's hint hand on the EggsGame context: after a while without touches it points at an egg in view that
// still holds its letter, follows it for a moment and hides there.

#include <utility>
#include <vector>

#include "app/world/components/letters.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/eggs_game.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Eggs {

/// Five seconds before the first hint and between hints, a second after a search that found nothing; no move.
class HelperParamsServiceEggs final : public HelperParamsService {
public:
    HelperParamsServiceEggs()
        : HelperParamsService(Values{.screenShift = {0, 0},
                                     .sleep = 5,
                                     .sleepAwait = 1,
                                     .firstSleep = 5,
                                     .stay = 0.7f,
                                     .speed = 0,
                                     .speedAlphaEnd = 0.005f,
                                     .percentOfHide = 1,
                                     .deltaAlpha = 0.1f,
                                     .alphaMultiply = 2,
                                     .z = -500}) {}
};

/// Makes the hand from "Hand Helper ECS", sized against the banner's camera while one shows; it carries nothing.
class HelperInitServiceEggs final : public PointingHelperInitService {
public:
    HelperInitServiceEggs() : PointingHelperInitService(Variant{.bannerCameraSize = true}) {}
};

/// An egg, as what the hint is about.
class HandHelperMemberEggs final : public Behaviour, public IHandHelperMember {
public:
    /// Not asked of this game's eggs.
    bool Exists() override;
    Vector3 GetCenterPosition() override { return transform->Position(); }
    /// Not asked of this game's eggs.
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }

    static void Describe(Type<HandHelperMemberEggs>&) {}

private:
    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// The same egg, as where the hand points.
class HandHelperTargetEggs final : public Behaviour, public IHandHelperTarget {
public:
    /// Not asked of this game's eggs.
    bool Exists() override;
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override { return transform->Position(); }
    Vector3 GetShiftToCenter() override { return {_bodyShift.x, _bodyShift.y, 0}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

    static void Describe(Type<HandHelperTargetEggs>&) {}

private:
    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// The shared shuffle and angle rule, under this copy's name.
namespace HandHelperExtencions {
using Zelk::Quorvane::HandHelperExtencions::AngleClamp180;
inline std::vector<EggsGameEntity*>& ShuffleEntities(std::vector<EggsGameEntity*>& list) {
    return Zelk::Quorvane::HandHelperExtencions::ShuffleEntities<EggsGameEntity>(list);
}
}  // namespace HandHelperExtencions

/// The shared pointing hand, whose members are the eggs alone, and which never travels.
struct EggsHandHelperTraits : PointingHandHelperTraits<EggsGameContext> {
    static Engine::Matcher<EggsGameEntity> OnScreenMembers() {
        using M = EggsGameMatcher;
        return AllOf(M::HandHelperMember, M::Egg, M::HandHelperPairIndex, M::HandHelperElementActive);
    }
    static constexpr bool kTravels = false;
};

using HandHelperFeatureEggs = BasicHandHelperFeature<EggsGameContext, EggsHandHelperTraits>;

}  // namespace Zelk::Quorvane::Games::Eggs
