/*
 * Turns one-shot sound requests on entities into played clips, and silences the secondary mixer
 * groups while sound is off. A request goes from the system to the entity's PlaySoundBehaviour,
 * which loads the clip, and on to the shared SoundController, which plays it.
 */
#include "app/world/features/play_sound_feature.h"

#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"
#include "toolkit/engine/audio/mixer.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kSilent = -80;
constexpr const char* kSecondaryGroups[] = {"sfx", "voice_back"};

class PlaySoundOneShotSystem final : public IExecuteSystem {
public:
    explicit PlaySoundOneShotSystem(GameContext& context)
        : group_(context.GetGroup(AllOf(GameMatcher::PlaySoundOneShot, GameMatcher::PlaySound))) {}

    void Execute() override {
        // Read once, so that all requests of one run are treated alike.
        const bool soundOn = QrvSettings::GetSoundStatus();
        for (GameEntity* entity : group_.GetEntities()) {
            const Ref<IPlaySound> player = entity->playSound().value;
            if (soundOn && player) player->PlaySoundOneShot(entity->playSoundOneShot().path);
            // Dropped in silence too, or a request made while sound is off would play late, when
            // it is switched on.
            entity->RemovePlaySoundOneShot();
        }
    }

private:
    Group<GameEntity> group_;
};

}  // namespace

void SoundController::OnCreated() { Follow(); }

void SoundController::Follow() {
    // Unhooks first, so that repeated calls do not stack up handlers.
    CleanUp();
    // The events report only later switches, so the present state has to be applied here.
    if (Sounds::IsOn()) {
        UnMuteSecondarySounds();
    } else {
        MuteSecondarySounds();
    }
    Sounds::OnTurnedOff().Add(this, &SoundController::MuteSecondarySounds);
    Sounds::OnTurnedOn().Add(this, &SoundController::UnMuteSecondarySounds);
}

void SoundController::PlaySoundOneShot(const std::shared_ptr<AudioClip>& clip) {
    // Asks for the sound status again, as this can be called without going through the system.
    if (Sounds::IsOn() && clip) Older::Audio::PlaySound(clip, 1, 1, false, false);
}

void SoundController::MuteSecondarySounds() {
    for (const char* group : kSecondaryGroups) ToolKit::TolvaneAudioMixer::SetFloat(group, kSilent);
}

void SoundController::UnMuteSecondarySounds() {
    for (const char* group : kSecondaryGroups) ToolKit::TolvaneAudioMixer::SetFloat(group, 0);
}

void SoundController::CleanUp() {
    Sounds::OnTurnedOff().Remove(this, &SoundController::MuteSecondarySounds);
    Sounds::OnTurnedOn().Remove(this, &SoundController::UnMuteSecondarySounds);
}

void PlaySoundBehaviour::OnCreated() { controller_ = SoundController::Instance(); }

void PlaySoundBehaviour::PlaySoundOneShot(const std::string& path) {
    if (controller_) controller_->PlaySoundOneShot(Resources::Load<AudioClip>(path));
}

void InitGlobalSoundSystem::Initialize() {
    GameEntity* sound = game_.CreateEntity();
    const Ref<SceneObject> object = factory_.Instantiate();
    object->name = "MainSound";
    sound->AddPlaySound(SceneObjectExtensions::AddBehaviour<PlaySoundBehaviour>(object));
    // Lets DestroyFeature remove the object along with the entity once that is flagged Destroyed.
    sound->AddDestroyer(SceneObjectExtensions::AddBehaviour<DestroyerBehaviour>(object));
    sound->isMainSound(true);
}

PlaySoundFeature::PlaySoundFeature(GameContext& context) { Add<PlaySoundOneShotSystem>(context); }

}  // namespace Zelk::Quorvane
