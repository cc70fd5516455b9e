/*
 * Runs single systems on hand-made entities and checks the numbers they leave behind. A test adds
 * the systems it needs, calls `Step` to advance them, and reads the components or objects back.
 * Mode choice and the jelly's jump kind pass through stored preferences, so the fixture empties
 * these first. Later tests cover the recorded drawing, the bucket's paint and the showing letter,
 * whose objects are checked directly.
 */
#include <gmock/gmock.h>

#include "app/core/tests/support/core_test.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/tests/world_test.h"
#include "engine/assets/preferences.h"
#include "engine/audio/audio_output.h"
#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "games/bubbles/module.h"
#include "games/bubbles/recorded_drawing.h"
#include "games/bubbles/systems/letters.h"
#include "games/bubbles/systems/play.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

using testing::ElementsAre;

class BubblesRulesTest : public WorldTest {
protected:
    BubblesRulesTest() {
        RegisterTypes();
        // Removes the turn and the jump kind that an earlier test may have stored, so each test
        // starts as on a first run.
        Preferences::DeleteAll();
    }

    /// An entity whose object can be moved, as the spawn systems give one.
    GameEntity* WithObject(GameEntity* entity) {
        const Ref<SceneObject> object = SceneObject::Create("Thing");
        entity->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviour>());
        return entity;
    }
};

TEST_F(BubblesRulesTest, WithoutAKnownEnvironmentTheModesTakeTurnsAndAStrayStoredValueStartsTheTurnAgain) {
    using T = BubbleGameTypes;
    std::vector<T> modes;
    for (int game = 0; game < 5; ++game) modes.push_back(BubbleGameSettings::GetModeId(std::nullopt));
    EXPECT_THAT(modes, ElementsAre(T::Soap, T::Balloon, T::Cloud, T::Jelly, T::Soap));
    // 1 is what a soap game leaves behind, and a turn taken from 1 gives balloon, as the unknown
    // name shows below.
    EXPECT_EQ(Preferences::GetInt(BubbleGameSettings::BubblePreviousMiniGameId), 1);

    // A named mode, in any case, neither reads nor moves the turn; an unknown name takes it.
    for (const auto& [text, mode] : std::vector<std::pair<std::string, T>>{
             {"BALLOON", T::Balloon}, {"Jelly", T::Jelly}, {"smudge", T::Cloud}, {"BUBBLE", T::Soap}}) {
        EXPECT_EQ(BubbleGameSettings::GetModeId(text), mode) << text;
    }
    EXPECT_EQ(Preferences::GetInt(BubbleGameSettings::BubblePreviousMiniGameId), 1);
    EXPECT_EQ(BubbleGameSettings::GetModeId(std::string("RAINBOW")), T::Balloon);

    // A negative stored value names no mode: it counts as none, and the turn starts again.
    Preferences::SetInt(BubbleGameSettings::BubblePreviousMiniGameId, -3);
    EXPECT_EQ(BubbleGameSettings::GetModeId(std::nullopt), T::Soap);
    EXPECT_EQ(Preferences::GetInt(BubbleGameSettings::BubblePreviousMiniGameId), 1);
}

TEST_F(BubblesRulesTest, TheJellyHopTakesTheFirstKindOnTheFirstStartAndThenAlternatesWhateverTheMode) {
    std::vector<bool> second;
    // Constructing the settings is what moves the stored kind. Odd starts ask for a soap game and
    // even ones take their turn, yet the kinds still run 0, 1, 0, 1; the very first finds nothing
    // stored and gives 0.
    for (int start = 0; start < 4; ++start) {
        BubbleGameSettings settings(start % 2 ? std::optional<std::string>("BUBBLE") : std::nullopt);
        second.push_back(Preferences::GetInt(BubbleGameSettings::SecondTypeOfJellyJumpKey) == 1);
    }
    EXPECT_THAT(second, ElementsAre(false, true, false, true));

    // The settings of a jelly game with the second kind: the prefix first, the flag, the mode's name, the mode.
    Preferences::SetInt(BubbleGameSettings::SecondTypeOfJellyJumpKey, 0);
    // From a stored 0 this construction goes on to 1, the second kind, which is why the jump flag
    // appears among the components.
    BubbleGameSettings settings(std::string("JELLY"));
    GameEntity* entity = game.CreateEntity();
    auto& wraps = settings.GetCurrentMode().Settings;
    std::vector<int> order;
    while (!wraps.empty()) {
        order.push_back(wraps.top().Index);
        wraps.top().Component(*entity);
        wraps.pop();
    }
    using L = GameComponentsLookup;
    EXPECT_THAT(order, ElementsAre(L::BlobPrefix, L::SecondTypeOfJump, L::CurrentMode, L::JellyMode));
    EXPECT_TRUE(entity->isJellyMode());
    EXPECT_TRUE(entity->isSecondTypeOfJump());
    EXPECT_EQ(entity->currentMode().value, "isJellyMode");
    EXPECT_EQ(entity->blobPrefix().value, "Blob_");
    EXPECT_EQ(game.GetEntities(M::JellyMode).size(), 1u) << "a flag added by its index joins its group";
}

