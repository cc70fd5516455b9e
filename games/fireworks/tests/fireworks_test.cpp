/*
 * Checks the fireworks game in two ways: rules of pure arithmetic are called directly with numbers
 * at their limits, while systems and behaviours are put into the fixture's world with just the
 * entities and objects they need, then run frame by frame. Where the code draws at random, a test
 * either leaves a single right answer or repeats the draw often enough to catch a wrong one. The
 * contexts are the shared ones, so the code under test finds the entities that a test creates.
 */
#include <gmock/gmock.h>

#include "app/world/tests/world_test.h"
#include "contexts/cutscene.h"
#include "contexts/levels.h"
#include "engine/assets/preferences.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "games/fireworks/cutscene.h"
#include "games/fireworks/dance.h"
#include "games/fireworks/features.h"
#include "games/fireworks/module.h"
#include "games/fireworks/older/keeping_center.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/show.h"
#include "games/fireworks/screens.h"
#include "games/fireworks/settings.h"
#include "games/fireworks/setup.h"
#include "games/fireworks/transition.h"
#include "games/shared/components.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "toolkit/storage/module.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using ScriptsFromFireworksOld::Animations;
using ScriptsFromFireworksOld::GameParameters;
using ScriptsFromFireworksOld::KeepingCenter;
using ScriptsFromFireworksOld::Letters;
using ScriptsFromFireworksOld::TriggerAnimation;
using ScriptsFromFireworksOld::Wick;
using Names = std::vector<std::string>;

// Registers the game's types before each test's body and gives it the level and cutscene contexts;
// the game context and the systems come from WorldTest.
class FireworksTest : public WorldTest {
protected:
    FireworksTest() { Fireworks::RegisterTypes(); }

    // The least a level needs here: id 0, its syllable and an empty round dance. It becomes the
    // current level last, once its parts are in place. Tests add the letters list or change the
    // dance themselves.
    LevelsEntity* AddLevel(const Names& syllable) {
        LevelsEntity* level = levels.CreateEntity();
        level->isLevel(true);
        level->AddLevelId(0);
        level->AddLevelSyllable(syllable);
        level->AddLettersInRoundDance(Names{});
        level->isCurrentLevel(true);
        return level;
    }

    LevelsContext& levels = Contexts::sharedInstance().levels;
    CutsceneContext& cutscene = Contexts::sharedInstance().cutscene;
};

// In the second case three A's and one B cannot be set apart by moving alone, so one A becomes the
// syllable's other letter and the list keeps its length of four. The third case has no neighbours
// alike and must come back untouched.
TEST_F(FireworksTest, RepeatedNeighboursOfTheLettersListAreMovedToTheEndOrChangedThere) {
    const struct {
        Names syllable, list, wanted;
    } cases[] = {
        {{"A", "B"}, {"A", "A", "B"}, {"A", "B", "A"}},
        {{"A", "B"}, {"B", "A", "A", "A"}, {"B", "A", "B", "A"}},
        {{"A", "B"}, {"A", "B", "A", "B"}, {"A", "B", "A", "B"}},
        // A syllable of one letter has nothing else to put there: the repeats stay rather than the draw going on.
        {{"O", "O"}, {"O", "O", "O"}, {"O", "O", "O"}},
    };
    for (const auto& each : cases) {
        // A copy, because the list is changed in place and the failure message below shows the
        // original.
        Names list = each.list;
        GenerateLettersListSystem::SwapIfDuplicate(list, each.syllable);
        EXPECT_EQ(list, each.wanted) << ::testing::PrintToString(each.list);
    }
}

// The width is divided by 520 and cut to a whole number: 3641 is one more than 7 * 520, 1000 gives
// 1 and so 2 + 1 + 2 = 5, and 100 gives 0 and so 4. A fifth of these, cut again, is 2, 1 and 0
// wrong letters.
TEST_F(FireworksTest, TheLettersListHoldsTheScreensWorthOfRightLettersAndAFifthAsManyWrongOnes) {
    ToolKit::Storage::RegisterTypes();  // the wrong letters come from the language's alphabet, by the app's settings
    game.isScreen(true);
    LevelsEntity* level = AddLevel({"A", "T"});
    const struct {
        float width;
        std::size_t right, wrong;
    } cases[] = {
        {3641, 11, 2},  // 2 + 3641 / 520 + 2 = 11
        {1000, 5, 1},
        {100, 4, 0},  // fewer than five letters: no wrong one
    };
    for (const auto& each : cases) {
        game.screenEntity()->ReplaceScreenSize({each.width, 1000});
        GenerateLettersListSystem system(game, levels);
        const Names list = system.GenerateList(0);
        // Anything that is neither A nor T is a wrong letter; with the total checked as well, this
        // fixes both counts.
        const auto right = static_cast<std::size_t>(
            std::ranges::count_if(list, [](const std::string& letter) { return letter == "A" || letter == "T"; }));
        EXPECT_EQ(list.size(), each.right + each.wrong) << each.width;
        EXPECT_EQ(right, each.right) << each.width;
        // The finished list, wrong letters included, must have no two neighbours alike.
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_NE(list[i], list[i - 1]) << ::testing::PrintToString(list);
    }
    EXPECT_EQ(level->levelId().value, 0);
}

