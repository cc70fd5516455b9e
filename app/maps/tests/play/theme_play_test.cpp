#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/flow/learning_flow.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/startup/test_walker.h"
#include "app/maps/shared/hand_helper.h"
#include "app/maps/theme/alphabet.h"
#include "app/maps/theme/live_letters.h"
#include "app/maps/theme/words.h"
#include "app/maps/universal/camera.h"
#include "app/maps/universal/pagination/pagination_bootstrap.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/tests/play/parents_gate.h"
#include "engine/audio/audio_output.h"
#include "engine/base/text/strings.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "tools/drive/games.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using ThemesPlay = PlayTest;

/// The game buttons of the alphabet theme's first island, in the flow's order.
std::vector<Ref<AlphabetMinigamesButton>> FirstIslandGames() {
    const Ref<SceneObject> island = SceneObject::Find("element_0");
    return island ? island->GetComponentsInChildren<AlphabetMinigamesButton>(true)
                  : std::vector<Ref<AlphabetMinigamesButton>>{};
}

/// Whether the button sits on the special holder of the game launched last.
bool OnTheActiveHolder(const Ref<AlphabetMinigamesButton>& button) {
    return button->transform->Parent()->sceneObject->name.starts_with("ActiveGame");
}

// Each island's band begins with its wavy start, of the band's own height and reaching over the band's rounded end, so
// that the two read as one meadow and not as a card laid under the letter.
TEST_F(ThemesPlay, EachAlphabetIslandsBandBeginsWithAWaveOfItsOwnHeight) {
    Drive::Start();
    Drive::Open("AlphabetScene");
    Drive::AwaitObject("element_1");
    int islands = 0;
    for (const Ref<AlphabetStructureBackIsland>& band : FindObjectsOfType<AlphabetStructureBackIsland>()) {
        ASSERT_TRUE(band->Back && band->Transition);
        const Bounds back = band->Back->GetComponent<Renderer>()->WorldBounds();
        const Bounds start = band->Transition->GetComponent<Renderer>()->WorldBounds();
        const std::string island = band->transform->Parent()->sceneObject->name;
        EXPECT_NEAR(start.Max().y, back.Max().y, 4) << island << ": the top";
        EXPECT_NEAR(start.Min().y, back.Min().y, 4) << island << ": the bottom";
        // The band's corners are rounded by 140 of its units, which its stretch widens.
        const float corner = 140 * band->Back->WorldScale().x;
        EXPECT_GT(start.Max().x, back.Min().x + corner) << island << ": the band's rounded end shows";
        EXPECT_LT(start.Min().x, back.Min().x) << island;
        ++islands;
    }
    EXPECT_GE(islands, 2);
}

// From the hub the child opens the alphabet theme, plays a game of its first letter to the win menu and comes home to
// the theme, where that game now stands on the special holder.
TEST_F(ThemesPlay, AGameOfTheAlphabetThemeBecomesItsActiveGame) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Alphabet");
    Drive::AwaitScene("AlphabetScene");
    Drive::Wait(1);
    auto games = FirstIslandGames();
    ASSERT_GE(games.size(), 3u);
    EXPECT_TRUE(OnTheActiveHolder(games[0])) << "a theme not yet played holds up its first game";
    EXPECT_FALSE(OnTheActiveHolder(games[1]));
    const int chosen = games[1]->minigameIndex;

    const std::string asset = QuorvaneSceneUtilities::QuorvaneScenes().at(games[1]->sceneName).SceneAssetName;
    Drive::Tap(games[1]->sceneObject);
    Drive::Await("the game to open", [asset] { return Scenes::Active().name == asset; });
    const Drive::Player player = Drive::PlayerOf(asset);
    ASSERT_TRUE(player) << asset;
    player();
    Drive::AwaitWinMenu();
    Drive::Tap("HomeButton");
    Drive::AwaitScene("AlphabetScene");
    Drive::Wait(1);
    const std::size_t count = games.size();
    games = FirstIslandGames();
    ASSERT_EQ(games.size(), count);
    EXPECT_EQ(games[1]->minigameIndex, chosen);
    EXPECT_TRUE(OnTheActiveHolder(games[1])) << "the game played last";
    EXPECT_FALSE(OnTheActiveHolder(games[0]));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// Whether the first box lies within the second across the screen.
bool WithinAcross(const Bounds& inner, const Bounds& outer) {
    return inner.Min().x >= outer.Min().x && inner.Max().x <= outer.Max().x;
}

