/*
 * Turns sound requests, raised as components on entities, into playback. A controller entity holds
 * the scene's SpaceSound, and one ControllerSound for each trigger applies a small action to it.
 * The word and the letters' names are voiced through Sounds by systems of their own. For a held
 * letter, LoopSoundLetter and PlaySoundWithDelay hand a countdown back and forth, and each round
 * ends in a request that PLaySoundLetter serves.
 */
#include "games/space/features/sounds_feature.h"

#include "app/core/sound/sounds.h"
#include "games/space/behaviours/space_sound.h"
#include "games/space/components.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;
using SoundAction = void (*)(SpaceSound& sound);

constexpr float kRepeatNameSeconds = 1.5f;

// With the sound off the source is left untouched, yet ControllerSound still clears the trigger.
// Turning the sound on later therefore does not start the loop by itself.
void Loop(const Ref<AudioSource>& source, const SpaceSound::Clip& clip) {
    if (!Sounds::IsOn()) return;
    source->clip = clip;
    source->loop = true;
    source->Play();
}

// Doesn't ask whether the sound is on, so a loop begun before it was turned off can still be
// ended.
void Stop(const Ref<AudioSource>& source) {
    // RocketSource is shared by the looping flight sound and by single sounds, which must not
    // inherit the loop setting.
    source->loop = false;
    source->Stop();
}

class SoundInitialize final : public IInitializeSystem {
public:
    SoundInitialize(SpaceGameContext& context, Ref<SpaceSound> spaceSound)
        : context_(context), spaceSound_(std::move(spaceSound)) {}

    void Initialize() override {
        SpaceGameEntity* controller = context_.CreateEntity();
        controller->isSoundController(true);
        controller->AddSoundSpace(spaceSound_);
        // The controller carries its own first request, and the ambience starts when the matching
        // ControllerSound first executes.
        controller->isNeedPlaySpaceBackgroundMusic(true);
    }

private:
    SpaceGameContext& context_;
    Ref<SpaceSound> spaceSound_;
};

/// For each entity that carries the trigger, does its action with each sound controller, then clears the trigger.
class ControllerSound final : public IExecuteSystem {
public:
    // The trigger is a component index, which lets one class serve them all by building its
    // matcher at run time. The action is a plain function pointer, so the lambdas passed in may
    // not capture anything.
    ControllerSound(SpaceGameContext& context, int trigger, SoundAction action)
        : trigger_(trigger),
          action_(action),
          requests_(context.GetGroup(ComponentMatcher<SpaceGameEntity>{trigger})),
          controllers_(context.GetGroup(AllOf(M::SoundController, M::SoundSpace))) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* controller : controllers_.GetEntities()) action_(*controller->soundSpace().value);
            // Removed only after all controllers have had their turn. Without a controller the
            // request is dropped unheard.
            request->RemoveComponent(trigger_);
        }
    }

private:
    int trigger_;
    SoundAction action_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> controllers_;
};

struct PlaySoundWord final : GroupSystem<SpaceGameEntity> {
    explicit PlaySoundWord(SpaceGameContext& context) : GroupSystem(context, M::NeedSoundWord) {}

    void Process(SpaceGameEntity* entity) override {
        Sounds::VoicePhonicsWord();
        entity->isNeedSoundWord(false);
    }
};

// A request on an entity without a symbol waits, flag up, until it has one.
struct PLaySoundLetter final : GroupSystem<SpaceGameEntity> {
    explicit PLaySoundLetter(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedSoundLetter, M::SymbolLetter)) {}

    void Process(SpaceGameEntity* letter) override {
        Sounds::VoiceLetter(letter->symbolLetter().value);
        letter->isNeedSoundLetter(false);
    }
};

// Only starts the countdown. Leaving out letters that already have one keeps it from being set
// back to 1.5 seconds in each frame.
struct LoopSoundLetter final : GroupSystem<SpaceGameEntity> {
    explicit LoopSoundLetter(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedLoopSound).NoneOf(M::DelayPlaySound)) {}

    void Process(SpaceGameEntity* letter) override { letter->AddDelayPlaySound(kRepeatNameSeconds); }
};

/// Counts down, then asks for the name again if the letter is still held.
struct PlaySoundWithDelay final : GroupSystem<SpaceGameEntity> {
    explicit PlaySoundWithDelay(SpaceGameContext& context) : GroupSystem(context, M::DelayPlaySound) {}

    void Process(SpaceGameEntity* letter) override {
        float& left = letter->delayPlaySound().value;
        // Tested before subtracting, so the end is noticed one frame late: with frames of 0.5 s,
        // 1.5 falls to 1, 0.5 and 0, and the fourth pass goes on.
        if (left > 0) {
            left -= Time::Delta();
            return;
        }
        // The name is voiced in the next frame, because PLaySoundLetter is added ahead of this
        // system.
        if (letter->isNeedLoopSound()) letter->isNeedSoundLetter(true);
        // Lets LoopSoundLetter pick the letter up again for another round if it is still held.
        letter->RemoveDelayPlaySound();
    }
};

}  // namespace

SoundsFeature::SoundsFeature(SpaceGameContext& context, Ref<SpaceSound> spaceSound) {
    using L = SpaceGameComponentsLookup;
    Add<SoundInitialize>(context, std::move(spaceSound));
    Add<ControllerSound>(context, L::NeedPlayBackgroundMusic,
                         [](SpaceSound& sound) { Loop(sound.BackgroundSource, sound.BackgroundMusic1); });
    Add<ControllerSound>(context, L::NeedPlaySpaceBackgroundMusic,
                         [](SpaceSound& sound) { Loop(sound.SpaceSource, sound.Rocket_fon); });
    Add<ControllerSound>(context, L::NeedPlaySoundStartCutScene,
                         [](SpaceSound& sound) { Loop(sound.RocketSource, sound.Rocket_fly); });
    Add<ControllerSound>(context, L::NeedStopSoundStartCutScene, [](SpaceSound& sound) { Stop(sound.RocketSource); });
    Add<ControllerSound>(context, L::NeedSoundLettingLetter,
                         [](SpaceSound& sound) { Sounds::PlaySound(sound.InCorrectLetter, sound.SFXSource); });
    // The two sounds go to different sources so that they can be heard together.
    Add<ControllerSound>(context, L::NeedSoundPutLetter, [](SpaceSound& sound) {
        Sounds::PlaySound(sound.Rocket_good, sound.RocketSource);
        Sounds::PlaySound(sound.CorrectLetter, sound.SFXSource);
    });
    Add<PlaySoundWord>(context);
    Add<PLaySoundLetter>(context);
    Add<LoopSoundLetter>(context);
    Add<PlaySoundWithDelay>(context);
    Add<ControllerSound>(context, L::NeedPlaySoundEndCutScene, [](SpaceSound& sound) {
        // Plays directly on the source instead of through Sounds, so it checks the setting itself.
        if (Sounds::IsOn()) sound.RocketSource->PlayOneShot(sound.Rocket_startTremor);
    });
    Add<ControllerSound>(context, L::NeedStopSoundEndCutScene, [](SpaceSound& sound) { Stop(sound.RocketSource); });
    Add<ControllerSound>(context, L::NeedStopBackgroundMusic, [](SpaceSound& sound) { Stop(sound.BackgroundSource); });
    Add<ControllerSound>(context, L::NeedStopSpaceBackgroundMusic, [](SpaceSound& sound) { Stop(sound.SpaceSource); });
}

}  // namespace Zelk::Quorvane::Games::Space
