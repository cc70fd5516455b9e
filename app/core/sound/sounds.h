#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/catalogue.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class ISceneParameters;
class MinigameSceneParameters;

/// A row of the word-to-phonics file: {"CAT", "C_#AT"}.
struct WordPhonicsPair {
    std::string Word;
    std::string Phonics;

    static void Describe(Type<WordPhonicsPair>& type);
};

/// Effects and voices on one shared source, where they overlap. The sound setting silences effects but never a voice.
/// A missing clip plays nothing.
namespace Sounds {

using Clip = std::shared_ptr<::Engine::AudioClip>;
using Source = Ref<::Engine::AudioSource>;
using ClipTable = std::unordered_map<std::string, Clip>;
using Completion = std::function<void(const CatalogueLoad&)>;

/// Later calls do nothing, until `CleanUp`.
void Initialize();
void CleanUp();

/// The shared source, and that of animator states. Both are empty before `Initialize`.
Source AudioSource();
Source AudioSourceStateAnimator();
/// On an object of its own that outlives scenes.
Source NewAudioSource(std::string name);

bool IsOn();
/// These do not store the setting.
void TurnOff();
void TurnOn();
Event<>& OnTurnedOff();
Event<>& OnTurnedOn();

void PlaySound(const Clip& clip);
void PlaySound(const Clip& clip, Source audioSource);
/// The resource "Sounds/" + `clipName`.
void PlaySound(std::string_view clipName);
void PlaySoundWithoutMute(const Clip& clip);
void PlaySoundWithoutMute(const Clip& clip, Source audioSource);
void PlayClick();
/// Starts the object's animation of that name at that speed, backwards when it is negative, with the sound "Sounds/" +
/// name stretched to it. That sound is an effect: while the setting is off, the animation plays without it.
void PlayAnimationWithEffect(Ref<SceneObject> object, std::string_view name, float speed);

/// Voices from the asset cache.
void VoiceLetter(const std::string& letter);
/// The word of the active scene's game.
void VoicePhonicsWord();
/// Without a key, the family sound of the active scene's word.
void VoicePhonics(const std::string& phonics = {});

/// The clip of a word's parts: the first marked with "#" without its mark, or else the first of two letters or more.
/// "C_#AT" gives AT, "CH_I_P" gives CH and "C_A_T" nothing.
std::string PhonicsClipName(std::string_view description);
/// The key of the family sound of the game's word: "AT" for CAT. Empty if there is none.
std::string Phonics(const MinigameSceneParameters* parameters);
inline std::string Phonics(const MinigameSceneParameters& parameters) { return Phonics(&parameters); }

// Voices straight from the catalogue, beside the asset cache. Those of a game's word load when its scene has.

void PreloadLevelSounds(const Scene& scene, LoadMode mode);
/// Loads only those that are not there yet.
void LoadLevelSounds(const std::shared_ptr<ISceneParameters>& parameters);
Clip GetPhonicsClipOutOfSystem(const std::shared_ptr<ISceneParameters>& parameters);
Clip GetLetterClipOutOfSystem(const std::string& letter);
void FindOrLoadAndPlayOutOfSystem(const std::string& keyPath);

LoadHandle AudioClip(const std::string& key);
Completion CacheSoundOnSuccess(std::string key);
/// `cache` must last as long as the process.
Completion PlaySoundOnSuccess(std::string key, ClipTable& cache);
void FindInCacheOrLoadAndPlay(const std::string& key, ClipTable& cache, Source audioSource);
/// Plays what was loaded, or else the letter of that name.
void PhonicsOrLetterVoice(const std::string& phonics, const CatalogueLoad& handle);

/// The text of a file; empty if it is missing.
std::string JsonData(const std::string& jsonPath);

}  // namespace Sounds
}  // namespace Zelk::Quorvane
