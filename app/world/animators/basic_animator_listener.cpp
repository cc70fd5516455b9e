/*
 * Turns messages into animator parameters and sounds by way of a table. Start finds the animator
 * and subscribes to each key of the table; a message then reaches AnimatorSet, which picks a
 * variant and passes its settings to AnimatorSetBy. Keys added after Subscribe are not listened
 * for until it runs again.
 */
#include "app/world/animators/basic_animator_listener.h"

#include <limits>

#include "app/world/features/play_sound_feature.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane {

// The object's own animator comes before one below it. With neither there is no subscription, so
// messages bring no sounds either.
void BasicAnimatorListener::Start() {
    _animator = GetComponent<Animator>();
    if (!_animator) _animator = GetComponentInChildren<Animator>(true);
    if (_animator) Subscribe();
}

void BasicAnimatorListener::Subscribe() {
    for (const auto& [eventKey, variants] : eventsReactionsData) {
        // The key is copied into the handler, which therefore does not depend on the loop's
        // reference.
        eventsReactions[eventKey] = MessageBus::AddListener<int>(
            eventKey, this, [this, key = eventKey](int objectID) { AnimatorSet(key, objectID); });
    }
}

void BasicAnimatorListener::UnSubscribe() {
    for (const auto& [eventKey, variants] : eventsReactionsData) {
        const auto found = eventsReactions.find(eventKey);
        if (found != eventsReactions.end() && MessageBus::HasListener(eventKey)) {
            MessageBus::RemoveListener(found->second);
        }
    }
    // Emptying the map lets a second call pass without removing anything twice.
    eventsReactions.clear();
}

void BasicAnimatorListener::AnimatorSet(const std::string& eventKey, int objectID) {
    const auto found = eventsReactionsData.find(eventKey);
    if (found == eventsReactionsData.end() || found->second.empty()) return;
    const std::vector<AnimatorEventData>& variant = found->second[Random::Range(0, found->second.size())];
    for (const AnimatorEventData& data : variant) {
        if (!data.compareObjectID || objectID == sceneObject->InstanceId()) AnimatorSetBy(data);
    }
}

void BasicAnimatorListener::AnimatorSetBy(const AnimatorEventData& data) {
    if (_animator) {
        switch (data.paramType) {
            case ParamTypes::Bool:
                // Squaring drops the sign, so 1 and -1 both give true and 0 gives false. A value
                // as tiny as 1e-30 also gives false, as its square is below the smallest float.
                _animator->SetBool(data.paramName, data.value * data.value > std::numeric_limits<float>::denorm_min());
                break;
            // The cast cuts off the fraction: 2.9 sets 2.
            case ParamTypes::Int: _animator->SetInteger(data.paramName, static_cast<int>(data.value)); break;
            case ParamTypes::Float: _animator->SetFloat(data.paramName, data.value); break;
            case ParamTypes::Trigger:
                // A trigger that comes during a transition on layer 0 is dropped, not kept for
                // later; its sound still plays.
                if (!_animator->IsInTransition(0)) _animator->SetTrigger(data.paramName);
                break;
            case ParamTypes::RawAnimation: _animator->Play(data.paramName); break;
        }
    }
    PlayAudioOptional(data);
}

void BasicAnimatorListener::PlayAudioOptional(const AnimatorEventData& data) {
    if (data.audioPath.empty()) return;
    if (const auto clip = Resources::Load<AudioClip>(data.audioPath))
        SoundController::Instance()->PlaySoundOneShot(clip);
}

}  // namespace Zelk::Quorvane
