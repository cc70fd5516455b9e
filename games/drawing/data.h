#pragma once

// What the drawing game knows of its characters and letters, its voices, and small helpers of its scenes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class AudioClip;
}
namespace Zelk::ToolKit::StorageServices {
class DownloadingProgress;
}

namespace Zelk::Quorvane::Games::DudovovADU {

/// A character and a letter of an alphabet that belong together.
struct PersTriple;

/// A character template's own description.
class PersInfo final : public Behaviour {
public:
    /// Which character this is; the values of the stored data.
    enum class Pers {
        airplane = 0,
        apple = 1,
        bat = 2,
        bear = 3,
        bee = 4,
        berry = 5,
        bird = 6,
        bug = 7,
        bull = 8,
        butterfly = 9,
        car = 10,
        cat = 11,
        caterpillar = 12,
        cheese = 13,
        chicken = 14,
        christmasTree = 15,
        cloud = 16,
        clown = 17,
        cow = 18,
        crane = 19,
        crescent = 20,
        deer = 21,
        dinosaur = 22,
        dolphin = 23,
        donkey = 24,
        dragonfly = 25,
        duck = 26,
        elephant = 27,
        elk = 28,
        excavator = 29,
        filin = 30,
        flower = 31,
        fox = 32,
        frog = 33,
        ghost = 34,
        giraffe = 35,
        hamburger = 36,
        hamster = 37,
        hedgehog = 38,
        helicopter = 39,
        horse = 40,
        iceCream = 41,
        iguana = 42,
        figureI = 43,
        iron = 44,
        jaguar = 45,
        jellyfish = 46,
        kitten = 47,
        koala = 48,
        ladybug = 49,
        lily = 51,
        lion = 52,
        lobster = 53,
        locomotive = 54,
        monster = 55,
        mouse = 56,
        mushroom = 57,
        nest = 58,
        ninepins = 59,
        ostrich = 60,
        parrot = 61,
        penguin = 62,
        pig = 63,
        pumpkin = 64,
        puppy = 65,
        rabbit = 66,
        raccoon = 67,
        railwayCarriage = 68,
        rhinoceros = 69,
        rocket = 70,
        santa = 71,
        shark = 72,
        sheep = 50,
        skeleton = 73,
        snail = 74,
        snowflake = 75,
        snowman = 92,
        spider = 76,
        sun = 77,
        truck = 78,
        turkey = 79,
        turtle = 80,
        ufo = 81,
        umbrella = 82,
        unicorn = 83,
        van = 84,
        whale = 85,
        whirligig = 86,
        windsurf = 87,
        xylophone = 88,
        yacht = 89,
        yogi = 90,
        zebra = 91,
        owl = 93,
        beeAbc = 94,
        picture = 95
    };

    Pers pers = Pers::picture;
    std::string firstSoundInDraw;
    /// The triple that chose this character; set when the bootstrap makes it.
    std::shared_ptr<PersTriple> persTriple;
    int persTripleIndex = 0;

    static void Describe(Type<PersInfo>& type);
};

/// A letter picture's description.
class LetterInfo final : public Behaviour {
public:
    enum class LetterColorGroup { Blue = 0, Violet = 1, Green = 2, Orange = 3 };
    LetterColorGroup colorGroup = LetterColorGroup::Blue;
    /// Accents or other marks besides the letter's body, which a child must colour too.
    bool IsLetterWithAdditionalSymbols = false;
    static void Describe(Type<LetterInfo>& type);

    /// The group of a letter's colour, by its hue: reds, oranges and yellows are `Orange`, yellow-greens to greens
    /// `Green`, cyans to blues `Blue`, purples and pinks `Violet`.
    static LetterColorGroup ColorGroupOf(Color colour);
    /// Whether a letter carries a mark apart from its body, such as an accent, a tilde or a breve.
    static bool HasAdditionalSymbols(std::string_view letter);
};

struct PersTriple {
    /// The letter, as the scene parameters name the character by it.
    char16_t letter = 0;
    PersInfo::Pers pers = PersInfo::Pers::picture;
    /// The character's name in capitals, as the characters' art names it.
    std::string persName;
    /// The letter of the current language that the character stands for, as text.
    std::string shownLetter;
    /// The letter's plain picture, and the letter to colour.
    Ref<SceneObject> plain;
    Ref<SceneObject> deriv;
    Vector3 plainScale, plainPos, persScale, persPos;
};

/// Per language, its alphabet of letter-character triples.
class AlphabetsData {
public:
    static std::shared_ptr<AlphabetsData>& instance();

    void AddNewLanguage(TolvaneAppUILang language, std::vector<PersTriple> persArray);
    bool DeleteLanguage(TolvaneAppUILang language);
    /// Throws `KeyNotFoundError` for a language without an alphabet.
    const std::vector<PersTriple>& GetPersTripleLanguage(TolvaneAppUILang language) const;
    std::vector<TolvaneAppUILang> GetArrayLanguage() const;
    /// The first triple of the letter, case and all; throws `KeyNotFoundError` when there is none.
    const PersTriple& GetCharacter(TolvaneAppUILang language, char16_t letter) const;

    /// The game's alphabet of a language: every character of the drawing game's set, by the first letter of its English
    /// name, with the letter that its name begins with in that language.
    static std::vector<PersTriple> FromCharacters(TolvaneAppUILang language);

private:
    std::vector<std::pair<TolvaneAppUILang, std::vector<PersTriple>>> alphabets;
};

/// Each character's template.
class PersContainer {
public:
    static std::shared_ptr<PersContainer>& instance();
    /// Throws `KeyNotFoundError` for a character without a template.
    Ref<SceneObject> operator[](PersInfo::Pers pers) const;
    std::map<PersInfo::Pers, Ref<SceneObject>> persesContainer;
    /// The templates whose roots `persesContainer` holds, kept while it is: a handle keeps nothing alive.
    std::vector<std::shared_ptr<const Asset>> templates;
};

/// The character of a name in capitals, as the art names it.
PersInfo::Pers PersOfName(std::string_view englishName);

/// A stand-alone letter counter from A to Z.
namespace CurrentLeterCodeZaglyshka {
char16_t GetCurrentLetter();
}

/// The drawing game's voices: three collections for the current language, searched in order.
/// Each collection is a bundle named after the language, such as en_drawing_common: one already open, else the file of
/// that name in the shipped data's "zelk-quorvane/DrawABC/", else a download. The first use gathers them and follows
/// the app's language from then on.
namespace AudioBundle {
/// Makes the collections gathered by the latest load searchable, when their number has changed.
void UpdateBundle();
/// None for an empty or unknown name.
std::shared_ptr<AudioClip> GetAudioClip(std::string_view name);
/// Forgets the collections and gathers the current language's again: until `UpdateBundle`, nothing is found.
void LoadAssetBundle();
/// The latest download started, if any.
std::shared_ptr<Zelk::ToolKit::StorageServices::DownloadingProgress> DownloadingProgress();
}  // namespace AudioBundle

/// Helpers of the drawing scenes.
namespace SomeUtils {
/// Whether the character's saved paintings exist.
bool IsCharacterDrew(const Ref<SceneObject>& character);
/// The box of the object's renderers and those of its active children, each renderer's turn folded into its size.
Bounds GetObjectRenderersBoundsWithRotation(const Ref<SceneObject>& object);
/// The box round both; a box of no size gives way to the other.
Bounds AddBounces(const Bounds& a, const Bounds& b);
}  // namespace SomeUtils

}  // namespace Zelk::Quorvane::Games::DudovovADU
