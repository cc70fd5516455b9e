/*
 * Records which letters of the alphabet the child has learned, in a file for each language.
 * Nothing is kept in memory: marking a letter loads the file, changes the one unit and writes the
 * whole list back. When there is no usable file, the list is made from the letter collection and
 * the islands of the learning flow, and saved at once.
 */
#include "app/core/language/alphabet_system.h"

#include <fmt/format.h>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_file.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_resources.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane::AlphabetSystemManager {
namespace {

// The plus sign is how .NET names a nested type. LoadProgressFile compares the stored root with
// this name, so it has to match the files already saved.
constexpr std::string_view kContainer =
    "Mechanisms.AlphabetSystem.Scripts.AlphabetSystemManager+AlphabetLearningFlowContainer";
constexpr std::string_view kUnit =
    "Mechanisms.AlphabetSystem.Scripts.AlphabetSystemManager+AlphabetLearningFlowContainer+AlphabetLearnedUnit";
constexpr ProgressFile::Primitives kPrimitives = {{"LearningValue", Nrbf::PrimitiveType::Boolean}};

std::filesystem::path ProgressPath() {
    TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    // Chinese learns the English letters.
    if (language == TolvaneAppUILang::zh) language = TolvaneAppUILang::en;
    // English has its prefix here as well, giving "en_alphabet_progress.sav".
    return Files::ProfileFolder() / (Text::ToLower(EnumName(language)) + "_alphabet_progress.sav");
}

Nrbf::Value ToStored(const AlphabetLearningFlowContainer& container) {
    const Nrbf::TypeName unitType = ProgressFile::AppType(std::string(kUnit));
    std::vector<Nrbf::Value> units;
    for (const auto& unit : container.LearningLetters) {
        units.push_back(
            Nrbf::Value::Record(unitType, {{"LetterName", unit.LetterName}, {"LearningValue", unit.LearningValue}}));
    }
    return Nrbf::Value::Record(ProgressFile::AppType(std::string(kContainer)),
                               {{"LearningLetters", Nrbf::Value::List(unitType, std::move(units))}});
}

// Checks the type of each unit but not that of the root, which LoadProgressFile has checked before
// calling. A null list reads as no letters.
AlphabetLearningFlowContainer FromStored(const Nrbf::Value& root) {
    AlphabetLearningFlowContainer container;
    const Nrbf::Value& letters = root["LearningLetters"];
    for (const Nrbf::Value& unit : letters.IsNull() ? std::vector<Nrbf::Value>() : letters.Items()) {
        ProgressFile::RequireType(unit, kUnit);
        container.LearningLetters.push_back({unit["LetterName"].AsString(), unit["LearningValue"].AsBool()});
    }
    return container;
}

}  // namespace

// The order of the collection becomes the order of the units in a new file. Without a collection
// the alphabet is empty.
std::vector<std::string> GetAlphabet() {
    std::vector<std::string> alphabet;
    if (const auto collection = QrvResources::GetCachedLetterCollection()) {
        for (const Letter& letter : collection->Letters) alphabet.push_back(letter.LetterName);
    }
    return alphabet;
}

void CheckLetterLearned(std::string_view letterName) {
    // Lets single letters through and ignores longer text: "A" is marked, "CAT" is not.
    if (Text::Length(letterName) < 2) SetLetterLearned(letterName);
}

void SetLetterLearned(std::string_view letterName) {
    std::optional<AlphabetLearningFlowContainer> container = LoadProgressFile();
    if (!container) return;
    // Both sides are put in upper case, so "a" marks the unit "A". A letter that is not in the
    // list changes nothing and writes nothing.
    const std::string wanted = Text::ToUpper(letterName);
    for (auto& unit : container->LearningLetters) {
        if (Text::ToUpper(unit.LetterName) != wanted) continue;
        unit.LearningValue = true;
        SaveProgressFile(*container);
        for (const auto& each : container->LearningLetters) {
            Log::Info(fmt::format("{} ; learned status = {}", each.LetterName, each.LearningValue ? "True" : "False"));
        }
        return;
    }
}

std::optional<AlphabetLearningFlowContainer> LoadProgressFile() {
    const std::filesystem::path path = ProgressPath();
    std::optional<AlphabetLearningFlowContainer> container;
    bool otherKind = false;
    const bool read = ProgressFile::Read(path, kPrimitives, [&](const Nrbf::Value& root) {
        // A record of another type is only flagged, and no container is built from it.
        if (root.IsRecord() && root.Type().name != kContainer) {
            otherKind = true;
            return;
        }
        ProgressFile::RequireType(root, kContainer);
        container = FromStored(root);
    });
    // Has to come before the check of read, so that a file of another kind is never replaced by a
    // new list. SetLetterLearned and DebugLearnedLetters both stop when they get no container.
    if (otherKind) return std::nullopt;
    // A missing file, and a damaged one that has been set aside, are made from the learning flow.
    if (!read) return CreateAlphabetLearningFlowContainer();
    return container;
}

void SaveProgressFile(const AlphabetLearningFlowContainer& container) {
    ProgressFile::Write(ProgressPath(), ToStored(container));
    Log::Info(Files::ProfileFolder().string());
}

AlphabetLearningFlowContainer CreateAlphabetLearningFlowContainer() {
    std::vector<std::pair<std::string, bool>> learned;
    for (const GameFlowIslandInfo& island : GameFlow::GetFlowInfo().islandsInfo) {
        // Only islands that teach a single character count; those with longer elements or none are
        // passed over.
        if (Text::Length(island.islandLearningElement) != 1) continue;
        // An island that appears twice counts as learned if either is.
        const auto found =
            std::ranges::find(learned, island.islandLearningElement, &std::pair<std::string, bool>::first);
        if (found == learned.end()) {
            learned.emplace_back(island.islandLearningElement, island.learned);
        } else {
            // With "A" learned on one island and not on another, the letter ends up learned,
            // whichever comes first.
            found->second = found->second || island.learned;
        }
    }
    AlphabetLearningFlowContainer container;
    // The alphabet decides which letters are listed: one without an island is entered as not
    // learned, and an island's letter outside the alphabet is dropped. Unlike in SetLetterLearned,
    // the case of the letters must match here.
    for (const std::string& letter : GetAlphabet()) {
        const auto found = std::ranges::find(learned, letter, &std::pair<std::string, bool>::first);
        container.LearningLetters.push_back({letter, found != learned.end() && found->second});
    }
    SaveProgressFile(container);
    return container;
}

void DebugLearnedLetters() {
    // Loading may itself create and save the file, so even this listing can write to the profile
    // folder.
    const std::optional<AlphabetLearningFlowContainer> container = LoadProgressFile();
    if (!container) return;
    for (const auto& unit : container->LearningLetters) {
        Log::Info(fmt::format("{} ; learned status = {}", unit.LetterName, unit.LearningValue ? "True" : "False"));
    }
}

}  // namespace Zelk::Quorvane::AlphabetSystemManager
