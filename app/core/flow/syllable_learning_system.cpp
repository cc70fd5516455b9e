/*
 * Follows the child through the syllable families, with a single container in memory backed by a
 * single file. LoadProgressFile fills that container once, from the file or else from the English
 * syllable data, and later calls answer from memory. Changes are made on a copy and handed to
 * SaveProgressFile, which writes the file and then replaces the container in memory. The questions
 * about families and syllables read that container and return copies.
 */
#include "app/core/flow/syllable_learning_system.h"

#include <fmt/format.h>

#include "app/core/flow/progress_file.h"
#include "app/core/language/random/random_element.h"
#include "app/core/language/syllables.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

// This name and the next are stored in the file and checked on reading, so changing either would
// make FromStored refuse files already saved.
constexpr std::string_view kContainer = "Mechanisms.SyllableSystem.Scripts.SyllableLearningFlowContainer";
constexpr std::string_view kFamily = "Mechanisms.SyllableSystem.Scripts.SyllableFamily";
constexpr std::string_view kFileName = "syllables_progress.sav";
constexpr float kLearned = 100;  // per cent

constexpr ProgressFile::Primitives kPrimitives = {{"CurrentLearningIndex", Nrbf::PrimitiveType::Int32},
                                                  {"SyllableFamilyProgress", Nrbf::PrimitiveType::Single}};

std::filesystem::path ProgressPath() { return Files::ProfileFolder() / kFileName; }

// A stored null list counts as empty. The result is returned by value, which keeps it alive for
// the loops that run straight over it.
std::vector<Nrbf::Value> ItemsOrNone(const Nrbf::Value& value) {
    return value.IsNull() ? std::vector<Nrbf::Value>() : value.Items();
}

// The one container in memory, empty until the first load or save. As a static inside a function
// it is built at first use.
std::optional<SyllableLearningFlowContainer>& Cached() {
    static std::optional<SyllableLearningFlowContainer> container;
    return container;
}

// Serves both the const container in memory and the copy being changed, giving a const or a plain
// pointer to match. The name must match exactly, and null means there is no such family. The
// pointer lasts only while the container's list is left alone.
template <class Container>
auto* FindFamily(Container& container, std::string_view familyValue) {
    const auto found = std::ranges::find(container.SyllableFamilies, familyValue, &SyllableFamily::SyllableFamilyValue);
    return found == container.SyllableFamilies.end() ? nullptr : &*found;
}

// The reference points into the container in memory, and the next SaveProgressFile replaces its
// families. Callers copy what they need and don't keep it.
const SyllableFamily& RequireFamily(std::string_view familyValue) {
    const SyllableFamily* family = FindFamily(SyllableLearningSystem::LoadProgressFile(), familyValue);
    if (!family) throw KeyNotFoundError("There is no syllable family " + std::string(familyValue));
    return *family;
}

}  // namespace

SyllableLearningFlowContainer SyllableLearningFlowContainer::FromStored(const Nrbf::Value& root) {
    ProgressFile::RequireType(root, kContainer);
    SyllableLearningFlowContainer container;
    for (const Nrbf::Value& stored : ItemsOrNone(root["SyllableFamilies"])) {
        ProgressFile::RequireType(stored, kFamily);
        SyllableFamily& family = container.SyllableFamilies.emplace_back();
        family.SyllableFamilyValue = stored["SyllableFamilyValue"].AsString();
        for (const Nrbf::Value& syllable : ItemsOrNone(stored["Syllables"]))
            family.Syllables.push_back(syllable.AsString());
        // Taken as stored, without a check against the number of syllables;
        // GetCurrentSyllableFromFamily checks it when it is used.
        family.CurrentLearningIndex = stored["CurrentLearningIndex"].AsInt32();
        family.SyllableFamilyProgress = stored["SyllableFamilyProgress"].AsFloat();
    }
    return container;
}

// The member names here must stay the same as those FromStored looks up.
Nrbf::Value SyllableLearningFlowContainer::ToStored() const {
    const Nrbf::TypeName familyType = ProgressFile::AppType(std::string(kFamily));
    std::vector<Nrbf::Value> families;
    for (const SyllableFamily& family : SyllableFamilies) {
        std::vector<Nrbf::Value> syllables(family.Syllables.begin(), family.Syllables.end());
        families.push_back(
            Nrbf::Value::Record(familyType, {{"SyllableFamilyValue", family.SyllableFamilyValue},
                                             {"Syllables", Nrbf::Value::List(Nrbf::StringType(), std::move(syllables))},
                                             {"CurrentLearningIndex", family.CurrentLearningIndex},
                                             {"SyllableFamilyProgress", family.SyllableFamilyProgress}}));
    }
    return Nrbf::Value::Record(ProgressFile::AppType(std::string(kContainer)),
                               {{"SyllableFamilies", Nrbf::Value::List(familyType, std::move(families))}});
}

