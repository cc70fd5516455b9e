/*
 * Plays a sound when an animator enters a state, once or repeated until the state is left. On
 * entry the state picks a clip by the conditions set for its animator, or else takes its default,
 * and plays it on the source kept for animator states. Conditions and muted names live in
 * process-wide lists that games fill. A condition must be set before the state is entered, and a
 * muted name must be listed before the state is created.
 */
#include "app/core/sound/state_with_sound.h"

#include "app/core/sound/sounds.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {

void AudioCondition::Describe(Type<AudioCondition>& type) {
    type.Field("Clip", &AudioCondition::Clip).Field("Condition", &AudioCondition::Condition);
}

void StateWithSound::Describe(Type<StateWithSound>& type) {
    type.Field("audioClip", &StateWithSound::audioClip)
        .Field("loopAudioClip", &StateWithSound::loopAudioClip)
        .Field("coefRepeat", &StateWithSound::coefRepeat)
        .Field("AudioCondition", &StateWithSound::AudioCondition);
}

void StateWithSound::OnCreated() {
    // Decided once: a game names its mute list before it makes its characters.
    if (audioClip && MuteSoundsWithAnimations::Instance().IsNeedMuteSound(audioClip->name)) audioClip = nullptr;
}

void StateWithSound::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // With the sound off at entry no loop is started, and turning it on later within the state
    // does not start one. A loop already running keeps its rhythm, and PlaySound silences each
    // play while the sound is off.
    if (!Sounds::IsOn()) return;
    std::shared_ptr<AudioClip> clip = GetConditionalSound(animator);
    audioClipToPlay = clip ? clip : audioClip;
    if (!audioClipToPlay) return;
    if (!loopAudioClip) {
        PlaySoundOneShot();
        return;
    }
    playLoopAudioClip = true;
    PlaySoundLoop();
}

void StateWithSound::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) { timeAnimation = state.length; }

void StateWithSound::OnStateExit(Animator&, const AnimatorStateInfo&, int) { StopLoop(); }

// The order of the state's own rows decides, not the order in which conditions were set. A
// matching row without a clip ends the search, and the default is then played.
std::shared_ptr<AudioClip> StateWithSound::GetConditionalSound(const Animator& animator) const {
    const std::vector<std::string>* conditions = AnimatorUtils::GetConditions(animator);
    if (!conditions) return nullptr;
    for (const Quorvane::AudioCondition& condition : AudioCondition) {
        if (std::ranges::find(*conditions, condition.Condition) != conditions->end()) return condition.Clip;
    }
    return nullptr;
}

void StateWithSound::PlaySoundOneShot() const {
    Sounds::PlaySound(audioClipToPlay, Sounds::AudioSourceStateAnimator());
}

void StateWithSound::PlaySoundLoop() {
    // This test ends the chain: each round schedules the next, and a round that falls due while
    // the flag is down schedules nothing.
    if (!playLoopAudioClip) return;
    // The wait is the state's length as known now: 0 on the very first entry, so the second play follows at once.
    repeat_ = Tweens::NewSequence()
                  .Call([this] { PlaySoundOneShot(); })
                  .Wait(coefRepeat != 0 ? timeAnimation / coefRepeat : timeAnimation)
                  .Call([this] { PlaySoundLoop(); })
                  .SetTarget(this);
}

void StateWithSound::StopLoop() {
    // A sound played once is left to ring out after the state ends; only loops are cut off.
    if (!loopAudioClip) return;
    if (const Sounds::Source source = Sounds::AudioSourceStateAnimator()) source->Stop();
    playLoopAudioClip = false;
}

AnimatorConditionsEnvironment& AnimatorConditionsEnvironment::Instance() {
    static AnimatorConditionsEnvironment instance;
    return instance;
}

namespace AnimatorUtils {

void SetCondition(Ref<Animator> animator, const std::string& condition) {
    AnimatorParametersInfo* info = GetTargetAnimator(*animator);
    if (!info) {
        auto& infos = AnimatorConditionsEnvironment::Instance().AnimatorParametersInfos;
        // The size is read before the entry is added, so the first animator gets number 1.
        info = &infos.emplace_back(AnimatorParametersInfo{static_cast<int>(infos.size()) + 1, animator, {}});
    }
    if (std::ranges::find(info->Conditions, condition) == info->Conditions.end()) info->Conditions.push_back(condition);
}

AnimatorParametersInfo* GetTargetAnimator(const Animator& animator) {
    for (AnimatorParametersInfo& info : AnimatorConditionsEnvironment::Instance().AnimatorParametersInfos) {
        // Compared by address, so two animators of the same kind keep separate conditions.
        if (info.Target.Get() == &animator) return &info;
    }
    return nullptr;
}

const std::vector<std::string>* GetConditions(const Animator& animator) {
    const AnimatorParametersInfo* info = GetTargetAnimator(animator);
    return info ? &info->Conditions : nullptr;
}

}  // namespace AnimatorUtils

MuteSoundsWithAnimations::MuteSoundsWithAnimations() {
    // Subscribed when Instance is first called, since that call creates the object.
    Scenes::Unloaded().Add(this, &MuteSoundsWithAnimations::ResetListWhenLoadScene);
}

MuteSoundsWithAnimations& MuteSoundsWithAnimations::Instance() {
    static MuteSoundsWithAnimations instance;
    return instance;
}

void MuteSoundsWithAnimations::AddMuteSoundsInScene(const std::vector<std::string>& sounds) {
    muteSoundsInScene.insert(muteSoundsInScene.end(), sounds.begin(), sounds.end());
}

void MuteSoundsWithAnimations::SetMuteSoundsInGame(const std::vector<std::string>& sounds) {
    // Adds to the names already there and replaces none.
    muteSoundsInGame.insert(muteSoundsInGame.end(), sounds.begin(), sounds.end());
}

bool MuteSoundsWithAnimations::IsNeedMuteSound(const std::string& sound) const {
    return std::ranges::find(muteSoundsInScene, sound) != muteSoundsInScene.end() ||
           std::ranges::find(muteSoundsInGame, sound) != muteSoundsInGame.end();
}

}  // namespace Zelk::Quorvane
