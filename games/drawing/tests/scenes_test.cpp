/*
 * Checks the drawing game's scene controllers and its camera director, from pure string rules up
 * to flights that run over frames. The script, letter and colour tests call static functions and
 * need no scene. The other tests build small scenes by hand on a fixture that registers the types
 * first, call a controller or the director, and then step frames, because transitions, button
 * displays, destruction and flights take effect in later frames, not in the call. The expected
 * camera numbers follow from quads and boxes whose sizes are given in each test, so they can be
 * recomputed by hand.
 */
#include <gmock/gmock.h>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "engine/base/error.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/drawing/camera.h"
#include "games/drawing/module.h"
#include "games/drawing/scenes.h"
#include "games/drawing/tests/support/main_camera.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/scenario/tests/support/script_test.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

// The next name comes from the last voice line by raising its number by one and writing it with at
// least two digits: 8 becomes 09, and 09 becomes 10. A suffix of letters after the number is kept.
// A name without a number has no successor, so the result is empty, and callers must be ready for
// that.
TEST(DrawScriptTest, TheNextVoiceAfterTheLastVoiceLine) {
    const std::pair<const char*, const char*> names[] = {
        {"bear_03", "bear_04"}, {"bear_09_ABC", "bear_10_ABC"}, {"bear_8", "bear_09"}, {"ABC", ""}, {"bear_intro", ""}};
    for (const auto& [last, next] : names) {
        EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"draw x", std::string("voiceB ") + last, "enddraw 1"}), next)
            << last;
    }
    // Were the quoted text taken for a voice, the number would go on from 07 and give bear_08. The
    // real voice line holds 02, hence bear_03.
    EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"voiceB bear_02", "print \"voiceB bear_07\""}), "bear_03")
        << "a line with a quote is no voice line";
    EXPECT_EQ(DrawSceneController::GetNameOfNextSound({"draw x"}), "");
}

// The inserted line copies the leading spaces of the end line that it follows. Only the first end
// line gets a voice, so two ends give three lines, not four. A script without an end line comes
// back with its size unchanged.
TEST(DrawScriptTest, TheVoiceGoesRightAfterTheEndOfTheDrawingWithItsIndentation) {
    const auto lines = DrawSceneController::PasteVoiceBInDrawScenario({"draw x", "  enddraw 1", "End"}, "bear_04");
    EXPECT_THAT(lines, testing::ElementsAre("draw x", "  enddraw 1", "  voiceB bear_04 sync=1", "End"));
    const auto twice = DrawSceneController::PasteVoiceBInDrawScenario({"enddraw 1", "enddraw 2"}, "b_01");
    EXPECT_EQ(twice.size(), 3u) << "one voice line, after the first end";
    EXPECT_EQ(DrawSceneController::PasteVoiceBInDrawScenario({"draw x"}, "b_01").size(), 1u);
}

// Which name the letter starts from depends on where the last voice stands. After the end of the
// drawing it is the inserted line, which already carries the new number and is used as it is. With
// no voice inserted, 03 is still the number of the drawing, so it is raised to 04 here. This keeps
// both forms of the script on the same number.
TEST(LettersGameVoicesTest, TheLetterTakesTheNumberAfterTheInsertedVoice) {
    EXPECT_EQ(LettersGameController::GetLastVoice({"voiceB bear_03", "enddraw 1", "voiceB bear_04 sync=1", "End"}),
              "bear_04")
        << "the inserted line keeps its number";
    EXPECT_EQ(LettersGameController::GetLastVoice({"voiceB bear_03", "End"}), "bear_04");
    EXPECT_EQ(LettersGameController::GetLastVoice({"End"}), "");
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_04"), "bear_05");
    // A suffix of digits is dropped while one of letters is kept: bear_03_123 gives bear_04, but
    // bear_04_ABC gives bear_05_ABC.
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_03_123"), "bear_04");
    EXPECT_EQ(LettersGameController::GetNextSoundName("bear_04_ABC"), "bear_05_ABC");
    EXPECT_EQ(LettersGameController::GetNextSoundName(""), "01");
}

// The types are registered in the constructor, before a test body adds its first component.
struct BootstrapTest : Testing::CoreTest {
    BootstrapTest() { RegisterTypes(); }
};