namespace SyllableLearningSystem {

const SyllableLearningFlowContainer& LoadProgressFile() {
    // Once filled, the container in memory is the answer, and later changes to the file from
    // elsewhere are not seen.
    if (Cached()) return *Cached();
    // A damaged file has been set aside by the read; the child starts the families again.
    std::optional<SyllableLearningFlowContainer> read =
        ProgressFile::Read<SyllableLearningFlowContainer>(ProgressPath(), kPrimitives);
    // The new container is saved on the way, which also puts it in memory, so the reference
    // returned stays good after this call.
    if (!read) return CreateSyllablesFlowContainer();
    Cached() = std::move(*read);
    return *Cached();
}

void SaveProgressFile(SyllableLearningFlowContainer container) {
    // The write comes first: the move below empties the container, and if writing throws, memory
    // keeps the former progress.
    ProgressFile::Write(ProgressPath(), container.ToStored());
    Log::Info(Files::ProfileFolder().string());
    Cached() = std::move(container);
}

std::optional<SyllableContainer> GetSyllableContainer() {
    return SyllableContainer::Load(DataPathStringExtension::CreatePath("Syllables/en_Syllables.json"));
}

const SyllableLearningFlowContainer& CreateSyllablesFlowContainer() {
    const std::optional<SyllableContainer> data = GetSyllableContainer();
    SyllableLearningFlowContainer container;
    // Without syllable data the progress is an empty list, and it is saved as such.
    for (const Syllable& family : data ? data->SyllableFamilies : std::vector<Syllable>()) {
        // The values are worked out before the family is added, so empty() is true for the first
        // one only. That family starts at 1 per cent, which counts as started, and
        // GetUnlearnedFamily picks it at once; the others start at 0.
        container.SyllableFamilies.push_back(
            {.SyllableFamilyValue = family.SyllableFamilyValue,
             .Syllables = family.Syllables,
             .CurrentLearningIndex = 0,
             .SyllableFamilyProgress = container.SyllableFamilies.empty() ? 1.f : 0.f});
    }
    SaveProgressFile(std::move(container));
    return *Cached();
}

void ClearSyllableProgress() { CreateSyllablesFlowContainer(); }

// Draws from all families, whether started, finished or untouched.
std::string GetRandomFamily() {
    const auto& families = LoadProgressFile().SyllableFamilies;
    return RandomElement::Random(families, 1).front().SyllableFamilyValue;
}

// Takes the first family strictly between 0 and 100 in stored order. Progress of 100, 40 and 0
// gives the second family; 100, 100 and 0 gives one of the first two at random; 0 and 0 gives
// either. Without any families the result is an empty string.
std::string GetUnlearnedFamily() {
    const auto& families = LoadProgressFile().SyllableFamilies;
    for (const SyllableFamily& family : families) {
        if (family.SyllableFamilyProgress > 0 && family.SyllableFamilyProgress < kLearned)
            return family.SyllableFamilyValue;
    }
    std::vector<std::string> started;
    // Reached only when no family is under way, so those collected here are the finished ones.
    for (const SyllableFamily& family : families) {
        if (family.SyllableFamilyProgress > 0) started.push_back(family.SyllableFamilyValue);
    }
    // A file in which no family has been started offers them all.
    if (started.empty()) {
        for (const SyllableFamily& family : families) started.push_back(family.SyllableFamilyValue);
    }
    if (started.empty()) return {};
    std::string chosen = RandomElement::Random(started);
    Log::Info(chosen);
    return chosen;
}

std::string GetCurrentSyllableFromFamily(const std::string& familyValue) {
    const SyllableFamily& family = RequireFamily(familyValue);
    // The index comes from the file and may not fit the list. A family without syllables also ends
    // here, since index 0 is already past its end.
    if (family.CurrentLearningIndex < 0 ||
        static_cast<std::size_t>(family.CurrentLearningIndex) >= family.Syllables.size()) {
        throw KeyNotFoundError("The family " + familyValue + " has no syllable " +
                               std::to_string(family.CurrentLearningIndex));
    }
    return family.Syllables[static_cast<std::size_t>(family.CurrentLearningIndex)];
}

std::vector<std::string> GetSyllablesFromCurrentFamily(const std::string& familyValue) {
    return RequireFamily(familyValue).Syllables;
}

std::string GetSyllableRange(const SyllableFamily& syllableFamily) {
    // A family with a single word gives that word twice, as in "CAT-CAT".
    if (syllableFamily.Syllables.empty()) return "-";
    return syllableFamily.Syllables.front() + "-" + syllableFamily.Syllables.back();
}

void MarkCurrentSyllableAsLearned(const std::string& familyValue) {
    // A copy, since the container in memory is const; nothing changes for others until the save at
    // the end.
    SyllableLearningFlowContainer container = LoadProgressFile();
    SyllableFamily* family = FindFamily(container, familyValue);
    // Leaves before anything is written. The check for syllables also keeps the count that is
    // divided by below from being 0.
    if (!family || family->Syllables.empty()) return;
    const float before = family->SyllableFamilyProgress;
    const int count = static_cast<int>(family->Syllables.size());
    // With 3 words the index goes 0, 1, 2 and back to 0, and progress after each step is about
    // 33.3, 66.7 and 100.
    family->CurrentLearningIndex = family->CurrentLearningIndex + 1 < count ? family->CurrentLearningIndex + 1 : 0;
    // A finished family stays at 100 while its index goes round again for practice.
    if (before < kLearned) {
        // Index 0 after the step means the last word was passed. Setting kLearned itself there
        // avoids a rounded product that might fall just short of 100. A family of one word is
        // finished by its first step.
        family->SyllableFamilyProgress =
            family->CurrentLearningIndex == 0
                ? kLearned
                : kLearned / static_cast<float>(count) * static_cast<float>(family->CurrentLearningIndex);
    }
    Log::Info(fmt::format("{} LEARNING SYLLABLE INDEX {}", family->CurrentLearningIndex, count));
    SaveProgressFile(std::move(container));
}

}  // namespace SyllableLearningSystem
}  // namespace Zelk::Quorvane
