/*
 * Feeds the gallery's scene components to the type registry in one call, so RegisterTypes must run
 * before a scene needs them by type.
 */
#include "games/gallery/module.h"

#include "engine/base/reflection.h"
#include "games/gallery/gallery.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters {

void RegisterTypes() {
    Types::Register<BootStrap, MusicGalleryLetters, GalleryHandHelperBehaviour, ClickBackground, ClickColorButton,
                    ClickDanceButton, ClickMoveButton, ClickEmotionButton, ClickMainLetter, ClickOnLearningLetter>();
}

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
