#pragma once

#include <memory>
#include <string>

#include "contexts/game.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/engine/audio/sound.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Says names.
class ISounds {
public:
    virtual ~ISounds() = default;
    /// Only `upperLayer` false plays.
    virtual void PlaySoundShot(const std::string& clipName, bool upperLayer) = 0;
};

/// Voices letters: a name from the letter names or, failing that, from the two sets of phonics voices; one name at a
/// time cuts the one before off.
class SoundsBehaviour final : public Behaviour, public ISounds {
public:
    /// The scene's own, made on first use.
    static Ref<SoundsBehaviour> Instance();

    void PlaySoundShot(const std::string& clipName, bool upperLayer) override;
    void PlaySoundShotOneLayer(const std::shared_ptr<AudioClip>& clip);
    /// What a sound request of a letter or a game names, once it is due: a letter's name, a syllable's or word's voice,
    /// or a path below "Sounds/" (with a "/", or an effect's name without capitals); each one voice at a time. One on
    /// the upper layer is not heard.
    static void VoiceRequest(const std::string& name, bool upperLayer);
    /// From the letter names or the first phonics set, over whatever is playing.
    static void PlayLetterSound(const std::string& clipName);
    /// After `delay` seconds, the letter at `letterOrder` of `word`, with the sound that it has in that word if the
    /// word has recorded ones.
    void PlayLetterByWord(const std::string& word, int letterOrder, float delay);

    const std::shared_ptr<ToolKit::Sound>& PlayClip() const { return playClip; }

private:
    Task PlayLetterByWordWithDelay(std::string word, int letterOrder, float delay);

    std::shared_ptr<ToolKit::Sound> playClip;
    static inline Ref<SoundsBehaviour> instance;
};

namespace PhonicsAudioInfo {
/// Whether the current level's syllable is a word whose letters are not voiced one by one.
bool IsMutedCurrentLevel();
}  // namespace PhonicsAudioInfo

/// Makes the "SoundsController" and gives it to the defaults entity.
class SpawnSoundControllerSystem final : public IInitializeSystem {
public:
    explicit SpawnSoundControllerSystem(GameContext& game) : game_(game) {}
    void Initialize() override;

private:
    GameContext& game_;
};

/// Takes each `SoundPlayOneShot` away at its next turn, but on an entity with a sound cycle.
class PlayShotSoundSystem final : public IExecuteSystem {
public:
    explicit PlayShotSoundSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

/// Steps the sound cycles whose delay has run out: it starts the next wait, or ends a cycle that does not repeat.
class PlayShotSoundWithDelaySystem final : public IExecuteSystem {
public:
    explicit PlayShotSoundWithDelaySystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

class IncreaseSoundDelaySystem final : public IExecuteSystem {
public:
    explicit IncreaseSoundDelaySystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

/// A letter touched while it may not be played says its name, and then nothing for 0.8 s.
class PlayNonInteractiveLetterSoundSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlayNonInteractiveLetterSoundSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

class DecreaseRepeatDelaySystem final : public IExecuteSystem {
public:
    explicit DecreaseRepeatDelaySystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

class RepeatNameOfLetterSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit RepeatNameOfLetterSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

class StartRepeatNameOfLetterSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartRepeatNameOfLetterSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

class BreakRepeatNameOfLetterSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit BreakRepeatNameOfLetterSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

/// A held letter says its name every 1.2 s.
class RepeatLetterNameFeature final : public Feature {
public:
    explicit RepeatLetterNameFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