// The alphabet theme's strip names every letter of the flow on the band at the bottom, the selected one raised on its
// pill; a tap on a letter takes the map to its island and the pill to the letter.
TEST_F(ThemesPlay, TheAlphabetStripNamesTheLettersAndTakesTheMapToATappedOne) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Alphabet");
    Drive::AwaitScene("AlphabetScene");
    Drive::Wait(1);
    using namespace Mechanisms::QuorvanePagination;
    const Ref<PaginationBoostrap> strip = FindObjectOfType<PaginationBoostrap>();
    ASSERT_TRUE(strip);
    const auto& labels = strip->LearningElements();
    ASSERT_GE(labels.size(), 5u);
    const Bounds band = strip->background->WorldBounds();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->Name(), std::string(1, static_cast<char>('A' + i))) << i;
        const Ref<TextLabel> text = labels[i]->GetComponentInChildren<TextLabel>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, labels[i]->Name());
        EXPECT_TRUE(WithinAcross(text->WorldBounds(), band)) << labels[i]->Name() << " lies on the band";
        EXPECT_GT(text->WorldBounds().Min().y, band.Min().y) << labels[i]->Name();
        EXPECT_LT(text->WorldBounds().Max().y, band.Max().y) << labels[i]->Name();
    }

    const Ref<ElementPagination> e = labels[4];
    SoundHistory::Clear();
    Drive::Tap(e->sceneObject);
    Drive::Wait(0.1f);
    EXPECT_EQ(SoundHistory::Count("SingleClick"), 1) << "the tapped letter clicks";
    Drive::Wait(3);
    EXPECT_EQ(strip->SelectedGlobalElementIndex(), 4);
    EXPECT_EQ(e->CurrentState(), ElementState::Active);
    const Bounds pill = strip->holder->GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_TRUE(WithinAcross(e->GetComponentInChildren<TextLabel>()->WorldBounds(), pill)) << "the letter on its pill";
    const Ref<SceneObject> island = SceneObject::Find("element_4");
    ASSERT_TRUE(island);
    const Ref<Camera> camera = Camera::Main();
    const float halfView = camera->orthographicSize * camera->Aspect();
    EXPECT_LT(std::abs(island->transform->Position().x - camera->transform->Position().x), halfView)
        << "the island of E is in view";

    // Only a swipe that starts on the strip leaves the map where it is; one just above it moves the map.
    const Vector2 aboveStrip = Fingers::ScreenPoint(Vector3{camera->transform->Position().x, band.Max().y + 60, 0});
    const float before = camera->transform->Position().x;
    Fingers::Drag({aboveStrip.x + 300, aboveStrip.y}, {aboveStrip.x - 300, aboveStrip.y}, 0.4f);
    Drive::Wait(1);
    EXPECT_GT(camera->transform->Position().x, before + 100) << "the swipe low on the map moved it";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Over the settings the theme's arrow back to the child's place lies under their veil with the rest of the theme: a
// tap on it is a tap beside the settings, which closes them, and the camera stays where it is.
TEST_F(ThemesPlay, TheArrowOfTheAlphabetThemeLiesUnderTheSettings) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Alphabet");
    Drive::AwaitScene("AlphabetScene");
    Drive::Wait(1);
    const Ref<Mechanisms::QuorvanePagination::PaginationBoostrap> strip =
        FindObjectOfType<Mechanisms::QuorvanePagination::PaginationBoostrap>();
    ASSERT_TRUE(strip);
    Drive::Tap(strip->LearningElements().at(12)->sceneObject);
    Drive::Wait(3);
    const Ref<UniversalMapNavigationButtonBehaviour> arrow = FindObjectOfType<UniversalMapNavigationButtonBehaviour>();
    ASSERT_TRUE(arrow && arrow->IsShown()) << "the arrow back to A";

    Drive::Tap("Settings");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    ASSERT_TRUE(QuorvaneMenuManager::IsParentsWindowOpen()) << "the settings did not open";
    const Ref<Camera> camera = Camera::Main();
    const float before = camera->transform->Position().x;
    EXPECT_FALSE(Fingers::CanReach(arrow->sceneObject)) << "the arrow in reach over the settings";
    Fingers::Tap(Fingers::ScreenPoint(arrow->transform->Position()));
    Drive::Wait(2);
    EXPECT_FALSE(QuorvaneMenuManager::IsParentsWindowOpen()) << "the tap beside the settings closed them";
    EXPECT_EQ(camera->transform->Position().x, before) << "the camera went back to A from behind the settings";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The developers' walk opens the alphabet theme in English and, from its map, every game of the theme's flow in turn,
