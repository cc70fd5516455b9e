#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The letters of the current language, and which of them the child has learned. That lives only in a file for each
/// language, which every operation reads afresh.
namespace Zelk::Quorvane::AlphabetSystemManager {

struct AlphabetLearningFlowContainer {
    struct AlphabetLearnedUnit {
        std::string LetterName;
        bool LearningValue = false;

        bool operator==(const AlphabetLearnedUnit&) const = default;
    };

    /// In alphabet order.
    std::vector<AlphabetLearnedUnit> LearningLetters;
};

std::vector<std::string> GetAlphabet();

/// Marks a letter as learned, and ignores syllables and words.
void CheckLetterLearned(std::string_view letterName);
/// In any case. A letter of another alphabet changes nothing.
void SetLetterLearned(std::string_view letterName);

/// A missing file is made first, and so is a damaged one, after it has been set aside. None if the file holds a record
/// of another kind.
std::optional<AlphabetLearningFlowContainer> LoadProgressFile();
inline std::optional<AlphabetLearningFlowContainer> GetAlphabetLearningProgress() { return LoadProgressFile(); }
void SaveProgressFile(const AlphabetLearningFlowContainer& container);
/// Starts the file over from the letter islands of the learning flow.
AlphabetLearningFlowContainer CreateAlphabetLearningFlowContainer();

void DebugLearnedLetters();

}  // namespace Zelk::Quorvane::AlphabetSystemManager
