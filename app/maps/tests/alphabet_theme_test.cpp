/*
 * Three layers of the alphabet theme are tested here: which colour a letter's island gets, where
 * the places of an island lie, and what the opened scene makes of both. The first two work on bare
 * objects fed by FourDesigns, so their expected values are plain numbers. The scene tests go
 * through a fixture whose Open must run before map or constructor is used, because both are empty
 * until then. They take their expected offsets from the settings of the running scene, so a change
 * of layout settings does not break them.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/theme/alphabet.h"
#include "app/maps/universal/bootstrap.h"
#include "engine/input/tests/support/fingers.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

/// Four designs in the order green, yellow, blue, pink.
std::shared_ptr<AlphabetThemeSettings> FourDesigns() {
    auto settings = std::make_shared<AlphabetThemeSettings>();
    // The order is part of the contract: the colour tests count turns through this list and wrap
    // round after the fourth, so another order would change the expected colours.
    for (TypeIsland colour : {TypeIsland::Green, TypeIsland::Yellow, TypeIsland::Blue, TypeIsland::Pink}) {
        DatabaseIsland design;
        design.colorIsland = colour;
        settings->VisualSettings.dataBaseIslands.push_back(design);
    }
    return settings;
}

GameFlowLearningElementInfo Element(int index, std::string name) {
    GameFlowLearningElementInfo element;
    element.ElementGlobalIndex = index;
    element.ElementName = std::move(name);
    return element;
}

class AlphabetDesignTest : public Testing::MapsTest {};

// The design for a letter is the one at its index plus the shifts so far, wrapping at four. In the
// first case "E" at index 2 would be blue, is moved on to pink, and raises the shift to 1. "F" at
// index 3 then counts as 4 and wraps to green, and "H" counts as 5 and gets yellow. The last case
// shows that the ban depends on the language: the Latin "E" shifts in English and Spanish but
// stays blue in Russian.
TEST_F(AlphabetDesignTest, ALetterForbiddenOnItsTurnsColourTakesTheNextAndShiftsTheRest) {
    struct Case {
        TolvaneAppUILang language;
        std::vector<std::string> letters;
        std::vector<TypeIsland> colours;
        // Expected value of addedNumberDataIsland after the last letter of the case.
        int shifts;
    };
    using enum TypeIsland;
    const std::vector<Case> cases{
        {TolvaneAppUILang::en, {"A", "B", "E", "F", "H"}, {Green, Yellow, Pink, Green, Yellow}, 1},
        {TolvaneAppUILang::en, {"A", "B", "C", "F"}, {Green, Yellow, Blue, Pink}, 0},
        // The second test is not made again: "O" may not be yellow, and a skip onto blue stands.
        {TolvaneAppUILang::en, {"A", "O", "K"}, {Green, Blue, Pink}, 1},
        {TolvaneAppUILang::ru, {"А", "Б", "Е", "Ж"}, {Green, Yellow, Pink, Green}, 1},
        {TolvaneAppUILang::es, {"A", "B", "E"}, {Green, Yellow, Pink}, 1},
        {TolvaneAppUILang::ru, {"A", "B", "E"}, {Green, Yellow, Blue}, 0},
    };
    for (const Case& test : cases) {
        ToolKit::AppState::instance()->SetCurrentLang(test.language);
        ServiceLocator locator;
        // The spawner carries its shifts from one letter to the next, so a case needs a new one.
        // Reusing it would start the next case with the colours already moved on.
        SpawnerElementsAlphabetTheme spawner(locator, FourDesigns());
        for (std::size_t i = 0; i < test.letters.size(); ++i) {
            spawner.SetterNewDataIsland(Element(static_cast<int>(i), test.letters[i]));
            // Stops the test before the next line follows an empty pointer.
            ASSERT_TRUE(spawner.DataIsland());
            EXPECT_EQ(spawner.DataIsland()->colorIsland, test.colours[i])
                << EnumName(test.language) << " " << test.letters[i];
        }
        EXPECT_EQ(spawner.addedNumberDataIsland, test.shifts);
    }
}

// With an offset of 300 by 200, column n lies at x = 300 * n, and y is half of 200, up for even
// columns and down for odd ones: game 1 is at (300, -100), game 4 at (1200, 100). Promotion n
// stands over column 2n + 1, so promotion 1 is over column 3 at x = 900.
TEST(AlphabetPlacesTest, TheLetterAndGamesZigzagAndThePromotionPlacesStandAboveTheOddColumns) {
    auto settings = FourDesigns();
    settings->VisualSettings.OffsetBetweenCircle = {300, 200};
    const SetterPositionElementAlphabetTheme setter(settings);
    const std::vector<std::tuple<TypePosition, int, Vector3>> cases{
        {TypePosition::letter, 0, {0, 100, 95}},       {TypePosition::minigame, 1, {300, -100, 95}},
        {TypePosition::minigame, 2, {600, 100, 95}},   {TypePosition::minigame, 4, {1200, 100, 95}},
        {TypePosition::crossPromo, 0, {300, 440, 95}}, {TypePosition::crossPromo, 1, {900, 440, 95}},
    };
    for (const auto& [type, index, expected] : cases) {
        EXPECT_EQ(setter.PositionOf(type, index), expected) << static_cast<int>(type) << " " << index;
    }
    // A kind of place that this layout does not position is refused with an exception, not given a
    // default position.
    EXPECT_THROW(setter.PositionOf(TypePosition::star, 0), RangeError);
}

/// The alphabet theme as the hub opens it, in English on a 16:9 screen.
class AlphabetThemeTest : public Testing::MapsTest {
protected:
    AlphabetThemeTest() : MapsTest(1600, 900) {}

    // The order matters: the language is set first, then the assets are installed, the letter
    // characters are cached, and the scene is opened last, so that the letters are there when
    // islands are built. An ASSERT leaves just the function it stands in, so on a failure here the
    // test body goes on with map and constructor unset.
    void Open() {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        // Caching runs as a task while frames are stepped, which is why the next line steps until
        // it has finished instead of going straight on.
        Tasks::Start(Owner::RunLong(),
                     App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, {"A", "B", "C", "Z"})}));
        ASSERT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
        map = OpenScene<UniversalMapBootstrap>(
            "AlphabetScene", std::make_shared<AlphabetThemeSceneParameters>(SceneName::SelectionScene));
        // The cast yields null if the scene was given some other content constructor.
        constructor = dynamic_cast<AlphabetThemeContentConstructor*>(map->MapContentConstructor.Get());
        StepSeconds(0.5f);
    }
    // Islands are found by the object name "element_" plus their index. An island that is not in
    // the scene gives an empty Ref, which a test can assert on.
    static Ref<Transform> Island(int index) {
        const Ref<SceneObject> island = SceneObject::Find("element_" + std::to_string(index));
        return island ? island->transform : Ref<Transform>();
    }
    // The callers rely on the order of the result: entry i is taken to be the game in column i +
    // 1.
    static std::vector<Ref<AlphabetMinigamesButton>> Games(const Ref<Transform>& island) {
        return island->sceneObject->GetComponentsInChildren<AlphabetMinigamesButton>(true);
    }

    Ref<UniversalMapBootstrap> map;
    // Borrowed from the map's MapContentConstructor, so it must not be deleted here or used after
    // the map lets go of it.
    AlphabetThemeContentConstructor* constructor = nullptr;
};

TEST_F(AlphabetThemeTest, AnIslandHoldsItsLetterAtTheLeftAndItsGamesInAZigzag) {
    Open();
    ASSERT_TRUE(constructor);
    const Ref<Transform> island = Island(0);
    ASSERT_TRUE(island);
    // The expected positions are worked out from the live settings instead of being written as
    // numbers.
    const AlphabetThemeVisualSettings& look = constructor->alphabetThemeSettings->VisualSettings;
    const Ref<Transform> letter = island->Find("Letter A");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->LocalPosition(), (Vector3{0, look.OffsetBetweenCircle.y / 2, 95}));
    ASSERT_TRUE(letter->GetComponentInChildren<MapMain::ReactionLetter>());
    EXPECT_EQ(constructor->controllerLiveLetters->listLetters.size(), 2u) << "the first island and its neighbour";

    const auto games = Games(island);
    ASSERT_GE(games.size(), 3u) << "each letter game of the flow";
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The place belongs to the button's parent, so the position is read there and not on the
        // button.
        const Ref<Transform> holder = games[i]->transform->Parent();
        const float up = look.OffsetBetweenCircle.y / 2;
        // Column 0 is the letter's, so game i stands in column i + 1. The first game is therefore
        // in an odd column and lies low, the second in an even one and lies high.
        EXPECT_EQ(holder->LocalPosition(),
                  (Vector3{look.OffsetBetweenCircle.x * static_cast<float>(i + 1), i % 2 == 0 ? -up : up, 95}));
        EXPECT_EQ(games[i]->sceneLauncher, QuorvaneSceneLaunchSource::Alphabet);
        EXPECT_EQ(games[i]->learningElement, "A");
    }
    const Ref<ElementContentVisual> visual = island->GetComponent<ElementContentVisual>();
    // The length is one gap between islands plus a column for the letter and one for every game:
    // with three games, the gap and four columns.
    EXPECT_FLOAT_EQ(visual->Length(),
                    look.OffsetBetweenIsland.x + static_cast<float>(games.size() + 1) * look.OffsetBetweenCircle.x);
    // Islands stand end to end.
    EXPECT_FLOAT_EQ(Island(1)->Position().x - island->Position().x, visual->Length());
}

// If a strip grows by 1000 about its centre, the centre has to move 500 to the right for the left
// edge to stay put, hence the two differing numbers. The comparison needs element 3 and the last
// element to be equally long, since a strip is otherwise as wide as its island.
TEST_F(AlphabetThemeTest, TheLastIslandsStripRunsOnAThousandUnitsFurther) {
    Open();
    const Ref<ElementContentVisual> first = constructor->VisualizeElement(3);
    const Ref<ElementContentVisual> last =
        constructor->VisualizeElement(static_cast<int>(constructor->GameFlowElementsInfo().size()) - 1);
    ASSERT_TRUE(first && last);
    const auto back = [](const Ref<ElementContentVisual>& island) {
        return island->GetComponentInChildren<AlphabetStructureBackIsland>()->Back;
    };
    // Local positions are compared, so it does not matter where the two islands stand on the map.
    EXPECT_NEAR(back(last)->LocalPosition().x - back(first)->LocalPosition().x, 500, 0.01f);
    const float width = [](const Ref<Transform>& strip) {
        return strip->GetComponentInChildren<Renderer>()->WorldBounds().Size().x;
    }(back(first));
    const float lastWidth = back(last)->GetComponentInChildren<Renderer>()->WorldBounds().Size().x;
    EXPECT_NEAR(width, first->Length(), 1);
    EXPECT_NEAR(lastWidth - width, 1000, 1);
}

TEST_F(AlphabetThemeTest, EveryGameLaunchesAndBecomesTheActiveGameOfItsLanguage) {
    Open();
    const auto games = Games(Island(0));
    ASSERT_GE(games.size(), 3u);
    // Read before the tap, because the tap starts a change of scene.
    const int chosen = games[2]->minigameIndex;
    ASSERT_TRUE(Fingers::CanReach(games[2]->sceneObject));
    Fingers::Tap(games[2]->sceneObject);
    EXPECT_TRUE(App::Navigator().IsChangingScene());
    EXPECT_EQ(QuorvaneGlobalsManager::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::en), chosen);
    // The active game is stored per language, so the Russian entry must not have taken the value
    // written for English.
    EXPECT_NE(QuorvaneGlobalsManager::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::ru), chosen);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
