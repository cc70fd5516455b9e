#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/hub/background.h"
#include "app/maps/hub/bootstrap.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/motion.h"
#include "app/maps/island/units.h"
#include "app/maps/island/visualizer.h"
#include "app/maps/shared/hand_helper.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/tests/play/parents_gate.h"
#include "engine/audio/audio_output.h"
#include "engine/render/camera.h"
#include "engine/render/gpu/device.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "tools/drive/games.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

using MapsPlay = PlayTest;

/// The unit under the frontier arrow: the child's next game.
Ref<MapGameUnitBehaviour> FrontierUnit() {
    const Ref<IslandsVisualizerBehaviour> islands = FindObjectOfType<IslandsVisualizerBehaviour>();
    if (!islands || !islands->arrowSceneObject) return {};
    return islands->arrowSceneObject->transform->Parent()->GetComponent<MapGameUnitBehaviour>();
}

std::string StarsShown() {
    const Ref<MapStarCounterBehaviour> counter = FindObjectOfType<MapStarCounterBehaviour>();
    if (!counter || !counter->StarCounter) return "no counter";
    const Ref<Transform> text = counter->StarCounter->transform->Find("textHolder");
    return text ? text->GetComponent<TextLabel>()->text : "no text";
}

void FromTheHubToTheMap() {
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("PathButton");
    Drive::AwaitScene("QuorvaneMap");
    Drive::Wait(1);
}

/// The box round what an object and its children draw, seen along z.
Rect Drawn(const Ref<SceneObject>& object) {
    Bounds box;
    bool first = true;
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        if (first) box = renderer->WorldBounds();
        box.Encapsulate(renderer->WorldBounds());
        first = false;
    }
    return box.ToRect();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