// The narrower screen gets the larger letters. 2400 by 1080 is more than twice as wide as high and
// lifts the dance by 560 * 0.65 = 364; 1920 by 1080 is not, and gives 450 * 0.65 = 292.5.
TEST_F(FireworksTest, LettersAreSizedByTheScreensShape) {
    EXPECT_FLOAT_EQ(LetterSize::SizeForAspect(1.33), 0.8f);
    EXPECT_FLOAT_EQ(LetterSize::SizeForAspect(1.78), 0.65f);
    EXPECT_FLOAT_EQ(LetterSize::UpOffsetFor(2400, 1080, 0.65f), 560 * 0.65f);
    EXPECT_FLOAT_EQ(LetterSize::UpOffsetFor(1920, 1080, 0.65f), 450 * 0.65f);
}

// The limits are met to the unit: going right, -1761 is still outside and -1760 is in, and going
// left the signs turn round. At 1761 a dancer going right has left, while one going left has yet
// to come in. Depths go down by 20 and start again at -20 after -480, so neighbours in the file do
// not share one.
TEST_F(FireworksTest, TheDanceEntersBeyondTheEdgeAndItsDepthsGoRound) {
    EXPECT_FLOAT_EQ(DanceGeometry::FirstX(1, 0.65f * 1075, 1500), -(698.75f + 1500));
    EXPECT_FALSE(DanceGeometry::CameIn(1, -1761, 3000));
    EXPECT_TRUE(DanceGeometry::CameIn(1, -1760, 3000));
    EXPECT_TRUE(DanceGeometry::CameIn(-1, 1760, 3000));
    EXPECT_TRUE(DanceGeometry::Left(1, 1761, 3000));
    EXPECT_FALSE(DanceGeometry::Left(-1, 1761, 3000));
    EXPECT_FLOAT_EQ(DanceGeometry::NextDepth(-20), -40);
    EXPECT_FLOAT_EQ(DanceGeometry::NextDepth(-480), -20);
}

TEST_F(FireworksTest, TheNextDancerIsAMissingLetterOfTheSyllableAndNeverTheLastOneTwice) {
    LevelsEntity* level = AddLevel({"C", "A", "T"});
    level->AddListString(Names{"C", "A", "T", "X"});
    level->ReplaceLettersInRoundDance(Names{"C", "T"});
    EXPECT_EQ(NextDancerName(level, "T"), "A") << "the letter of the syllable that is not dancing comes first";
    level->ReplaceLettersInRoundDance(Names{"C", "A", "T"});
    // Nothing is missing from the dance now, so the name is drawn from the list of four. A draw
    // that allowed the last letter would hardly miss it 200 times.
    for (int draw = 0; draw < 200; ++draw) EXPECT_NE(NextDancerName(level, "A"), "A");
    // With nothing but the last letter to choose from, it comes again rather than the draw going on for ever.
    level->ReplaceLevelSyllable(Names{"O", "O"});
    level->ReplaceListString(Names{"O", "O", "O"});
    level->ReplaceLettersInRoundDance(Names{"O"});
    EXPECT_EQ(NextDancerName(level, "O"), "O");
}

