#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/json.h"
#include "engine/base/tracked.h"
#include "engine/tween/ease.h"

namespace Engine {

class ReadContext;
class SceneObject;

/// What happens at a clip's end. `Default` leaves it to the next in line, and in the end plays once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

/// What a player does while no camera sees any renderer at or below its object.
enum class CullingMode {
    AlwaysAnimate,
    /// Time, states and events go on, but no pose is written.
    SkipPose,
    /// It stands still.
    Freeze,
};

/// The keys of one number.
struct ClipChannel {
    enum class Shape : std::uint8_t { Smooth, Step, Eased };
    struct Key {
        float time = 0;
        float value = 0;
        float slope = 0;
        /// Of the way to this key.
        Shape shape = Shape::Smooth;
        Ease ease = Ease::Linear;
    };

    /// Which member of a vector or colour, 0 to 3.
    int axis = 0;
    /// At least one, in rising time.
    std::vector<Key> keys;

    float Evaluate(float time) const;
};

/// The keys of one property of one object.
struct ClipTrack {
    enum class Property : std::uint8_t { Position, Rotation, Scale, Active, Material, Field };

    std::string path;
    Property property = Property::Position;
    /// The type of a field's component.
    std::string component;
    /// The field, or the material's property.
    std::string member;
    bool relative = false;
    std::vector<ClipChannel> channels;
};

/// What an event hands on when its receiver wants a text, a float and an int at once. A clip event may carry one as its
/// argument.
struct AnimationEvent {
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

/// Calls a method of the animated object's behaviours, with nothing, a text, an int or a float.
struct ClipEvent {
    float time = 0;
    std::string method;
    std::any argument;
};

/// Keyed properties of an object and those below it. docs/animation.md has the format.
class AnimationClip final : public Asset {
public:
    /// Heeded by clip players. Animators go by `IsLooping`, which changing this does not touch.
    WrapMode wrapMode = WrapMode::Default;

    /// Throws `FormatError`.
    static std::shared_ptr<AnimationClip> Read(const Json& json, ReadContext& context);

    /// Seconds; above 0.
    float Length() const { return length_; }
    /// Whether it was written as a loop.
    bool IsLooping() const { return looping_; }
    const std::vector<ClipTrack>& Tracks() const { return tracks_; }
    /// In rising time.
    const std::vector<ClipEvent>& Events() const { return events_; }

    /// Poses an object once, without a player. Relative tracks start from the pose that it has now.
    void Sample(Ref<SceneObject> object, float time) const;

private:
    float length_ = 1;
    bool looping_ = false;
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
};

/// A player's time as a time within a clip.
float WrapTime(double time, float length, WrapMode mode);

}  // namespace Engine
