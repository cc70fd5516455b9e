// The kinds of value tween, and the functions that make them.

#include "engine/tween/tweens.h"

#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/tween/bezier_spline.h"
#include "engine/tween/tween_node.h"

namespace Engine::Tweens {
namespace {

/// A value of up to four numbers.
struct Access {
    // Values with fewer than four numbers leave the rest at 0, so one node class can serve floats,
    // vectors and colours alike.
    std::function<Vector4()> get;
    std::function<void(Vector4)> set;
};

/// Goes straight from the value that it finds to another.
class ValueNode : public TweenNode {
public:
    // Until `Begin`, `to_` is what the caller gave, which may be an offset; from then on it is the
    // absolute end.
    ValueNode(Access access, Vector4 to, float seconds) : TweenNode(seconds), access_(std::move(access)), to_(to) {}

protected:
    // Must run once per node, as a second run would add the offset again; `Seek` sees to that.
    // From 2 with a relative 3, the tween runs from 2 to 5, or from 5 to 2 if reversed.
    void Begin() override {
        from_ = access_.get();
        to_ = settings.relative ? from_ + to_ : Destination();
        if (settings.reversed) std::swap(from_, to_);
    }
    void Show(double progress, int shift) override {
        const Vector4 value = ValueAt(static_cast<float>(progress));
        // Each incremental loop adds the whole distance: from 0 to 10, loop 2 at half way shows 5
        // + 20 = 25.
        access_.set(shift == 0 ? value : value + (to_ - from_) * static_cast<float>(shift));
    }

    // Called after `from_` has been read, so an override may choose the end by the start. A
    // relative tween does not ask it.
    virtual Vector4 Destination() const { return to_; }
    // At 1 it gives the end value itself, free of rounding. Progress is not clamped, so an ease
    // that overshoots carries the value past its end.
    virtual Vector4 ValueAt(float progress) const { return progress == 1 ? to_ : from_ + (to_ - from_) * progress; }

    Access access_;
    Vector4 from_;
    Vector4 to_;
};

// Tweens Euler angles by the shorter way round on each axis.
class ShortTurnNode final : public ValueNode {
public:
    using ValueNode::ValueNode;

private:
    Vector4 Destination() const override {
        Vector4 to = from_;
        // From 350 to 10 the difference is 20, so the end becomes 370 and the angle does not sweep
        // back through 180. The end is thus an equal angle, not always the same number.
        for (int axis = 0; axis < 3; ++axis) to[axis] += Math::DeltaAngle(from_[axis], to_[axis]);
        return to;
    }
};

// Moves in a straight line and adds equal hops on the y axis.
class JumpNode final : public ValueNode {
public:
    // At least one jump. The count is kept as a float because it multiplies the progress.
    JumpNode(Access access, Vector3 to, float height, int jumps, float seconds)
        : ValueNode(std::move(access), Vector4(to), seconds), height_(height), jumps_(Math::Max(1.f, jumps)) {}

private:
    Vector4 ValueAt(float progress) const override {
        // With 2 jumps, progress 0.25 gives an arc of 0.5 and 4 * 0.5 * 0.5 = 1, the full height;
        // at 0.5 and at 1 the arc is 0 and it touches the line. The clamp keeps an overshooting
        // ease from starting another hop, while the straight part may still go beyond.
        const float arc = Math::Repeat(Math::Clamp01(progress) * jumps_, 1);
        return ValueNode::ValueAt(progress) + Vector4(0, height_ * 4 * arc * (1 - arc), 0, 0);
    }