TEST_F(BubblesRulesTest, AFirstKindJellyReboundsFromTheRightSideOnceAndGoesBackLeft) {
    systems.Add<JellyMoveSystem>(game);
    GameEntity* jelly = WithObject(game.CreateEntity());
    jelly->isJelly(true);
    jelly->isMovable(true);
    // Starts 100 beyond the right side at 800 and, with no gravity or vertical speed, moves only
    // sideways.
    jelly->AddPosition({900, 0, -3000});
    Components::JellyFirstJumpComponent jump;
    jump._gravity = 0;
    jump._xSpeed = 700;
    jump._ySpeed = 0;
    jump.lifeTime = 10;
    jump.jellyPositionRange = {800, 600};
    jump._maxVectorSpeed = {600, 1800};
    jump._minVectorSpeed = {300, 1200};
    jump._lastPosition = {900, 0};
    jelly->AddJellyFirstJump(jump);

    Step();
    const float rebound = jelly->jellyFirstJump()._xSpeed;
    const float beyond = jelly->position().value.x;
    // The rebound lies between the x parts of the two vector speeds, 300 and 600, and points left;
    // the old speed of 700 is not kept.
    EXPECT_LE(rebound, -300);
    EXPECT_GE(rebound, -600);
    EXPECT_TRUE(jelly->isKick());
    // No system added here takes the kick away, so it is cleared by hand; a kick seen after the
    // next step would be a new one.
    jelly->isKick(false);
    // Still beyond the side, it keeps its way back and is not kicked again.
    Step();
    // At 600 or less a step of 1/60 s covers 10 at most, so the jelly is still past 800 here and a
    // second turn would show as a changed speed.
    EXPECT_EQ(jelly->jellyFirstJump()._xSpeed, rebound);
    EXPECT_FALSE(jelly->isKick());
    EXPECT_LT(jelly->position().value.x, beyond);
    EXPECT_EQ(jelly->position().value.z, -3000);
}

TEST_F(BubblesRulesTest, ASecondKindJellyBouncesOffFloorAndCeilingAlwaysAndOffTheSidesWhileItsLifeLasts) {
    systems.Add<JellySecondTypeOfMoveSystem>(game);
    GameEntity* jelly = WithObject(game.CreateEntity());
    jelly->isJelly(true);
    jelly->isMovable(true);
    jelly->isSecondTypeOfJump(true);
    jelly->AddPosition({0, 0, 0});
    Components::JellyFirstJumpComponent jump;
    jump._gravity = 0;
    jump._xSpeed = 6000;
    jump._ySpeed = -6000;
    // Three steps of life: the sides turn the jelly only within these 0.05 s.
    jump.lifeTime = 0.05f;
    jump.jellyPositionRange = {30, 30};
    jump._lastPosition = {0, 0};
    jelly->AddJellyFirstJump(jump);
    Step();  // half a step of 1/60 s at 6000 is 50: out through the floor and the side at once
    EXPECT_EQ(jelly->jellyFirstJump()._ySpeed, 6000);
    EXPECT_EQ(jelly->jellyFirstJump()._xSpeed, -6000);
    // Together with the first that makes six steps or 0.1 s, twice the life.
    for (int frame = 0; frame < 5; ++frame) Step();
    // Its life over, the side lets it go; the floor and ceiling still turn it.
    EXPECT_EQ(jelly->jellyFirstJump()._xSpeed, -6000);
    EXPECT_LT(jelly->position().value.x, -30);
}

