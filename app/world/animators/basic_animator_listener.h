#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/messages/message_bus.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Animator;
}

namespace Zelk::Quorvane {

/// Sets animator parameters, and plays sounds, when named messages arrive. A game derives from it and fills
/// `eventsReactionsData` before the listener starts.
class BasicAnimatorListener : public Behaviour {
public:
    enum class ParamTypes { Bool = 0, Int = 1, Float = 2, Trigger = 3, RawAnimation = 4 };

    /// One setting. `paramName` names a state for `RawAnimation`.
    struct AnimatorEventData {
        std::string paramName;
        ParamTypes paramType = ParamTypes::Trigger;
        float value = 0;
        /// A sound played with it; empty for none.
        std::string audioPath;
        /// Only when the message names this listener's object.
        bool compareObjectID = false;
    };

    /// By message name, the variants of which one is picked at random; each variant is applied setting by setting.
    std::map<std::string, std::vector<std::vector<AnimatorEventData>>> eventsReactionsData;

    /// Listens for each message of the table, with the id of the object that it is about.
    void Subscribe();
    void UnSubscribe();
    void AnimatorSet(const std::string& eventKey, int objectID);
    void AnimatorSetBy(const AnimatorEventData& animationData);
    void PlayAudioOptional(const AnimatorEventData& data);

protected:
    void Start() override;
    void OnDestroyed() override { UnSubscribe(); }

private:
    Ref<Animator> _animator;
    std::map<std::string, MessageBus::Subscription> eventsReactions;
};

}  // namespace Zelk::Quorvane
