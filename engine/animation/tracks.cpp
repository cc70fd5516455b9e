// What each kind of track does while its timeline plays.

#include "engine/animation/internal/event_queue.h"
#include "engine/animation/internal/rig.h"
#include "engine/animation/internal/timeline_graph.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"

namespace Engine {

/// Drives the behaviours of a track of the app's own.
class BehaviourRunner final : public TrackRunner {
public:
    using TrackRunner::TrackRunner;

    // Makes one entry for each clip that yields a behaviour; clips without one are left out.
    // Entries point into clips_, whose elements must stay in place from here on.
    void Create() override {
        // Tell holds a reference to an entry while its hook runs, so the vector must not move its
        // elements.
        entries_.reserve(clips_.size());
        for (const TimelineClip& clip : clips_) {
            std::unique_ptr<ClipBehaviour> behaviour;
            // An earlier clip's hook may have stopped the player, and Finish has then already run.
            if (finished_ || !clip.asset) continue;
            Guard(Place(clip), [&] { behaviour = clip.asset->CreateBehaviour(player_, player_.sceneObject); });
            if (!behaviour) continue;
            behaviour->player = player_;
            behaviour->duration_ = clip.duration;
            Tell(entries_.emplace_back(Entry{&clip, std::move(behaviour)}), &ClipBehaviour::OnCreated);
        }
    }

    // Runs again on each resume. Any hook may halt the runner, hence the checks of running_
    // between calls.
    void Start() override {
        running_ = true;
        for (Entry& entry : entries_) {
            if (!running_) return;
            // Set before the hook, so that a halt from inside it still sends OnGraphStop.
            entry.started = true;
            Tell(entry, &ClipBehaviour::OnGraphStart);
            // The flag outlives a halt, so a resume does not repeat this pause.
            if (running_ && !std::exchange(entry.primed, true)) Tell(entry, &ClipBehaviour::OnPause);
        }
    }

    // Deals with clips outside the step, as Show does with those inside.
    void Leave(const TimelineStep& step) override {
        for (Entry& entry : entries_) {
            if (!running_ || step.IsInside(*entry.clip)) continue;
            // Lets through a clip that was playing and one that the step passed over whole, which
            // never got to play. The exchange comes first so that the flag is cleared in either
            // case.
            if (!std::exchange(entry.playing, false) && !step.HasSkipped(*entry.clip)) continue;
            SetTime(entry, step);
            Tell(entry, &ClipBehaviour::OnPause);
        }
    }

    void Show(const TimelineStep& step) override {
        for (Entry& entry : entries_) {
            if (!running_ || !step.IsInside(*entry.clip)) continue;
            SetTime(entry, step);
            // Marked before OnPlay, so that a halt from that hook sends the matching OnPause;
            // OnFrame is then withheld.
            if (!std::exchange(entry.playing, true)) Tell(entry, &ClipBehaviour::OnPlay);
            if (running_) Tell(entry, &ClipBehaviour::OnFrame);
        }
    }

    void Halt() override {
        // Cleared first, so that a Start, Leave or Show that is still in its loop further up the
        // stack ends there.
        running_ = false;
        for (Entry& entry : entries_) {
            // Each flag is cleared before its hook, so a nested halt does not send it twice. A
            // clip is paused before it is told that the graph stops.
            if (std::exchange(entry.playing, false)) Tell(entry, &ClipBehaviour::OnPause);
            if (std::exchange(entry.started, false)) Tell(entry, &ClipBehaviour::OnGraphStop);
        }
    }

    // Reaches entries that never started as well. The behaviours themselves live on until the
    // runner is destroyed, since one of their hooks may be running now.
    void Finish() override {
        finished_ = true;
        for (Entry& entry : entries_) Tell(entry, &ClipBehaviour::OnDestroyed);
    }

private:
    struct Entry {
        const TimelineClip* clip;
        std::unique_ptr<ClipBehaviour> behaviour;
        bool started = false;
        /// Has had the pause that comes before any play.
        bool primed = false;
        bool playing = false;
    };

    // The text is put together only when the returned function is called. It refers to the clip,
    // so it must not outlive it.
    std::function<std::string()> Place(const TimelineClip& clip) const {
        return [this, &clip] { return fmt::format("the clip at {} s of {}", clip.start, player_.Path()); };
    }

