/*
 * Keeps the child's progress through the main path and the themes, holding one container in memory
 * for the save file last met. Reading goes through LoadProgress, which at the first meeting with a
 * file also has ValidateGameFlow compare it with the learning flow. Where the two differ, a new
 * container is built and handed to Adopt, which writes it and makes it current. The path is worked
 * out anew at each use, so a change of language leads to another file. The final classes load in
 * their own constructors, because loading relies on their overrides.
 */
#include "app/core/flow/progress_stores.h"

#include "app/core/flow/progress_file.h"
#include "app/core/settings/globals_manager.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "toolkit/core/logging/color_logger.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kFileName = "progress.sav";

/// For writers that leave the members' types out.
constexpr ProgressFile::Primitives kPrimitives = {{"lastElementPlay", Nrbf::PrimitiveType::Int32},
                                                  {"currentLearningLevelIndex", Nrbf::PrimitiveType::Int32},
                                                  {"levelId", Nrbf::PrimitiveType::Int32},
                                                  {"minigameLocalIndex", Nrbf::PrimitiveType::Int32},
                                                  {"Locked", Nrbf::PrimitiveType::Boolean}};

/// Nothing for English, else "ru_".
std::string LanguagePrefix(bool mainPath) {
    const TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    // On the main path Chinese shares the English file without a prefix; in the themes it has a
    // file of its own.
    if (language == TolvaneAppUILang::en || (mainPath && language == TolvaneAppUILang::zh)) return {};
    return EnumName(language) + "_";
}

// Turns a flow that can't be loaded into an IoError, so callers always have a flow to work with.
LearningFlowContainer RequireFlow(const std::string& path) {
    std::optional<LearningFlowContainer> flow = LearningFlowContainer::Load(path);
    if (!flow) throw IoError("There is no learning flow " + path);
    return std::move(*flow);
}

}  // namespace

// Must not load here: during this constructor the virtual calls don't reach the derived classes,
// and GetLearningFlow is still pure.
UniversalThemesFlowProgress::UniversalThemesFlowProgress(std::string themeString, int unlockedMinigamesCount)
    : themeString(std::move(themeString)), unlockedMinigamesCount(unlockedMinigamesCount) {
    CreateDirectory();
}

void UniversalThemesFlowProgress::CreateDirectory() const {
    std::error_code ignored;
    // With an error code the call doesn't throw on a file system error, and a folder that is there
    // already counts as no error.
    std::filesystem::create_directories(Files::ProfileFolder() / themeString, ignored);
}

// For the theme "Words" in Russian this gives "Words/ru_progress.sav" under the profile folder.
std::filesystem::path UniversalThemesFlowProgress::PathLoadFile() const {
    return Files::ProfileFolder() / themeString / (LanguagePrefix(false) + std::string(kFileName));
}

// The path is compared at each call, which is how a change of language is noticed. The pointer
// returned is the current container itself, so a caller's changes to it are what the next
// SaveProgress() writes.
ProgressPtr UniversalThemesFlowProgress::GameFlowProgressContainer() {
    if (!current_ || currentFile_ != PathLoadFile()) LoadProgress();
    return current_;
}

void UniversalThemesFlowProgress::SaveProgress() {
    if (current_) SaveProgress(*current_);
}

// Writes only; current_ stays as it is. Adopt is the way to replace both the file and the current
// container.
void UniversalThemesFlowProgress::SaveProgress(const Quorvane::GameFlowProgressContainer& container) const {
    ProgressFile::Write(PathLoadFile(), container.ToStored());
    Log::Info(Files::ProfileFolder().string());
}

ProgressPtr UniversalThemesFlowProgress::LoadProgress() {
    const std::filesystem::path path = PathLoadFile();
    // Must be worked out before the read: for a missing file LoadProgressPath ends in Adopt, which
    // sets currentFile_ itself, and the file would no longer look new.
    const bool firstMeeting = path != currentFile_;
    current_ = LoadProgressPath(path);
    // Set before validation, which asks GameFlowProgressContainer() for the stored data. With the
    // former path still here, that call would load the file and validate again, without end.
    currentFile_ = path;
    if (firstMeeting) ValidateGameFlow();
    // Validation may have put a rebuilt container in place of the one just read, so the member is
    // returned and not an earlier pointer.
    return current_;
}

ProgressPtr UniversalThemesFlowProgress::LoadProgressPath(const std::filesystem::path& path) {
    using Container = Quorvane::GameFlowProgressContainer;
    std::optional<Container> read = ProgressFile::Read<Container>(path, kPrimitives);
    // A missing file, and a damaged one that has been set aside, start again from the flow.
    if (!read) return CreateGameFlowProgressContainer(unlockedMinigamesCount);
    return std::make_shared<Container>(std::move(*read));
}

