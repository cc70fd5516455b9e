#pragma once

// The records that only the BoxesGame context has.

#include <memory>
#include <string>

#include "app/world/components/letters.h"

namespace Zelk::Quorvane::Games::Boxes {
class RandomizeHiderVisual;
struct LiveLetterBoxesAnimatorStates;
}  // namespace Zelk::Quorvane::Games::Boxes

namespace Zelk::Quorvane::Vantorin::Components {

/// Whether the letter found in the box matches the other one.
struct BoxesComparationResult {
    bool value = false;
};

/// Pair count, hider name, hider visuals, opening and closing timelines, hiding delay, animator states, smoke, idle
/// clip, closing sound.
struct BoxesGameLevelSettings {
    int lettersPairCount = 6;
    std::string hiderName = "BOX";
    std::shared_ptr<Games::Boxes::RandomizeHiderVisual> boxesRandomMeshes;
    Ref<TimelinePlayer> startTimelineDirector;
    Ref<TimelinePlayer> finishTimelineDirector;
    float hidingDelayValue = 0;
    std::shared_ptr<Games::Boxes::LiveLetterBoxesAnimatorStates> boxesAnimatorStatesSettings;
    Ref<SceneObject> smokeHider;
    std::shared_ptr<AnimationClip> boxIdleAnimationClip;
    std::shared_ptr<AudioClip> finishTimelineAudioClip;
};

/// Countdown in seconds (5 at start) before the hidden boxes play their idle animation.
struct BoxesHidedAnimationTimer {
    float value = 0;
};

/// Id of the letter that a box holds.
struct BoxesRelevantLetterId {
    int value = 0;
};

/// Countdown in seconds (5 at start) before the waiting animation.
struct BoxesWaitingAnimationTimer {
    float value = 0;
};

}  // namespace Zelk::Quorvane::Vantorin::Components