TEST_F(BootstrapTest, ASecondBootstrapTakesOverAndParametersOfAnotherSceneStopTheStart) {
    const Ref<GameController> first = SceneObject::Create("Game")->AddComponent<GameController>();
    first->InitSystems();
    EXPECT_FALSE(Logged("GameManager already exists"));
    const Ref<GameController> second = SceneObject::Create("Game")->AddComponent<GameController>();
    second->InitSystems();
    EXPECT_TRUE(Logged("GameManager already exists"));
    EXPECT_EQ(GameController::instance().Get(), second.Get());
    // These parameters belong to a selection scene, not to this game, so the start is refused with
    // an exception. The check has to come before the character is made, or a half-started scene
    // would be left behind.
    second->SetSceneParameters(std::make_shared<SelectionSceneParameters>(SceneName::Logo));
    EXPECT_THROW(second->StartSystems(), InvalidOperationError);
    EXPECT_FALSE(second->Character()) << "no character is made";
    // Destruction completes with the next frame, so the instance is checked only after the step.
    Destroy(second->sceneObject);
    Step();
    EXPECT_FALSE(GameController::instance()) << "leaving the scene clears it";
}

// A transition has an optional sender to close, the character to show, a flag for the fade and its
// length in seconds. The test runs it without a fade, with the open scene as its own sender, and
// with a reload that arrives halfway.
TEST_F(BootstrapTest, ATransitionOpensItsSceneAfterTheFadeAndHomeOnTheWayHidesTheCharacterInstead) {
    const Ref<GameController> game = SceneObject::Create("Game")->AddComponent<GameController>();
    game->InitSystems();
    const Ref<SceneObject> choose = SceneObject::Create("Choose");
    game->chooseSceneController = choose->AddComponent<ChooseSceneController>();
    choose->SetActive(false);
    const Ref<SceneObject> character = SceneObject::Create("Character");
    const Ref<PersInfo> pers = character->AddComponent<PersInfo>();
    character->SetActive(false);

    game->RunChooseScene({}, pers, false, 0);
    EXPECT_FALSE(choose->ActiveSelf()) << "even without a fade it waits a frame";
    Step();
    EXPECT_TRUE(choose->ActiveSelf());
    EXPECT_TRUE(character->ActiveSelf());

    // Closing the open scene under a fade: it stays until the screen is covered, with or without the overlay.
    character->SetActive(false);
    // The two half-second steps lie on either side of the 0.8 second fade: at 0.5 nothing has
    // switched yet, and at 1.0 the scene has closed and opened again.
    game->RunChooseScene(game->chooseSceneController, pers, true, 0.8f);
    StepSeconds(0.5f);
    EXPECT_TRUE(choose->ActiveSelf()) << "the sender is closed only once the fade has covered the screen";
    EXPECT_FALSE(character->ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(character->ActiveSelf()) << "and the scene opens again after it";

    // Both objects are set to a state in which the test can tell the outcomes apart: the scene
    // starts closed and must stay so, while the character starts visible, so only the transition
    // itself can hide it.
    choose->SetActive(false);
    character->SetActive(true);
    game->RunChooseScene({}, pers, true, 0.8f);
    StepSeconds(0.3f);
    // The reload comes 0.3 seconds into the fade. One more second passes the 0.8 mark at 1.3,
    // where the running transition finds the reload flag and takes the other branch.
    game->RunReloadScene({}, false, 0);
    EXPECT_TRUE(game->IsTransitionReload());
    StepSeconds(1);
    EXPECT_FALSE(choose->ActiveSelf()) << "home on the way: no scene opens";
    EXPECT_FALSE(character->ActiveSelf()) << "and the character is hidden";
}

TEST_F(BootstrapTest, TheChooseSceneShowsItsButtonsAFrameLaterAndAPressedOneAloneStopsActing) {
    const Ref<GameController> game = SceneObject::Create("Game")->AddComponent<GameController>();
    game->InitSystems();
    const Ref<SceneObject> object = SceneObject::Create("Choose");
    object->SetActive(false);
    const Ref<ChooseSceneController> choose = object->AddComponent<ChooseSceneController>();
    choose->drawBtn = SceneObject::Create("Draw")->AddComponent<DrawButton>();
    choose->gameBtn = SceneObject::Create("Game")->AddComponent<GameButton>();
    choose->homeBtn = SceneObject::Create("Home")->AddComponent<CommonButton>();
    Step();
    // Initializing only schedules the buttons. They are hidden in the same frame and shown after
    // one step, so code that opens this scene can't count on them at once.
    choose->Initialize(SceneObject::Create("Cat")->AddComponent<PersInfo>());
    EXPECT_FALSE(choose->drawBtn->IsShown() || choose->gameBtn->IsShown()) << "not in the frame the scene opens";
    Step();
    EXPECT_TRUE(choose->drawBtn->IsShown() && choose->gameBtn->IsShown());
    choose->drawBtn->EmulateTouch();
    StepSeconds(0.5f);
    // A press blocks only the pressed button through its own canExecute. The other two still
    // answer, so a user can choose again or go home.
    EXPECT_FALSE(choose->drawBtn->widgetSettings.canExecute());
    EXPECT_TRUE(choose->gameBtn->widgetSettings.canExecute() && choose->homeBtn->widgetSettings.canExecute());
}

// The new path is built from the language, the character and the last part of the old path, so
// templates/cat/Head and a bare Tail end up in the same folder. The zones must be children of the
// character, since only the character is passed in.
TEST_F(BootstrapTest, ZonesKeepTheirPaintingsInTheFolderOfTheAppsOwnLanguageAndTheCharacter) {
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::uk);
    const Ref<SceneObject> character = SceneObject::Create("Cat");
    const Ref<PersInfo> pers = character->AddComponent<PersInfo>();
    pers->pers = PersInfo::Pers::cat;
    const std::pair<const char*, const char*> zones[] = {{"templates/cat/Head", "letters/uk/cat/Head"},
                                                         {"Tail", "letters/uk/cat/Tail"}};
    std::vector<Ref<ContourDrawable>> made;
    // Each zone starts with its source path, and the loop at the end compares it with the path in
    // the same place of the table.
    for (const auto& [source, _] : zones) {
        made.push_back(SceneObject::Create("Zone", character->transform)->AddComponent<ContourDrawable>());
        made.back()->deriv_info.SrcPath = source;
    }
    const Ref<GameController> game = SceneObject::Create("Game")->AddComponent<GameController>();
    game->SetDerevativesPath(*pers);
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->deriv_info.SrcPath, zones[i].second);
}