/// An end that counts how often it is performed.
struct CountingEnd final : IGameEndWithCutscene {
    bool IsDrawingStarted() const override { return false; }
    bool IsCutsceneStarted() const override { return false; }
    bool IsFinished() const override { return false; }
    float DrawingProgress() const override { return 0; }
    void Perform() override { ++performed; }
    int performed = 0;
};

TEST_F(BubblesRulesTest, TheFifthDropStartsOneFireworkOfSeventeenLettersAndALateDropNoSecond) {
    CountingEnd end;
    // The same order as in the gameplay feature, with the timeout system last; the expected 0.2 s
    // less one step depends on it.
    systems.Add<FinalizeForDrawingCutsceneSystem>(game, end);
    systems.Add<StartExplosionsSystem>(game);
    systems.Add<DecreaseTimeoutSystem<GameContext>>(game);
    GameEntity* bucket = game.CreateEntity();
    bucket->isBucket(true);
    bucket->AddBucketBehaviour(SceneObject::Create("Bucket")->AddComponent<BucketBehaviour>());
    bucket->AddBucketFillAmount(3);
    bucket->ReplaceBucketFillAmount(4);
    Step();
    EXPECT_TRUE(game.GetEntities(M::ExplosionSpawner).empty()) << "four drops start nothing";
    bucket->ReplaceBucketFillAmount(5);
    Step();
    const auto spawners = game.GetEntities(M::ExplosionSpawner);
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_EQ(spawners.front()->explosionCount().value, 17);
    EXPECT_FLOAT_EQ(spawners.front()->timeout().value, 0.2f - Time::kStep);
    bucket->ReplaceBucketFillAmount(6);
    Step(2);
    EXPECT_EQ(game.GetEntities(M::ExplosionSpawner).size(), 1u) << "a sixth drop starts no second firework";

    // The end comes once, when the count runs out.
    spawners.front()->ReplaceExplosionCount(0);
    // The count was set to 0 by hand in place of playing out seventeen letters. Three steps are
    // taken so that an end performed on each pass would count as more than one.
    Step(3);
    EXPECT_EQ(end.performed, 1);
    EXPECT_TRUE(game.GetEntities(M::ExplosionSpawner).empty());
}

TEST_F(BubblesRulesTest, AJumpStartsTwentyBelowTheTargetRisesToItsApexAndLandsOnItAtTheJarsDepth) {
    systems.Add<BlobJumpByCurveSystem>(game);
    systems.Add<BlobFinishJumpSystem>(game);
    Group<GameEntity> buckets = game.GetGroup(AllOf(M::Bucket, M::Position));
    GameEntity* bucket = game.CreateEntity();
    bucket->isBucket(true);
    bucket->AddPosition({-600, -400, 1000});
    GameEntity* blob = game.CreateEntity();
    blob->isBlob(true);
    blob->AddPosition({-100, -520, 200});
    blob->isBlobGoToBucket(true);
    StartJump(blob, buckets);
    const Components::BlobJumpParameters jump = blob->blobJumpParameters();
    // The landing point is 100 below the bucket, at y = -500. From the start at -520 the rise is
    // 20 + 450 = 470, and the fall from the apex is 450. Sideways it is -500 in 0.858 s, about
    // -583 a second.
    EXPECT_FLOAT_EQ(jump.h, 470);
    EXPECT_FLOAT_EQ(jump.dh, 450);
    EXPECT_NEAR(jump.t, 0.858f, 0.002f);
    EXPECT_NEAR(jump.vx, -583, 1);
    EXPECT_EQ(blob->animationStart().name, "JUMP");
    EXPECT_EQ(blob->playSoundOneShot().path, BubbleStrings::SoundBlobJump);

    float highest = -1e9f;
    while (blob->isBlobJumpingToBucket()) {
        Step();
        const Vector3 at = blob->position().value;
        highest = std::max(highest, at.y);
        // `t1` is the time of the apex: up to it the drop keeps its own depth of 200, afterwards
        // it has the bucket's 1000. The parameters may be gone once the jump has ended, hence the
        // checks before reading them.
        const bool pastApex = blob->hasBlobJumpParameters() && blob->blobJumpParameters().time > jump.t1;
        if (blob->hasBlobJumpParameters()) EXPECT_EQ(at.z, pastApex ? 1000.f : 200.f);
    }
    EXPECT_NEAR(highest, -500 + 450, 8);
    EXPECT_THAT(blob->position().value, IsNear(Vector3(-600, -500, 1000)));
    EXPECT_TRUE(blob->isBlobInBucket());
}