// Four entities differ in one thing each: free to move, held by a delay, not movable, and closer
// to its target than one step. Only the first and the last may move.
TEST_F(FireworksTest, MoveToValueStepsAtItsSpeedUnlessWaitingOrStill) {
    systems.Add<MoveToValueSystem>(game);
    const auto add = [&](bool movable, bool delayed) {
        GameEntity* entity = game.CreateEntity();
        entity->AddPosition({0, 0, 0});
        entity->AddSpeed(10);
        entity->AddMoveToValue(0, -25, 0);
        entity->isMovable(movable);
        if (delayed) entity->AddDelay(10);
        return entity;
    };
    GameEntity* moving = add(true, false);
    GameEntity* waiting = add(true, true);
    GameEntity* still = add(false, false);
    GameEntity* near = add(true, false);
    near->ReplaceMoveToValue(0, 0.5f, 0);
    Step();
    EXPECT_THAT(moving->position().value, IsNear(Vector3(0, -10, 0))) << "10 units a frame";
    EXPECT_TRUE(moving->hasMoveToValue());
    EXPECT_FALSE(near->hasMoveToValue()) << "reached in one frame, and the target dropped";
    EXPECT_THAT(waiting->position().value, IsNear(Vector3()));
    EXPECT_THAT(still->position().value, IsNear(Vector3()));
    // The third frame in all: -10, -20, then -25, as the 5 units left are less than a step.
    Step(2);
    EXPECT_FALSE(moving->hasMoveToValue());
}

// The scale is the distance between the two heights less 50, times the factor: 150 - 100 - 50 is
// 0, and 250 - 100 - 50 is 100. The third case would be 850 / 300, far above the most of 0.4. The
// last comes to -30 and loses its sign, since a negative scale would turn the button over.
TEST_F(FireworksTest, AButtonIsPressedToFiftyUnitsBelowTheLegsAndNoFurtherThanItsMost) {
    const float kof = 1.f / 300;
    EXPECT_FLOAT_EQ(SynchronizeButtonScaleSystem::ButtonScale(150, 100, kof), 0) << "legs 50 above";
    EXPECT_FLOAT_EQ(SynchronizeButtonScaleSystem::ButtonScale(250, 100, kof), 100 * kof);
    EXPECT_FLOAT_EQ(SynchronizeButtonScaleSystem::ButtonScale(1000, 100, kof), 0.4f);
    EXPECT_FLOAT_EQ(SynchronizeButtonScaleSystem::ButtonScale(120, 100, kof), 30 * kof) << "kept positive";
}

TEST_F(FireworksTest, SilhouettesFadeInFromTheLeftTwoSecondsOnAndHalfASecondApart) {
    systems.Add<AddSilhouetteChangeColorSystem>(game);
    std::vector<GameEntity*> silhouettes;
    // Made out of order on purpose: the leftmost has index 1, the middle one 2 and the rightmost
    // 0, so delays given by index would fail the checks below.
    for (const float x : {300.f, -300.f, 0.f}) {
        const auto behaviour = SceneObject::Create("Silhouette")->AddComponent<SilhouetteBehaviour>();
        // No colour, delay or time is added, which is the state in which the system takes a
        // silhouette up.
        GameEntity* silhouette = game.CreateEntity();
        silhouette->isSilhouette(true);
        silhouette->AddLevelLink(0);
        silhouette->AddPosition({x, 0, 0});
        silhouette->AddSilhouetteBehaviour(Ref<ISilhouette>(behaviour.Get()));
        silhouettes.push_back(silhouette);
    }
    systems.Execute();
    EXPECT_FLOAT_EQ(silhouettes[1]->delay().time, 2) << "the leftmost first, whatever its index";
    EXPECT_FLOAT_EQ(silhouettes[2]->delay().time, 2.5f);
    EXPECT_FLOAT_EQ(silhouettes[0]->delay().time, 3);
    for (const GameEntity* silhouette : silhouettes) {
        EXPECT_TRUE(silhouette->isChangeAlpha());
        EXPECT_EQ(silhouette->color().value.a, 0) << "transparent until its delay is out";
    }
}

// Alpha is given in steps of 0 to 255 and kept as 0 to 1, so 51 a frame is 0.2. The pattern's
// alpha is one minus the screen's, in every frame and not only at the ends.
TEST_F(FireworksTest, TheBlackScreenFadesInAStepAFrameWithItsPatternInverseAndClampsItsAlpha) {
    const Ref<SceneObject> object = SceneObject::Create("Black screen");
    const auto sprite = object->AddComponent<SpriteRenderer>();
    sprite->color = Color(0, 0, 0, 0);
    const auto screen = object->AddComponent<BlackScreenBehavior>();
    screen->_screenSpeed = 51;
    screen->patterMaterial = std::make_shared<Material>();
    const PropertyId alphaOfPattern("_Alpha");
    screen->SetAlpha(0);
    EXPECT_FLOAT_EQ(screen->patterMaterial->GetFloat(alphaOfPattern), 1);
    screen->EnableScreen(0);
    std::vector<float> seen;
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        // Takes down each new value once, so the test depends neither on the frame in which the
        // fade begins nor on how long it rests at the end; twelve frames leave room for both.
        if (seen.empty() ? sprite->color.a > 0 : sprite->color.a != seen.back()) seen.push_back(sprite->color.a);
        EXPECT_NEAR(screen->patterMaterial->GetFloat(alphaOfPattern), 1 - sprite->color.a, 1e-5f);
    }
    ASSERT_EQ(seen.size(), 5u) << "five steps of 51 from 0 to 255";
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], 0.2f * static_cast<float>(i + 1), 1e-5f);
    // Beyond either end the alpha stays at 1 or 0, unlike the cover's in the next test.
    screen->SetAlpha(300);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    screen->SetAlpha(-20);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

