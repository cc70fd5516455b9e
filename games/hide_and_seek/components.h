#pragma once

// The records of the hide-and-seek game's components on the Game context; its flags need none.

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "app/world/components/hide_and_seek.h"
#include "engine/base/math/geometry.h"
#include "games/hide_and_seek/interfaces.h"

namespace Zelk::Quorvane {
class BannerAd;
}

namespace Zelk::Quorvane::Games::HideAndSeek::Components {

/// The clip names of a template character, from which its show-up sides are read.
struct AnimationNames {
    std::vector<std::string> list;
};

/// Declared for the banner; nothing adds it.
struct BannerSettings {
    Ref<Quorvane::BannerAd> BannerAd;
};

/// A shadow's highlight, on while its character is held.
struct ColorHighlighter {
    Ref<IToggleable> value;
};

/// The container that a shadow belongs to.
struct ColorHighlighterID {
    int value = 0;
};

/// The switch of the final scene of the silhouettes' preset.
struct PlayerForScenario {
    Ref<IToggleable> value;
};

struct SilhouetteContainerID {
    int value = 0;
};

/// A character kept off screen, which the playing copies are made from.
struct TemplateCharacter {
    Ref<SceneObject> sceneObject;
    std::string name;
};

struct ToShowUpSide {
    Sides value = Sides::_L;
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek::Components