ProgressPtr UniversalThemesFlowProgress::Adopt(Quorvane::GameFlowProgressContainer container) {
    // Written before the move below empties the container. Should the write throw, the former
    // container stays current.
    SaveProgress(container);
    current_ = std::make_shared<Quorvane::GameFlowProgressContainer>(std::move(container));
    // Remembering the path keeps the next GameFlowProgressContainer() from reading back what was
    // just written.
    currentFile_ = PathLoadFile();
    return current_;
}

// Opens the first unlockedCount games, counted across all elements in flow order. With elements of
// 3 and 2 games and a count of 4, the first element is open throughout, and the second has its
// first game open and its last locked. A count of 0 locks everything, and one above the total
// opens everything.
ProgressPtr UniversalThemesFlowProgress::CreateGameFlowProgressContainer(int unlockedCount) {
    Quorvane::GameFlowProgressContainer container;
    int running = 0;
    for (const LearningElement& element : GetLearningFlow().Elements()) {
        // The reference holds for this pass only: the next emplace_back may move the entries.
        GameFlowLevelProgress& entry =
            container.LevelsProgress.emplace_back(GameFlowLevelProgress{element.ElementId, {}});
        for (std::size_t j = 0; j < element.ElementMinigames.size(); ++j) {
            entry.MinigamesProgress.push_back({.minigameLocalIndex = static_cast<int>(j),
                                               .Locked = running + static_cast<int>(j) >= unlockedCount,
                                               .MinigameName = element.ElementMinigames[j].MinigameName});
        }
        // Added after the inner loop, so that running + j is the game's number within the whole
        // flow.
        running += static_cast<int>(element.ElementMinigames.size());
    }
    return Adopt(std::move(container));
}

void UniversalThemesFlowProgress::UnlockGames() {
    // Reads the file again first, so changes in memory that were not saved are dropped. Only the
    // file of the present language is unlocked.
    LoadProgress();
    for (GameFlowLevelProgress& level : current_->LevelsProgress) {
        for (GameFlowMinigameProgress& minigame : level.MinigamesProgress) minigame.Locked = false;
    }
    SaveProgress();
}

// Takes the progress from a fresh read and not from memory, which also replaces the current
// container.
GameFlowConstructInformation UniversalThemesFlowProgress::GetGameGlowConstructInformation() {
    LearningFlowContainer flow = GetLearningFlow();
    return {flow, *LoadProgress()};
}

// The main path.

DefaultGameFlowProgress::DefaultGameFlowProgress() : UniversalThemesFlowProgress("DefaultMap", 1) { LoadProgress(); }

LearningFlowContainer DefaultGameFlowProgress::GetLearningFlow() const {
    return RequireFlow(LearningFlowPaths::MainPath());
}

std::filesystem::path DefaultGameFlowProgress::PathLoadFile() const {
    const std::string name = LanguagePrefix(true) + std::string(kFileName);
    // Where the file lay before there were theme folders.
    std::filesystem::path old = Files::ProfileFolder() / name;
    // The old file wins for as long as it exists, and saving goes on into it. In English that is
    // "progress.sav" in the profile folder, and otherwise "DefaultMap/progress.sav".
    if (Files::Exists(old)) return old;
    return Files::ProfileFolder() / themeString / name;
}

void DefaultGameFlowProgress::ValidateGameFlow() {
    const ProgressPtr stored = GameFlowProgressContainer();
    const bool equal = CheckFlowEquals(GetLearningElementsStatus(GetLearningFlow()), stored->LevelsProgress);
    Log::Info(std::string("GAMEFLOW EQUAL =>") + (equal ? "True" : "False"));
    // Only the number of open games is carried over, not which ones: if the first, second and
    // fifth were open, the first three are afterwards. The count is taken before the new container
    // replaces the stored one.
    if (!equal) CreateGameFlowProgressContainer(GetUnlockedMinigamesCount(stored->LevelsProgress));
    ToolKit::ColorLogger::LogMsg(ToolKit::ColorLogger::MessageType::Info, Color::Green(), "GameFlow",
                                 equal ? "GameFlow is stable" : "GameFlow successfully updated since previous session");
}

std::vector<DefaultGameFlowProgress::ElementInfo> DefaultGameFlowProgress::GetLearningElementsStatus(
    const LearningFlowContainer& flowInfo) {
    std::vector<ElementInfo> elements;
    for (const LearningElement& element : flowInfo.Elements()) {
        elements.push_back({element.ElementName, element.ElementId, static_cast<int>(element.ElementMinigames.size())});
    }
    return elements;
}

bool DefaultGameFlowProgress::CheckFlowEquals(const std::vector<ElementInfo>& learningElements,
                                              const std::vector<GameFlowLevelProgress>& levelProgresses) {
    // Also guards the loop below, which uses one index for both lists.
    if (learningElements.size() != levelProgresses.size()) return false;
    for (std::size_t i = 0; i < learningElements.size(); ++i) {
        // Counts are compared place by place, so elements of 3 and 2 games differ from entries of
        // 2 and 3, though the totals agree.
        if (learningElements[i].MinigamesCount != static_cast<int>(levelProgresses[i].MinigamesProgress.size())) {
            return false;
        }
    }
    return true;
}