// each for a few seconds, and finds no error in any.
// A child who touches nothing in the alphabet theme is shown by the hand that the bands scroll, as on the maps; a touch
// just as the next hint swoops in puts the hand away, rather than leaving it up where the swoop ends.
TEST_F(ThemesPlay, TheHintHandShowsAnIdleChildThatTheAlphabetScrolls) {
    using namespace Mechanisms::HandHelperBehaviour;
    Drive::Start();
    Drive::Open("AlphabetScene");
    const Ref<HandHelperNewMaps> hand = FindObjectOfType<HandHelperNewMaps>();
    ASSERT_TRUE(hand) << "the theme has no hint hand";
    Drive::Await("the first hint", [&] { return hand->IsShow(); }, 5);
    const float start = hand->transform->Position().x;
    Drive::Wait(1.5f);
    EXPECT_LT(hand->transform->Position().x, start - 100) << "a swipe from right to left on the first band";
    Drive::Wait(1.5f);
    Drive::Await("the next hint", [&] { return hand->IsShow(); }, 10);
    Fingers::Tap(Vector2{640, 650});
    Drive::Wait(0.5f);
    EXPECT_FALSE(hand->IsShow());
    EXPECT_LT(hand->Alpha(), 0.01f);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

TEST_F(ThemesPlay, TheWalkerOpensEveryThemeGame) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    const Ref<AutoTestControl> walker = SceneObject::Create("Walker")->AddComponent<AutoTestControl>();
    std::vector<std::string> opened;
    bool completed = false;
    walker->eventMinigameStartTest.Add(Owner::RunLong(), [&opened](const StructMinigameStart& game) {
        opened.push_back(game.Letter + " " + game.GameFlowName);
    });
    walker->OnCompleted.Add(Owner::RunLong(), [&completed] { completed = true; });
    walker->StartTest({QuorvaneSceneLaunchSource::Alphabet}, {TolvaneAppUILang::en}, {SceneName::Pairs});
    Drive::Await("the walk to end", [&completed] { return completed; }, 600);

    std::vector<std::string> expected;
    const auto flow = LearningFlowContainer::Load(LearningFlowPaths::Theme("Alphabet"));
    ASSERT_TRUE(flow);
    for (const LearningElement& element : flow->Elements()) {
        for (const LearningMinigame& game : element.ElementMinigames) {
            // The walk was told to open the pairs game alone.
            if (game.MinigameName.starts_with("Pairs"))
                expected.push_back(element.ElementName + " " + game.MinigameName);
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(opened, expected);
    ASSERT_TRUE(walker->Logger());
    for (const StructSaveErrorGames& error : walker->Logger()->listStruct)
        ADD_FAILURE() << error.Letter << " " << error.GameFlowName << ": " << error.Error;
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A word's element of the words theme stands as one of its letters, and a touch on it says that letter's name: the
// theme caches the letters' names, and a word such as AIRPLANE has none among them.
class WordsThemeVoices : public PlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(WordsThemeVoices, AWordsCharacterSaysTheNameOfItsLetterWhenTouched) {
    Drive::Start({.language = GetParam()});
    const Ref<SceneObject> element = OpenTheWordsTheme();
    const Ref<MapMain::ReactionLetter> letter = element->GetComponentInChildren<MapMain::ReactionLetter>();
    ASSERT_TRUE(letter);
    ASSERT_GT(::Engine::Text::Length(letter->name), 1) << "the first element is a word";
    EXPECT_EQ(::Engine::Text::Length(letter->voicedName), 1) << letter->voicedName;
    SoundHistory::Clear();
    Drive::Tap(letter->sceneObject);
    Drive::Wait(0.5f);
    EXPECT_EQ(SoundHistory::Count(letter->voicedName), 1) << letter->name << " says " << letter->voicedName;
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, WordsThemeVoices, testing::Values("en", "es", "ru"));

struct WrittenWord {
    std::string language;
    std::string word;
    std::string letter;
};

void PrintTo(const WrittenWord& written, std::ostream* out) { *out << written.language; }

class WordsThemeWords : public PlayTest, public testing::WithParamInterface<WrittenWord> {};

// The words theme's elements are named by their characters' English names, AIRPLANE first; a child reads each as its
// language writes it, on the game holders and on the strip, and sees it stand as that word's first letter.
TEST_P(WordsThemeWords, AWordsElementIsWrittenAndStandsAsItsLanguageWritesIt) {
    const WrittenWord& expected = GetParam();
    Drive::Start({.language = expected.language});
    const Ref<SceneObject> element = OpenTheWordsTheme();
    const auto holders = element->GetComponentsInChildren<WordsStructureHolder>(true);
    ASSERT_GE(holders.size(), 3u);
    for (const Ref<WordsStructureHolder>& holder : holders) {
        ASSERT_TRUE(holder->textNameGame);
        EXPECT_EQ(holder->textNameGame->text, expected.word);
    }
    const Ref<Mechanisms::QuorvanePagination::PaginationBoostrap> strip =
        FindObjectOfType<Mechanisms::QuorvanePagination::PaginationBoostrap>();
    ASSERT_TRUE(strip);
    ASSERT_FALSE(strip->LearningElements().empty());
    const Ref<TextLabel> first = strip->LearningElements().front()->GetComponentInChildren<TextLabel>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, expected.word) << "on the strip";
    const Ref<MapMain::ReactionLetter> letter = element->GetComponentInChildren<MapMain::ReactionLetter>();
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->voicedName, expected.letter) << "the letter that the word's character is";
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, WordsThemeWords,
                         testing::Values(WrittenWord{"en", "AIRPLANE", "A"}, WrittenWord{"es", "AVIÓN", "A"},
                                         WrittenWord{"ru", "САМОЛЁТ", "С"}),
                         [](const testing::TestParamInfo<WrittenWord>& info) { return info.param.language; });

/// How many of two pictures' pixels differ clearly.
int Differing(const std::vector<Color>& a, const std::vector<Color>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        differing += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 0.25f;
    }
    return differing;
}

