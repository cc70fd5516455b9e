/*
 * Works out what one level needs from the scene parameters, the main camera and fixed tables: lane
 * distances, wrapper resources, wrong letters, clip names, character scale and spawn position. The
 * constructor fills the camera sizes, the letter pool and the path lists once, and the getters
 * then read them. Character names come in a new and an old spelling, and each table here expects
 * one of them, so a name must be in the right spelling before a lookup. A settings system at the
 * end copies the vertical mode onto the screen entity.
 */
#include "games/swim/info.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/world/tools/custom_debug.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

// The height, in world units, that AdoptScale brings a character to before its own factor from the
// scale table applies.
constexpr float kCharacterHeight = 450;
constexpr int kWrongLetters = 6;

// Holds old spellings, so a name must go through the converter first: FILIN is listed here, while
// OWL is not and would count as not vertical.
const std::set<std::string, std::less<>>& VerticalOldNames() {
    static const std::set<std::string, std::less<>> names{
        "KOALA", "RAKETA",   "WINDSURF", "LOBSTER", "SUN",       "BEAR", "ZAYAC",      "ZHUK",   "LYAGUSHKA", "NEST",
        "UFO",   "BABOCHKA", "CLOWN",    "LADYBUG", "JELLYFISH", "YOG",  "STRAWBERRY", "INDEEC", "NINEPINS",  "FILIN"};
    return names;
}

