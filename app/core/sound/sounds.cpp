/*
 * Plays effects and voices on one shared source and finds the clips for a game's word. Initialize
 * reads the table of family sounds, makes the sources and subscribes to scene loads; from then on
 * each loaded game scene fills a cache with the clips of its word and letters. Effects pass
 * through a check of the sound setting, voices skip it. Clips come by two ways: the Voice
 * functions ask the asset cache of the app, while the functions named OutOfSystem and the loaders
 * use the catalogue and the local cache. CleanUp undoes the subscription and allows a new
 * Initialize.
 */
#include "app/core/sound/sounds.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "engine/animation/timeline.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/text/strings.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::Quorvane {

// The quoted names are those that the rows of the data file use.
void WordPhonicsPair::Describe(Type<WordPhonicsPair>& type) {
    type.Field("Word", &WordPhonicsPair::Word).Field("Phonics", &WordPhonicsPair::Phonics);
}

namespace Sounds {
namespace {

constexpr std::string_view kWordsToPhonics = "zelk-quorvane/Syllables/en_wordsToPhonics.json";

struct State {
    Source audioSource;
    Source audioSourceStateAnimator;
    // A working copy of the stored setting. TurnOff and TurnOn change only this.
    bool isOn = true;
    Event<> onTurnedOff;
    Event<> onTurnedOn;
    // From the word to its undivided description, such as "C_#AT"; PhonicsClipName picks the
    // clip's name at each look-up.
    std::unordered_map<std::string, std::string> wordToPhonics;
    // Keyed by the full catalogue path, language folder included.
    ClipTable cache;
    bool isInitialized = false;
    SubscriptionId sceneLoaded = 0;
};

State& Current() {
    static State state;
    return state;
}

std::string Prefix() {
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings.ModulesRuntimePrefix : "";
}

/// The folder of the voices of the gameplay language.
std::string Language() { return App::GameplayLanguage() == TolvaneAppUILang::en ? "en_zh" : "ru"; }
// The folder is worked out at each call, so after a change of gameplay language the same letter
// has another key, and clips cached for the former language are not mistaken for it.
std::string LettersPath() { return "SoundLetterNames/" + Language() + "/"; }
// Words and family sounds share a folder, so a family sound spelled like a word has the same key
// and clip.
std::string PhonicsPath() { return "SoundCutePhonics/" + Language() + "/"; }
std::string WordsPath() { return "SoundCutePhonics/" + Language() + "/"; }

void PlayOnce(const Clip& clip, const Source& source) {
    if (clip && source) source->PlayOneShot(clip);
}

std::shared_ptr<MinigameSceneParameters> ActiveGame() {
    return QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
}

// A load that is already done is answered at once, before this returns; any other is answered
// later. Callers must therefore be ready for both orders.
void WhenLoaded(const LoadHandle& handle, Completion completion) {
    if (handle->IsDone()) {
        completion(*handle);
        return;
    }
    handle->completed.Add(Owner::RunLong(), [handle, completion = std::move(completion)] { completion(*handle); });
}

// For CAT with "C_#AT" this asks for five clips: the word CAT, the family sound AT and the letters
// C, A and T. A word without a family sound loads nothing at all, not even its letters. A repeated
// letter is asked for again if its clip is not cached yet, and merely fills the same entry twice.
void LoadKeys(const MinigameSceneParameters& parameters, bool onlyMissing) {
    if (parameters.Syllable.empty()) return;
    const std::string word = Text::ToUpper(parameters.Syllable);
    const std::string phonics = Phonics(parameters);
    if (phonics.empty()) return;
    std::vector<std::string> keys{WordsPath() + word, PhonicsPath() + phonics};
    for (const std::string& letter : Text::Characters(word)) keys.push_back(LettersPath() + letter);
    for (const std::string& key : keys) {
        if (!onlyMissing || !Current().cache.contains(key)) WhenLoaded(AudioClip(key), CacheSoundOnSuccess(key));
    }
}

/// A film's sounds are of three kinds, each with the switch of its own: the music of a track named for it follows the
/// music setting; a sound that code put in, such as a letter's name or a syllable's phonics, is a voice, heard whatever
/// the settings say; what the film's file gives is an effect, which the sound setting silences.
bool SilencedInFilm(const AudioTrack& track, const AudioClipAsset& clip) {
    // The track's name is tested first, so even a clip that code put in follows the music setting
    // when it lies on a music track.
    if (track.name.find("Music") != std::string::npos) return !QrvSettings::GetMusicStatus();
    return !clip.Swapped() && !Current().isOn;
}

}  // namespace

void Initialize() {
    State& state = Current();
    if (state.isInitialized) return;
    state.isInitialized = true;
    state.isOn = QrvSettings::GetSoundStatus();
    try {
        const auto rows = DataJson::Deserialize<std::vector<WordPhonicsPair>>(JsonData(std::string(kWordsToPhonics)));
        for (const WordPhonicsPair& row : rows.value_or(std::vector<WordPhonicsPair>())) {
            // For a word listed twice the first row stays.
            state.wordToPhonics.emplace(row.Word, row.Phonics);
        }
    } catch (const FormatError& error) {
        // Without the table no word has a family sound, but the sources and the subscription below
        // are still made.
        Log::Error(std::string("The words' phonics cannot be read: ") + error.what());
    }
    state.audioSource = NewAudioSource(Prefix() + "Sounds.AudioSource");
    state.audioSourceStateAnimator = NewAudioSource("AudioSource State Animator");
    // The id is kept because CleanUp needs it to unsubscribe; otherwise a second Initialize would
    // preload each scene twice.
    state.sceneLoaded = Scenes::Loaded().Add(Owner::RunLong(), PreloadLevelSounds);
    AudioTrack::SilenceWhen(SilencedInFilm);
}

void CleanUp() {
    State& state = Current();
    // Stopped while the source still exists; its object is destroyed further down.
    if (state.audioSource) state.audioSource->Stop();
    state.isInitialized = false;
    state.wordToPhonics.clear();
    state.cache.clear();
    if (state.audioSource) Destroy(state.audioSource->sceneObject);
    state.audioSource = {};
    Scenes::Loaded().Remove(state.sceneLoaded);
    // Takes the film rule back, which Initialize sets again.
    AudioTrack::SilenceWhen(nullptr);
}

Source AudioSource() { return Current().audioSource; }
Source AudioSourceStateAnimator() { return Current().audioSourceStateAnimator; }

Source NewAudioSource(std::string name) {
    const Ref<SceneObject> holder = SceneObject::Create(std::move(name));
    KeepAcrossSceneLoads(holder);
    return holder->AddComponent<::Engine::AudioSource>();
}

bool IsOn() { return Current().isOn; }

void TurnOff() {
    // Changed before the event is raised, so a listener that asks IsOn gets the new answer. The
    // event is raised even if the sound was already off.
    Current().isOn = false;
    Current().onTurnedOff.Raise();
}

void TurnOn() {
    Current().isOn = true;
    Current().onTurnedOn.Raise();
}

Event<>& OnTurnedOff() { return Current().onTurnedOff; }
Event<>& OnTurnedOn() { return Current().onTurnedOn; }

void PlaySound(const Clip& clip) { PlaySound(clip, AudioSource()); }

void PlaySound(const Clip& clip, Source audioSource) {
    if (IsOn()) PlayOnce(clip, audioSource);
}

void PlaySound(std::string_view clipName) {
    // The resource is loaded only when the sound is on, so a muted effect costs no load.
    if (IsOn()) PlayOnce(Resources::Load<::Engine::AudioClip>("Sounds/" + std::string(clipName)), AudioSource());
}

void PlaySoundWithoutMute(const Clip& clip) { PlayOnce(clip, AudioSource()); }
void PlaySoundWithoutMute(const Clip& clip, Source audioSource) { PlayOnce(clip, audioSource); }

void PlayClick() {
    if (IsOn()) ToolKit::Audio::PlayClick(1);
}

void PlayAnimationWithEffect(Ref<SceneObject> object, std::string_view name, float speed) {
    if (IsOn()) {
        Older::Anim::PlayWithSound(object, name, speed);
    } else if (const auto anim = Older::AnimBasic::Create(object, name)) {
        // The animation is started by hand here, since PlayWithSound would bring the sound with
        // it.
        anim->SetEnabled(true);
        anim->SetWrapMode(WrapMode::Default);
        anim->Play(speed, false);
    }
}

void VoiceLetter(const std::string& letter) {
    // The letter is used as given, so its case must match the asset's name.
    PlaySoundWithoutMute(App::Assets().Get<::Engine::AudioClip>(BundleName::SoundLetterNames, letter));
}

void VoicePhonicsWord() {
    const std::shared_ptr<MinigameSceneParameters> game = ActiveGame();
    if (!game || game->Syllable.empty()) return;
    PlaySoundWithoutMute(
        App::Assets().Get<::Engine::AudioClip>(BundleName::SoundCuteWords, Text::ToUpper(game->Syllable)));
}

void VoicePhonics(const std::string& phonics) {
    // Outside a game scene there are no parameters; Phonics takes the null and gives an empty key,
    // and nothing is played.
    const std::string key = phonics.empty() ? Phonics(ActiveGame().get()) : phonics;
    if (key.empty()) return;
    PlaySoundWithoutMute(App::Assets().Get<::Engine::AudioClip>(BundleName::SoundCutePhonics, key));
}

std::string PhonicsClipName(std::string_view description) {
    const std::vector<std::string> parts = Text::Split(description, '_');
    for (const std::string& part : parts) {
        // A marked part wins even over an earlier part of several letters: "CH_#IP" gives IP, not
        // CH.
        if (part.find('#') == std::string::npos) continue;
        const std::vector<std::string> signs = Text::Characters(part);
        // Drops the first character whatever it is, so the mark must open its part: "#AT" becomes
        // "AT".
        return signs.empty() ? std::string() : part.substr(signs.front().size());
    }
    for (const std::string& part : parts) {
        // Counted in characters, not bytes, because a single Cyrillic letter takes two bytes in
        // UTF-8.
        if (Text::Length(part) > 1) return part;
    }
    return {};
}

std::string Phonics(const MinigameSceneParameters* parameters) {
    if (!parameters || parameters->Syllable.empty()) return {};
    // Only the game's word is raised to upper case here, so the table's words must already be in
    // it.
    const auto found = Current().wordToPhonics.find(Text::ToUpper(parameters->Syllable));
    return found == Current().wordToPhonics.end() ? std::string() : PhonicsClipName(found->second);
}

void PreloadLevelSounds(const Scene& scene, LoadMode) {
    const std::string& name = scene.name;
    const auto contains = [&name](std::string_view part) {
        // An empty part is refused because it would be found in every name, and a scene name left
        // blank in the settings would then stop all preloading.
        return !part.empty() && name.find(part) != std::string::npos;
    };
    if (QuorvaneSceneUtilities::IsMapPath(scene) || contains("Puzzles") || contains("Drawing") || contains("Gallery"))
        return;
    if (App::HasQuorvaneSettings()) {
        const QuorvaneSceneSettings& scenes = App::QuorvaneSettings().scenesSettings;
        if (contains(scenes.ProjectCleanUpSceneName) || contains(scenes.SelectionSceneSceneName)) return;
    }
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(scene);
    if (!bootstrap) return;
    if (const auto game = QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters())) {
        // Loads every clip anew, cached or not; LoadLevelSounds passes true and skips those
        // already there.
        LoadKeys(*game, false);
    }
}

