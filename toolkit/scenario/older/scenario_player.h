#pragma once

// The older generation of the scenario engine, which the drawing game runs its steps on.

#include <memory>

#include "engine/base/event.h"
#include "toolkit/engine/gui/gui_window.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/scenario/core/player.h"

namespace Zelk::Modules::ToolKit::Scenario {

using Zelk::ToolKit::Scenario::Args;
using Zelk::ToolKit::Scenario::Object;
using Zelk::ToolKit::Scenario::ObjectMap;
using Zelk::ToolKit::Scenario::OlderGeneration;
using Zelk::ToolKit::Scenario::ScenarioEntry;
using Zelk::ToolKit::Scenario::ScriptError;
using Zelk::ToolKit::Scenario::TextMap;
using Zelk::ToolKit::Scenario::TextWithFields;
using Zelk::ToolKit::Scenario::TextWithFieldsAsset;
namespace Core = Zelk::ToolKit::Scenario::Core;

class ScenarioPlayer;
using Zelk::ToolKit::GuiWindow;

/// Holds its player.
struct ScenarioPlayerRunner {
    Ref<ScenarioPlayer> scenario;
};
using ScenarioThread = Core::ScenarioThread<OlderGeneration>;

/// Who reached the end of a script.
struct ScenarioEndEventArgs {
    Ref<ScenarioPlayer> ScenarioPlayer;
};

/// The older commands and their registry.
namespace ScenarioStages {

using Stage = Core::Stage<OlderGeneration>;
using Stage_Nested = Core::StageNested<OlderGeneration>;
using Stage_Macro = Core::StageMacro<OlderGeneration>;
using StageInfo = Core::StageInfo<OlderGeneration>;
using StageCreator = Core::StageCreator<OlderGeneration>;
using Registry = Core::ScenarioStages<OlderGeneration>;
using Core::StageAttribute;

inline Registry::Map& StageInfos() { return Registry::StageInfoDictionary(); }
inline const std::vector<std::string>& foldout_stages() { return Registry::FoldoutStages(); }
inline void GatherStages() { Registry::GatherStages(); }
inline bool IsStageFoldout(std::string_view valData) { return Registry::IsStageFoldout(valData); }

/// Raised by "End", with no sender.
Event<const Tracked*, const ScenarioEndEventArgs&>& ScenarioEnd();
/// Raised when the drawing sequence moves on by itself.
Event<>& GuiReactionTriggerNext();

}  // namespace ScenarioStages

/// Runs a script of the older generation. A failing thread ends alone, and the debug overlay shows its log.
class ScenarioPlayer final : public Core::ScenarioPlayer<OlderGeneration> {
public:
    static void Describe(Type<ScenarioPlayer>& type);

    void Init() { Initialize(); }
    static TextMap& global_vars() { return GlobalVars(); }
    static ObjectMap& global_obj_vars() { return GlobalObjVars(); }
    static std::vector<std::string>& all_thread_tags() { return AllThreadTags(); }

    /// Made when the player is, if the debug overlay is there.
    std::shared_ptr<GuiWindow> wndScenario;
    /// Points back at this player once it is made.
    ScenarioPlayerRunner runner;

protected:
    void OnCreated() override;
    void OnThreadFailed(ScenarioThread& thread, const std::exception& error) override;
    void AfterFailedPass() override;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
