/*
 * Checks the helper functions that the splash game and its neighbours share: handing out ids,
 * making temporary way points, finding the partner of a couple and telling whether a letter counts
 * as washed. These tests call the helpers directly on entities from the shared contexts and run no
 * feature. The last test differs: it needs a camera, a collider and real frames, because it
 * follows a finger to the behaviour on a washed letter.
 */
#include <gmock/gmock.h>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/eggs_game.h"
#include "contexts/live_letters.h"
#include "contexts/splash_game.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/extensions.h"
#include "games/splash/features/hose.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

namespace X = SplashGameExtensions;
using M = SplashGameMatcher;

// The contexts are shared by the whole process, so each test starts with a settings entity of its
// own and the destructor resets everything it added, in the other games' contexts too.
class ExtensionsTest : public EngineTest {
protected:
    ExtensionsTest() { CreateSettingsEntity(splash); }
    ~ExtensionsTest() override { Contexts::sharedInstance().Reset(); }

    // A template, because way points of different games are entities of different types. The pair
    // is the path first and the id second.
    template <class Entity>
    static std::pair<int, int> Ids(const Entity* point) {
        return {point->wayPoint().pathId, point->wayPointId().value};
    }

    // Declared before splash, which is initialised from it.
    Contexts& contexts = Contexts::sharedInstance();
    SplashGameContext& splash = contexts.splashGame;
};

// The condition only decides whether counting starts at all; the largest id is then taken over the
// whole group. With ids 7, 3 and 4 and a link on 4 alone, the result is 7 + 1 = 8, not 4 + 1 = 5.
TEST_F(ExtensionsTest, NextCountsOnFromTheWholeGroupOnceAnyEntityMatches) {
    const auto next = [&] {
        return X::Next(
            splash, M::WayPoint, [](SplashGameEntity* p) { return p->hasWayPointLink(); },
            [](SplashGameEntity* p) { return p->wayPointId().value; });
    };
    EXPECT_EQ(next(), 0) << "an empty group";
    X::NewWayPoint(splash, 2, 7);
    X::NewWayPoint(splash, 2, 3);
    EXPECT_EQ(next(), 0) << "no point matches, though ids exist";
    X::WithWayPointLink(*X::NewWayPoint(splash, 2, 4), 3);
    EXPECT_EQ(next(), 8) << "one more than the largest id of all";
}

// The same call gives (5, 5) in the splash game and (-1, 5) in the live letters context. Without
// an id both games use -1 for path and id alike.
TEST_F(ExtensionsTest, ATemporaryWayPointOfTheSplashGameHasItsIdAsItsPathAndOtherGamesPutItInPathMinusOne) {
    EXPECT_EQ(Ids(X::NewTempWayPoint(splash, 5, {1, 2, 3})), std::pair(5, 5));
    const SplashGameEntity* temp = X::NewTempWayPoint(splash, {4, 5, 6});
    EXPECT_EQ(Ids(temp), std::pair(-1, -1));
    EXPECT_EQ(temp->position().value, Vector3(4, 5, 6));
    EXPECT_EQ(Ids(X::NewTempWayPoint(contexts.liveLetters, 5, {})), std::pair(-1, 5));
    EXPECT_EQ(Ids(X::NewTempWayPoint(contexts.liveLetters, {})), std::pair(-1, -1));
}

TEST_F(ExtensionsTest, TheCoupleCountsAsWashedTogetherAndOnlyACoupleHasAPartner) {
    SplashGameEntity* left = splash.CreateEntity();
    SplashGameEntity* right = splash.CreateEntity();
    SplashGameEntity* single = splash.CreateEntity();
    left->AddIdentity(1);
    right->AddIdentity(2);
    left->AddCoupleFor(2);
    right->AddCoupleFor(1);
    left->isLeftCoupleItem(true);
    right->isRightCoupleItem(true);
    EXPECT_EQ(X::Couple(*left), right);
    EXPECT_EQ(X::Couple(*right), left);
    // A letter without a couple is an error to the caller, not a null result, so callers have to
    // know that there is a partner before they ask.
    EXPECT_THROW(X::Couple(*single), InvalidOperationError);
    left->isCleaned(true);
    EXPECT_FALSE(X::IsCleaned(*left)) << "its partner is still dirty";
    right->isCleaned(true);
    EXPECT_TRUE(X::IsCleaned(*left) && X::IsCleaned(*right));
    single->isCleaned(true);
    EXPECT_TRUE(X::IsCleaned(*single));

    // No identities are set on the eggs, so the partner can only be found by its side: the right
    // item gets the left one. The call still needs a couple on the entity it starts from, which
    // the left one lacks.
    EggsGameEntity* egg = contexts.eggsGame.CreateEntity();
    EggsGameEntity* other = contexts.eggsGame.CreateEntity();
    egg->AddCoupleFor(2);
    egg->isRightCoupleItem(true);
    other->isLeftCoupleItem(true);
    EXPECT_EQ(X::Couple(*egg), other);
    EXPECT_THROW(X::Couple(*other), InvalidOperationError) << "no couple of its own";
}

TEST_F(ExtensionsTest, AWashedLetterReactsToAFingerThatPressesComesOrStaysUnlessItIsAlreadyPleased) {
    // The camera stands 10 in front of the origin, where the letter lies, so the screen point of
    // the origin hits its collider.
    SceneObject::Create("Camera")->AddComponent<Camera>()->transform->SetPosition({0, 0, -10});
    const Ref<SceneObject> object = SceneObject::Create("C");
    object->AddComponent<BoxCollider>();
    object->AddComponent<CleanedLetterBehaviour>();
    SplashGameEntity* letter = splash.CreateEntity();
    letter->AddTransform(object->transform);
    Step();
    Fingers::Down(Fingers::ScreenPoint(Vector3()));
    // Read with no frame in between: the press itself raises the flag. It is then cleared by hand
    // before each further check, so that a leftover value can't pass for a new reaction.
    EXPECT_TRUE(letter->isCleanedLetterTriggered());
    letter->isCleanedLetterTriggered(false);
    Step();
    EXPECT_TRUE(letter->isCleanedLetterTriggered()) << "the finger stays on it";
    letter->isCleanedLetterTriggered(false);
    letter->AddAnimatorCurrentState(HashName("RIGHT"));
    Step();
    EXPECT_FALSE(letter->isCleanedLetterTriggered()) << "while it plays its reaction";
    Fingers::Up();
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