/// Where an object and its children are drawn on the screen, in pixels.
Rect OnScreen(const Ref<SceneObject>& object) {
    const Rect world = Drawn(object);
    const Ref<Camera> camera = Camera::Main();
    const Vector3 low = camera->WorldToScreenPoint({world.x, world.y, 0});
    const Vector3 high = camera->WorldToScreenPoint({world.XMax(), world.YMax(), 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// On every shape of screen the star that opens the first level stands clear of the star counter and the home button
// in the corner, where the map opens.
class MapCorner : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(MapCorner, TheFirstLevelStarStandsClearOfTheCounter) {
    Drive::Start({.size = GetParam()});
    Drive::Open("QuorvaneMap");
    Drive::Wait(2);
    const Rect star = Drawn(Drive::AwaitObject("island_0/LevelStar/Star"));
    const Ref<MapStarCounterBehaviour> counter = FindObjectOfType<MapStarCounterBehaviour>();
    ASSERT_TRUE(counter && counter->StarCounter);
    EXPECT_FALSE(Overlap(star, Drawn(counter->StarCounter))) << "the counter";
    const Rect home = Drawn(Drive::AwaitObject("ExitButton/Home"));
    EXPECT_FALSE(Overlap(star, home)) << "the home button";
}

// Nor does a corner button's rim run past the edge of the screen.
TEST_P(MapCorner, TheCornerButtonsAreDrawnWholeWithinTheScreen) {
    const Vector2Int size = GetParam();
    Drive::Start({.size = size});
    Drive::Open("QuorvaneMap");
    Drive::Wait(2);
    for (const char* corner : {"ExitButton/Home", "SettingsButton/Face"}) {
        const Rect button = OnScreen(Drive::AwaitObject(corner));
        EXPECT_TRUE(button.x >= 0 && button.XMax() <= size.x && button.y >= 0 && button.YMax() <= size.y)
            << corner << " from " << button.x << ", " << button.y << " to " << button.XMax() << ", " << button.YMax();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapCorner,
                         testing::Values(Vector2Int{800, 600}, Vector2Int{1024, 768}, Vector2Int{1280, 1024},
                                         Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// A parent drags the window to another shape: the hub and the map open again at once to fill it, with their corner
// buttons in the new corners, while a game is not broken off and plays on in bars until the next scene.
TEST_F(MapsPlay, AWindowOfANewShapeIsFilledByTheMenuScenesAndLeavesAGameAsItIs) {
    Drive::Start({.size = {1280, 720}});
    struct Case {
        const char* scene;
        const char* corner;
        bool right;
    };
    Vector2Int size{1280, 720};
    for (const Case& place :
         {Case{"SelectionScene", "InfoButton", true}, Case{"QuorvaneMap", "ExitButton/Home", false}}) {
        Drive::Open(place.scene);
        Drive::Wait(1);
        const int opened = Scenes::Active().id;
        size = size == Vector2Int{1280, 720} ? Vector2Int{1024, 768} : Vector2Int{2340, 1080};
        // As a window that is dragged: a new size in each of a few frames, then the last one holds.
        for (int width = size.x - 60; width < size.x; width += 20) {
            Screen::RequestSize(width, size.y);
            Drive::Step();
        }
        Screen::RequestSize(size.x, size.y);
        Drive::Await("the scene open again", [opened, &place] {
            return Scenes::Active().id != opened && Scenes::Active().name == place.scene;
        });
        EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), size) << place.scene;
        Drive::Wait(2);
        const Rect button = OnScreen(Drive::AwaitObject(place.corner));
        const float edge = place.right ? size.x - button.XMax() : button.x;
        EXPECT_TRUE(edge >= 0 && edge < 0.15f * size.x && button.y >= 0 && button.YMax() <= size.y)
            << place.scene << ": " << place.corner << " at " << button.x << ", " << button.y << " on " << size.x
            << " x " << size.y;
    }

    Drive::Open("LettersMerging", "AT");
    const int game = Scenes::Active().id;
    Screen::RequestSize(1280, 720);
    Drive::Wait(2);
    EXPECT_EQ(Scenes::Active().id, game) << "the game was opened again";
    EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), size);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A parent drags the window with the gate up, and again with the settings open: each stays open over the hub, which
// keeps its old size in bars meanwhile, and once the settings close the hub opens again at the new size.
TEST_F(MapsPlay, TheGateAndTheSettingsStayOpenWhileTheWindowChangesSizeAndTheHubFollowsOnceTheyClose) {
    Drive::Start({.size = {1280, 720}});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    const int hub = Scenes::Active().id;
    const auto gateUp = [] { return SceneObject::Find("questionBanner") != nullptr; };
    Drive::Tap("InfoButton");
    Drive::Await("the gate", gateUp, 5);
    Screen::RequestSize(1024, 768);
    Drive::Wait(2);
    EXPECT_EQ(Scenes::Active().id, hub) << "the hub opened again under the gate";
    EXPECT_TRUE(gateUp()) << "the gate closed";

    ParentsGate::Solve();
    Drive::Wait(1.5f);
    const Ref<SettingsMenuExitButton> close = FindObjectOfType<SettingsMenuExitButton>();
    ASSERT_TRUE(close) << "the settings did not open";
    Screen::RequestSize(2340, 1080);
    Drive::Wait(2);
    EXPECT_EQ(Scenes::Active().id, hub) << "the hub opened again under the settings";
    EXPECT_TRUE(close && close->sceneObject->ActiveInHierarchy()) << "the settings closed";

    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Await("the hub open again",
                 [hub] { return Scenes::Active().id != hub && Scenes::Active().name == "SelectionScene"; });
    EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), Vector2Int(2340, 1080));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A window that changes to or from a shape wider than 2:1 while a theme is open: the theme opens again with its
// corner buttons moved in from the sides or back out, and the overlay's Back, made at the first shape, goes along and
// still lies over the theme's own Back, so that one button shows there and not two side by side.
class ThemeCorner : public PlayTest, public testing::WithParamInterface<std::pair<Vector2Int, Vector2Int>> {};

TEST_P(ThemeCorner, TheOverlaysBackStaysOverTheThemesOwnAfterTheWindowChangesShape) {
    const auto [first, then] = GetParam();
    Drive::Start({.size = first});
    Drive::Open("AlphabetScene");
    Drive::Wait(2);
    const int opened = Scenes::Active().id;
    Screen::RequestSize(then.x, then.y);
    Drive::Await("the theme open again", [opened] { return Scenes::Active().id != opened; });
    Drive::Wait(2);
    const Vector2 own = Fingers::ScreenPoint(Drive::AwaitObject("Interface/Back/Face"));
    const Vector2 overlay = Fingers::ScreenPoint(Drive::AwaitObject("BackButton/Body/Face"));
    EXPECT_NEAR(own.x, overlay.x, 12);
    EXPECT_NEAR(own.y, overlay.y, 12);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThemeCorner,
                         testing::Values(std::pair{Vector2Int{1024, 768}, Vector2Int{2340, 1080}},
                                         std::pair{Vector2Int{2340, 1080}, Vector2Int{1280, 720}}),
                         [](const auto& info) {
                             return fmt::format("{}x{}To{}x{}", info.param.first.x, info.param.first.y,
                                                info.param.second.x, info.param.second.y);
                         });

// A parent switches the hub from Spanish to Russian in the settings: the hub opens again with Russian letters over its
// sky, and nothing asks the Russian bundles for a Spanish letter.
TEST_F(MapsPlay, AChangeOfLanguageBringsTheHubsLettersOfTheNewLanguage) {
    Drive::Start({.language = "es"});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    Drive::Tap("LanguageButton");
    Drive::Wait(1);
    Drive::Tap("Russian");
    Drive::Wait(0.5f);
    const Ref<SceneObject> hubInSpanish = Drive::AwaitObject("Bootstrap");
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Await("the hub in Russian", [hubInSpanish] {
        return !hubInSpanish && Scenes::Active().name == "SelectionScene" && SceneObject::Find("Bootstrap");
    });
    EXPECT_EQ(QuorvaneGlobalsManager::GetCurrentLaunguage(true), TolvaneAppUILang::ru);
    Drive::Wait(1);
    EXPECT_FALSE(Logged("is missing in addresses"));
    const std::vector<Ref<SelectionScene::Silhouette>> letters = FindObjectsOfType<SelectionScene::Silhouette>();
    EXPECT_GE(letters.size(), 3u);
    for (const Ref<SelectionScene::Silhouette>& letter : letters) {
        const std::string& name = letter->sceneObject->name;
        EXPECT_TRUE(static_cast<unsigned char>(name.front()) >= 0xd0 &&
                    static_cast<unsigned char>(name.front()) <= 0xd1)
            << name << " is a Cyrillic letter";
    }
    const Ref<SceneObject> badge = Drive::AwaitObject("Alphabet/NEW_LABEL/Text");
    EXPECT_EQ(badge->GetComponent<TextLabel>()->text, "\u041d\u041e\u0412\u041e\u0415") << "the new theme's badge";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The letter silhouettes that travel over the hub's sky pass behind its cards, never over a card or its caption.
TEST_F(MapsPlay, TheHubsSilhouettesPassBehindItsCards) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    float farthestCard = std::numeric_limits<float>::lowest();
    for (const Ref<SelectionScene::PropertiesButton>& card : FindObjectsOfType<SelectionScene::PropertiesButton>()) {
        farthestCard = std::max(farthestCard, card->transform->Position().z);
    }
    const std::vector<Ref<SelectionScene::Silhouette>> silhouettes = FindObjectsOfType<SelectionScene::Silhouette>();
    ASSERT_FALSE(silhouettes.empty());
    for (const Ref<SelectionScene::Silhouette>& silhouette : silhouettes) {
        EXPECT_GT(silhouette->transform->Position().z, farthestCard) << silhouette->sceneObject->name;
    }
}

/// The z of the nearest of what an object and its children draw: the renderer that is drawn last among them.
float NearestDrawnZ(const Ref<SceneObject>& object) {
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        nearest = std::min(nearest, renderer->WorldBounds().center.z);
    }
    return nearest;
}

// The hub's stars twinkle in the sky behind everything that a child or a parent touches: on no shape of screen is
// one drawn over a card, nor over the exit or the information button in the sky's corners.
class HubSky : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(HubSky, TheStarsTwinkleBehindTheCardsAndTheCornerButtons) {
    Drive::Start({.size = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    std::vector<std::pair<std::string, Ref<SceneObject>>> touched = {
        {"the exit button", Drive::AwaitObject("ExitButton/Face")},
        {"the information button", Drive::AwaitObject("InfoButton/Face")}};
    for (const Ref<SelectionScene::PropertiesButton>& card : FindObjectsOfType<SelectionScene::PropertiesButton>()) {
        touched.emplace_back("the card " + card->sceneObject->name, card->sceneObject);
    }
    const std::vector<Ref<SelectionScene::Star>> stars = FindObjectsOfType<SelectionScene::Star>();
    ASSERT_FALSE(stars.empty());
    for (const Ref<SelectionScene::Star>& star : stars) {
        const Rect drawn = Drawn(star->sceneObject);
        for (const auto& [name, object] : touched) {
            if (!Overlap(drawn, Drawn(object))) continue;
            EXPECT_GT(star->transform->Position().z, NearestDrawnZ(object))
                << "star " << star->id << " at " << drawn.x << ", " << drawn.y << " is drawn over " << name;
        }
    }
}

// The hub's sky, with the hills' bodies below it, is one shape behind both halves of its backdrop, and the first that
// the camera draws: it fills the view on every shape of screen, and so hides all that the screen's clear would fill.
TEST_P(HubSky, TheSkyIsDrawnFirstAndFillsTheView) {
    Drive::Start({.size = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    const Ref<MeshRenderer> sky = Drive::AwaitObject("Background/Halves/Left/Sky")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(sky);
    const Ref<Camera> camera = Camera::Main();
    const Bounds view = camera->ViewBounds();
    const Bounds bounds = sky->WorldBounds();
    EXPECT_LE(bounds.Min().x, view.Min().x);
    EXPECT_LE(bounds.Min().y, view.Min().y);
    EXPECT_GE(bounds.Max().x, view.Max().x);
    EXPECT_GE(bounds.Max().y, view.Max().y);
    int others = 0;
    for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
        const Bounds drawn = renderer->WorldBounds();
        const bool inView = drawn.Max().x > view.Min().x && drawn.Min().x < view.Max().x &&
                            drawn.Max().y > view.Min().y && drawn.Min().y < view.Max().y;
        const bool seen = (camera->cullingMask & Layers::Bit(renderer->sceneObject->layer)) != 0;
        if (renderer == sky || !renderer->IsActiveAndEnabled() || !inView || !seen) continue;
        EXPECT_LT(drawn.center.z, bounds.center.z) << renderer->sceneObject->name << " is drawn first";
        ++others;
    }
    EXPECT_GT(others, 20);
}

// Below the skyline the hub's sky goes on in bands of the hills' own gradients, and each hill ends a little below its
// lowest top, over the band of its colour. Where a hill ends, the picture must run on as if the hill went on down:
// no sky between a hill and its band, and no step of colour from one to the other. Only the backdrop is drawn; its
// trees and flowers stand over those lines in a few columns.
TEST_P(HubSky, EachHillRunsOnIntoItsBandWithoutASeam) {
    Drive::Start({.size = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    const Ref<SceneObject> halves = Drive::AwaitObject("Background/Halves");
    for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
        if (!renderer->transform->IsChildOf(halves->transform)) renderer->SetEnabled(false);
    }
    Rendering::SetDrawing(true);
    Drive::Step();
    const std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
    Rendering::SetDrawing(false);
    const Ref<Camera> camera = Camera::Main();
    // Where the hills of the backdrop end, from the back to the front.
    for (const float end : {-293.f, -463.f, -654.f}) {
        const int row = Math::RoundToInt(camera->WorldToScreenPoint({0, end, 0}).y);
        if (row < 2 || row + 2 >= picture->Height()) continue;
        int steps = 0;
        int largest = 0;
        for (int x = 0; x < picture->Width(); ++x) {
            const Color above = picture->GetPixel(x, row + 2);
            const Color below = picture->GetPixel(x, row - 2);
            const int step = Math::RoundToInt(255 * std::max({std::abs(above.r - below.r), std::abs(above.g - below.g),
                                                              std::abs(above.b - below.b)}));
            largest = std::max(largest, step);
            if (step > 2) ++steps;
        }
        EXPECT_LT(4 * steps, picture->Width())
            << "columns with a step of colour across the end of the hill at y " << end << ", the largest " << largest;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HubSky,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// Jumping by a level's tab puts the islands of two levels side by side, and with them their skies: the one hands over
// to the other without a step of colour at any height, where a day once stood against a dusk in a hard line. Only the
// sky is drawn.
TEST_F(MapsPlay, TheSkiesOfTwoLevelsMeetWithoutASeamAfterAJump) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("PathButton");
    Drive::AwaitScene("QuorvaneMap");
    Drive::Wait(2);
    Ref<SceneObject> tab;
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        if (transform->sceneObject->name == "Level 7") tab = transform->sceneObject;
    }
    ASSERT_TRUE(tab);
    Drive::Tap(tab);
    Drive::Wait(4);
    int pieces = 0;
    for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
        const std::string& name = renderer->sceneObject->name;
        const bool sky = name == "sky_object" || name == "transition";
        if (!sky) renderer->SetEnabled(false);
        pieces += sky ? 1 : 0;
    }
    ASSERT_GT(pieces, 0);
    Rendering::SetDrawing(true);
    Drive::Step();
    const std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
    Rendering::SetDrawing(false);
    for (const float height : {0.05f, 0.3f, 0.6f, 0.9f}) {
        const int row = Math::RoundToInt(height * static_cast<float>(picture->Height()));
        int largest = 0;
        for (int x = 0; x + 4 < picture->Width(); ++x) {
            const Color left = picture->GetPixel(x, row);
            const Color right = picture->GetPixel(x + 4, row);
            largest = std::max(largest,
                               Math::RoundToInt(255 * std::max({std::abs(left.r - right.r), std::abs(left.g - right.g),
                                                                std::abs(left.b - right.b)})));
        }
        EXPECT_LT(largest, 16) << "the largest step of colour across the sky at " << height << " of its height";
    }
}

// Within a hand-over the one sky blends into the other as smoothly as either sky runs on by itself, at every height:
// no step of colour from one pixel to its neighbour across or up the hand-over, nor where it meets either sky. It was
// once made of sixteen flat strips, which showed as bands from the dusk to the night. The tabs of levels 2 to 5 show
// each of the four hand-overs in turn; only the skies are drawn. A step of two levels is a smooth blend's own where it
// runs steeper than a level a pixel, as from the night to the morning across some 190 pixels at 1280 x 720.
class MapSkyHandOver : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(MapSkyHandOver, BlendsTheTwoSkiesWithoutBands) {
    Drive::Start({.size = GetParam()});
    FromTheHubToTheMap();
    const auto step = [](Color a, Color b) {
        return Math::RoundToInt(255 * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
    };
    std::set<std::string> seen;
    for (const char* tab : {"Level 2", "Level 3", "Level 4", "Level 5"}) {
        Drive::Tap(tab);
        Drive::Wait(4);
        std::vector<Ref<MeshRenderer>> handOvers;
        for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
            const std::string& name = renderer->sceneObject->name;
            if (name == "transition") handOvers.push_back(renderer->sceneObject->GetComponent<MeshRenderer>());
            if (name != "sky_object" && name != "transition") renderer->SetEnabled(false);
        }
        Rendering::SetDrawing(true);
        Drive::Step();
        const std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
        Rendering::SetDrawing(false);
        const Ref<Camera> camera = Camera::Main();
        for (const Ref<MeshRenderer>& handOver : handOvers) {
            const Bounds bounds = handOver->WorldBounds();
            // A few pixels of each sky beside it, for the seams.
            const int from = Math::RoundToInt(camera->WorldToScreenPoint(bounds.Min()).x) - 6;
            const int to = Math::RoundToInt(camera->WorldToScreenPoint(bounds.Max()).x) + 6;
            if (from < 0 || to >= picture->Width()) continue;
            const std::shared_ptr<Mesh> mesh = handOver->mesh;
            seen.insert(mesh->name);
            int across = 0;
            int up = 0;
            for (int y = 0; y + 1 < picture->Height(); ++y) {
                for (int x = from; x < to; ++x) {
                    across = std::max(across, step(picture->GetPixel(x, y), picture->GetPixel(x + 1, y)));
                    up = std::max(up, step(picture->GetPixel(x, y), picture->GetPixel(x, y + 1)));
                }
            }
            EXPECT_LE(across, 2) << mesh->name << " after a jump by " << tab << ": the largest step across";
            EXPECT_LE(up, 2) << mesh->name << " after a jump by " << tab << ": the largest step upwards";
        }
    }
    EXPECT_EQ(seen.size(), 4U) << "hand-overs seen whole";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapSkyHandOver, testing::Values(Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// Where one level ends, its sky hands over to the next level's in the gap before the next island, and there the far
// hills of both islands reach in as the map scrolls by them. They stand in front of the hand-over as they stand in
// front of either sky, and end in their own outline: the hand-over once covered them from its first strip on, which
// cut them off in a straight edge. Only the hills and the hand-overs are drawn, once with the hand-overs and once
// without; a hill's inner pixels must be the same in both.
class MapLevelEnd : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(MapLevelEnd, TheFarHillsStandInFrontOfTheSkysHandOver) {
    Drive::Start();
    FromTheHubToTheMap();
    Drive::Tap(GetParam());
    Drive::Wait(4);
    std::vector<Ref<Renderer>> hills;
    std::vector<Ref<Renderer>> handOvers;
    for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
        const std::string& name = renderer->sceneObject->name;
        if (name == "backgroundStaticPart") {
            hills.push_back(renderer);
        } else if (name == "transition") {
            handOvers.push_back(renderer);
        } else if (name == "sky_object" || name == "FarSky") {
            // The skies' pieces are shown again every frame wherever nothing covers them.
            renderer->sceneObject->SetActive(false);
        } else {
            renderer->SetEnabled(false);
        }
    }
    ASSERT_FALSE(hills.empty());
    ASSERT_FALSE(handOvers.empty());
    const auto drawn = [&](bool withHills, bool withHandOvers) {
        for (const Ref<Renderer>& hill : hills) hill->SetEnabled(withHills);
        for (const Ref<Renderer>& handOver : handOvers) handOver->SetEnabled(withHandOvers);
        Rendering::SetDrawing(true);
        Drive::Step();
        std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
        Rendering::SetDrawing(false);
        return picture;
    };
    const std::shared_ptr<Texture> empty = drawn(false, false);
    const std::shared_ptr<Texture> alone = drawn(true, false);
    const std::shared_ptr<Texture> both = drawn(true, true);
    const auto step = [](Color a, Color b) {
        return Math::RoundToInt(255 * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
    };
    // A pixel of a hill's body, not of its smoothed rim or of a fir's thin trunk: hills all round it.
    const auto hill = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (step(alone->GetPixel(x + dx, y + dy), empty->GetPixel(x + dx, y + dy)) < 8) return false;
            }
        }
        return true;
    };
    const Ref<Camera> camera = Camera::Main();
    int checked = 0;
    int covered = 0;
    for (const Ref<Renderer>& handOver : handOvers) {
        const Bounds bounds = handOver->WorldBounds();
        const int from = std::max(2, Math::RoundToInt(camera->WorldToScreenPoint(bounds.Min()).x));
        const int to = std::min(alone->Width() - 2, Math::RoundToInt(camera->WorldToScreenPoint(bounds.Max()).x));
        for (int x = from; x < to; ++x) {
            for (int y = 2; y + 2 < alone->Height(); ++y) {
                if (!hill(x, y)) continue;
                ++checked;
                covered += step(both->GetPixel(x, y), alone->GetPixel(x, y)) > 2 ? 1 : 0;
            }
        }
    }
    ASSERT_GT(checked, 500) << "the hills reach into the hand-over in this view";
    EXPECT_EQ(covered, 0) << "of " << checked << " pixels of the hills within the hand-over";
}

INSTANTIATE_TEST_SUITE_P(Jumps, MapLevelEnd, testing::Values("Level 2", "Level 7"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(6);
                         });

// Every bridge runs from the island it hangs on across the gap to the next island's stairs: its last plank ends at
// the next island, whichever way the island's last ground part is turned. The last part of an island is mirrored
// when its games zigzag to end on the top; a bridge under it once turned by the world's angle in that mirrored
// space and lay back over its own island, leaving the gap open, most visibly where one level ends.
TEST_P(MapLevelEnd, EveryBridgeReachesTheNextIsland) {
    Drive::Start();
    FromTheHubToTheMap();
    Drive::Tap(GetParam());
    Drive::Wait(4);
    int bridges = 0;
    for (const Ref<BridgesStretcherBehaviour>& bridge : FindObjectsOfType<BridgesStretcherBehaviour>()) {
        if (bridge->bridgeBones.size() < 2 || !bridge->IK) continue;
        ++bridges;
        const Vector3 first = bridge->bridgeBones.front()->Position();
        const Vector3 last = bridge->bridgeBones.back()->Position();
        const Vector3 end = bridge->IK->Position();
        const float spacing = Vector3::Distance(first, end) / static_cast<float>(bridge->bridgeBones.size() - 1);
        EXPECT_GT((last.x - first.x) * (end.x - first.x), 0)
            << bridge->sceneObject->name << " from " << first.x << " runs away from the next island at " << end.x;
        EXPECT_LT(Vector3::Distance(last, end), spacing * 1.5f)
            << bridge->sceneObject->name << " from " << first.x << " ends at " << last.x << ", the next island at "
            << end.x;
    }
    EXPECT_GE(bridges, 2);
}

/// Where the strip's mask begins in its picture, in texels from the left along the middle row: the first that is
/// more than half opaque.
int StripMaskEdge(const RenderTexture& mask) {
    const std::shared_ptr<Texture> picture = mask.ReadBack();
    const int row = picture->Height() / 2;
    for (int x = 0; x < picture->Width(); ++x) {
        if (picture->GetPixel(x, row).a > 0.5f) return x;
    }
    return picture->Width();
}

/// The hub's bootstrap, two seconds after the hub opened.
Ref<SelectionScene::SelectionSceneBootstrap> StandingHub() {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    return FindObjectOfType<SelectionScene::SelectionSceneBootstrap>();
}

// The strip's mask, which every card samples, is drawn again only when what the slider camera sees changes: the hub
// standing draws nothing into it, and once the path button with the mask under it moves, the next frame's mask
// begins where the mask now stands.
TEST_F(MapsPlay, TheStripsMaskIsDrawnAgainOnlyWhenItChanges) {
    const Ref<SelectionScene::SelectionSceneBootstrap> bootstrap = StandingHub();
    ASSERT_TRUE(bootstrap && bootstrap->sceneUISettings && bootstrap->sceneUISettings->SliderRenderTexture);
    const RenderTexture& mask = *bootstrap->sceneUISettings->SliderRenderTexture;
    const Camera& camera = *bootstrap->sliderCamera;
    Rendering::SetDrawing(true);
    Drive::Step();
    const std::int64_t clears = Gpu::Totals().clears;
    Drive::Step(30);
    EXPECT_EQ(Gpu::Totals().clears, clears) << "clears in 30 frames of the hub standing";
    const int before = StripMaskEdge(mask);
    const Ref<Transform> path = Drive::AwaitObject("PathButton")->transform;
    constexpr float kMove = 200;
    path->SetPosition(path->Position() + Vector3{kMove, 0, 0});
    Drive::Step();
    Rendering::SetDrawing(false);
    const float texelsPerUnit = static_cast<float>(mask.Width()) / (2 * camera.orthographicSize * camera.Aspect());
    EXPECT_NEAR(StripMaskEdge(mask) - before, kMove * texelsPerUnit, 1.5f);
}

// The mask follows what decides its picture even where a change leaves every place and bound as it was: its mesh
// edited in place, the material's values, those that its renderer gives its material.
TEST_F(MapsPlay, TheStripsMaskFollowsWhatChangesInPlace) {
    const Ref<SelectionScene::SelectionSceneBootstrap> bootstrap = StandingHub();
    ASSERT_TRUE(bootstrap && bootstrap->sceneUISettings && bootstrap->sceneUISettings->SliderRenderTexture);
    const RenderTexture& mask = *bootstrap->sceneUISettings->SliderRenderTexture;
    const Ref<MeshRenderer> strip = Drive::AwaitObject("StripMask")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(strip);
    Rendering::SetDrawing(true);
    // Their own copies, which look as the shared ones do.
    const std::shared_ptr<Mesh> mesh = strip->OwnMesh();
    const std::shared_ptr<Material> material = strip->OwnMaterial();
    material->SetShader("SVG/Complex/Alpha");
    const PropertyId kAlpha("_Alpha");
    Drive::Step();
    const int shown = StripMaskEdge(mask);
    ASSERT_LT(shown, mask.Width());
    const std::vector<Color32> colors = mesh->Colors();
    const Color clear(1, 1, 1, 0);
    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes{
        {"the mesh's colours",
         [&](bool hide) { mesh->SetColors(hide ? std::vector<Color32>(colors.size(), Color32(clear)) : colors); }},
        {"the material's values", [&](bool hide) { material->SetFloat(kAlpha, hide ? 0 : 1); }},
        {"the renderer's own values",
         [&](bool hide) {
             strip->propertyBlock.Clear();
             if (hide) strip->propertyBlock.SetFloat(kAlpha, 0);
         }},
    };
    for (const auto& [what, change] : changes) {
        change(true);
        Drive::Step();
        EXPECT_EQ(StripMaskEdge(mask), mask.Width()) << what << " hidden";
        change(false);
        Drive::Step();
        EXPECT_EQ(StripMaskEdge(mask), shown) << what << " shown again";
    }
    Rendering::SetDrawing(false);
}

/// What the hub's hand does in its first hint: whether it stays on the first game card for the tap's first second,
/// or moves (a swipe, or a tap elsewhere).
bool TheFirstHubHintTapsTheFirstCard() {
    using namespace Mechanisms::HandHelperBehaviour;
    Drive::AwaitScene("SelectionScene");
    const Ref<HandHelperControllerSelectionScene> hints = FindObjectOfType<HandHelperControllerSelectionScene>();
    const Ref<HandHelperNewMaps> hand = FindObjectOfType<HandHelperNewMaps>();
    if (!hints || !hand || hints->listButtonsClick.size() < 2) {
        ADD_FAILURE() << "the hub has no hand or no first card";
        return false;
    }
    const Vector3 rest = hand->transform->Position();
    Drive::Await("the first hint", [&] { return hand->transform->Position() != rest; }, 10);
    const Ref<Transform> card = hints->listButtonsClick[1];
    bool onTheCard = true;
    for (int frame = 0; frame < 60; ++frame) {
        const Vector3 at = hand->transform->Position();
        onTheCard = onTheCard && Vector2::Distance({at.x, at.y}, {card->Position().x, card->Position().y}) < 0.5f;
        Drive::Step();
    }
    return onTheCard;
}

// On a fresh profile the hub's hand shows the child the first game card with a tap; from the second launch on its
// first hint is a swipe along the strip.
TEST_F(MapsPlay, OnlyTheFirstLaunchHintsAtTheFirstCard) {
    InAnotherRun([] {
        Drive::Start();
        EXPECT_TRUE(TheFirstHubHintTapsTheFirstCard()) << "first launch";
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
    InAnotherRun([] {
        Drive::Start();
        EXPECT_FALSE(TheFirstHubHintTapsTheFirstCard()) << "second launch";
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

// The hub's hand is heard as it comes to show the child the first card, and again as it goes.
TEST_F(MapsPlay, TheHubsHintHandIsHeardAsItComesAndAsItGoes) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    SoundHistory::Clear();
    Drive::Wait(8);
    EXPECT_EQ(SoundHistory::Count("HandTap"), 2);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The loudest that this clip was played since the history was cleared; -1 if it was not played.
float LoudestPlayed(std::string_view clip) {
    float loudest = -1;
    for (const PlayedSound& sound : SoundHistory::Played()) {
        if (sound.clip == clip) loudest = std::max(loudest, sound.volume);
    }
    return loudest;
}

// The settings' sound switch silenced the effects that go through the app's sounds, but the hub's hand still sounded
// on every pass and the logo's chime at every start.
TEST_F(MapsPlay, TheSoundSwitchSilencesTheHubsHandAndTheLogo) {
    InAnotherRun([] {
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        Drive::Tap("InfoButton");
        ParentsGate::Solve();
        Drive::Wait(1.5f);
        Drive::Tap("SoundToggle");
        Drive::Wait(0.5f);
        Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
        SoundHistory::Clear();
        Drive::Wait(12);
        // The hand comes twice in that time, as the hub's hint test hears it with the sound on.
        EXPECT_LE(LoudestPlayed("HandTap"), 0) << "the hand is silent";
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
    InAnotherRun([] {
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        EXPECT_EQ(LoudestPlayed("magic"), 0) << "the logo is silent";
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

// A child who touches a card of the hub, its "i", a corner button of the other maps or a game there hears the click
// at once, as on the island map, and also on a card whose theme is still to come and which opens nothing.
TEST_F(MapsPlay, TheButtonsOfTheHubAndOfTheOtherMapsClickWhenTouched) {
    Drive::Start();
    const std::pair<const char*, const char*> presses[] = {
        {"SelectionScene", "Strip/Words"}, {"SelectionScene", "Strip/Alphabet"},
        {"SelectionScene", "InfoButton"},  {"GameRoom", "Back"},
        {"GameRoom", " Holder_Rocket"},    {"AlphabetScene", "GameRoom"},
    };
    for (const auto& [scene, button] : presses) {
        Drive::Open(scene);
        Drive::Wait(1.5f);
        SoundHistory::Clear();
        Drive::Tap(button);
        Drive::Wait(0.1f);
        EXPECT_EQ(SoundHistory::Count("SingleClick"), 1) << scene << ": " << button;
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// How bright the screen is, from 0 to 255: the mean luminance of every eighth pixel.
float Brightness(const Texture& screen) {
    const std::vector<Color32>& pixels = screen.Pixels();
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 8, ++count) {
        sum += 0.2126 * pixels[i].r + 0.7152 * pixels[i].g + 0.0722 * pixels[i].b;
    }
    return count ? static_cast<float>(sum / count) : 0;
}

// From the hub's veil the island map comes in by degrees: the veil lifts onto the map's own cover, of the veil's
// colour, which then clears. A pale-blue cover turned the dark violet screen into a blank pale sheet within two frames
// before the map showed through it.
TEST_F(MapsPlay, TheIslandMapComesInFromTheVeilWithoutAFlash) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Rendering::SetDrawing(true);
    Drive::Tap("PathButton");
    float before = Brightness(*Rendering::CaptureScreen());
    float steepest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Drive::Step();
        const float now = Brightness(*Rendering::CaptureScreen());
        steepest = std::max(steepest, now - before);
        before = now;
    }
    Rendering::SetDrawing(false);
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");
    EXPECT_LT(steepest, 25) << "the most the screen brightened from one frame to the next";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The app runs from its logo to the hub, the map, a game, its win menu and back to the map, whose arrow stands on the
// game opened last and whose counter holds the new stars; a new run of the app opens at the same place.
// The map marks the child's next game with an arrow whose tip points straight down at it. A hand there, beside the
// hint hand that shows how to swipe, put two hands on the map at once, and its fingertip stood beside the game.
TEST_F(MapsPlay, TheNextGameIsMarkedByAnArrowThatPointsStraightDownAtIt) {
    Drive::Start();
    Drive::Open("QuorvaneMap");
    Drive::Wait(2);
    const Ref<IslandsVisualizerBehaviour> islands = FindObjectOfType<IslandsVisualizerBehaviour>();
    ASSERT_TRUE(islands && islands->arrowSceneObject);
    const Ref<MapGameUnitBehaviour> unit = FrontierUnit();
    ASSERT_TRUE(unit);
    std::vector<Vector3> points;
    for (const Ref<MeshRenderer>& renderer : islands->arrowSceneObject->GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->mesh) continue;
        const Matrix4x4& pose = renderer->transform->LocalToWorld();
        for (const Vector3& vertex : renderer->mesh->Vertices()) points.push_back(pose.MultiplyPoint(vertex));
    }
    ASSERT_FALSE(points.empty());
    const auto [left, right] = std::ranges::minmax(points, {}, &Vector3::x);
    const Vector3 tip = std::ranges::min(points, {}, &Vector3::y);
    const float middle = (left.x + right.x) / 2;
    const float width = right.x - left.x;
    EXPECT_LT(std::abs(tip.x - middle), width * 0.05F) << "the tip stands " << tip.x - middle << " beside the middle";
    const Vector3 game = unit->transform->Position();
    EXPECT_LT(std::abs(tip.x - game.x), width * 0.05F) << "the tip stands " << tip.x - game.x << " beside the game";
    EXPECT_GT(tip.y, game.y) << "the arrow stands over the game";
}

// The map follows the finger, so the finger that swipes it from a game's icon is still over the icon when it lifts:
// that swipe moved the map and opened the game as well.
TEST_F(MapsPlay, ASwipeThatStartsOnAGameMovesTheMapAndOpensNothing) {
    Drive::Start();
    FromTheHubToTheMap();
    Drive::Wait(1);
    const Ref<MapGameUnitBehaviour> unit = FrontierUnit();
    ASSERT_TRUE(unit);
    const float before = Camera::Main()->transform->Position().x;
    const Vector2 from = Fingers::ScreenPoint(unit->sceneObject);
    Fingers::Down(from);
    Fingers::Slide({from.x - 0.3f * static_cast<float>(Screen::Width()), from.y}, 0.6f);
    Drive::Wait(0.3f);
    Fingers::Up();
    Drive::Wait(2);
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap") << "the swipe opened a game";
    EXPECT_GT(Camera::Main()->transform->Position().x, before + 100) << "the map did not move with the finger";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

TEST_F(MapsPlay, TheMapFollowsTheChildThroughAGameAndARestart) {
    // Each run is a process of its own, so both start before this one has drawn anything.
    InAnotherRun([] {
        Drive::Start();
        FromTheHubToTheMap();
        const Ref<MapGameUnitBehaviour> first = FrontierUnit();
        ASSERT_TRUE(first) << "the map opens at its arrow";
        const int firstGame = first->minigameGlobalIndex;
        EXPECT_EQ(StarsShown(), "0");

        Drive::Tap(first->sceneObject);
        const std::string asset = QuorvaneSceneUtilities::QuorvaneScenes().at(first->sceneNickName).SceneAssetName;
        Drive::Await("the game to open", [asset] { return Scenes::Active().name == asset; });
        const Drive::Player player = Drive::PlayerOf(asset);
        ASSERT_TRUE(player);
        player();
        Drive::AwaitWinMenu();
        Drive::Tap("HomeButton");
        Drive::AwaitScene("QuorvaneMap");
        Drive::Wait(1);
        const Ref<MapGameUnitBehaviour> next = FrontierUnit();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->minigameGlobalIndex, firstGame) << "the arrow stands on the game opened last";
        EXPECT_EQ(StarsShown(), "3");
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });

    InAnotherRun([] {
        Drive::Start();
        FromTheHubToTheMap();
        const Ref<MapGameUnitBehaviour> again = FrontierUnit();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->minigameGlobalIndex, 0) << "the same place after a restart";
        EXPECT_EQ(StarsShown(), "3");
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
