/*
 * Runs short scripts through the older engine's player and checks what their drawing, button and
 * painting commands do to three zones, the shared settings and the saved state. A script is
 * started by the fixture with the zones bound to names, frames are stepped by hand, and AutoWin
 * stands in for a child's colouring. Scripts report back through variables: an assignment after a
 * command shows that the command has ended. The drawing sequence is reached through free functions
 * and not through the player, so it outlasts a script and has to be closed after each test.
 */
#include <gmock/gmock.h>

#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/draw_sequence.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/coloring/tests/support/three_zones.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/module.h"
#include "toolkit/scenario/tests/support/script_test.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::Coloring::ContourDrawable;
namespace Draw = ScenarioStages::Stage_Draw;

/// Three zones side by side and the colouring settings, for scripts that name them "@A", "@B" and "@C".
class DrawCommandsTest : public Zelk::ToolKit::Scenario::ScriptTest {
protected:
    // Held here because the object that built the scene is a local of the constructor and gone by
    // the time a test runs.
    Ref<ContourAnalyzisSettings> settings;
    std::vector<Ref<ContourDrawable>> zones;

    DrawCommandsTest() {
        Zelk::ToolKit::Legacy::RegisterTypes();
        Zelk::ToolKit::Coloring::RegisterTypes();
        Zelk::ToolKit::Coloring::Testing::ThreeZones made("test");
        settings = made.settings;
        zones = made.zones;
        Step();
    }
    // The sequence belongs to no fixture object, so without this a test that stops halfway through
    // a line would hand its open steps to the next one.
    ~DrawCommandsTest() override { Draw::ForceEndDraw(false); }

    // Starts a script on a host of its own and returns after one more frame. The zones and the
    // objects in `more` are bound as "@" plus their name before Init, because the first line
    // already runs inside Init and may name them. InitOnStart is off so that Init here is the one
    // start.
    Ref<ScenarioPlayer> Run(const std::vector<std::string>& lines, const std::vector<Ref<SceneObject>>& more = {}) {
        const Ref<SceneObject> host = SceneObject::Create("Script");
        const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
        player->InitOnStart = false;
        player->SourceCode = Zelk::ToolKit::Scenario::Source(lines);
        for (const Ref<ContourDrawable>& zone : zones) {
            player->LocalObjectValues["@" + zone->sceneObject->name] = Object(zone->sceneObject.Get());
        }
        for (const Ref<SceneObject>& object : more)
            player->LocalObjectValues["@" + object->name] = Object(object.Get());
        player->Init();
        Step();
        return player;
    }
};

TEST_F(DrawCommandsTest, ALineTunesTheSettingsWhileItRunsAndRestoresThemAfter) {
    // Set away from a round value so that the factor shows: accuracy=0.9 multiplies it, 0.8 * 0.9
    // = 0.72, and does not replace it. The eraser's 1.5 is likewise a factor on 3, giving 4.5.
    settings->SufficientCompleteness = 0.8f;
    Run({"draw @A 2 1.5 accuracy=0.9", "[done] := 1"});
    EXPECT_FLOAT_EQ(settings->MarkerScale, 2);
    EXPECT_FLOAT_EQ(settings->EraserScale, 4.5f) << "the eraser's own scale is 3";
    EXPECT_FLOAT_EQ(settings->SufficientCompleteness, 0.72f);
    EXPECT_TRUE(zones[0]->DrawingEnabled());
    EXPECT_TRUE(Draw::CurrentlyDrawing());
    StepSeconds(0.3f);
    zones[0]->AutoWin();
    EXPECT_TRUE(StepUntil([] { return ScenarioPlayer::GetVar("done") == "1"; }, 3)) << "the line ends once accepted";
    EXPECT_FLOAT_EQ(settings->MarkerScale, 1);
    EXPECT_FLOAT_EQ(settings->EraserScale, 3);
    EXPECT_FLOAT_EQ(settings->SufficientCompleteness, 0.8f);
    EXPECT_FALSE(zones[0]->DrawingEnabled());
}

