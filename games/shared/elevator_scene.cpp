/*
 * Plays the elevator game's own sounds and runs its finale. A sound is looked up in a table of
 * clip names and volumes and played on one of two audio sources held in a static list. The finale
 * is a state machine stepped once a frame: it rests until StartOfLastCutscene is called, then the
 * window fade, the background fade and the scenario follow in turn. Once the window is gone, a
 * timed task runs beside the later states, plays the closing sound and finishes the minigame
 * through the scene's executor.
 */
#include "games/shared/elevator_scene.h"

#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/shared/analytics.h"
#include "toolkit/engine/audio/mixer.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr const char* kAlpha = "_Alpha";
constexpr float kSaluteX = 1900;
constexpr float kSaluteY = -2300;
constexpr float kSaluteZ = -2000;
// The three waits are in seconds and follow one another: the closing sound starts 1 s after the
// window has faded, and the game finishes 1 + 8 + 1 = 10 s after it.
constexpr float kBeforeClosingSound = 1;
constexpr float kClosingSound = 8;
constexpr float kBeforeWin = 1;

struct Clip {
    const char* name;
    float volume;
};
// Indexed by the numeric value of elevatorSound, so the rows must keep the order of the enum: door
// is 4 and finds "LIFT_DOOR_opens".
constexpr Clip kClips[] = {{"LIFT_final_cutscene", 1}, {"LIFT_VXOD", 0.5f},    {"LIFT_FON", 1},
                           {"LIFT_MOVE_loop", 1},      {"LIFT_DOOR_opens", 1}, {"LIFT_STOP", 1}};

// Null for a value outside the table; the callers turn that into an empty name or a volume of 0.
const Clip* Of(ElevatorSounds::elevatorSound sound) {
    const auto index = static_cast<int>(sound);
    return index >= 0 && index < static_cast<int>(std::size(kClips)) ? &kClips[index] : nullptr;
}

void SetMaterialAlpha(const std::shared_ptr<Material>& material, float alpha) {
    if (material) material->SetFloat(kAlpha, alpha);
}

}  // namespace

std::string ElevatorSounds::GetAudioClipName(elevatorSound sound) {
    const Clip* clip = Of(sound);
    return clip ? clip->name : "";
}

std::shared_ptr<AudioClip> ElevatorSounds::GetAudioClip(elevatorSound sound) {
    return Resources::Load<AudioClip>(kFolder + GetAudioClipName(sound));
}

float ElevatorSounds::GetAudioClipVolume(elevatorSound sound) {
    const Clip* clip = Of(sound);
    return clip ? clip->volume : 0;
}

float ElevatorSounds::GetRightVolumeByAnimation(const std::string& name) {
    // The prefix has 15 characters, so a size of 16 leaves room for one digit: "Letter_waiting_3"
    // is quiet, "Letter_waiting_12" plays at full volume.
    if (name.starts_with("Letter_waiting_") && name.size() == 16 && name[15] >= '1' && name[15] <= '4') return 0.1f;
    if (name == "PodPalcem" || name == "PodPalcem_1" || name == "PodPalcemF" || name == "Letter_URA_1" ||
        name == "Letter_URA_2")
        return 0.4f;
    if (name == "Letter_NO") return 0.5f;
    return 1;
}

void ElevatorSounds::InitBaseAudioSources() {
    // The list is static while the sources belong to this object, so entries of an earlier object
    // must go first; otherwise indexes 0 and 1 would still mean the old sources.
    _audioLayer.clear();
    for (int layer = 0; layer < 2; ++layer) {
        const Ref<AudioSource> source = sceneObject->AddComponent<AudioSource>();
        source->autoPlay = false;
        source->outputGroup = ToolKit::TolvaneAudioMixer::GetGroup("sfx");
        _audioLayer.push_back(source);
    }
    inited = true;
}

void ElevatorSounds::InitLayers() {
    if (!inited) InitBaseAudioSources();
}

void ElevatorSounds::PlaySound(elevatorSound sound, bool upperLayer) {
    const Ref<ElevatorSounds> sounds = instance();
    if (!sounds) return;
    // The layers go with their object; a new object makes its own.
    if (!sounds->inited || _audioLayer.size() < 2 || !_audioLayer[0] || !_audioLayer[1]) sounds->InitBaseAudioSources();
    const std::shared_ptr<AudioClip> clip = GetAudioClip(sound);
    // Leaving before the source is touched lets the layer go on with what it was playing.
    if (!clip) return;
    const Ref<AudioSource>& source = _audioLayer[upperLayer ? 1 : 0];
    source->clip = clip;
    // Set at every play because the sounds of a layer share its source: after cutsceneStart at
    // 0.5, a door would otherwise be heard at half volume.
    source->SetVolume(GetAudioClipVolume(sound));
    source->Play();
}