    float height_;
    float jumps_;
};

// Follows a spline from the position it finds at its start through the points given.
class PathNode final : public ValueNode {
public:
    PathNode(Access access, std::vector<Vector3> triples, float seconds)
        : ValueNode(std::move(access), {}, seconds), triples_(std::move(triples)) {
        // Checked when the tween is made, so the caller gets the error rather than a later step.
        if (triples_.empty() || triples_.size() % 3 != 0) {
            throw ArgumentError(fmt::format("A path needs its points in threes, not {}", triples_.size()));
        }
    }

private:
    // Replaces the base's version without calling it: the start position becomes the first point,
    // and the spline can only be built once that is known. Two triples make 7 points.
    void Begin() override {
        from_ = access_.get();
        const Vector3 origin = settings.relative ? from_.XYZ() : Vector3();
        std::vector<Vector3> points = {from_.XYZ()};
        for (std::size_t i = 0; i < triples_.size(); i += 3) {
            // Each triple comes with its end point first and its two control points after, while
            // the spline wants the end point last.
            for (const std::size_t member : {1, 2, 0}) points.push_back(origin + triples_[i + member]);
        }
        // `ValueAt` does not use it, but `Show` needs it for the distance that each incremental
        // loop adds.
        to_ = Vector4(points.back());
        spline_ = BezierSpline(std::move(points));
    }
    Vector4 ValueAt(float progress) const override {
        // Goes by a share of the length, so equal progress covers equal distance however the
        // points are spaced. Reversal is done here, since `Begin` does not swap the ends.
        return Vector4(spline_.PointAt((settings.reversed ? 1 - progress : progress) * spline_.Length()));
    }

    std::vector<Vector3> triples_;
    BezierSpline spline_;
};

/// Passes through several values. The ease shapes each leg, so the whole runs evenly.
class LegsNode final : public ValueNode {
public:
    // The base is built before the members, so the durations are summed before they are moved
    // away. Values and durations must pair up one to one.
    LegsNode(Access access, std::vector<Vector3> values, std::vector<float> seconds)
        : ValueNode(std::move(access), {}, std::reduce(seconds.begin(), seconds.end())),
          values_(std::move(values)),
          seconds_(std::move(seconds)) {
        if (values_.empty() || values_.size() != seconds_.size()) {
            throw ArgumentError(fmt::format("{} values cannot take {} durations", values_.size(), seconds_.size()));
        }
    }

private:
    // Relative values are all offsets from the start, not from the leg before. They are changed in
    // place, which again relies on `Begin` running once.
    void Begin() override {
        from_ = access_.get();
        if (settings.relative) {
            for (Vector3& value : values_) value += from_.XYZ();
        }
        to_ = Vector4(values_.back());
    }
    // Left as it is, so that `ValueAt` can find the leg by plain time and ease within it.
    double Eased(double share) const override { return share; }
    // With legs of 0.5 s and 1.5 s, progress 0.5 is time 1: the first leg is passed, 0.5 s remain,
    // and the second is shown at an eased third.
    Vector4 ValueAt(float progress) const override {
        float time = progress * static_cast<float>(duration_);
        Vector3 previous = from_.XYZ();
        for (std::size_t leg = 0; leg < values_.size() && progress < 1; ++leg) {
            // A leg of no length fails this test and is passed over, so the division below does
            // not meet a zero.
            if (time < seconds_[leg]) {
                const auto share = static_cast<float>(TweenNode::Eased(time / seconds_[leg]));
                return Vector4(Vector3::LerpUnclamped(previous, values_[leg], share));
            }
            time -= seconds_[leg];
            previous = values_[leg];
        }
        // Reached at progress 1, or if rounding leaves some time over after the last leg, so the
        // tween ends exactly on its last value.
        return to_;
    }

    std::vector<Vector3> values_;
    std::vector<float> seconds_;
};

/// Turns from the rotation that it finds, by a rule that takes that and the progress.
class TurnNode final : public TweenNode {
public:
    using Rule = std::function<Quaternion(Quaternion start, float progress)>;

    // The rule must accept progress outside 0 to 1, which incremental loops and overshooting eases
    // produce.
    TurnNode(Ref<Transform> target, Space space, Rule rule, float seconds)
        : TweenNode(seconds), target_(target), world_(space == Space::World), rule_(std::move(rule)) {}

private:
    void Begin() override { start_ = world_ ? target_->Rotation() : target_->LocalRotation(); }
    void Show(double progress, int shift) override {
        // Incremental loops simply extend the progress: loop 2 at 0.25 asks the rule for 2.25. The
        // rule gets the stored start each time, so rounding does not build up from step to step.
        const Quaternion rotation =
            rule_(start_, static_cast<float>((settings.reversed ? 1 - progress : progress) + shift));
        world_ ? target_->SetRotation(rotation) : target_->SetLocalRotation(rotation);
    }