    static void SetTime(Entry& entry, const TimelineStep& step) {
        // A clip from 2 to 5 with clipIn 1 and speed 2, left by a step to 10, is clamped to 5 and
        // reads 1 + 3 * 2 = 7.
        entry.behaviour->time_ = entry.clip->LocalTime(Math::Clamp(step.time, entry.clip->start, entry.clip->End()));
    }

    void Tell(Entry& entry, void (ClipBehaviour::*hook)()) const {
        // Refreshed before every hook, so a binding changed during play reaches the next one.
        entry.behaviour->binding_ = target;
        Guard(Place(*entry.clip), [&] { (*entry.behaviour.*hook)(); });
    }

    std::vector<Entry> entries_;
    bool running_ = false;
    bool finished_ = false;
};

namespace {

// Blends the clips of a track into one pose of the bound object in each step, then sends the
// animation events that the step passed.
class AnimationRunner final : public TrackRunner {
public:
    using TrackRunner::TrackRunner;

    void Show(const TimelineStep& step) override {
        const Ref<SceneObject> object = Target<SceneObject>();
        if (!object || clips_.empty()) return;
        // The rig is fetched anew only when the track is bound to another object.
        if (!rig_ || rig_->Root() != object) rig_ = player_.RigOf(*object);

        Weigh(step);
        EventQueue events;
        rig_->BeginPose(Rig::Base::Animator);
        for (std::size_t i = 0; i < clips_.size(); ++i) {
            // A clip that has just faded out is mixed once more, without weight, to leave nothing of itself.
            if (weights_[i] > 0 || lastWeights_[i] > 0) Mix(clips_[i], step, weights_[i]);
            // A jump did not play the time between, so it sends no events. The weight plays no
            // part: events of a faded clip are sent too.
            if (!step.jumped) GatherEvents(clips_[i], step, events);
        }
        rig_->EndLayer(1);
        rig_->Write();
        // Sent after the pose is written, so receivers find the object as this step shows it.
        events.Send(object);
    }

private:
    // A missing asset, or one of another kind, is treated as settings without an animation or
    // fades.
    static const AnimationClipAsset& AssetOf(const TimelineClip& clip) {
        static const AnimationClipAsset kEmpty;
        const auto* asset = clip.AssetAs<AnimationClipAsset>();
        return asset ? *asset : kEmpty;
    }

    static WrapMode ModeOf(const AnimationClipAsset& asset) {
        // The asset must have a clip even when loop is given, because the argument of value_or is
        // evaluated regardless.
        return asset.loop.value_or(asset.clip->IsLooping()) ? WrapMode::Loop : WrapMode::Once;
    }

    // With a length of 2, 0.5 s elapsed gives 0.25. No length means no fade, hence 1.
    static float Ramp(double elapsed, double length) {
        return length > 0 ? static_cast<float>(Math::Clamp(elapsed / length, 0, 1)) : 1;
    }

    // Gives each clip its share of the pose and relies on clips_ rising by start. With clips from
    // 0 to 4 and from 3 to 6 and no fades, a step to 3.25 is a quarter into the overlap of 1 s:
    // the second gets 0.25 and the first 0.75.
    void Weigh(const TimelineStep& step) {
        // Keeps the previous step's weights, which Show needs for clips that have just dropped to
        // 0. The swapped-in values are stale, but the loop overwrites each one.
        weights_.swap(lastWeights_);
        std::optional<std::size_t> ended, latest;
        float fadedIn = 0;
        for (std::size_t i = 0; i < clips_.size(); ++i) {
            const TimelineClip& clip = clips_[i];
            weights_[i] = 0;
            if (!step.IsInside(clip)) {
                // Of the clips already over, the one that ended last is the candidate for a held
                // pose; on a tie the later in order wins.
                if (clip.start < step.time && (!ended || clip.End() >= clips_[*ended].End())) ended = i;
                continue;
            }
            const AnimationClipAsset& asset = AssetOf(clip);
            // An overlap takes the place of the clip's own fadeIn. A clip that ends within the one
            // before it fades in over its whole length.
            const double overlap = latest ? Math::Min(clips_[*latest].End(), clip.End()) - clip.start : 0;
            const float in = Ramp(step.time - clip.start, latest ? overlap : asset.fadeIn);
            for (std::size_t earlier = 0; earlier < i; ++earlier) weights_[earlier] *= 1 - in;
            weights_[i] = in * Ramp(clip.End() - step.time, asset.fadeOut);
            // With two clips overlapping, they fill the pose between them and a held pose gets
            // nothing.
            fadedIn = latest ? 1 : in;
            latest = i;
        }
        // A held pose gives way only to a clip that has faded in.
        if (ended && AssetOf(clips_[*ended]).fadeOut <= 0) weights_[*ended] = 1 - fadedIn;
        // Before the first clip, its opening pose is shown in advance, unless it is meant to fade
        // in.
        if (!ended && !latest && AssetOf(clips_.front()).fadeIn <= 0) weights_.front() = 1;
    }