// Preparing a script must give the player a source of its own. If it wrote into the shared lines,
// the second copy would find cat_03 as its last voice and gain another inserted line.
TEST_F(BootstrapTest, EveryCopyOfTheCharacterGetsOneVoiceAfterTheEndOfItsDrawing) {
    // The copies of one character share their script's lines, as a second drawing in one run has them.
    const auto shared = Zelk::ToolKit::Scenario::Source({"voiceB cat_02", "  enddraw", "End"});
    for (int copy = 0; copy < 2; ++copy) {
        const Ref<SceneObject> character = SceneObject::Create("Cat");
        const Ref<SceneObject> script = SceneObject::Create("SCENARIO_DRAW", character->transform);
        script->SetActive(false);
        const Ref<OlderScenarioPlayer> player = script->AddComponent<OlderScenarioPlayer>();
        player->SourceCode = shared;
        // The voice lines end at cat_02, so cat_03 goes in below the end line with that line's two
        // spaces. The script object is inactive at this point, so preparing it doesn't depend on a
        // running player.
        DrawSceneController::PrepareScript(*player, character);
        std::vector<std::string> lines;
        for (const auto& line : player->SourceCode->Lines) lines.push_back(line.value_or(""));
        EXPECT_THAT(lines, testing::ElementsAre("voiceB cat_02", "  enddraw", "  voiceB cat_03 sync=1", "End"))
            << "copy " << copy;
    }
    EXPECT_EQ(shared->Lines.size(), 3u) << "the shared lines stay as they were";
}