// The waits fall on both sides of the one second that the cover rests. Steps of 100 from 255 do
// not meet 0, and the last one is kept as it comes, 55 - 100 = -45. Code that reads the cover's
// alpha has to bear values outside 0 to 1, such as 300 / 255, about 1.18.
TEST_F(FireworksTest, TheCoverFadesAwayASecondAfterTheSceneOpensAndItsAlphaIsNotClamped) {
    const Ref<SceneObject> object = AddShape({100, 100});
    const auto cover = object->AddComponent<FakeBackgroundBehaviour>();
    cover->_screenSpeed = 100;
    cover->InnerMaxAlpha();
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(cover->CoverAlpha(), 1) << "not before a second";
    StepSeconds(0.3f);
    EXPECT_NEAR(cover->CoverAlpha(), -45.f / 255, 1e-5f) << "255, 155, 55, then past 0";
    cover->SetAlpha(300);
    EXPECT_NEAR(cover->CoverAlpha(), 300.f / 255, 1e-5f);
}

// The view's half height is 860 and the station's foot is at 0, so the distance is below 870 and
// the camera gets no target. What matters is that the cutscene still goes on: if it waited for a
// glide that never starts, the letters would never introduce themselves.
TEST_F(FireworksTest, WithNoRoomToRiseTheCameraArrivesAtOnceAndTheLettersMayIntroduceThemselves) {
    AnimationService animations;
    systems.Add<FireworksCutsceneFeature>(game, levels, cutscene, animations);
    AddMainCamera(860);
    LevelsEntity* level = AddLevel({"A", "T"});
    // The camera entity as the set-up leaves it, without the banner's settings that the app's services give.
    CutsceneEntity* camera = cutscene.CreateEntity();
    camera->isCamera(true);
    camera->AddPosition({0, 0, -5000});
    camera->AddSpeed(13);
    camera->AddCameraSize(900);
    camera->isFireworksMainCamera(true);
    camera->AddCameraScaleSpeed(3);
    // Comes after the entities of the set-up and before isStartCutscene is set, so that this
    // change reaches the reactive systems.
    systems.ActivateReactiveSystems();
    GameEntity* station = game.CreateEntity();
    station->AddFireworkId(0);
    // A station of no width class has its foot at 0, within 870 of the view's half height: there is nowhere to rise.
    station->AddDistToFirework(0);
    level->isStartCutscene(true);
    Step(2);
    EXPECT_TRUE(level->isStartFinalLetterAnimation()) << "the cutscene goes on";
    EXPECT_FALSE(cutscene.cameraEntity()->hasMoveToValue());
    // The other case, with room to rise: 1100 + 190 - 870 = 420. The foot at -190 and the size of
    // 1100 are those of a station of class '5' at an aspect of 1.77.
    EXPECT_FLOAT_EQ(GlideDistance(-190, 1100), 420);
}

