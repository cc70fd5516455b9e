/*
 * Gives one spelling to text that would otherwise be repeated as literals. Each constant is a view
 * of a string literal, which lives as long as the program, so a view may be kept without copying
 * its text. Being `inline`, each is one object however many sources include it. Comparison of
 * views goes by length and content, so case, spaces and underscores all count. The two nested
 * namespaces reuse many identifiers, some with different text, so it matters which one a name is
 * taken from.
 */
#pragma once

#include <string_view>

/// Names of objects, tags, messages and characters that several games use.
namespace Zelk::Quorvane::StringConstants {

// Seven characters, with the brackets and without a space before them. Taken off the end of
// "FOX(Clone)", it leaves "FOX".
inline constexpr std::string_view clonePrefix = "(Clone)";

inline constexpr std::string_view letterControl = "LetterControl";
// Five names joined by slashes, from LETTER down to TELO. The second repeats the text of
// `body_Control` and the fourth that of `telo_Control`, but the path is one literal, so a change
// to either constant has to be made here by hand too.
inline constexpr std::string_view teloControlPath = "LETTER/BODY_CONTROL/BODY/TELO_CONTROL/TELO";

inline constexpr std::string_view body_Control = "BODY_CONTROL";
inline constexpr std::string_view telo_Control = "TELO_CONTROL";
inline constexpr std::string_view letter_Contour = "LETTER_CONTOUR";
inline constexpr std::string_view tablichkaControl = "TABLICHKA_CONTROL";
// The common ending of `body_Control`, `telo_Control` and `tablichkaControl`, but not of
// `letterControl`, which has no underscore and is in mixed case. Without these eight characters
// "BODY_CONTROL" is "BODY".
inline constexpr std::string_view control = "_CONTROL";
// Ends in an underscore, so that a name can follow directly. Two views cannot be joined with `+`:
// make a `std::string` of the first and append the second.
inline constexpr std::string_view podstavka = "PODSTAVKA_";
inline constexpr std::string_view podveska = "PODVESKA_";
// The underscore belongs to the text, and only the A and the M are capitals, unlike the upper-case
// names above.
inline constexpr std::string_view alphaMap = "_AlphaMap";

// The text cannot be told from the identifier here, whereas the three tags below are their
// identifiers without the ending "Tag".
inline constexpr std::string_view SceneGoTag = "SceneParent";
inline constexpr std::string_view CharacterTag = "Character";
inline constexpr std::string_view PlatformTag = "Platform";
inline constexpr std::string_view HangerTag = "Hanger";

// The text leaves out the "Event" of the identifier, as in the three fades that follow.
// `levelTypeEvent` and `beforeSceneLoadEvent` keep it, so the text has to be read from the
// constant and not worked out from its name.
inline constexpr std::string_view blackFadeUpEvent = "BlackFadeUp";
inline constexpr std::string_view blackFadeDownEvent = "BlackFadeDown";
inline constexpr std::string_view tileFadeUpEvent = "TileFadeUp";
inline constexpr std::string_view tileFadeDownEvent = "TileFadeDown";
inline constexpr std::string_view levelTypeEvent = "LevelTypeEvent";
// This text and the two below begin with a small letter, unlike the events above. A sender or
// listener that writes "BeforeSceneLoadEvent" by hand would not match it.
inline constexpr std::string_view beforeSceneLoadEvent = "beforeSceneLoadEvent";
inline constexpr std::string_view onManualOpen = "onManualOpen";
inline constexpr std::string_view onManualClose = "onManualClose";

inline constexpr std::string_view currentLang = "CurrentLang";

// Has no leading slash and no file extension. The folder PREFABS is in capitals and the others in
// mixed case, which matters wherever paths are compared exactly.
inline constexpr std::string_view handHelperHintParticlePath = "PREFABS/MiniGames/SwimCatchGame/NeededLetterHint";

/// As older animation states and lists spell them; `NamesConverter` pairs them with the present ones.
namespace OldCharacterNames {
// From here to `LOSS`, `IGUANA` is the only text that also occurs among the new names. The others
// have to be translated before they are compared with a new name.
inline constexpr std::string_view AKULA = "AKULA";
inline constexpr std::string_view BABOCHKA = "BABOCHKA";
inline constexpr std::string_view VERTOLYOT = "VERTOLYOT";
inline constexpr std::string_view GRUZOVIK = "GRUZOVIK";
inline constexpr std::string_view DINOZAVR = "DINOZAVR";
inline constexpr std::string_view ENOT = "ENOT";
inline constexpr std::string_view EZZ = "EZZ";
inline constexpr std::string_view ZHUK = "ZHUK";
inline constexpr std::string_view ZAYAC = "ZAYAC";
inline constexpr std::string_view INDYK = "INDYK";
// Equal to the new name, so a comparison cannot tell which of the two lists it came from.
inline constexpr std::string_view IGUANA = "IGUANA";
// The new list has "YOGI", which begins with this text. Compare whole names: a test of the
// beginning alone would take one for the other.
inline constexpr std::string_view YOG = "YOG";
inline constexpr std::string_view KOSHKA = "KOSHKA";
inline constexpr std::string_view LYAGUSHKA = "LYAGUSHKA";
inline constexpr std::string_view MASHINKA = "MASHINKA";
inline constexpr std::string_view NOSOROG = "NOSOROG";
inline constexpr std::string_view OVECHKA = "OVECHKA";
inline constexpr std::string_view PAROVOZ = "PAROVOZ";
inline constexpr std::string_view RAKETA = "RAKETA";
inline constexpr std::string_view SVINKA = "SVINKA";
inline constexpr std::string_view TUCHKA = "TUCHKA";
inline constexpr std::string_view ULITKA = "ULITKA";
inline constexpr std::string_view FILIN = "FILIN";
inline constexpr std::string_view HOMYAK = "HOMYAK";
inline constexpr std::string_view CVETOK = "CVETOK";
inline constexpr std::string_view CHEREPAHA = "CHEREPAHA";
inline constexpr std::string_view SHMEL = "SHMEL";
inline constexpr std::string_view SHCHENOK = "SHCHENOK";
inline constexpr std::string_view PODJOMNIY_KRAN = "PODJOMNIY_KRAN";
inline constexpr std::string_view MYSHKA = "MYSHKA";
inline constexpr std::string_view LOSS = "LOSS";
// From here on most texts are the same in both lists. Those that differ are easy to overlook,
// among them "YAHTA", "INDEEC", "FOOTBALL", "GRIB" and "NINEPINS".
inline constexpr std::string_view EXCAVATOR = "EXCAVATOR";
inline constexpr std::string_view YULA = "YULA";
inline constexpr std::string_view YAHTA = "YAHTA";
inline constexpr std::string_view AIRPLANE = "AIRPLANE";
// The text has one L where the identifier and the new name have two. It has to stay so to match
// data with the old spelling.
inline constexpr std::string_view CATERPILLAR = "CATERPILAR";
inline constexpr std::string_view COW = "COW";
inline constexpr std::string_view GIRAFFE = "GIRAFFE";
inline constexpr std::string_view HEN = "HEN";
inline constexpr std::string_view INDEEC = "INDEEC";
inline constexpr std::string_view JELLYFISH = "JELLYFISH";
inline constexpr std::string_view KITTEN = "KITTEN";
inline constexpr std::string_view LADYBUG = "LADYBUG";
inline constexpr std::string_view NEST = "NEST";
// One word here, two words with a space in the new list, and an underscore in the identifier
// alone.
inline constexpr std::string_view QUEEN_BEE = "QUEENBEE";
inline constexpr std::string_view UFO = "UFO";
inline constexpr std::string_view VAN = "VAN";
inline constexpr std::string_view WHALE = "WHALE";
inline constexpr std::string_view XRAYFISH = "XRAYFISH";
inline constexpr std::string_view ZEBRA = "ZEBRA";
// Singular, while the constant of the same identifier in `NewCharacterNames` holds "APPLES".
// Taking the wrong namespace compiles and simply fails to match.
inline constexpr std::string_view APPLE = "APPLE";
inline constexpr std::string_view BIRD = "BIRD";
inline constexpr std::string_view BULL = "BULL";
inline constexpr std::string_view CLOWN = "CLOWN";
inline constexpr std::string_view ELEPHANT = "ELEPHANT";
inline constexpr std::string_view FAN = "FAN";
inline constexpr std::string_view JAGUAR = "JAGUAR";
inline constexpr std::string_view OSTRICH = "OSTRICH";
inline constexpr std::string_view PARROT = "PARROT";
inline constexpr std::string_view SUN = "SUN";
inline constexpr std::string_view XYLOPHONE = "XYLOPHONE";
inline constexpr std::string_view BEAR = "BEAR";
inline constexpr std::string_view CHEESE = "CHEESE";
inline constexpr std::string_view DOLPHIN = "DOLPHIN";
inline constexpr std::string_view DONKEY = "DONKEY";
inline constexpr std::string_view DRAGONFLY = "DRAGONFLY";
inline constexpr std::string_view DUCK = "DUCK";
inline constexpr std::string_view FOOTBALL = "FOOTBALL";
inline constexpr std::string_view FOX = "FOX";
inline constexpr std::string_view HAMBURGER = "HAMBURGER";
inline constexpr std::string_view IRON = "IRON";
inline constexpr std::string_view KOALA = "KOALA";
inline constexpr std::string_view LION = "LION";
inline constexpr std::string_view LOBSTER = "LOBSTER";
inline constexpr std::string_view MOON = "MOON";
inline constexpr std::string_view GRIB = "GRIB";
inline constexpr std::string_view NINEPINS = "NINEPINS";
inline constexpr std::string_view PICTURE = "PICTURE";
inline constexpr std::string_view STRAWBERRY = "STRAWBERRY";
inline constexpr std::string_view UMBRELLA = "UMBRELLA";
inline constexpr std::string_view UNICORN = "UNICORN";
// Has an underscore where the new name has a space, so the two are not equal although their
// identifiers are.
inline constexpr std::string_view WATER_LILY = "WATER_LILY";
inline constexpr std::string_view WINDSURF = "WINDSURF";
// Begins with the whole of the new name "CHICK", so here too only a comparison of whole names
// tells them apart.
inline constexpr std::string_view CHICKEN = "CHICKEN";
inline constexpr std::string_view WAGON = "WAGON";
}  // namespace OldCharacterNames

/// The English names of the characters.
namespace NewCharacterNames {
inline constexpr std::string_view AIRPLANE = "AIRPLANE";
// Plural in the text only. The old list has "APPLE" under the same identifier.
inline constexpr std::string_view APPLE = "APPLES";
inline constexpr std::string_view BALL = "BALL";
inline constexpr std::string_view BEAR = "BEAR";
inline constexpr std::string_view BIRD = "BIRD";
inline constexpr std::string_view BUTTERFLY = "BUTTERFLY";
// Also the ending of "LADYBUG", which is a separate name, so a search for this text inside another
// finds both.
inline constexpr std::string_view BUG = "BUG";
inline constexpr std::string_view BULL = "BULL";
inline constexpr std::string_view BUMBLEBEE = "BUMBLEBEE";
inline constexpr std::string_view CAR = "CAR";
// Also the beginning of "CATERPILLAR", and separate from "KITTEN", which has its own constant.
inline constexpr std::string_view CAT = "CAT";
inline constexpr std::string_view CATERPILLAR = "CATERPILLAR";
inline constexpr std::string_view CHEESE = "CHEESE";
inline constexpr std::string_view CHICK = "CHICK";
inline constexpr std::string_view CLOUD = "CLOUD";
inline constexpr std::string_view CLOWN = "CLOWN";
inline constexpr std::string_view COW = "COW";
inline constexpr std::string_view CRANE = "CRANE";
inline constexpr std::string_view DINOSAUR = "DINOSAUR";
inline constexpr std::string_view DOG = "DOG";
inline constexpr std::string_view DOLPHIN = "DOLPHIN";
inline constexpr std::string_view DONKEY = "DONKEY";
inline constexpr std::string_view DRAGONFLY = "DRAGONFLY";
inline constexpr std::string_view DUCK = "DUCK";
inline constexpr std::string_view ELEPHANT = "ELEPHANT";
inline constexpr std::string_view ELK = "ELK";
inline constexpr std::string_view EXCAVATOR = "EXCAVATOR";
inline constexpr std::string_view FAN = "FAN";
inline constexpr std::string_view FLOWER = "FLOWER";
inline constexpr std::string_view FOX = "FOX";
inline constexpr std::string_view FROG = "FROG";
inline constexpr std::string_view GIRAFFE = "GIRAFFE";
inline constexpr std::string_view HAMBURGER = "HAMBURGER";
inline constexpr std::string_view HAMSTER = "HAMSTER";
inline constexpr std::string_view HEDGEHOG = "HEDGEHOG";
inline constexpr std::string_view HELICOPTER = "HELICOPTER";
inline constexpr std::string_view HEN = "HEN";
inline constexpr std::string_view IGUANA = "IGUANA";
inline constexpr std::string_view INDIAN = "INDIAN";
inline constexpr std::string_view IRON = "IRON";
inline constexpr std::string_view JAGUAR = "JAGUAR";
inline constexpr std::string_view JELLYFISH = "JELLYFISH";
inline constexpr std::string_view KITTEN = "KITTEN";
inline constexpr std::string_view KOALA = "KOALA";
inline constexpr std::string_view LADYBUG = "LADYBUG";
inline constexpr std::string_view LION = "LION";
inline constexpr std::string_view LOBSTER = "LOBSTER";
inline constexpr std::string_view LOCOMOTIVE = "LOCOMOTIVE";
inline constexpr std::string_view MONKEY = "MONKEY";
inline constexpr std::string_view MOON = "MOON";
inline constexpr std::string_view MOUSE = "MOUSE";
inline constexpr std::string_view MUSHROOM = "MUSHROOM";
inline constexpr std::string_view NEST = "NEST";
inline constexpr std::string_view OSTRICH = "OSTRICH";
inline constexpr std::string_view OWL = "OWL";
inline constexpr std::string_view PARROT = "PARROT";
inline constexpr std::string_view PICTURE = "PICTURE";
inline constexpr std::string_view PIG = "PIG";
inline constexpr std::string_view PINS = "PINS";
inline constexpr std::string_view PUPPY = "PUPPY";
// Contains a space. Code that splits text at spaces would break it into "QUEEN" and "BEE", and the
// second is itself a name in this list.
inline constexpr std::string_view QUEEN_BEE = "QUEEN BEE";
inline constexpr std::string_view BEE = "BEE";
inline constexpr std::string_view RABBIT = "RABBIT";
inline constexpr std::string_view RACCOON = "RACCOON";
// A name of its own beside "RHINOCEROS", which begins with it. The two do not compare equal, so
// code that means both has to test for both.
inline constexpr std::string_view RHINO = "RHINO";
inline constexpr std::string_view RHINOCEROS = "RHINOCEROS";
inline constexpr std::string_view ROCKET = "ROCKET";
inline constexpr std::string_view SHARK = "SHARK";
inline constexpr std::string_view SHEEP = "SHEEP";
inline constexpr std::string_view SNAIL = "SNAIL";
inline constexpr std::string_view STRAWBERRY = "STRAWBERRY";
inline constexpr std::string_view SUN = "SUN";
inline constexpr std::string_view TRUCK = "TRUCK";
inline constexpr std::string_view TRAIN = "TRAIN";
inline constexpr std::string_view TURKEY = "TURKEY";
inline constexpr std::string_view TURTLE = "TURTLE";
inline constexpr std::string_view UFO = "UFO";
inline constexpr std::string_view UMBRELLA = "UMBRELLA";
inline constexpr std::string_view UNICORN = "UNICORN";
inline constexpr std::string_view VAN = "VAN";
inline constexpr std::string_view WAGON = "WAGON";
// With a space, not the underscore of the identifier, so it cannot be used unchanged where spaces
// are not allowed.
inline constexpr std::string_view WATER_LILY = "WATER LILY";
inline constexpr std::string_view WHALE = "WHALE";
inline constexpr std::string_view WHIRLIGIG = "WHIRLIGIG";
inline constexpr std::string_view WINDSURF = "WINDSURF";
// The only text in this list with a hyphen, and it has a space as well. The old list spells it
// "XRAYFISH" and names its constant `XRAYFISH`, so here even the identifiers differ.
inline constexpr std::string_view X_RAY_FISH = "X-RAY FISH";
inline constexpr std::string_view XYLOPHONE = "XYLOPHONE";
inline constexpr std::string_view YACHT = "YACHT";
inline constexpr std::string_view YOGI = "YOGI";
inline constexpr std::string_view ZEBRA = "ZEBRA";
}  // namespace NewCharacterNames

}  // namespace Zelk::Quorvane::StringConstants