    Ref<Transform> target_;
    bool world_;
    Rule rule_;
    Quaternion start_;
};

// For tweens without a subject: nothing but a target or owner set later, or the unloading of a
// scene, ends them early.
template <class Node = ValueNode, class... Args>
Tween Make(Args&&... args) {
    return Tween(TweenNode::Launch(std::make_shared<Node>(std::forward<Args>(args)...)));
}

// The subject is set before the launch. `Seek` checks it before `Begin` and `Show`, so the
// accessors do not touch a target that has died.
template <class Node = ValueNode, class... Args>
Tween MakeOn(const Handle& subject, Args&&... args) {
    auto node = std::make_shared<Node>(std::forward<Args>(args)...);
    node->SetSubject(subject);
    return Tween(TweenNode::Launch(std::move(node)));
}

// Pads with zeros, which stay zero when both ends of a tween are made this way.
Vector4 Number(float value) { return {value, 0, 0, 0}; }

/// One of a transform's vectors.
struct Pose {
    // Pointers to members let one accessor serve position, scale and angles, in world or local
    // space.
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
};
constexpr Pose kPosition = {&Transform::Position, &Transform::SetPosition};
constexpr Pose kLocalPosition = {&Transform::LocalPosition, &Transform::SetLocalPosition};
constexpr Pose kScale = {&Transform::LocalScale, &Transform::SetLocalScale};
constexpr Pose kAngles = {&Transform::EulerAngles, &Transform::SetEulerAngles};
constexpr Pose kLocalAngles = {&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles};

// Rounding applies to what is written, while the node keeps its unrounded ends, so a snapped tween
// does not drift.
Access AccessTo(Ref<Transform> target, Pose pose, bool snap = false) {
    return {[=] { return Vector4((*target.*pose.get)()); },
            [=](Vector4 v) {
                (*target.*pose.set)(snap ? Vector3(Math::Round(v.x), Math::Round(v.y), Math::Round(v.z)) : v.XYZ());
            }};
}

/// One member of a value, which leaves the others as it finds them at each step.
Access MemberOf(Access whole, int axis, bool snap = false) {
    // The whole value is read again at every write, so tweens of x and y on the same transform can
    // run side by side without undoing each other.
    return {[get = whole.get, axis] { return Number(get()[axis]); },
            [whole, axis, snap](Vector4 member) {
                Vector4 value = whole.get();
                value[axis] = snap ? Math::Round(member.x) : member.x;
                whole.set(value);
            }};
}

Access AccessTo(const std::shared_ptr<Material>& target, PropertyId property) {
    // Taken as a plain reference, so the closures do not share ownership and the tween does not
    // keep the material alive.
    const Ref<Material> material = target.get();
    return {[=] { return material->GetVector(property); }, [=](Vector4 v) { material->SetVector(property, v); }};
}

// Finds the field by its described name, so any component with a `Color` called `color` can be
// tinted; others are refused when the tween is made.
Access AccessToColor(Ref<Component> target) {
    // The empty functions are not called, because `MakeOn` with a null subject makes an orphan,
    // which is dropped at the first step.
    if (!target) return {};
    const Described self = target->Description();
    const FieldInfo* field = self.type->FindField("color");
    if (!field || !field->type->Is<Color>()) throw ArgumentError(target->Path() + " has no colour to tween");
    return {[=] { return field->Get<Color>(self.object).ToVector4(); },
            [=](Vector4 value) { field->Set(self.object, Color(value)); }};
}

Access AccessTo(std::function<Vector3()> get, std::function<void(Vector3)> set) {
    return {[get = std::move(get)] { return Vector4(get()); }, [set = std::move(set)](Vector4 v) { set(v.XYZ()); }};
}

// Places within a `Vector4`; fading relies on alpha being the fourth number.
constexpr int kX = 0, kY = 1, kZ = 2, kAlpha = 3;

// Snapping goes to `MemberOf` and not to the inner accessor, which would round the other two axes
// as well.
Tween Axis(Ref<Transform> target, Pose pose, int axis, float to, float seconds, bool snap = false) {
    return MakeOn(target, MemberOf(AccessTo(target, pose), axis, snap), Number(to), seconds);
}

// The first two modes tween Euler angles, the others compose rotations. `Beyond360` goes straight
// to the number given, so from 0 to 720 it makes two full turns, where `Shortest` would not move.
Tween Turn(Ref<Transform> target, Space space, Vector3 degrees, float seconds, RotateMode mode) {
    if (mode == RotateMode::Shortest || mode == RotateMode::Beyond360) {
        const Access angles = AccessTo(target, space == Space::World ? kAngles : kLocalAngles);
        return mode == RotateMode::Shortest ? MakeOn<ShortTurnNode>(target, angles, Vector4(degrees), seconds)
                                            : MakeOn(target, angles, Vector4(degrees), seconds);
    }
    // Turns the start by a part of the angles: 90 degrees at progress 0.5 is a turn of 45.
    // Multiplying from the left turns about the axes of the space that is written to, from the
    // right about the object's own.
    const auto add = [=](Quaternion start, float progress) {
        const Quaternion turn = Quaternion::Euler(degrees * progress);
        return mode == RotateMode::WorldAxisAdd ? turn * start : start * turn;
    };
    return MakeOn<TurnNode>(target, target, space, add, seconds);
}

Tween Turn(Ref<Transform> target, Space space, Quaternion to, float seconds) {
    // Unclamped, so that overshoot and incremental loops can turn past `to`.
    const auto blend = [to](Quaternion start, float progress) {
        return Quaternion::SlerpUnclamped(start, to, progress);
    };
    return MakeOn<TurnNode>(target, target, space, blend, seconds);
}

// At 1 s, a vibrato of 10 gives 10 swings. There are at least 2, one away and one back to rest,
// and the upper bound limits the size of the lists built from it.
int SwingCount(float seconds, int vibrato) {
    constexpr int kMostSwings = 10000;
    return Math::Clamp(Math::ToInt(seconds * static_cast<float>(vibrato)), 2, kMostSwings);
}

/// Plays offsets from the start value. Slowing swings take ever longer.
Tween Swings(Ref<Transform> target, Pose pose, std::vector<Vector3> offsets, float seconds, bool slowing) {
    const auto count = static_cast<float>(offsets.size());
    std::vector<float> durations;
    for (float swing = 1; swing <= count; ++swing) {
        // The slowing durations still add up to `seconds`: 4 swings in 1 s take 0.1, 0.2, 0.3 and
        // 0.4.
        durations.push_back(seconds * (slowing ? 2 * swing / (count + 1) : 1) / count);
    }
    // Relative, because `LegsNode` would otherwise take the offsets for absolute values.
    return MakeOn<LegsNode>(target, AccessTo(target, pose), std::move(offsets), std::move(durations)).SetRelative();
}

// Swings to and fro along `punch` with falling strength. With 4 swings and elasticity 1 the
// offsets are 1, -0.75, 0.5 and 0 times the punch; with elasticity 0 the backward swings stop at
// the start value.
Tween Punch(Ref<Transform> target, Pose pose, Vector3 punch, float seconds, int vibrato, float elasticity) {
    const int count = SwingCount(seconds, vibrato);
    std::vector<Vector3> offsets(count);
    // The last offset is left at zero, so the tween ends where it began.
    for (int i = 0; i < count - 1; ++i) {
        const float strength = 1 - static_cast<float>(i) / static_cast<float>(count);
        offsets[i] = punch * (i % 2 == 0 ? strength : -strength * Math::Clamp01(elasticity));
    }
    return Swings(target, pose, std::move(offsets), seconds, true);
}

// The directions are drawn now and not at the start, so a restart or another loop repeats the same
// shake.
Tween ShakeAbout(Ref<Transform> target, Pose pose, float seconds, Shake shake, bool flat) {
    const auto stray = [&] { return Random::Range(-shake.randomness, shake.randomness); };
    const int count = SwingCount(seconds, shake.vibrato);
    std::vector<Vector3> offsets(count);
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < count - 1; ++i) {
        // Each swing goes to roughly the opposite side: from 30 degrees with a stray of 20 the
        // next angle is -130.
        if (i > 0) angle += stray() - 180;
        // With 4 swings the strength falls from 1 to 0.75 and 0.5, and the last offset stays zero
        // as in `Punch`.
        const float faded = shake.fadeOut ? static_cast<float>(i) / static_cast<float>(count) : 0;
        offsets[i] = Vector3(Vector2::Right().Rotated(angle) * (shake.strength * (1 - faded)));
        // A flat shake stays in the x-y plane; this turn about the up axis brings in z.
        if (!flat) offsets[i] = Quaternion::AngleAxis(stray(), Vector3::Up()) * offsets[i];
    }
    // A fading shake also slows down. The caller can still set another ease on the handle, which
    // then shapes each swing.
    return Swings(target, pose, std::move(offsets), seconds, shake.fadeOut).SetEase(Ease::Linear);
}

}  // namespace

