/*
 * Finds and plays voices, and paces them with components that serve as timers. `SoundsBehaviour`
 * keeps the voice it last started in `playClip` and cuts it off when the next one starts. A sound
 * cycle plays whenever its entity has no `SoundDelay`; the countdown that removes this component
 * therefore triggers the next play. A held letter works in a similar way: the removal of
 * `RepeatLetterNameDelay` makes it say its name and start a new wait.
 */
#include "games/shared/sounds.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/world/contexts/contexts.h"
#include "contexts/levels.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/syllables_factory.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr float kRepeatNameDelay = 1.2f;
constexpr float kNonInteractiveSilence = 0.8f;
constexpr float kCutOff = 0.001f;

// The first bundle that has the name wins, so the order decides which recording is heard. The
// result is null if none has it, and callers must check.
std::shared_ptr<AudioClip> FindVoice(const std::string& name, bool withCutePhonics) {
    if (auto clip = MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterNames, name)) return clip;
    if (auto clip = MinigamesSoundsManager::GetAudioClip(BundleName::SoundQuilletPhonics, name)) return clip;
    if (withCutePhonics) return MinigamesSoundsManager::GetAudioClip(BundleName::SoundCutePhonics, name);
    return nullptr;
}

std::shared_ptr<ToolKit::Sound> PlayVoice(const std::shared_ptr<AudioClip>& clip) {
    return Older::Audio::PlaySound(clip, 1, 1, false, false, {}, Older::Audio::GroupName_Voice);
}

}  // namespace

Ref<SoundsBehaviour> SoundsBehaviour::Instance() {
    if (!instance) instance = SceneObject::Create("Sound behaviour")->AddComponent<SoundsBehaviour>();
    return instance;
}

void SoundsBehaviour::PlaySoundShot(const std::string& clipName, bool upperLayer) {
    const std::shared_ptr<AudioClip> clip = FindVoice(clipName, true);
    // The clip is checked before anything is cut off, so an unknown name leaves the current voice
    // playing.
    if (!upperLayer && clip) PlaySoundShotOneLayer(clip);
}

void SoundsBehaviour::PlaySoundShotOneLayer(const std::shared_ptr<AudioClip>& clip) {
    // The old voice must be faded before `playClip` is overwritten, as the reference to it is lost
    // after that.
    if (ToolKit::IsLive(playClip)) playClip->Fade(kCutOff, -1);
    playClip = PlayVoice(clip);
}