TEST_F(FireworksTest, AFuseBurnsFromItsEndAndTellsItsStationOnceItHasBurnt) {
    // Takes the station's place and counts only StartFireworks, the call by which a burnt fuse
    // reports; the rest does nothing.
    struct Station final : IFireworkBehaviour {
        float BotSize() override { return 0; }
        void StartFinalPart() override {}
        float GetBotSize() override { return 0; }
        void StartFireworks() override { ++told; }
        void DestroySound() override {}
        void FinishedFireworks() override {}
        std::vector<Ref<IFireworkButton>> GetButtons() override { return {}; }
        void ChangeParent(Ref<Transform>) override {}
        int told = 0;
    };
    // A straight line with points 10 apart, so the x of the last point shows how far the fuse has
    // burnt. The flame is a child of the fuse's object.
    const auto fuse = [](float speed, int points) {
        const Ref<SceneObject> object = SceneObject::Create("Wick");
        SceneObject::Create("Flame", object->transform);
        const auto line = object->AddComponent<LineRenderer>();
        for (int i = 0; i < points; ++i) line->points.push_back({static_cast<float>(i) * 10, 0, 0});
        const auto wick = object->AddComponent<Wick>();
        wick->speed = speed;
        return wick;
    };
    Station station;
    const Ref<Wick> whole = fuse(1, 12);
    const Ref<Wick> half = fuse(1.5f, 12);
    const Ref<Wick> fast = fuse(6, 15);
    Step();
    for (const Ref<Wick>& wick : {whole, half, fast}) wick->StartFire(&station);
    Step();
    const auto count = [](const Ref<Wick>& wick) { return wick->GetComponent<LineRenderer>()->PositionCount(); };
    EXPECT_EQ(count(whole), 10) << "two points a frame at a whole speed";
    EXPECT_EQ(count(half), 11) << "one point at 1.5";
    // The points ran to x = 110. One is gone, and the new last one lies half a segment past the
    // point at 90: 90 + 5 = 95. The half step of the speed thus shows in the position and not in
    // the count.
    EXPECT_FLOAT_EQ(half->GetComponent<LineRenderer>()->points.back().x, 95)
        << "half a segment beyond the point before";
    EXPECT_EQ(count(fast), 8);
    Step(5);
    // A fast fuse stops between 6 and 8 points, where it could burn no further: it counts as burnt.
    EXPECT_FALSE(fast->Burning());
    EXPECT_FALSE(fast->Enabled());
    // Sixteen frames after the lighting, enough for the slowest fuse, which loses a point a frame
    // from twelve. The fast one was done earlier, so a total of 3 also shows that it did not
    // report again in the frames since.
    Step(10);
    EXPECT_EQ(station.told, 3) << "each fuse tells its station once";
    EXPECT_FALSE(whole->GetComponent<LineRenderer>()->Enabled()) << "a burnt fuse is hidden";
}

// A letter without a known shape must give an empty list and not stop the show. The second half
// lets the number of stars grow while the sweep is running.
TEST_F(FireworksTest, ALetterWithoutAShapeBurstsIntoNoStarsAndTheSweepKeepsToTheStarsItKnows) {
    AddMainCamera(900);
    const auto sweep = SceneObject::Create("Sweep")->AddComponent<TriggerAnimation>();
    sweep->PositionsOfLetters = {Letters{"A", {{0, 0, 0}, {100, 0, 0}}}};
    sweep->animVariants = {{.x = false, .y = false, .speed = {0.5f, 0.5f}, .counts = {2, 0}, .RandomFall = 1}};
    Step();
    EXPECT_EQ(sweep->GetLetterPostions("A").size(), 2u);
    EXPECT_TRUE(sweep->GetLetterPostions("Ж").empty()) << "logged, and an empty shape";
    EXPECT_EQ(sweep->CountFUpdates(), 1);
    for (int i = 0; i < 3; ++i) sweep->Stars().push_back(SceneObject::Create("Star")->transform);
    sweep->isReaded = true;
    sweep->ToStart();
    // ToStart fixes the stars in use at the three that exist now. The four added below make seven
    // in the list, and a sweep that went by the longer list would reach past its marks.
    EXPECT_EQ(sweep->StarsUsing.size(), 3u);
    // A burst that comes later adds stars that the sweep's marks do not cover yet.
    for (int i = 0; i < 4; ++i) sweep->Stars().push_back(SceneObject::Create("Late star")->transform);
    Step(10);
    EXPECT_EQ(sweep->CurrentCounts(), Vector2(0, 0)) << "both passes went by";
}

// Before a level is chosen the number is -1, and saving must write nothing, neither under that
// number nor for the menu's cabin. After saving level 2 its progress is 1 and the cabin is 3, one
// past the level.
TEST_F(FireworksTest, TheSyllablesProgressIsSavedOnlyForAChosenLevel) {
    SyllableProgress::SaveProgressOfLevel();
    EXPECT_FALSE(Engine::Preferences::HasKey("syllableProgress_-1"));
    EXPECT_FALSE(Engine::Preferences::HasKey(SyllableProgress::_prefsMenuCabin));
    EXPECT_EQ(SyllableProgress::GetProgressOfLevel(2), 0);
    SyllableProgress::SetLevelToSave(2);
    SyllableProgress::SaveProgressOfLevel();
    EXPECT_EQ(SyllableProgress::GetProgressOfLevel(2), 1);
    EXPECT_EQ(SyllableProgress::GetMenuCabin(), 3);
    // The chosen level is static and outlives the test, so it is put back to none. The stored -4
    // then shows that a cabin below 0 is read as 0.
    SyllableProgress::SetLevelToSave(-1);
    Engine::Preferences::SetInt(SyllableProgress::_prefsMenuCabin, -4);
    EXPECT_EQ(SyllableProgress::GetMenuCabin(), 0);
}