// Keyed by the exact English name, in capitals. Some characters share their clips but have rows of
// their own, such as BEE, BUMBLEBEE and QUEEN BEE, or DOG and PUPPY, so a renamed clip has to be
// changed in each of those rows.
const std::map<std::string, CharacterAnimNames, std::less<>>& AnimTable() {
    static const std::map<std::string, CharacterAnimNames, std::less<>> table{
        {"AIRPLANE", {"Pers_Hod", "Pers_Yes", "Pers_No", "DYM1_PYH"}},
        {"APPLES", {"Yabloko_HOD", "Yabloko_2", "Yabloko_NO", ""}},
        {"BALL", {"Football_Move", "Football_Pozitiv", "Football_Negative", ""}},
        {"BEAR", {"Bear_HOD", "Head_Radost", "Head_No", ""}},
        {"BEE", {"Pchela_Cikl_Polet", "Pchela_Pers_Yes", "Pchela_Pers_No", ""}},
        {"BIRD", {"BIRD_Pers_Hod", "BIRD_Pers_Yes", "BIRD_Pers_No", ""}},
        {"BUG", {"Body_CIKL_NOG", "LADYBUG_PERS_Golova", "LADYBUG_PERS_No", ""}},
        {"BULL", {"Pers_Hod_Vuruz", "Pers_Yes", "Pers_No", ""}},
        {"BUMBLEBEE", {"Pchela_Cikl_Polet", "Pchela_Pers_Yes", "Pchela_Pers_No", ""}},
        {"BUTTERFLY", {"FON", "EST", "NEDOVOLEN", ""}},
        {"CAR", {"MASH_PIC", "Mashinka_PYH", "Mashinka_No", ""}},
        {"CAT", {"Kot_HOD", "Kot_HEAD", "Kot_No", ""}},
        {"CHEESE", {"CHEESE_HOD", "CHEESE_YES", "SIR_1", ""}},
        {"CHICK", {"Pers_Hod", "Chick_Yes", "Chick_No", ""}},
        {"CLOUD", {"TUCHKA_Pers_DOZHDIT", "TUCHKA_Pers_Yes", "TUCHKA_Pers_No", ""}},
        {"CLOWN", {"CLOWN_Hod", "CLOWN_Podprig_FINISH", "CLOWN_NO", ""}},
        {"COW", {"COW_HOD", "COW_YES", "COW_NO", ""}},
        {"CRANE", {"KRAN_Edet", "KRAN_Yes", "KRAN_No", ""}},
        {"DINOSAUR", {"DINO_Go", "HEAD_DINO", "DINO_No", ""}},
        {"DOG", {"DOG_Beg", "DOG_yip", "DOG_sniffing1", ""}},
        {"DOLPHIN", {"DOLFIN_GO", "DOLFIN_YES", "DOLFIN_NO", ""}},
        {"DUCK", {"DUCK_IN_CIKL", "DUCK_TOP", "DUCK_NO", ""}},
        {"ELEPHANT", {"BEG_CIKL", "Pers_Yes", "Pers_No", ""}},
        {"ELK", {"Los_Beg", "QRV_LOS_RADost", "LOSS_No", ""}},
        {"EXCAVATOR", {"CIKL_Drozhit_1", "RUKA_VYSYPAET", "EXAVATOR_No", ""}},
        {"FAN", {"LOPASTI_Vrashenie", "KNOPKA", "KNOPKA", ""}},
        {"FLOWER", {"Cvetok_Pers", "Cvetok_Pers_Yes", "Cvetok_Pers_No", ""}},
        {"FOX", {"Pers_Hod", "Pers_Yes", "Pers_No", ""}},
        {"FROG", {"Lyaguha_Pryg", "Lyaguha_Head_KVA", "Lyaguha_Head_No", ""}},
        {"GIRAFFE", {"GIRAFFE_Hod", "GIRAFFE_YES", "GIRAFFE_NO", ""}},
        {"HAMBURGER", {"TARELKA", "HAMBURGER_IN", "", ""}},
        {"HAMSTER", {"Ham_P_Probezhka", "Ham_P_Skachet_Cikl", "Ham_P_Skachet_Radost", ""}},
        {"HEDGEHOG", {"EZZ_Pers_CIKL_Bega", "", "EZZ_No", ""}},
        {"HELICOPTER", {"FON", "VERT_PIC", "NEDOVOLEN", ""}},
        {"HEN", {"HEN_HOD", "HEAD_HEN", "HEN_NO", ""}},
        {"IGUANA", {"Iguana_2", "Iguana_4", "Iguana_No", ""}},
        {"INDIAN", {"INDEEC_HOD", "INDEEC_YES", "INDEEC_NO", ""}},
        {"IRON", {"IRON_HOD", "PAR", "IRON_NO", ""}},
        {"JAGUAR", {"JAGUAR_HOD", "JAGUAR_YES", "JAGUAR_NO", ""}},
        {"JELLYFISH", {"KOLOKOLCHIK", "JELLYFISH_YES", "JELLYFISH_NO", ""}},
        {"KOALA", {"KOALA_HOD", "KOALA_START", "KOALA_NO", "Carpet_1"}},
        {"LADYBUG", {"moveAnim", "LADYBUG_PERS_Golova", "LADYBUG_PERS_No", ""}},
        {"LION", {"LION_HOD", "LION_YES", "LION_NO", ""}},
        {"LOBSTER", {"NOGI_CIKL_ZADOM", "LOBSTER_TAIL", "Lobster_Negative", ""}},
        {"LOCOMOTIVE", {"PAROVOZ_CIKL", "TRUBA", "PAROVOZ_No", ""}},
        {"MONKEY", {"YOG_Go", "YOG_Yes", "YOG_No", ""}},
        {"MOUSE", {"MISH_Pers_Hvost", "MISH_Pers_Golova", "MISH_Pers_No", ""}},
        {"MUSHROOM", {"Grib_Move", "GRIB_Morgaet", "Grib_Negativ", ""}},
        {"NEST", {"NEST_HOD", "NEST_YES", "NEST_NO", ""}},
        {"OSTRICH", {"OSTRICH_HOD", "OSTRICH_Head", "OSTRICH_NO", ""}},
        {"OWL", {"SOVA_flight", "HEAD_SOVA_hoot", "SOVA_scares", ""}},
        {"PARROT", {"PARROT_PERS_POLET", "PARROT_YES", "PARROT_NO", ""}},
        {"PICTURE", {"Pictures_Move", "Pictures_Negative", "Pictures_Pozitive", ""}},
        {"PIG", {"Svinka_HOD", "Svinka_PLYUH", "Svinka_XRYU", ""}},
        {"PINS", {"NINEPINS_HOD", "NINEPINS_YES", "NINEPINS_NO", ""}},
        {"PUPPY", {"DOG_Beg", "DOG_yip", "DOG_sniffing1", ""}},
        {"QUEEN BEE", {"Pchela_Cikl_Polet", "Pchela_Pers_Yes", "Pchela_Pers_No", ""}},
        {"RABBIT", {"Krol_Pers_Prig", "Krol_Pers_HVOST", "Krol_No", ""}},
        {"RACCOON", {"Enot_Pryg", "HEAD_PADOSTY", "HEAD_No", ""}},
        {"RHINO", {"NOSOROG_BEG", "NOSOROG_HEAD", "NOSOROG_No", ""}},
        {"RHINOCEROS", {"NOSOROG_BEG", "NOSOROG_HEAD", "NOSOROG_No", ""}},
        {"ROCKET", {"PLAMYA", "RAKETA_Yes", "RAKETA_No", ""}},
        {"SHARK", {"AKULA_GO", "AKULA_EST", "AKULA_NEDOVOLNA", ""}},
        {"SHEEP", {"Ovechka_Beg", "Ovechka_HEAD", "Ovechka_No", ""}},
        {"SNAIL", {"Ulitka_Pers_Cikl_Polzanija", "Ulitka_Pers_Golova", "Ulitka_Pers_No", ""}},
        {"STRAWBERRY", {"Strawberry_Move", "PERS_YES", "Strawberry_Negativ", ""}},
        {"SUN", {"SUN_HOD", "SUN_Pers_SHINE", "SUN_NO", ""}},
        {"TRAIN", {"PAROVOZ_CIKL", "TRUBA", "PAROVOZ_No", ""}},
        {"TRUCK", {"CIKL_Poezdki", "KUZOV_11", "Gruzovik_No", ""}},
        {"TURKEY", {"HEN_PERS_Go", "HEN_PERS_Kan_Kan", "HEN_PERS_Golova_Dvig", ""}},
        {"TURTLE", {"Cherepaha_Pers_Beg", "Cherepaha_Pers_Ura", "Cherepaha_Head_No", ""}},
        {"UFO", {"UFO_HOD", "UFO_YES", "UFO_NO", ""}},
        {"UMBRELLA", {"ZONT_CONTROL", "ZONT_YES", "", ""}},
        {"UNICORN", {"UNICORN_HOD", "Head", "UNICORN_NO", ""}},
        {"VAN", {"KOLESA_CIKL", "VAN_YES", "VAN_NO", ""}},
        {"WAGON", {"VAGON_KACHANIE", "WAGON_YES", "WAGON_NO", ""}},
        {"WATER LILY", {"LILY_na_VOLNAH_CIKL", "LISTY_VRASHENIE", "", ""}},
        {"WHALE", {"WHALE_HOD", "WHALE_SALTO", "WHALE_NO", ""}},
        {"WHIRLIGIG", {"YULA_PERS_PLAY", "YULA_PERS_START", "YULA_PERS_No", ""}},
        {"WINDSURF", {"WINDSURF_HOD", "WINDSURF_YES", "WINDSURF_NO", ""}},
        {"X-RAY FISH", {"XR-FISH_HOD", "XR-FISH_YES", "XR-FISH_NO", ""}},
        {"XYLOPHONE", {"XYLOPHONE_HOD", "XYLOPHONE_YES", "XYLOPHONE_NO", ""}},
        {"YACHT", {"KORABLIK_PERS_GO", "KORABLIK_PERS_START", "KORABLIK_PERS_No", ""}},
        {"YOGI", {"YOG_Go", "YOG_Yes", "YOG_No", ""}},
        {"ZEBRA", {"Zebra_HOD", "SHEYA_IGOGO", "Zebra_NO", ""}},
    };
    return table;
}

