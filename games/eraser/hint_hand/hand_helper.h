#pragma once

// The eraser game's hint hand: after a pause without touches it shows itself over the snow of a letter, where snow is
// left near its middle, and rubs to and fro there until the middle is rubbed open; a touch cuts it short.

#include <memory>
#include <vector>

#include "app/world/components/hint_hand.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/eraser_game.h"

namespace Engine {
class Mesh;
}

namespace Zelk::Quorvane::Games::Eraser {

/// Five seconds before the first hint and between hints, one after a search that found nothing; the whole view counts.
class HelperParamsServiceEraser final : public HelperParamsService {
public:
    HelperParamsServiceEraser()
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

/// Makes the hand from "Hand Helper ECS", kept at its size on screen; it carries nothing.
class HelperInitServiceEraser final : public PointingHelperInitService {};

/// The mask arithmetic behind the member: where snow is left, and where that lies in the world.
namespace EraserMask {

/// Whether more than a tenth of the window around the mask's middle is rubbed open.
bool MiddleRubbed(const std::vector<float>& amounts, int sx, int sy);
/// The texture point of the first snow cell on square rings around the middle, (0, 0) if none; cells beyond the mask
/// are skipped.
Vector2 FindPixelPosition(int accuracy, const std::vector<float>& amounts, int sx, int sy);
/// Half the signed area of the triangle.
float Area(Vector2 p1, Vector2 p2, Vector2 p3);
/// The local point of the mesh at that texture point, or none outside every triangle.
std::optional<Vector3> UvTo3D(const Engine::Mesh& mesh, Vector2 uv);

}  // namespace EraserMask

/// A letter's snow, which the hand points at.
class HandHelperMemberEraser final : public Behaviour, public IHandHelperMember {
public:
    static void Describe(Type<HandHelperMemberEraser>&) {}

    bool Exists() override;
    Vector3 GetCenterPosition() override;
    /// The eraser game never asks for it.
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }
};

/// The same snow as the hint's target.
class HandHelperTargetEraser final : public Behaviour, public IHandHelperTarget {
public:
    static void Describe(Type<HandHelperTargetEraser>&) {}

    /// The eraser game never asks for it.
    bool Exists() override;
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override { return transform->Position(); }
    Vector3 GetShiftToCenter() override { return {_bodyShift.x, _bodyShift.y, 0}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

private:
    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// While a hint shows, rubs the hand to and fro over its member's snow until the middle of the snow is open.
class SyncHelperPosWithTargetMemberSystem final : public HandHelperSystems::HandSystem<EraserGameContext> {
public:
    explicit SyncHelperPosWithTargetMemberSystem(EraserGameContext& game);

private:
    void Process(EraserGameEntity* hand) override;
};

/// The pointing hand, which shows itself at the snow spot of its member rather than on the member's object, rubs there
/// and has no flight to a target.
struct EraserHandHelperTraits : PointingHandHelperTraits<EraserGameContext> {
    static constexpr bool kHasFlight = false;
    using FollowMemberSystem = SyncHelperPosWithTargetMemberSystem;

    static Vector3 ShowPoint(EraserGameEntity*, EraserGameEntity*, IHandHelperMember& member) {
        return member.GetCenterPosition();
    }
};

using TimeoutFeatureEraser = BasicTimeoutFeature<EraserGameContext>;
using ScreenSizeFeatureEraser = BasicScreenSizeFeature<EraserGameContext>;

using HandHelperFeatureEraser = BasicHandHelperFeature<EraserGameContext, EraserHandHelperTraits>;

}  // namespace Zelk::Quorvane::Games::Eraser