// Every palette entry must parse, because the result of the parse is dereferenced unchecked. A new
// letter colour belongs in this table, with the group whose sparkles it should get.
TEST(LettersGameSparklesTest, TheLettersColoursFallIntoTheFourGroupsOfSparkles) {
    using Group = LetterInfo::LetterColorGroup;
    // The letters' palette, by name.
    const std::pair<const char*, Group> palette[] = {
        {"#ffab2e", Group::Orange}, {"#3fa2ff", Group::Blue},   {"#ff5f5f", Group::Orange}, {"#5fd04e", Group::Green},
        {"#a874f5", Group::Violet}, {"#ffd12e", Group::Orange}, {"#22cdbd", Group::Blue},   {"#ff78c0", Group::Violet},
        {"#7582ff", Group::Blue},   {"#ff8445", Group::Orange}, {"#a5d92b", Group::Green},  {"#3cc6f5", Group::Blue}};
    for (const auto& [colour, group] : palette) {
        EXPECT_EQ(LetterInfo::ColorGroupOf(*Color::Parse(colour)), group) << colour;
    }
    // The pair holds the light colour first and the deep one second. Components run from 0 to 1
    // and are compared exactly, so a changed constant shows here.
    const auto [light, deep] = LettersGameController::SparkleColours(Group::Violet);
    EXPECT_EQ(light, Color(1, 0.31f, 0.47f, 1));
    EXPECT_EQ(deep, Color(0.6f, 0.11f, 0.62f, 1));
    EXPECT_EQ(LettersGameController::SparkleColours(Group::Blue).second, Color(0.035f, 0.43f, 0.82f, 1));
    // The number of bytes can't decide this: in UTF-8 the plain И takes two bytes, as the marked Й
    // does. The letters themselves have to be compared.
    for (const char* marked : {"Й", "Ё", "Ñ", "É"}) EXPECT_TRUE(LetterInfo::HasAdditionalSymbols(marked)) << marked;
    for (const char* plain : {"И", "Е", "N", "E", ""}) EXPECT_FALSE(LetterInfo::HasAdditionalSymbols(plain)) << plain;
}

// Gives each test a main camera at the origin, 1000 back, with an orthographic size of 768, which
// is half the height it sees.
struct CameraDirectorTest : EngineTest {
    Ref<Camera> camera;
    Ref<VuruzCam2> director;
    CameraDirectorTest() {
        RegisterTypes();
        const MainCamera main = MainCamera::Make();
        camera = main.camera;
        director = main.director;
        // A space of 1 lets a framed box fill the view without a margin, so the expected size is
        // simply the half-height of the box when height decides.
        director->objectSpace = 1;
        director->objectSpaceSmall = 1;
        Step();
    }
    /// The interface's own camera, far to the right: its view runs from 9000 to 11000 across and from -500 to 500 up.
    void GiveAnInterfaceCamera() const {
        const Ref<SceneObject> ui = SceneObject::Create("UI Camera");
        director->uiCam = ui->AddComponent<Camera>();
        director->uiCam->orthographicSize = 500;
        director->uiCam->SetAspect(2);
        ui->transform->SetPosition({10000, 0, -1000});
    }
    /// A quad of the given size, turned about the view axis.
    static Ref<SceneObject> Quad(Vector3 at, Vector2 size, float turn = 0) {
        const Ref<SceneObject> quad = SceneObject::Create("Quad");
        // The rectangle is centred on the object's origin, so the position passed in is the middle
        // of the quad, and half of each size lies on either side.
        quad->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-size.x / 2, -size.y / 2, size.x, size.y));
        quad->transform->SetPosition(at);
        quad->transform->SetEulerAngles({0, 0, turn});
        return quad;
    }
};

TEST_F(CameraDirectorTest, AFlightIsAStraightLineAtConstantSpeedThatLandsExactly) {
    director->animDuration = 1;
    director->objectsForFocus = {Quad({400, 200, 0}, {200, 100})};
    director->goFly();
    EXPECT_TRUE(director->flying());
    // The quad is 100 high, so its half-height is 50. At 200 wide it still fits across the view,
    // so the width doesn't raise the size.
    EXPECT_FLOAT_EQ(director->newCamSize, 50) << "a wide box fits its half-height";
    StepSeconds(0.5f);
    // Halfway through the one second the size is midway between 768 and 50, which is 409, and x is
    // midway between 0 and 400. The tolerances absorb the whole frames in which time advances. The
    // landing below is exact, so no such error may remain at the end.
    EXPECT_NEAR(camera->orthographicSize, (768 + 50) / 2.f, 15);
    EXPECT_NEAR(camera->transform->Position().x, 200, 8);
    EXPECT_TRUE(StepUntil([&] { return !director->flying(); }, 2));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 50);
    EXPECT_EQ(camera->transform->Position(), Vector3(400, 200, -1000));
}