// Writes all three axes at every step, so it overrides a tween of a single axis that ran earlier
// in the same step.
Tween Move(Ref<Transform> target, Vector3 to, float seconds, bool snap) {
    return MakeOn(target, AccessTo(target, kPosition, snap), Vector4(to), seconds);
}
Tween MoveX(Ref<Transform> target, float to, float seconds, bool snap) {
    // Other axes are written back as found, so they can be moved by something else meanwhile.
    return Axis(target, kPosition, kX, to, seconds, snap);
}
Tween MoveY(Ref<Transform> target, float to, float seconds, bool snap) {
    return Axis(target, kPosition, kY, to, seconds, snap);
}
Tween MoveZ(Ref<Transform> target, float to, float seconds, bool snap) {
    return Axis(target, kPosition, kZ, to, seconds, snap);
}

// Relative to the parent, so the end moves along with it.
Tween LocalMove(Ref<Transform> target, Vector3 to, float seconds, bool snap) {
    return MakeOn(target, AccessTo(target, kLocalPosition, snap), Vector4(to), seconds);
}
Tween LocalMoveX(Ref<Transform> target, float to, float seconds, bool snap) {
    return Axis(target, kLocalPosition, kX, to, seconds, snap);
}
Tween LocalMoveY(Ref<Transform> target, float to, float seconds, bool snap) {
    return Axis(target, kLocalPosition, kY, to, seconds, snap);
}
Tween LocalMoveZ(Ref<Transform> target, float to, float seconds, bool snap) {
    return Axis(target, kLocalPosition, kZ, to, seconds, snap);
}

