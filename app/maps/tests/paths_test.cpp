/*
 * Follows the path maps from data to scene: elements of games become lists of slot types, slots
 * become grid positions, and finished pieces and whole maps are measured against both. The early
 * tests feed hand-built elements to the list creators, with a stub manager supplying the number of
 * free icons. The later ones build single pieces from the square map's settings, or open a full
 * map and compare positions with figures worked out from column and row steps. Lists for larger
 * closed elements also depend on the random generator, which is seeded before they are requested.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/paths/snake.h"
#include "app/maps/universal/paths/square.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using Testing::MapsTest;
using enum TypePosition;

/// A promotion manager with a given number of free icons.
class FreeIcons final : public UniversalMapCrossPromoManager {
public:
    // The square path test changes this between cases, and a creator given this component learns
    // of it through AmountAvailableCrossPromo().
    int free = 0;
    void Initialize(std::shared_ptr<MapSettings>, IMapContentVisualizer*) override {}
    void CleanUp() override {}
    int AmountAvailableCrossPromo() const override { return free; }
};

/// An element of that many games, of which the first `open` are open; with any open it holds the child's place.
GameFlowLearningElementInfo Element(int games, int open) {
    GameFlowLearningElementInfo element;
    element.ElementName = "s";
    // The flag follows from the number of open games, so a test that needs the child's place in an
    // element with nothing open has to set it by hand.
    element.IsLastOpenElement = open > 0;
    // The last field marks the game as open: Element(3, 2) opens games 0 and 1 and leaves game 2
    // closed.
    for (int i = 0; i < games; ++i) element.Minigames.push_back({"Pairs", i, 0, i, i < open});
    return element;
}

TEST(SnakePathTest, TheSerpentineRepeatsSixColumnsOnAndElementsFollowOneAnotherWithoutGaps) {
    using SquarePositions::GetPosition;
    EXPECT_EQ(GetPosition(0), (Point{0, 2}));
    EXPECT_EQ(GetPosition(5), (Point{3, 0}));
    EXPECT_EQ(GetPosition(9), (Point{5, 2}));
    EXPECT_EQ(GetPosition(10), (Point{6, 2}));
    // Ten slots cover six columns, so slot 25 is two full repeats plus slot 5: column 2 * 6 + 3 =
    // 15, row 0.
    EXPECT_EQ(GetPosition(25), (Point{15, 0}));

    // Level 0 has elements of three and two games, level 1 one of one game.
    GameFlowConstructInformation flow;
    flow.Levels = {{0, "one", {Element(3, 0), Element(2, 0)}}, {1, "two", {Element(1, 0)}}};
    // Element() sets no indexes, so they are numbered here: the global one runs on through all
    // levels, while the local one starts at 0 again in each level.
    int global = 0;
    for (std::size_t level = 0; level < flow.Levels.size(); ++level) {
        for (std::size_t local = 0; local < flow.Levels[level].Elements.size(); ++local) {
            GameFlowLearningElementInfo& element = flow.Levels[level].Elements[local];
            element.ElementGlobalIndex = global++;
            element.ElementLocalIndex = static_cast<int>(local);
            element.ParentLevelIndex = static_cast<int>(level);
        }
    }
    // Star, name and three games; name and two games; then the next level's star.
    EXPECT_EQ(NumberGameInSquare(flow, flow.Levels[0].Elements[0]), 0);
    // One star, one name and three games take slots 0 to 4.
    EXPECT_EQ(NumberGameInSquare(flow, flow.Levels[0].Elements[1]), 5);
    // The second element adds a name and two games but no star, since only the first element of a
    // level has one: 5 + 3 = 8.
    EXPECT_EQ(NumberGameInSquare(flow, flow.Levels[1].Elements[0]), 8);

    GameFlowLearningElementInfo first = Element(3, 2);
    // Two of the three games are open, and only the later of them, the child's current game, is
    // highlighted.
    EXPECT_EQ(CreatorListTypeElementSnakePath({}).GetPositionsTypeElements(first),
              (std::vector{star, islandName, minigame, lastOpenMiniGame, minigame}));
    // A local index other than 0 drops the star. IsLastOpenElement stays true while the games are
    // cleared, so the creator must cope with a current element that has no game to highlight.
    first.ElementLocalIndex = 1;
    first.Minigames.clear();
    EXPECT_EQ(CreatorListTypeElementSnakePath({}).GetPositionsTypeElements(first), (std::vector{islandName}))
        << "no games, no highlight";
}

// The icon stub is a component and has to live on a scene object, hence the fixture instead of a
// plain test.
class SquarePathTest : public MapsTest {};

// List entries fill columns of two, top row first, so an even index is a top slot. The big square
// takes four entries in a row, two columns by two rows, and therefore has to start at an even
// index.
TEST_F(SquarePathTest, PromotionPlacesKeepTheColumnsFullAndBringTheBigSquareToTheTopRow) {
    const Ref<FreeIcons> icons = SceneObject::Create("Icons")->AddComponent<FreeIcons>();
    struct Case {
        const char* what;
        GameFlowLearningElementInfo element;
        int free;
        std::vector<TypePosition> list;
    };
    // Name and three games already fill two columns, so places are added only as a pair, and one
    // icon adds none. With the first of four games open, a place fills index 1 so that the big
    // square covers 2 to 5; with the second open, the first game fills index 1 and both places
    // follow the square. That place before the square stays even with no free icons, because the
    // alignment depends on it.
    const std::vector<Case> cases{
        {"three games", Element(3, 0), 2, {islandName, crossPromo, minigame, minigame, minigame, crossPromo}},
        {"three games, too few icons", Element(3, 0), 1, {islandName, minigame, minigame, minigame}},
        {"the second of four open last",
         Element(4, 2),
         2,
         {islandName, minigame, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, crossPromo,
          crossPromo, minigame, minigame}},
        {"the first of four open last",
         Element(4, 1),
         2,
         {islandName, crossPromo, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, minigame,
          crossPromo, minigame, minigame}},
        {"one game open",
         Element(1, 1),
         1,
         {islandName, crossPromo, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, crossPromo}},
        {"one game open, no icons",
         Element(1, 1),
         0,
         {islandName, crossPromo, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame, lastOpenMiniGame}},
    };
    for (const Case& c : cases) {
        icons->free = c.free;
        EXPECT_EQ(CreatorListTypeElementSquarePath(icons).GetPositionsTypeElements(c.element), c.list) << c.what;
    }
    GameFlowLearningElementInfo nothingOpen = Element(2, 0);
    nothingOpen.IsLastOpenElement = true;
    // Name and two games make three entries, so one place completes the second column, even though
    // no manager is given.
    EXPECT_EQ(CreatorListTypeElementSquarePath({}).GetPositionsTypeElements(nothingOpen),
              (std::vector{islandName, minigame, minigame, crossPromo}))
        << "no big square without an open game";

    // Six slots and more: a pair of places at a random even column start, never before the first game.
    icons->free = 2;
    for (int seed = 0; seed < 20; ++seed) {
        // A fixed seed makes each draw repeatable, and the seed printed on failure tells which one
        // to run again.
        Random::Seed(seed);
        const std::vector<TypePosition> list =
            CreatorListTypeElementSquarePath(icons).GetPositionsTypeElements(Element(5, 0));
        // Six entries plus the pair make eight. This has to hold before the search: without a
        // place in the list the search would give the end, and reading the entry after it would
        // run out of bounds.
        ASSERT_EQ(list.size(), 8u);
        const auto place = std::ranges::find(list, crossPromo) - list.begin();
        EXPECT_EQ(place % 2, 0) << seed;
        EXPECT_GE(place, 2) << seed;
        EXPECT_EQ(list[static_cast<std::size_t>(place) + 1], crossPromo) << seed;
    }
}

/// The shared pieces of the path maps, with the square map's look, on a 4:3 screen.
class PathElementsTest : public MapsTest {
protected:
    // These tests build pieces without opening a map scene, so the camera is created here; the
    // bounce test reads its aspect.
    PathElementsTest() { Instantiate(Resources::LoadTemplate("Common/Camera")); }
    // The order of the labels matters to the callers: on the name panel 0 is the caption and 1 the
    // name, and on the star 1 is the number.
    static std::vector<Ref<TextLabel>> Texts(const Ref<SceneObject>& object) {
        return object->GetComponentsInChildren<TextLabel>(true);
    }

    std::shared_ptr<SquareMapSettings> settings = Resources::Load<SquareMapSettings>("Universal/Square/Settings");
    // Refers into the object held by settings, so it has to be declared after it: members are
    // initialised in order of declaration.
    const SquareMapVisualSettings& look = settings->VisualSettings;
};

TEST_F(PathElementsTest, TheNamePanelKeepsItsCaptionOverOneLetterAndGivesWayToLongerNamesAndBonuses) {
    CreatorIslandName names(look.NameIslandSceneObject, look.BonusSceneObject);
    // The creator receives the name through RefreshConstructorInfo, so that call comes before
    // GetElement. One creator serves all the names, so text left over from an earlier panel would
    // show up in a later one.
    const auto panel = [&names](const std::string& name) {
        GameFlowLearningElementInfo element;
        element.ElementName = name;
        names.RefreshConstructorInfo(element);
        return names.GetElement(0);
    };
    // An untouched copy of the template supplies the expected caption and height, so the test
    // keeps working when the template's text or layout changes.
    const Ref<SceneObject> plain = Instantiate(look.NameIslandSceneObject);
    const std::string caption = Texts(plain)[0]->text;
    const float nameY = Texts(plain)[1]->transform->LocalPosition().y;
    ASSERT_FALSE(caption.empty());

    struct Case {
        std::string name, caption, shown;
        float lift;
    };
    for (const Case& c : std::vector<Case>{{"b", caption, "b", 0},
                                           {"\u0431", caption, "\u0431", 0},
                                           {"ba", "", "ba", 50},
                                           {"\u0431\u0430", "", "\u0431\u0430", 50}}) {
        const Ref<SceneObject> made = panel(c.name);
        EXPECT_EQ(Texts(made)[0]->text, c.caption) << c.name;
        EXPECT_EQ(Texts(made)[1]->text, c.shown) << c.name;
        EXPECT_FLOAT_EQ(Texts(made)[1]->transform->LocalPosition().y, nameY + c.lift) << c.name;
    }
    const Ref<SceneObject> bonus = panel("BONUS 2");
    EXPECT_EQ(Texts(bonus)[0]->text, "");
    EXPECT_EQ(Texts(bonus)[1]->text, Texts(plain)[1]->text) << "the template's own";
    EXPECT_EQ(bonus->transform->ChildCount(), plain->transform->ChildCount() + 1) << "with the bonus decoration";

    // "square" consists of letters just as "ab" does, yet gets its own label, so the figure names
    // have to take precedence over the rule for letters. A single letter and an empty name get no
    // label.
    for (const auto& [name, label] : std::vector<std::pair<std::string, std::string>>{{"square", "Figures"},
                                                                                      {"circle", "Figures"},
                                                                                      {"a", ""},
                                                                                      {"\u0431", ""},
                                                                                      {"ab", "Family"},
                                                                                      {"12", "Numeral"},
                                                                                      {"", ""}}) {
        EXPECT_EQ(CreatorIslandName::SetTextTypeIsland(name), label) << name;
    }

    const Ref<SceneObject> star = CreatorStar(look.StarSceneObject).GetStar(0);
    ASSERT_GT(Texts(star).size(), 1u);
    // The star's index counts from 0 and its label from 1.
    EXPECT_EQ(Texts(star)[1]->text, "1");
    EXPECT_TRUE(star->GetComponent<StarPartycleCreate>());
}

TEST_F(PathElementsTest, AClosedGameSoundsWobblesAndLaunchesNothingAndAnOpenOneLaunchesWithItsAdditions) {
    const auto games = Resources::Load<MapMain::MinigamesData>("Maps/MinigamesData");
    CreatorHolder holders(look.SquareMesh, look.SquareMaterial, look.UnlearnedSquareMesh, look.UnlearnedSquareMaterial);
    CreatorMiniGameSquarePath creator(settings, games);
    // The holder is chosen by the same flag as the game, so that the look of the square and the
    // state of its button agree.
    const auto square = [&](const std::string& name, bool learned) {
        const GameFlowMinigameInfo game{name, 0, 0, 0, learned};
        const Ref<SceneObject> controller = creator.GetElement(game, holders.GetElement(learned));
        return controller->GetComponentInChildren<MapPathMiniGamesButton>();
    };
    const Ref<MapPathMiniGamesButton> closed = square("Pairs", false);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->additionalParameters, "");
    ASSERT_TRUE(closed->audioSource && closed->animatorTap);
    closed->ClickOnGame();
    EXPECT_TRUE(closed->audioSource->IsPlaying());
    EXPECT_TRUE(closed->animatorTap->GetBool(MapPathMiniGamesButton::kTapTrigger));
    // Also the baseline for the last check: no scene change is under way yet, so the one seen
    // there comes from the unlocked game.
    EXPECT_FALSE(App::Navigator().IsChangingScene());

    // Switched on only after the closed game has been tested, because from here on a game passed
    // as not learned counts as open too.
    App::QuorvaneSettings().developmentSettings.UnlockProgress = true;
    const Ref<MapPathMiniGamesButton> unlocked = square("Pairs:a=BOX", false);
    EXPECT_TRUE(unlocked->IsLearning()) << "every game opens while progress is unlocked";
    // The game's name is split at the colon, and the part after it becomes the additional
    // parameters; plain "Pairs" above leaves them empty.
    EXPECT_EQ(unlocked->additionalParameters, "a=BOX");
    unlocked->ClickOnGame();
    EXPECT_TRUE(App::Navigator().IsChangingScene());
}

TEST_F(PathElementsTest, EachMapsBounceHasItsOwnBeatAndTheSquaresIsSofterOnNearlySquareScreens) {
    // The square's expected values below hold for this aspect, so a different screen should fail
    // here and not as a puzzling mismatch of numbers.
    ASSERT_NEAR(Camera::Main()->Aspect(), 4.f / 3, 0.01f);
    const Ref<SceneObject> object = SceneObject::Create("Bounce");
    const Ref<BounceElementSquarePath> square = object->AddComponent<BounceElementSquarePath>();
    const Ref<BounceElementSnakePath> snake = object->AddComponent<BounceElementSnakePath>();
    const Ref<BounceElementCircleMap> circle = object->AddComponent<BounceElementCircleMap>();
    Step();
    struct Beat {
        // A reference to the common base lets one table check all three kinds of bounce.
        const BounceElement& bounce;
        float coefScale, elasticity, timeToBound;
        int vibrato;
    };
    for (const Beat& beat : std::vector<Beat>{
             {*square, -0.12f, 0.5f, 4.6f, 3}, {*snake, -0.2f, 0.3f, 4.3f, 5}, {*circle, 0.12f, 1, 4.3f, 5}}) {
        EXPECT_FLOAT_EQ(beat.bounce.coefScale, beat.coefScale);
        EXPECT_FLOAT_EQ(beat.bounce.elasticity, beat.elasticity);
        EXPECT_FLOAT_EQ(beat.bounce.timeToBound, beat.timeToBound);
        EXPECT_EQ(beat.bounce.vibrato, beat.vibrato);
    }
    // These aspects lie on either side of 4:3, about 1.33, and there the scale and vibrato set by
    // hand must survive SetParamsForAspect. A new component for each aspect keeps one round from
    // affecting the next.
    for (const float aspect : {1.3f, 1.45f}) {
        BounceElementSquarePath& other = *object->AddComponent<BounceElementSquarePath>();
        other.coefScale = 0.12f;
        other.vibrato = 4;
        other.elasticity = 0.8f;
        other.SetParamsForAspect(aspect);
        EXPECT_FLOAT_EQ(other.coefScale, 0.12f) << aspect;
        EXPECT_EQ(other.vibrato, 4) << aspect;
    }
}

/// A path map as the navigator opens it, on a 16:9 screen.
class PathMapTest : public MapsTest {
protected:
    // The snake test's pagination formula multiplies by 16 / 9, so it depends on this window size.
    PathMapTest() : MapsTest(1280, 720) {}
    Ref<UniversalMapBootstrap> Open(std::string_view scene) {
        return OpenScene<UniversalMapBootstrap>(scene, std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
    }
    static Vector3 Local(const Ref<SceneObject>& object) { return object->transform->LocalPosition(); }
};

TEST_F(PathMapTest, TheSnakeStartsWithItsStarAndNameAndLeavesAPlaceInItsFirstPocket) {
    const Ref<UniversalMapBootstrap> map = Open("MapPathSnake");
    const Ref<ElementContentVisual> first = map->ContentVisualizer()->CenterElement();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ElementGlobalIndex(), 0);
    // Width of a column and height of a row. The first three slots run down column 0 from row 2 to
    // row 0, which puts them at heights 470, 235 and 0.
    const Vector2 step{250, 235};
    const Ref<Transform> root = first->transform;
    ASSERT_GE(root->ChildCount(), 4);
    EXPECT_EQ(Local(root->GetChild(0)->sceneObject), (Vector3{0, 2 * step.y, 25})) << "the star";
    EXPECT_EQ(Local(root->GetChild(1)->sceneObject), (Vector3{0, step.y, 25})) << "the name";
    EXPECT_EQ(Local(root->GetChild(2)->sceneObject), (Vector3{0, 0, 25})) << "the first game";
    const Ref<Transform> place = root->Find("CrossPromo");
    ASSERT_TRUE(place);
    // The place sits in the middle of four slots, between columns 1 and 2 and rows 1 and 2, at 375
    // and 352.5, with a depth one unit apart from the games.
    EXPECT_EQ(place->LocalPosition(), (Vector3{1.5f * step.x, 1.5f * step.y, 26}));
    EXPECT_TRUE(root->GetChild(2)->Find("lastLearningGame")) << "a fresh child's first game";
    // The camera anchor is the current game, which for a fresh child is the first one, after star
    // and name.
    EXPECT_EQ(first->CameraAnchor(), root->GetChild(2)->sceneObject);

    // The next element starts where the last game left off; five slots on, in the next column.
    const Ref<ElementContentVisual> second = map->ContentVisualizer()->RightElement();
    ASSERT_TRUE(second);
    // Slot 5 lies in column 3, so the length is 3 * 250 = 750: it reaches to the start of the next
    // element and not just to the last game.
    EXPECT_FLOAT_EQ(first->Length(), 3 * step.x) << "last game in column 2, the next slot in column 3";
    EXPECT_FLOAT_EQ(second->transform->Position().x, root->Position().x + first->Length());
    // Twice the orthographic size is the height of the view, and 16 / 9 of that its width; the
    // indent is half the width less 190.
    EXPECT_FLOAT_EQ(first->IndentPositionPagination(), 2 * Camera::Main()->orthographicSize * 16 / 9 / 2 - 190);
}

TEST_F(PathMapTest, TheSquareMapPutsItsBigSquareOverTwoColumnsAndItsStarBeforeTheFirst) {
    const Ref<UniversalMapBootstrap> map = Open("MapPathSquare");
    const Ref<ElementContentVisual> first = map->ContentVisualizer()->CenterElement();
    ASSERT_TRUE(first);
    const Ref<ElementContentVisual> second = map->ContentVisualizer()->RightElement();
    ASSERT_TRUE(second);
    // Comparing the two elements cancels whatever their indents have in common, leaving a
    // difference of 150.
    EXPECT_FLOAT_EQ(second->IndentPositionPagination() - first->IndentPositionPagination(), 300.f - 150.f);
    // The first element of a fresh child: [name, place, big x 4, game, game], four columns behind a level's gap.
    const Ref<SceneObject> big = first->CameraAnchor();
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->GetComponent<BounceElementSquarePath>());
    const float column = 250, half = 60, lead = 300;
    // Name and place fill column 0, so the big square begins in column 1. Half a column more in x
    // and half a column down centre it over its two columns and rows: 250 + 60 + 300 + 125 = 735,
    // and -125.
    EXPECT_EQ(Local(big), (Vector3{column * 1 + half + lead + column / 2, -column / 2, 95}));
    // Eight entries at two to a column make four columns: 1000 + 300 + 120 = 1420.
    EXPECT_FLOAT_EQ(first->Length(), column * 4 + lead + 120);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
