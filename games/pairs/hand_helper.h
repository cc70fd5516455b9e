#pragma once

// The pairs game's own hint hand on the LiveLetters context: after a while without touches it rests on a letter whose
// box is closed and hides there. Its classes bear the names of the shared hand's, in a namespace of their own.

#include <utility>
#include <vector>

#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/live_letters.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Boxes::HandHelper {

/// The pairs game's timings: sooner and shorter sleeps, no move, a hand near the camera, the whole view counts.
class HelperParamsServicePairs final : public HelperParamsService {
public:
    HelperParamsServicePairs()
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

/// Makes the hand from "Hand Helper ECS", kept at its size on screen; the hand carries nothing in this game.
class HelperInitServicePairs final : public PointingHelperInitService {};

/// The point that the hand shows, from a letter's origin.
inline constexpr Vector3 kLetterCentreShift{20, 165, 0};

/// A letter, as what the child should open.
class HandHelperMemberPairs final : public Behaviour, public IHandHelperMember {
public:
    /// Not asked of this game's letters.
    bool Exists() override;
    Vector3 GetCenterPosition() override { return transform->Position() + kLetterCentreShift; }
    /// Not asked of this game's letters.
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }

    static void Describe(Type<HandHelperMemberPairs>&) {}
};

/// The same letter, as where the hand goes.
class HandHelperTargetPairs final : public Behaviour, public IHandHelperTarget {
public:
    /// Not asked of this game's letters.
    bool Exists() override;
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override { return transform->Position() + kLetterCentreShift; }
    Vector3 GetShiftToCenter() override { return {_bodyShift.x, _bodyShift.y, 0}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

    static void Describe(Type<HandHelperTargetPairs>&) {}

private:
    Vector2 _bodyShift;
};

/// The shared shuffle and angle rule, under this copy's name.
namespace HandHelperExtencions {
using Zelk::Quorvane::HandHelperExtencions::AngleClamp180;
inline std::vector<LiveLettersEntity*>& ShuffleEntities(std::vector<LiveLettersEntity*>& list) {
    return Zelk::Quorvane::HandHelperExtencions::ShuffleEntities<LiveLettersEntity>(list);
}
}  // namespace HandHelperExtencions

/// The letter games' hand on the LiveLetters context.
struct PairsHandHelperTraits : LetterHandHelperTraits<LiveLettersContext> {};

using TimeoutFeaturePairs = BasicTimeoutFeature<LiveLettersContext>;
using ScreenSizeFeaturePairs = BasicScreenSizeFeature<LiveLettersContext>;
using HandHelperFeaturePairs = BasicHandHelperFeature<LiveLettersContext, PairsHandHelperTraits>;

}  // namespace Zelk::Quorvane::Games::Boxes::HandHelper