// Counts open games wherever they stand, with or without locked ones between them.
int DefaultGameFlowProgress::GetUnlockedMinigamesCount(const std::vector<GameFlowLevelProgress>& levelProgresses) {
    int count = 0;
    for (const GameFlowLevelProgress& level : levelProgresses) {
        count +=
            static_cast<int>(std::ranges::count(level.MinigamesProgress, false, &GameFlowMinigameProgress::Locked));
    }
    return count;
}

// The themes.

LearningFlowContainer ThemeGameFlowProgress::GetLearningFlow() const {
    return RequireFlow(LearningFlowPaths::Theme(themeString));
}

// Stops at the first element that differs and rebuilds everything. Entries beyond the last element
// are not looked at, so a longer stored list alone causes no rebuild.
void ThemeGameFlowProgress::ValidateGameFlow() {
    const LearningFlowContainer flow = GetLearningFlow();
    const ProgressPtr stored = GameFlowProgressContainer();
    // Each element against its own entry: the entries follow the elements, not the levels.
    std::size_t index = 0;
    for (const LearningElement& element : flow.Elements()) {
        if (index >= stored->LevelsProgress.size() || !ElementValidation(element, stored->LevelsProgress[index])) {
            // The local pointer keeps the old container alive while Adopt, inside Rebuild,
            // replaces the current one.
            Rebuild(flow, *stored);
            return;
        }
        ++index;
    }
}

bool ThemeGameFlowProgress::ElementValidation(const LearningElement& learningElementFlow,
                                              const GameFlowLevelProgress& levelProgress) const {
    const auto& stored = levelProgress.MinigamesProgress;
    for (std::size_t j = 0; j < learningElementFlow.ElementMinigames.size(); ++j) {
        // For an element with games A and B, stored A, B, C passes, while A alone or B, A fails.
        if (j >= stored.size() || stored[j].MinigameName != learningElementFlow.ElementMinigames[j].MinigameName) {
            return false;
        }
    }
    return true;
}

void ThemeGameFlowProgress::Rebuild(const LearningFlowContainer& flow, const Quorvane::GameFlowProgressContainer& old) {
    Quorvane::GameFlowProgressContainer container;
    for (const LearningElement& element : flow.Elements()) {
        // The old entry is found by ElementId used as an index. With three old entries, an id of 2
        // takes the last; an id of 3 or a negative one finds none, and all games of that element
        // are then locked.
        const GameFlowLevelProgress* oldEntry =
            element.ElementId >= 0 && static_cast<std::size_t>(element.ElementId) < old.LevelsProgress.size()
                ? &old.LevelsProgress[element.ElementId]
                : nullptr;
        GameFlowLevelProgress& entry =
            container.LevelsProgress.emplace_back(GameFlowLevelProgress{element.ElementId, {}});
        for (std::size_t j = 0; j < element.ElementMinigames.size(); ++j) {
            const std::string& name = element.ElementMinigames[j].MinigameName;
            entry.MinigamesProgress.push_back({.minigameLocalIndex = static_cast<int>(j),
                                               .Locked = LearnedMinigame(name, oldEntry),
                                               .MinigameName = name});
        }
    }
    Adopt(std::move(container));
}

// True means locked, and so do a missing entry and a name the entry doesn't hold. A game that has
// moved to another element therefore starts locked. If a name occurs twice in the entry, the first
// one decides.
bool ThemeGameFlowProgress::LearnedMinigame(const std::string& miniGame, const GameFlowLevelProgress* levelProgress) {
    if (!levelProgress) return true;
    const auto found =
        std::ranges::find(levelProgress->MinigamesProgress, miniGame, &GameFlowMinigameProgress::MinigameName);
    return found == levelProgress->MinigamesProgress.end() || found->Locked;
}

// The theme's base passes an unlocked count of 0, so a file made anew starts with every game
// locked.
AlphabetGameFlowProgress::AlphabetGameFlowProgress() : ThemeGameFlowProgress("Alphabet") { LoadProgress(); }

// Loading has to wait for this constructor: in the base's, validation would not yet reach the
// stricter ElementValidation below.
WordsGameFlowProgress::WordsGameFlowProgress() : ThemeGameFlowProgress("Words") { LoadProgress(); }

// Asks for equal counts on top of the names, so a stored entry with a game too many, which the
// base check accepts, leads to a rebuild here.
bool WordsGameFlowProgress::ElementValidation(const LearningElement& learningElementFlow,
                                              const GameFlowLevelProgress& levelProgress) const {
    if (learningElementFlow.ElementMinigames.size() != levelProgress.MinigamesProgress.size()) {
        Log::Error("!!!!!!Validation error");
        return false;
    }
    return ThemeGameFlowProgress::ElementValidation(learningElementFlow, levelProgress);
}

}  // namespace Zelk::Quorvane
