/*
 * Turns JSON into clips and gives their values at a time. `AnimationClip::Read` hands each
 * property to a `TrackReader`, which splits its values into channels, one for each number. With
 * the tracks read, it works out slopes, sorts the events and settles the length, so that
 * `Evaluate` only has to find the two keys around a time and blend them. A key's shape and ease
 * belong to the stretch that leads to it, not the one after. `Sample` wraps a time into the clip
 * and poses an object through a `Rig` of its own.
 */
#include "engine/animation/clip.h"

#include "engine/animation/internal/members.h"
#include "engine/animation/internal/rig.h"
#include "engine/base/math/color.h"

namespace Engine {
namespace {

using Key = ClipChannel::Key;
using Property = ClipTrack::Property;
using Shape = ClipChannel::Shape;

constexpr int kWholeValue = -1;
constexpr int kAxes = 4;

// Relies on position, rotation and scale being declared ahead of the other properties.
bool IsPose(Property property) { return property <= Property::Scale; }

/// A key with nothing but its ease.
Key ReadEase(const Json& json) {
    const std::string& name = json.AsString();
    if (name == "Smooth") return {.shape = Shape::Smooth};
    if (name == "Step") return {.shape = Shape::Step};
    const std::optional<Ease> ease = ParseEnum<Ease>(name);
    if (!ease || !IsEnumDefined(*ease)) throw FormatError(fmt::format("\"{}\" is no ease", name));
    return {.shape = Shape::Eased, .ease = *ease};
}

/// Takes a last ".x" or ".a" off the name, and gives its axis.
int TakeAxis(std::string_view& name) {
    // Something must stand before the dot, so a bare ".x" is left whole.
    if (name.size() < 3 || name[name.size() - 2] != '.') return kWholeValue;
    const std::size_t found = std::string_view("xyzwrgba").find(name.back());
    if (found == std::string_view::npos) return kWholeValue;
    name.remove_suffix(2);
    // Colour letters share the axes of the vector letters: "g" is found at 5, and 5 % 4 is 1, the
    // same as "y".
    return static_cast<int>(found) % kAxes;
}

/// Reads one property of one object: its name, then its keys.
class TrackReader {
public:
    TrackReader(const std::string& path, std::string_view name, bool relative, Key defaultEase, ReadContext& context)
        : defaultEase_(defaultEase), context_(context) {
        track_.path = path;
        const char mark = name.starts_with('+') || name.starts_with('=') ? name.front() : '\0';
        ReadProperty(name.substr(mark ? 1 : 0));
        // A "+" or "=" on the name overrules the clip's setting for any property; without one,
        // that setting reaches poses only. The property must have been read by now for `IsPose` to
        // tell.
        track_.relative = mark ? mark == '+' : relative && IsPose(track_.property);
    }

    ClipTrack Read(const Json& json) {
        // Only a list of lists holds keys. Anything else, such as [1, 2, 3], is a constant: a
        // single key at time 0.
        if (json.IsArray() && json[0].IsArray()) {
            keys_ = json.Size();
            for (std::size_t i = 0; i < json.Size(); ++i) context_.Within(i, [&] { ReadKey(json[i]); });
        } else {
            AddValue(defaultEase_, json);
        }
        // The track is moved out, so a reader serves for one call.
        return std::move(track_);
    }

private:
    void ReadProperty(std::string_view name) {
        constexpr std::pair<std::string_view, Property> kPlain[] = {{"position", Property::Position},
                                                                    {"rotation", Property::Rotation},
                                                                    {"scale", Property::Scale},
                                                                    {"active", Property::Active}};
        std::string_view whole = name;
        axis_ = TakeAxis(whole);
        for (const auto& [plain, property] : kPlain) {
            if (whole != plain) continue;
            track_.property = property;
            return;
        }
        // Taking ".x" off "Wobble.x" leaves no dot to part component from field, so the x was the
        // field. "Wobble.offset.x" keeps its axis, with "offset" as the field.
        if (whole.find('.') == whole.npos) {  // "Wobble.x" is a field
            whole = name;
            axis_ = kWholeValue;
        }
        const std::size_t dot = whole.rfind('.');
        const std::string_view owner = whole.substr(0, dot);
        // Catches names such as "position.q", where the ending is no axis and a plain property
        // would pass for a component.
        if (dot == whole.npos || std::ranges::count(kPlain, owner, [](auto& entry) { return entry.first; }) > 0) {
            context_.Fail("there is no such property");
        }
        track_.property = owner == "material" ? Property::Material : Property::Field;
        if (track_.property == Property::Field) track_.component = owner;
        track_.member = whole.substr(dot + 1);
    }