// An adjustment on top of the common height: the factor multiplies the fitted scale, and mirrored
// turns the sign of x.
struct ScaleRow {
    float factor;
    bool mirrored;
};

// Lists only the characters that need an adjustment; a name without a row gets factor 1 and no
// mirroring. The keys are compared with the scene object's name, not with the name in the
// character data.
const std::map<std::string, ScaleRow, std::less<>>& ScaleTable() {
    static const std::map<std::string, ScaleRow, std::less<>> table{
        {"AIRPLANE", {1, true}},       {"BEAR", {1.3f, false}},       {"BIRD", {1, true}},
        {"CAT", {1.15f, false}},       {"CHICK", {1.1f, false}},      {"CLOUD", {1.5f, false}},
        {"CLOWN", {1.55f, false}},     {"CRANE", {1.3f, false}},      {"DINOSAUR", {1.2f, true}},
        {"ELK", {1.3f, false}},        {"EXCAVATOR", {1.1f, false}},  {"FOX", {1.2f, false}},
        {"GIRAFFE", {1.4f, false}},    {"HAMBURGER", {0.65f, false}}, {"HAMSTER", {1.25f, false}},
        {"HEDGEHOG", {0.9f, false}},   {"HEN", {1.15f, false}},       {"IGUANA", {1, true}},
        {"INDIAN", {1.5f, false}},     {"IRON", {0.8f, true}},        {"JAGUAR", {1.2f, false}},
        {"JELLYFISH", {1.3f, false}},  {"LION", {1.2f, false}},       {"LOBSTER", {1.5f, false}},
        {"LOCOMOTIVE", {1, true}},     {"MOUSE", {0.7f, false}},      {"NEST", {0.7f, false}},
        {"OSTRICH", {1.3f, false}},    {"OWL", {1.3f, false}},        {"PIG", {1, true}},
        {"PINS", {1.4f, false}},       {"PUPPY", {1.1f, false}},      {"RABBIT", {1.2f, false}},
        {"RHINO", {1, true}},          {"SHEEP", {1, true}},          {"SNAIL", {1.4f, false}},
        {"STRAWBERRY", {1.2f, false}}, {"TRAIN", {1, true}},          {"TRUCK", {1.2f, false}},
        {"TURKEY", {1.1f, false}},     {"UFO", {1.5f, false}},        {"UNICORN", {1.3f, false}},
        {"WINDSURF", {1.5f, false}},   {"XYLOPHONE", {0.9f, true}},   {"YACHT", {1.3f, false}},
        {"YOGI", {1.3f, false}},       {"ZEBRA", {1.1f, false}},
    };
    return table;
}