TEST_F(DrawCommandsTest, TheChildPagesForwardOnlyPastTheRequiredCompletenessAndBackFreely) {
    Run({"draw @A", "draw @B", "draw @C final", "[done] := 1"});
    StepSeconds(0.3f);
    EXPECT_EQ(Draw::SequenceIndex(), 0);
    EXPECT_FALSE(Draw::NextIsPossible()) << "nothing is coloured yet";
    EXPECT_FALSE(Draw::PrevIsPossible());
    zones[0]->AutoWin();
    ASSERT_TRUE(StepUntil([&] { return Draw::SequenceIndex() == 1; }, 3)) << "a complete zone moves on by itself";
    EXPECT_FALSE(zones[0]->DrawingEnabled());
    EXPECT_TRUE(zones[1]->DrawingEnabled());
    StepSeconds(0.3f);
    EXPECT_TRUE(Draw::PrevIsPossible());
    // Going back closes B and opens A again although A is already complete. A stays open after
    // that: were it to move on by itself as it did the first time, B would be current and, being
    // uncoloured, would make NextIsPossible false below.
    Draw::PrevSequence();
    EXPECT_EQ(Draw::SequenceIndex(), 0);
    EXPECT_EQ(zones[1]->FadeDirection, -1) << "it was left going back";
    EXPECT_TRUE(zones[0]->DrawingEnabled()) << "the zone is open again with its paint";
    EXPECT_NEAR(zones[0]->Completeness, 1, 1e-6);
    StepSeconds(0.3f);
    EXPECT_TRUE(Draw::NextIsPossible());
    Draw::NextSequence();
    EXPECT_EQ(Draw::SequenceIndex(), 1);
}

TEST_F(DrawCommandsTest, PagingAfterAnAutomaticLineFindsNothingToPageTo) {
    Run({"draw @A auto", "[done] := 1"});
    // An automatic line needs no colouring, so it ends by itself within the second and leaves the
    // sequence empty: count 0 and index -1, the state that both paging calls have to leave as it
    // is.
    EXPECT_TRUE(StepUntil([] { return ScenarioPlayer::GetVar("done") == "1"; }, 1));
    EXPECT_EQ(Draw::SequenceCount(), 0);
    // These once read an entry that is not there, or went round for ever.
    Draw::NextSequence();
    Draw::PrevSequence();
    EXPECT_EQ(Draw::SequenceIndex(), -1);
    EXPECT_FALSE(Draw::PrevIsPossible());
}

TEST_F(DrawCommandsTest, PagingBackFromAFirstStepThatCannotBeginGoesForwardAgain) {
    // Switched off before the script starts, so that step 0 is in the sequence but its entry
    // cannot become active.
    zones[0]->sceneObject->SetActive(false);
    Run({"draw @A begin end", "draw @B begin end", "draw @C"});
    ASSERT_EQ(Draw::SequenceCount(), 3);
    // Puts the sequence on the step that cannot begin, wherever the script left it. The index does
    // move to 0 even though the entry stays inactive, which is the starting point PrevSequence has
    // to cope with.
    Draw::SetSequenceIndex(0);
    ASSERT_EQ(Draw::SequenceIndex(), 0);
    ASSERT_FALSE(Draw::CurrentEntry()->is_active) << "its zone is switched off";
    Draw::PrevSequence();
    EXPECT_EQ(Draw::SequenceIndex(), 1) << "no earlier step could begin, so it goes to the next that can";
    EXPECT_TRUE(zones[1]->DrawingEnabled());
}

TEST_F(DrawCommandsTest, PressBtnHoldsTheButtonIntoTheNextFrameAndGivesBackTheInputSwitchItFound) {
    const Ref<Zelk::ToolKit::Coloring::SpriteGUIController> gui =
        SceneObject::Create("Gui")->AddComponent<Zelk::ToolKit::Coloring::SpriteGUIController>();
    const Ref<SceneObject> button = SceneObject::Create("PlayButton");
    const Ref<Zelk::ToolKit::Coloring::SpriteGUIWidget> widget =
        button->AddComponent<Zelk::ToolKit::Coloring::SpriteGUIWidget>();
    const Ref<Zelk::ToolKit::MouseEmulator> mouse = Zelk::ToolKit::MouseEmulator::Instance();
    ASSERT_TRUE(mouse);
    Step();
    // A script drives the emulator already.
    mouse->UserInput = false;
    // The player starts the line at once, in this frame; the step runs the next.
    Run({"pressbtn @PlayButton", "[pressed] := 1"}, {button});
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), widget.Get()) << "under the pointer into the next frame";
    EXPECT_TRUE(mouse->GetButton(0));
    EXPECT_TRUE(mouse->GetButtonDown(0)) << "as pressed";
    EXPECT_EQ(ScenarioPlayer::GetVar("pressed"), "1") << "the line ends in the frame after the press";
    EXPECT_FALSE(mouse->UserInput) << "the switch as it was, not on";
    Step();
    EXPECT_NE(gui->WidgetUnderMouse().Get(), widget.Get()) << "then the pointer counts again";

    // A drawing zone is a real object but has no widget, so there is nothing to hold and no frame
    // to wait for.
    Run({"pressbtn @A", "[none] := 1"});
    EXPECT_EQ(ScenarioPlayer::GetVar("none"), "1") << "an object without a control finishes at once";
}

