#include "games/boxes/module.h"

#include "games/boxes/behaviours.h"
#include "games/boxes/bootstrap.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

void RegisterTypes() {
    // The letters' animator, transform replacer and hide-and-seek behaviour, and the hint hand's members, are given
    // by code alone: content means other modules' behaviours by those names.
    Types::Register<BoxesBootstrap, BackgroundBehaviour, BackgroundBehaviourSync, BoxBehaviour, CharacterPlayerInfo,
                    DetailLinkToTargetInfo, DetailsStoring, DetailBehaviour, CharacterBehaviour>();
    Types::Register<HighlightingBehaviour, CameraResizer, CameraActiveResizer, PreparerTest, SoundBehaviour>();
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