    void Mix(const TimelineClip& clip, const TimelineStep& step, float weight) {
        const AnimationClipAsset& asset = AssetOf(clip);
        if (!asset.clip) return;
        // The clamp makes held poses work: a clip from 2 to 5 still shows its time at 5 when the
        // step is at 9.
        const double time = clip.LocalTime(Math::Clamp(step.time, clip.start, clip.End()));
        rig_->Mix(*asset.clip, WrapTime(time, asset.clip->Length(), ModeOf(asset)), weight);
    }

    static void GatherEvents(const TimelineClip& clip, const TimelineStep& step, EventQueue& events) {
        // Passes over clips that the step does not touch. For the others the stretch is cut to the
        // clip: a step from 4.9 to 5.1 over a clip that ends at 5 gathers from 4.9 to 5.
        if (step.time <= clip.start || step.from >= clip.End()) return;
        const AnimationClipAsset& asset = AssetOf(clip);
        if (!asset.clip) return;
        events.Gather(asset.clip, clip.LocalTime(Math::Max(step.from, clip.start)),
                      clip.LocalTime(Math::Min(step.time, clip.End())), ModeOf(asset), step.from <= clip.start);
    }

    std::shared_ptr<Rig> rig_;
    // Matched to clips_ by index. The base class is constructed first, so its size is known here;
    // lastWeights_ copies this field and must stay declared after it.
    std::vector<float> weights_ = std::vector<float>(clips_.size());
    std::vector<float> lastWeights_ = weights_;
};

class ActivationRunner final : public TrackRunner {
public:
    ActivationRunner(const ActivationTrack& track, TimelinePlayer& player)
        : TrackRunner(track, player), after_(track.after) {}

    void Show(const TimelineStep& step) override {
        const Ref<SceneObject> object = Target<SceneObject>();
        if (!object) return;
        // Noted before the first SetActive, or Revert would bring back the state that this track
        // set.
        if (std::exchange(driven_, object) != object) wasActive_ = object->ActiveSelf();
        // Without clips the object is inactive throughout.
        object->SetActive(std::ranges::any_of(clips_, [&](const TimelineClip& clip) { return step.IsInside(clip); }));
    }

    void Finish() override {
        using After = ActivationTrack::After;
        if (!driven_ || after_ == After::LeaveAsIs) return;
        // Revert restores the noted state; of the two left, Active gives true and Inactive false.
        driven_->SetActive(after_ == After::Revert ? wasActive_ : after_ == After::Active);
    }

private:
    ActivationTrack::After after_;
    Ref<SceneObject> driven_;
    bool wasActive_ = false;
};

// Shared by all audio tracks and read through Adjust in each step, so a new rule also reaches
// sounds already playing.
AudioTrack::Silencer silencer = nullptr;

/// Each clip sounds from a source of its own, so that clips can overlap and the bound source stays free.
class AudioRunner final : public TrackRunner {
public:
    AudioRunner(const AudioTrack& track, TimelinePlayer& player) : TrackRunner(track, player), track_(track) {}

    // Starts, adjusts and stops one voice for each clip. A jump silences the voices first, so that
    // clips at the new time begin again from the right place; the end of the timeline silences
    // them all.
    void Show(const TimelineStep& step) override {
        for (std::size_t i = 0; i < clips_.size(); ++i) {
            const auto* asset = clips_[i].AssetAs<AudioClipAsset>();
            const bool inside = asset && !step.atEnd && step.IsInside(clips_[i]);
            if (!inside || step.jumped) Silence(voices_[i]);
            if (!inside) continue;
            // Set even if the clip has no sound yet, so one put in later waits until the clip
            // begins again.
            const bool begins = !std::exchange(voices_[i].begun, true);
            // A source from an earlier play is used again.
            if (begins && asset->clip && !voices_[i].source) voices_[i].source = NewSource();
            if (!voices_[i].source) continue;
            // Comes before Begin, so that the sound starts with its proper volume and mute.
            Adjust(*voices_[i].source, *asset);
            if (begins && asset->clip) Begin(*voices_[i].source, clips_[i], *asset, step);
        }
    }

