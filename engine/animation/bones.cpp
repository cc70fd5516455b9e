/*
 * Bends a chain of 2D bones so that its tip reaches for a goal. `Solve` undoes its last result,
 * gathers the chain from the end bone up and flattens the joints into the space of the root's
 * parent. `Descend` works on those copied points alone and sums up a turn for each joint, which
 * `Solve` then writes back as local rotations. `chain_` outlives the call, because the next undo
 * needs both rotations of each joint.
 */
#include "engine/animation/bones.h"

#include "engine/animation/internal/player_list.h"

namespace Engine {
namespace {

// A damping of 1 would leave the passes no turn to make; this floor keeps them moving.
constexpr float kLeastGain = 0.01f;
/// Of the distance from the chain's root to the goal.
constexpr float kCloseEnough = 1e-4f;

Vector2 Turned(Vector2 point, Vector2 pivot, float sine, float cosine) {
    const Vector2 arm = point - pivot;
    return pivot + Vector2(arm.x * cosine - arm.y * sine, arm.x * sine + arm.y * cosine);
}

}  // namespace

void Bone2D::Describe(Type<Bone2D>& type) { type.Field("length", &Bone2D::localLength); }

float Bone2D::Length() const { return transform->TransformVector({localLength, 0}).Magnitude(); }
Vector3 Bone2D::EndPosition() const { return transform->TransformPoint({localLength, 0}); }

Ref<Bone2D> Bone2D::ParentBone() const {
    const Ref<Transform> parent = transform->Parent();
    return parent ? parent->GetComponent<Bone2D>() : nullptr;
}

void CcdSolver2D::Describe(Type<CcdSolver2D>& type) {
    type.Field("endBone", &CcdSolver2D::endBone)
        .Field("iterations", &CcdSolver2D::iterations)
        .Field("damping", &CcdSolver2D::damping)
        .Field("weight", &CcdSolver2D::weight);
}

void CcdSolver2D::OnEnabled() { PlayerList<CcdSolver2D>::Get().Add(this); }

void CcdSolver2D::OnDisabled() {
    PlayerList<CcdSolver2D>::Get().Remove(this);
    ReleaseChain();
}

/// Undoes the last solution wherever nothing has been written over it, so that solutions do not pile up.
void CcdSolver2D::ReleaseChain() {
    for (const Joint& joint : chain_) {
        // A rotation that no longer equals `solved` has been written by something else since, such
        // as an animation, and stays.
        if (joint.bone && joint.bone->LocalRotation() == joint.solved) joint.bone->SetLocalRotation(joint.unsolved);
    }
    chain_.clear();
}

void CcdSolver2D::Solve() {
    ReleaseChain();
    if (!(weight > 0) || !endBone) return;
    for (Ref<Bone2D> bone = endBone; bone; bone = bone->ParentBone()) {
        chain_.push_back({.bone = bone->transform, .unsolved = bone->transform->LocalRotation()});
    }

    // In the space that the chain hangs in, turns are true turns however the character is mirrored or squashed.
    const Ref<Transform> anchor = chain_.back().bone->Parent();
    const Matrix4x4 toAnchor = anchor ? anchor->WorldToLocal() : Matrix4x4();
    for (Joint& joint : chain_) {
        joint.position = toAnchor.MultiplyPoint(joint.bone->Position()).XY();
        if (const Ref<Transform> parent = joint.bone->Parent()) {
            const auto axis = [&](Vector3 local) {
                return toAnchor.MultiplyVector(parent->TransformVector(local)).XY();
            };
            // Under a parent mirrored in x the mapped axes are (-1, 0) and (0, 1), whose cross
            // product is -1, so the turn found here has to be reversed in that parent.
            joint.handedness = Math::Sign(Vector2::Cross(axis(Vector3::Right()), axis(Vector3::Up())));
        }
    }
    Descend(toAnchor.MultiplyPoint(endBone->EndPosition()).XY(), toAnchor.MultiplyPoint(transform->Position()).XY());

    for (Joint& joint : chain_) {
        // Turns add up over the passes, so the sum is first brought to its short way round: 350
        // degrees at weight 0.5 gives -5, not 175.
        const float degrees =
            Math::DeltaAngle(0, joint.turn * Math::kRad2Deg) * joint.handedness * Math::Min(weight, 1);
        joint.solved = Quaternion::Euler(0, 0, degrees) * joint.unsolved;
        joint.bone->SetLocalRotation(joint.solved);
    }
}

void CcdSolver2D::Descend(Vector2 tip, Vector2 goal) {
    const auto turn = [&](std::size_t index, float radians) {
        Joint& joint = chain_[index];
        const float sine = std::sin(radians), cosine = std::cos(radians);
        joint.turn += radians;
        tip = Turned(tip, joint.position, sine, cosine);
        // Lower indices hang from this joint and swing with it. Joints above it stay put, so the
        // root never moves.
        for (Joint& below : std::span(chain_).first(index))
            below.position = Turned(below.position, joint.position, sine, cosine);
    };
    const Vector2 root = chain_.back().position;
    const float tolerance = Vector2::Distance(root, goal) * kCloseEnough;
    const auto isDone = [&] { return !(Vector2::Distance(tip, goal) > tolerance); };
    const auto aim = [&](std::size_t index, float gain) {
        const Vector2 toTip = tip - chain_[index].position;
        const Vector2 toGoal = goal - chain_[index].position;
        turn(index, gain * std::atan2(Vector2::Cross(toTip, toGoal), Vector2::Dot(toTip, toGoal)));
    };
    if (iterations <= 0 || isDone()) return;

    // Descent is slow to shorten a nearly straight chain, so it first bends the way that it is already bent.
    const std::size_t inner = chain_.size() - 1;
    const float slack = Vector2::Distance(root, goal) / Vector2::Distance(root, tip);
    if (inner > 0 && slack < 1) {
        // The tolerance makes a straight chain, whose cross product is about 0, bend to the
        // positive side rather than follow rounding noise.
        const float side = Math::Sign(Vector2::Cross(chain_[inner - 1].position - root, tip - root) + tolerance);
        // Two bones of length 1 in line reach 2. For a goal at distance 1 the slack is 0.5, its
        // arc cosine 60 degrees, and the one inner joint bends by 120, which puts the tip at
        // distance 1.
        for (std::size_t i = 0; i < inner; ++i) turn(i, side * 2 * std::acos(slack) / static_cast<float>(inner));
    }
    aim(inner, 1);

    const float gain = Math::Clamp(1 - damping, kLeastGain, 1);
    for (int pass = 0; pass < iterations && !isDone(); ++pass) {
        for (std::size_t i = 0; i < chain_.size(); ++i) aim(i, gain);
    }
}

}  // namespace Engine