TEST_F(BubblesRulesTest, ARecordingDrawsACapsuleAndErasingShortensItDownToADot) {
    const Ref<SceneObject> object = SceneObject::Create("Recording");
    object->AddComponent<MeshRenderer>();
    const Ref<DrawHolderRuntimeContoller> replay = object->AddComponent<DrawHolderRuntimeContoller>();
    replay->width = 20;
    replay->holder = std::make_shared<DrawHolder>();
    replay->holder->commands = {DrawCommand(Vector2(0, 0)), DrawCommand(Vector2(100, 0)), DrawCommand(30.f),
                                DrawCommand(500.f)};
    // Stands the replay after the two points, so `Draw` builds these at once and the two erasing
    // commands are left for later.
    replay->index = 2;
    replay->Draw();
    EXPECT_THAT(replay->spawnPoint, ElementsAre(Vector2(0, 0), Vector2(100, 0)));
    // Running totals for each point: the start gives 11 vertices and the second point adds 2. The
    // triangle counts grow from 30 to 36 in the same way. The 9 vertices of the end cap are not in
    // `vertCount`.
    EXPECT_THAT(replay->vertCount, ElementsAre(11, 13));
    EXPECT_THAT(replay->triaCount, ElementsAre(30, 36));
    EXPECT_EQ(replay->vertices.size(), 13u + 9u) << "and the end cap";

    // One raised `go` plays one command: 30 is erased from the end of the line, so 100 becomes 70.
    replay->go = true;
    Step();
    EXPECT_FALSE(replay->go);
    ASSERT_EQ(replay->spawnPoint.size(), 2u);
    EXPECT_NEAR(replay->spawnPoint[1].x, 70, 0.01f);
    EXPECT_EQ(replay->lastSpawnPosition, replay->spawnPoint[1]);

    // 500 is more than the 70 left, so the erasing stops at the first point instead of running
    // past it.
    replay->DrawOne();
    EXPECT_THAT(replay->spawnPoint, ElementsAre(Vector2(0, 0)));
    EXPECT_EQ(replay->vertices.size(), 11u + 9u) << "a dot: the start cap and an end cap";

    const std::size_t before = replay->vertices.size();
    replay->DrawOne();           // past the last command
    replay->EraseMeshedObj(10);  // a stroke of one point
    EXPECT_EQ(replay->vertices.size(), before);
    EXPECT_EQ(replay->index, 4);
}

TEST_F(BubblesRulesTest, TheRecorderHandsOutTheListItCollects) {
    DrawRecorder::Reset();
    DrawRecorder::Add(DrawCommand(Vector2(1, 2)));
    const auto holder = DrawRecorder::Save();
    DrawRecorder::Add(DrawCommand(5.f));
    // The holder was handed out before the second command and still shows it, so it shares the
    // recorder's list and is no snapshot.
    ASSERT_EQ(holder->commands.size(), 2u);
    EXPECT_EQ(holder->commands[1].comandType, DrawCommand::ComandType::Erace);
    DrawRecorder::Reset();
    EXPECT_TRUE(DrawRecorder::Save()->commands.empty());
}

