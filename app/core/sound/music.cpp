/*
 * Loops one background track per scene through a single audio source. Initialize makes the source,
 * starts loading the clips and subscribes to the scene events. From then on each loaded scene
 * reaches ChangeBackgroundMusic, which stops the running coroutine and, if music is on, starts one
 * for a map or a game. That coroutine waits for its track to be cached, plays it, and sleeps for
 * its length before playing it again. The state is shared through Current, and without a source no
 * music is started.
 */
#include "app/core/sound/music.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "engine/assets/catalogue.h"
#include "engine/base/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "toolkit/legacy/shell/scene_singleton.h"

namespace Zelk::Quorvane::Music {
namespace {

constexpr float kFadeSeconds = 1;
constexpr float kAudible = 0.005f;
constexpr std::string_view BackgroundMusicMapPath = "mainMenuMusic";
constexpr std::string_view BackgroundMusicMainScene = "background_music_main_scene";
constexpr std::string_view kBathyscapheScene = "BathyscapheScene";

const std::vector<std::string>& BackgroundMusicGames() {
    static const std::vector<std::string> tracks{"backgroundMusic1", "backgroundMusic2", "backgroundMusic3"};
    return tracks;
}

const std::vector<std::string>& BackgroundMusicBathyscaphe() {
    static const std::vector<std::string> tracks{"music_ambient"};
    return tracks;
}

struct State {
    Sounds::Source audioSource;
    Sounds::ClipTable cache;
    bool isOn = true;
    bool isInitialized = false;
    std::optional<Routine> gameMusicPlaying;
    SubscriptionId loaded = 0;
    SubscriptionId unloaded = 0;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

/// Runs the music's routines; it is found in the scene, or made there when none is.
class MusicRoutines final : public ToolKit::SceneSingleton<MusicRoutines> {};

namespace {

/// The music's routines live in the scene that plays it: each scene gets its own runner when its music starts.
Ref<MusicRoutines> Routines() {
    if (!FindObjectOfType<MusicRoutines>()) SceneObject::Create("Music routines")->AddComponent<MusicRoutines>();
    return MusicRoutines::Instance();
}

void Fade(float volume) {
    // TurnOn and TurnOff may be called before Initialize or after CleanUp, when there is no source
    // to fade.
    if (Current().audioSource) Tweens::Volume(Current().audioSource, volume, kFadeSeconds);
}

std::string SelectionSceneName() {
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().scenesSettings.SelectionSceneSceneName : "";
}

bool IsSelectionScene(std::string_view sceneName) {
    const std::string selection = SelectionSceneName();
    // An empty name would be found in every scene name, so it is ruled out first. A scene path
    // that merely contains the name also matches.
    return !selection.empty() && sceneName.find(selection) != std::string_view::npos;
}

void PreloadMusic() {
    const LoadHandle load = Catalogue::LoadLabelled<AudioClip>(MusicLabel);
    // The handle is captured by copy because the callback may run after PreloadMusic has returned.
    const auto take = [load] {
        if (load->Status() != LoadStatus::Succeeded) return;
        for (const Sounds::Clip& clip : load->Results<AudioClip>()) Current().cache.try_emplace(clip->name, clip);
    };
    // A load that has already finished is taken at once instead of waiting for its completion
    // event.
    if (load->IsDone()) {
        take();
    } else {
        load->completed.Add(Owner::RunLong(), take);
    }
}

bool Cached(const std::string& track) { return Current().cache.contains(track); }

// The name is taken by value: the coroutine outlives the call that starts it, and a reference
// could dangle while it is suspended.
Task PlayMapMusic(std::string sceneName, bool firstTimePlay) {
    // A map path wins over the selection scene, so the main scene's track plays only when the name
    // is not a map path.
    const std::string track(QuorvaneSceneUtilities::IsMapPath(sceneName) || !IsSelectionScene(sceneName)
                                ? BackgroundMusicMapPath
                                : BackgroundMusicMainScene);
    if (!Cached(track)) co_await Until([track] { return Cached(track); });
    if (!firstTimePlay) co_await Until([] { return Current().audioSource->Volume() == 0; });
    Current().audioSource->Stop();
    // The loop has no exit of its own and ends when its routine is stopped. Only the first pass
    // fades in, so a repeat does not raise a volume that TurnOff has lowered.
    for (bool first = true;; first = false) {
        Sounds::FindInCacheOrLoadAndPlay(track, Current().cache, Current().audioSource);
        if (first) Fade(DefaultVolume);
        co_await Seconds(Current().cache.at(track)->Length());
    }
}

Task PlayGameMusic(std::string sceneName) {
    co_await While([] { return std::abs(Current().audioSource->Volume()) < kAudible; });
    Current().audioSource->Stop();
    std::vector<std::string> shuffled =
        sceneName.find(kBathyscapheScene) != std::string::npos ? BackgroundMusicBathyscaphe() : BackgroundMusicGames();
    // The shuffle works on a copy, as the track lists are shared statics. Only the front track is
    // used, so a game scene repeats one of the three rather than going through them.
    Random::Shuffle(shuffled);
    Fade(DefaultVolume);
    const std::string track = shuffled.front();
    for (bool first = true;; first = false) {
        // A track that is still loading is waited for, as on the maps.
        if (!Cached(track)) co_await Until([track] { return Cached(track); });
        if (first) Fade(DefaultVolume);
        Sounds::FindInCacheOrLoadAndPlay(track, Current().cache, Current().audioSource);
        co_await Seconds(Current().cache.at(track)->Length());
    }
}

void OnSceneLoaded(const Scene& scene, LoadMode) { ChangeBackgroundMusic(scene.name); }
void FadeMusic(const Scene&) { Fade(0); }

}  // namespace

void RegisterTypes() { Types::Register<MusicRoutines>(); }

void Initialize() {
    State& state = Current();
    // A second call would otherwise make another source and subscribe the handlers twice.
    if (state.isInitialized) return;
    state.isInitialized = true;
    const std::string prefix =
        App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings.ModulesRuntimePrefix : "";
    state.audioSource = Sounds::NewAudioSource(prefix + "Music.AudioSource");
    Fade(DefaultVolume);
    // The setting is read just once here; later changes have to come through TurnOn and TurnOff.
    state.isOn = QrvSettings::GetMusicStatus();
    PreloadMusic();
    state.loaded = Scenes::Loaded().Add(Owner::RunLong(), OnSceneLoaded);
    state.unloaded = Scenes::Unloaded().Add(Owner::RunLong(), FadeMusic);
}

void CleanUp() {
    State& state = Current();
    if (state.audioSource) state.audioSource->Stop();
    state.isInitialized = false;
    state.cache.clear();
    StopRoutines();
    Scenes::Loaded().Remove(state.loaded);
    Scenes::Unloaded().Remove(state.unloaded);
    // The scene object is reached through the source, so it is destroyed before the handle is
    // cleared. The empty handle then makes Fade and ChangeBackgroundMusic do nothing until
    // Initialize runs again.
    if (state.audioSource) Destroy(state.audioSource->sceneObject);
    state.audioSource = {};
}

Sounds::Source AudioSource() { return Current().audioSource; }

void StopRoutines() {
    if (Current().gameMusicPlaying) Current().gameMusicPlaying->Stop();
}

// The coroutine goes on running at volume 0, which lets TurnOn bring the same track back with a
// fade.
void TurnOff() {
    Current().isOn = false;
    Fade(0);
}

void TurnOn() {
    Current().isOn = true;
    Fade(DefaultVolume);
    // Needed when a scene was loaded while music was off, since ChangeBackgroundMusic then left no
    // routine behind.
    if (!Current().gameMusicPlaying) ChangeBackgroundMusic(Scenes::Active().name);
}

void ChangeBackgroundMusic(const std::string& sceneName) {
    State& state = Current();
    if (!state.audioSource) return;
    // The old routine goes first, or two loops would drive the same source. This also happens with
    // music off, so that TurnOn finds the routine empty and starts the current scene's track.
    if (state.gameMusicPlaying) {
        state.gameMusicPlaying->Stop();
        state.gameMusicPlaying.reset();
    }
    if (!state.isOn) {
        state.audioSource->Stop();
        return;
    }
    const Ref<MusicRoutines> routines = Routines();
    if (QuorvaneSceneUtilities::IsMapPath(sceneName) || IsSelectionScene(sceneName)) {
        state.gameMusicPlaying = routines->Run(PlayMapMusic(sceneName, true));
    } else {
        state.gameMusicPlaying = routines->Run(PlayGameMusic(sceneName));
    }
}

}  // namespace Zelk::Quorvane::Music
