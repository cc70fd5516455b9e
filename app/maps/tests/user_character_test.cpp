/*
 * Drives the character manager through its public calls, moves time on with Step and StepSeconds,
 * and reads the outcome from animator parameters, the state queue, body visibility and positions.
 * The fixture loads the settings and a camera before it fetches the manager, and the tests share
 * that manager through one handle. A request such as ShowCharacter only queues work, so a test has
 * to step before it looks for the effect. The waits are picked to land inside or just past an
 * animation, so changing a duration in the character means revisiting them.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/maps/character/user_character.h"
#include "app/maps/tests/support/maps_test.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

class UserCharacterTest : public Testing::MapsTest {
protected:
    UserCharacterTest() {
        // Settings and camera are in place before the manager is first asked for, so that whatever
        // it sets up on creation can find them.
        App::SetUserCharacterSettings(Resources::Load<UserCharacterSettings>("UserCharacter/Settings"));
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        manager = UserCharacterManagerController::instance();
    }
    // Follows three handles without checking them, so a test should know that the manager and its
    // character exist before calling this.
    Animator& Animator() const { return *manager->userCharacter->animator->animator; }

    Ref<UserCharacterManagerController> manager;
};

TEST_F(UserCharacterTest, AppearancesQueueOneAfterAnotherAndNeitherShowWaves) {
    ASSERT_TRUE(manager && manager->userCharacter);
    EXPECT_FALSE(manager->userCharacter->IsCharacterActive());
    // No step runs between the two requests, so both still wait in the queue when its size is read
    // as 2. The first asks for a hello as well, yet HI must stay false once it is carried out.
    manager->ShowCharacterAndHello(UserCharacterAlligment::DownRight, true);
    manager->ShowCharacter(UserCharacterAlligment::DownLeft, true);
    const auto& states = *manager->userCharacter->statesController;
    EXPECT_EQ(states.StatesQueue.size(), 2u);
    Step();
    EXPECT_TRUE(manager->userCharacter->IsCharacterActive());
    // POSITION carries the side in its sign: 5 is the bottom right of the first request, and -5
    // further down is the bottom left of the second.
    EXPECT_EQ(Animator().GetInteger("POSITION"), 5);
    EXPECT_FALSE(Animator().GetBool("HI")) << "no wave";
    // Each appearance holds the queue for one second. Waiting 1.05 s passes that mark by a small
    // margin, and the same wait again empties the queue.
    StepSeconds(1.05f);
    EXPECT_EQ(Animator().GetInteger("POSITION"), -5) << "the second after the first second";
    StepSeconds(1.05f);
    EXPECT_TRUE(states.StatesQueue.empty());
    EXPECT_FALSE(states.isExecuting);

    manager->HideCharacter();
    Step();
    EXPECT_FALSE(manager->userCharacter->IsCharacterActive());
    // Custom is refused by the call itself, so no step is needed to see the error.
    EXPECT_THROW(manager->ShowCharacter(UserCharacterAlligment::Custom, true), RangeError);
}

TEST_F(UserCharacterTest, TheHiddenCharacterDrawsNothingUntilItComesAndAfterItGoes) {
    // Until a scene places it in a corner it stands at the world's middle, where a body merely lowered would still
    // show its head over the bottom of the view.
    ASSERT_TRUE(manager && manager->userCharacter);
    const Ref<Transform> body = manager->userCharacter->transform->Find("Body");
    ASSERT_TRUE(body);
    Step(2);
    EXPECT_FALSE(body->sceneObject->ActiveSelf()) << "hidden from the start";
    manager->ShowCharacter(UserCharacterAlligment::DownRight, true);
    // After 0.3 s the rise is still under way, and the body must already be active or the movement
    // would not be seen.
    StepSeconds(0.3f);
    EXPECT_TRUE(body->sceneObject->ActiveSelf()) << "on its way up";
    StepSeconds(1.1f);
    manager->HideCharacter();
    // Going down takes time as well: the body is still active 0.3 s after the request and inactive
    // by 0.8 s in total. IsCharacterActive is no substitute here, since it turns false after the
    // first step.
    StepSeconds(0.3f);
    EXPECT_TRUE(body->sceneObject->ActiveSelf()) << "seen going down";
    StepSeconds(0.5f);
    EXPECT_FALSE(body->sceneObject->ActiveSelf()) << "hidden once gone";
}

TEST_F(UserCharacterTest, TheHelloAndThePointingGestureFollowWhereTheCharacterStands) {
    manager->ShowCharacter(UserCharacterAlligment::DownRight, true);
    Step();
    manager->PlayHello();
    EXPECT_TRUE(Animator().GetBool("HI"));
    EXPECT_EQ(Animator().GetInteger("HAND_OPTION"), 2);
    StepSeconds(1.6f);
    EXPECT_FALSE(Animator().GetBool("HI"));
    const float x = manager->userCharacter->transform->Position().x;
    // The target lies 500 units to the left of a character standing on the right, and the hand
    // option stays 2, the same as for the hello.
    manager->PointHand({x - 500, 0, 0}, 0.5f);
    EXPECT_EQ(Animator().GetInteger("HAND_OPTION"), 2);
    EXPECT_TRUE(Animator().GetBool("POINT_THAT"));
    EXPECT_FLOAT_EQ(Animator().GetFloat("Blend"), 0.5f);
    // Just past the 1.45 s that the gesture lasts, so a longer gesture would fail here.
    StepSeconds(1.5f);
    EXPECT_FALSE(Animator().GetBool("POINT_THAT")) << "after 1.45 s";
    // Pairs of position and expected hand option. The bottom corners 5 and -5 give 2 and -2, the
    // positions 1 and -1 give 1 and -1, the middle 0 counts as 1, 9 shares the 2 of the right
    // corner, and 3, which has no gesture, gives 0.
    for (const auto& [position, hello] :
         std::vector<std::pair<int, int>>{{-5, -2}, {-1, -1}, {0, 1}, {1, 1}, {5, 2}, {9, 2}, {3, 0}}) {
        EXPECT_EQ(UserCharacterActionsController::HelloHandOption(position), hello) << position;
    }
    EXPECT_EQ(UserCharacterDirectionController::HandOptionFor(10, 0, 5), -2);
    EXPECT_EQ(UserCharacterDirectionController::HandOptionFor(-10, 0, 0), 1);
}

// The arm that waves and points hangs at the bear's side at rest, below its head; it rises only for a wave.
TEST_F(UserCharacterTest, AtRestTheArmHangsAtTheBearsSideAndOnlyAWaveRaisesIt) {
    manager->ShowCharacter(UserCharacterAlligment::DownRight, true);
    StepSeconds(1.5f);
    const Ref<Transform> body = manager->userCharacter->transform->Find("Body");
    ASSERT_TRUE(body && body->Find("ARM") && body->Find("Figure"));
    // Looks the part up afresh on each call and so measures the current pose. It does not check
    // the lookup, which is why both names are asserted first.
    const auto bounds = [&](std::string_view part) {
        return body->Find(part)->GetComponent<Renderer>()->WorldBounds();
    };
    // Measured once at rest. The limit derived from it then stays fixed while the arm moves: a
    // figure 100 high with its top at 100 puts the limit at 60.
    const Bounds figure = bounds("Figure");
    // The head takes about the top two fifths of the drawing.
    const float underTheHead = figure.Max().y - 0.4f * figure.Size().y;
    EXPECT_LT(bounds("ARM").Max().y, underTheHead) << "at rest";
    manager->PlayHello();
    StepSeconds(0.4f);
    EXPECT_GT(bounds("ARM").Max().y, underTheHead) << "waving";
    // Two seconds after the hello began, the wave is over and the arm has had time to sink again.
    StepSeconds(1.6f);
    EXPECT_LT(bounds("ARM").Max().y, underTheHead) << "at rest again";
}

TEST_F(UserCharacterTest, TheCharacterStandsInItsCornerOfTheCameraAndFollowsIt) {
    manager->ShowCharacter(UserCharacterAlligment::DownRight, true);
    Step(2);
    const Ref<Camera> camera = Camera::Main();
    // Viewport point (1, 0) is the bottom right of the view. It is read before the camera moves,
    // so the later check has to add the 300 itself.
    const Vector3 corner = camera->ViewportToWorldPoint({1, 0, 0});
    EXPECT_NEAR(manager->userCharacter->transform->Position().x, corner.x, 1);
    EXPECT_NEAR(manager->userCharacter->transform->Position().y, corner.y, 1);
    camera->transform->SetPosition(camera->transform->Position() + Vector3{300, 0, 0});
    Step();
    EXPECT_NEAR(manager->userCharacter->transform->Position().x, corner.x + 300, 1);
}

TEST_F(UserCharacterTest, TheWinMenuBringsTheCharacterWavingAtOnceUnlessTheProjectLeavesItOut) {
    // Held by reference, so the assignments below change the application's own settings and not a
    // copy.
    auto& modules = App::QuorvaneSettings().modulesSettings;
    const Ref<YouWinCharacterScenario> scenario =
        SceneObject::Create("WinMenu")->AddComponent<YouWinCharacterScenario>();
    const auto& states = *manager->userCharacter->statesController;

    modules.CharacterInWinMenu = QuorvaneModulesStatus::Disabled;
    scenario->OnYouWinMenuOpened();
    Step();
    EXPECT_FALSE(manager->userCharacter->IsCharacterActive());
    // Closing must not queue a departure for a character that was never brought in.
    scenario->OnYouWinMenuClosed();
    EXPECT_TRUE(states.StatesQueue.empty()) << "left untouched";

    modules.CharacterInWinMenu = QuorvaneModulesStatus::Enabled;
    scenario->OnYouWinMenuOpened();
    Step();
    EXPECT_TRUE(manager->userCharacter->IsCharacterActive());
    EXPECT_TRUE(Animator().GetBool("HI")) << "the wave starts with the appearance, before its second is out";
    EXPECT_EQ(Animator().GetInteger("HAND_OPTION"), 2) << "from the bottom right";
    StepSeconds(2);
    scenario->OnYouWinMenuClosed();
    Step();
    EXPECT_FALSE(manager->userCharacter->IsCharacterActive());
}

TEST_F(UserCharacterTest, AfterItsCleanUpTheNextUseMakesANewCharacter) {
    // Kept to show that the old character is really gone: the handle tests false once its object
    // is destroyed.
    const Ref<UserCharacterController> first = manager->userCharacter;
    manager->CleanUp();
    Step();
    EXPECT_FALSE(first);
    const Ref<UserCharacterManagerController> again = UserCharacterManagerController::instance();
    ASSERT_TRUE(again && again->userCharacter);
    EXPECT_TRUE(again->isInitialized);
    EXPECT_FALSE(again->userCharacter->IsCharacterActive());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
