/*
 * Plays the elevator game as a whole, opened through the navigator and driven by simulated
 * touches, and checks what a player would see and hear. The usual course is to open the game, wait
 * for the settings entity, wait until ElevatorPlayer::CanPlay holds, and only then touch. State is
 * read from the shared game and levels contexts, the camera and the sound history. StepUntil waits
 * with a limit in seconds, so a stage that does not come fails the test instead of hanging it. The
 * later suites repeat the play at several screen shapes, for the area under the buttons, the
 * finale and a whole win.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/overlay/app_ui_button.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/audio/audio_output.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/elevator/behaviours.h"
#include "games/elevator/bootstrap.h"
#include "games/elevator/tests/support/elevator_player.h"
#include "games/shared/components.h"
#include "games/shared/elevator_letter.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/silhouettes.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

/// The elevator game, opened through the navigator as the learning path opens it.
class ElevatorPlayTest : public PlayTest {
protected:
    // Returns as soon as the settings entity exists. Letters may still be running in and the
    // camera gliding then, so a caller that wants to touch must wait for CanPlay itself.
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("Elevators");
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static LevelsContext& Levels() { return Contexts::sharedInstance().levels; }
    // Goes through the settings entity without a check, so it may be called only after Open has
    // found the entity and before the scene is left.
    static ElevatorSettings& Settings() { return *Game().settingsEntity()->elevatorSettings().value; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    static float CameraY() { return Camera::Main()->transform->Position().y; }
    static float SilhouetteAlpha(const GameEntity* silhouette) {
        return silhouette->silhouetteBehaviour().value->GetMaterial()->GetColor().a;
    }
    static std::vector<GameEntity*> FloorSilhouettes(int floor) {
        std::vector<GameEntity*> found;
        // The matcher asks for the level link and the behaviour too, because the loop and the
        // callers read both without a check.
        for (GameEntity* s : Game().GetEntities(AllOf(M::Silhouette, M::LevelLink, M::SilhouetteBehaviour))) {
            if (s->levelLink().value == floor) found.push_back(s);
        }
        return found;
    }
    /// The distance of the nearest cabin of a shaft from the current floor's stop height.
    static float CabinOffFloor(const GameEntity* shaft) {
        const float stop = Settings().GetPositionByCurrentFloor(ElevatorPlayer::CurrentFloor());
        // With no cabin found this huge value is returned, and the caller's comparison with a
        // small distance fails.
        float best = 1e9f;
        for (GameEntity* cabin : Game().GetEntitiesWithElevatorLink(shaft->elevatorId().value).GetEntities()) {
            // Letters carry the same elevator link as cabins, so the units have to be picked out.
            if (cabin->isElevatorUnit()) best = std::min(best, std::abs(cabin->position().value.y - stop));
        }
        return best;
    }
};

TEST_F(ElevatorPlayTest,
       SevenLettersRunInTheCameraGlidesToTheFirstFloorTheBeltsFillAndTheSilhouettesComeAfterFourSeconds) {
    // The history is emptied before the game opens, so that the counts below hold this game's
    // sounds alone.
    SoundHistory::Clear();
    Open();
    EXPECT_EQ(Settings().syllables.size(), 3u);
    EXPECT_EQ(Count(M::Elevator), 2);
    EXPECT_EQ(Count(M::ElevatorUnit), 18) << "nine cabins a shaft";
    int running = 0;
    // A runner is a letter that is neither in the pool nor in a cabin. The highest number seen is
    // kept over the steps, so the count does not drop when a runner leaves that state.
    ASSERT_TRUE(StepUntil(
        [&] {
            running = std::max(
                running, static_cast<int>(std::ranges::count_if(
                             Game().GetEntities(AllOf(M::ElevatorLetter).NoneOf(M::LetterInPool, M::LetterInCabin)),
                             [](const GameEntity*) { return true; })));
            return running >= 7;
        },
        3))
        << "seven letters run in";
    EXPECT_GE(SoundHistory::Count("LIFT_VXOD"), 1);
    EXPECT_GE(SoundHistory::Count("door_vxod_open"), 1) << "the entrance opens with its sound";
    const LevelsEntity* first = Levels().GetEntityWithLevelId(0);
    ASSERT_TRUE(first->isCurrentLevel());
    // The camera's goal is its offset for this floor added to the floor's own height.
    const float floorHeight = first->cameraPositionUnderLevel().value + first->elevatorLevelPosition().position.y;
    for (const GameEntity* silhouette : FloorSilhouettes(0)) EXPECT_LT(SilhouetteAlpha(silhouette), 0.01f);
    StepSeconds(3.5f);
    for (const GameEntity* silhouette : FloorSilhouettes(0))
        EXPECT_LT(SilhouetteAlpha(silhouette), 0.01f) << "not before 4 s";
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 10));
    EXPECT_NEAR(CameraY(), floorHeight, 2) << "the camera framed the first floor";
    EXPECT_NEAR(Camera::Main()->orthographicSize, first->cameraLevelSize().value, 2);
    // One more second lets the silhouettes reach their resting alpha of 0.67.
    StepSeconds(1);
    for (const GameEntity* silhouette : FloorSilhouettes(0)) EXPECT_NEAR(SilhouetteAlpha(silhouette), 0.67f, 0.01f);
    EXPECT_GE(Count(AllOf(M::ElevatorLetter, M::LetterInCabin)), 8) << "the belts filled with letters";
    EXPECT_EQ(Count(AllOf(M::ElevatorLetter).NoneOf(M::LetterInPool, M::LetterInCabin)), 0) << "the runners went back";
    EXPECT_GT(SoundHistory::Count("LIFT_MOVE_loop"), 0) << "the motors hum";
}

TEST_F(ElevatorPlayTest, AVerticalDragScrollsAShaftWhichSnapsToTheFloorAndAStoppedLetterLooksOut) {
    SoundHistory::Clear();
    Open();
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 40));
    std::vector<GameEntity*> shafts = Game().GetEntities(M::Elevator);
    // Sorted by x, so that index 0 is the left shaft, which the drag below has to move.
    std::ranges::sort(shafts, {}, [](const GameEntity* s) { return s->rectValue().value.x; });
    GameEntity* cabin = nullptr;
    for (GameEntity* entity : Game().GetEntitiesWithElevatorLink(shafts[0]->elevatorId().value).GetEntities()) {
        // Any cabin of the shaft will do, as the belt moves them together; the last one found is
        // kept.
        if (entity->isElevatorUnit()) cabin = entity;
    }
    ASSERT_TRUE(cabin);
    const float before = cabin->position().value.y;
    ElevatorPlayer::ScrollShaft(0, 260);
    EXPECT_GT(cabin->position().value.y, before + 100) << "the belt follows the finger up";
    // The shaft is at rest when neither a snap distance nor a finger's hand-over is left. Measured
    // earlier, the cabin would still be on its way to the floor.
    ASSERT_TRUE(StepUntil(
        [&] { return !shafts[0]->hasElevatorDeltaMoveToFloor() && !shafts[0]->hasElevatorDirectionInfo(); }, 5));
    EXPECT_LT(CabinOffFloor(shafts[0]), 1.3f) << "a cabin stands at the floor";
    ASSERT_TRUE(StepUntil([] { return SoundHistory::Count("LIFT_STOP") > 0; }, 3))
        << "the letter of the stopped cabin looks out and the door opens";
    EXPECT_GE(SoundHistory::Count("LIFT_DOOR_opens"), 1);
}

TEST_F(ElevatorPlayTest, OnlyASidewaysPullOfOverTwoHundredTakesALetterOutAndAWrongOneWalksHome) {
    Open();
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 40));
    // True asks for a letter that the floor needs, false further down for a wrong one.
    const Ref<GameEntity> letter = ElevatorPlayer::BringIntoView(true);
    ASSERT_TRUE(letter);
    // Up and down only, the press scrolls the shaft and the letter stays in.
    const Vector2 at = Fingers::ScreenPoint(letter->letterBehaviour().value->GetSceneObject());
    Fingers::Down(at);
    Fingers::Slide({at.x, at.y + 120}, 0.3f);
    // Checked with the finger still down: a slide of 120 straight up has no sideways part, so the
    // letter must not have left.
    EXPECT_TRUE(letter->isLetterInCabin());
    Fingers::Up();
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 10));
    GameEntity* wrong = ElevatorPlayer::BringIntoView(false);
    ASSERT_TRUE(wrong);
    const Ref<GameEntity> held = wrong;
    const LevelsEntity* level = Levels().currentLevelEntity();
    ElevatorPlayer::PullOut(wrong, level->elevatorLevelPosition().position.x,
                            level->elevatorLevelPosition().position.y);
    EXPECT_FALSE(held->isLetterInCabin()) << "out of its cabin";
    // The way home has more than one stage, and either mark shows that it is under way.
    ASSERT_TRUE(
        StepUntil([&] { return held->isElevatorLetterMovingToFloor() || held->isElevatorLetterMovingToPlace(); }, 2))
        << "a dropped wrong letter goes down to the floor";
    // Home means both in the cabin and without a free position; with only the first, the letter
    // would not yet follow its cabin.
    ASSERT_TRUE(StepUntil([&] { return held->isLetterInCabin() && !held->hasFreePositionComponent(); }, 15))
        << "and walks home";
    EXPECT_EQ(ElevatorPlayer::Seated(), 0);
    // At home it follows its cabin again, at its depth there, however often it has been taken out.
    for (int again = 0; again < 3; ++again) {
        ASSERT_TRUE(StepUntil(
            [&] { return ElevatorPlayer::CanPlay() && ElevatorPlayer::LetterInView(false) == held.Get(); }, 1))
            << "it is in view at rest";
        ElevatorPlayer::PullOut(held.Get(), level->elevatorLevelPosition().position.x,
                                level->elevatorLevelPosition().position.y);
        ASSERT_TRUE(StepUntil([&] { return held->isLetterInCabin() && !held->hasFreePositionComponent(); }, 15));
        StepSeconds(0.5f);
        // The entity's depth and the depth at which the behaviour stands must agree after each
        // round trip. An offset added by every trip would pile up over the three rounds and show
        // here.
        EXPECT_NEAR(held->position().value.z, held->letterBehaviour().value->ReturnPosition().z, 1);
        EXPECT_GT(held->letterBehaviour().value->ReturnPosition().z, -1500)
            << "in front of the building, not the camera";
    }
}

TEST_F(ElevatorPlayTest, AFullFloorCheersLeftToRightIsVoicedAndTheCameraMovesOnWithTheHintHandPaused) {
    SoundHistory::Clear();
    Open();
    ElevatorPlayer player;
    player.MakeWrongMoves();
    player.IdleForTheHint();
    int waiting = 0;
    // Any of the four numbered murmurs counts, so their plays are added up.
    for (int k = 1; k <= 4; ++k) waiting += SoundHistory::Count("Letter_waiting_" + std::to_string(k) + "(Clone)");
    EXPECT_GT(waiting, 0) << "a resting letter in view dozes and murmurs now and then";
    const float before = CameraY();
    player.SeatTheFloor();
    std::vector<GameEntity*> seated = Game().GetEntities(AllOf(M::ElevatorLetter, M::LetterInButton));
    ASSERT_EQ(seated.size(), Settings().syllables[0].size());
    // Sorted by x, so that k is a letter's place from the left when the delays are compared.
    std::ranges::sort(seated, {}, [](const GameEntity* l) { return l->position().value.x; });
    // Goes on as soon as the floor asks for its syllable, because the timeouts below are compared
    // to within 0.05.
    ASSERT_TRUE(StepUntil([] { return Levels().GetEntityWithLevelId(0)->isLevelNeedPlaySyllable(); }, 3));
    for (std::size_t k = 0; k < seated.size(); ++k) {
        // For three letters the timeouts are 0.5, 1.5 and 2.5, so a cheer starts one after that of
        // its left neighbour; either of the two clips may be picked.
        EXPECT_THAT(seated[k]->animationStart().name, testing::MatchesRegex("Letter_URA_[12]"));
        EXPECT_NEAR(seated[k]->animationTimeout().value, 0.5f + static_cast<float>(k), 0.05f) << "left to right";
    }
    // The hint hand must stay quiet during the cheer. The hands are looked at again at the end,
    // when the next floor can be played and the pause must be over.
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) EXPECT_TRUE(hand->isHandHelperPause());
    ASSERT_TRUE(StepUntil([] { return Levels().GetEntityWithLevelId(1)->isCurrentLevel(); }, 6));
    // A syllable's sound goes by the syllable's own text, so the setting serves as its key in the
    // history.
    EXPECT_GE(SoundHistory::Count(Settings().syllables[0]), 1) << "the syllable is heard";
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 15));
    EXPECT_GT(CameraY(), before + 500) << "the camera went up a floor";
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) EXPECT_FALSE(hand->isHandHelperPause());
}

TEST_F(ElevatorPlayTest, ASeatedLetterCoversItsSilhouetteWithItsBody) {
    Open();
    ElevatorPlayer player;
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 40));
    // A list of pairs and not a map by name, because a syllable may hold the same letter twice and
    // both places must be kept.
    std::vector<std::pair<std::string, Vector3>> places;
    for (const GameEntity* silhouette : FloorSilhouettes(0)) {
        // Measured before anything is seated, so that whatever seating does to the silhouettes
        // cannot move the goal.
        const Bounds drawn =
            BoundsTool::instance().GetBoundsAll(silhouette->silhouetteBehaviour().value->GetTransform());
        places.emplace_back(silhouette->name().value, drawn.center);
    }
    ASSERT_FALSE(places.empty());
    player.SeatTheFloor();
    StepSeconds(0.3f);
    const std::vector<GameEntity*> seated = Game().GetEntities(AllOf(M::ElevatorLetter, M::LetterInButton));
    ASSERT_EQ(seated.size(), places.size());
    for (const GameEntity* letter : seated) {
        // Only the body is measured, as the title says; the bounds of the whole letter would take
        // in its other parts and shift the centre.
        const Ref<Transform> body =
            letter->letterBehaviour().value->ReturnTransform()->Find("LETTER_PERS/MESHES_FINAL/BODY");
        ASSERT_TRUE(body);
        const Vector3 centre = BoundsTool::instance().GetBoundsAll(body).center;
        float nearest = 1e9f;
        for (const auto& [name, place] : places) {
            // Only places of the same name compete, and depth is left out. With two such places at
            // x 0 and 300, a letter at 310 is 10 off and not 310; with none, the distance stays
            // huge and the check fails.
            if (name == letter->name().value) nearest = std::min(nearest, (centre - place).XY().Magnitude());
        }
        // The body's box is measured once, before the letter first moves, so a letter may stand a little off;
        // measured before the letter was scaled down to its size, every letter stood some 150 units below.
        EXPECT_LT(nearest, 50) << letter->name().value << " stands off its silhouette";
    }
}

TEST_F(ElevatorPlayTest, AfterTheLastFloorTheFloorsAreReplayedTheCameraZoomsOutTheSalutesFireAndTheGameIsWon) {
    SoundHistory::Clear();
    Open();
    ElevatorPlayer().PlayToTheEnd();
    // Letters stay seated on the floors already finished, so the total is the sum of the three
    // lengths: syllables of 2, 3 and 3 letters would give 8.
    EXPECT_EQ(ElevatorPlayer::Seated(),
              static_cast<int>(Settings().syllables[0].size() + Settings().syllables[1].size() +
                               Settings().syllables[2].size()));
    const Ref<FinalCutsceneBehaviour> finale = Settings().finalCutscene;
    EXPECT_GT(finale->fadeSpeed, 0) << "else the sky fades for ever and the game never ends";
    // From here the finale is followed stage by stage: the replay, the cutscene waking, the wide
    // view, the salutes, the dance and the win menu. The limit of each wait is counted from the
    // end of the one before, so a new stage needs its own wait at its place in this order.
    ASSERT_TRUE(StepUntil([] { return Levels().GetEntityWithLevelId(1)->isLevelNeedPlaySyllableFinal(); }, 10))
        << "the floor before the last replays";
    ASSERT_TRUE(StepUntil([&] { return finale->State() != FinalCutsceneBehaviour::CutsceneState::sleep; }, 10));
    ASSERT_TRUE(StepUntil([] { return Camera::Main()->orthographicSize > 1700; }, 15)) << "the overview";
    ASSERT_TRUE(StepUntil([&] { return finale->Particles().size() == 2 && finale->Particles()[0]->ActiveSelf(); }, 10))
        << "the salutes";
    ASSERT_TRUE(StepUntil([] { return !Game().settingsEntity()->isPlayAllLettersInBuilding(); }, 10))
        << "every letter in the building dances";
    Drive::AwaitWinMenu(30);
    EXPECT_GE(SoundHistory::Count("LIFT_final_cutscene"), 1);
    for (const std::string& syllable : Settings().syllables) EXPECT_GE(SoundHistory::Count(syllable), 1) << syllable;
    // The shared pointers are taken while the scene is alive, so that both materials can still be
    // read after it has gone.
    const std::shared_ptr<Material> lights = finale->multiplyBackground;
    const std::shared_ptr<Material> glow = finale->lightsBackground;
    ASSERT_TRUE(lights && glow);
    EXPECT_GT(lights->GetColor().a, 0.9f) << "the building's windows are lit";
    Drive::Open("SelectionScene");
    // Leaving the scene must put both materials back to zero; they are read through the very
    // objects that the finale lit.
    StepSeconds(2);
    EXPECT_EQ(lights->GetColor().a, 0) << "the next game starts with the lights off";
    EXPECT_EQ(glow->GetFloat("_Alpha"), 0);
}

TEST_F(ElevatorPlayTest, AStoppedRightLetterWalksOutByItselfAndAWrongOneSaysNoOnceItsShaftMovesOn) {
    SoundHistory::Clear();
    Open();
    ASSERT_TRUE(StepUntil(&ElevatorPlayer::CanPlay, 40));
    bool ranOut = false, saidNo = false;
    const int seatedBefore = ElevatorPlayer::Seated();
    for (int scroll = 0; scroll < 60 && !(ranOut && saidNo); ++scroll) {
        // Three pulls up and one down: over four scrolls they add up to 3 * 180 - 180 = 360
        // upward, so the pulls do not merely go back and forth between the same letters.
        ElevatorPlayer::ScrollShaft(scroll, scroll % 4 == 3 ? -180.f : 180.f);
        // The snap, half a second, and the look.
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            // Looked at after each step and remembered, since a mark may be set and cleared again
            // before the wait is over.
            ranOut = ranOut || !Game().GetEntities(M::LetterNeedRunToSilhouette).empty();
            saidNo = saidNo || !Game().GetEntities(M::LetterNeedToSayNo).empty();
        }
        // The next scroll waits until the door of the first listed shaft is shut and no letter is
        // saying no or heading for a silhouette, so that it does not cut into a walk.
        ASSERT_TRUE(StepUntil(
            [] {
                return !Game().GetEntities(M::Elevator).front()->isDoorOpened() &&
                       Game().GetEntities(AnyOf(M::LetterNeedToSayNo, M::TargetSilhouette)).empty();
            },
            20));
    }
    ASSERT_TRUE(ranOut) << "no right letter stopped at the floor";
    ASSERT_TRUE(saidNo) << "no wrong letter stopped at the floor";
    EXPECT_GT(ElevatorPlayer::Seated(), seatedBefore) << "the right one took its place untouched";
    EXPECT_GE(SoundHistory::Count("Letter_NO(Clone)"), 1) << "the wrong one said no in its voice";
    EXPECT_GE(SoundHistory::Count("door_small_open"), 1) << "the floor's gates opened";
}

TEST_F(ElevatorPlayTest, LeavingAtAnyMomentReloadingAndPlayingTwiceLeaveNothingBehind) {
    Open();
    // The three moments range from just after the opening to well into it. Between two of them the
    // game is opened again and awaited until it can be played, so a leftover that blocks the next
    // start fails here too.
    LeaveAtEachMoment({.moments = {0.2f, 1.f, 12.f},
                       .gone =
                           [](float after) {
                               // The contexts are shared and outlive the scene, so an entity left
                               // here would still be there in the next game.
                               EXPECT_EQ(Game().Count(), 0) << "after " << after << " s";
                               EXPECT_EQ(Levels().Count(), 0);
                           },
                       .back =
                           [] {
                               Drive::OpenEntry("Elevators");
                               Drive::Await("the game", &ElevatorPlayer::CanPlay, 40);
                           }});
    // Reloaded from the overlay while a floor is under way.
    ElevatorPlayer player;
    player.MakeWrongMoves();
    AwaitReload(TapReload(), [] { return ElevatorPlayer::CanPlay(); }, 40);
    // A reload starts from nothing: no letter seated before it may remain.
    EXPECT_EQ(ElevatorPlayer::Seated(), 0);
    ElevatorPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    // And once more in the same run.
    Drive::OpenEntry("Elevators");
    // A second whole game in the same run brings out state that outlives a scene, such as the
    // finale's materials.
    ElevatorPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(ElevatorPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    // Guards against an empty pass: a run with hardly a touch would break nothing either.
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    // The driver's own verdict is checked as well, and its whole summary is printed when it is not
    // ok.
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(ElevatorPlayTest, TheWinMenuLeadsOnAlongThePathToTheNextGame) {
    Drive::Start();
    Drive::PlayFlow(2, "Elevators");
    // An empty world and another active scene together show that the game was really left and not
    // just covered by a menu.
    EXPECT_EQ(Game().Count(), 0) << "nothing of the game is left";
    EXPECT_NE(Scenes::Active().name, "_corvask#Elevators");
}

/// At each shape of screen, what the game's own colliders answer under the game's buttons while the belts drift.
class ElevatorButtonsTest : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(ElevatorButtonsTest, NoLetterOfACabinCanBeTouchedUnderAButton) {
    Drive::Start({.size = GetParam()});
    Drive::OpenEntry("Elevators");
    // This suite does not derive from ElevatorPlayTest and has no Open, so it waits for the
    // settings entity itself.
    ASSERT_TRUE(StepUntil([] { return Contexts::sharedInstance().game.settingsEntity() != nullptr; }, 20));
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    int probes = 0;
    // Eighty looks, a quarter of a second apart. The belts drift between them, so the cabins are
    // met at many heights under the buttons.
    for (float t = 0; t < 20; t += 0.25f) {
        StepSeconds(0.25f);
        const Camera& camera = *Camera::Main();
        for (const auto corner : {AppUIButton::ButtonPosition::TopLeft, AppUIButton::ButtonPosition::TopRight}) {
            const Rect area = AppUIButton::ScreenArea(corner, screen);
            for (int i = 0; i <= 4; ++i) {
                for (int j = 0; j <= 4; ++j) {
                    // Five by five points with the edges of the area included: for i from 0 to 4
                    // the point lies at 0, 1/4, 1/2, 3/4 and the full width. Two buttons make
                    // fifty rays a look.
                    const Vector3 point(area.x + area.width * static_cast<float>(i) / 4,
                                        area.y + area.height * static_cast<float>(j) / 4, 0);
                    std::vector<RaycastHit> hits = Physics::RaycastAll(camera.ScreenPointToRay(point));
                    // Nearest first, since the loop below judges only the first hit that does not
                    // belong to a button.
                    std::ranges::sort(hits, {}, &RaycastHit::distance);
                    for (const RaycastHit& hit : hits) {
                        // The button's own colliders are passed over, because the question is what
                        // the game would answer beneath them.
                        if (hit.transform->GetComponentInParent<AppUIButton>(true)) continue;
                        ++probes;
                        EXPECT_FALSE(hit.transform->GetComponentInParent<ElevatorLetterBehaviour>(true))
                            << hit.sceneObject->name << " at " << point.x << ", " << point.y << " after " << t << " s";
                        // What lies behind the nearest collider is not judged, so a letter covered
                        // by some other collider is allowed.
                        break;
                    }
                }
            }
        }
        // One bad moment is enough; going on could repeat the same failure for up to fifty points
        // a look.
        if (HasFailure()) break;
    }
    // Without this, a layout with nothing under the buttons would pass although no check was made.
    EXPECT_GT(probes, 0) << "the shafts reach under the buttons";
}

// Three wide shapes, from 4:3 to a long phone, and an upright one, since the area under the
// buttons depends on the screen.
INSTANTIATE_TEST_SUITE_P(Screens, ElevatorButtonsTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 1920}));

/// At each shape of screen, the machine rooms through the finale.
class ElevatorFinaleTest : public ElevatorPlayTest, public testing::WithParamInterface<Vector2Int> {};

// As the camera draws back to the whole building the rooms keep the height that they had in play and the top of the
// picture, so that each caps its shaft there, small beside the building, as it was beside a floor; they grew with the
// view and stood some three times as high in the overview.
TEST_P(ElevatorFinaleTest, TheMachineRoomsKeepTheirSizeAsTheCameraDrawsBackToTheBuilding) {
    Open({.size = GetParam()});
    ElevatorPlayer().PlayToTheEnd();
    const Ref<FinalCutsceneBehaviour> finale = Settings().finalCutscene;
    std::vector<Ref<Transform>> rooms;
    for (const Ref<ShaftHeadBehaviour>& room : FindObjectsOfType<ShaftHeadBehaviour>())
        rooms.emplace_back(room->transform);
    ASSERT_EQ(rooms.size(), 2u);
    // World scale takes in the scaling of the parents, so this is the height at which the room
    // stands in the scene, whatever it hangs on.
    const auto height = [](const Ref<Transform>& room) {
        return room->WorldScale().y * ShaftHeadBehaviour::kArtHeight;
    };
    float inPlay = 0;
    // The height is overwritten at each step until the finale wakes, so what remains is the height
    // at the end of play, against which the whole drawing back is compared.
    ASSERT_TRUE(StepUntil(
        [&] {
            inPlay = height(rooms[0]);
            return finale->State() != FinalCutsceneBehaviour::CutsceneState::sleep;
        },
        30));
    // The expected height is worked out from the view's size, so it must be read here, while the
    // camera still stands as in play; in the overview the same call would get a much larger size.
    const float inBand = ShaftHeadBehaviour::HeightFor(
        Camera::Main()->orthographicSize, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    EXPECT_NEAR(inPlay, inBand, 1) << "in play it is as high as the band of the buttons";
    float size = 0;
    // At most 900 steps; the loop ends sooner once the view is within 1 of its widest.
    for (int frame = 0; frame < 15 * 60 && size < Settings().cameraSizeMax() - 1; ++frame) {
        Step();
        const Camera& camera = *Camera::Main();
        size = camera.orthographicSize;
        // An orthographic size is half the height of the view, so the top of the picture lies one
        // size above the camera.
        const float top = camera.transform->Position().y + size;
        for (const Ref<Transform>& room : rooms) {
            EXPECT_NEAR(height(room), inPlay, 1) << "at a view of " << size;
            // The room's position is its middle, so half its height is added to get the edge that
            // must lie at the top of the picture.
            EXPECT_NEAR(room->Position().y + height(room) / 2, top, 1) << "at a view of " << size;
        }
        if (HasFailure()) break;
    }
    // The loop may also end by running out of steps; then the overview was not reached, and the
    // checks made on the way do not cover it.
    EXPECT_GE(size, Settings().cameraSizeMax() - 1) << "the overview";
    // In the overview a room stands less than half as high as a floor of the building, 730.
    for (const Ref<Transform>& room : rooms) EXPECT_LT(height(room), 730.f / 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, ElevatorFinaleTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 1920}));

/// Through the driver, at each shape of screen, on several seeds, on a family of five words and on one of four; the
/// game reads English syllables alone.
class ElevatorEverywhereTest : public PlayTest,
                               public testing::WithParamInterface<std::tuple<Vector2Int, int, std::string>> {};

TEST_P(ElevatorEverywhereTest, ThePlayerWinsByTouch) {
    // The order of the names must match the tuple of the suite and the lists given to Combine:
    // screen, seed, word family.
    const auto& [size, seed, family] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Elevators", family);
}

// Three screens, two seeds and two families make 3 * 2 * 2 = 12 whole games, so another value in
// one of the lists adds several games and not one.
INSTANTIATE_TEST_SUITE_P(Screens, ElevatorEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7), testing::Values("AT", "UN")));

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
