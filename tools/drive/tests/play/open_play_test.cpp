// A game opened by its entry, as a script's "open" does: the entry's launch parameters hold.

#include <gmock/gmock.h>

#include <functional>

#include "app/core/navigation/scene_parameters.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "games/pairs/bootstrap.h"
#include "games/platforms/bootstrap.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

using Quorvane::Games::Boxes::LiveLettersBoxesBootstrap;

class OpenPlayTest : public PlayTest {};

/// The parameters of the pairs game that is open.
const Quorvane::MinigameSceneParameters& OpenPairs() {
    const Ref<LiveLettersBoxesBootstrap> game = Drive::AwaitObject("Game")->GetComponent<LiveLettersBoxesBootstrap>();
    const auto parameters =
        game ? std::dynamic_pointer_cast<Quorvane::MinigameSceneParameters>(game->SceneParameters()) : nullptr;
    if (!parameters) throw Drive::Stuck("the pairs game is open without its parameters");
    return *parameters;
}

TEST_F(OpenPlayTest, AnEntryOpensWithItsOwnHiderOnTheElementThatThePathGivesIt) {
    Drive::Start();
    struct Case {
        const char* entry;
        const char* hider;
        const char* element;
    };
    // Each hider after another, so that none stands by chance where the one before it was drawn. The fans come after
    // the first five letter games of the pool, which the path never reaches: the alphabet theme gives them its "A".
    for (const Case& wanted :
         {Case{"Pairs:a=HAT", "HAT", "A"}, Case{"Pairs:a=FAN", "FAN", "A"}, Case{"Pairs:a=BOX", "BOX", "S"},
          Case{"Pairs:a=HAT;t=NUMBER", "HAT", "123"}, Case{"Pairs:a=FAN", "FAN", "A"}}) {
        SCOPED_TRACE(wanted.entry);
        Drive::OpenEntry(wanted.entry);
        const Quorvane::MinigameSceneParameters& parameters = OpenPairs();
        EXPECT_EQ(parameters.Environment, wanted.hider);
        EXPECT_EQ(parameters.Letter.empty() ? parameters.Number : parameters.Letter, wanted.element);
    }

    // An element that the script names holds too.
    Drive::OpenEntry("Pairs:a=HAT", "M");
    EXPECT_EQ(OpenPairs().Environment, "HAT");
    EXPECT_EQ(OpenPairs().Letter, "M");

    // Without parameters the game opens as the hub launches it, on an element and a hider of its own.
    Drive::OpenEntry("Pairs");
    EXPECT_EQ(OpenPairs().LaunchSource, Quorvane::QuorvaneSceneLaunchSource::HeadMenu);

    // Parameters that the path never gives, on no element, cannot hold: the script is told so.
    EXPECT_THROW(Drive::OpenEntry("Pairs:a=TUB"), ArgumentError);
}

// A game that nothing offers in the app's language, such as the syllable families' games or the eggs in Russian, is
// refused by an open, as `drive monkey --in` opens it, in the words of a play.
TEST_F(OpenPlayTest, AGameThatTheLanguageDoesNotOfferIsRefusedAsAPlayRefusesIt) {
    Drive::Start({.language = "ru"});
    const auto refusal = [](const std::function<void()>& open) {
        try {
            open();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("nothing");
    };
    for (const std::string entry : {"RocketSyllables", "Bathyscaphe", "Eggs"}) {
        SCOPED_TRACE(entry);
        const std::string opened = refusal([&] { Drive::OpenEntry(entry); });
        EXPECT_EQ(opened, "the learning path has no game \"" + entry + "\"");
        EXPECT_EQ(refusal([&] { Drive::PlayEntry(entry); }), opened);
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The path names every game that has environments with one of them; a game named bare on an element draws its own, as
// the hub and the game room do, and is played there to its win.
TEST_F(OpenPlayTest, AGameNamedWithoutItsEnvironmentOnAnElementDrawsOneAndIsWon) {
    Drive::Start();
    Drive::PlayEntry("Platforms", "S");
    const Ref<Quorvane::Games::Platforms::CurrentGameResolver> resolver =
        FindObjectOfType<Quorvane::Games::Platforms::CurrentGameResolver>();
    ASSERT_TRUE(resolver);
    EXPECT_THAT(resolver->GetCurrentGame(), testing::AnyOf("JELLY", "BALLOON", "PLATFORM"));
    const auto parameters = std::dynamic_pointer_cast<Quorvane::MinigameSceneParameters>(resolver->SceneParameters());
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Letter, "S");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

TEST_F(OpenPlayTest, AMenuOpenedFirstThingIsMadeOnceTheAppHasStartedItsServices) {
    // The hub's parameters read the remote settings, which the logo starts.
    Drive::Start();
    Drive::OpenEntry("SelectionScene");
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    EXPECT_FALSE(Logged("You must call RemoteConfigBootstrap.Configure"));
}

// A test that starts the app at a portrait display's size sees the picture that a child sees there, between bars: a
// screen of the display's width in the scenes' narrowest shape, which the game's camera takes.
TEST_F(OpenPlayTest, AStartOnAPortraitDisplayGivesTheScreenThatTheAppShowsBetweenBars) {
    Drive::Start({.size = {1080, 1920}});
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 864);
    Drive::OpenEntry("Fireworks");
    ASSERT_TRUE(Camera::Main());
    EXPECT_FLOAT_EQ(Camera::Main()->Aspect(), 1.25f);
}

}  // namespace
}  // namespace Zelk
