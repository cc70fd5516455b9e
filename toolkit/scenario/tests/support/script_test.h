#pragma once

// A scene with a player of either generation and a script given as lines.

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/engine_test.h"
#include "toolkit/scenario/module.h"
#include "toolkit/scenario/newer/scenario_player.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::ToolKit::Scenario {

inline std::shared_ptr<TextWithFieldsAsset> Source(const std::vector<std::string>& lines) {
    auto source = CreateSettings<TextWithFieldsAsset>();
    source->Lines.assign(lines.begin(), lines.end());
    return source;
}

class ScriptTest : public EngineTest {
protected:
    ScriptTest() { RegisterTypes(); }

    /// A player on a new object, which starts the script at once.
    template <class Player>
    Ref<Player> Play(const std::vector<std::string>& lines, std::string name = "Player") {
        const Ref<SceneObject> host = SceneObject::Create(std::move(name));
        const Ref<Player> player = host->AddComponent<Player>();
        player->InitOnStart = false;
        player->SourceCode = Source(lines);
        if constexpr (std::same_as<Player, ScenarioPlayer>) {
            player->TryStart();
        } else {
            player->Init();
        }
        return player;
    }
};

}  // namespace Zelk::ToolKit::Scenario