// Makes seven paths, one for each colour. Folder Jelly1 with prefix JELLY1 gives
// LettersWrappers/Jelly1/JELLY1_BLUE_CONTROL first and the YELLOW one last.
std::vector<std::string> Colours(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> paths;
    for (const char* colour : {"BLUE", "GREEN", "ORANGE", "PINK", "RED", "VIOLET", "YELLOW"})
        paths.push_back("LettersWrappers/" + folder + "/" + prefix + "_" + colour + "_CONTROL");
    return paths;
}

// Gives the slot that a wrapper type has both in the list inside PathsOf and in the paths member.
// The two must keep this order, or a type would silently get another type's wrappers.
std::size_t IndexOf(WrapperTypes type) {
    switch (type) {
        case WrapperTypes::Lollipop: return 0;
        case WrapperTypes::Jelly: return 1;
        case WrapperTypes::Jelly2: return 2;
        case WrapperTypes::Bubble: return 3;
        case WrapperTypes::Cloud: return 4;
        case WrapperTypes::Lollipop2: return 5;
        case WrapperTypes::Nothing: break;
    }
    // Nothing ends up here, as would a value outside the enumeration, so the result stays within 0
    // to 6 and fits the seven slots.
    return 6;
}

}  // namespace

// The entries stand in the order of IndexOf, and the folder names do not always match the type:
// Lollipop, slot 0, uses folder Lollipop2, and Lollipop2, slot 5, uses folder Lollipop. The list
// is built on the first call and lives on, so the returned reference stays valid.
const std::vector<std::string>& SwimAndCatchInfo::PathsOf(WrapperTypes type) {
    static const std::array<std::vector<std::string>, 7> all{
        Colours("Lollipop2", "LOLLIPOP2"),
        Colours("Jelly1", "JELLY1"),
        Colours("Jelly2", "JELLY2"),
        std::vector<std::string>{
            "LettersWrappers/Bubble/BUBBLE_BLUE2_CONTROL", "LettersWrappers/Bubble/BUBBLE_BLUE_CONTROL",
            "LettersWrappers/Bubble/BUBBLE_GREEN_CONTROL", "LettersWrappers/Bubble/BUBBLE_ORANGE_CONTROL",
            "LettersWrappers/Bubble/BUBBLE_PINK_CONTROL", "LettersWrappers/Bubble/BUBBLE_RED_CONTROL",
            "LettersWrappers/Bubble/BUBBLE_VIOLET_CONTROL", "LettersWrappers/Bubble/BUBBLE_YELLOW_CONTROL"},
        std::vector<std::string>{"LettersWrappers/Cloud/BODY3_CLOUD1_CONTROL",
                                 "LettersWrappers/Cloud/BODY3_CLOUD2_CONTROL"},
        Colours("Lollipop", "LOLLIPOP1"),
        Colours("Jelly3", "JELLY3"),
    };
    return all[IndexOf(type)];
}

