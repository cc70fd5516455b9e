/*
 * Turns clips into property writes on a tree of scene objects. Binding resolves a track's path and
 * member to a slot, and tracks that drive the same property of the same object share that slot, so
 * their clips blend instead of overwriting one another. Mix gathers a weighted mean in the slot,
 * EndLayer lays it over what the lower layers posed, and the write functions send the posed axes
 * to the targets. The lists for the layer, the pose and the held values are pointers into one
 * deque of slots, which grows but does not shrink.
 */
#include "engine/animation/internal/rig.h"

#include <cstring>

#include "engine/render/renderer.h"

namespace Engine {
namespace {

using Property = ClipTrack::Property;

// An axes mask has one bit for each number of a Vector4, with x in bit 0, so 0b100 is z and 0b101
// is x and z.
constexpr int kAxes = 4;
constexpr unsigned kOnlyZ = 0b100;
constexpr unsigned kAllAngles = 0b111;

constexpr bool Has(unsigned axes, int axis) { return (axes >> axis & 1) != 0; }

// Takes the components in the mask from the new value and leaves the rest: {1, 2, 3, 4} merged
// with {9, 9, 9, 9} under 0b101 gives {9, 2, 9, 4}.
Vector4 Merged(Vector4 present, Vector4 value, unsigned axes) {
    for (int axis = 0; axis < kAxes; ++axis) {
        if (Has(axes, axis)) present[axis] = value[axis];
    }
    return present;
}

/// Angles blend the short way, so that fading out of a somersault does not unwind it.
float Blend(float from, float to, float weight, bool angle) {
    // A full weight returns the target itself, free of rounding and not shifted by whole turns.
    // Below that an angle goes from 350 to 10 by way of 360 at half weight, where a plain number
    // would be at 180.
    if (weight >= 1) return to;
    return from + (angle ? Math::DeltaAngle(from, to) : to - from) * weight;
}

Vector4 Number(float value) { return {value, 0, 0, 0}; }
// Switches are blended as numbers like the rest, so a switch fading from 0 to 1 turns on at the
// half.
bool IsOn(Vector4 value) { return value.x >= 0.5f; }

// Searches breadth first, so a shallow match wins over a deeper one and the first among siblings
// wins. The loop goes by index because the queue grows, and may move, while it is read.
Transform* NearestNamed(const Transform& parent, std::string_view name) {
    std::vector<Transform*> queue = parent.ChildList();
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i]->Name() == name) return queue[i];
        queue.insert(queue.end(), queue[i]->ChildList().begin(), queue[i]->ChildList().end());
    }
    return nullptr;
}

Transform* FindStep(Transform& parent, std::string_view step) {
    if (step.empty() || step == ".") return &parent;
    // A part may move what carries it, and its neighbours.
    if (step == "..") return parent.Parent().Get();
    // "$2" is the third child, and an index past the end finds nothing. A step such as "$2a",
    // which is not a number to its end, is looked up as a name instead.
    if (step.starts_with('$')) {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(step.begin() + 1, step.end(), index);
        if (error == std::errc() && end == step.end()) {
            return index < parent.ChildList().size() ? parent.ChildList()[index] : nullptr;
        }
    }
    return NearestNamed(parent, step);
}

// An empty path is the root, and "a//b" is the same as "a/b" since an empty step stays put. A
// named step may skip levels, but there is no going back: if the nearest "a" has no "b" below it,
// the result is null even if another "a" has one.
Transform* FindPath(Transform& root, std::string_view path) {
    Transform* at = &root;
    for (const auto step : std::views::split(path, '/')) {
        if (at) at = FindStep(*at, std::string_view(step.begin(), step.end()));
    }
    return at;
}

/// How a field of one type passes to and from four numbers.
struct FieldCodec {
    const std::type_info* type;
    Vector4 (*get)(const FieldInfo& field, const void* object);
    void (*set)(const FieldInfo& field, void* object, Vector4 value);
};

template <class T, auto Pack, auto Unpack>
constexpr FieldCodec kCodec = {
    &typeid(T), [](const FieldInfo& field, const void* object) -> Vector4 { return Pack(field.Get<T>(object)); },
    [](const FieldInfo& field, void* object, Vector4 value) { field.Set<T>(object, Unpack(value)); }};

