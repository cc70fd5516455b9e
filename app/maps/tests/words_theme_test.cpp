/*
 * Builds single islands of the words theme from small hand-made flows and checks their layout,
 * names, colours, icons and launching. The fixture sets the language, caches the letter prefabs
 * and wires a constructor to the shipped colours and games table. Build then wraps the given games
 * in one level with one element, initializes the constructor again and returns the island it
 * makes. The tests measure that island against the theme's own offsets, so a change of spacing in
 * the settings does not break them. Words passed to Build should use only the letters C, A and T,
 * which are the ones cached.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/navigation.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/theme/words.h"
#include "app/maps/universal/camera.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

/// A game of a test flow.
GameFlowMinigameInfo Game(std::string name, int index, bool learned = false) {
    // Local and global index are the same number, which fits flows of a single level whose games
    // are counted from 0.
    return {
        .MinigameName = std::move(name), .MinigameLocalIndex = index, .MinigameGlobalIndex = index, .Learned = learned};
}

/// The words theme's constructor, fed a flow of its own over the theme's shipped settings and colours.
class WordsThemeTest : public Testing::MapsTest {
protected:
    WordsThemeTest() : MapsTest(1600, 900) {
        // The language is set before the localized caches are built, and the letters are cached
        // before an island asks for them.
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        Tasks::Start(Owner::RunLong(),
                     App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, {"C", "A", "T"})}));
        // A fatal assertion cannot be used in a constructor, so a timeout is recorded here and the
        // test body still runs.
        EXPECT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        const Ref<SceneObject> object = SceneObject::Create("Content");
        letters = object->AddComponent<MapMain::ControllerLiveLetters>();
        constructor = object->AddComponent<WordsThemeContentConstructor>();
        // These two fields are filled by hand before Build runs Initialize, as no scene file
        // supplies them here.
        constructor->controllerLiveLetters = letters;
        constructor->colorsHolder = Resources::Load<ColorsHolderWords>("Theme/Words/Colors");
        games = Resources::Load<MapMain::MinigamesData>("Maps/MinigamesData");
    }

    Ref<ElementContentVisual> Build(std::vector<GameFlowMinigameInfo> minigames, std::string word = "CAT") {
        GameFlowConstructInformation flow;
        GameFlowLearningElementInfo element{.ElementName = word, .Minigames = std::move(minigames)};
        // The level and its one element carry the same word, and element 0 is therefore the only
        // one there is to visualize.
        flow.Levels.push_back({.LevelIndex = 0, .LevelName = word, .Elements = {element}});
        constructor->Initialize(flow, games, Resources::Load<MapSettings>("Theme/Words/Settings"), {},
                                std::make_shared<CalculationPositionCameraAnchorLastLearningElement>());
        return constructor->VisualizeElement(0);
    }
    static std::vector<Ref<WordsMinigamesButton>> Buttons(const Ref<ElementContentVisual>& element) {
        return element->sceneObject->GetComponentsInChildren<WordsMinigamesButton>(true);
    }
    static std::string MaterialOf(const Ref<Transform>& part) {
        // Materials are compared by name, so two different materials with the same name would
        // count as equal.
        return part->GetComponent<Renderer>()->SharedMaterial()->name;
    }

    Ref<MapMain::ControllerLiveLetters> letters;
    Ref<WordsThemeContentConstructor> constructor;
    std::shared_ptr<MapMain::MinigamesData> games;
};

TEST_F(WordsThemeTest, TheLetterTakesTheFirstCellAndTheGamesFillTwoRowsColumnByColumn) {
    const Ref<ElementContentVisual> element =
        Build({Game("Pairs:a=BOX;p=CAT", 0), Game("Pairs:a=HAT;p=DOG", 1, true), Game("Boxes:p=FOX", 2)});
    ASSERT_TRUE(element);
    // Offsets come from the loaded settings, and only the depth of 95 is written out in the
    // expectations.
    const Vector2 step = constructor->wordsThemeSettings->VisualSettings.OffsetBetweenSquare;
    EXPECT_EQ(element->transform->Find("Letter CAT")->LocalPosition(), (Vector3{0, 0, 95}));
    ASSERT_EQ(letters->listLetters.size(), 1u);
    const auto buttons = Buttons(element);
    ASSERT_EQ(buttons.size(), 3u);
    // Slots run down a column before moving right. The letter has slot 0 at the top left, so the
    // three games get slots 1 to 3: below the letter, then the top and bottom of the second
    // column.
    const std::vector<Vector3> cells{{0, -step.y, 95}, {step.x, 0, 95}, {step.x, -step.y, 95}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The button sits inside its card, and it is the card that is placed in the grid, so the
        // position is read from the parent.
        const Ref<Transform> card = buttons[i]->transform->Parent();
        EXPECT_EQ(card->LocalPosition(), cells[i]) << i;
        EXPECT_EQ(buttons[i]->sceneLauncher, QuorvaneSceneLaunchSource::Words);
    }
    const float island = constructor->wordsThemeSettings->VisualSettings.OffsetBetweenIsland.x;
    // Four slots in two rows make two columns, hence twice the horizontal step plus the gap
    // between islands.
    EXPECT_FLOAT_EQ(element->Length(), step.x * 2 + island) << "four slots, no free icon and no place added";

    // The character's name stands on each card, and only an unplayed game wears the "new" label.
    EXPECT_EQ(buttons[0]->transform->Parent()->GetComponent<WordsStructureHolder>()->textNameGame->text, "CAT");
    // The name on the card is the value after p=. The first game shows this best: it also carries
    // a=BOX, yet its card reads CAT.
    EXPECT_EQ(buttons[2]->transform->Parent()->GetComponent<WordsStructureHolder>()->textNameGame->text, "FOX");
    // Of the three games only the second was built as learned, so the label must be on for the
    // first and off for the second.
    EXPECT_TRUE(buttons[0]->newSceneObject->ActiveSelf());
    EXPECT_FALSE(buttons[1]->newSceneObject->ActiveSelf());
}

TEST_F(WordsThemeTest, AnOddCountOfSlotsGetsOnePlaceAppendedAndAnEntryWithoutACharacterNoName) {
    const Ref<ElementContentVisual> element = Build({Game("Pairs", 0), Game("Pairs:a=HAT", 1)});
    ASSERT_TRUE(element);
    // A letter and two games make three slots. The appended place is the fourth, so it belongs at
    // the bottom of the second column.
    const Ref<Transform> place = element->transform->Find("CrossPromo");
    ASSERT_TRUE(place);
    const Vector2 step = constructor->wordsThemeSettings->VisualSettings.OffsetBetweenSquare;
    EXPECT_EQ(place->LocalPosition(), (Vector3{step.x, -step.y, 95}));
    // The first entry has no parameters at all and the second has a= but no p=. Both must end up
    // with an empty name and not with the value of a=.
    for (const Ref<WordsMinigamesButton>& button : Buttons(element)) {
        EXPECT_EQ(button->transform->Parent()->GetComponent<WordsStructureHolder>()->textNameGame->text, "");
    }
}

TEST_F(WordsThemeTest, BoxesGetAWhitePlateAndPuzzlesNeverWhiteNorTheirOwnColour) {
    const ColorsHolderWords& colours = *Resources::Load<ColorsHolderWords>("Theme/Words/Colors");
    const auto white = std::ranges::find(colours.Colors, ColorEnumWordsTheme::White, &ColorHolder::Color);
    // Checked before the loop, because the iterator is dereferenced there.
    ASSERT_NE(white, colours.Colors.end());
    // The colour rules must hold on each of twelve builds, which gives a choice that varies
    // between builds several chances to break them.
    for (int round = 0; round < 12; ++round) {
        const Ref<ElementContentVisual> element = Build({Game("Boxes:p=FOX", 0), Game("Drellic:p=OWL", 1)});
        const auto buttons = Buttons(element);
        ASSERT_EQ(buttons.size(), 2u);
        const auto& boxes = *buttons[0]->transform->Parent()->GetComponent<WordsStructureHolder>();
        // The two cards mirror each other: the first has the white back and a label of another
        // colour, the second has the white label and a back of another colour.
        EXPECT_EQ(MaterialOf(boxes.backIcon), white->colorBackIcon->name);
        EXPECT_NE(MaterialOf(boxes.label), white->colorLabel->name);
        const auto& puzzles = *buttons[1]->transform->Parent()->GetComponent<WordsStructureHolder>();
        EXPECT_NE(MaterialOf(puzzles.backIcon), white->colorBackIcon->name);
        EXPECT_EQ(MaterialOf(puzzles.label), white->colorLabel->name);
        // Removes the island before the next round, so that islands do not pile up in the scene.
        Destroy(element->sceneObject);
    }
}

TEST_F(WordsThemeTest, AGameMissingFromTheTableShowsNoIconAndLeavesTheSharedTemplateAlone) {
    const Ref<ElementContentVisual> element = Build({Game("Nowhere:p=CAT", 0)});
    const auto buttons = Buttons(element);
    ASSERT_EQ(buttons.size(), 1u);
    const Ref<Transform> holder = buttons[0]->transform;
    // Starts as false, so the test also fails when the holder has no copied icon at all. A copy is
    // recognised by the suffix that instantiating adds to its name.
    bool iconHidden = false;
    for (const Ref<Transform>& child : holder->Children()) {
        if (child->sceneObject->name.ends_with("(Clone)")) iconHidden = !child->sceneObject->ActiveSelf();
    }
    EXPECT_TRUE(iconHidden);
    // Hiding must be done to the copy. Switching off the icon held in the table would hide it on
    // islands built later too.
    EXPECT_TRUE(games->MinigamesDatas.front().MinigameIcoSceneObject->ActiveSelf());
}

TEST_F(WordsThemeTest, AGameLaunchesThroughTheNavigator) {
    // The space game takes a word family, and stands in for the games of words that are still to come.
    const Ref<ElementContentVisual> element = Build({Game("Rocket:p=CAT", 0)}, "AT");
    Step();
    const auto buttons = Buttons(element);
    ASSERT_EQ(buttons.size(), 1u);
    // Asserted before the tap, so that a covered or misplaced button fails here and not as a
    // navigation problem.
    ASSERT_TRUE(Fingers::CanReach(buttons[0]->sceneObject));
    Fingers::Tap(buttons[0]->sceneObject);
    // The change of scene has only begun at this point, and the test does not wait for the new
    // scene.
    EXPECT_TRUE(App::Navigator().IsChangingScene());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
