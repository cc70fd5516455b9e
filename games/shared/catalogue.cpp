/*
 * Looks up syllable levels in a catalogue that is loaded once, and deals out random sets of their
 * syllables. Each lookup goes through the English entry, then finds a level by its syllable or by
 * its number. Numbers count the levels that have a syllable, while the lines of syllables and
 * cabins keep the empty ones too, so a position in those lines is not a level number. Random sets
 * come from RandomLevelSyllablesFilter, whose state is static: PrepareInfoToUse must run before
 * GetFreshLetters, and callers share one history.
 */
#include "games/shared/catalogue.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr const char* kNotFull =
    "Package of syllables for game isn`t full! Need to resolve it in SyllablesData: add new syllables to base list.";

/// The syllables of a level's line, split at each space as the catalogue writes them: two spaces give an empty one.
std::vector<std::string> Words(const std::string& line) { return Text::Split(line, ' '); }

}  // namespace

// The path is built from the enum's own name, so renaming a cabin changes which resource is asked
// for. The two promotion cabins have names of their own, and any other value logs an error and
// gives an empty path.
std::string ResourcesData::GetPathToCabin(cabins typeOfCabin) {
    const int value = static_cast<int>(typeOfCabin);
    if (value >= 0 && value <= static_cast<int>(cabins::HELICOPTER)) return EnumName(typeOfCabin) + "_VAGON_CONTROL";
    if (typeOfCabin >= cabins::STAR_LEVEL1 && typeOfCabin <= cabins::STAR_LEVEL5)
        return EnumName(typeOfCabin) + "_CONTROL";
    if (typeOfCabin == cabins::CROSS_PROMO_1) return "CROSS_PLACE1_CONTROL";
    if (typeOfCabin == cabins::CROSS_PROMO_2) return "CROSS_PLACE2_CONTROL";
    Log::Error("No cabin assigned to this method.");
    return {};
}

void LangLevels::levels::Describe(Type<levels>& type) {
    type.Field("name", &levels::name)
        .Field("typeOfCabin", &levels::typeOfCabin)
        .Field("syllableInCabin", &levels::syllableInCabin)
        .Field("syllables", &levels::syllables)
        .Field("boardText", &levels::boardText)
        .Field("family", &levels::family);
}

void LangLevels::Describe(Type<LangLevels>& type) {
    type.Field("name", &LangLevels::name).Field("lang", &LangLevels::lang).Field("levelList", &LangLevels::levelList);
}

std::vector<std::string> LangLevels::GetAllSyllablesForLevel() const {
    std::vector<std::string> all;
    for (const levels& level : levelList) all.push_back(level.syllableInCabin);
    return all;
}

std::vector<ResourcesData::cabins> LangLevels::GetAllCabinsForLevel() const {
    std::vector<ResourcesData::cabins> all;
    for (const levels& level : levelList) all.push_back(level.typeOfCabin);
    return all;
}

// Numbers the levels for PlayableLevel and CountOfLevels. With the syllables "ba", "" and "da" in
// the list, level 1 is "da", although it stands third.
std::vector<LangLevels::levels> LangLevels::GetAllLevelsOfSyllables() const {
    std::vector<levels> playable;
    for (const levels& level : levelList) {
        if (!level.syllableInCabin.empty()) playable.push_back(level);
    }
    return playable;
}

void SyllablesData::Describe(Type<SyllablesData>& type) {
    type.Field("_syllablesList", &SyllablesData::_syllablesList)
        .Field("levelsByLanguage", &SyllablesData::levelsByLanguage);
}

std::shared_ptr<SyllablesData> SyllablesData::instance() {
    // A failed load leaves the pointer empty and throws, so the next call tries to load again.
    if (!_instance) _instance = Resources::Load<SyllablesData>(assetName);
    if (!_instance) throw KeyNotFoundError(std::string("There is no ") + assetName + " among the resources");
    return _instance;
}

const LangLevels& SyllablesData::English() const {
    const auto found = std::ranges::find(levelsByLanguage, TolvaneAppUILang::en, &LangLevels::lang);
    if (found == levelsByLanguage.end()) throw KeyNotFoundError("The syllable levels have no English entry");
    return *found;
}

// The first level with the syllable wins if several share it. The reference points into the
// catalogue and is good for as long as that entry stays there.
const LangLevels::levels& SyllablesData::LevelOf(const std::string& syllableInCabin) const {
    const auto& all = English().levelList;
    const auto found = std::ranges::find(all, syllableInCabin, &LangLevels::levels::syllableInCabin);
    if (found == all.end()) throw KeyNotFoundError("No syllable level has the syllable " + syllableInCabin);
    return *found;
}