TEST_F(CameraDirectorTest, AZeroTimeLandsAtTheNextStepAndANearSizeMovesOnlyThePosition) {
    director->animDuration = 0;
    // The box is 1536 high, so its half-height equals the current 768, and only x has to change.
    director->goFly(Bounds({100, 0, 0}, {100, 1536, 0}));
    Step();
    EXPECT_FALSE(director->flying());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 768);
    EXPECT_FLOAT_EQ(camera->transform->Position().x, 100);
    director->animDuration = 1;
    // Half of 1536.001 is 768.0005, which differs from 768 by less than 0.001, so the size has no
    // step. The position goes from 100 to 300, a step of 200 for the one second.
    director->goFly(Bounds({300, 0, 0}, {100, 1536.001f, 0}));
    EXPECT_FLOAT_EQ(director->stepCamSize, 0) << "within 0.001 of the size it keeps it";
    EXPECT_FLOAT_EQ(director->stepCamPos.x, 200);
}

TEST_F(CameraDirectorTest, TurnedRenderersCountWithTheirTurnAndSpecksAreIgnored) {
    // The world box of a quad turned a quarter is 100 by 200; the turn swaps that box's width and height.
    const Bounds quarter = VuruzCam2::BoundOf({Quad({}, {200, 100}, 90)}, false);
    EXPECT_NEAR(quarter.extents.x, 100, 0.01f);
    EXPECT_NEAR(quarter.extents.y, 50, 0.01f);
    const Bounds half = VuruzCam2::BoundOf({Quad({}, {200, 100}, 180)}, false);
    EXPECT_NEAR(half.extents.x, 100, 0.01f) << "a half turn is none";
    // At an eighth the world box is square; the larger half-extent grows by lerp(1, larger / smaller, 1/6) and both
    // take the mean.
    const Bounds eighth = VuruzCam2::BoundOf({Quad({}, {200, 100}, 45)}, false);
    // Each half-extent of the world box is (100 + 50) times the cosine of 45 degrees, about
    // 106.066. The box is square, so larger / smaller is 1, the growth factor is 1 as well, and
    // the mean leaves the value alone.
    const float e = 106.066f;
    EXPECT_NEAR(eighth.extents.x, e, 0.1f);
    EXPECT_NEAR(eighth.extents.y, e, 0.1f);
    // The half-extents here are 0.2 by 0.2, and in the next case 50 by 0.002. The second shows
    // that one long side doesn't save a quad that is almost a line. An ignored quad leaves a box
    // of no size.
    EXPECT_EQ(VuruzCam2::BoundOf({Quad({}, {0.4f, 0.4f})}, false).Size(), Vector3()) << "too short a half-extent";
    EXPECT_EQ(VuruzCam2::BoundOf({Quad({}, {100, 0.004f})}, false).Size(), Vector3()) << "too thin";
    const Bounds two = VuruzCam2::BoundOf({Quad({-100, 0, 0}, {10, 10}), Quad({100, 0, 0}, {10, 10})}, false);
    EXPECT_EQ(two.Min(), Vector3(-105, -5, 0)) << "a merge starts from no box, not from the origin";
}

TEST_F(CameraDirectorTest, TheInterfaceCoveredEdgesLeaveTheBoxCentredInWhatIsFree) {
    GiveAnInterfaceCamera();
    // A strip over the bottom fifth of the interface's view.
    director->objectsBannerDown = {Quad({10000, -400, 0}, {2000, 200})};
    director->useUiSpace = true;
    director->animDuration = 0;
    // The strip runs from -500 to -300, which is 200 of the 1000 in view, so 0.2 is covered. The
    // box of 400 must fit the other 0.8, so the view is 500 high and the size 250. The free part's
    // centre lies 50 above the view's centre, so the camera goes 50 below the box.
    director->goFly(Bounds({0, 0, 0}, {100, 400, 0}));
    EXPECT_NEAR(director->bannerDown, 0.2f, 1e-4f);
    Step();
    EXPECT_NEAR(camera->orthographicSize, 250, 0.01f) << "the box fills four fifths of the height";
    EXPECT_NEAR(camera->transform->Position().y, -50, 0.01f) << "and is centred in the upper four fifths";
}