// Null for a type that has no conversion. Bind turns such fields down, which is why Get and Set of
// a slot use the result unchecked.
const FieldCodec* CodecOf(const FieldInfo& field) {
    static constexpr FieldCodec kCodecs[] = {
        kCodec<float, Number, [](Vector4 v) { return v.x; }>,
        kCodec<Color, [](Color c) { return c.ToVector4(); }, [](Vector4 v) { return Color(v); }>,
        kCodec<bool, Number, IsOn>,
        kCodec<int, Number, [](Vector4 v) { return Math::RoundToInt(v.x); }>,
        kCodec<double, Number, [](Vector4 v) { return v.x; }>,
        kCodec<Vector2, [](Vector2 v) { return Vector4(v); }, [](Vector4 v) { return v.XY(); }>,
        kCodec<Vector3, [](Vector3 v) { return Vector4(v); }, [](Vector4 v) { return v.XYZ(); }>,
        kCodec<Vector4, [](Vector4 v) { return v; }, [](Vector4 v) { return v; }>,
    };
    const auto found = std::ranges::find_if(kCodecs, [&](auto& codec) { return *codec.type == *field.type->type; });
    return found == std::end(kCodecs) ? nullptr : found;
}

/// To the bit, so that a pose that holds still leaves its transforms, and the matrices made from them, as they are.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Unlike ==, this tells 0 from -0 and finds a NaN equal to itself if the bits agree.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void SetRotation(Transform& transform, Vector4 angles, unsigned axes) {
    const Quaternion present = transform.LocalRotation();
    Quaternion wanted;
    // A turn about z alone can be built directly from the half angle, 90 degrees giving z = w =
    // 0.707, without reading Euler angles back out of the quaternion. It holds only while the
    // present rotation has no x or y part, as those would be lost.
    if (axes == kOnlyZ && present.x == 0 && present.y == 0) {
        const float half = angles.z * (Math::kDeg2Rad / 2);
        wanted = {0, 0, std::sin(half), std::cos(half)};
    } else {
        // With every axis keyed the present angles are not needed.
        const Vector3 merged = (axes & kAllAngles) == kAllAngles
                                   ? angles.XYZ()
                                   : Merged(Vector4(present.EulerAngles()), angles, axes).XYZ();
        wanted = Quaternion::Euler(merged);
    }
    if (!SameBits(wanted, present)) transform.SetLocalRotation(wanted);
}

void SetPosition(Transform& transform, Vector4 value, unsigned axes) {
    const Vector3 present = transform.LocalPosition();
    if (const Vector3 wanted = Merged(Vector4(present), value, axes).XYZ(); !SameBits(wanted, present)) {
        transform.SetLocalPosition(wanted);
    }
}

void SetScale(Transform& transform, Vector4 value, unsigned axes) {
    const Vector3 present = transform.LocalScale();
    if (const Vector3 wanted = Merged(Vector4(present), value, axes).XYZ(); !SameBits(wanted, present)) {
        transform.SetLocalScale(wanted);
    }
}

}  // namespace

// Needs a live target. Set checks for that before it gets here, and Adopt is given slots whose
// target was found.
Vector4 Rig::Slot::Get() const {
    switch (property) {
        case Property::Position: return Vector4(target->transform->LocalPosition());
        case Property::Rotation: return Vector4(target->transform->LocalEulerAngles());
        case Property::Scale: return Vector4(target->transform->LocalScale());
        case Property::Active: return Number(target->sceneObject->ActiveSelf());
        case Property::Material: return static_cast<Renderer&>(*target).OwnMaterial()->GetVector(materialProperty);
        case Property::Field: break;
    }
    return field ? CodecOf(*field)->get(*field, target->Description().object) : Number(target->Enabled());
}

// Does nothing once the target is gone. The cast to a transform relies on Bind, which stores the
// transform itself as the target of the position, rotation, scale and active properties.
void Rig::Slot::Set(Vector4 value, Axes axes) const {
    Component* component = target.Get();
    if (!component) return;
    const auto transform = [component]() -> Transform& { return static_cast<Transform&>(*component); };
    switch (property) {
        case Property::Position: return SetPosition(transform(), value, axes);
        case Property::Rotation: return SetRotation(transform(), value, axes);
        case Property::Scale: return SetScale(transform(), value, axes);
        case Property::Active: return component->sceneObject->SetActive(IsOn(value));
        // The vector is written whole, so components without a key are read back first: a track
        // that keys w alone keeps x, y and z.
        case Property::Material:
            return static_cast<Renderer&>(*component)
                .OwnMaterial()
                ->SetVector(materialProperty, Merged(Get(), value, axes));
        case Property::Field: break;
    }
    if (!field) return component->SetEnabled(IsOn(value));
    // A setter may be costly, as that of a text is.
    const Vector4 present = Get();
    if (const Vector4 wanted = Merged(present, value, axes); wanted != present) {
        CodecOf(*field)->set(*field, component->Description().object, wanted);
    }
}

// Whatever the tree shows at this moment becomes the rest pose, so this has to run before anything
// animates it.
Rig::Rig(SceneObject& root) : root_(root) { NoteRest(*root.transform); }

Rig::Rig(SceneObject& root, const Rig& original) : root_(root) {
    InheritRest(original, *original.root_->transform, *root.transform);
}

