#pragma once

// The records of the character boxes game's components on the Game context; its flags need none.

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "app/world/components/hide_and_seek.h"
#include "engine/animation/clip.h"
#include "engine/base/math/geometry.h"
#include "games/boxes/interfaces.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// The screen sides from which letters come and to which they run, also the keys of their points' bags.
enum class sideKey : std::uint8_t { leftScreenPos = 0, rightScreenPos = 1, upperScreenPos = 2 };

}  // namespace Zelk::Quorvane::Games::ZelkBoxes

namespace Zelk::Quorvane::Games::ZelkBoxes::Components {

struct BackgroundBehaviourComponent {
    Ref<IBackground> value;
};
struct BoxBehaviourComponent {
    Ref<IBox> value;
};
/// The game's own countdown, in seconds.
struct BoxesTimeoutComponent {
    float value = 0;
};
/// The box's place in the name.
struct BoxIdComponent {
    int value = 0;
};
/// The box body, "BOX_PARENT".
struct BoxTransformComponent {
    Ref<Transform> value;
};
struct CharacterBehaviourComponent {
    Ref<ICharacter> value;
};
/// The group of parts that the next opened box throws out.
struct CurrentDetailGroupComponent {
    int value = 0;
};
struct DetailBehaviourComponent {
    Ref<IDetail> value;
};
struct DetailGroupIdComponent {
    int value = 0;
};
/// A part's scale at rest.
struct DetailsBaseScaleComponent {
    Vector3 value;
};
struct FallAnimationNameComponent {
    std::string value;
};
/// The letter's touch area while it peeks.
struct HideAndSeekCharacterBoxes {
    Ref<IHideAndSeekCharacter> behaviour;
};
struct HighlightingBehaviourComponent {
    Ref<IHighlighting> value;
};
/// An animation to start, so many times, whenever the entity's animator is free.
struct LateAnimationStartComponent {
    std::string animName;
    float speed = 1;
    WrapMode mode = WrapMode::Default;
    float cyclesCount = 1;
};
struct MarkIdComponent {
    int value = 0;
};
/// The mark that a letter, a silhouette or a symbol belongs to; for a symbol, the mark on its left.
struct MarkLinkComponent {
    int value = 0;
};
struct ShakeBoxAnimationNameComponent {
    std::string value;
};
/// The silhouettes of a mark that still wait for their letters.
struct SilhouetteLinksComponent {
    std::vector<int> value;
};
struct SoundKeyComponent {
    std::string value;
};
struct SoundKeyListComponent {
    std::vector<std::string> value;
};
struct SpellingComponent {
    std::string value;
};
struct SpellingListComponent {
    std::vector<std::string> value;
};
/// The side of a letter's current peek.
struct ToShowUpSideInBoxes {
    sideKey value = sideKey::leftScreenPos;
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes::Components
