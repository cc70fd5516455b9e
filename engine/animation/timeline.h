#pragma once

// A kind of track of the app's own is three classes. Only the track is registered, with `Types::Register`:
//
//     class FlashBehaviour final : public ClipBehaviour { void OnPlay() override; ... };
//     class FlashClip final : public ClipAsset {
//     public:
//         ExposedRef<SceneObject> lamp;
//         static void Describe(Type<FlashClip>& type) { type.Field("lamp", &FlashClip::lamp); }
//         std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
//     };
//     class FlashTrack final : public TrackOf<FlashClip> {};

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class AssetReadContext;
class AudioClip;
class TimelinePlayer;
class TimelineTrack;
class TrackRunner;

namespace Detail {

/// The object or component as a `type`: itself, its object, or a component of that. Empty if there is none.
Handle ViewAs(const Handle& objectOrComponent, const std::type_info& type);
Handle ResolveExposed(const TimelinePlayer& player, const std::string& name, const std::type_info& type);

}  // namespace Detail

/// A clip's reference to something in the scene: what code has bound to the name on the player, else what the name
/// finds from the player's object, else the default value. In a timeline file it is the name.
template <class T>
struct ExposedRef {
    std::string exposedName;
    Ref<T> defaultValue;

    Ref<T> Resolve(const TimelinePlayer& player) const {
        const Handle found = Detail::ResolveExposed(player, exposedName, typeid(T));
        return found ? Detail::UncheckedRef<T>(found.Target()) : defaultValue;
    }

    void ReadJson(const Json& json, ReadContext& context) { ReadValue(exposedName, json, context); }
    Json WriteJson(const WriteContext&) const { return exposedName; }
};

/// What one clip does during one play of its timeline. Every hook is a boundary.
class ClipBehaviour : public Tracked {
public:
    /// Set before the first hook.
    Ref<TimelinePlayer> player;

    /// Seconds into the clip, with its speed and what it skips.
    double Time() const { return time_; }
    double Duration() const { return duration_; }
    /// What the track is bound to, or that object's component of this type.
    template <class T>
    Ref<T> Binding() const {
        return Detail::UncheckedRef<T>(Detail::ViewAs(binding_, typeid(T)).Target());
    }

    /// Inside `Play`.
    virtual void OnCreated() {}
    /// In the timeline's first step, and when it resumes.
    virtual void OnGraphStart() {}
    virtual void OnPlay() {}
    /// In every step inside the clip, the first too.
    virtual void OnFrame() {}
    /// When the clip is left or jumped over, when the timeline pauses or stops inside it, and once before any play.
    virtual void OnPause() {}
    virtual void OnGraphStop() {}
    virtual void OnDestroyed() {}

private:
    friend class BehaviourRunner;
    double time_ = 0;
    double duration_ = 0;
    Handle binding_;
};

/// The settings of one clip: the described fields of a subclass.
class ClipAsset {
public:
    virtual ~ClipAsset() = default;
    static void Describe(Type<ClipAsset>& type) {}

    /// `owner` is the player's object. None is a clip that does nothing.
    virtual std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) {
        return {};
    }
    /// The duration of a clip that states none, or 0 if it must.
    virtual double NaturalDuration() const { return 0; }
};

/// A stretch of a track.
struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 0;
    double clipIn = 0;
    double speed = 1;
    std::shared_ptr<ClipAsset> asset;

    double End() const { return start + duration; }
    double LocalTime(double timelineTime) const { return clipIn + (timelineTime - start) * speed; }
    /// Null if it is of another kind.
    template <class T>
    T* AssetAs() const {
        return dynamic_cast<T*>(asset.get());
    }
};

/// Clips of one kind. Tracks belong to the timeline asset, so an edit reaches every player that builds it afterwards.
class TimelineTrack {
public:
    std::string name;
    bool muted = false;
    /// The object that it drives unless code binds another, as a reference from the player's object.
    std::string binding;
    /// By rising start.
    std::vector<TimelineClip> clips;

    virtual ~TimelineTrack() = default;
    static void Describe(Type<TimelineTrack>& type) {}

    virtual const TypeInfo& ClipType() const = 0;
    /// For the engine's own tracks; any other runs its clips' behaviours.
    virtual std::unique_ptr<TrackRunner> CreateRunner(TimelinePlayer& player) const;
};

template <std::derived_from<ClipAsset> Clip>
class TrackOf : public TimelineTrack {
public:
    const TypeInfo& ClipType() const final { return TypeOf<Clip>(); }
};

class AnimationClipAsset final : public ClipAsset {
public:
    std::shared_ptr<AnimationClip> clip;
    float fadeIn = 0;
    float fadeOut = 0;
    /// Whether the clip is a loop unless given.
    std::optional<bool> loop;

    static void Describe(Type<AnimationClipAsset>& type);
    double NaturalDuration() const override;
};

/// Poses the object of the animator, or any object, that it is bound to.
class AnimationTrack final : public TrackOf<AnimationClipAsset> {
public:
    std::unique_ptr<TrackRunner> CreateRunner(TimelinePlayer& player) const override;
};

/// Keeps its object active inside its clips and inactive outside.
class ActivationTrack final : public TrackOf<ClipAsset> {
public:
    enum class After { LeaveAsIs, Active, Inactive, Revert };
    After after = After::LeaveAsIs;

    static void Describe(Type<ActivationTrack>& type);
    std::unique_ptr<TrackRunner> CreateRunner(TimelinePlayer& player) const override;
};

class AudioClipAsset final : public ClipAsset {
public:
    /// May be swapped, or none, until the clip begins.
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;

    /// Whether `clip` is another than the timeline's file gave: a sound that code put in.
    bool Swapped() const { return clip != read_; }

    static void Describe(Type<AudioClipAsset>& type);
    void OnAfterRead() { read_ = clip; }
    double NaturalDuration() const override;

private:
    std::shared_ptr<AudioClip> read_;
};

/// Plays sounds, with the volume, mute and mixer group of the audio source that it is bound to, if any.
class AudioTrack final : public TrackOf<AudioClipAsset> {
public:
    /// Whether a clip of the track is muted besides: asked in every step in which it sounds, so that a setting that
    /// it follows reaches clips that play as well as those that begin.
    using Silencer = bool (*)(const AudioTrack& track, const AudioClipAsset& clip);
    /// Of every timeline; none, the default, mutes nothing.
    static void SilenceWhen(Silencer silencer);

    std::unique_ptr<TrackRunner> CreateRunner(TimelinePlayer& player) const override;
};

struct TimelineOutput {
    std::string streamName;
    std::shared_ptr<TimelineTrack> track;

    /// Null if it is of another kind.
    template <class T>
    T* TrackAs() const {
        return dynamic_cast<T*>(track.get());
    }
};

/// A cutscene: tracks on one line of time. docs/animation.md has the format.
class Timeline final : public Asset {
public:
    std::vector<std::shared_ptr<TimelineTrack>> tracks;

    /// Throws `FormatError`.
    static std::shared_ptr<Timeline> Read(const Json& json, AssetReadContext& context);

    /// As stated, or to the end of the last clip.
    double Duration() const;
    /// One for each track, in order. Names may repeat.
    std::vector<TimelineOutput> Outputs() const;

private:
    std::optional<double> duration_;
};

}  // namespace Engine
