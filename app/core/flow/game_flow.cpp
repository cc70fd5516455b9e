/*
 * Keeps one progress store per theme for the whole program and sends the general calls to the
 * current one. State() runs Initialize on first use, which selects the default store; the others
 * are made when first asked for. SetCurrentTheme changes which store later calls to load, save,
 * unlock or clear reach, while the getters for a named theme or map type leave that choice alone.
 */
#include "app/core/flow/game_flow.h"

#include <fmt/format.h>

#include "engine/base/enums.h"
#include "engine/base/error.h"

namespace Zelk::Quorvane::GameFlow {
namespace {

struct Stores {
    bool isInitialized = false;
    // Doesn't own its store: it points to one held by the pointers below, which must not be reset
    // while it is selected.
    ISaveProgress* current = nullptr;
    std::unique_ptr<DefaultGameFlowProgress> defaultGameFlowProgress;
    std::unique_ptr<AlphabetGameFlowProgress> alphabetGameFlowProgress;
    std::unique_ptr<WordsGameFlowProgress> wordsGameFlowProgress;
};

// Gives the stores without setting them up. Initialize has to use this and not State(), whose
// static is still being initialised while Initialize runs; entering it again would be undefined
// behaviour.
Stores& Raw() {
    static Stores stores;
    return stores;
}

/// The first use sets the flows up, as a static constructor would.
Stores& State() {
    static const bool setUp = (Initialize(), true);
    (void)setUp;
    return Raw();
}

template <class Store>
Store& Made(std::unique_ptr<Store>& store) {
    if (!store) store = std::make_unique<Store>();
    return *store;
}

}  // namespace

// A later call switches back to the default theme but keeps the stores already made.
void Initialize() {
    Raw().current = &Made(Raw().defaultGameFlowProgress);
    Raw().isInitialized = true;
}

// Lowers the flag only. The stores and the current theme stay, and State() won't raise the flag
// again once its one-time set-up has run; that takes a call to Initialize.
void CleanUp() { Raw().isInitialized = false; }

// Reads Raw() so that asking doesn't itself trigger the set-up.
bool IsInitialized() { return Raw().isInitialized; }

void ValidateGameFlow() { State(); }

void SetCurrentTheme(UniversalMapType theme) {
    Stores& stores = State();
    switch (theme) {
        case UniversalMapType::AlphabetTheme: stores.current = &Made(stores.alphabetGameFlowProgress); return;
        case UniversalMapType::WordsTheme: stores.current = &Made(stores.wordsGameFlowProgress); return;
        case UniversalMapType::GameFlowMapType: stores.current = &Made(stores.defaultGameFlowProgress); return;
        // Thrown before `current` is assigned, so the former theme stays selected.
        default: throw RangeError(fmt::format("theme: {} has no progress of its own", EnumName(theme)));
    }
}

ISaveProgress& CurrentTheme() { return *State().current; }
DefaultGameFlowProgress& GetDefaultGameFlowProgress() { return Made(State().defaultGameFlowProgress); }
AlphabetGameFlowProgress& GetAlphabetGameFlowProgress() { return Made(State().alphabetGameFlowProgress); }
WordsGameFlowProgress& GetWordsGameFlowProgress() { return Made(State().wordsGameFlowProgress); }

ProgressPtr GetGameFlowProgressContainer() { return CurrentTheme().GameFlowProgressContainer(); }

void SaveProgressContainer(const ProgressPtr& container) {
    // Compares pointers, not contents: an equal copy still counts as another container. Null falls
    // through to saving what the store itself holds.
    if (container && container != CurrentTheme().GameFlowProgressContainer()) {
        // A container of a former read: it is what the caller changed, so that is what is written.
        static_cast<UniversalThemesFlowProgress&>(CurrentTheme()).SaveProgress(*container);
        CurrentTheme().ReloadProgress();
        return;
    }
    CurrentTheme().SaveProgress();
}

void ReloadGameFlowProgressContainer() { CurrentTheme().ReloadProgress(); }
void UnlockGames() { CurrentTheme().UnlockGames(); }
void ClearProgress() { CurrentTheme().ClearProgress(); }

GameFlowInfoContainer GetFlowInfo() {
    const LearningFlowContainer flow = CurrentTheme().GetLearningFlow();
    const ProgressPtr progress = CurrentTheme().LoadProgress();
    GameFlowInfoContainer info;
    std::size_t k = 0;
    for (const LearningElement& element : flow.Elements()) {
        // Entries are matched by position across all levels, and the last stored game decides.
        // With three elements and two entries, the third is reported as not learned.
        const bool learned = k < progress->LevelsProgress.size() &&
                             !progress->LevelsProgress[k].MinigamesProgress.empty() &&
                             !progress->LevelsProgress[k].MinigamesProgress.back().Locked;
        info.islandsInfo.push_back({element.ElementName, learned});
        ++k;
    }
    return info;
}

GameFlowConstructInformation GetGameFlowConstructInformationCurrentTheme() {
    return CurrentTheme().GetGameGlowConstructInformation();
}

// The game room and numbers maps share the default store here, though SetCurrentTheme rejects
// both.
GameFlowConstructInformation GetGameFlowConstructInformation(UniversalMapType mapType) {
    switch (mapType) {
        case UniversalMapType::GameFlowMapType:
        case UniversalMapType::GameRoomMapType:
        case UniversalMapType::NumbersTheme: return GetDefaultGameFlowProgress().GetGameGlowConstructInformation();
        case UniversalMapType::WordsTheme: return GetWordsGameFlowProgress().GetGameGlowConstructInformation();
        case UniversalMapType::AlphabetTheme: return GetAlphabetGameFlowProgress().GetGameGlowConstructInformation();
    }
    // Reached only by a value that matches no case above, such as an integer cast to the enum.
    throw RangeError(fmt::format("mapType: {} is no map", static_cast<int>(mapType)));
}

}  // namespace Zelk::Quorvane::GameFlow
