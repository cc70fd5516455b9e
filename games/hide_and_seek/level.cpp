/*
 * Settles which characters take part in one launch and which clip each of them acts with. The
 * constructor takes the game's character names from the app's string data, keeps the scene's
 * parameters, draws the wrong characters from the app's seed and then joins them with the scene's
 * own character. The clip lookup is a separate fixed table that needs none of this state.
 */
#include "games/hide_and_seek/level.h"

#include <map>

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/string_data.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

// The match is exact, capitals and spaces included: "QUEEN BEE" is found, "Queen Bee" is not.
// Several names may share a clip, as "DOG" and "PUPPY" both give "DOG_breath". The table also
// holds names outside the game's A to Z list, such as "APPLES", so an entry here does not mean
// that the character can appear.
std::string ActingAnimNamesHnSService::GetBy(const std::string& characterName) {
    // Built on the first call and kept for the life of the program, so later calls only search it.
    static const std::map<std::string, std::string, std::less<>> clips{
        {"AIRPLANE", "POKACHIVANIE"},
        {"APPLES", "Yabloko_2"},
        {"BALL", "Football_Pozitiv"},
        {"BEAR", "Head_Radost"},
        {"BIRD", "PTICHKA_Poklon1"},
        {"BUG", "LADYBUG_PERS_Golova"},
        {"BULL", "HEAD_MUUU"},
        {"BUMBLEBEE", "Pchela_Pers_Ulybka"},
        {"BUTTERFLY", "Babochka_Head"},
        {"CAR", "Mashinka_PYH"},
        {"CAT", "Kot_HEAD"},
        {"CHEESE", "CHEESE_YES"},
        {"CHICK", "Pers_Skok"},
        {"CLOUD", "TUCHKA_Pers_Ulybka"},
        {"CLOWN", "CLOWN_Head"},
        {"COW", "KOROVKA_HEAD"},
        {"CRANE", "KRAN_na_MESTE"},
        {"DINOSAUR", "HEAD_DINO"},
        {"DOG", "DOG_breath"},
        {"DOLPHIN", "DOLFIN_Smex"},
        {"DUCK", "DUCK_TOP"},
        {"ELEPHANT", "TU-TU"},
        {"ELK", "LOSS_SMEH"},
        {"EXCAVATOR", "FARA"},
        {"FAN", "LOPASTI_Vrashenie"},
        {"FLOWER", "Cvetok_Head"},
        {"FOX", "HEAD_Smex"},
        {"FROG", "Lyaguha_Head_KVA"},
        {"GIRAFFE", "GIRAFFE_HEAD"},
        {"HAMBURGER", "HAMBURGER_IN"},
        {"HAMSTER", "Ham_H_Ushi_1"},
        {"HEDGEHOG", ""},
        {"HELICOPTER", "VERT_PIC"},
        {"HEN", "HEN_1"},
        {"IGUANA", "Iguana_No"},
        {"INDIAN", "STRELA"},
        {"IRON", "Par"},
        {"JAGUAR", "JAGUAR_ZEV"},
        {"JELLYFISH", "KOLOKOLCHIK"},
        {"KOALA", "Koala_Head"},
        {"LADYBUG", "LADYBUG_PERS_Golova"},
        {"LION", "RYCHANIE"},
        {"LOBSTER", "LOBSTER_TAIL"},
        {"MOUSE", "MISH_Pers_Golova"},
        {"MUSHROOM", "GRIB_Morgaet"},
        {"NEST", "NEST_1"},
        {"OSTRICH", "OSTRICH_Head_Vuruz"},
        {"OWL", "HEAD_SOVA_hoot"},
        {"PARROT", ""},
        {"PICTURE", "Yahta"},
        {"PIG", "Svinka_XRYU"},
        {"PINS", "NONE"},
        {"PUPPY", "DOG_breath"},
        {"QUEEN BEE", "Pchela_Pers_Ulybka"},
        {"RABBIT", "Krol_Pers_HVOST"},
        {"RACCOON", "HEAD_PADOSTY"},
        {"RHINO", "NOSOROG_HEAD"},
        {"ROCKET", "VI_FI"},
        {"SHARK", "AKULA_1_1"},
        {"SHEEP", "Ovechka_HEAD"},
        {"SNAIL", "Ulitka_Pers_Golova"},
        {"STRAWBERRY", "Head_2"},
        {"SUN", "SUN_HEAD"},
        {"TRAIN", "PAROVOZ_CIKL"},
        {"TRUCK", "KUZOV_11"},
        {"TURKEY", "HEAD_GOLOVA"},
        {"TURTLE", "Cherepaha_Head_Smeh"},
        {"UFO", "ULITKA_1"},
        {"UMBRELLA", "ZAKRYVANIE"},
        {"UNICORN", "Head"},
        {"VAN", "VAN_PERS_START"},
        {"WAGON", "VAGON_KACHANIE"},
        {"WATER LILY", "LILY_na_VOLNAH_CIKL"},
        {"WHALE", "WHALE_MASHET"},
        {"WHIRLIGIG", "YULA_PERS_START"},
        {"WINDSURF", "WINDSURF_PERS_na_GREBNE"},
        {"X-RAY FISH", "PLAVNIKI_ALL"},
        {"XYLOPHONE", "IGRA_1"},
        {"YACHT", "KORABLIK_PERS_START"},
        {"YOGI", "YOG_HEAD"},
        {"ZEBRA", "SHEYA_IGOGO"},
    };
    const auto found = clips.find(characterName);
    return found == clips.end() ? std::string() : found->second;
}

// The order of the steps matters: SetWrongCharacterNames reads the name list and the current
// character's name, so both the list and the parameters are in place before it runs.
HideAndSeekInfo::HideAndSeekInfo(std::shared_ptr<ISceneParameters> sceneParameters) {
    const auto& sets = App::StringData().CharacterSet.Current();
    // With no set for this game the list stays empty, and the draw below works from an empty list.
    if (const auto set = sets.find(MinigameName::HideAndSeek); set != sets.end()) allCharacterNamesHnS = set->second;
    SceneParameters = std::move(sceneParameters);
    SetWrongCharacterNames();
    // A copy made once, with the scene's character last. Calling SetWrongCharacterNames again
    // later replaces `WrongCharacterNames` but leaves this list as it was.
    allUsedCharacterNames_ = WrongCharacterNames;
    allUsedCharacterNames_.push_back(CurrentCharacterName());
}

// The result depends on the name list, the current character and the seed. All three must equal
// what the asset provider used, or the level would ask for characters other than those it drew.
void HideAndSeekInfo::SetWrongCharacterNames() {
    WrongCharacterNames =
        HideAndSeekWrongCharacters(allCharacterNamesHnS, CurrentCharacterName(), App::RandomSeed().Value);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
