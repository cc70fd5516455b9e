/*
 * Runs the shared systems against entities built by hand and reads the components they leave. A
 * test adds the systems it needs, sets the components that a finger or another system would set,
 * steps the frames and checks the result; systems run in the order they are added. The fixture
 * supplies the default values and makes letters and silhouettes that are tied to their scene
 * objects, and the derived fixture loads a named scene first, for code that branches on the game.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/world/tests/world_test.h"
#include "contexts/cutscene.h"
#include "contexts/levels.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/levels.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sounds.h"
#include "games/shared/timing.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

class SyllableSystemsTest : public WorldTest {
protected:
    SyllableSystemsTest() {
        GameEntity* defaults = game.CreateEntity();
        defaults->isDefaultValues(true);
        defaults->AddSilhouetteInteractionDistance(400);
        defaults->AddLetterOffsetInCabinByY(0);
    }

    /// A letter character without a body: its body's offset is nothing.
    GameEntity* AddLetter(const std::string& name, Vector3 position) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition(position);
        const auto behaviour = object->AddComponent<LetterBehaviour>();
        GameEntity* letter = game.CreateEntity();
        letter->isLetter(true);
        letter->AddName(name);
        letter->AddPosition(position);
        letter->AddScale(Vector3::One());
        letter->AddLetterBehaviour(Ref<ILetter>(behaviour.Get()));
        letter->AddAnimationQueue({});
        // Called last, once the entity has its name, position and scale. The rocket test calls it
        // on a bare entity instead and expects the name and scale to be filled in.
        behaviour->CreateEntity(letter);
        return letter;
    }

    GameEntity* AddSilhouette(const std::string& name, Vector3 position, int index = 0) {
        const Ref<SceneObject> object = SceneObject::Create("Silhouette " + name);
        object->transform->SetPosition(position);
        const auto behaviour = object->AddComponent<SilhouetteBehaviour>();
        GameEntity* silhouette = game.CreateEntity();
        silhouette->isSilhouette(true);
        silhouette->AddName(name);
        silhouette->AddPosition(position);
        // Unlike the letters' scale of 1, so a test can tell that a letter's new scale was taken
        // from its silhouette.
        silhouette->AddScale(Vector3::One() * 0.8f);
        silhouette->AddIndexNumber(index);
        silhouette->isEmptySilhouette(true);
        silhouette->AddSilhouetteBehaviour(Ref<ISilhouette>(behaviour.Get()));
        // The instance id is what a letter's target holds; names will not do, since two
        // silhouettes may share one.
        silhouette->AddSilhouetteId(behaviour->GetInstanceId());
        behaviour->LinkEntity(silhouette);
        return silhouette;
    }

    // Leaves a letter as a finger does on lifting: moved, and let go this frame.
    static void Release(GameEntity* letter) {
        letter->isLetterMove(true);
        letter->isUntapped(true);
    }

    LevelsContext& levels = Contexts::sharedInstance().levels;
    AnimationService animations;
};

TEST_F(SyllableSystemsTest, AReleasedLetterTakesTheNearestFreeSilhouetteOfItsNameWithinReach) {
    systems.Add<DecideLetterMoveTargetOnUnTap>(game);
    // The farther one is made first, so that taking silhouettes in creation order would give the
    // wrong answer.
    GameEntity* far = AddSilhouette("A", {300, 0, 0});
    GameEntity* near = AddSilhouette("A", {100, 0, 0});
    // Nearest of all to the letters, yet passed over for its name; the disabled A at 20 is passed
    // over too.
    GameEntity* other = AddSilhouette("B", {10, 0, 0});
    GameEntity* hidden = AddSilhouette("A", {20, 0, 0});
    hidden->isDisabled(true);
    GameEntity* first = AddLetter("A", {});
    GameEntity* second = AddLetter("A", {});
    GameEntity* third = AddLetter("A", {});
    GameEntity* wrong = AddLetter("C", {});
    // All are released in the same frame, so each claim must count at once for the letters handled
    // after it.
    for (GameEntity* letter : {first, second, third, wrong}) Release(letter);

    Step();

    EXPECT_EQ(first->targetSilhouette().id, near->silhouetteId().value);
    EXPECT_EQ(second->targetSilhouette().id, far->silhouetteId().value) << "the nearer one is taken";
    EXPECT_FALSE(third->hasTargetSilhouette()) << "none is left";
    EXPECT_FALSE(wrong->hasTargetSilhouette());
    EXPECT_FLOAT_EQ(first->interpolationScale().axisScale, 0.8f);
    EXPECT_TRUE(near->isShadowSelected() && far->isShadowSelected());
    EXPECT_FALSE(other->isShadowSelected() || hidden->isShadowSelected());
    for (GameEntity* letter : {first, second, third, wrong}) {
        // The letters without a target are set moving too, and the release mark is used up so that
        // the drop is decided once.
        EXPECT_TRUE(letter->isReadyToMoveByWaypoint());
        EXPECT_FALSE(letter->isUntapped());
    }
}

TEST_F(SyllableSystemsTest, TheReachIsEachGamesAndStrict) {
    systems.Add<DecideLetterMoveTargetOnUnTap>(game);
    // The rocket, elevator and fireworks games' reaches.
    for (const float reach : {400.f, 200.f, 450.f}) {
        game.defaultValuesEntity()->ReplaceSilhouetteInteractionDistance(reach);
        // A row of its own for each reach, at 4000, 2000 and 4500, keeps earlier silhouettes at
        // least 500 away, beyond even the reach of 450.
        const float y = reach * 10;
        AddSilhouette("A", {reach, y, 0});
        // Exactly the reach away, for example 400 from x 0 to x 400, which is refused; the letter
        // at x 1 is 399 away and is taken.
        GameEntity* atTheEdge = AddLetter("A", {0, y, 0});
        Release(atTheEdge);
        Step();
        EXPECT_FALSE(atTheEdge->hasTargetSilhouette()) << reach;
        GameEntity* within = AddLetter("A", {1, y, 0});
        Release(within);
        Step();
        EXPECT_TRUE(within->hasTargetSilhouette()) << reach;
    }
}

TEST_F(SyllableSystemsTest, ALetterWithinFiveUnitsIsSeatedAndTheSilhouetteGoes) {
    GameEntity* screen = game.CreateEntity();
    screen->isScreen(true);
    systems.Add<MoveToSilhouetteAfterMouseUpSystem>(game, levels, animations);
    systems.Add<DestroySilhouetteWhenReadySystem>(game);
    GameEntity* one = AddSilhouette("A", {100, 0, 0}, 2);
    GameEntity* two = AddSilhouette("B", {-100, 0, 0}, 0);
    // Kept aside because the silhouette is destroyed by the time its id is looked up.
    const int oneId = one->silhouetteId().value;
    // Exactly 5 away, which still counts as arrived, unlike the 5.01 below; this limit includes
    // its edge where the reach does not.
    GameEntity* close = AddLetter("A", {105, 0, 0});
    GameEntity* also = AddLetter("B", {-100, 4, 0});
    close->AddTargetSilhouette(oneId);
    also->AddTargetSilhouette(two->silhouetteId().value);
    GameEntity* notYet = AddLetter("B", {-100, 5.01f, 0});
    notYet->AddTargetSilhouette(AddSilhouette("B", {-100, 0, 0})->silhouetteId().value);

    Step(2);

    for (GameEntity* letter : {close, also}) {
        EXPECT_TRUE(letter->isLetterInButton() && letter->isIdleAnimation() && letter->isMovable());
        EXPECT_FALSE(letter->hasTargetSilhouette());
    }
    EXPECT_EQ(close->indexNumber().value, 2) << "it takes the silhouette's place";
    EXPECT_FALSE(game.GetEntityWithSilhouetteId(oneId));
    EXPECT_TRUE(notYet->hasTargetSilhouette());
    EXPECT_EQ(screen->soundPlayOneShot().name, "button") << "two arrivals in one pass make one request";
}

TEST_F(SyllableSystemsTest, ALetterWalksItsWaypointsAtItsSpeed) {
    systems.Add<MoveLetterToWaypointSystem>(game);
    GameEntity* letter = AddLetter("A", {0, 0, -7});
    letter->isShouldRestoreInteractivity(true);
    // Both waypoints lie at x 100, so once the letter is there the second asks for no more walking
    // and only the hand-over is seen.
    for (const auto& [id, x, next] : {std::tuple{"gen-1", 100.f, "gen-2"}, std::tuple{"gen-2", 100.f, ""}}) {
        GameEntity* waypoint = game.CreateEntity();
        waypoint->AddTargetWaypointId(id);
        waypoint->AddPosition({x, 0, 0});
        if (*next) waypoint->AddNextTargetWaypointId(next);
    }
    letter->AddNextTargetWaypointId("gen-1");

    std::vector<float> xs;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        xs.push_back(letter->position().value.x);
    }
    // 40 a frame, and the last step is cut to the 20 that remain rather than overshooting to 120.
    EXPECT_EQ(xs, (std::vector<float>{40, 80, 100}));
    EXPECT_EQ(letter->position().value.z, -7);
    EXPECT_EQ(letter->letterBehaviour().value->ReturnPosition(), Vector3(100, 0, -7));
    // Arriving and moving on are separate frames: this one passes to gen-2 and destroys gen-1, and
    // the next ends the path and gives interactivity back.
    Step();
    EXPECT_EQ(letter->nextTargetWaypointId().value, "gen-2");
    EXPECT_FALSE(game.GetEntityWithTargetWaypointId("gen-1"));
    Step();
    EXPECT_FALSE(letter->hasNextTargetWaypointId());
    EXPECT_TRUE(letter->isInteractable());

    // With both a target silhouette and a fixed position the speed is 15, down from the 40 seen
    // above; no silhouette with id 1 has to exist.
    letter->AddTargetSilhouette(1);
    letter->AddFixedPosition(0, 0, 0);
    EXPECT_EQ(MoveLetterToWaypointSystem::SpeedOf(*letter), 15);
}

TEST_F(SyllableSystemsTest, AScaleEasesAStepAFrameAndKeepsTheFeetDown) {
    systems.Add<ScaleToValueSystem>(game);
    GameEntity* letter = AddLetter("A", {});
    letter->ReplaceInterpolationScale(2, 0.25f);
    letter->isStartInterpolationScale(true);
    letter->AddSaveInterpolationHeight(100);
    std::vector<float> scales;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        scales.push_back(letter->scale().value.x);
        // The saved height of 100 times the scale of 1.5 reached in this frame puts the body at
        // 150, so it grows upward from its feet.
        if (frame == 2) EXPECT_FLOAT_EQ(letter->letterBehaviour().value->ReturnLocalPosition().y, 150);
    }
    // The first frame only starts the change, the next two add a quarter of the way each, and the
    // fourth ends on 2 itself instead of 1.75.
    EXPECT_EQ(scales, (std::vector<float>{1, 1.25f, 1.5f, 2}));
    EXPECT_FALSE(letter->hasInterpolationScale() || letter->hasSaveInterpolationState() ||
                 letter->hasSaveInterpolationHeight());

    GameEntity* unstarted = AddLetter("B", {});
    unstarted->AddInterpolationScale(3, 0.5f);
    Step(3);
    EXPECT_EQ(unstarted->scale().value.x, 1) << "a change never started does nothing";
}

TEST_F(SyllableSystemsTest, DelaysRunDownButOnDisabledEntities) {
    systems.Add<IncreaseDelaySystem>(game, levels, Contexts::sharedInstance().cutscene);
    GameEntity* frozen = game.CreateEntity();
    // Shorter than one frame, so it would be gone at once if disabled entities were counted.
    frozen->AddDelay(0.01f);
    frozen->isDisabled(true);
    GameEntity* cancelled = game.CreateEntity();
    // Far longer than five frames, so only the ignore flag can end it, and the flag goes with the
    // delay.
    cancelled->AddDelay(100);
    cancelled->isIgnoreDelay(true);
    LevelsEntity* level = levels.CreateEntity();
    // Five frames of a sixtieth of a second make about 0.083 s, enough to use up 0.05.
    level->AddDelay(0.05f);
    Step(5);
    EXPECT_TRUE(frozen->hasDelay());
    EXPECT_FALSE(cancelled->hasDelay() || cancelled->isIgnoreDelay());
    EXPECT_FALSE(level->hasDelay());
}

TEST_F(SyllableSystemsTest, AHeldLetterRepeatsItsNameEveryMomentUntilItIsLetGo) {
    systems.Add<RepeatLetterNameFeature>(game);
    // The word's letters are not voiced one by one; the repeat keeps its time all the same.
    LevelsEntity* level = levels.CreateEntity();
    level->AddLevelSyllable({"T", "H", "E"});
    level->isCurrentLevel(true);
    EXPECT_TRUE(PhonicsAudioInfo::IsMutedCurrentLevel());
    GameEntity* letter = AddLetter("A", {});
    letter->isUnderTap(true);
    Step();
    EXPECT_FLOAT_EQ(letter->repeatLetterNameDelay().value, 1.2f);
    int repeats = 0;
    float last = 1.2f;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        const float now = letter->repeatLetterNameDelay().value;
        // The delay only falls between repeats, so a rise marks a fresh start. At 60 frames a
        // second, 180 frames are 3 s, and periods of 1.2 s end at 1.2 and 2.4 s: two repeats.
        if (now > last) ++repeats;
        last = now;
    }
    EXPECT_EQ(repeats, 2) << "in three seconds";
    letter->isUnderTap(false);
    Step();
    EXPECT_FALSE(letter->hasRepeatLetterNameDelay());
}

TEST_F(SyllableSystemsTest, TheAnimationRecipes) {
    using Items = std::vector<std::tuple<std::string, WrapMode, float, std::optional<int>>>;
    // Runs a recipe on an empty queue and drains it into tuples, which keep the order and tell a
    // value of 0 from no value at all.
    const auto items = [](auto recipe) {
        AnimationService::Queue queue;
        recipe(queue);
        Items list;
        for (; !queue.empty(); queue.pop()) {
            const AnimationQueue& item = queue.front();
            list.emplace_back(item.name, item.mode, item.delay, item.value);
        }
        return list;
    };
    // The sign follows the two numbers: 5 and 5 give -2 while 1 and 5 give 2, so equal ones fall
    // on the negative side.
    EXPECT_EQ(items([&](auto& q) { animations.RunLoop(q, 5, 5); }), (Items{{"MOVING", WrapMode::Loop, 0, -2}}));
    EXPECT_EQ(items([&](auto& q) { animations.RunLoop(q, 1, 5); }), (Items{{"MOVING", WrapMode::Loop, 0, 2}}));
    EXPECT_EQ(items([&](auto& q) { animations.TappedReaction(q); }),
              (Items{{"MOVING", WrapMode::Default, 0, 0}, {"GIGGLES", WrapMode::Loop, 0, {}}}));
    EXPECT_EQ(items([&](auto& q) { animations.Jump(q); }), (Items{{"JUMP_START", WrapMode::Default, 0.7f, {}},
                                                                  {"JUMP_END", WrapMode::Default, 0, {}},
                                                                  {"", WrapMode::Default, 0, {}}}));
    EXPECT_EQ(items([&](auto& q) { animations.LetterLookRight(q); }),
              (Items{{"JUMP_RIGHT", WrapMode::Once, 0, {}}, {"JUMP_RIGHT", WrapMode::Once, 0.1f, {}}}));
    EXPECT_EQ(items([&](auto& q) { animations.DanceGroup2(q); }), (Items{{"DANCE_2", WrapMode::Once, 0, {}}}));
    // This recipe is random, so it is run thirty times and only its fixed parts are checked. The
    // size is asserted first, because the later lines index the second and third items.
    for (int i = 0; i < 30; ++i) {
        const Items run = items([&](auto& q) { animations.RunDiversityLoop(q, 0, 10); });
        ASSERT_GE(run.size(), 3u);
        ASSERT_LE(run.size(), 4u);
        EXPECT_EQ(std::get<0>(run[1]), "MOVING");
        EXPECT_THAT(*std::get<3>(run[1]), testing::AnyOf(2, 3));
        EXPECT_EQ(std::get<0>(run[2]), "DELAY");
    }
}

TEST_F(SyllableSystemsTest, OnlyTheCurrentLevelsObjectsAreLive) {
    systems.Add<MakeDisabledObjectsWhenNotThisLevelSystem>(levels, game);
    std::vector<LevelsEntity*> all;
    for (int id = 0; id < 2; ++id) {
        all.push_back(levels.CreateEntity());
        all.back()->isLevel(true);
        all.back()->AddLevelId(id);
    }
    GameEntity* mine = AddSilhouette("A", {});
    mine->AddLevelLink(1);
    mine->AddHandHelperTarget({});
    GameEntity* theirs = AddLetter("B", {});
    theirs->AddLevelLink(0);
    GameEntity* elevator = AddLetter("C", {});
    // On the same foreign level as the disabled letter; being an elevator letter is what exempts
    // it.
    elevator->AddLevelLink(0);
    elevator->isElevatorLetter(true);
    all[1]->isCurrentLevel(true);
    Step();
    EXPECT_FALSE(mine->isDisabled());
    EXPECT_TRUE(mine->isHandHelperElementActive());
    EXPECT_TRUE(theirs->isDisabled());
    EXPECT_FALSE(elevator->isDisabled());
}

TEST_F(SyllableSystemsTest, APickNeverRepeatsEitherOfTheLastTwo) {
    // The upper end is excluded, so picks are 1 to 4, and barring the last two leaves at least two
    // to choose from.
    RandomCutscene::SetRange(1, 5);
    std::vector<int> picks;
    for (int i = 0; i < 200; ++i) picks.push_back(RandomCutscene::GetRandom());
    for (std::size_t i = 2; i < picks.size(); ++i) {
        EXPECT_NE(picks[i], picks[i - 1]);
        EXPECT_NE(picks[i], picks[i - 2]);
        EXPECT_THAT(picks[i], testing::AllOf(testing::Ge(1), testing::Lt(5)));
    }
    // Only 0 and 1 are possible here, so barring the last two would leave nothing; the pick must
    // still return one of them.
    RandomCutscene::SetRange(0, 2);
    for (int i = 0; i < 5; ++i) EXPECT_THAT(RandomCutscene::GetRandom(), testing::AnyOf(0, 1)) << "and it ends";
}

TEST_F(SyllableSystemsTest, SilhouettesPulseFadeInAndTakeTheirColourBack) {
    systems.Add<HighlightingSilhouetteSystem>(game);
    systems.Add<UnHighlightSilhouetteSystem>(game);
    systems.Add<ChangeAlphaValueSystem>(game);
    GameEntity* silhouette = AddSilhouette("A", {});
    const Ref<SceneObject> object = silhouette->silhouetteBehaviour().value->GetTransform()->sceneObject;
    object->AddComponent<MeshRenderer>()->OwnMesh();
    // The behaviour takes its material when it is made: make it again on an object with a renderer.
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    shown->AddComponent<MeshRenderer>();
    const auto behaviour = shown->AddComponent<SilhouetteBehaviour>();
    silhouette->ReplaceSilhouetteBehaviour(Ref<ISilhouette>(behaviour.Get()));
    const auto material = behaviour->GetMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetColor(), SilhouetteBehaviour::kRestingColor);

    // The colour to go back to: the pulse overrides it on the material while highlighting is set,
    // and clearing the flag brings it back.
    silhouette->AddColor(Color(1, 0, 0, 1));
    silhouette->AddTime(0.75f);
    silhouette->isHighlighting(true);
    Step();
    EXPECT_EQ(material->GetColor(), HighlightColors::darkGreen) << "the pulse's far end at 0.75 s";
    silhouette->isHighlighting(false);
    Step();
    EXPECT_EQ(material->GetColor(), Color(1, 0, 0, 1));

    // The target alpha. Its removal at 0.6 marks the end of the fade, which is what
    // SyllablesPlayer::CanPlay waits for.
    silhouette->AddAlphaValue(0.6f);
    silhouette->AddDelay(0.5f);
    StepSeconds(0.4f);
    EXPECT_EQ(material->GetColor().a, 1) << "the delay holds it";
    // No delay system is added in this test, so the delay is taken off by hand to let the fade
    // begin.
    silhouette->RemoveDelay();
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(material->GetColor().a, 0.6f);
    EXPECT_FALSE(silhouette->hasAlphaValue());
}

TEST_F(SyllableSystemsTest, ALetterSwitchedOffAndOnTakesUpItsStateWhereItWas) {
    const Ref<Animator> animator = SpawnCharacter();
    animator->sceneObject->AddComponent<AnimatorStateRestorer>();
    Step();
    animator->SetBool("JOY", true);
    // Time must have moved on from the state's start, or a restart could not be told from a
    // resumption.
    StepSeconds(0.25f);
    const AnimatorStateInfo before = animator->CurrentState();
    ASSERT_TRUE(before.IsName("JOY"));
    animator->sceneObject->SetActive(false);
    Step();
    animator->sceneObject->SetActive(true);
    Step();
    const AnimatorStateInfo after = animator->CurrentState();
    EXPECT_TRUE(after.IsName("JOY"));
    EXPECT_NEAR(after.normalizedTime, before.normalizedTime, 0.1f) << "not at its speed, 1, which is its end";
}

TEST_F(SyllableSystemsTest, APressGigglesAndAReleaseOfALetterOnItsWayIsNoDrop) {
    systems.Add<StartLetterEventOnUnderTapSystem>(game, animations);
    systems.Add<SayLetterNameOnUnderTapSystem>(game);
    systems.Add<AddUntappedOnMouseUpSystem>(game);
    LevelsEntity* level = levels.CreateEntity();
    level->AddLevelSyllable({"C", "A", "T"});
    level->isCurrentLevel(true);
    GameEntity* letter = AddLetter("A", {});
    GameEntity* onItsWay = AddLetter("T", {});
    // Already bound for a silhouette; letting go of it must not count as a new drop, nor must
    // letting go of the cabin letter.
    onItsWay->AddTargetSilhouette(1);
    GameEntity* inCabin = AddLetter("C", {});
    inCabin->isLetterInCabin(true);
    for (GameEntity* each : {letter, onItsWay, inCabin}) each->isUnderTap(true);
    Step();
    EXPECT_EQ(letter->soundPlayOneShot().name, "A");
    EXPECT_TRUE(letter->isIsAnimationMuted());
    std::vector<std::string> queued;
    // Works on a copy of the queue, since reading it means popping and the letter must keep its
    // own.
    for (auto queue = letter->animationQueue().value; !queue.empty(); queue.pop()) queued.push_back(queue.front().name);
    EXPECT_EQ(queued, (std::vector<std::string>{"MOVING", "MOVING", "GIGGLES"}));
    EXPECT_FALSE(letter->hasInterpolationScale()) << "only the fireworks game grows it here";

    for (GameEntity* each : {letter, onItsWay, inCabin}) each->isUnderTap(false);
    Step();
    EXPECT_TRUE(letter->isUntapped());
    EXPECT_FALSE(onItsWay->isUntapped() || inCabin->isUntapped());

    // The same word the repeat test shows to be muted: the press still queues its animation, but
    // no name is asked for.
    level->ReplaceLevelSyllable({"T", "H", "E"});
    GameEntity* muted = AddLetter("T", {});
    muted->isUnderTap(true);
    Step();
    EXPECT_FALSE(muted->hasSoundPlayOneShot()) << "a muted word's letters are not named";
    EXPECT_FALSE(muted->animationQueue().value.empty());
}

TEST_F(SyllableSystemsTest, SoundCyclesRepeatOrEndAndTheBackgroundChangesItsName) {
    // The requests are voiced as they come due, from the asset cache, which holds no voices here: each of the three
    // turns that ask for one notes the miss.
    App::SetAssets(std::make_shared<Assets>());
    App::Assets().BuildLocalizedCaches<BundleName>();
    ExpectBoundaryErrors(3);
    systems.Add<CreateBackgroundSoundSystem>(game);
    systems.Add<PlayShotSoundSystem>(game);
    systems.Add<PlayShotSoundWithDelaySystem>(game);
    systems.Add<IncreaseSoundDelaySystem>(game);
    systems.Add<IncreaseDelaySystem>(game, levels, Contexts::sharedInstance().cutscene);
    systems.Add<ChangeBackgroundAnimationSystem>(game);
    systems.Initialize();
    GameEntity* background = game.backgroundSoundEntity();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->listString().value.size(), 8u);
    EXPECT_EQ(background->listString().value.front(), "Anim/0");
    EXPECT_FLOAT_EQ(background->soundDelay().time, 1.5f);
    EXPECT_TRUE(background->isPlayingSound());

    GameEntity* once = game.CreateEntity();
    // A cycle that does not repeat. It is still running after 0.1 s, and by 0.9 s its 0.75 s have
    // passed and the cycle and playing mark are gone.
    once->AddRepeatSoundWithDelay("A", 0.75f, false, false);
    once->AddSoundDelay(0.75f);
    once->isPlayingSound(true);
    once->AddSoundPlayOneShot("A");
    GameEntity* tap = game.CreateEntity();
    tap->AddSoundPlayOneShot("B");
    StepSeconds(0.1f);
    EXPECT_FALSE(tap->hasSoundPlayOneShot()) << "a one-shot request lasts one turn";
    EXPECT_TRUE(once->hasSoundPlayOneShot()) << "but stays on an entity with a cycle";
    StepSeconds(0.8f);
    EXPECT_FALSE(once->hasRepeatSoundWithDelay() || once->isPlayingSound());
    // About 1.9 s in all, past the background's first delay of 1.5 s, so it must have begun
    // another wait.
    StepSeconds(1);
    EXPECT_TRUE(background->hasRepeatSoundWithDelay());
    EXPECT_TRUE(background->hasSoundDelay()) << "a repeating cycle waits again";
    EXPECT_FLOAT_EQ(background->repeatSoundWithDelay().startDelay, 1.5f);
}

TEST_F(SyllableSystemsTest, ALevelDancesOnceWhenItsLettersAreThereAndOnlyTheLeftmostIsHeard) {
    systems.Add<LevelPlayDanceSystem>(game, levels, animations);
    LevelsEntity* full = levels.CreateEntity();
    full->isLevel(true);
    full->AddLevelId(0);
    full->AddLevelSyllable({"A", "T"});
    LevelsEntity* lacking = levels.CreateEntity();
    lacking->isLevel(true);
    lacking->AddLevelId(1);
    lacking->AddLevelSyllable({"C", "A", "T"});
    // Made before the left one, so the leftmost has to be found by position and not by order.
    GameEntity* right = AddLetter("T", {50, 0, 0});
    GameEntity* left = AddLetter("A", {-50, 0, 0});
    GameEntity* alone = AddLetter("C", {});
    right->AddLevelLink(0);
    left->AddLevelLink(0);
    alone->AddLevelLink(1);
    for (LevelsEntity* level : {full, lacking}) level->isLevelNeedPlayDance(true);
    LevelPlayDanceSystem::UpdateDanceCyclesCount();
    Step();
    EXPECT_THAT(left->animationStart().name, testing::MatchesRegex("LETTER_dance_([1-9]|10)"));
    EXPECT_EQ(right->animationStart().name, left->animationStart().name) << "one dance for all";
    EXPECT_FALSE(left->isIsAnimationMuted());
    EXPECT_TRUE(right->isIsAnimationMuted());
    EXPECT_THAT(right->animationDelay().value, testing::AllOf(testing::Ge(1.f), testing::Le(1.1f)));
    EXPECT_EQ(right->animationQueue().value.back().name, "DANCE_2");
    EXPECT_FALSE(alone->hasAnimationStart()) << "a level short of letters does not dance";
    // The request is cleared on the level that could not dance as well, so it is not tried again
    // each frame.
    EXPECT_FALSE(full->isLevelNeedPlayDance() || lacking->isLevelNeedPlayDance()) << "one dance a request";
}

/// In a scene whose name marks one syllable game, for the shared code's branches of that game.
class MarkedSceneTest : public SyllableSystemsTest {
protected:
    // Provides an empty scene under the given name, loads it and steps once, then makes a fresh
    // runner. Systems for the marked scene go into the returned feature, which belongs to that
    // runner.
    Feature& EnterScene(const std::string& name) {
        Resources::Provide("Scenes/" + name + ".scene", R"({"objects": []})");
        Scenes::Load(name);
        Step();
        return SceneObject::Create("Bootstrap")->AddComponent<Runner>()->systems;
    }
};

TEST_F(MarkedSceneTest, AnElevatorLetterIsPlacedAtItsSilhouettesDepthOnTheCurrentFloor) {
    Feature& runner = EnterScene("Elevators");
    GameEntity* screen = game.CreateEntity();
    screen->isScreen(true);
    runner.Add<MoveToSilhouetteAfterMouseUpSystem>(game, levels, animations);
    LevelsEntity* floor = levels.CreateEntity();
    floor->AddLevelId(3);
    floor->isCurrentLevel(true);
    // 40 deeper than the letter. In three dimensions they are about 40.1 apart, well over the
    // limit of 5, yet the letter is seated in one step, so depth must not count against it.
    GameEntity* silhouette = AddSilhouette("A", {100, 0, 40});
    GameEntity* letter = AddLetter("A", {100, 3, 0});
    letter->isElevatorLetter(true);
    // The link to a cabin has to go when the letter is seated, and the letter takes the current
    // floor's id 3 as its level.
    letter->AddCabinLink(5);
    letter->isInteractable(true);
    letter->AddTargetSilhouette(silhouette->silhouetteId().value);
    Step();
    EXPECT_TRUE(letter->hasStartDistanceToSilhouette());
    EXPECT_EQ(letter->levelLink().value, 3);
    EXPECT_EQ(letter->position().value.z, 40);
    EXPECT_TRUE(letter->isLetterInButton());
    EXPECT_FALSE(letter->isInteractable() || letter->hasCabinLink());
    EXPECT_FLOAT_EQ(letter->animationDelayIgnoreStart().value, 0.5f);
    EXPECT_FLOAT_EQ(letter->animationDelayBackground().value, 0.7f);
    EXPECT_EQ(letter->animationQueue().value.back().name, "JOYFULL");
    EXPECT_FALSE(screen->hasSoundPlayOneShot()) << "the button sound is the fireworks game's";
}

TEST_F(MarkedSceneTest, ARocketLetterTakesTheSpaceScaleAndMakesItsOwnEntity) {
    EnterScene("Rocket");
    // Set before CreateEntity, which reads it for the entity's scale and for the object's own
    // transform.
    game.defaultValuesEntity()->AddLetterScaleInTheSpace(0.55f);
    const Ref<SceneObject> object = SceneObject::Create("B");
    const auto behaviour = object->AddComponent<LetterBehaviour>();
    GameEntity* letter = game.CreateEntity();
    behaviour->CreateEntity(letter);
    EXPECT_TRUE(letter->isLetter());
    EXPECT_EQ(letter->name().value, "B");
    EXPECT_THAT(letter->scale().value, IsNear(Vector3::One() * 0.55f));
    EXPECT_THAT(object->transform->LocalScale(), IsNear(Vector3::One() * 0.55f));
    EXPECT_TRUE(letter->letterBehaviour().value.SameAs(Ref<ILetter>(behaviour.Get())));
}

/// Moves every runner by its step, between the direction's two systems.
struct StepRunners final : IExecuteSystem {
    explicit StepRunners(GameContext& game) : group(game.GetGroup(GameMatcher::DirectionResult)) {}
    void Execute() override {
        for (GameEntity* runner : group.GetEntities())
            runner->ReplacePosition(runner->position().value + Vector3(step, 0, 0));
    }
    Group<GameEntity> group;
    float step = 0;
};

TEST_F(SyllableSystemsTest, TheDirectionOfAFramesMove) {
    // The order matters: x is saved, the runner moves, then the two are compared. With the move
    // first, the saved x would equal the new one and the result would be 0.
    systems.Add<DirectionSaveXSystem>(game);
    StepRunners& mover = systems.Add<StepRunners>(game);
    systems.Add<DirectionResultSystem>(game);
    GameEntity* runner = game.CreateEntity();
    runner->AddPosition({10, 0, 0});
    runner->AddDirectionResult(0);
    // The sign is opposite to the move: 10 to 5 gives 1, 5 to 9 gives -1, and staying at 9 gives
    // 0.
    for (const auto& [step, result] : {std::pair{-5.f, 1}, std::pair{4.f, -1}, std::pair{0.f, 0}}) {
        mover.step = step;
        Step();
        EXPECT_EQ(runner->directionResult().value, result) << step;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
