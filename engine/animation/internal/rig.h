#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class Renderer;

/// The animated properties at and below one object, with their rest values. A pose is made by `BeginPose`, then for
/// each layer some `Mix` calls and `EndLayer`, then a write. A clip's tracks are bound the first time that it is mixed.
class Rig {
public:
    /// What lies below the first layer.
    enum class Base { Rest, Animator };

    /// Notes the rest pose.
    explicit Rig(SceneObject& root);
    /// For a copy of the original's tree, which may have been made in mid-motion.
    Rig(SceneObject& root, const Rig& original);

    Ref<SceneObject> Root() const { return root_; }
    /// Whether a camera saw one of its renderers, or it has none.
    bool IsSeen();
    /// Forgets which objects the clips drive, and lets go of those that have left the tree.
    void Unbind();

    void BeginPose(Base base);
    /// The weights of a layer's clips should add up to 1; what is short of that is left to the layers below.
    void Mix(const AnimationClip& clip, float time, float weight, bool additive = false);
    void EndLayer(float weight, bool additive = false);
    /// Writes what the pose keys.
    void Write();
    /// For the animator: also puts what its last pose keyed, and this one does not, back to rest.
    void WriteAndRelease();

private:
    using Axes = std::uint8_t;

    /// One property of one object.
    struct Slot {
        ClipTrack::Property property;
        /// The transform, renderer or component.
        Ref<Component> target;
        /// Null for a component's switch.
        const FieldInfo* field = nullptr;
        PropertyId materialProperty;

        Vector4 rest;
        /// The layer being mixed: its clips' mean and their summed weights.
        Vector4 mean, share;
        Vector4 posed;
        /// What the animator wrote last.
        Vector4 held;
        Axes layerAxes = 0, posedAxes = 0, heldAxes = 0;

        Vector4 Get() const;
        void Set(Vector4 value, Axes axes) const;
    };

    struct RestPose {
        Ref<Transform> transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool active;
    };

    struct BoundClip {
        /// Keeps the key's address from being reused.
        std::shared_ptr<const Asset> clip;
        /// One for each track; null where it drives nothing.
        std::vector<Slot*> slots;
    };

    void NoteRest(Transform& transform);
    void InheritRest(const Rig& original, const Transform& from, Transform& to);
    const RestPose* FindRest(const Transform& transform) const;
    const BoundClip& Bind(const AnimationClip& clip);
    Slot* Bind(const ClipTrack& track);
    Slot& Adopt(Slot wanted);

    Ref<SceneObject> root_;
    std::vector<RestPose> rest_;
    std::deque<Slot> slots_;
    /// The keys apart, side by side: a rig binds a dozen clips or so, and a step finds its own among their keys in a
    /// line or two of memory rather than in a hash map's buckets and nodes.
    std::vector<const AnimationClip*> clipKeys_;
    std::vector<BoundClip> clips_;
    std::optional<std::vector<Ref<Renderer>>> renderers_;
    Base base_ = Base::Rest;
    std::vector<Slot*> inLayer_, inPose_, held_;
};

}  // namespace Engine