Tween Scale(Ref<Transform> target, Vector3 to, float seconds) {
    return MakeOn(target, AccessTo(target, kScale), Vector4(to), seconds);
}
// The same factor on all three axes, whatever the proportions were before.
Tween Scale(Ref<Transform> target, float to, float seconds) { return Scale(target, Vector3::One() * to, seconds); }
Tween ScaleX(Ref<Transform> target, float to, float seconds) { return Axis(target, kScale, kX, to, seconds); }
Tween ScaleY(Ref<Transform> target, float to, float seconds) { return Axis(target, kScale, kY, to, seconds); }
Tween ScaleZ(Ref<Transform> target, float to, float seconds) { return Axis(target, kScale, kZ, to, seconds); }

// The angles are an end for `Shortest` and `Beyond360`, but an amount to turn by for the other
// modes.
Tween Rotate(Ref<Transform> target, Vector3 degrees, float seconds, RotateMode mode) {
    return Turn(target, Space::World, degrees, seconds, mode);
}
Tween LocalRotate(Ref<Transform> target, Vector3 degrees, float seconds, RotateMode mode) {
    return Turn(target, Space::Self, degrees, seconds, mode);
}
Tween Rotate(Ref<Transform> target, Quaternion to, float seconds) { return Turn(target, Space::World, to, seconds); }
Tween LocalRotate(Ref<Transform> target, Quaternion to, float seconds) {
    return Turn(target, Space::Self, to, seconds);
}

// `height` is added on top of the line to `to`, so a jump onto a higher place rises above that
// line and not above the start. Snapping rounds the height too.
Tween Jump(Ref<Transform> target, Vector3 to, float height, int jumps, float seconds, bool snap) {
    return MakeOn<JumpNode>(target, AccessTo(target, kPosition, snap), to, height, jumps, seconds);
}
Tween LocalJump(Ref<Transform> target, Vector3 to, float height, int jumps, float seconds, bool snap) {
    return MakeOn<JumpNode>(target, AccessTo(target, kLocalPosition, snap), to, height, jumps, seconds);
}

// Throws unless the number of points is a multiple of three and not zero.
Tween Path(Ref<Transform> target, std::vector<Vector3> points, float seconds) {
    return MakeOn<PathNode>(target, AccessTo(target, kPosition), std::move(points), seconds);
}
Tween LocalPath(Ref<Transform> target, std::vector<Vector3> points, float seconds) {
    return MakeOn<PathNode>(target, AccessTo(target, kLocalPosition), std::move(points), seconds);
}

