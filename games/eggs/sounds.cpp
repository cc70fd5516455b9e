// The game's effects (taps, the claw, the platforms) and the letters' voices.

#include "app/core/sound/sounds.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/world/components/eggs.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "games/eggs/assets.h"
#include "games/eggs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;
using Clip = std::shared_ptr<AudioClip>;

constexpr std::size_t kGrabClip = 0;
constexpr std::size_t kTouchClip = 1;
constexpr std::size_t kMotorClip = 2;

Clip ClawClip(const EggGameSounds& sounds, std::size_t index) {
    // SoundsFeature asks for its clips while it is being built, so a list that is too short stops
    // the game's set-up instead of failing at the first grab.
    if (index >= sounds.clawSounds.size()) throw RangeError("Index was out of range.");
    return sounds.clawSounds[index];
}

// Plays the tap clips in a shuffled order fixed at construction, going through the whole list
// before any entry comes round again. One pass makes one sound, however many eggs were tapped in
// it.
class SoundOnEggTap final : public ReactiveSystem<E> {
public:
    SoundOnEggTap(EggsGameContext& game, EggGameSounds& sounds)
        : ReactiveSystem(game, M::Tapped.Added(), M::FinalTap.Added()),
          clips_(Games::Platforms::ListExtesions::Shuffle(sounds.eggTapSounds)) {}

private:
    bool Filter(E* egg) override { return egg->isTappable(); }
    void React(const std::vector<E*>&) override {
        if (clips_.empty()) return;
        cursor_ = (cursor_ + 1) % clips_.size();
        Sounds::PlaySound(clips_[cursor_], Sounds::AudioSource());
    }

    std::vector<Clip> clips_;
    // The largest value, so that the first step wraps round to 0 and the first clip isn't skipped.
    std::size_t cursor_ = static_cast<std::size_t>(-1);
};

// Runs the motor sound for as long as the claw moves. The clip is set on the camera's own audio
// source, and not played as a one-off, because it has to be stopped when the claw halts.
class SoundOnClawTransition final : public ReactiveSystem<E> {
public:
    SoundOnClawTransition(EggsGameContext& game, Clip clip)
        : ReactiveSystem(game, M::Moving.AddedOrRemoved()), game_(game), clip_(std::move(clip)) {}

private:
    bool Filter(E* hand) override { return hand->isHand() && Sounds::IsOn(); }
    void React(const std::vector<E*>& hands) override {
        const E* camera = game_.audioSourceEntity();
        const Ref<AudioSource> source = camera ? camera->audioSource().value : Ref<AudioSource>();
        if (!source) return;
        source->clip = clip_;
        // Looks at the flag as it is now, not at which change woke the system: a move that began
        // and ended before this pass counts as stopped. The hand is a unique flag, so the first
        // entity is enough.
        if (hands.front()->isMoving()) {
            source->Play();
        } else {
            source->Stop();
        }
    }

    EggsGameContext& game_;
    Clip clip_;
};

class SoundOnPlatformBounce final : public ReactiveSystem<E> {
public:
    SoundOnPlatformBounce(EggsGameContext& game, Clip clip)
        : ReactiveSystem(game, M::Bounce.Added()), clip_(std::move(clip)) {}

private:
    void React(const std::vector<E*>& platforms) override {
        // One play for each platform, so two that dip in the same pass sound twice.
        for (std::size_t i = 0; i < platforms.size(); ++i) Sounds::PlaySound(clip_, Sounds::AudioSource());
    }

    Clip clip_;
};

class SoundOnGrabStart final : public ReactiveSystem<E> {
public:
    SoundOnGrabStart(EggsGameContext& game, Clip clip)
        : ReactiveSystem(game, M::GrabStartSound.Added()), clip_(std::move(clip)) {}

private:
    void React(const std::vector<E*>& hands) override {
        for (E* hand : hands) {
            Sounds::PlaySound(clip_, Sounds::AudioSource());
            // The flag is a one-time request. Left on, setting it again would be no change and the
            // next grab would be silent.
            hand->isGrabStartSound(false);
        }
    }

    Clip clip_;
};

