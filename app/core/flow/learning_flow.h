#pragma once

// What the app teaches and in which order: levels of elements, each a row of games. docs/data.md has the files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

struct LearningMinigame {
    /// "Game", or "Game:p=CHARACTER;a=ENVIRONMENT;t=TYPE".
    std::string MinigameName;
    /// Counted from 0 over the whole flow.
    int MinigameIndex = 0;

    static void Describe(Type<LearningMinigame>& type);
};

struct LearningElement {
    /// Counted from 0 over the whole flow.
    int ElementId = 0;
    /// A letter, a family or a word; or a name with "123" in it for the numbers.
    std::string ElementName;
    std::vector<LearningMinigame> ElementMinigames;

    static void Describe(Type<LearningElement>& type);
};

struct LearningLevel {
    std::string LearningLevelName;
    std::vector<LearningElement> LearningElements;

    static void Describe(Type<LearningLevel>& type);
};

struct LearningFlowContainer {
    std::vector<LearningLevel> LearningLevels;

    static void Describe(Type<LearningFlowContainer>& type);

    /// A missing file and empty text give none; malformed text throws `FormatError`.
    static std::optional<LearningFlowContainer> Load(const std::string& path);
    static std::optional<LearningFlowContainer> LoadFromText(std::string_view text);
    void Save(const std::string& path) const;

    /// Those of all levels, in order.
    std::vector<LearningElement> Elements() const;
};

/// A bare list of elements, for authoring.
struct LearningElementsContainer {
    std::vector<LearningElement> LearningElements;

    static void Describe(Type<LearningElementsContainer>& type);

    static std::optional<LearningElementsContainer> Load(const std::string& path);
    void Save(const std::string& path) const;
};

/// The full paths of the shipped flows.
namespace LearningFlowPaths {

/// In the app's language and edition.
std::string MainPath();
std::string MainPath(TolvaneAppUILang language, bool withDrawing);
/// "Alphabet" or "Words", in the app's language.
std::string Theme(std::string_view theme);

}  // namespace LearningFlowPaths

enum class EditorMinigameName { Boxes, HideAndSeek, SwimCatch, ABC, Drellic };

/// For authoring: which characters the main path of a language uses.
class GameFlowCharactersChecker {
public:
    explicit GameFlowCharactersChecker(TolvaneAppUILang language);

    std::vector<LearningMinigame> GetAllMiniGames(EditorMinigameName name) const;
    static std::optional<std::string> GetCharacterFromMiniGame(std::string_view miniGameName);
    /// Each once, in the order of first appearance.
    std::vector<std::string> GetCharactersNamesUsedInMiniGame(EditorMinigameName name) const;

private:
    LearningFlowContainer learningFlowContainer;
};

}  // namespace Zelk::Quorvane
