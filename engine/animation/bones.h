#pragma once

#include <vector>

#include "engine/scene/transform.h"

namespace Engine {

/// A bone that lies along its object's x axis.
class Bone2D final : public Component {
public:
    float localLength = 1;

    static void Describe(Type<Bone2D>& type);

    /// In world units.
    float Length() const;
    /// The world position of its tip.
    Vector3 EndPosition() const;
    /// The bone on the parent object, if that has one.
    Ref<Bone2D> ParentBone() const;
};

/// Turns a chain of bones, after the late hooks, so that the tip of the last reaches for the solver's own object. The
/// chain runs from `endBone` up for as long as the parent is a bone. It works by cyclic coordinate descent.
class CcdSolver2D final : public Component {
public:
    Ref<Bone2D> endBone;
    int iterations = 50;
    /// 0 to 1: the share of each turn that is held back, which spreads the bend along the chain.
    float damping = 0.8f;
    /// 0 leaves the chain as animated, 1 applies the solution fully.
    float weight = 1;

    static void Describe(Type<CcdSolver2D>& type);

    /// What each frame does.
    void Solve();

private:
    struct Joint {
        Ref<Transform> bone;
        Quaternion unsolved;
        Quaternion solved;
        Vector2 position;
        /// Radians, and the sign that they have in the bone's parent.
        float turn = 0;
        float handedness = 1;
    };

    void OnEnabled() override;
    void OnDisabled() override;

    void ReleaseChain();
    void Descend(Vector2 tip, Vector2 goal);

    /// From the end bone up.
    std::vector<Joint> chain_;
};

}  // namespace Engine