TEST_F(CameraDirectorTest, EachEdgeMeasuresWhatTheInterfaceCoversThereAndAStopCanLandAtOnce) {
    GiveAnInterfaceCamera();
    director->objectsBannerUp = {Quad({10000, 400, 0}, {2000, 200})};
    director->objectsBannerLeft = {Quad({9100, 0, 0}, {200, 1000})};
    director->objectsBannerRight = {Quad({10850, 0, 0}, {300, 1000})};
    // This object would cover a fifth of the bottom edge if it were still there, so a result of 0
    // proves that the destroyed entry was skipped and not measured.
    const Ref<SceneObject> gone = Quad({10000, -400, 0}, {2000, 200});
    director->objectsBannerDown = {gone};
    Destroy(gone);
    Step();
    director->calcBannersSize();
    // Heights are divided by the 1000 in view and widths by the 2000: 200 / 1000, 200 / 2000 and
    // 300 / 2000.
    EXPECT_NEAR(director->bannerUp, 0.2f, 1e-4f);
    EXPECT_NEAR(director->bannerLeft, 0.1f, 1e-4f);
    EXPECT_NEAR(director->bannerRight, 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(director->bannerDown, 0) << "an object that is gone covers nothing";

    director->animDuration = 5;
    director->goFly(Bounds({300, 100, 0}, {100, 400, 0}));
    Step();
    // After one frame of a five second flight the camera is far from its target. Passing true puts
    // it there at once and ends the flight.
    director->StopFly(true);
    EXPECT_FALSE(director->flying());
    EXPECT_FLOAT_EQ(camera->orthographicSize, director->newCamSize);
    EXPECT_EQ(camera->transform->Position(), director->newCamPos) << "the camera lands where it was flying";
}

TEST_F(CameraDirectorTest, ScreenOnlyFramingsAndTheBlock) {
    director->isSmallScreen = true;
    director->objectSpace = 0.5f;
    // On a small screen this call must do nothing at all: it returns false and leaves the space,
    // the focus list and the flight untouched. Its counterpart below acts and writes its space to
    // the separate small-screen field.
    EXPECT_FALSE(director->focuson_b(1, 0.9f, false, false, 0.2f, 0.3f, {Quad({}, {100, 100})}));
    EXPECT_FLOAT_EQ(director->objectSpace, 0.5f);
    EXPECT_TRUE(director->objectsForFocus.empty());
    EXPECT_FALSE(director->flying());
    EXPECT_TRUE(director->focuson_s(0, 0.5f, false, false, 0, 0, {Quad({}, {100, 100})}));
    EXPECT_FLOAT_EQ(director->objectSpaceSmall, 0.5f);
    Step();
    // The quad's half-height of 50 may take only half of the view, so the size is 50 / 0.5 = 100.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 100);

    // Passing false leaves a block behind that holds until ResumeFly. The focus list survives it,
    // so the same goFly call starts once the block is lifted.
    director->StopFly(false);
    director->objectsForFocus = {Quad({500, 0, 0}, {100, 100})};
    director->goFly();
    EXPECT_FALSE(director->flying()) << "flights by object list wait for the block to lift";
    director->loadCam({Vector3(1, 2, -1000), 300}, 0);
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 300) << "a flight to a state still starts";
    director->ResumeFly();
    director->goFly();
    EXPECT_TRUE(director->flying());
}

TEST_F(CameraDirectorTest, NothingToFrameIsReportedAndKeepsTheView) {
    director->animDuration = 0;
    // The scene's bounds on the size must not turn a framing of no size into a flight to one of them.
    director->minSize = 300;
    director->maxSize = 1400;
    director->objectsForFocus.clear();
    director->goFly();
    EXPECT_TRUE(Logged("CamScript Error: objectsFor Focus array is empty"));
    // A space of 0 leads to a size of 0. It has to be caught before the bounds apply, since
    // minSize would raise it to 300 and make it look like a valid flight.
    director->objectSpace = 0;
    director->objectsForFocus = {Quad({}, {100, 100})};
    director->goFly();
    EXPECT_TRUE(Logged("CamScript Error: size = 0"));
    // With a zero duration any flight that had started would have landed by now, so the unchanged
    // view shows that none did.
    Step(2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 768);
    EXPECT_EQ(camera->transform->Position(), Vector3(0, 0, -1000));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
