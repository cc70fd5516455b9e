#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// Shapes a tentacle after its target: the segments hang along a soft curve from the tentacle's root to the target,
/// and the claw, with its centre, sits on the target, turned along the arm. Its jaws open with the reach that the
/// bathyscaphe's animator holds for its side.
class TentacleRig final : public Behaviour {
public:
    Ref<Transform> target;
    std::vector<Ref<Transform>> segments;
    Ref<Transform> claw;
    Ref<Transform> centre;
    Ref<Transform> upperJaw;
    Ref<Transform> lowerJaw;
    Ref<Animator> animator;
    std::string reach;
    /// How far the middle of the arm sags below the straight way, as a share of its length.
    float sag = 0.25f;

    static void Describe(Type<TentacleRig>& type) {
        type.Field("target", &TentacleRig::target)
            .Field("segments", &TentacleRig::segments)
            .Field("claw", &TentacleRig::claw)
            .Field("centre", &TentacleRig::centre)
            .Field("upperJaw", &TentacleRig::upperJaw)
            .Field("lowerJaw", &TentacleRig::lowerJaw)
            .Field("animator", &TentacleRig::animator)
            .Field("reach", &TentacleRig::reach)
            .Field("sag", &TentacleRig::sag);
    }

private:
    void Start() override { Shape(); }
    void LateUpdate() override { Shape(); }
    void Shape();
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