// Returns a copy because the filtered list is local and a reference into it would dangle. Valid
// numbers run from 0 to CountOfLevels() - 1.
LangLevels::levels SyllablesData::PlayableLevel(int cabinLevel) const {
    const std::vector<LangLevels::levels> playable = English().GetAllLevelsOfSyllables();
    if (cabinLevel < 0 || cabinLevel >= static_cast<int>(playable.size()))
        throw RangeError("There is no syllable level " + std::to_string(cabinLevel));
    return playable[static_cast<std::size_t>(cabinLevel)];
}

std::vector<std::string> SyllablesData::GetLineOfSyllablesByLang() const { return English().GetAllSyllablesForLevel(); }

std::vector<ResourcesData::cabins> SyllablesData::GetLineOfCabinsByLang() const {
    return English().GetAllCabinsForLevel();
}

int SyllablesData::CountOfLevels() const { return static_cast<int>(English().GetAllLevelsOfSyllables().size()); }

std::vector<std::string> SyllablesData::GetSetOfSyllables(const std::string& syllableInCabin) const {
    return Words(LevelOf(syllableInCabin).syllables);
}

std::vector<std::string> SyllablesData::GetSetOfSyllablesWithRandomFilter(int cabinLevel, int syllablesCount) const {
    RandomLevelSyllablesFilter::PrepareInfoToUse(PlayableLevel(cabinLevel).syllables);
    return RandomLevelSyllablesFilter::GetFreshLetters(syllablesCount);
}

std::string SyllablesData::GetBoardTextOfLevel(const std::string& syllableInCabin) const {
    return LevelOf(syllableInCabin).boardText;
}
std::string SyllablesData::GetBoardTextOfLevel(int cabinLevel) const { return PlayableLevel(cabinLevel).boardText; }
std::string SyllablesData::GetFamilyTextOfLevel(const std::string& syllableInCabin) const {
    return LevelOf(syllableInCabin).family;
}
std::string SyllablesData::GetFamilyTextOfLevel(int cabinLevel) const { return PlayableLevel(cabinLevel).family; }
std::string SyllablesData::GetBaseSyllableOfLevel(int cabinLevel) const {
    return PlayableLevel(cabinLevel).syllableInCabin;
}

// The history is tied to the text of the line: asking again for the same line keeps it, while
// going to another level and back starts it afresh.
void RandomLevelSyllablesFilter::PrepareInfoToUse(const std::string& baseSyllables) {
    if (baseSyllables != _baseSyllablesLine) ResetLevelFilter(baseSyllables);
}

void RandomLevelSyllablesFilter::ResetLevelFilter(const std::string& baseSyllables) {
    _baseSyllablesLine = baseSyllables;
    _fullSyllablesList = Words(baseSyllables);
    _oldUsed.clear();
}

// Deals syllables not yet used before repeating any from earlier calls. With five syllables and
// two asked for each time, the first two calls give four different ones; the third gives the fifth
// and the oldest used one, and then the history is emptied.
std::vector<std::string> RandomLevelSyllablesFilter::GetFreshLetters(int syllablesCount) {
    // Shuffles in place from the back: each position swaps with a random one at or before it, so
    // all orders are equally likely.
    for (std::size_t i = _fullSyllablesList.size(); i > 1; --i)
        std::swap(_fullSyllablesList[i - 1],
                  _fullSyllablesList[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)))]);
    // With four syllables taken in pairs, the history is full after two calls, and the third may
    // choose from all four again.
    if (_oldUsed.size() >= _fullSyllablesList.size()) _oldUsed.clear();

    std::vector<std::string> taken;
    for (const std::string& syllable : _fullSyllablesList) {
        if (static_cast<int>(taken.size()) == syllablesCount) break;
        // The check looks at earlier calls, not at this one, so a syllable written twice in the
        // line can be taken twice.
        if (std::ranges::find(_oldUsed, syllable) == _oldUsed.end()) taken.push_back(syllable);
    }
    std::vector<std::string> reused;
    while (static_cast<int>(taken.size() + reused.size()) < syllablesCount) {
        // Reached when the level has fewer syllables than were asked for: three syllables and a
        // count of four throw, whatever was used before.
        if (_oldUsed.empty()) throw InvalidOperationError(kNotFull);
        // The history grows at its end, so its front is the syllable that has gone unused the
        // longest.
        reused.push_back(_oldUsed.front());
        _oldUsed.erase(_oldUsed.begin());
    }
    // Recorded after the reuse above, so that a fresh syllable of this call cannot be drawn a
    // second time as a reused one.
    for (const std::string& syllable : taken) {
        if (std::ranges::find(_oldUsed, syllable) == _oldUsed.end()) _oldUsed.push_back(syllable);
    }
    // A reuse means that the round is complete. The next call may therefore repeat syllables given
    // in this one.
    if (!reused.empty()) _oldUsed.clear();
    taken.insert(taken.end(), reused.begin(), reused.end());
    return taken;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
