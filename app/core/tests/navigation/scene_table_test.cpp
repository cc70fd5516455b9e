/*
 * Checks the table of scenes and the small parsers around it: names of flow entries and assets,
 * scene types, launch parameters and learning types. The lookups are free functions that take
 * strings and answer an unknown name with a default instead of failing. Part of the names comes
 * from the project settings, so the fixture installs those before a test looks anything up.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"

namespace Zelk::Quorvane {
namespace {

using namespace QuorvaneSceneUtilities;

class SceneTableTest : public Testing::CoreTest {
protected:
    SceneTableTest() {
        auto settings = std::make_shared<QuorvaneProjectSettings>();
        settings->scenesSettings.LettersGallerySceneName = "GalleryOfLetters";
        settings->scenesSettings.ProjectCleanUpSceneName = "QuorvaneCleanUp";
        settings->scenesSettings.SelectionSceneSceneName = "SelectionScene";
        settings->scenesSettings.ProjectInitializationSceneName = "QuorvaneConfigInitializer";
        App::SetQuorvaneSettings(settings);
    }
};

TEST_F(SceneTableTest, NamesAndLaunchParametersOfFlowEntries) {
    // An entry is looked up both as a flow name and as an asset name, because the same word can
    // mean different scenes in the two.
    struct Case {
        std::string_view entry;
        SceneName byFlowName;
        SceneName byAssetName;
        std::string additionals;
    };
    // The name ends at the first colon and the parameters at the second, so "Pairs:a=HAT:more"
    // gives Pairs and "a=HAT". Logo stands for a name that is not found. "Space" is known only as
    // the asset of Rockets and "Rocket" only as its flow name, while the asset "_corvask#Rockets"
    // belongs to RocketSyllables. Case matters, so "bathroom" finds nothing.
    for (const Case& c : {
             Case{"Bathroom:p=CAT;a=BOX", SceneName::Bathroom, SceneName::Logo, "p=CAT;a=BOX"},
             Case{"Bathroom", SceneName::Bathroom, SceneName::Logo, ""},
             Case{"Pairs:a=HAT:more", SceneName::Pairs, SceneName::Pairs, "a=HAT"},
             Case{"WordTheme", SceneName::Words, SceneName::Words, ""},
             Case{"Space", SceneName::Logo, SceneName::Rockets, ""},
             Case{"Rocket", SceneName::Rockets, SceneName::Logo, ""},
             Case{"RocketSyllables", SceneName::RocketSyllables, SceneName::Logo, ""},
             Case{"_corvask#Rockets", SceneName::Logo, SceneName::RocketSyllables, ""},
             Case{"bathroom", SceneName::Logo, SceneName::Logo, ""},
         }) {
        EXPECT_EQ(GetSceneName(c.entry), c.byFlowName) << c.entry;
        EXPECT_EQ(GetSceneNameFromSceneAssetName(c.entry), c.byAssetName) << c.entry;
        EXPECT_EQ(GetSceneAdditionals(c.entry), c.additionals) << c.entry;
    }
}

TEST_F(SceneTableTest, TypesOfScenesByTheirNames) {
    // A name may contain the word of another type: NumbersThemeMap is a theme, not a path. A name
    // that nothing else claims, such as SomeNewGame, counts as a game.
    for (const auto& [name, type] : std::vector<std::pair<std::string, SceneType>>{
             {"AlphabetScene", SceneType::Theme},
             {"MapPathSnake", SceneType::Path},
             {"QuorvaneMap", SceneType::Path},
             {"ServiceScene", SceneType::Service},
             {"Logo", SceneType::Service},
             {"QuorvaneCleanUp", SceneType::Service},
             {"SelectionScene", SceneType::Select},
             {"GalleryOfLetters", SceneType::Gallery},
             {"GameRoom", SceneType::GameRoom},
             {"NumbersThemeMap", SceneType::Theme},
             {"Space", SceneType::MiniGame},
             {"SomeNewGame", SceneType::MiniGame},
         }) {
        EXPECT_EQ(GetSceneType(name), type) << name;
    }
}

TEST_F(SceneTableTest, EnvironmentsAreDrawnOnlyForGamesThatHaveThem) {
    // The environment is random, so repeated draws give a value outside the three allowed ones a
    // chance to show up.
    for (int draw = 0; draw < 20; ++draw) {
        const std::string parameters = GetCurrentAdditionalParameters(SceneName::Pairs);
        EXPECT_TRUE(parameters == "a=BOX" || parameters == "a=HAT" || parameters == "a=FAN") << parameters;
    }
    EXPECT_EQ(GetCurrentAdditionalParameters(SceneName::Bathroom), "");
}

TEST_F(SceneTableTest, ColoursAndShapesOpenTheWordsTheme) {
    // Two scenes share the asset of Words, so looking up "WordTheme" cannot tell them apart and
    // gives Words.
    EXPECT_EQ(QuorvaneScenes().at(SceneName::Colors).SceneAssetName, "WordTheme");
    EXPECT_EQ(QuorvaneScenes().at(SceneName::Shapes).SceneAssetName, "WordTheme");
    // Logo must stay out of the table, because the lookups return it for names they do not know.
    EXPECT_FALSE(QuorvaneScenes().contains(SceneName::Logo));
    EXPECT_FALSE(QuorvaneScenes().contains(SceneName::CleanUpScene));
    // Adding or removing a scene changes this count, so the number has to be updated with the
    // table.
    EXPECT_EQ(QuorvaneScenes().size(), 35u);
}

TEST_F(SceneTableTest, ReadsLaunchParameters) {
    using namespace ParametersGameFlowScene;
    const StructParametersGameFlowScene parameters = GetParametersScene("p=CAT;a=BOX;t=COLOR");
    EXPECT_EQ(parameters.Character, "CAT");
    EXPECT_EQ(parameters.Environment, "BOX");
    EXPECT_EQ(parameters.TypeElement, "COLOR");
    // Empty parts between semicolons are passed over, and a key that is absent reads as an empty
    // string.
    EXPECT_EQ(GetCharacterScene(";;a=BOX"), "");
    // A key without an equals sign has no value and reads as empty too.
    EXPECT_EQ(GetEnvironmentScene("p=DOG;a"), "");
    // The value ends at a second equals sign, so the 2 is dropped.
    EXPECT_EQ(GetEnvironmentScene("a=1=2"), "1");
}

TEST_F(SceneTableTest, TypeParameterChoosesTheDesigner) {
    EXPECT_EQ(MinigameSceneParameters::SetTypeLearningElement("NUMBER"), SceneLearningType::Numbers);
    EXPECT_EQ(MinigameSceneParameters::SetTypeLearningElement("COLOR"), SceneLearningType::Colors);
    EXPECT_EQ(MinigameSceneParameters::SetTypeLearningElement("SHAPE"), SceneLearningType::Shapes);
    // The type is matched by exact case. Anything unmatched, the empty string included, means
    // letters.
    EXPECT_EQ(MinigameSceneParameters::SetTypeLearningElement("color"), SceneLearningType::Letters);
    EXPECT_EQ(MinigameSceneParameters::SetTypeLearningElement(""), SceneLearningType::Letters);
}

}  // namespace
}  // namespace Zelk::Quorvane
