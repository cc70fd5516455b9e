/*
 * Runs scripts through the newer library's player and checks what their commands leave behind in
 * files, preferences, the mouse emulator and the asset cache. Players here start by themselves
 * during the stepped frames, so a result is looked at only after a few frames have run. The last
 * test plays the same lines on both generations of the player, which is why the fixture registers
 * the types of both.
 */
#include <gmock/gmock.h>

#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/module.h"
#include "toolkit/scenario/tests/support/script_test.h"

namespace Zelk::ToolKit::Coloring {
namespace {

using Scenario::ScenarioPlayer;

class NewerCommandsTest : public Scenario::ScriptTest {
protected:
    NewerCommandsTest() {
        Legacy::RegisterTypes();
        RegisterTypes();
    }

    // The object is bound under "@" plus its name before any frame runs, as the player starts
    // within those frames. An empty `named` binds nothing, so a script may also name an object
    // that does not exist.
    static Ref<ScenarioPlayer> RunWith(const std::vector<std::string>& lines, const Ref<SceneObject>& named) {
        const Ref<SceneObject> host = SceneObject::Create("Promo");
        const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
        player->InitOnStart = true;
        player->SourceCode = Scenario::Source(lines);
        if (named) player->LocalObjectValues["@" + named->name] = Scenario::Object(named.Get());
        // It starts within a frame, as in a scene.
        Step(3);
        return player;
    }
};

TEST_F(NewerCommandsTest, APromotionScriptStartingLeavesTheChildsUnsavedPaintingsAlone) {
    const auto temporary =
        Files::ProfileFolder() / ContourDrawable::SavePath_Temporary / "letters/en/cat/HEAD.painting";
    std::filesystem::create_directories(temporary.parent_path());
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(Files::Save(temporary, bytes));
    // Contains no command that touches saves, so if the file goes, the start of the player itself
    // took it.
    RunWith({"wait 0.1", "[x] := 1"}, {});
    EXPECT_TRUE(Files::Exists(temporary)) << "once a promotion's start deleted them";
    RunWith({"clear_tmp_saves"}, {});
    EXPECT_FALSE(Files::Exists(temporary)) << "the command itself still clears them";
}

TEST_F(NewerCommandsTest, EndDrawKeepsTheHighestNumberAndPressBtnPressesTheWidgetOnce) {
    Preferences::SetInt("[endpers]", 4);
    // The stored number is max(4, 2) = 4; with "reset" the 2 is written as it is.
    RunWith({"enddraw 2"}, {});
    EXPECT_EQ(Preferences::GetInt("[endpers]"), 4);
    RunWith({"enddraw 2 reset"}, {});
    EXPECT_EQ(Preferences::GetInt("[endpers]"), 2);
    // The word stands where the number belongs, so there is no number to store and the 2 from the
    // line before stays.
    RunWith({"enddraw reset"}, {});
    EXPECT_EQ(Preferences::GetInt("[endpers]"), 2) << "a reset in the number's place is none";

    const Ref<SpriteGUIController> gui = SceneObject::Create("Gui")->AddComponent<SpriteGUIController>();
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    ASSERT_TRUE(mouse);
    const Ref<SceneObject> button = SceneObject::Create("PlayButton");
    const Ref<SpriteGUIWidget> widget = button->AddComponent<SpriteGUIWidget>();
    RunWith({"pressbtn @PlayButton", "[pressed] := 1"}, button);
    // The press is over by the time the script has had its three frames, so the last widget is
    // asked for and not the present one.
    EXPECT_EQ(gui->LastWidgetUnderMouse().Get(), widget.Get()) << "it was under the pointer while pressed";
    EXPECT_TRUE(mouse->UserInput) << "the real pointer counts again afterwards";
    EXPECT_EQ(ScenarioPlayer::GetVar("pressed"), "1");
    RunWith({"pressbtn @Nothing", "[none] := 1"}, {});
    EXPECT_EQ(ScenarioPlayer::GetVar("none"), "1") << "nothing to press finishes at once";
}

TEST_F(NewerCommandsTest, EndDrawAndGCCollectOfEitherGenerationLetGoOfAssetsThatNobodyHolds) {
    // Two players with two commands each make four rounds. The asset is provided anew in every
    // round, since the one before has let go of it.
    for (const bool newer : {true, false}) {
        for (const char* line : {"enddraw 1", "gccollect"}) {
            Resources::Provide("Unused.txt", "left");
            // A weak pointer does not keep the asset alive. That it has not expired on the next
            // line shows that the resource cache still holds it, so expiry after the command means
            // that the cache dropped it.
            const std::weak_ptr<TextAsset> unused = Resources::Load<TextAsset>("Unused");
            ASSERT_FALSE(unused.expired());
            if (newer) {
                Play<ScenarioPlayer>({line});
            } else {
                Play<Modules::ToolKit::Scenario::ScenarioPlayer>({line});
            }
            Step(2);
            EXPECT_TRUE(unused.expired()) << line << (newer ? " of the newer library" : " of the older engine");
        }
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