    // Sources are kept for a resume and go with their host in Finish.
    void Halt() override { std::ranges::for_each(voices_, Silence); }
    void Finish() override { Destroy(host_); }

private:
    struct Voice {
        Ref<AudioSource> source;
        bool begun = false;
    };

    static void Silence(Voice& voice) {
        if (std::exchange(voice.begun, false) && voice.source) voice.source->Stop();
    }

    Ref<AudioSource> NewSource() {
        if (!host_) {
            host_ = SceneObject::Create("Timeline audio");
            host_->hideFlags = HideFlags::HideAndDontSave;
            // A player that survives scene loads needs its sounds to survive them too.
            if (player_.sceneObject->IsPersistent()) KeepAcrossSceneLoads(host_);
        }
        return host_->AddComponent<AudioSource>();
    }

    void Adjust(AudioSource& source, const AudioClipAsset& asset) const {
        const Ref<AudioSource> bound = Target<AudioSource>();
        // A clip at 0.5 bound to a source at 0.8 plays at 0.4.
        source.SetVolume(asset.volume * (bound ? bound->Volume() : 1));
        source.mute = track_.muted || (bound && bound->mute) || (silencer && silencer(track_, asset));
        source.outputGroup = bound ? bound->outputGroup : nullptr;
    }

    static void Begin(AudioSource& source, const TimelineClip& clip, const AudioClipAsset& asset,
                      const TimelineStep& step) {
        // Played into, it starts at its beginning: a sound's attack matters more than a part of a step.
        const double time = clip.LocalTime(step.jumped ? step.time : clip.start);
        const float length = asset.clip->Length();
        // A sound of 3 s that does not loop stays silent after a jump to 4 s into it. The length
        // check also keeps WrapTime from getting a length of 0.
        if (length <= 0 || (!asset.loop && time >= length)) return;
        source.clip = asset.clip;
        source.loop = asset.loop;
        // The sound runs at the clip's speed, in step with LocalTime, and its pitch changes along
        // with it.
        source.pitch = static_cast<float>(clip.speed);
        source.SetTime(WrapTime(time, length, asset.loop ? WrapMode::Loop : WrapMode::Once));
        source.Play();
    }

    // Read live for muted and for the silencer, so the track must outlive this runner.
    const AudioTrack& track_;
    Ref<SceneObject> host_;
    std::vector<Voice> voices_ = std::vector<Voice>(clips_.size());
};

}  // namespace

// The fallback for track classes that do not override it: their clips' behaviours do the work.
std::unique_ptr<TrackRunner> TimelineTrack::CreateRunner(TimelinePlayer& player) const {
    return std::make_unique<BehaviourRunner>(*this, player);
}

std::unique_ptr<TrackRunner> AnimationTrack::CreateRunner(TimelinePlayer& player) const {
    return std::make_unique<AnimationRunner>(*this, player);
}

std::unique_ptr<TrackRunner> ActivationTrack::CreateRunner(TimelinePlayer& player) const {
    return std::make_unique<ActivationRunner>(*this, player);
}

void AudioTrack::SilenceWhen(Silencer rule) { silencer = rule; }

std::unique_ptr<TrackRunner> AudioTrack::CreateRunner(TimelinePlayer& player) const {
    return std::make_unique<AudioRunner>(*this, player);
}

void AnimationClipAsset::Describe(Type<AnimationClipAsset>& type) {
    type.Field("clip", &AnimationClipAsset::clip)
        .Field("fadeIn", &AnimationClipAsset::fadeIn)
        .Field("fadeOut", &AnimationClipAsset::fadeOut)
        .Field("loop", &AnimationClipAsset::loop);
}

// Without an animation the result is 0, so ReadClip demands a stated duration.
double AnimationClipAsset::NaturalDuration() const { return clip ? clip->Length() : 0; }

void ActivationTrack::Describe(Type<ActivationTrack>& type) { type.Field("after", &ActivationTrack::after); }

void AudioClipAsset::Describe(Type<AudioClipAsset>& type) {
    type.Field("clip", &AudioClipAsset::clip)
        .Field("volume", &AudioClipAsset::volume)
        .Field("loop", &AudioClipAsset::loop);
}

double AudioClipAsset::NaturalDuration() const { return clip ? clip->Length() : 0; }

}  // namespace Engine
