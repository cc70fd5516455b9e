/*
 * Runs short scripts of "draw", "enddraw" and "loadtex" lines against three zones, then checks
 * what the lines left behind. Each script gets a player of its own, yet the scripts of one test
 * act on the same things: the zones, the settings, the camera, the script variables and
 * StageDraw's sequence of steps. So a later script can end or page what an earlier one began, and
 * the order of the runs within a test matters. Time passes only as a test steps it, which lets a
 * test look at a fade or a camera glide half way.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/newer_commands.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/tests/support/three_zones.h"
#include "toolkit/legacy/module.h"
#include "toolkit/scenario/tests/support/script_test.h"

namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands {
namespace {

using Coloring::ContourAnalyzisSettings;
using Scenario::ScenarioPlayer;
namespace Older = Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw;

/// Three zones side by side and the colouring settings, for scripts of the newer library that name them "@A", "@B"
/// and "@C".
class NewerDrawTest : public Scenario::ScriptTest {
protected:
    // The code under test reads this same object, so a field changed in the middle of a test
    // counts from then on, as MaxUndoSteps does in the paging test.
    Ref<ContourAnalyzisSettings> settings;
    // In the order of their names: index 0 is "@A", 1 is "@B" and 2 is "@C".
    std::vector<Ref<ContourDrawable>> zones;
    /// One more object that the scripts may name.
    Ref<SceneObject> extra;

    NewerDrawTest() {
        Legacy::RegisterTypes();
        Coloring::RegisterTypes();
        Zelk::ToolKit::Coloring::Testing::ThreeZones made("newer");
        settings = made.settings;
        zones = made.zones;
        Step();
    }
    // StageDraw's state is static and outlives the fixture, and some tests end with a line still
    // drawing. Ending it here keeps that from reaching the next test.
    ~NewerDrawTest() override { StageDraw::ForceEndDraw(false); }

    // Starts the lines on a new player and returns after one frame, whether or not they have
    // finished. A line that waits goes on in the test's later steps, beside the scripts of later
    // calls.
    Ref<ScenarioPlayer> Run(const std::vector<std::string>& lines) {
        const Ref<SceneObject> host = SceneObject::Create("Script");
        const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
        // The script is to start with Initialize below, once its source and the names it uses are
        // set.
        player->InitOnStart = false;
        player->SourceCode = Scenario::Source(lines);
        for (const Ref<ContourDrawable>& zone : zones) {
            player->LocalObjectValues["@" + zone->sceneObject->name] = Scenario::Object(zone->sceneObject.Get());
        }
        // Names are given to each player as it is made, so a test must set this object before the
        // run that names it.
        if (extra) player->LocalObjectValues["@" + extra->name] = Scenario::Object(extra.Get());
        player->Initialize();
        Step();
        return player;
    }
};

TEST_F(NewerDrawTest, ALineWithoutZonesFinishesAtOnceAndStillSetsTheColour) {
    settings->MarkerColor = Color32(255, 0, 0, 255);
    settings->MarkerScale = 1;
    // The second line is reached only once the first has finished, so "done" tells whether the
    // draw line still waits. Other tests use the same probe.
    Run({"draw 3 H=0.5", "[done] := 1"});
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
    EXPECT_FALSE(StageDraw::CurrentlyDrawing());
    EXPECT_FLOAT_EQ(settings->MarkerScale, 1) << "no settings change without zones";
    // Red has hue 0. Adding 0.5 of the circle gives 180 degrees, which at full saturation and
    // value is cyan.
    EXPECT_EQ(settings->MarkerColor, Color32(0, 255, 255, 255)) << "the hue turned half way round";
}

TEST_F(NewerDrawTest, ItsSequenceIsItsOwnAndBeginWithEndAppendsWithoutTheSettings) {
    // Differs from the line's accuracy of 0.5, so the last check would notice if the line wrote
    // its own value here.
    settings->SufficientCompleteness = 0.8f;
    Run({"draw @A accuracy=0.5 begin end", "[done] := 1"});
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1") << "it finishes at once";
    EXPECT_EQ(StageDraw::SequenceCount(), 1);
    EXPECT_EQ(Older::SequenceCount(), 0) << "the older engine's sequence shares nothing";
    EXPECT_TRUE(zones[0]->DrawingEnabled());
    EXPECT_FLOAT_EQ(settings->SufficientCompleteness, 0.8f);
}

TEST_F(NewerDrawTest, PagingNeedsMoreThanTheRequiredCompletenessToOfferNextAndAtMostTheUndoSteps) {
    settings->RequiredCompleteness = 0.5f;
    Run({"draw @A begin end", "draw @B begin end", "draw @C final"});
    StepSeconds(0.3f);
    // The first two lines finish at once but each leaves a step, so A, B and C have the indices 0,
    // 1 and 2, with the newest shown.
    ASSERT_EQ(StageDraw::SequenceCount(), 3);
    ASSERT_EQ(StageDraw::SequenceIndex(), 2);
    StageDraw::PrevSequence();
    EXPECT_EQ(zones[2]->FadeDirection, -1) << "left going back";
    StageDraw::PrevSequence();
    ASSERT_EQ(StageDraw::SequenceIndex(), 0);
    zones[0]->Completeness = 0.5f;
    EXPECT_FALSE(StageDraw::NextIsPossible()) << "equal is not more";
    StageDraw::NextSequence();
    EXPECT_EQ(StageDraw::SequenceIndex(), 1) << "yet paging goes on at equality";
    settings->MaxUndoSteps = 1;
    // From index 1 the step before is 0, which lies 2 - 0 = 2 back from the newest. From index 2
    // it is 1, only one back, so the same limit allows it below.
    EXPECT_FALSE(StageDraw::PrevIsPossible()) << "two steps back from the newest is more than one";
    zones[1]->Completeness = 0.6f;
    StageDraw::NextSequence();
    EXPECT_EQ(StageDraw::SequenceIndex(), 2);
    EXPECT_TRUE(StageDraw::PrevIsPossible());
    zones[2]->Completeness = 1;
    EXPECT_FALSE(StageDraw::NextIsPossible()) << "a final line never offers next at the last step";
}

TEST_F(NewerDrawTest, TheCameraStaysWhenAStepIsAddedAndGlidesToAStepPagedToAndBackToWhereItWas) {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 home = camera->transform->Position();
    const float homeSize = camera->orthographicSize;
    // The first step is made, and its zone first drawn, with the camera at home; then the camera is elsewhere.
    Run({"draw @A begin end"});
    StepSeconds(0.2f);
    // Keeps the depth of home, so that the way between the two places lies in the plane of the
    // screen.
    const Vector3 away(100, 50, home.z);
    camera->transform->SetPosition(away);
    camera->orthographicSize = 300;
    Run({"draw @B begin end", "draw @C"});
    StepSeconds(0.3f);
    EXPECT_EQ(camera->transform->Position(), away) << "adding a step moves nothing";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 300);

    // Paging back brings the first step to where it stood on the screen, at its zone's own framing.
    StageDraw::SetSequenceIndex(0);
    Step();
    // The glide must still be running here and be over after the 0.2 seconds below. A change to
    // its length has to keep both true.
    StepSeconds(0.1f);
    const Vector3 half = camera->transform->Position();
    EXPECT_GT(half.x, home.x + 1);
    EXPECT_LT(half.x, away.x - 1) << "on its way";
    StepSeconds(0.2f);
    // A tolerance, since the glide computes its way here. Where nothing may move the camera, the
    // check above is exact.
    EXPECT_NEAR((camera->transform->Position() - home).Magnitude(), 0, 0.01f);
    EXPECT_NEAR(camera->orthographicSize, homeSize, 0.01f);

    StageDraw::SetSequenceIndex(2);
    StepSeconds(0.3f);
    EXPECT_NEAR((camera->transform->Position() - away).Magnitude(), 0, 0.01f) << "back where the newest was made";
    EXPECT_NEAR(camera->orthographicSize, 300, 0.01f);
}

TEST_F(NewerDrawTest, TheLastCompleteStepRaisesNextEndsAndTheLineFinishesAfterIt) {
    int raised = 0;
    StageDraw::GuiReactionTriggerNext().Add(Owner::RunLong(), [&] { ++raised; });
    Run({"draw @A", "[done] := 1"});
    StepSeconds(0.3f);
    zones[0]->AutoWin();
    EXPECT_TRUE(StepUntil([] { return ScenarioPlayer::GetVar("done") == "1"; }, 3));
    EXPECT_GE(raised, 1);
    EXPECT_FALSE(zones[0]->DrawingEnabled());
    // Zero, not -1: the fade-out is over by the time the script goes on.
    EXPECT_EQ(zones[0]->FadeDirection, 0);
    EXPECT_FALSE(StageDraw::CurrentlyDrawing());
}

TEST_F(NewerDrawTest, AFinalStepStaysOpenWhenCompleteUntilSomethingElseEndsIt) {
    Run({"draw @A final", "[done] := 1"});
    StepSeconds(0.3f);
    zones[0]->AutoWin();
    StepSeconds(0.5f);
    ASSERT_TRUE(zones[0]->IsComplete);
    EXPECT_TRUE(zones[0]->DrawingEnabled()) << "not ended by its completion";
    EXPECT_TRUE(ScenarioPlayer::GetVar("done").empty());
    EXPECT_TRUE(StageDraw::CurrentlyDrawing());
    // A second player ends the zone that the first one's line still waits for.
    Run({"draw @A end"});
    EXPECT_FALSE(zones[0]->DrawingEnabled());
    EXPECT_TRUE(StepUntil([] { return ScenarioPlayer::GetVar("done") == "1"; }, 0.5f))
        << "the line ends once its zone stopped drawing";
    EXPECT_FALSE(StageDraw::CurrentlyDrawing());
}

TEST_F(NewerDrawTest, AnAutomaticLineBeginsAndEndsInOneFrameAndEndDrawStartsANewSequence) {
    Run({"draw @A auto", "[a] := 1"});
    EXPECT_EQ(ScenarioPlayer::GetVar("a"), "1");
    EXPECT_FALSE(zones[0]->DrawingEnabled());
    EXPECT_EQ(StageDraw::SequenceCount(), 0);

    Run({"draw @B begin"});
    EXPECT_EQ(StageDraw::SequenceCount(), 0) << "begin touches no sequence";
    // Ends what "begin" left open, so that the plain line below starts from a zone that is not
    // drawing.
    Run({"draw @B end"});
    Run({"draw @B"});
    ASSERT_EQ(StageDraw::SequenceCount(), 1);
    Run({"enddraw 1"});
    EXPECT_EQ(StageDraw::SequenceCount(), 0) << "enddraw clears the sequence";
    // The flag is a script variable and outlasts its player, so a draw line in another script can
    // find and clear it.
    EXPECT_TRUE(ScenarioPlayer::GetBoolVar("enddraw"));
    Run({"draw @C"});
    EXPECT_EQ(StageDraw::SequenceCount(), 1);
    EXPECT_FALSE(ScenarioPlayer::GetBoolVar("enddraw")) << "the next line takes the flag";
}

TEST_F(NewerDrawTest, LoadTexClearsLoadsOrBothAndReachesChildrenOnlyWhenAsked) {
    // B lies below a holder of no zone of its own.
    extra = SceneObject::Create("Holder");
    zones[1]->sceneObject->transform->SetParent(extra->transform, true);
    // Leaves only the paintings made in this test to be loaded.
    ContourDrawable::TemporarySaves_Clear();
    Run({"draw @A", "draw @B", "enddraw 1", "[kept] := 1"});
    StepSeconds(0.3f);
    zones[0]->AutoWin();
    // B's line starts only after A's has finished, so B drawing shows that A is done.
    ASSERT_TRUE(StepUntil([&] { return zones[1]->DrawingEnabled(); }, 3));
    StepSeconds(0.3f);
    zones[1]->AutoWin();
    ASSERT_TRUE(StepUntil([] { return ScenarioPlayer::GetVar("kept") == "1"; }, 3));
    // As in the next run: the zones start from their templates.
    for (const Ref<ContourDrawable>& zone : {zones[0], zones[1]}) zone->ResetDrawable();

    // Variables outlive their script, so each run reports to a name of its own and an earlier
    // result cannot pass for its own.
    Run({"loadtex @Holder children=0 var=own"});
    EXPECT_FALSE(ScenarioPlayer::GetBoolVar("own"));
    EXPECT_FALSE(zones[1]->LoadedUserData()) << "children=0 leaves what lies below";
    Run({"loadtex @Holder var=below"});
    EXPECT_TRUE(ScenarioPlayer::GetBoolVar("below"));
    EXPECT_TRUE(zones[1]->LoadedUserData());
    Run({"loadtex @A"});
    EXPECT_TRUE(zones[0]->LoadedUserData());
    // A has its painting loaded at this point, so finding none afterwards shows the clearing, and
    // the next run then shows the loading.
    Run({"loadtex @A reset=1"});
    EXPECT_FALSE(zones[0]->LoadedUserData()) << "reset=1 only clears";
    Run({"loadtex @A reset=2"});
    EXPECT_TRUE(zones[0]->LoadedUserData()) << "any other clears and loads";
    // C was not painted since the saves were cleared, so there is nothing to load and the variable
    // reads false.
    Run({"loadtex @C var=none"});
    EXPECT_FALSE(ScenarioPlayer::GetBoolVar("none"));
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands
