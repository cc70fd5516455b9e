/*
 * Runs a word's film from its parameters to the end of the game. The bootstrap silences the music
 * when it is created, then loads the film and the spoken name by the scene's word, has the binding
 * service fit the camera, and starts a routine that plays name, film and name in turn. The music
 * is given back at the routine's end or when the scene is destroyed.
 */
#include "games/timelines/timelines.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline_player.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane::Games::OnlyTimelines {
namespace {

// Width over height. 4:3 (1.33) and 16:10 (1.6) fall below it, 16:9 (1.78) above.
constexpr float kNarrow = 1.68f;

bool SameIgnoringCase(std::string_view a, std::string_view b) { return Text::ToLower(a) == Text::ToLower(b); }

}  // namespace

// The camera.

std::vector<TimelineOutput> BindServiceForCutscenes::GetTimelineTracks(const Ref<TimelinePlayer>& player,
                                                                       std::string_view trackName) {
    std::vector<TimelineOutput> found;
    if (!player) return found;
    for (const TimelineOutput& output : player->Outputs()) {
        if (output.streamName.find(trackName) != std::string::npos) found.push_back(output);
    }
    return found;
}

// An animator already on the object is reused, so binding again does not add a second one.
Ref<Animator> BindServiceForCutscenes::SetupAnimator(const Ref<SceneObject>& object) {
    if (!object) return {};
    const Ref<Animator> animator = object->GetComponent<Animator>();
    return animator ? animator : object->AddComponent<Animator>();
}

// Needs the camera that BindCamera stores first. The animator is ensured before the binding,
// because an animation track drives its object through one.
void BindServiceForCutscenes::BindExactCamera(const Ref<TimelinePlayer>& player, float size,
                                              const TimelineOutput& binding) {
    camera->orthographicSize = size;
    SetupAnimator(camera->sceneObject);
    // The track moves the scene's own camera.
    player->Bind(binding, camera->sceneObject);
    bound_ = binding.streamName;
}

// Expects at least one entry in cameraBindings, since the fallback takes the first. BindCamera
// sees to that.
void BindServiceForCutscenes::BindCameraTracks(const Ref<TimelinePlayer>& player) {
    const bool narrow = camera->Aspect() < kNarrow;
    const std::string_view wanted = narrow ? "Camera_4_3" : "Camera_16_9";
    for (const TimelineOutput& output : cameraBindings) {
        if (SameIgnoringCase(output.streamName, wanted))
            return BindExactCamera(player, narrow ? 1050.f : 768.f, output);
    }
    BindExactCamera(player, 768, cameraBindings.front());
    Log::Error("First camera in bindings list with default size has been bound to timeline.");
}

void BindServiceForCutscenes::BindCamera(const Ref<TimelinePlayer>& player, const Ref<Camera>& mainCamera) {
    camera = mainCamera;
    if (!camera) return;
    cameraBindings = GetTimelineTracks(player, "Camera");
    // A film without a camera track still gets the wider framing on a narrow screen. On a wide one
    // the camera keeps its own size.
    if (cameraBindings.empty()) {
        if (camera->Aspect() < kNarrow) camera->orthographicSize = 1050;
        return;
    }
    BindCameraTracks(player);
}

// The scene.

void MirrowinBootstrap::Describe(Type<MirrowinBootstrap>&) {}

std::string MirrowinBootstrap::SoundName(const std::string& word) {
    if (word.empty()) return word;
    return Text::ToUpper(Text::Substring(word, 0, 1)) + Text::Substring(Text::ToLower(word), 1);
}

// Done on creation, before Start loads anything, so the music is already quiet when the name is
// spoken.
void MirrowinBootstrap::OnCreated() { musicCollisionHandler.InterruptMusic(); }

// After a film that ran to its end this is the second such call, as the routine has already made
// one.
void MirrowinBootstrap::OnDestroyed() {
    // A film left before its end gives the music back too.
    musicCollisionHandler.FinishMusicInterruption();
}

// The word is stored first because both loading steps look their asset up by it.
void MirrowinBootstrap::Start() {
    const std::shared_ptr<MinigameSceneParameters> parameters =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!parameters) throw InvalidOperationError("The word's film needs a game's parameters");
    keyName = parameters->Character;
    SpawnTimeline();
    LoadTimelineNamesSound();
    Run(MirrowinRoutine(), "MirrowinRoutine");
}

void MirrowinBootstrap::SpawnTimeline() {
    const Ref<SceneObject> film = App::Assets().Get<SceneObject>(MirrowinBundles::WordTimelines, keyName);
    if (!film) throw InvalidOperationError(fmt::format("There is no film of \"{}\"", keyName));
    const Ref<SceneObject> spawned = Instantiate(film);
    spawned->SetActive(true);
    // The argument lets inactive children be searched too.
    playableDirector = spawned->GetComponentInChildren<TimelinePlayer>(true);
    if (!playableDirector) throw InvalidOperationError(fmt::format("The film of \"{}\" has no timeline", keyName));
    // Without extrapolation the player stops at the film's end, which is what PlayTimeline waits
    // for.
    playableDirector->extrapolationMode = Extrapolation::None;
    bindings_.BindCamera(playableDirector, Camera::Main());
}

void MirrowinBootstrap::LoadTimelineNamesSound() {
    audioClip = App::Assets().Get<AudioClip>(MirrowinBundles::WordSounds, SoundName(keyName));
}

Task MirrowinBootstrap::PlayTimelineNameSound() {
    co_await Seconds(0.7);
    Sounds::PlaySoundWithoutMute(audioClip);
    // A clip of 1.2 s makes the whole step last 0.7 + 1.2 + 1 = 2.9 s, and a missing one 1.7 s.
    co_await Seconds((audioClip ? audioClip->Length() : 0.f) + 1);
}

Task MirrowinBootstrap::PlayTimeline() {
    playableDirector->Play();
    while (playableDirector && playableDirector->IsPlaying()) co_await NextFrame();
}

// The music returns before the game is reported finished, so it is back by the time the win menu
// opens.
Task MirrowinBootstrap::MirrowinRoutine() {
    co_await PlayTimelineNameSound();
    co_await PlayTimeline();
    co_await PlayTimelineNameSound();
    musicCollisionHandler.FinishMusicInterruption();
    if (const std::shared_ptr<MinigameSceneParameters> parameters =
            QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters())) {
        parameters->Executor->FinishGame(0);
    }
}

}  // namespace Zelk::Quorvane::Games::OnlyTimelines