void SoundsBehaviour::VoiceRequest(const std::string& name, bool upperLayer) {
    // An empty name has no capitals and would otherwise be taken for a path below.
    if (name.empty() || upperLayer) return;
    // The voices lie in the asset cache, which a bare test of the systems has not started.
    if (!App::HasAssets()) return;
    // A path, or an effect's name in lower case such as "button", is a sound below "Sounds/".
    if (name.find('/') != std::string::npos ||
        std::ranges::none_of(name, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        // Syllables must arrive in capitals: "CAT" goes on to the voices, while "cat" is looked up
        // as a sound in the folder. A sound that is not found is skipped silently.
        if (Resources::Find<AudioClip>(Older::Audio::kSoundsFolder + name)) Older::Audio::PlaySound(name);
        return;
    }
    // "A" is looked up as a letter, "CAT" as a word with a recording of its own. A word without
    // one is not spelled out; nothing plays.
    if (SyllablesFactory::GetLettersBySyllable(name).size() == 1) {
        Instance()->PlaySoundShot(name, false);
    } else if (const auto clip = SyllablesFactory::GetAudioClipBySyllable(name)) {
        Instance()->PlaySoundShotOneLayer(clip);
    }
}

void SoundsBehaviour::PlayLetterSound(const std::string& clipName) {
    // The sound is not stored in `playClip`, so it neither cuts off the current voice nor is cut
    // off by the next.
    if (const std::shared_ptr<AudioClip> clip = FindVoice(clipName, false)) PlayVoice(clip);
}

void SoundsBehaviour::PlayLetterByWord(const std::string& word, int letterOrder, float delay) {
    Log::Info(fmt::format("play: {} ' {} | {}", word, letterOrder, delay));
    Run(PlayLetterByWordWithDelay(word, letterOrder, delay));
}

// The word is taken by value because the task outlives the call; a reference could dangle after
// the wait.
Task SoundsBehaviour::PlayLetterByWordWithDelay(std::string word, int letterOrder, float delay) {
    co_await Seconds(delay);
    // For "CAT" the orders 0 to 2 are valid; others end the task without a sound.
    if (letterOrder < 0 || letterOrder >= static_cast<int>(word.size())) co_return;
    if (PhonicsVoiceSystem::ContainsWordVoice(word)) {
        PhonicsVoiceSystem::PlayOrderedLetterVoice(word, letterOrder);
    } else {
        PlaySoundShot(std::string(1, word[static_cast<std::size_t>(letterOrder)]), false);
    }
}

bool PhonicsAudioInfo::IsMutedCurrentLevel() {
    std::string syllable;
    if (const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
        level && level->hasLevelSyllable()) {
        // The level holds its syllable as separate letters, while the list is asked for the whole
        // word: "C", "A", "T" becomes "CAT".
        for (const std::string& letter : level->levelSyllable().value) syllable += letter;
    }
    const bool muted = MutedWordsList::Contains(syllable);
    Log::Info(std::string("muted request --------------- ") + (muted ? "True" : "False"));
    return muted;
}

void SpawnSoundControllerSystem::Initialize() {
    // This is a separate object from the one `Instance` makes, with its own `playClip`, so voices
    // started through one do not cut off those of the other.
    const auto sounds = SceneObject::Create("SoundsController")->AddComponent<SoundsBehaviour>();
    game_.defaultValuesEntity()->AddSoundBehaviour(Ref<ISounds>(sounds.Get()));
}

// A one-shot on an entity with a sound cycle is not dropped: it waits there and plays once the
// cycle is removed.
PlayShotSoundSystem::PlayShotSoundSystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::SoundPlayOneShot).NoneOf(M::RepeatSoundWithDelay))) {}

void PlayShotSoundSystem::Execute() {
    for (GameEntity* entity : group_.GetEntities()) {
        SoundsBehaviour::VoiceRequest(entity->soundPlayOneShot().name, false);
        // Removed whether or not a sound was found, so a name without a voice is not requested
        // again on each run.
        entity->RemoveSoundPlayOneShot();
    }
}

// An entity drops out of this group while it has a `SoundDelay`, which is what makes the cycle
// wait.
PlayShotSoundWithDelaySystem::PlayShotSoundWithDelaySystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::RepeatSoundWithDelay, M::PlayingSound).NoneOf(M::SoundDelay))) {}

void PlayShotSoundWithDelaySystem::Execute() {
    for (GameEntity* entity : group_.GetEntities()) {
        const auto cycle = entity->repeatSoundWithDelay();
        Log::Info("sounds started - " + cycle.soundName);
        SoundsBehaviour::VoiceRequest(cycle.soundName, cycle.upperLayer);
        if (cycle.repeat) {
            // The wait follows the sound, so a cycle without a delay at its start is heard at once
            // and then about every `startDelay` seconds.
            entity->AddSoundDelay(cycle.startDelay);
        } else {
            entity->RemoveRepeatSoundWithDelay();
            // Clearing this flag also lets `PlayNonInteractiveLetterSoundSystem` accept touches on
            // the entity again.
            entity->isPlayingSound(false);
        }
    }
}

IncreaseSoundDelaySystem::IncreaseSoundDelaySystem(GameContext& game) : group_(game.GetGroup(M::SoundDelay)) {}

// Counts down and removes the delay at zero. The same component serves the sound cycles and the
// silence after a non-interactive touch, so both end here.
void IncreaseSoundDelaySystem::Execute() {
    for (GameEntity* entity : group_.GetEntities()) {
        float& time = entity->soundDelay().time;
        time -= Time::Delta();
        if (time <= 0) entity->RemoveSoundDelay();
    }
}

