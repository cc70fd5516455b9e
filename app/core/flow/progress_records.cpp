/*
 * Converts the progress container to and from the tree of typed records in a progress file.
 * Reading goes from the container through its entries to their games and checks the class of each
 * record before taking its members. Writing builds the same layers under the present class names,
 * so a file with old names gets the new ones when it is next saved. Member names are plain strings
 * in both directions and must agree.
 */
#include "app/core/flow/progress_records.h"

#include "app/core/flow/progress_file.h"

namespace Zelk::Quorvane {
namespace {

// These names stand in saved files, so they must stay even if the C++ types are renamed. Otherwise
// existing files fail the type check and are set aside as damaged.
constexpr std::string_view kContainer = "Zelk.Quorvane.Mechanisms.GameFlowSystem.GameFlowProgressContainer";
constexpr std::string_view kLevel = "Zelk.Quorvane.Mechanisms.GameFlowSystem.GameFlowLevelProgress";
constexpr std::string_view kMinigame = "Zelk.Quorvane.Mechanisms.GameFlowSystem.GameFlowMinigameProgress";

/// Files written before the records moved to the app's namespace name them without it.
const TypeNameConverter& Binder() {
    // "Mechanisms.GameFlowSystem.GameFlowLevelProgress" thus becomes `kLevel`, while a name that
    // already has the prefix is left alone.
    static const TypeNameConverter binder("Mechanisms.GameFlowSystem", "Zelk.Quorvane.Mechanisms.GameFlowSystem");
    return binder;
}

// A stored null list counts as an empty one.
std::vector<Nrbf::Value> ItemsOrNone(const Nrbf::Value& value) {
    return value.IsNull() ? std::vector<Nrbf::Value>() : value.Items();
}

GameFlowMinigameProgress MinigameFromStored(const Nrbf::Value& stored) {
    ProgressFile::RequireType(stored, kMinigame, &Binder());
    return {.minigameLocalIndex = stored["minigameLocalIndex"].AsInt32(),
            .Locked = stored["Locked"].AsBool(),
            .MinigameName = stored["MinigameName"].AsString()};
}

GameFlowLevelProgress LevelFromStored(const Nrbf::Value& stored) {
    // The class is checked first, so a foreign record is reported by its name.
    ProgressFile::RequireType(stored, kLevel, &Binder());
    GameFlowLevelProgress level{.levelId = stored["levelId"].AsInt32()};
    for (const Nrbf::Value& minigame : ItemsOrNone(stored["MinigamesProgress"])) {
        level.MinigamesProgress.push_back(MinigameFromStored(minigame));
    }
    return level;
}

}  // namespace

GameFlowProgressContainer GameFlowProgressContainer::FromStored(const Nrbf::Value& root) {
    ProgressFile::RequireType(root, kContainer, &Binder());
    GameFlowProgressContainer container{.lastElementPlay = root["lastElementPlay"].AsInt32(),
                                        .currentLearningLevelIndex = root["currentLearningLevelIndex"].AsInt32()};
    for (const Nrbf::Value& level : ItemsOrNone(root["LevelsProgress"])) {
        container.LevelsProgress.push_back(LevelFromStored(level));
    }
    return container;
}

Nrbf::Value GameFlowProgressContainer::ToStored() const {
    const Nrbf::TypeName levelType = ProgressFile::AppType(std::string(kLevel));
    const Nrbf::TypeName minigameType = ProgressFile::AppType(std::string(kMinigame));
    std::vector<Nrbf::Value> levels;
    // The order must be kept, because a game's global index is its running count over these
    // entries.
    for (const GameFlowLevelProgress& level : LevelsProgress) {
        std::vector<Nrbf::Value> minigames;
        for (const GameFlowMinigameProgress& minigame : level.MinigamesProgress) {
            minigames.push_back(Nrbf::Value::Record(minigameType, {{"minigameLocalIndex", minigame.minigameLocalIndex},
                                                                   {"Locked", minigame.Locked},
                                                                   {"MinigameName", minigame.MinigameName}}));
        }
        // The games are stored as an array but the entries as a list; reading takes both through
        // `Items`.
        levels.push_back(Nrbf::Value::Record(
            levelType, {{"levelId", level.levelId},
                        {"MinigamesProgress", Nrbf::Value::Array(minigameType, std::move(minigames))}}));
    }
    return Nrbf::Value::Record(ProgressFile::AppType(std::string(kContainer)),
                               {{"lastElementPlay", lastElementPlay},
                                {"currentLearningLevelIndex", currentLearningLevelIndex},
                                {"LevelsProgress", Nrbf::Value::List(levelType, std::move(levels))}});
}

}  // namespace Zelk::Quorvane
