/*
 * Finds a game's record from a flow entry name or a scene. The name is cut down step by step, from
 * the form with its "a=" argument to the bare name before the colon, and the two name lookups
 * differ in the order and the fields they try. The pointers returned lead into MinigamesDatas, so
 * they hold only until that vector changes.
 */
#include "app/maps/shared/minigames_data.h"

#include <algorithm>

#include "engine/base/log.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

std::string_view BeforeColon(std::string_view name) { return name.substr(0, name.find(':')); }

/// "Game:a=X;t=Y" loses its last ";" piece wherever it stands.
std::string WithoutTypeArgument(std::string name) {
    if (name.find("t=") == std::string::npos) return name;
    const std::size_t lastSemicolon = name.rfind(';');
    if (lastSemicolon == std::string::npos) return name;
    const std::string piece = name.substr(lastSemicolon);
    // Each copy of the piece goes, not just the last: "Game;t=Y:a=X;t=Y" becomes "Game:a=X". The
    // piece holds at least the ";", so the loop ends.
    for (std::size_t at = name.find(piece); at != std::string::npos; at = name.find(piece))
        name.erase(at, piece.size());
    return name;
}

}  // namespace

void MinigameData::Describe(Type<MinigameData>& type) {
    type.Field("Minigame", &MinigameData::Minigame)
        .Field("MinigameName", &MinigameData::MinigameName)
        .Field("MinigameNameList", &MinigameData::MinigameNameList)
        .Field("MinigameIcoSceneObject", &MinigameData::MinigameIcoSceneObject)
        .Field("MinigameIcoPosition", &MinigameData::MinigameIcoPosition)
        .Field("SceneName", &MinigameData::SceneName)
        .Field("MinigameLearningType", &MinigameData::MinigameLearningType)
        .Field("Color", &MinigameData::Color);
}

void MinigamesData::Describe(Type<MinigamesData>& type) {
    type.Field("MinigamesDatas", &MinigamesData::MinigamesDatas);
}

std::optional<std::string> CombinedArgumentName(std::string_view name) {
    const std::size_t argument = name.find("a=");
    if (argument == std::string_view::npos) return std::nullopt;
    std::string_view value = name.substr(argument + 2);
    // The value runs to the next "a=" or to the end, so "Game:a=Xa=Z" gives "Game:a=X". A ";t=Y"
    // would stay in it, which is why GetDataByName strips that first.
    value = value.substr(0, value.find("a="));
    return std::string(BeforeColon(name)) + ":a=" + std::string(value);
}

const MinigameData* MinigamesData::GetDataByName(std::string_view minigameName) const {
    Log::Info(fmt::format("Minigame data for {}", minigameName));
    const std::string name = WithoutTypeArgument(std::string(minigameName));
    const auto named = [this](std::string_view wanted) -> const MinigameData* {
        const auto found = std::ranges::find(MinigamesDatas, wanted, &MinigameData::MinigameName);
        return found == MinigamesDatas.end() ? nullptr : &*found;
    };
    if (const std::optional<std::string> combined = CombinedArgumentName(name)) {
        if (const MinigameData* data = named(*combined)) return data;
    }
    if (const MinigameData* data = named(BeforeColon(name))) return data;
    // The lists are searched with the name as it came, type argument included, so an entry there
    // may be as specific as "Game:a=X;t=Y".
    return GetDataIsList(minigameName);
}

const MinigameData* MinigamesData::GetDataIsList(std::string_view minigameName) const {
    for (const MinigameData& data : MinigamesDatas) {
        if (std::ranges::find(data.MinigameNameList, minigameName) != data.MinigameNameList.end()) return &data;
    }
    return nullptr;
}

const MinigameData* MinigamesData::GetDataByNameWordsTheme(std::string_view minigameName, bool& showIcon) const {
    showIcon = true;
    if (const MinigameData* data = GetDataIsList(minigameName)) return data;
    // A name with an "a=" argument does not fall back to its bare name here, unlike in
    // GetDataByName: if "Game:a=X" is not listed, the first record is the answer even when "Game"
    // is listed.
    if (const std::optional<std::string> combined = CombinedArgumentName(minigameName)) {
        if (const MinigameData* data = GetDataIsList(*combined)) return data;
    } else if (const MinigameData* data = GetDataIsList(BeforeColon(minigameName))) {
        return data;
    }
    // An empty table answers null with showIcon still true, so the pointer has to be tested before
    // the flag.
    if (MinigamesDatas.empty()) return nullptr;
    showIcon = false;
    return &MinigamesDatas.front();
}

const MinigameData* MinigamesData::GetDataByScene(Quorvane::SceneName scene) const {
    const auto found = std::ranges::find(MinigamesDatas, scene, &MinigameData::Minigame);
    return found == MinigamesDatas.end() ? nullptr : &*found;
}

}  // namespace Zelk::Quorvane::Games::MapMain
