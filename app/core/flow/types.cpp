/*
 * Gathers the registration of letter, gallery, merging and sound types behind one function: it
 * hands them to the Types registry in groups, then has Music register its own set, which is why no
 * music types are listed here.
 */
#include "app/core/flow/types.h"

#include "app/core/language/letters_gallery.h"
#include "app/core/letters/letters_merging.h"
#include "app/core/letters/live_letter_ik.h"
#include "app/core/sound/letter_sound_localization_database.h"
#include "app/core/sound/music.h"
#include "app/core/sound/state_with_sound.h"

namespace Zelk::Quorvane {

void RegisterFlowTypes() {
    Types::Register<StateWithSound, LetterSoundLocalizationDatabase>();
    Types::Register<LiveLetterIKSettings, LiveLetterIKStretcher, LiveLetterIKLinker, IKBindPoint>();
    Types::Register<IK_HandPositions, IK_SetIKHandsToLetters, LiveLetterIKExample>();
    Types::Register<SilhouettesDatabase, LettersGalleryExample>();
    Types::Register<LettersMerge, TimelineAnimationControllers>();
    Music::RegisterTypes();
}

}  // namespace Zelk::Quorvane