PlayNonInteractiveLetterSoundSystem::PlayNonInteractiveLetterSoundSystem(GameContext& game)
    : ReactiveSystem(game, M::UnderTapNonInteractive.Added()) {}

bool PlayNonInteractiveLetterSoundSystem::Filter(GameEntity* entity) {
    return entity->hasName() && !entity->hasSoundPlayOneShot() && !entity->hasSoundDelay() &&
           !entity->isPlayingSound() && !entity->isJumped() && !entity->isSpeaking() &&
           !entity->isDisabledForBackgroundAnimation();
}

void PlayNonInteractiveLetterSoundSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        SoundsBehaviour::PlayLetterSound(letter->name().value);
        // This delay makes `Filter` turn down further touches until it has run out. It also holds
        // back a sound cycle begun on the letter in the meantime.
        letter->AddSoundDelay(kNonInteractiveSilence);
    }
}

DecreaseRepeatDelaySystem::DecreaseRepeatDelaySystem(GameContext& game)
    : group_(game.GetGroup(M::RepeatLetterNameDelay)) {}

void DecreaseRepeatDelaySystem::Execute() {
    for (GameEntity* entity : group_.GetEntities()) {
        float& value = entity->repeatLetterNameDelay().value;
        // The test comes before the subtraction, so the component goes one run after the value has
        // reached zero or less: with steps of 0.5 s, 1.2 becomes 0.7, 0.2 and -0.3, and the fourth
        // run removes it.
        if (value > 0) {
            value -= Time::Delta();
        } else {
            entity->RemoveRepeatLetterNameDelay();
        }
    }
}

RepeatNameOfLetterSystem::RepeatNameOfLetterSystem(GameContext& game)
    : ReactiveSystem(game, M::RepeatLetterNameDelay.Removed()) {}

// The timer is removed both when it runs out and when the letter is released. Only in the first
// case is the letter still under the tap, so a release stays silent.
bool RepeatNameOfLetterSystem::Filter(GameEntity* entity) { return entity->hasName() && entity->isUnderTap(); }

void RepeatNameOfLetterSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        if (!PhonicsAudioInfo::IsMutedCurrentLevel())
            SoundsBehaviour::Instance()->PlaySoundShot(letter->name().value, false);
        // Renewed on muted levels too, so the cycle goes on without a voice.
        letter->AddRepeatLetterNameDelay(kRepeatNameDelay);
    }
}

StartRepeatNameOfLetterSystem::StartRepeatNameOfLetterSystem(GameContext& game)
    : ReactiveSystem(game, M::UnderTap.Added()) {}

bool StartRepeatNameOfLetterSystem::Filter(GameEntity* entity) { return entity->hasName() && entity->isLetter(); }

void StartRepeatNameOfLetterSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        // The touch itself only starts the wait; the name first comes after a full delay. A timer
        // already running is kept.
        if (!letter->hasRepeatLetterNameDelay()) letter->AddRepeatLetterNameDelay(kRepeatNameDelay);
    }
}

BreakRepeatNameOfLetterSystem::BreakRepeatNameOfLetterSystem(GameContext& game)
    : ReactiveSystem(game, M::UnderTap.Removed()) {}

bool BreakRepeatNameOfLetterSystem::Filter(GameEntity* entity) {
    return entity->hasName() && entity->hasRepeatLetterNameDelay();
}

void BreakRepeatNameOfLetterSystem::React(const std::vector<GameEntity*>& entities) {
    // This removal also reaches `RepeatNameOfLetterSystem`, whose filter ignores it once the tap
    // is over.
    for (GameEntity* letter : entities) letter->RemoveRepeatLetterNameDelay();
}

RepeatLetterNameFeature::RepeatLetterNameFeature(GameContext& game) {
    Add<DecreaseRepeatDelaySystem>(game);
    Add<RepeatNameOfLetterSystem>(game);
    Add<StartRepeatNameOfLetterSystem>(game);
    Add<BreakRepeatNameOfLetterSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
