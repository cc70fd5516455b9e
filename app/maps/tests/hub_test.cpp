/*
 * Tests the hub scene at three depths. The first cases feed tables of inputs to static functions
 * and need no scene; the next ones build a button, a row of captions or the overlay hook by hand;
 * the HubSceneTest cases open the whole scene in the fixture's constructor and drive it with
 * simulated fingers. The scene cases act, step time forward and then read the state of the strip,
 * cards and menus. Touch points come from live objects or are converted through the main camera,
 * so they have to be computed after the stepping that moves those objects.
 */
#include <gtest/gtest.h>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/hub/bootstrap.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/survey/question.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

using Testing::MapsTest;

// The list of the language is used when it has entries, otherwise the one under "default". The
// path button is then put in front and repeats are dropped: {Words, DefaultMainMap, Alphabet,
// Words} becomes {DefaultMainMap, Words, Alphabet}, so a path button listed further down moves to
// the front instead of showing twice.
TEST(HubButtonListTest, TheLanguageOrDefaultListLeadsWithOnePathButton) {
    using enum SceneName;
    struct Case {
        OrderedMap<std::string, std::vector<SceneName>> lists;
        std::string language;
        std::vector<SceneName> expected;
    };
    // In order, the rows cover a language with its own list, a language without one ("de"), a list
    // with a repeat and a misplaced path button, and a language whose list is present but empty.
    // The last must fall back to the default as if it had no entry, or the hub would show the path
    // button alone.
    const std::vector<Case> cases{
        {{{"en", {Words, Alphabet}}, {"default", {Numbers}}}, "en", {DefaultMainMap, Words, Alphabet}},
        {{{"en", {Words}}, {"default", {Numbers, Colors}}}, "de", {DefaultMainMap, Numbers, Colors}},
        {{{"default", {Words, DefaultMainMap, Alphabet, Words}}}, "en", {DefaultMainMap, Words, Alphabet}},
        {{{"en", {}}, {"default", {Shapes}}}, "en", {DefaultMainMap, Shapes}},
    };
    for (const Case& test : cases) {
        SelectionSceneSettings settings;
        settings.ContentSettings.Buttons = test.lists;
        EXPECT_EQ(SelectionSceneBootstrap::GetListOrderButtons(settings, test.language), test.expected)
            << test.language;
    }
}

class ShippedHubListTest : public MapsTest {};

TEST_F(ShippedHubListTest, OnlyEnglishIsOfferedTheGamesOfTheWordFamilies) {
    // These settings come from the remote manager and not from a table in the test, so a change of
    // the shipped lists that offers such games to the wrong language fails here.
    const SelectionSceneSettings shipped = QuorvaneRemoteManager::GetSelectionScenePreferences();
    for (const std::string language : {"en", "es", "ru"}) {
        bool families = false;
        for (SceneName scene : SelectionSceneBootstrap::GetListOrderButtons(shipped, language)) {
            // One scene of this learning type is enough to set the flag for the language, wherever
            // it stands in the list.
            families |= QuorvaneSceneUtilities::GetLearningType(scene) == SceneLearningType::Syllables;
        }
        // The comparison works both ways: English must have at least one such scene, while Spanish
        // and Russian must have none.
        EXPECT_EQ(families, language == "en") << language;
    }
}

