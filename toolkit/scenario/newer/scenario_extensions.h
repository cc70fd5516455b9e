#pragma once

// Finding, by reading a player's source lines, the objects that a command works on; and the shared speed factor,
// voice fade time and sound playing of the newer generation.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/strings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::Scenario::ScenarioExtensions {

/// The object of the line's first "object=" field, as `T`; none without one.
template <class T>
Ref<T> GetObjectFromLine(ScenarioPlayer& player, std::string_view line) {
    const std::size_t at = line.find("object=");
    if (at == std::string_view::npos) return {};
    const std::size_t start = at + std::string_view("object=").size();
    const std::size_t end = line.find(TextWithFields::MetaEnd, start);
    if (end == std::string_view::npos) return {};
    const std::optional<int> index = Text::ParseInt(line.substr(start, end - start));
    SerializableObjectArray* table = player.SourceCode ? &player.SourceCode->Objects : nullptr;
    if (!index || !table || *index < 0 || *index >= table->Length()) return {};
    return table->Item(*index, player.sceneObject).template As<T>();
}

/// The objects of every line of the command that names an object, and of the object lines that follow it.
template <class T>
std::vector<Ref<T>> GetAllObjectsForCommand(ScenarioPlayer& player, std::string_view command) {
    std::vector<Ref<T>> result;
    if (!player.SourceCode) return result;
    const auto& lines = player.SourceCode->Lines;
    const auto add = [&](std::string_view line) {
        const Ref<T> found = GetObjectFromLine<T>(player, line);
        if (std::find(result.begin(), result.end(), found) == result.end()) result.push_back(found);
    };
    const std::string head = std::string(command) + " ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i] || !Text::Contains(*lines[i], head) || !Text::Contains(*lines[i], "object")) continue;
        add(*lines[i]);
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!lines[j] || !Text::Trim(*lines[j]).starts_with(std::string(TextWithFields::MetaStart) + "&object"))
                break;
            add(*lines[j]);
        }
    }
    return result;
}

}  // namespace Zelk::ToolKit::Scenario::ScenarioExtensions

namespace Zelk::ToolKit::Scenario::ScenarioUtils {

inline float AnimSpeed() { return ScenarioPlayer::GetFloatVar("[animspeed]", 1, false); }
inline void SetAnimSpeed(float value) { ScenarioPlayer::SetFloatVar("[animspeed]", value, false); }
inline float VoiceFadeTime() { return ScenarioPlayer::GetFloatVar("[voicefadetime]", 0.25f, false); }
inline void SetVoiceFadeTime(float value) { ScenarioPlayer::SetFloatVar("[voicefadetime]", value, false); }

template <class Clip>
std::shared_ptr<Sound> PlaySound(const Clip& clipOrPath, float volume = 1, float speed = 1, bool speedIsTime = false,
                                 bool loop = false, std::optional<float> timeStart = {},
                                 std::string_view groupName = {}) {
    return Audio::PlaySound(clipOrPath, volume, speed, speedIsTime, loop, timeStart, groupName);
}

}  // namespace Zelk::ToolKit::Scenario::ScenarioUtils