// Objects added to the tree later have no entry here; for them Adopt takes the value found at the
// first binding as the rest.
void Rig::NoteRest(Transform& transform) {
    rest_.push_back({transform, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(),
                     transform.sceneObject->ActiveSelf()});
    for (Transform* child : transform.ChildList()) NoteRest(*child);
}

// Walks both trees in step and pairs children by index, as far as the shorter list goes, so the
// two must have the same order of children.
void Rig::InheritRest(const Rig& original, const Transform& from, Transform& to) {
    // The root is left out, since a copy is usually put somewhere else.
    if (const RestPose* rest = original.FindRest(from); rest && to.sceneObject != root_) {
        // The rest entry has to be in place before Adopt is called below, which looks it up to
        // fill the slot's rest value.
        rest_.emplace_back(*rest).transform = to;
        // What the original's animator holds is taken over too, so that the copy's first
        // WriteAndRelease can put back axes that its own pose does not key. This covers slots on
        // the transform itself, not those on renderers or other components.
        for (const Slot* slot : original.held_) {
            if (slot->target != &from) continue;
            held_.push_back(&Adopt({.property = slot->property, .target = to}));
            held_.back()->heldAxes = slot->heldAxes;
            held_.back()->held = slot->held;
        }
    }
    for (int i = 0; i < Math::Min(from.ChildCount(), to.ChildCount()); ++i) {
        InheritRest(original, *from.ChildList()[i], *to.ChildList()[i]);
    }
}

const Rig::RestPose* Rig::FindRest(const Transform& transform) const {
    const auto found = std::ranges::find_if(rest_, [&](const RestPose& rest) { return rest.transform == &transform; });
    return found == rest_.end() ? nullptr : &*found;
}

bool Rig::IsSeen() {
    // Gathered on first use and kept until Unbind, so renderers added in between are not asked.
    if (!renderers_) renderers_ = root_->GetComponentsInChildren<Renderer>(true);
    return renderers_->empty() ||
           std::ranges::any_of(*renderers_, [](const Ref<Renderer>& each) { return each && each->IsVisible(); });
}

// Slots and their rest values survive. Binding a clip again finds the same slots through Adopt,
// and so does not mistake an animated value for the rest.
void Rig::Unbind() {
    clipKeys_.clear();
    clips_.clear();
    renderers_.reset();
    for (Slot* slot : held_) {
        // With no axes held, WriteAndRelease passes over this slot and leaves the departed object
        // as it is.
        if (!slot->target || !slot->target->transform->IsChildOf(root_->transform)) slot->heldAxes = 0;
    }
}

// The index of a key is also the index of its clip, so both vectors must grow and be cleared
// together. The reference returned points into a vector and lasts until the next clip is bound.
const Rig::BoundClip& Rig::Bind(const AnimationClip& clip) {
    if (const auto found = std::ranges::find(clipKeys_, &clip); found != clipKeys_.end()) {
        return clips_[found - clipKeys_.begin()];
    }
    BoundClip bound{.clip = clip.weak_from_this().lock()};
    // Tracks that find nothing still get a null entry, since Mix pairs slot i with track i.
    for (const ClipTrack& track : clip.Tracks()) bound.slots.push_back(Bind(track));
    clipKeys_.push_back(&clip);
    return clips_.emplace_back(std::move(bound));
}

Rig::Slot* Rig::Bind(const ClipTrack& track) {
    Transform* transform = root_ ? FindPath(*root_->transform, track.path) : nullptr;
    if (!transform) return nullptr;
    Slot wanted{.property = track.property, .target = transform};
    if (track.property == Property::Material) {
        wanted.target = transform->GetComponent<Renderer>();
        wanted.materialProperty = track.member;
    } else if (track.property == Property::Field) {
        wanted.target = transform->GetComponent(track.component);
        // The name "enabled" leaves the field null, which Get and Set read as the component's own
        // switch.
        if (wanted.target && track.member != "enabled") {
            wanted.field = wanted.target->Description().type->FindField(track.member);
            if (!wanted.field || !CodecOf(*wanted.field)) return nullptr;
        }
    }
    return wanted.target ? &Adopt(wanted) : nullptr;
}