// Letters count from 0 for A to 25 for Z in either case, and -1 is the answer for other
// characters. An animation without a name gives an empty string, a random one is drawn fifty times
// to see that it keeps to its side, and a pool that does not exist gives null.
TEST_F(FireworksTest, TheOlderGamesTablesAnswerByLetterAndAnimation) {
    const auto center = SceneObject::Create("Tables")->AddComponent<GameParameters>();
    EXPECT_EQ(center->SetLetterIndex("a"), 0);
    EXPECT_EQ(center->SetLetterIndex("Z"), 25);
    EXPECT_EQ(center->SetLetterIndex("1"), -1);
    EXPECT_EQ(center->ReturnAnimationName(Animations::DanceOnFloor), "");
    EXPECT_EQ(center->ReturnAnimationName(13), "");
    EXPECT_EQ(center->ReturnAnimationName(Animations::Its_me), "LETTER_its_me");
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_THAT(center->ReturnAnimationName(Animations::RandomRightRun), ::testing::EndsWith("_R"));
    EXPECT_EQ(KeepingCenter::PathToStarPrefab(), "Prefabs/Star");
    // Index 15 is P, which has a shift of its own; its neighbour 14, O, has none.
    EXPECT_EQ(ScriptsFromFireworksOld::ObjectsSettings::LetterPositionExeptions(15), Vector3(40, 0, 0));
    EXPECT_EQ(ScriptsFromFireworksOld::ObjectsSettings::LetterPositionExeptions(14), Vector3());
    EXPECT_EQ(center->ReturnLetter(0, 7), nullptr) << "no pool of that type";
}

// Silhouettes take all letters but one, so the random draw has a single right answer. With only 0
// free, a search upwards from any other letter has to pass 25 and begin again.
TEST_F(FireworksTest, TheOlderGamesWrongLetterIsNoSilhouettesAndWrapsPastTheAlphabetsEnd) {
    const auto parameters = SceneObject::Create("Tables")->AddComponent<GameParameters>();
    const auto shadows = [&](const std::vector<int>& ids) {
        // Emptied first, so the second set of silhouettes does not add to the first, which would
        // leave no letter free.
        parameters->shadowsList.clear();
        for (const int id : ids) {
            const auto center =
                SceneObject::Create("Silhouette")->AddComponent<ScriptsFromFireworksOld::LetterCenter>();
            center->letterID = id;
            parameters->shadowsList.push_back({false, center, center->sceneObject});
        }
    };
    std::vector<int> allButFirst;
    for (int id = 1; id < 26; ++id) allButFirst.push_back(id);
    shadows(allButFirst);
    for (int draw = 0; draw < 30; ++draw) EXPECT_EQ(parameters->GetWrongIndex(), 0);
    std::vector<int> allButTwelve;
    // Listed downwards this time, so the answer cannot rest on the silhouettes being in the order
    // of the alphabet.
    for (int id = 25; id >= 0; --id)
        if (id != 12) allButTwelve.push_back(id);
    shadows(allButTwelve);
    for (int draw = 0; draw < 30; ++draw) EXPECT_EQ(parameters->GetWrongIndex(), 12);
}

// The count for a letter is the most that any one syllable needs, not the sum: MAMA needs two M's
// and two A's, and AM adds nothing. BA and AB share one B and one A, where a sum would keep four.
// CAT and DOG have no letter in common, so all six stay, in the order in which they are first
// needed.
TEST_F(FireworksTest, TheOlderGameKeepsEachLetterAsOftenAsOneSyllableNeedsIt) {
    EXPECT_EQ(GameParameters::LettersKept({"MAMA", "AM"}), (Names{"M", "A", "M", "A"}));
    EXPECT_EQ(GameParameters::LettersKept({"BA", "AB"}), (Names{"B", "A"}));
    EXPECT_EQ(GameParameters::LettersKept({"CAT", "DOG"}), (Names{"C", "A", "T", "D", "O", "G"}));
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
