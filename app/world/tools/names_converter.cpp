/*
 * Looks up a character's older name in a fixed table by its newer one. The match is exact, and a
 * miss is reported through the log and through the returned text, not by an exception or an empty
 * string.
 */
#include "app/world/tools/names_converter.h"

#include <algorithm>

#include "app/world/tools/custom_debug.h"

namespace Zelk::Quorvane {
namespace {

struct NamePair {
    std::string_view oldName;
    std::string_view newName;
};

// The search goes by the new name and takes the first match, so each new name should stand here
// once. Old names may repeat: RHINO and RHINOCEROS both give NOSOROG, which is why the table
// cannot simply be read backwards. Names that did not change, such as COW, need their entry too,
// or they would count as unknown. Spaces and hyphens matter: WATER LILY is found, WATER_LILY is
// not.
constexpr NamePair kOldAndNewNames[] = {
    {"AKULA", "SHARK"},
    {"BABOCHKA", "BUTTERFLY"},
    {"VERTOLYOT", "HELICOPTER"},
    {"GRUZOVIK", "TRUCK"},
    {"DINOZAVR", "DINOSAUR"},
    {"ENOT", "RACCOON"},
    {"EZZ", "HEDGEHOG"},
    {"ZHUK", "BUG"},
    {"ZAYAC", "RABBIT"},
    {"INDYK", "TURKEY"},
    {"IGUANA", "IGUANA"},
    {"YOG", "YOGI"},
    {"KOSHKA", "CAT"},
    {"LYAGUSHKA", "FROG"},
    {"MASHINKA", "CAR"},
    {"NOSOROG", "RHINO"},
    {"NOSOROG", "RHINOCEROS"},
    {"OVECHKA", "SHEEP"},
    {"PAROVOZ", "TRAIN"},
    {"PAROVOZ", "LOCOMOTIVE"},
    {"RAKETA", "ROCKET"},
    {"SVINKA", "PIG"},
    {"TUCHKA", "CLOUD"},
    {"ULITKA", "SNAIL"},
    {"FILIN", "OWL"},
    {"HOMYAK", "HAMSTER"},
    {"CVETOK", "FLOWER"},
    {"CHEREPAHA", "TURTLE"},
    {"SHMEL", "BUMBLEBEE"},
    {"SHCHENOK", "PUPPY"},
    {"PODJOMNIY_KRAN", "CRANE"},
    {"MYSHKA", "MOUSE"},
    {"LOSS", "ELK"},
    {"EXCAVATOR", "EXCAVATOR"},
    {"YULA", "WHIRLIGIG"},
    {"YAHTA", "YACHT"},
    {"AIRPLANE", "AIRPLANE"},
    {"CATERPILAR", "CATERPILLAR"},
    {"COW", "COW"},
    {"GIRAFFE", "GIRAFFE"},
    {"HEN", "HEN"},
    {"INDEEC", "INDIAN"},
    {"JELLYFISH", "JELLYFISH"},
    {"KITTEN", "KITTEN"},
    {"LADYBUG", "LADYBUG"},
    {"NEST", "NEST"},
    {"QUEENBEE", "QUEEN BEE"},
    {"QUEENBEE", "BEE"},
    {"UFO", "UFO"},
    {"VAN", "VAN"},
    {"WHALE", "WHALE"},
    {"XRAYFISH", "X-RAY FISH"},
    {"ZEBRA", "ZEBRA"},
    {"APPLE", "APPLES"},
    {"BIRD", "BIRD"},
    {"BULL", "BULL"},
    {"CLOWN", "CLOWN"},
    {"ELEPHANT", "ELEPHANT"},
    {"FAN", "FAN"},
    {"JAGUAR", "JAGUAR"},
    {"OSTRICH", "OSTRICH"},
    {"PARROT", "PARROT"},
    {"SUN", "SUN"},
    {"XYLOPHONE", "XYLOPHONE"},
    {"BEAR", "BEAR"},
    {"CHEESE", "CHEESE"},
    {"DOLPHIN", "DOLPHIN"},
    {"DONKEY", "DONKEY"},
    {"DRAGONFLY", "DRAGONFLY"},
    {"DUCK", "DUCK"},
    {"FOOTBALL", "BALL"},
    {"FOX", "FOX"},
    {"HAMBURGER", "HAMBURGER"},
    {"IRON", "IRON"},
    {"KOALA", "KOALA"},
    {"LION", "LION"},
    {"LOBSTER", "LOBSTER"},
    {"MOON", "MOON"},
    {"GRIB", "MUSHROOM"},
    {"NINEPINS", "PINS"},
    {"PICTURE", "PICTURE"},
    {"STRAWBERRY", "STRAWBERRY"},
    {"UMBRELLA", "UMBRELLA"},
    {"UNICORN", "UNICORN"},
    {"WATER_LILY", "WATER LILY"},
    {"WINDSURF", "WINDSURF"},
    {"CHICKEN", "CHICK"},
    {"WAGON", "WAGON"},
};

// Serves both as the log message and as the result of a failed lookup, so a caller that must
// notice a miss has to compare with this text.
constexpr std::string_view kUnknownName = "new Name is not present in array or aut of range!";

}  // namespace

std::string NamesConverter::GetOld(std::string_view newName) const {
    // DOG has no entry of its own and shares the puppy's: DOG becomes PUPPY, which gives SHCHENOK.
    // This changes only the local view, not the caller's string.
    if (newName == "DOG") newName = "PUPPY";
    const auto pair = std::ranges::find(kOldAndNewNames, newName, &NamePair::newName);
    if (pair != std::end(kOldAndNewNames)) return std::string(pair->oldName);
    CustomDebug::LogError(kUnknownName);
    return std::string(kUnknownName);
}

}  // namespace Zelk::Quorvane