// Needs a main camera in the scene, since the sizes are read from it once; a later change of the
// camera does not reach them.
SwimAndCatchInfo::SwimAndCatchInfo(std::shared_ptr<MinigameSceneParameters> sceneParameters) {
    LineLength = 7;
    wrappersConverter = {
        {"CANDY", WrapperTypes::Lollipop}, {"BALLOON", WrapperTypes::Bubble}, {"CLOUD", WrapperTypes::Cloud}};
    SceneParameters = sceneParameters;
    const Ref<Camera> camera = Camera::Main();
    // A throw here leaves the bootstrap without level data and systems, a state that its callbacks
    // check for.
    if (!camera) throw InvalidOperationError("The swim-and-catch scene has no main camera");
    CameraThirdPartSize = camera->orthographicSize * 1.5f;
    CameraCenter = camera->transform->Position().y;
    // With an orthographic size of 500 the line above gives 750, and this gives about 326.
    FirstDistance = CameraThirdPartSize / 2.3f;
    pool = std::make_unique<SeededSymbolPool>(Alphabet, CurrentLetter(), kWrongLetters);
    IsVerticalMode = CheckVerticality(GetCharacterData(CurrentCharacterName()).EnglishName);
    // Names all seven types so that no slot of paths stays empty. A new type has to be added here,
    // in IndexOf and in PathsOf, and the slot count has to grow with it.
    for (WrapperTypes type : {WrapperTypes::Lollipop, WrapperTypes::Jelly, WrapperTypes::Jelly2, WrapperTypes::Bubble,
                              WrapperTypes::Cloud, WrapperTypes::Lollipop2, WrapperTypes::Nothing})
        paths[IndexOf(type)] = PathsOf(type);
}

// A name for which the converter returns an empty string counts as not vertical.
bool SwimAndCatchInfo::CheckVerticality(const NamesConverter& converter, const std::string& englishName) {
    const std::string old = converter.GetOld(englishName);
    return !old.empty() && VerticalOldNames().contains(old);
}

std::string SwimAndCatchInfo::GetWrongLetter() const { return pool->Wrong(); }

// An unknown name gives default names rather than an error, so the caller has to cope with clips
// that are not there.
CharacterAnimNames SwimAndCatchInfo::AnimNamesOfEnglishName(const std::string& englishName) {
    const auto found = AnimTable().find(englishName);
    return found == AnimTable().end() ? CharacterAnimNames{} : found->second;
}

