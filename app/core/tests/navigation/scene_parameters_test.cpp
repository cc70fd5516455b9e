/*
 * Builds launch parameters directly and checks what their constructors derive: character,
 * environment, element, designer, parent scene and menu source. Nothing is opened, as a launch
 * fills these in while it is constructed. Some constructors also change shared state, such as the
 * random seed and a theme's active game, so a test reads a value before the launch where it needs
 * to see the change. Parents are checked by a cast to the expected type, which gives null for
 * another one.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

class SceneParametersTest : public NavigationTest {
protected:
    SceneParametersTest() { ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en); }
};

TEST_F(SceneParametersTest, AFlowLaunchReadsItsCharacterAndEnvironmentFromTheEntry) {
    // The entry's p value becomes the character and its a value the environment, and they are read
    // from the separate argument. The closing numbers are the learning element's index, 2, and the
    // game's index on the whole path, 7.
    const GameFlowMinigameSceneParameters game(SceneName::HideAndSeek, "HideAndSeek:p=CAT;a=FOREST", "A",
                                               "p=CAT;a=FOREST", QuorvaneSceneLaunchSource::LineMenu, 2, 7, true);
    EXPECT_EQ(game.Character, "CAT");
    EXPECT_EQ(game.ElementName, "CAT");
    EXPECT_EQ(game.Environment, "FOREST");
    // The element stays as passed, even though the character CAT begins with another letter.
    EXPECT_EQ(game.Letter, "A");
    EXPECT_EQ(game.MinigameGlobalIndex, 7);
    EXPECT_EQ(game.LearningElementIndex, 2);
    EXPECT_TRUE(game.IsFirstMinigameInLevel);
    ASSERT_TRUE(game.Designer);
    EXPECT_EQ(game.Designer->LearningType, SceneLearningType::Letters);
    EXPECT_EQ(game.Executor->SceneParameters.FullSceneName, "HideAndSeek:p=CAT;a=FOREST");
    EXPECT_TRUE(std::dynamic_pointer_cast<MapSceneParameters>(game.ParentSceneParameters()));
    EXPECT_EQ(game.GetSource(), InAppMenus::Source::LineMenu);
}

TEST_F(SceneParametersTest, ASyllableGameTakesTheFamilysCurrentWord) {
    const std::string family = SyllableLearningSystem::GetRandomFamily();
    // The name of a family in the place of the element is recognised as one. It then fills
    // SyllableFamily and looks up the word, while Letter keeps the family's name.
    const MinigameSceneParameters game(SceneName::Splash, "Splash", family, "", QuorvaneSceneLaunchSource::LineMenu);
    EXPECT_EQ(game.SyllableFamily, family);
    EXPECT_EQ(game.Syllable, SyllableLearningSystem::GetCurrentSyllableFromFamily(family));
    EXPECT_EQ(game.Letter, family);

    // BONUS_AT is not taken for a family, so it stays a plain element and both syllable fields
    // remain empty.
    const MinigameSceneParameters bonus(SceneName::Splash, "Splash", "BONUS_AT", "",
                                        QuorvaneSceneLaunchSource::LineMenu);
    EXPECT_EQ(bonus.SyllableFamily, "");
    EXPECT_EQ(bonus.Syllable, "");
    EXPECT_EQ(bonus.Letter, "BONUS_AT");
}

TEST_F(SceneParametersTest, TheTypeParameterChoosesTheDesignersBundles) {
    const MinigameSceneParameters colours(SceneName::PuzzlesWords, "PuzzlesWords", "RED", "p=RED;t=COLOR",
                                          QuorvaneSceneLaunchSource::LineMenu);
    ASSERT_TRUE(colours.Designer);
    EXPECT_EQ(colours.Designer->LearningType, SceneLearningType::Colors);
    EXPECT_EQ(colours.Designer->SilhouetteBundle, BundleName::PrefabColorCharacters);
    // ANIMAL is not a type the designer knows, so the launch falls back to the bundles for
    // letters.
    const MinigameSceneParameters other(SceneName::Pairs, "Pairs", "A", "t=ANIMAL",
                                        QuorvaneSceneLaunchSource::LineMenu);
    EXPECT_EQ(other.Designer->LiveCharacterBundle, BundleName::PrefabLetterCharacters);
}

TEST_F(SceneParametersTest, AHubLaunchOfACharacterGameKeepsItsCharacter) {
    // The launch is given neither character nor environment and has to draw both itself.
    const CustomMinigameSceneParameters game(SceneName::SwimAndCatch, "SwimCatch", SceneName::SelectionScene,
                                             QuorvaneSceneLaunchSource::HeadMenu);
    EXPECT_FALSE(game.Character.empty());
    EXPECT_FALSE(game.Environment.empty());
    // The element must fit the drawn character, as C fits CAT. Comparing first characters allows
    // either one to be longer.
    EXPECT_EQ(game.Letter.substr(0, 1), game.Character.substr(0, 1));
}

TEST_F(SceneParametersTest, EveryGameLaunchDrawsANewSeed) {
    // The seed belongs to the whole app, so constructing the launch is enough to change it.
    const int before = App::RandomSeed().Value;
    const MinigameSceneParameters game(SceneName::Pairs, "Pairs", "A", "", QuorvaneSceneLaunchSource::LineMenu);
    EXPECT_NE(App::RandomSeed().Value, before);
}

TEST_F(SceneParametersTest, BackFromAHubLaunchLeadsWhereItWasLaunchedFrom) {
    // The launch is a temporary that is gone when the lambda returns, so the parent must not
    // depend on it.
    const auto parentOf = [](SceneName source) {
        return CustomMinigameSceneParameters(SceneName::Pairs, "Pairs", source, QuorvaneSceneLaunchSource::HeadMenu)
            .ParentSceneParameters();
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<SelectionSceneParameters>(parentOf(SceneName::SelectionScene)));
    EXPECT_TRUE(std::dynamic_pointer_cast<MapSceneParameters>(parentOf(SceneName::SnakeMap)));
    // A source that is neither the hub nor a map gives no parent, and callers have to expect null.
    EXPECT_FALSE(parentOf(SceneName::GameRoom));
    // A scene that is no map is replaced by the default one.
    EXPECT_EQ(MapSceneParameters(SceneName::Logo).Scene, SceneName::DefaultMainMap);
}

TEST_F(SceneParametersTest, ThemeLaunchesRecordTheThemesActiveGame) {
    const AlphabetMinigameSceneParameters alphabet(SceneName::Pairs, "Pairs", "B", "",
                                                   QuorvaneSceneLaunchSource::Alphabet, 1, 4, false);
    // Both launches are built before either record is read, so the 9 written for words must not
    // replace the 4 written for the alphabet.
    const WordsMinigameSceneParameters words(SceneName::Pairs, "Pairs", "C", "", QuorvaneSceneLaunchSource::Words, 1, 9,
                                             false);
    EXPECT_EQ(QuorvaneGlobalsManager::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::en), 4);
    EXPECT_EQ(QuorvaneGlobalsManager::GetOpenedThemeWordsActiveGame(TolvaneAppUILang::en), 9);
    EXPECT_TRUE(std::dynamic_pointer_cast<AlphabetThemeSceneParameters>(alphabet.ParentSceneParameters()));
    EXPECT_EQ(words.GetSource(), InAppMenus::Source::Words);
}

TEST_F(SceneParametersTest, AGameRoomLaunchDrawsItsElementAndKeepsTheRoomsEnvironment) {
    // No element is passed in. The launch draws a single letter, while the environment comes from
    // the given parameters.
    GameRoomMinigameSceneParameters game(SceneName::Pairs, SceneName::GameRoom, "Pairs", "a=HAT", 3);
    EXPECT_EQ(game.Environment, "HAT");
    EXPECT_EQ(game.MinigameIndex, 3);
    EXPECT_EQ(game.LaunchSource, QuorvaneSceneLaunchSource::GameRoom);
    EXPECT_EQ(game.Letter.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GameRoomSceneParameters>(game.ParentSceneParameters()));
}

TEST_F(SceneParametersTest, TheSongAsksForNothingAndLeadsBackToTheHub) {
    // The source is passed as a plain number and comes back as a scene name in the hub's
    // parameters.
    const AbcSongSceneParameters song(static_cast<int>(SceneName::SelectionScene));
    EXPECT_EQ(song.Scene, SceneName::AbcSong);
    EXPECT_TRUE(song.AssetRequestProvider()->Requests().empty());
    const auto hub = std::dynamic_pointer_cast<SelectionSceneParameters>(song.ParentSceneParameters());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->sourceFrom, SceneName::SelectionScene);
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