TEST_F(BubblesRulesTest, ThePaintSinksAndThinsWithTheTracedShare) {
    const Ref<SceneObject> bucket = SceneObject::Create("Bucket");
    const auto surface = SceneObject::Create("PAINT1", bucket->transform)->AddComponent<BucketPaintChildController>();
    const auto body =
        SceneObject::Create("PAINT2_SCALE", bucket->transform)->AddComponent<BucketPaintChildController>();
    surface->setPos = true;
    // The share is capped at 1: 2 gives the same as 1, the surface at -227.6 and the body's height
    // at 0. At 0.5 they are -47.65 and 0.8.
    for (const float progress : {0.f, 0.5f, 1.f, 2.f}) {
        surface->progress = body->progress = progress;
        Step();
        const float p = std::min(progress, 1.f);
        EXPECT_NEAR(surface->transform->LocalPosition().y, 132.3f - 359.9f * p, 0.01f) << progress;
        EXPECT_NEAR(body->transform->LocalScale().y, 1.6f * (1 - p), 0.001f) << progress;
    }
}

/// With the app core, which knows the language whose voices the letters speak in.
struct BubblesShowingTest : Testing::CoreTest {
    BubblesShowingTest() { RegisterTypes(); }
};

TEST_F(BubblesShowingTest, AShowingLetterWaitsGrowsSaysItsNameWaitsAndShrinksAgainAndAgain) {
    const std::string voice = "Sounds/Letters/" + ToolKit::AppState::instance()->currentLangStr() + "/A";
    // A step sound is provided under the path of the letter's voice, and the history counts it
    // under the last part of that path, A.
    Resources::Provide(voice + ".ogg", Files::ReadText(Files::DataFolder() / "assets/Common/Sounds/step.ogg").value());
    SoundHistory::Clear();
    const Ref<SceneObject> letter = SceneObject::Create("A");
    letter->transform->SetLocalScale(Vector3::Zero());
    SceneObject::Create("Body", letter->transform)->AddComponent<MeshRenderer>();
    const Ref<DecreaseAlphaAfterStartBehaviour> shows = letter->AddComponent<DecreaseAlphaAfterStartBehaviour>();
    EXPECT_TRUE(shows->renderer) << "its first child's";
    const auto size = [&] { return letter->transform->LocalScale().x; };
    // Each turn: 1.5 s waiting, half a second growing to 1 at 2 a second, its name, 1.5 s, half a second shrinking.
    for (int turn = 1; turn <= 2; ++turn) {
        // The four spans, 1.4 + 0.7 + 1.2 + 0.7, make 4 s, exactly one turn, so the second turn is
        // checked at the same moments. The first check falls 0.1 s before the growing starts.
        StepSeconds(1.4f);
        EXPECT_LE(size(), 0) << turn;
        StepSeconds(0.7f);
        EXPECT_GE(size(), 1) << turn;
        // Growing at 2 a second moves the size by 1/30 a step, so it may overshoot 1 by about
        // 0.033.
        EXPECT_LT(size(), 1.05f) << turn;
        EXPECT_EQ(SoundHistory::Count("A"), turn);
        StepSeconds(1.2f);
        EXPECT_GE(size(), 1) << turn;
        StepSeconds(0.7f);
        EXPECT_LE(size(), 0) << turn;
    }
}

TEST_F(BubblesRulesTest, TheDeclaredComponentsThatNoSystemUsesStillWorkAndTheirIndexFindsNothingUnset) {
    GameEntity* body = game.CreateEntity();
    body->hasDrawingBody(true);
    body->isConnectedToDrawingBody(true);
    body->isSoapBubbleComponentParent(true);
    body->isPlayedHappinessCharacterAnimation(true);
    body->isPlayedRunCharacterAnimation(true);
    body->isPlayedStartNumberCharacterAnimation(true);
    EXPECT_TRUE(body->hasDrawingBody());
    EXPECT_TRUE(body->isPlayedRunCharacterAnimation());
    // The entity has no index yet: not even 0, the value an unset integer would have, may find it.
    for (const int key : {-1, 0, 3})
        EXPECT_TRUE(ContextsExtensions::GetEntitiesWithDrawingBodyIndex(game, key).GetEntities().empty());
    body->AddDrawingBodyIndex(3);
    EXPECT_EQ(ContextsExtensions::GetEntitiesWithDrawingBodyIndex(game, 3).GetEntities(),
              std::vector<GameEntity*>{body});
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bubbles