void LoadLevelSounds(const std::shared_ptr<ISceneParameters>& parameters) {
    if (const auto game = QuorvaneSceneUtilities::AsMinigameParameters(parameters)) LoadKeys(*game, true);
}

// Only looks in the cache and starts no load, so the answer is null until the preloading of that
// word has finished.
Clip GetPhonicsClipOutOfSystem(const std::shared_ptr<ISceneParameters>& parameters) {
    const std::string phonics = Phonics(QuorvaneSceneUtilities::AsMinigameParameters(parameters).get());
    if (phonics.empty()) return nullptr;
    const auto found = Current().cache.find(PhonicsPath() + phonics);
    return found == Current().cache.end() ? nullptr : found->second;
}

Clip GetLetterClipOutOfSystem(const std::string& letter) {
    // Preloaded letters are stored in upper case, so "c" does not find the clip of "C".
    const auto found = Current().cache.find(LettersPath() + letter);
    return found == Current().cache.end() ? nullptr : found->second;
}

void FindOrLoadAndPlayOutOfSystem(const std::string& keyPath) {
    FindInCacheOrLoadAndPlay(keyPath, Current().cache, AudioSource());
}

LoadHandle AudioClip(const std::string& key) { return Catalogue::Load<::Engine::AudioClip>(key); }