class SoundOnHandInteract final : public ReactiveSystem<E> {
public:
    SoundOnHandInteract(EggsGameContext& game, Clip clip)
        : ReactiveSystem(game, M::Interacted.Added()), clip_(std::move(clip)) {}

private:
    /// The claw's first count, at its making, is no touch.
    bool Filter(E*) override { return !std::exchange(firstTime_, false); }
    void React(const std::vector<E*>& hands) override {
        for (E* hand : hands) {
            Sounds::PlaySound(clip_, Sounds::AudioSource());
            hand->isTouchEggSound(false);
        }
    }

    Clip clip_;
    // Spent on the first entity that Filter sees, not on the first pass, so a second one in that
    // same pass is already heard.
    bool firstTime_ = true;
};

class SoundsFeature final : public Feature {
public:
    SoundsFeature(EggsGameContext& game, EggGameSounds& sounds) {
        // All three clips are fetched before any system is added; the highest index is 2, so the
        // claw needs at least three sounds.
        const Clip motor = ClawClip(sounds, kMotorClip);
        const Clip grab = ClawClip(sounds, kGrabClip);
        const Clip touch = ClawClip(sounds, kTouchClip);
        Add<SoundOnEggTap>(game, sounds);
        Add<SoundOnClawTransition>(game, motor);
        Add<SoundOnPlatformBounce>(game, sounds.platformTouch);
        Add<SoundOnGrabStart>(game, grab);
        Add<SoundOnHandInteract>(game, touch);
    }
};

class WaitForDubDelaySystem final : public GroupSystem<E> {
public:
    explicit WaitForDubDelaySystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::DubDelay)) {}

private:
    void Process(E* letter) override {
        float& seconds = letter->dubDelay().value;
        if (seconds <= 0) {
            letter->RemoveDubDelay();
        } else {
            seconds -= Time::Delta();
        }
    }
};

class PlayAudioSystem final : public ReactiveSystem<E> {
public:
    // The word is worked out once, here. GetListElements throws on a learning type it doesn't
    // handle, so such a launch fails at construction.
    PlayAudioSystem(EggsGameContext& game, const MinigameSceneParameters& parameters)
        : ReactiveSystem(game, M::DubDelay.Removed(), M::NeedPlayAudio.Added()),
          word_(GetListElements(parameters).word) {}

private:
    // Of a couple only the left letter speaks; the right one is turned away here.
    bool Filter(E* letter) override { return letter->hasAudio() && !letter->isRightCoupleItem() && !letter->isMuted(); }
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            if (letter->isLeftCoupleItem()) {
                Sounds::VoicePhonics();
            } else if (!PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word_, letter->positionInWord().value) &&
                       letter->audio().value) {
                // A word that the voice table lacks, a number's above all, says its own clip.
                Sounds::PlaySoundWithoutMute(letter->audio().value, Sounds::AudioSource());
            }
            // Cleared after speaking, so that a later request counts as newly added and is heard.
            letter->isNeedPlayAudio(false);
        }
    }

    std::string word_;
};

class DubFeature final : public Feature {
public:
    DubFeature(EggsGameContext& game, const MinigameSceneParameters& parameters) {
        // The countdown runs first, so a letter whose delay is removed can speak in the same pass.
        Add<WaitForDubDelaySystem>(game);
        Add<PlayAudioSystem>(game, parameters);
    }
};

}  // namespace

namespace Make {

// Checked before the pointer is dereferenced. The systems keep only the word drawn from the
// parameters, not the parameters themselves.
System DubFeature(EggsGameContext& context, std::shared_ptr<MinigameSceneParameters> parameters) {
    if (!parameters) throw ArgumentError("The eggs game needs a mini-game's parameters");
    return std::make_unique<Eggs::DubFeature>(context, *parameters);
}

System SoundsFeature(EggsGameContext& context, std::shared_ptr<EggGameSounds> sounds) {
    if (!sounds) throw ArgumentError("The eggs game has no sounds");
    return std::make_unique<Eggs::SoundsFeature>(context, *sounds);
}

}  // namespace Make
}  // namespace Zelk::Quorvane::Games::Eggs