void FinalCutsceneBehaviour::Describe(Type<FinalCutsceneBehaviour>& type) {
    type.Field("WindowRenderers", &FinalCutsceneBehaviour::WindowRenderers)
        .Field("SkyRenderer", &FinalCutsceneBehaviour::SkyRenderer)
        .Field("fadeSpeed", &FinalCutsceneBehaviour::fadeSpeed)
        .Field("multiplyBackground", &FinalCutsceneBehaviour::multiplyBackground)
        .Field("multiplySecondary", &FinalCutsceneBehaviour::multiplySecondary)
        .Field("lightsBackground", &FinalCutsceneBehaviour::lightsBackground)
        .Field("scenario", &FinalCutsceneBehaviour::scenario)
        .Field("scenarioObjects", &FinalCutsceneBehaviour::scenarioObjects);
}

// A missing renderer or material reads as 0, which Update takes for a window already faded, so a
// finale without a window moves straight on to the salutes.
float FinalCutsceneBehaviour::AlphaOf(const Ref<Renderer>& renderer) {
    if (!renderer || !renderer->SharedMaterial()) return 0;
    return renderer->SharedMaterial()->GetFloat(kAlpha);
}

void FinalCutsceneBehaviour::SetAlpha(const Ref<Renderer>& renderer, float alpha) {
    if (renderer) SetMaterialAlpha(renderer->OwnMaterial(), alpha);
}

void FinalCutsceneBehaviour::Start() {
    // One draw places both salutes on opposite sides: with -1 the first stands at x = -1900 and
    // the second at 1900.
    const float side = Random::Range(0, 2) == 0 ? 1.f : -1.f;
    const SceneObjectFactory factory;
    const Quaternion upright = Quaternion::Euler(-90, 0, 0);
    for (const auto& [path, x] : {std::pair{kSalutes, kSaluteX * side}, std::pair{kSalutes2, -kSaluteX * side}}) {
        const Ref<SceneObject> salute = factory.Instantiate(std::string_view(path));
        if (!salute) continue;
        salute->transform->SetPosition({x, kSaluteY, kSaluteZ});
        salute->transform->SetRotation(upright);
        _particles.push_back(salute);
    }
}

void FinalCutsceneBehaviour::Update() {
    switch (_state) {
        case CutsceneState::fadeSky:
            // The window alone decides when this state ends; the skies just take the same number
            // of steps. The step is per frame, so time depends on the frame rate: at 0.02 a window
            // starting at 1 needs about 50 frames.
            if (AlphaOf(WindowRenderers) > 0) {
                for (const Ref<Renderer>& sky : SkyRenderer) SetAlpha(sky, AlphaOf(sky) + fadeSpeed);
                for (const Ref<SceneObject>& object : scenarioObjects) {
                    if (object) object->SetActive(true);
                }
                SetAlpha(WindowRenderers, AlphaOf(WindowRenderers) - fadeSpeed);
                return;
            }
            for (const Ref<SceneObject>& salute : _particles) {
                if (salute) salute->SetActive(true);
            }
            // Started in the same frame that leaves fadeSky, so the closing task starts once for
            // each time the cutscene is started.
            Run(LoadNextScene());
            _state = CutsceneState::fadeElements;
            return;
        case CutsceneState::fadeElements: {
            if (!multiplyBackground) {
                _state = CutsceneState::switchAnims;
                return;
            }
            Color colour = multiplyBackground->GetColor();
            // The background's colour alpha is the counter of this fade; the lights and the
            // secondary material copy it, which keeps all three in step.
            if (colour.a < 1) {
                colour.a += fadeSpeed;
                multiplyBackground->SetColor(colour);
                SetMaterialAlpha(lightsBackground, colour.a);
                SetMaterialAlpha(multiplySecondary, colour.a);
                return;
            }
            _state = CutsceneState::switchAnims;
            return;
        }
        case CutsceneState::switchAnims:
            if (scenario) scenario->SetActive(true);
            _state = CutsceneState::finished;
            return;
        case CutsceneState::sleep:
        case CutsceneState::finished: return;
    }
}

// These materials are held by shared pointers and can outlive this object, so they are made
// transparent again. A background left at alpha 1 would make the next finale pass over its fade.
void FinalCutsceneBehaviour::OnDestroyed() {
    if (multiplyBackground) multiplyBackground->SetColor({1, 1, 1, 0});
    SetMaterialAlpha(lightsBackground, 0);
    SetMaterialAlpha(multiplySecondary, 0);
}

Task FinalCutsceneBehaviour::LoadNextScene() {
    co_await Seconds(kBeforeClosingSound);
    ElevatorSounds::PlaySound(ElevatorSounds::elevatorSound::cutsceneFinal, false);
    co_await Seconds(kClosingSound);
    // When this returns true the task ends without finishing the game; StartGoToNextGame is then
    // the way into the last step.
    if (UIViewPromoBase::TryToCreateRateAppEnabled()) co_return;
    co_await LoadNextSceneWithFading(false);
}

Task FinalCutsceneBehaviour::LoadNextSceneWithFading(bool) {
    co_await Seconds(kBeforeWin);
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    // Without a bootstrap, minigame parameters or an executor the task ends quietly and FinishGame
    // is not called.
    if (!bootstrap) co_return;
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters());
    if (parameters && parameters->Executor) parameters->Executor->FinishGame(0);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