// Goes through the character data because the table knows only English names, which the given name
// need not be.
CharacterAnimNames SwimAndCatchInfo::GetAnimName(const std::string& characterName) const {
    return AnimNamesOfEnglishName(GetCharacterData(characterName).EnglishName);
}

// Returns the factor and the sign for x. BIRD(Clone) becomes BIRD and gives 1 and -1; CAT gives
// 1.15 and 1; a name without a row gives 1 and 1.
std::pair<float, int> SwimAndCatchInfo::ScaleOfName(const std::string& objectName) {
    std::string name = objectName;
    // Instantiated objects carry this suffix of seven characters, and with it no name would match
    // a key.
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    name = Text::Trim(name);
    const auto found = ScaleTable().find(name);
    if (found == ScaleTable().end()) return {1.f, 1};
    return {found->second.factor, found->second.mirrored ? -1 : 1};
}

// The row is chosen by the name of the scene object, so renaming that object changes the
// character's size.
Vector3 SwimAndCatchInfo::GetScale(const Ref<Transform>& character) const {
    const auto [factor, mirror] = ScaleOfName(character->sceneObject->name);
    return AdoptScale(mirror, character, factor);
}

// Fits the character to the common height and keeps its proportions. With a height of 900, factor
// 1.3 and mirror -1, s is 450 / 900 * 1.3 = 0.65 and the result is (-0.65, 0.65, 1). The height is
// the one the character has in the world now, so a second call after resizing gives another
// result: at 450 tall, factor 1 gives just 1.
Vector3 SwimAndCatchInfo::AdoptScale(int mirror, const Ref<Transform>& character, float factor) const {
    const float height = GetBoundsAll(character).Size().y;
    // A character without measurable renderers has height 0; the factor alone then serves as the
    // scale and the division is avoided.
    const float s = height > 0 ? kCharacterHeight / height * factor : factor;
    return {s * static_cast<float>(mirror), s, 1};
}

// Starts with an empty box at the transform's position, so that point always lies inside the
// result, even when the drawn parts are all to one side of it. If no renderer counts, the box
// keeps its zero size, which AdoptScale handles.
Bounds SwimAndCatchInfo::GetBoundsAll(const Ref<Transform>& transform) const {
    Bounds box(transform->Position(), {});
    for (const Ref<Renderer>& renderer : transform->GetComponentsInChildren<Renderer>(true)) {
        const Bounds bounds = renderer->WorldBounds();
        // Leaves out renderers that cover an area of 1 or less, so that tiny or flat parts do not
        // stretch the box: 20 by 0.04 covers 0.8 and is skipped, however long it is.
        if (bounds.Size().x * bounds.Size().y > 1.0f) box = Add(box, bounds);
    }
    return box;
}

// The smallest box around both: heights from 0 to 10 and from -5 to 4 join to -5 to 10.
Bounds SwimAndCatchInfo::Add(const Bounds& a, const Bounds& b) {
    return Bounds::MinMax(Vector3::Min(a.Min(), b.Min()), Vector3::Max(a.Max(), b.Max()));
}

// Picks the wrapper by the level's environment: BALLOON gives Bubble. Parameters of another kind,
// or an environment that the map lacks, give Lollipop. With the map as the constructor fills it,
// only Lollipop, Bubble and Cloud can result.
WrapperTypes SwimAndCatchInfo::GetWrapperType() const {
    const auto minigame = std::dynamic_pointer_cast<MinigameSceneParameters>(SceneParameters);
    if (!minigame) return WrapperTypes::Lollipop;
    const auto found = wrappersConverter.find(minigame->Environment);
    return found == wrappersConverter.end() ? WrapperTypes::Lollipop : found->second;
}

// Draws again on each call, so a caller that needs the same wrapper twice must keep the path.
std::string SwimAndCatchInfo::GetWrapperPath() const { return GetWrapperPath(GetWrapperType()); }

