#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/language/syllables.h"
#include "engine/base/nrbf/nrbf.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// A family of words ("AT": CAT, HAT, BAT) and how far the child is in it.
struct SyllableFamily {
    std::string SyllableFamilyValue;
    std::vector<std::string> Syllables;
    int CurrentLearningIndex = 0;
    /// Per cent: above 0 once started, 100 once every word has been learned.
    float SyllableFamilyProgress = 0;

    bool operator==(const SyllableFamily&) const = default;
};

struct SyllableLearningFlowContainer {
    std::vector<SyllableFamily> SyllableFamilies;

    /// Throws `FormatError` for a tree of any other shape.
    static SyllableLearningFlowContainer FromStored(const Nrbf::Value& root);
    Nrbf::Value ToStored() const;

    bool operator==(const SyllableLearningFlowContainer&) const = default;
};

/// The child's way through the families, in one file for all languages. A family that must exist and does not throws
/// `KeyNotFoundError`.
namespace SyllableLearningSystem {

/// The English syllable data, from which the progress starts.
std::optional<SyllableContainer> GetSyllableContainer();
/// The progress, read once. A missing or damaged file is made anew from the English syllable data.
const SyllableLearningFlowContainer& LoadProgressFile();
void SaveProgressFile(SyllableLearningFlowContainer container);
const SyllableLearningFlowContainer& CreateSyllablesFlowContainer();
void ClearSyllableProgress();

std::string GetRandomFamily();
/// The first one that is under way, or else any that has been started.
std::string GetUnlearnedFamily();

std::string GetCurrentSyllableFromFamily(const std::string& familyValue);
std::vector<std::string> GetSyllablesFromCurrentFamily(const std::string& familyValue);
/// "CAT-BAT".
std::string GetSyllableRange(const SyllableFamily& syllableFamily);
/// Moves the family on to its next word, and after the last to the first. An unknown family changes nothing.
void MarkCurrentSyllableAsLearned(const std::string& familyValue);

}  // namespace SyllableLearningSystem
}  // namespace Zelk::Quorvane
