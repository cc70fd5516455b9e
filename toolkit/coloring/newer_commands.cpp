// The drawing commands of the newer scenario library, which promotion scripts run on: "loadtex", "enddraw",
// "clear_tmp_saves", "pressbtn" and "gccollect".

#include <algorithm>

#include "engine/assets/preferences.h"
#include "engine/scene/resources.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/newer_commands.h"
#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/scenario/newer/scenario_player.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::Coloring::ScenarioCommands {
namespace {

using Scenario::Args;
using Scenario::ScenarioEntry;
using Scenario::Stage;
using Player = Scenario::Core::ScenarioPlayer<Scenario::NewerGeneration>;

constexpr const char* kEndPers = "[endpers]";

template <class T>
std::shared_ptr<Stage> Make(Stage* parent, ScenarioEntry* source) {
    return Stage::Make<T>(parent, source);
}

class StageLoadTex final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageLoadTex>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const bool children = FindIntArg(&args, "children", 1) != 0;
        const int reset = FindIntArg(&args, "reset", 0);
        const std::string var = FindArg(&args, "var", "");
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (!target) continue;
            std::vector<Ref<ContourDrawable>> zones;
            if (children) {
                zones = target->transform->GetComponentsInChildren<ContourDrawable>(true);
            } else if (const Ref<ContourDrawable> zone = target->GetComponent<ContourDrawable>()) {
                zones.push_back(zone);
            }
            for (const Ref<ContourDrawable>& zone : zones) {
                if (reset != 0) zone->ResetDrawable();
                if (reset != 1) zone->ForceLoadUserPainting();
                if (zone->UserPaintingExists()) ++loadedCount;
            }
        }
        if (!var.empty()) Player::SetBoolVar(var, loadedCount > 0);
    }

private:
    int loadedCount = 0;
};

class StageEndDraw final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageEndDraw>(parent, source);
    }
    static void OnScenarioInit() { Player::SetIntVar(kEndPers, Preferences::GetInt(kEndPers, 0), false); }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const int number = IntArgAt(&args, 0, 0);
        const bool reset = ArgsContain(&args, "reset", 1);
        const int progress = reset ? number : std::max(number, Preferences::GetInt(kEndPers, 0));
        Player::SetIntVar(kEndPers, progress, false);
        Preferences::SetInt(kEndPers, progress);
        Preferences::Save();
        Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_MakeFinal();
        Player::SetBoolVar("enddraw", true);
        Resources::UnloadUnusedAssets();
    }
};

class StageClearTmpSaves final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageClearTmpSaves>(parent, source);
    }
    // No hooks: the newer library's players are promotion scripts, which may start at any time, even while loading in
    // the background during the drawing game, and must not throw away the child's unsaved paintings. Only the line
    // itself clears them.
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_Clear();
    }
};

class StagePressBtn final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StagePressBtn>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        const Ref<SceneObject> target = MainObject<SceneObject>();
        if (!target) return;
        const Ref<SpriteGUIWidget> widget = target->GetComponent<SpriteGUIWidget>();
        const Ref<SpriteGUIController> controller = SpriteGUIController::Instance();
        const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
        if (!widget || !controller || !mouse) return;
        mouse->SetButton(0, true);
        mouse->SetButtonDelta(0, 1);
        prevUserInput = mouse->UserInput;
        mouse->UserInput = false;
        controller->EmulateMouseCollision(widget, 1);
        IsFinished = false;
    }
    void Update() override {
        if (IsFinished) return;
        if (++updateCounter < 2) return;
        if (const Ref<MouseEmulator> mouse = MouseEmulator::Instance()) mouse->UserInput = prevUserInput;
        IsFinished = true;
    }

private:
    bool prevUserInput = true;
    int updateCounter = 0;
};

class StageGCCollect final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageGCCollect>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        Modules::ToolKit::Scenario::RuntimeAssets::GCCollect();
        Resources::UnloadUnusedAssets();
    }
};

}  // namespace

void RegisterNewerDrawingCommands() {
    using Registry = Scenario::Core::ScenarioStages<Scenario::NewerGeneration>;
    Registry::Register<StageLoadTex>({{"loadtex"}});
    Registry::Register<StageEndDraw>({{"enddraw"}});
    Registry::Register<StageClearTmpSaves>({{"clear_tmp_saves"}});
    Registry::Register<StagePressBtn>({{"pressbtn"}});
    Registry::Register<StageGCCollect>({{"gccollect"}});
}

}  // namespace Zelk::ToolKit::Coloring::ScenarioCommands
