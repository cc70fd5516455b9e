#pragma once

// The bathroom game's hint hand on the BathroomGame context: after a while without touches it rests on a letter that
// still carries foam, and hides there.

#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/bathroom_game.h"

namespace Zelk::Quorvane::Games::Bathroom {

/// Six seconds before the first hint, five between hints, one between searches that found nothing; the whole view
/// counts, and the hand stands at z -500.
class HelperParamsServiceBathroom final : public HelperParamsService {
public:
    HelperParamsServiceBathroom() : HelperParamsService(Pointing(6)) {}
};

/// Makes the hand from "Hand Helper ECS", kept at its size on screen; the hand carries nothing here.
/// The letter to wash is held under the shower and led: the hand shows a finger kept down and moved.
class HelperInitServiceBathroom final : public PointingHelperInitService {
public:
    HelperInitServiceBathroom() : PointingHelperInitService(Variant{.gesture = HandGesture::HoldAndMove}) {}
};

using TimeoutFeatureBathroom = BasicTimeoutFeature<BathroomGameContext>;
using ScreenSizeFeatureBathroom = BasicScreenSizeFeature<BathroomGameContext>;
using HandHelperFeatureBathroom =
    BasicHandHelperFeature<BathroomGameContext, PointingHandHelperTraits<BathroomGameContext>>;

/// The point the hand shows on a letter: 150 above its object, and halfway towards the offset of a pair's letter.
Vector3 LetterCentre(const Ref<Transform>& letter);

/// A letter as the hint's member: the behaviour sits on the letter's root, or on the offset parent of a pair's letter.
class HandHelperMemberBathroom final : public Behaviour, public IHandHelperMember {
public:
    /// Not asked of this game's letters.
    bool Exists() override;
    Vector3 GetCenterPosition() override { return LetterCentre(transform); }
    /// Not asked of this game's letters.
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }

    static void Describe(Type<HandHelperMemberBathroom>&) {}
};

/// The same letter, as where the hand rests.
class HandHelperTargetBathroom final : public Behaviour, public IHandHelperTarget {
public:
    /// Not asked of this game's letters.
    bool Exists() override;
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override { return LetterCentre(transform); }
    Vector3 GetShiftToCenter() override { return {}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

    static void Describe(Type<HandHelperTargetBathroom>&) {}
};

}  // namespace Zelk::Quorvane::Games::Bathroom