    void ReadKey(const Json& json) {
        if (!json.IsArray() || json.Size() < 2 || json.Size() > 3) context_.Fail("a key is [time, value, ease]");
        Key key = json.Size() == 3 ? ReadEase(json[2]) : defaultEase_;
        key.time = static_cast<float>(Members::AmountOf(json[0]));
        // Compares with the key before and remembers this one in a single step. Equal times pass,
        // which lets a value jump.
        if (key.time < std::exchange(lastTime_, key.time)) context_.Fail("the keys must rise in time");
        AddValue(key, json[1]);
    }

    void AddValue(Key key, const Json& value) {
        if (value.IsBool() || track_.property == Property::Active) {
            if (IsPose(track_.property)) context_.Fail("expected a number or a vector");
            // On and off have nothing between them, so the default or written ease is dropped.
            key.shape = Shape::Step;
            Add(0, key, value.AsBool() ? 1 : 0);
        } else if (axis_ != kWholeValue) {
            Add(axis_, key, Members::NumberOf(value));
        } else if (value.IsString() && !IsPose(track_.property)) {
            Color color;
            ReadValue(color, value, context_);
            for (int axis = 0; axis < kAxes; ++axis) Add(axis, key, color.ToVector4()[axis]);
        } else if (value.IsArray()) {
            if (value.Size() < 2) context_.Fail("a vector has at least two numbers");
            for (std::size_t i = 0; i < value.Size(); ++i) Add(static_cast<int>(i), key, Members::NumberOf(value[i]));
        } else {
            // A lone number turns about z, or scales x and y alike and leaves z without keys.
            Add(track_.property == Property::Rotation ? 2 : 0, key, Members::NumberOf(value));
            if (track_.property == Property::Scale) Add(1, key, Members::NumberOf(value));
        }
    }

    void Add(int axis, Key key, float value) {
        // Poses have no fourth axis, so "position.w" ends here.
        if (axis >= (IsPose(track_.property) ? 3 : kAxes)) context_.Fail("the value has no such axis");
        auto channel = std::ranges::find(track_.channels, axis, &ClipChannel::axis);
        if (channel == track_.channels.end()) {
            channel = track_.channels.insert(channel, {.axis = axis});
            channel->keys.reserve(keys_);
        }
        key.value = value;
        channel->keys.push_back(key);
    }

    ClipTrack track_;
    int axis_ = kWholeValue;
    /// As many as each channel will have.
    std::size_t keys_ = 1;
    float lastTime_ = 0;
    Key defaultEase_;
    ReadContext& context_;
};

float Secant(const Key& from, const Key& to) {
    // A step or a jump counts as flat. Smooth keys beside it then come to rest there, and equal
    // times never divide by zero.
    return to.shape == Shape::Step || to.time == from.time ? 0 : (to.value - from.value) / (to.time - from.time);
}

/// The harmonic mean is at most twice the lesser slope, which keeps a cubic from overshooting.
float SlopeBetween(float before, float after) { return before * after > 0 ? 2 * before * after / (before + after) : 0; }

void SetSlopes(std::vector<Key>& keys, bool looping) {
    // Without an inner key the slopes stay 0, and a smooth stretch eases in and out.
    if (keys.size() < 3) return;
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        // Keys of value 0, 1 and 4 at times 0, 1 and 2 have secants 1 and 3, so the middle slope
        // is 2 * 1 * 3 / 4 = 1.5.
        keys[i].slope = SlopeBetween(Secant(keys[i - 1], keys[i]), Secant(keys[i], keys[i + 1]));
    }
    // When both ends agree, the seam of the loop is treated like an inner key, so that the motion
    // runs through it without a kink.
    if (looping && keys.front().value == keys.back().value) {
        keys.front().slope = keys.back().slope =
            SlopeBetween(Secant(keys[keys.size() - 2], keys.back()), Secant(keys[0], keys[1]));
    }
}

ClipEvent ReadEvent(const Json& json) {
    if (!json.IsArray() || json.Size() < 2 || json.Size() > 3)
        throw FormatError("an event is [time, method, argument]");
    ClipEvent event{static_cast<float>(Members::AmountOf(json[0])), json[1].AsString()};
    const Json& argument = json[2];
    if (argument.IsString()) {
        event.argument = argument.AsString();
    } else if (argument.IsInteger()) {
        // Tested ahead of other numbers, so that a whole number reaches the method as an integer.
        event.argument = argument.AsInt();
    } else if (!argument.IsNull()) {
        event.argument = Members::NumberOf(argument);
    }
    return event;
}

}  // namespace