// A theme's top-left corner holds the theme's own house button, which takes the child back to the hub; the overlay
// gives every theme a Back of its own as well, at the same place. That Back came in over the house half a second
// after it, so the child saw the house turn into an arrow. Once the middle of the corner has come to rest, as the
// veil lifts, it shows the house to the end.
TEST_F(ThemesPlay, TheAlphabetThemesCornerKeepsTheHouseThatCameInFirst) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("Strip/Alphabet");
    Drive::AwaitScene("AlphabetScene");
    const Ref<SceneObject> house = Drive::AwaitObject("Interface/Back/Face");
    // The icon lies within this many pixels of the button's middle at this size of screen; its rim is left out, since
    // the overlay's Back passes under it as it comes in.
    constexpr int kIcon = 24;
    std::vector<std::vector<Color>> middles;
    Rendering::SetDrawing(true);
    for (int frame = 0; frame < 150; ++frame) {
        Drive::Step();
        const Vector2 centre = Fingers::ScreenPoint(house);
        const std::shared_ptr<Texture> screen = Rendering::CaptureScreen();
        std::vector<Color>& middle = middles.emplace_back();
        for (int y = -kIcon; y <= kIcon; ++y) {
            for (int x = -kIcon; x <= kIcon; ++x) {
                if (x * x + y * y > kIcon * kIcon) continue;
                const int px = std::clamp(static_cast<int>(centre.x) + x, 0, screen->Width() - 1);
                const int py = std::clamp(static_cast<int>(centre.y) + y, 0, screen->Height() - 1);
                middle.push_back(screen->GetPixel(px, py));
            }
        }
    }
    Rendering::SetDrawing(false);
    std::size_t still = 0;
    while (still + 2 < middles.size() && (Differing(middles[still], middles[still + 1]) > 0 ||
                                          Differing(middles[still + 1], middles[still + 2]) > 0)) {
        ++still;
    }
    ASSERT_LT(still, middles.size() - 60) << "the corner comes to rest within a second and a half";
    int mostChanged = 0;
    std::size_t worstFrame = still;
    for (std::size_t frame = still; frame < middles.size(); ++frame) {
        if (const int changed = Differing(middles[frame], middles.back()); changed > mostChanged) {
            mostChanged = changed;
            worstFrame = frame;
        }
    }
    EXPECT_LT(mostChanged, static_cast<int>(middles.back().size() / 20))
        << "pixels of the button's middle that differ from its last picture, " << worstFrame - still
        << " frames after the corner first stood still";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}
}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