TEST_F(DrawCommandsTest, EndDrawKeepsThePaintingsAndTheHighestNumber) {
    // Higher than the 2 the script asks for, so the stored number stays max(3, 2) = 3; only the
    // form with "reset" below may lower it to 2.
    Preferences::SetInt("[endpers]", 3);
    ContourDrawable::TemporarySaves_Clear();
    Run({"draw @A", "enddraw 2", "[n] := [endpers]"});
    StepSeconds(0.3f);
    zones[0]->AutoWin();
    // The variable is empty until the script's last line, so this waits for both the drawing and
    // the enddraw line to finish.
    ASSERT_TRUE(StepUntil([] { return !ScenarioPlayer::GetVar("n").empty(); }, 3));
    EXPECT_EQ(ScenarioPlayer::GetVar("n"), "3");
    EXPECT_EQ(Preferences::GetInt("[endpers]"), 3);
    EXPECT_TRUE(Files::Exists(zones[0]->UserPaintingSavePath(ContourDrawable::SavePath_Final)));
    EXPECT_TRUE(ScenarioPlayer::GetBoolVar("enddraw"));
    Run({"enddraw 2 reset"});
    EXPECT_EQ(Preferences::GetInt("[endpers]"), 2);

    // As in the next run: the zone starts from its template and loads what was kept.
    zones[0]->ResetDrawable();
    // A was painted and kept, B never was, so the two variables show both answers of the load.
    Run({"loadtex @A var=found", "loadtex @B var=other"});
    EXPECT_TRUE(ScenarioPlayer::GetBoolVar("found"));
    EXPECT_FALSE(ScenarioPlayer::GetBoolVar("other"));
    EXPECT_TRUE(zones[0]->LoadedUserData());
    // A is the line's only zone, so leaving it out leaves nothing to colour and the script runs on
    // within the same call.
    Run({"draw @A", "[x] := 1"});
    EXPECT_FALSE(zones[0]->DrawingEnabled()) << "a zone that shows a kept painting is left out";
    EXPECT_EQ(ScenarioPlayer::GetVar("x"), "1");
}

TEST_F(DrawCommandsTest, TheScreenRectangleSpansTheZonesWithAMeshAlone) {
    namespace Shared = Zelk::ToolKit::Coloring::DrawSequence;
    // Works out a corner apart from ScreenRect: the bounds are in the zone's own space, so they go
    // to world space and then to the screen. `high` picks the upper corner, otherwise the lower
    // one.
    const auto onScreen = [](const Ref<ContourDrawable>& zone, bool high) {
        const Bounds b = zone->DrawingZoneBounds();
        return Camera::Main()->WorldToScreenPoint(
            zone->sceneObject->transform->TransformPoint(high ? b.Max() : b.Min()));
    };
    const Shared::ScreenBox one = Shared::ScreenRect({zones[0]});
    EXPECT_NEAR(one.min.x, onScreen(zones[0], false).x, 0.01f);
    EXPECT_NEAR(one.max.y, onScreen(zones[0], true).y, 0.01f);
    const Shared::ScreenBox two = Shared::ScreenRect({zones[0], zones[2]});
    EXPECT_NEAR(two.min.x, one.min.x, 0.01f);
    EXPECT_NEAR(two.max.x, onScreen(zones[2], true).x, 0.01f);
    // B's place lies between A and C, so the box must cover about three zone widths; a box that
    // took just the two sizes together would not pass.
    EXPECT_GT(two.max.x - two.min.x, 2 * (one.max.x - one.min.x));

    // A zone without a mesh spans the screen, so it would take the camera's aim off the others.
    const Ref<ContourDrawable> sky = SceneObject::Create("Sky")->AddComponent<ContourDrawable>();
    Step();
    ASSERT_FALSE(sky->HasMesh());
    const Shared::ScreenBox with = Shared::ScreenRect({zones[0], sky});
    EXPECT_EQ(with.min, one.min);
    EXPECT_EQ(with.max, one.max);
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