float ClipChannel::Evaluate(float time) const {
    if (time >= keys.back().time) return keys.back().value;
    // Negated so that a NaN time also gives the first value and never reaches the search.
    if (!(time >= keys.front().time)) return keys.front().value;
    // The checks above leave a key on either side, and a span above 0 since `from.time <= time <
    // to.time`. Of keys at the same time, the last one wins.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    const Key& from = next[-1];
    const Key& to = *next;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    switch (to.shape) {
        case Shape::Step: return from.value;
        case Shape::Eased: return Math::LerpUnclamped(from.value, to.value, ApplyEase(to.ease, t));
        case Shape::Smooth: break;
    }
    const float u = 1 - t;
    // A cubic Hermite curve: the first term joins the values, the second adds the slopes and
    // vanishes at both ends. From 0 to 1 over one second with slopes 1 and 0, halfway gives 0.5 +
    // 0.125.
    return Math::LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) +
           span * t * u * (from.slope * u - to.slope * t);
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const Json& json, ReadContext& context) {
    const Members members(json, context, {"name", "length", "wrap", "relative", "ease", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    bool relative = false;
    Key defaultEase;
    members.Read("name", clip->name);
    members.Read("wrap", clip->wrapMode);
    members.Read("relative", relative);
    // Comes before the tracks, because each reader copies the default ease and the relative
    // setting.
    members.With("ease", [&](const Json& ease) { defaultEase = ReadEase(ease); });
    clip->looping_ = clip->wrapMode == WrapMode::Loop;

    members.EachEntry("tracks", [&](const std::string& path, const Json& properties) {
        for (const auto& [property, keys] : properties.Members()) {
            context.Within(property, [&] {
                clip->tracks_.push_back(TrackReader(path, property, relative, defaultEase, context).Read(keys));
            });
        }
    });
    members.EachItem("events", [&](const Json& event) { clip->events_.push_back(ReadEvent(event)); });
    // Grown one by one, the arrays are let go of the room that they do not fill: clips stay loaded long.
    clip->tracks_.shrink_to_fit();
    clip->events_.shrink_to_fit();
    // Stable, so that events at the same time keep the order in which they were written.
    std::ranges::stable_sort(clip->events_, {}, &ClipEvent::time);

    float end = clip->events_.empty() ? 0 : clip->events_.back().time;
    for (ClipTrack& track : clip->tracks_) {
        for (ClipChannel& channel : track.channels) {
            SetSlopes(channel.keys, clip->looping_);
            end = Math::Max(end, channel.keys.back().time);
        }
    }
    // A clip with nothing after time 0 keeps the default length, as `WrapTime` divides by it. A
    // written length replaces either, even if keys lie beyond it.
    if (end > 0) clip->length_ = end;
    members.With("length", [&](const Json& length) {
        clip->length_ = Members::NumberOf(length);
        if (clip->length_ <= 0) context.Fail("the length must be above 0");
    });
    return clip;
}

void AnimationClip::Sample(Ref<SceneObject> object, float time) const {
    if (!object) return;
    Rig rig(*object);
    rig.BeginPose(Rig::Base::Rest);
    rig.Mix(*this, WrapTime(time, length_, wrapMode), 1);
    rig.EndLayer(1);
    rig.Write();
}

float WrapTime(double time, float length, WrapMode mode) {
    // Rounding down also brings negative times into range: -0.5 in a period of 2 gives 1.5.
    const auto repeat = [time](double period) { return time - std::floor(time / period) * period; };
    if (mode == WrapMode::Loop) return static_cast<float>(repeat(length));
    // At length 2, time 3 is 1 past the turn, so it gives 2 - |3 - 2| = 1, on the way back.
    if (mode == WrapMode::PingPong) return static_cast<float>(length - std::abs(repeat(2.0 * length) - length));
    return static_cast<float>(Math::Clamp(time, 0, length));
}

}  // namespace Engine