std::string SwimAndCatchInfo::GetWrapperPath(WrapperTypes type) const {
    const std::vector<std::string>& kind = paths[IndexOf(type)];
    // The upper bound has to be exclusive, since the size itself is no valid index: Cloud has two
    // paths, so the draw must be 0 or 1. The list must not be empty.
    return kind[static_cast<std::size_t>(Random::Range(0, static_cast<int>(kind.size())))];
}

// The table applies only on screens wider than 2 to 1. WINDSURF at 2400 by 1080, about 2.22,
// starts at y -300, but at 1920 by 1080, about 1.78, at the common -500. Without a camera the
// common position is used too.
Vector3 VerticalSpawnPosition::GetSpawnPositionForCharacter(const std::string& name) {
    static const std::map<std::string, Vector3, std::less<>> table{{"WINDSURF", {0, -300, -3000}}};
    const Ref<Camera> camera = Camera::Main();
    const auto found = table.find(name);
    if (camera && camera->Aspect() > 2.0f && found != table.end()) return found->second;
    return {0, -500, -3000};
}

// Paired with OldNames by position: index 14 is OWL here and FILIN there. Both lists hold 26
// names, and an insertion, removal or move in one must be repeated in the other.
const std::vector<std::string>& CharactersNamingService::NewNames() {
    static const std::vector<std::string> names{
        "AIRPLANE", "BIRD",   "CAT",  "DOG",   "ELEPHANT", "FROG",       "GIRAFFE", "HEN",       "IRON",
        "JAGUAR",   "KOALA",  "LION", "MOUSE", "NEST",     "OWL",        "PIG",     "QUEEN BEE", "RABBIT",
        "SUN",      "TURTLE", "UFO",  "VAN",   "WHALE",    "X-RAY FISH", "YACHT",   "ZEBRA"};
    return names;
}

const std::vector<std::string>& CharactersNamingService::OldNames() {
    static const std::vector<std::string> names{
        "AIRPLANE", "BIRD",      "KOSHKA", "SHCHENOK", "ELEPHANT", "LYAGUSHKA", "GIRAFFE", "HEN",      "IRON",
        "JAGUAR",   "KOALA",     "LION",   "MYSHKA",   "NEST",     "FILIN",     "SVINKA",  "QUEENBEE", "ZAYAC",
        "SUN",      "CHEREPAHA", "UFO",    "VAN",      "WHALE",    "XRAYFISH",  "YAHTA",   "ZEBRA"};
    return names;
}

namespace {

// Finds the name in one list and returns the entry at the same position in the other. An unknown
// name is logged and comes back unchanged, so the caller cannot tell it from a name spelt alike in
// both lists, such as KOALA.
std::string Convert(const std::vector<std::string>& from, const std::vector<std::string>& to, const std::string& name) {
    const auto found = std::ranges::find(from, name);
    if (found == from.end()) {
        CustomDebug::LogError("new Name is not present in array or aut of range!");
        return name;
    }
    // The index is not checked against the second list, which must therefore be at least as long
    // as the first.
    const std::string& result = to[static_cast<std::size_t>(found - from.begin())];
    CustomDebug::Log(name + " -> " + result);
    return result;
}

}  // namespace

std::string CharactersNamingService::OldName(const std::string& newName) const {
    return Convert(NewNames(), OldNames(), newName);
}

// The reverse of OldName: FILIN gives OWL. No name occurs twice in either list, so a listed name
// survives the trip there and back.
std::string CharactersNamingService::NewName(const std::string& oldName) const {
    return Convert(OldNames(), NewNames(), oldName);
}

// The screen entity has to exist by the time this runs; without it the mode is not set, and
// nothing here tries again later.
void SwimCatchSettingsSystem::Initialize() {
    if (GameEntity* screen = game_.screenEntity()) screen->isSwimCatchVerticalMode(info_.IsVerticalMode);
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