// The key is moved into the callback, which may run long after the caller has returned. A failed
// load leaves the cache as it was.
Completion CacheSoundOnSuccess(std::string key) {
    return [key = std::move(key)](const CatalogueLoad& load) {
        if (load.Status() != LoadStatus::Succeeded) return;
        if (Clip clip = load.Result<::Engine::AudioClip>()) Current().cache[key] = std::move(clip);
    };
}

Completion PlaySoundOnSuccess(std::string key, ClipTable& cache) {
    // The cache is held by reference and written when the load ends, which is why it must outlast
    // every pending load.
    return [key = std::move(key), &cache](const CatalogueLoad& load) {
        if (load.Status() != LoadStatus::Succeeded) return;
        Clip clip = load.Result<::Engine::AudioClip>();
        if (!clip) return;
        cache[key] = clip;
        PlaySoundWithoutMute(clip);
    };
}

// The first request for a key is heard only once its load ends; after that the cached clip plays
// at once. Requests made before the load ends each start a load of their own.
void FindInCacheOrLoadAndPlay(const std::string& key, ClipTable& cache, Source audioSource) {
    if (const auto found = cache.find(key); found != cache.end()) {
        PlayOnce(found->second, audioSource);
        return;
    }
    WhenLoaded(AudioClip(key), PlaySoundOnSuccess(key, cache));
}

// The fallback depends on the load's status alone: a load that succeeded without a clip plays
// nothing and does not turn to the letter.
void PhonicsOrLetterVoice(const std::string& phonics, const CatalogueLoad& handle) {
    if (handle.Status() == LoadStatus::Succeeded) {
        PlaySoundWithoutMute(handle.Result<::Engine::AudioClip>());
        return;
    }
    FindInCacheOrLoadAndPlay(LettersPath() + phonics, Current().cache, AudioSource());
}

std::string JsonData(const std::string& jsonPath) {
    // The read-only data folder, whether given whole or from within it.
    const std::filesystem::path path(jsonPath);
    if (path.is_absolute()) return Files::ReadText(path).value_or("");
    return Files::ReadDataFile(jsonPath);
}

}  // namespace Sounds
}  // namespace Zelk::Quorvane