// Local, so the punch rides along if the parent moves. It writes the whole position around the
// value read at its start, so it overrides other moves of the same object.
Tween PunchPosition(Ref<Transform> target, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(target, kLocalPosition, punch, seconds, vibrato, elasticity);
}
Tween PunchScale(Ref<Transform> target, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(target, kScale, punch, seconds, vibrato, elasticity);
}
Tween PunchRotation(Ref<Transform> target, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(target, kLocalAngles, punch, seconds, vibrato, elasticity);
}

// Stays flat, in the local x-y plane, while shakes of scale and rotation use all three axes.
Tween ShakePosition(Ref<Transform> target, float seconds, Shake shake) {
    return ShakeAbout(target, kLocalPosition, seconds, shake, true);
}
Tween ShakeScale(Ref<Transform> target, float seconds, Shake shake) {
    return ShakeAbout(target, kScale, seconds, shake, false);
}
Tween ShakeRotation(Ref<Transform> target, float seconds, Shake shake) {
    return ShakeAbout(target, kLocalAngles, seconds, shake, false);
}

Tween Tint(const std::shared_ptr<Material>& target, Color to, float seconds, std::string property) {
    return MakeOn(Handle(target.get()), AccessTo(target, property), to.ToVector4(), seconds);
}
// Leaves the other three numbers as it finds them, so it can run together with something else that
// changes the colour.
Tween Fade(const std::shared_ptr<Material>& target, float alpha, float seconds, std::string property) {
    return MakeOn(Handle(target.get()), MemberOf(AccessTo(target, property), kAlpha), Number(alpha), seconds);
}
// Meant for a property that uses its first number alone, since the other three run to 0.
Tween MaterialFloat(const std::shared_ptr<Material>& target, std::string property, float to, float seconds) {
    return MakeOn(Handle(target.get()), AccessTo(target, property), Number(to), seconds);
}
Tween Tint(Ref<Component> target, Color to, float seconds) {
    return MakeOn(target, AccessToColor(target), to.ToVector4(), seconds);
}
// Throws like the tint if the component has no colour; a null component gives a tween that ends at
// its first step.
Tween Fade(Ref<Component> target, float alpha, float seconds) {
    return MakeOn(target, MemberOf(AccessToColor(target), kAlpha), Number(alpha), seconds);
}

Tween Volume(Ref<AudioSource> target, float to, float seconds) {
    const Access volume = {[=] { return Number(target->Volume()); }, [=](Vector4 v) { target->SetVolume(v.x); }};
    return MakeOn(target, volume, Number(to), seconds);
}

Tween OrthographicSize(Ref<Camera> target, float to, float seconds) {
    const Access size = {[=] { return Number(target->orthographicSize); },
                         [=](Vector4 v) { target->orthographicSize = v.x; }};
    return MakeOn(target, size, Number(to), seconds);
}

// Nothing ties the tween to what `get` and `set` capture. If that can die first, `SetTarget` must
// name it, so that the tween ends with it.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    return Make(Access{[=] { return Number(get()); }, [=](Vector4 v) { set(v.x); }}, Number(to), seconds);
}
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float seconds) {
    return Make(Access{[=] { return Vector4(get()); }, [=](Vector4 v) { set(v.XY()); }}, Vector4(to), seconds);
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float seconds) {
    return Make(AccessTo(std::move(get), std::move(set)), Vector4(to), seconds);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float seconds) {
    return Make(Access{[=] { return get().ToVector4(); }, [=](Vector4 v) { set(Color(v)); }}, to.ToVector4(), seconds);
}

// The getter gives a constant, so the tween starts at `from` whatever the real value is; `set` is
// first called at the first step after the delay.
Tween Value(float from, float to, float seconds, std::function<void(float)> set) {
    return To([from] { return from; }, std::move(set), to, seconds);
}

// The start comes from `get`, and `values` are the stops after it: three values need three
// durations, each for the leg that leads to its value. A mismatch or an empty list throws here.
Tween Through(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> values,
              std::vector<float> seconds) {
    return Make<LegsNode>(AccessTo(std::move(get), std::move(set)), std::move(values), std::move(seconds));
}

}  // namespace Engine::Tweens
