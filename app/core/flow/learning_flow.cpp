/*
 * Maps the learning flow's JSON files to nested structs and back, builds the paths of the shipped
 * flows, and searches a main path for the characters in its games. The `Describe` functions tell
 * the serializer which key belongs to which member, and loading and saving both depend on them.
 * The path functions take the language from the globals manager unless the caller names one. The
 * checker loads one flow when it is made and answers from that copy: characters come from the
 * games, games from the elements, elements from the levels.
 */
#include "app/core/flow/learning_flow.h"

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kFlowFolder = "GameFlow/";

std::string LanguageName(TolvaneAppUILang language) { return std::string(EnumName(language)); }

}  // namespace

// The quoted names are the keys in the files, so a changed name no longer matches the flows
// already written.
void LearningMinigame::Describe(Type<LearningMinigame>& type) {
    type.Field("MinigameName", &LearningMinigame::MinigameName)
        .Field("MinigameIndex", &LearningMinigame::MinigameIndex);
}

void LearningElement::Describe(Type<LearningElement>& type) {
    type.Field("ElementId", &LearningElement::ElementId)
        .Field("ElementName", &LearningElement::ElementName)
        .Field("ElementMinigames", &LearningElement::ElementMinigames);
}

void LearningLevel::Describe(Type<LearningLevel>& type) {
    type.Field("LearningLevelName", &LearningLevel::LearningLevelName)
        .Field("LearningElements", &LearningLevel::LearningElements);
}

void LearningFlowContainer::Describe(Type<LearningFlowContainer>& type) {
    type.Field("LearningLevels", &LearningFlowContainer::LearningLevels);
}

void LearningElementsContainer::Describe(Type<LearningElementsContainer>& type) {
    type.Field("LearningElements", &LearningElementsContainer::LearningElements);
}

std::optional<LearningFlowContainer> LearningFlowContainer::Load(const std::string& path) {
    // A file that cannot be read counts as empty text, which gives none instead of an exception.
    const std::string text = Files::ReadText(path).value_or("");
    Log::Info(text);
    return DataJson::Deserialize<LearningFlowContainer>(text, path);
}

std::optional<LearningFlowContainer> LearningFlowContainer::LoadFromText(std::string_view text) {
    return DataJson::Deserialize<LearningFlowContainer>(text);
}

void LearningFlowContainer::Save(const std::string& path) const {
    const std::string text = DataJson::Serialize(*this, true);
    Log::Info(text);
    // Nothing is returned, so the caller learns of a failed write only through the exception.
    if (!Files::Save(path, text)) throw IoError("Could not write " + path);
}

// Copies the elements, so the result does not depend on the container's lifetime. The borders
// between levels are lost: with levels of 3 and 2 elements, the second level starts at position 3.
std::vector<LearningElement> LearningFlowContainer::Elements() const {
    std::vector<LearningElement> elements;
    for (const LearningLevel& level : LearningLevels) {
        elements.insert(elements.end(), level.LearningElements.begin(), level.LearningElements.end());
    }
    return elements;
}

std::optional<LearningElementsContainer> LearningElementsContainer::Load(const std::string& path) {
    return DataJson::Deserialize<LearningElementsContainer>(Files::ReadText(path).value_or(""), path);
}

void LearningElementsContainer::Save(const std::string& path) const {
    const std::string text = DataJson::Serialize(*this);
    Log::Info(text);
    if (!Files::Save(path, text)) throw IoError("Could not write " + path);
}

namespace LearningFlowPaths {

std::string MainPath() {
    // Without settings the edition with drawing is used. The test must come first, as it keeps the
    // settings from being asked for when there are none.
    const bool withDrawing = !App::HasQuorvaneSettings() || App::QuorvaneSettings().modulesSettings.DrawABC;
    return MainPath(QuorvaneGlobalsManager::GetCurrentLaunguage(true), withDrawing);
}

std::string MainPath(TolvaneAppUILang language, bool withDrawing) {
    // Chinese learns the English letters and words.
    if (language == TolvaneAppUILang::zh) language = TolvaneAppUILang::en;
    // For zh without drawing, the relative path is
    // "GameFlow/MainPath/WithoutDrawABC/en_LearningFlow.json".
    return DataPathStringExtension::CreatePath(std::string(kFlowFolder) + "MainPath/" +
                                               (withDrawing ? "Default/" : "WithoutDrawABC/") + LanguageName(language) +
                                               "_LearningFlow.json");
}

std::string Theme(std::string_view theme) {
    return DataPathStringExtension::CreatePath(std::string(kFlowFolder) + "Themes/" + std::string(theme) + "/" +
                                               LanguageName(QuorvaneGlobalsManager::GetCurrentLaunguage(true)) +
                                               "_LearningFlow.json");
}

}  // namespace LearningFlowPaths

// Looks at the edition with drawing, whatever the app's settings say. A missing file leaves an
// empty flow, so the queries find nothing, while malformed text throws from here.
GameFlowCharactersChecker::GameFlowCharactersChecker(TolvaneAppUILang language)
    : learningFlowContainer(
          LearningFlowContainer::Load(LearningFlowPaths::MainPath(language, true)).value_or(LearningFlowContainer{})) {}

std::vector<LearningMinigame> GameFlowCharactersChecker::GetAllMiniGames(EditorMinigameName name) const {
    // Only the start of the name is compared, because parameters may follow it: "Boxes:p=Cat" is
    // found for `Boxes`.
    const std::string prefix = EnumName(name);
    std::vector<LearningMinigame> found;
    for (const LearningElement& element : learningFlowContainer.Elements()) {
        for (const LearningMinigame& minigame : element.ElementMinigames) {
            if (minigame.MinigameName.starts_with(prefix)) found.push_back(minigame);
        }
    }
    return found;
}

// From "Boxes:a=Sea;p=Cat" the part after the colon is split into "a=Sea" and "p=Cat", and the
// result is "Cat". The first part that starts with p decides. A name without a colon or without
// such a part gives none, but a p part without an equals sign gives an empty string.
std::optional<std::string> GameFlowCharactersChecker::GetCharacterFromMiniGame(std::string_view miniGameName) {
    const std::size_t colon = miniGameName.find(':');
    if (colon == miniGameName.npos) return std::nullopt;
    for (const std::string& part : Text::Split(miniGameName.substr(colon + 1), ";")) {
        if (part.starts_with('p')) {
            const std::size_t equals = part.find('=');
            return equals == part.npos ? std::string() : part.substr(equals + 1);
        }
    }
    return std::nullopt;
}

std::vector<std::string> GameFlowCharactersChecker::GetCharactersNamesUsedInMiniGame(EditorMinigameName name) const {
    std::vector<std::string> names;
    for (const LearningMinigame& minigame : GetAllMiniGames(name)) {
        const std::optional<std::string> character = GetCharacterFromMiniGame(minigame.MinigameName);
        // The linear search keeps the order of first appearance, which a sorted set would lose.
        if (character && std::ranges::find(names, *character) == names.end()) names.push_back(*character);
    }
    return names;
}

}  // namespace Zelk::Quorvane