TEST(HubLayoutTest, IndentScaleEarsAndBannerFollowTheScreen) {
    // The indent is not a simple threshold. At 1.333 it drops to 280 with a scale of 0.9, while
    // 1.3 and 1.35 on either side both give 350 and 1.1, so 4:3 is matched as a narrow case of its
    // own. The wide indent of 600 holds at 2 and above, with 1.778 still at 350.
    for (const auto& [aspect, indent, scale] : std::vector<std::tuple<float, float, float>>{{1.3f, 350, 1.1f},
                                                                                            {1.333f, 280, 0.9f},
                                                                                            {1.35f, 350, 1.1f},
                                                                                            {1.778f, 350, 1.1f},
                                                                                            {2.f, 600, 1.1f},
                                                                                            {2.17f, 600, 1.1f}}) {
        EXPECT_EQ(SpawnButtonsSelectionScene::IndentFor(aspect), indent) << aspect;
        EXPECT_EQ(SpawnButtonsSelectionScene::ScaleFor(aspect), scale) << aspect;
    }
    // The order runs up and back without repeating the ends. With three kinds the period is 2 * (3
    // - 1) = 4, so place 5 gives kind 1 and place 6 gives kind 2. With one kind that period would
    // be 0, which is why this case has its own expectation below.
    EXPECT_EQ(EarsOrder(3, 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
    EXPECT_EQ(EarsOrder(3, 7), (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
    EXPECT_EQ(EarsOrder(2, 4), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(EarsOrder(1, 3), (std::vector<int>{0, 0, 0})) << "one kind stays in range";
    // The answer does not change steadily with the aspect: with the first argument true, 1.5 and 2
    // refuse the unicorn although 1.778 between them accepts it. With the argument false, all five
    // aspects accept it.
    for (const auto& [aspect, unicorn] : std::vector<std::pair<float, bool>>{
             {1.333f, true}, {1.432f, true}, {1.5f, false}, {1.778f, true}, {2.f, false}}) {
        EXPECT_EQ(AdsBannerAspect::NeedSpawnUnicorn(true, aspect), unicorn) << aspect;
        EXPECT_TRUE(AdsBannerAspect::NeedSpawnUnicorn(false, aspect));
    }
}

class SceneUIButtonTest : public MapsTest {};

TEST_F(SceneUIButtonTest, ItsColliderIsOffWhileItMovesAndOnlyOnOnceShown) {
    const Ref<SceneObject> root = SceneObject::Create("Button");
    // The face is a child of its own because it is what moves between the positions, while the
    // collider sits on the root. The test therefore reads the place from the face and the on or
    // off state from the box.
    const Ref<SceneObject> face = SceneObject::Create("Face", root->transform);
    const Ref<BoxCollider2D> box = root->AddComponent<BoxCollider2D>();
    const Ref<SceneUIButton> button = root->AddComponent<SceneUIButton>();
    button->buttonSceneObject = face;
    button->buttonBoxCollider2D = box;
    // Both offsets have x = 100 and differ by 400 in y. The fields from here to the start position
    // are filled in before AutoSetup, which puts the button into its starting state.
    button->normalOffset = {100, -100};
    button->hideOffset = {100, 300};
    button->buttonAnchor = ButtonAnchor::UpperLeft;
    button->startPositionType = PositionType::Hide;
    button->AutoSetup();
    EXPECT_FALSE(box->Enabled()) << "starts hidden";
    button->ShowButton();
    // The show movement must still be running after 0.1 s and be over after 0.3 s in all. A longer
    // movement in the button would need longer steps here.
    StepSeconds(0.1f);
    EXPECT_FALSE(box->Enabled()) << "moving";
    StepSeconds(0.2f);
    EXPECT_TRUE(box->Enabled());
    EXPECT_EQ(face->transform->LocalPosition(), button->buttonPositions.at(PositionType::Default));
    button->HideButton();
    StepSeconds(0.5f);
    EXPECT_FALSE(box->Enabled());
}

class HubCaptionsTest : public MapsTest {};

TEST_F(HubCaptionsTest, TheCaptionsTakeTheSmallestSizeThatAnyOfThemFitsAt) {
    // The row is spawned inactive so that the adapter can be added and given its list before
    // anything in it wakes. Both labels have the same box and the same limits of 10 to 400, so
    // just the length of the text decides the size that fits.
    const Ref<SceneObject> row = Spawn(R"({"name": "Captions", "active": false, "children": [
        {"name": "Long", "components": [{"type": "TextLabel", "text": "A rather long caption", "fontSize": 400,
            "autoSize": true, "fontSizeMin": 10, "fontSizeMax": 400, "size": [300, 60], "wordWrap": false}]},
        {"name": "Short", "components": [{"type": "TextLabel", "text": "Go", "fontSize": 400,
            "autoSize": true, "fontSizeMin": 10, "fontSizeMax": 400, "size": [300, 60], "wordWrap": false}]}]})");
    const Ref<TextLabel> longer = row->transform->Find("Long")->GetComponent<TextLabel>();
    const Ref<TextLabel> shorter = row->transform->Find("Short")->GetComponent<TextLabel>();
    const Ref<SelectionSceneTextSizeAdapter> adapter = row->AddComponent<SelectionSceneTextSizeAdapter>();
    // The empty entry in the middle stands for a caption that was not assigned. It has to be
    // passed over, and the label after it must still be resized.
    adapter->textComponents = {longer, {}, shorter};
    row->SetActive(true);
    // Read before the stepping, since the adapter afterwards writes this size into both labels and
    // the difference between them is gone.
    const float fitted = longer->ShownFontSize();
    ASSERT_LT(fitted, shorter->ShownFontSize()) << "the long caption needs the smaller size";
    Step(2);
    EXPECT_TRUE(row->GetComponent<TextSizeAdapter>()) << "the survey's adapter does the work";
    for (const Ref<TextLabel>& text : {longer, shorter}) {
        // Automatic sizing has to be off as well, or the short caption would grow back to the
        // larger size that its own box allows.
        EXPECT_FALSE(text->autoSize);
        EXPECT_FLOAT_EQ(text->fontSize, fitted);
    }
}

class HubOverlayTest : public MapsTest {
protected:
    // Counts how often the overlay was asked for through the slot that the test fills.
    int asked = 0;
};

TEST_F(HubOverlayTest, OpeningTheHubMakesSureThatTheOverlayIsThere) {
    // The slot is filled before the scene opens, because the request is made during the opening.
    // The count is checked with "at least", so the hub may ask more than once.
    AppUI::Slot().Controller = [this]() -> IAppUIController& {
        ++asked;
        return overlay;
    };
    OpenScene<SelectionSceneBootstrap>("SelectionScene", std::make_shared<SelectionSceneParameters>(SceneName::Logo));
    EXPECT_GE(asked, 1);
}

/// The hub as the navigator opens it from the logo, on a 4:3 screen.
class HubSceneTest : public MapsTest {
protected:
    // Opening happens in the constructor, so the test bodies start with a hub that is already
    // built, but whose moving parts may still be on their way in.
    HubSceneTest() {
        hub = OpenScene<SelectionSceneBootstrap>("SelectionScene",
                                                 std::make_shared<SelectionSceneParameters>(SceneName::Logo));
    }

    /// A card of a scene that is not built yet, on every screen: the words theme's.
    Ref<ContentUnitBehaviour> FirstCard() const { return Card(SceneName::Words); }
    // Searches the cards in strip order and gives an empty Ref when none stands for the scene, so
    // a caller that is not sure of the card must test the result.
    Ref<ContentUnitBehaviour> Card(SceneName scene) const {
        for (const Ref<ContentUnitBehaviour>& unit : hub->contentManager->contentUnits) {
            if (unit->typeSelectButton == scene) return unit;
        }
        return {};
    }
    static int CountNamed(std::string_view name) {
        int count = 0;
        for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
            // Names are compared by their start, so a name with something added at the end still
            // counts. Objects with a parent are left out, which keeps a child with a similar name
            // from being counted as a second form.
            count += transform->sceneObject->name.starts_with(name) && !transform->Parent();
        }
        return count;
    }

    Ref<SelectionSceneBootstrap> hub;
};

TEST_F(HubSceneTest, TheStripStartsWithThePathCardAndUnbuiltScenesAreComingSoon) {
    const auto& units = hub->contentManager->contentUnits;
    // Asserted first because front() on an empty list is undefined.
    ASSERT_GE(units.size(), 3u);
    EXPECT_EQ(units.front()->typeSelectButton, SceneName::DefaultMainMap);
    EXPECT_EQ(units.front()->ButtonType(), UIButtonType::MainMap);
    for (const Ref<ContentUnitBehaviour>& unit : units) {
        if (unit->typeSelectButton == SceneName::DefaultMainMap) continue;
        // The rule is checked in one direction: a scene that does not exist must be marked as
        // coming soon. Nothing is demanded here of the scenes that do exist.
        if (!CreateButtonsSelectionScene::SceneExists(unit->typeSelectButton)) {
            EXPECT_EQ(unit->ButtonType(), UIButtonType::ComingSoon) << EnumName(unit->typeSelectButton);
        }
    }
    const auto& strip = hub->swiperSelectionScene->GetMoveButtons();
    // Starts at 1 since each button is compared with the one before it. The comparison is strict,
    // so two buttons on the same spot fail too.
    for (std::size_t i = 1; i < strip.size(); ++i) EXPECT_GT(strip[i]->Position().x, strip[i - 1]->Position().x);
}

TEST_F(HubSceneTest, AComingSoonCardHidesNothingAndTheBackKeyOpensOneExitForm) {
    // The first card of a scene that is not built yet.
    Ref<ContentUnitBehaviour> words;
    for (const Ref<ContentUnitBehaviour>& unit : hub->contentManager->contentUnits) {
        // The test for an empty Ref keeps the first match; without it the loop would end with the
        // last such card.
        if (!words && unit->ButtonType() == UIButtonType::ComingSoon) words = unit;
    }
    ASSERT_TRUE(words);
    StepSeconds(1);
    Fingers::Tap(words->sceneObject);
    StepSeconds(0.5f);
    // A card that opens a scene would leave the strip blocked while it does so. Here nothing
    // opens, so the strip must accept swipes and the card must accept another tap.
    EXPECT_FALSE(hub->swiperSelectionScene->isBlock);
    EXPECT_TRUE(words->buttonBoxCollider2D->Enabled());

    Fingers::Back();
    StepSeconds(0.2f);
    EXPECT_EQ(CountNamed("ExitForm"), 1);
    // Called directly while the form from the back key is still open. The two ways in have to
    // share one form, otherwise two would lie on top of each other.
    hub->userInterfaceManager->CreateExitMenu();
    StepSeconds(0.2f);
    EXPECT_EQ(CountNamed("ExitForm"), 1) << "the exit button keeps the one form";
    // With the form open, the same key now belongs to the form. If the hub still handled it as
    // well, a new form could appear as the old one goes.
    Fingers::Back();
    StepSeconds(0.2f);
    EXPECT_EQ(CountNamed("ExitForm"), 0) << "the form's own back key closes it";
}

TEST_F(HubSceneTest, ATapUnderSevenPercentOfTheWidthPressesAndALongerOneSwipes) {
    StepSeconds(3);
    const Ref<ContentUnitBehaviour> card = FirstCard();
    int presses = 0;
    // The counter tells a press from a swipe: it rises when the card reports a click and stays put
    // when the strip takes the gesture.
    card->ButtonClicked.Add(hub.Get(), [&presses](SceneUIButton&, const UIButtonClickEventArgs&) { ++presses; });
    const Vector2 at = Fingers::ScreenPoint(card->sceneObject);
    const float width = static_cast<float>(Camera::Main()->PixelWidth());
    Fingers::Down(at);
    // The limit is a share of the view's width, not a number of pixels. On a view 1000 pixels wide
    // it lies at 70: this move of 60 still presses, while the one of 75 further down swipes.
    Fingers::Move(at + Vector2{0.06f * width, 0});
    Fingers::Up();
    EXPECT_EQ(presses, 1);
    StepSeconds(2);
    // The point is taken again because the first gesture may have shifted the strip, and the old
    // one could miss the card.
    const Vector2 again = Fingers::ScreenPoint(card->sceneObject);
    Fingers::Down(again);
    Fingers::Move(again + Vector2{0.02f * width, 0});
    // Both moves are measured from the press, so the finger ends at 7.5 percent and not at 9.5.
    // The small first move shows that a gesture which begins below the limit can still turn into a
    // swipe.
    Fingers::Move(again + Vector2{0.075f * width, 0});
    Fingers::Up();
    EXPECT_EQ(presses, 1) << "a swipe of the strip";
}

TEST_F(HubSceneTest, ADragMovesTheStripAtOnePointEightTimesAndSnapsToTheGrid) {
    StepSeconds(3);
    SwiperSelectionScene& swiper = *hub->swiperSelectionScene;
    const auto& strip = swiper.GetMoveButtons();
    const float step = swiper.distanceBetweenButtons;
    ASSERT_GT(step, 0);
    const Ref<Camera> camera = Camera::Main();
    // The drag is given in world units and converted to pixels, which makes the expected distance
    // independent of the screen: from 400 to 300 is -100, and 1.8 times that is -180.
    const Vector3 start = camera->WorldToScreenPoint({400, 115, 0});
    const Vector3 left = camera->WorldToScreenPoint({300, 115, 0});
    Fingers::Down(start.XY());
    Fingers::Move(left.XY());
    // Read while the finger is still down, before the release lets the strip snap to a place of
    // the grid.
    EXPECT_NEAR(swiper.targetPositionMove - swiper.positionOnClick, -180, 1);
    Fingers::Up();
    StepSeconds(4);
    const float offset = strip.front()->Position().x - swiper.positionFirstOnStartPointX;
    // std::remainder gives the signed distance to the nearest multiple of the step, so a rest just
    // short of a place counts like one just past it. With a step of 300, an offset of -599 gives
    // 1, where fmod would give -299.
    EXPECT_NEAR(std::remainder(offset, step), 0, 2) << "on a grid place";
    // An offset of 0 is on the grid too, so this shows that the strip really went left.
    EXPECT_LT(offset, 0);

    // Pulled far right, the strip pushes the path card along and gives it back on the way home.
    const float pathX = swiper.mainMap->Position().x;
    Fingers::Down(start.XY());
    // The pull goes over half a second instead of in one jump, so the strip moves under the finger
    // and has time to reach the path card.
    Fingers::Slide(camera->WorldToScreenPoint({1000, 115, 0}).XY(), 0.5f);
    EXPECT_GT(swiper.mainMap->Position().x, pathX);
    Fingers::Up();
    StepSeconds(4);
    EXPECT_NEAR(swiper.mainMap->Position().x, pathX, 1);
}

TEST_F(HubSceneTest, APressOutsideThePathCardsBandMovesNothing) {
    StepSeconds(3);
    SwiperSelectionScene& swiper = *hub->swiperSelectionScene;
    const float first = swiper.GetMoveButtons().front()->Position().x;
    const Ref<Camera> camera = Camera::Main();
    // The drag covers 800 units sideways, far more than the 100 that move the strip in the test
    // above. Just its height differs, y = -600 instead of 115, so the height must be what makes
    // the swiper ignore it.
    Fingers::Drag(camera->WorldToScreenPoint({400, -600, 0}).XY(), camera->WorldToScreenPoint({-400, -600, 0}).XY());
    StepSeconds(2);
    EXPECT_EQ(swiper.GetMoveButtons().front()->Position().x, first);
}

// Two textures are involved. Each card's camera draws once into a texture of the card's own, yet
// the card's materials are masked with the texture of the strip's camera, placed by that camera's
// position and size.
TEST_F(HubSceneTest, EachCardDrawsItsOwnMaskOnceUnsmoothedAndIsMaskedThroughTheStrips) {
    const SelectionSceneUISettings& settings = *hub->sceneUISettings;
    ASSERT_TRUE(settings.SliderRenderTexture && settings.SliderCamera);
    const Vector4 stripView = ContentUnitMaskBehaviour::PosSize(*settings.SliderCamera);
    int cards = 0;
    for (const Ref<ContentUnitBehaviour>& unit : hub->contentManager->contentUnits) {
        const Ref<ContentUnitMaskBehaviour> mask = unit->maskBehaviour;
        // Cards without a mask are passed over, so the count after the loop is needed: without it
        // the test would pass with no card examined.
        if (!mask) continue;
        ++cards;
        const std::string name = EnumName(unit->typeSelectButton);
        const Ref<Camera> camera = mask->maskedCamera;
        ASSERT_TRUE(camera) << name;
        EXPECT_EQ(camera->transform->Parent(), unit->transform) << name;
        EXPECT_EQ(camera->transform->LocalPosition(), Vector3(0, 0, -10)) << name;
        EXPECT_FLOAT_EQ(camera->orthographicSize, mask->maskOrthograficSize) << name;
        EXPECT_EQ(camera->cullingMask, Layers::Mask({"LiveLetterMask"})) << name;
        EXPECT_FALSE(camera->Enabled()) << name << ": it draws only once";
        const std::shared_ptr<RenderTexture> own = camera->targetTexture;
        ASSERT_TRUE(own) << name;
        EXPECT_EQ(own->Size(), settings.RenderTextureSize) << name;
        // A texture that has not been drawn keeps the full unit rectangle as its view, so any
        // other value shows that the camera, by now switched off, did its one drawing.
        EXPECT_NE(own->worldView, (Rect{0, 0, 1, 1})) << name << ": it has drawn";
        EXPECT_FALSE(own->multisampled) << name << ": only its alpha would be read";

        // An empty list would let the loop below pass without looking at a single material.
        ASSERT_FALSE(mask->maskedMaterialsList.empty()) << name;
        for (const std::shared_ptr<Material>& material : mask->maskedMaterialsList) {
            EXPECT_EQ(material->GetTexture("_MaskTex"), settings.SliderRenderTexture) << name;
            EXPECT_EQ(material->GetVector("_PosSize"), stripView) << name;
            EXPECT_TRUE(material->GetShader().Name().ends_with("/Mask"))
                << name << ": " << material->GetShader().Name();
        }
    }
    EXPECT_GE(cards, 3);
}

// The picture of a card's own mask stays only where the card's materials take that texture.
TEST_F(HubSceneTest, ACardKeepsItsOwnMaskPictureOnlyWhereItsMaterialsTakeIt) {
    // Reads the texture back from the renderer and counts the pixels with some alpha, which is the
    // part of a mask picture that matters.
    const auto inked = [](const RenderTexture& texture) {
        return std::ranges::count_if(texture.ReadBack()->Pixels(), [](Color32 pixel) { return pixel.a > 0; });
    };
    const Ref<ContentUnitMaskBehaviour> mask = FirstCard()->maskBehaviour;
    ASSERT_TRUE(mask);
    // The hub's mask shapes lie in the strip's view, not in a card's: one is put in front of the card's camera.
    const int maskLayer = Layers::NameToLayer("LiveLetterMask");
    Ref<MeshRenderer> shape;
    for (const Ref<MeshRenderer>& renderer : FindObjectsOfType<MeshRenderer>()) {
        // Inactive shapes are skipped because they would not be drawn. When several fit, the last
        // one found is used; any of them will do.
        if (renderer->sceneObject->layer == maskLayer && renderer->sceneObject->ActiveInHierarchy()) shape = renderer;
    }
    ASSERT_TRUE(shape);
    const Vector3 card = mask->transform->Position();
    // The card's camera stands 10 units in front of the card, so a shape at the card's own
    // position is in its view. Without the move both pictures could be empty and the zero below
    // would prove nothing.
    shape->transform->SetPosition(card);

    const std::shared_ptr<RenderTexture> throughTheStrip = mask->maskedCamera->targetTexture;
    EXPECT_EQ(throughTheStrip->Size(), hub->sceneUISettings->RenderTextureSize);
    // The material list is emptied so that Initialize fills it again, and the call makes the
    // card's camera draw once more, this time with the shape in view.
    mask->maskedMaterialsList.clear();
    mask->Initialize(hub->sceneUISettings);
    const std::shared_ptr<RenderTexture> again = mask->maskedCamera->targetTexture;
    EXPECT_EQ(inked(*again), 0) << "let go once drawn";

    // With this flag the materials take the card's own texture instead of the strip's, so the
    // picture must now outlive the drawing.
    mask->ignoreSliderSettings = true;
    mask->maskedMaterialsList.clear();
    mask->Initialize(hub->sceneUISettings);
    const std::shared_ptr<RenderTexture> own = mask->maskedCamera->targetTexture;
    ASSERT_NE(own, again);
    // This is the counterpart of the zero above: same card, same shape, and more than 100 inked
    // pixels, so the earlier picture was released and not merely missed.
    EXPECT_GT(inked(*own), 100) << "the same card's picture, kept";
    ASSERT_FALSE(mask->maskedMaterialsList.empty());
    for (const std::shared_ptr<Material>& material : mask->maskedMaterialsList) {
        EXPECT_EQ(material->GetTexture("_MaskTex"), own);
    }
}

TEST_F(HubSceneTest, TheIdleSequencerTakesTurnsAndGivesUpWhenNothingIsVisible) {
    ControllerAnimations& idle = *hub->controllerAnimator;
    hub->backgroundObjectStorage->Unicorn->timeIdleAnimation = 1;
    // Without cards the unicorn is the one element left, which makes the next turn predictable.
    idle.Initialize({});
    ASSERT_EQ(idle.listElements.size(), 1u) << "the unicorn";
    idle.PlayNext();
    EXPECT_FLOAT_EQ(idle.needTimeBetweenAnimation, 4.4f) << "2.4 s and two cycles of 1 s";

    // Cards that stand outside the visible part of the strip are passed over; with none visible the search ends.
    std::vector<Ref<Transform>> cards;
    // Begins at 1 to leave out the path card at the front, and reaches index 3, so at() throws if
    // the hub has fewer than four cards.
    for (std::size_t i = 1; i < 4; ++i) {
        const Ref<ContentUnitBehaviour> unit = hub->contentManager->contentUnits.at(i);
        unit->sceneObject->AddComponent<IdleAnimation>();
        // The borders are set around a million units away, so none of the three cards can count as
        // visible.
        unit->GetComponent<PropertiesButton>()->SetBorder(1e6f, 1e6f + 1);
        cards.push_back(unit->transform);
    }
    idle.listElementsAnimations.clear();
    idle.Initialize(cards);
    Step();
    ASSERT_EQ(idle.listElements.size(), 3u);
    // The 7 is a marker. An element that plays overwrites it with a time of its own, as the 4.4
    // above shows, so finding it unchanged means that no turn was taken. The call must also return
    // at all instead of going round the three cards for good.
    idle.needTimeBetweenAnimation = 7;
    idle.PlayNext();
    EXPECT_EQ(idle.needTimeBetweenAnimation, 7) << "nothing played";
}

TEST_F(HubSceneTest, TheInfoButtonOpensTheParentalGateAndItsCloseBringsTheHubBack) {
    const Ref<SelectionSceneInfoButton> info = hub->userInterfaceManager->infoButton;
    ASSERT_TRUE(info);
    StepSeconds(1);
    const Vector2 at = Fingers::ScreenPoint(info->buttonSceneObject);
    // Screen points count from the bottom left, so being beyond 80 percent in both directions puts
    // the button in the top right corner.
    EXPECT_GT(at.x, Screen::Width() * 0.8f) << "top right";
    EXPECT_GT(at.y, Screen::Height() * 0.8f);
    Fingers::Tap(at);
    StepSeconds(0.5f);
    auto& gate = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService();
    ASSERT_TRUE(gate.view);
    EXPECT_TRUE(hub->swiperSelectionScene->isBlock);
    // The gate is closed without an answer. The strip has to be freed on this way out too, or the
    // hub would stay deaf after a cancelled gate.
    EXPECT_TRUE(gate.CloseUIView());
    StepSeconds(0.5f);
    EXPECT_FALSE(gate.view);
    EXPECT_FALSE(hub->swiperSelectionScene->isBlock);
}

TEST_F(HubSceneTest, TheSettingsBringTheHubBackEachTimeAndLeavingWithThemOpenLeavesNoHandler) {
    const Ref<SettingsMenuManager> settings = QuorvaneMenuManager::SettingsMenu();
    ASSERT_TRUE(settings);
    // Goes the whole way to the settings: tap, gate, right answer. A failed ASSERT returns from
    // this lambda and not from the test, so the lines after a call still run.
    const auto openSettings = [&] {
        Fingers::Tap(hub->userInterfaceManager->infoButton->buttonSceneObject);
        StepSeconds(0.5f);
        auto& gate = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService();
        ASSERT_TRUE(gate.view);
        const auto question =
            gate.view->GetComponent<ToolKit::StandardMenus::ParentalGate::ParentalGateControllerUni>();
        // The question is made up at run time, so the right answer is read from the controller
        // instead of being written into the test.
        question->SelectAnswer(question->_answer);
        StepSeconds(0.5f);
        ASSERT_TRUE(settings->IsActive()) << "the right answer opens the settings";
        EXPECT_TRUE(hub->swiperSelectionScene->isBlock);
    };
    StepSeconds(1);
    // Two rounds, because a handler that is dropped after the first close, or not added again for
    // the second opening, would leave the strip blocked the second time.
    for (int time = 0; time < 2; ++time) {
        openSettings();
        settings->HideMenu();
        StepSeconds(1);
        EXPECT_FALSE(hub->swiperSelectionScene->isBlock) << "closed, time " << time;
    }
    openSettings();
    LoadScene("Elsewhere");
    EXPECT_FALSE(settings->WindowClosed.HasHandlers()) << "the hub took its handler with it";
    // The menu outlives the hub here. Closing it now must not call into the hub that has been
    // left, and the steps after it give late callbacks time to run.
    settings->HideMenu();
    StepSeconds(0.5f);
}

class RussianHubTest : public MapsTest {};

TEST_F(RussianHubTest, TheAlphabetCardShowsTheLettersOfTheChildsOwnAlphabet) {
    for (const auto& [language, letters] : std::vector<std::pair<TolvaneAppUILang, std::string>>{
             {TolvaneAppUILang::ru, "АБВ"}, {TolvaneAppUILang::en, "ABC"}}) {
        // The language is set before the scene opens, as the card gets its letters while the hub
        // is built. Each round opens a new hub, so no card is asked to change its text in place.
        ToolKit::AppState::instance()->SetCurrentLang(language);
        const Ref<SelectionSceneBootstrap> hub = OpenScene<SelectionSceneBootstrap>(
            "SelectionScene", std::make_shared<SelectionSceneParameters>(SceneName::Logo));
        Ref<Transform> card;
        for (const Ref<ContentUnitBehaviour>& unit : hub->contentManager->contentUnits) {
            if (unit->typeSelectButton == SceneName::Alphabet) card = unit->transform;
        }
        ASSERT_TRUE(card);
        const Ref<Transform> label = card->FindDeep("Letters");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetComponent<TextLabel>()->text, letters) << EnumName(language);
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::SelectionScene