Rig::Slot& Rig::Adopt(Slot wanted) {
    for (Slot& slot : slots_) {
        if (slot.target == wanted.target && slot.property == wanted.property && slot.field == wanted.field &&
            slot.materialProperty == wanted.materialProperty) {
            return slot;
        }
    }
    // Only properties up to Active in the order of the enum are looked up in the noted rest pose;
    // the others have no entry there.
    const RestPose* rest = wanted.property <= Property::Active ? FindRest(*wanted.target->transform) : nullptr;
    if (!rest) {
        // With no noted rest the present value stands in for it, so the first binding should come
        // before something else changes the property.
        wanted.rest = wanted.Get();
    } else if (wanted.property == Property::Active) {
        wanted.rest = Number(rest->active);
    } else if (wanted.property == Property::Rotation) {
        wanted.rest = Vector4(rest->rotation.EulerAngles());
    } else {
        wanted.rest = Vector4(wanted.property == Property::Position ? rest->position : rest->scale);
    }
    // Adding at the end of a deque leaves its other elements where they are, so the slot pointers
    // kept elsewhere stay valid.
    return slots_.emplace_back(wanted);
}

void Rig::BeginPose(Base base) {
    base_ = base;
    // Empty posed axes are how EndLayer recognises a slot that is new to the pose.
    for (Slot* slot : inPose_) slot->posedAxes = 0;
    inPose_.clear();
}

void Rig::Mix(const AnimationClip& clip, float time, float weight, bool additive) {
    const std::vector<Slot*>& slots = Bind(clip).slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot* slot = slots[i];
        if (!slot) continue;
        // No axes yet means that this layer has not touched the slot, so the sums of an earlier
        // layer are thrown away.
        if (slot->layerAxes == 0) {
            inLayer_.push_back(slot);
            slot->mean = slot->share = {};
        }
        const ClipTrack& track = clip.Tracks()[i];
        const bool multiplies = track.relative && track.property == Property::Scale;
        for (const ClipChannel& channel : track.channels) {
            const int axis = channel.axis;
            float value = channel.Evaluate(time);
            if (additive) {
                // Each clip gives an offset from what lies below.
                const float below = Has(slot->posedAxes, axis) ? slot->posed[axis] : slot->rest[axis];
                // With 2 below, a relative scale of 1.5 gives an offset of 1 and so ends at 3 at
                // full weight. A track that is not relative counts from its own value at time 0.
                value = multiplies ? below * (value - 1) : track.relative ? value : value - channel.Evaluate(0);
            } else if (track.relative) {
                value = multiplies ? slot->rest[axis] * value : slot->rest[axis] + value;
            }
            // Marked even at no weight, so the axis still joins the pose and is written with what
            // lies below.
            slot->layerAxes |= 1 << axis;
            if (weight <= 0) continue;
            // A running mean: 10 at weight 0.25 and then 20 at 0.75 gives first 10, then 10 + 10 *
            // 0.75 = 17.5. Going one clip at a time lets angles take the short way at each step.
            slot->share[axis] += weight;
            slot->mean[axis] =
                Blend(slot->mean[axis], value, weight / slot->share[axis], track.property == Property::Rotation);
        }
    }
}

void Rig::EndLayer(float weight, bool additive) {
    for (Slot* slot : inLayer_) {
        // On its first layer a slot starts from rest or, on the animator's base, from the values
        // that WriteAndRelease last stored, with rest for the axes not held.
        if (slot->posedAxes == 0) {
            inPose_.push_back(slot);
            slot->posed = base_ == Base::Animator ? Merged(slot->rest, slot->held, slot->heldAxes) : slot->rest;
        }
        for (int axis = 0; axis < kAxes; ++axis) {
            if (!Has(slot->layerAxes, axis)) continue;
            // Clips that add up to 0.5 in a layer of weight 0.5 move the value a quarter of the
            // way, from 0 to 2 for a mean of 8. A sum above 1 counts as 1.
            const float share = weight * Math::Min(slot->share[axis], 1);
            float& value = slot->posed[axis];
            value = additive ? value + slot->mean[axis] * share
                             : Blend(value, slot->mean[axis], share, slot->property == Property::Rotation);
        }
        // Emptying the layer's axes here is what makes the next layer start its mean afresh.
        slot->posedAxes |= std::exchange(slot->layerAxes, 0);
    }
    inLayer_.clear();
}

// Writing can run hooks, which may pose this rig again; hence the loops by index.

void Rig::Write() {
    for (std::size_t i = 0; i < inPose_.size(); ++i) inPose_[i]->Set(inPose_[i]->posed, inPose_[i]->posedAxes);
}

void Rig::WriteAndRelease() {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        Slot& slot = *held_[i];
        // With x, y and z held and x alone posed now, y and z go back to rest. The held axes are
        // cleared before the write, so a hook that poses again does not release them twice.
        if (const Axes released = std::exchange(slot.heldAxes, 0) & ~slot.posedAxes) slot.Set(slot.rest, released);
    }
    // Stored before the writing, so that a hook which poses on the animator's base already starts
    // from this pose.
    held_ = inPose_;
    for (Slot* slot : held_) {
        slot->held = slot->posed;
        slot->heldAxes = slot->posedAxes;
    }
    Write();
}

}  // namespace Engine
