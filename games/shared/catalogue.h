#pragma once

#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "engine/base/asset.h"
#include "engine/base/reflection.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The menu cabins of the syllable levels, and where their objects and the letters lie.
namespace ResourcesData {

enum class cabins {
    OCTOPUS,
    TEAPOT,
    CORN,
    BANANE,
    SWEET_YELLOW,
    SWEET_BLUE,
    FISH,
    BEE,
    CARROT,
    CAT,
    TURTLE,
    DOG,
    PIG,
    HIPPOPOTAMUS,
    BUS,
    CAR,
    BIRD,
    HELICOPTER,
    STAR_LEVEL1,
    STAR_LEVEL2,
    STAR_LEVEL3,
    STAR_LEVEL4,
    STAR_LEVEL5,
    CROSS_PROMO_1,
    CROSS_PROMO_2
};

inline constexpr const char* pathToLetters = "Characters.Letters/";
inline constexpr const char* pathToMenuCabins = "MainMenu.Cabins/";

/// The object of a cabin; empty, with an error logged, for a value that is none.
std::string GetPathToCabin(cabins typeOfCabin);

}  // namespace ResourcesData

/// The syllable levels of one language.
struct LangLevels {
    /// One level: its cabin, its base syllable, its syllables parted by spaces, its board's text and its family.
    struct levels {
        std::string name;
        ResourcesData::cabins typeOfCabin{};
        std::string syllableInCabin;
        std::string syllables;
        std::string boardText;
        std::string family;

        static void Describe(Type<levels>& type);
    };

    std::string name;
    TolvaneAppUILang lang{};
    std::vector<levels> levelList;

    std::vector<std::string> GetAllSyllablesForLevel() const;
    std::vector<ResourcesData::cabins> GetAllCabinsForLevel() const;
    /// Those with a base syllable.
    std::vector<levels> GetAllLevelsOfSyllables() const;

    static void Describe(Type<LangLevels>& type);
};

/// The catalogue of syllable levels, in the shipped resources. Its questions are answered from the English levels.
class SyllablesData final : public SettingsAsset {
public:
    static constexpr const char* parentFolderPath = "Assets/Resources";
    static constexpr const char* assetName = "SyllablesData";

    std::vector<std::string> _syllablesList;
    std::vector<LangLevels> levelsByLanguage;

    static void Describe(Type<SyllablesData>& type);
    /// Loaded on first use.
    static std::shared_ptr<SyllablesData> instance();

    const std::vector<std::string>& syllablesList() const { return _syllablesList; }
    std::vector<std::string> GetLineOfSyllablesByLang() const;
    std::vector<ResourcesData::cabins> GetLineOfCabinsByLang() const;
    int CountOfLevels() const;
    std::vector<std::string> GetSetOfSyllables(const std::string& syllableInCabin) const;
    /// So many of a playable level's syllables, none again before all have been given.
    std::vector<std::string> GetSetOfSyllablesWithRandomFilter(int cabinLevel, int syllablesCount) const;
    std::string GetBoardTextOfLevel(const std::string& syllableInCabin) const;
    std::string GetBoardTextOfLevel(int cabinLevel) const;
    std::string GetFamilyTextOfLevel(const std::string& syllableInCabin) const;
    std::string GetFamilyTextOfLevel(int cabinLevel) const;
    std::string GetBaseSyllableOfLevel(int cabinLevel) const;

private:
    const LangLevels& English() const;
    const LangLevels::levels& LevelOf(const std::string& syllableInCabin) const;
    LangLevels::levels PlayableLevel(int cabinLevel) const;

    static inline std::shared_ptr<SyllablesData> _instance;
};

/// Hands out a level's syllables without repeating one before the rest have been given; its memory lasts the run.
class RandomLevelSyllablesFilter {
public:
    static void PrepareInfoToUse(const std::string& baseSyllables);
    static void ResetLevelFilter(const std::string& baseSyllables);
    static std::vector<std::string> GetFreshLetters(int syllablesCount);

private:
    static inline std::optional<std::string> _baseSyllablesLine;
    static inline std::vector<std::string> _fullSyllablesList;
    static inline std::vector<std::string> _oldUsed;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
