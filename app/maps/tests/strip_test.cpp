/*
 * Checks the strip of labels that selects map elements, by building a flow from plain names and
 * hanging a fresh copy of the strip template on the main camera of a scene. One group of tests
 * sets the view type itself and covers label kinds and states, spacing, taps, locking and
 * dragging. The other keeps the template's settings, fills the strip with real alphabets at
 * several screen sizes and measures the highlight pill against the letters. Both let stepped time
 * pass after building, selecting or dragging, because positions are read only once movement has
 * ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/app.h"
#include "app/core/language/string_data.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/pagination/pagination_bootstrap.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Mechanisms::QuorvanePagination {
namespace {

using Testing::MapsTest;

/// One element a level, as the theme flows have them; the first `learned` levels are done.
GameFlowConstructInformation Flow(const std::vector<std::string>& names, int learned) {
    GameFlowConstructInformation flow;
    for (std::size_t i = 0; i < names.size(); ++i) {
        GameFlowLearningElementInfo element;
        element.ElementName = names[i];
        // Each level holds a single element, so the global index, the level index and the place in
        // `names` are one number. The tests rely on this when they compare a picked index with a
        // position in the label list.
        element.ElementGlobalIndex = static_cast<int>(i);
        element.ParentLevelIndex = static_cast<int>(i);
        // With names a, b, c and `learned` 2, a and b are done and c is not; 0 leaves every level
        // undone.
        element.Learned = static_cast<int>(i) < learned;
        flow.Levels.push_back({static_cast<int>(i), names[i], {element}});
    }
    return flow;
}

class PaginationStripTest : public MapsTest {
protected:
    Ref<PaginationBoostrap> strip;
    // Global indexes in the order of the clicks. Nothing clears the list, so a repeated tap shows
    // up as a second entry.
    std::vector<int> picks;

    Ref<PaginationBoostrap> Make(const GameFlowConstructInformation& flow, PaginationViewType view) {
        // The scene is opened first because the copy is parented to the main camera.
        OpenSceneOnly("ExperimentMap_0");
        const Ref<SceneObject> copy =
            Instantiate(Resources::LoadTemplate("Universal/Strip/Pagination"), Camera::Main()->transform);
        strip = copy->GetComponent<PaginationBoostrap>();
        // The settings are held by pointer, so the view type is changed on a copy of them and not
        // on the object the template copy came with. The new settings are in place before
        // Initialize runs.
        auto settings = std::make_shared<PaginationSettings>(*strip->settings);
        settings->PaginationViewType = view;
        strip->settings = settings;
        strip->Initialize(0, flow);
        // Subscribing after Initialize keeps anything raised while the strip is being built out of
        // `picks`.
        strip->PaginationButtonClicked.Add(
            strip, [this](auto&, const auto& args) { picks.push_back(args.SelectedElementGlobalIndex); });
        StepSeconds(1);
        return strip;
    }
    /// The right end of a label, measured from the strip's middle.
    float RightEnd(const Ref<ElementPagination>& label) const {
        // A label's position and width are in the container's units, so both are scaled before the
        // container's own offset is added. With the container at -500 and scaled by 0.5, a label
        // at 900 that is 100 wide ends at -500 + 950 * 0.5 = -25.
        const Ref<Transform> box = strip->container->transform;
        return box->LocalPosition().x +
               (label->transform->LocalPosition().x + label->Size().x / 2) * box->LocalScale().x;
    }
    // Half the width of the camera's view in world units, which is the x of the right screen edge
    // measured from the camera.
    static float HalfWidth() { return Camera::Main()->orthographicSize * Camera::Main()->Aspect(); }
};

TEST_F(PaginationStripTest, LabelsTakeTheirKindFromTheNameAndTheirStateFromTheirLevel) {
    Make(Flow({"a", "BONUS 123", "123", "sh"}, 2), PaginationViewType::AllElementsAtScreen);
    const auto& labels = strip->LearningElements();
    ASSERT_EQ(labels.size(), 4u);
    // "BONUS 123" contains digits and still counts as a bonus, while a name of digits alone is a
    // number. "sh" shows that a letter element may have more than one character.
    const std::vector<ElementType> kinds{ElementType::Letter, ElementType::Bonus, ElementType::Number,
                                         ElementType::Letter};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->GetElementType(), kinds[i]) << labels[i]->Name();
        EXPECT_EQ(labels[i]->DefaultState(), i < 2 ? ElementState::Learned : ElementState::UnLearned) << i;
        EXPECT_EQ(labels[i]->GlobalIndex(), static_cast<int>(i));
    }
    EXPECT_TRUE(labels.front()->IsFirst());
    EXPECT_TRUE(labels.back()->IsLast());
    // Level 0 is learned, so its default state is Learned while its current state is Active:
    // selection changes the current state and leaves the default alone.
    EXPECT_EQ(labels[0]->CurrentState(), ElementState::Active) << "the selected one";
}

TEST_F(PaginationStripTest, FittedLabelsSpreadByAtMostTheLargestGapOrShrinkToTheRightMargin) {
    Make(Flow({"a", "b", "c"}, 0), PaginationViewType::AllElementsAtScreen);
    const auto& few = strip->LearningElements();
    for (std::size_t i = 1; i < few.size(); ++i) {
        // The clear space between two neighbours is the distance of their middles less half of
        // each width. Middles 200 apart with widths of 80 and 100 leave 200 - 90 = 110.
        const float gap = few[i]->transform->LocalPosition().x - few[i - 1]->transform->LocalPosition().x -
                          (few[i]->Size().x + few[i - 1]->Size().x) / 2;
        EXPECT_GT(gap, 0);
        EXPECT_LE(gap, strip->settings->MaxOffset + 0.01f);
    }
    EXPECT_FLOAT_EQ(strip->container->transform->LocalScale().x, 1);

    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) many.push_back("ab" + std::to_string(i));
    // This replaces `strip`; `few` belongs to the first one and is not read past this point.
    Make(Flow(many, 0), PaginationViewType::AllElementsAtScreen);
    EXPECT_LT(strip->container->transform->LocalScale().x, 1);
    // The first label stands by its middle at the left margin, so the row ends short of the right one by half of it.
    const float margin = HalfWidth() - strip->settings->RightSideOffset;
    const float firstHalf =
        strip->LearningElements().front()->Size().x / 2 * strip->container->transform->LocalScale().x;
    EXPECT_NEAR(RightEnd(strip->LearningElements().back()), margin - firstHalf, 0.5f);
}

TEST_F(PaginationStripTest, ATapPicksItsElementUnlessTheMapHasLockedTheStrip) {
    Make(Flow({"a", "b", "c"}, 0), PaginationViewType::AllElementsAtScreen);
    const Ref<ElementPagination> c = strip->LearningElements()[2];
    Fingers::Tap(c->sceneObject);
    EXPECT_EQ(picks, std::vector<int>{2});
    // The pick is reported at once, but the states and the pill's place are checked only after a
    // second.
    StepSeconds(1);
    EXPECT_EQ(c->CurrentState(), ElementState::Active);
    // No level of this flow is learned, so a label that loses the selection falls back to
    // UnLearned.
    EXPECT_EQ(strip->LearningElements()[0]->CurrentState(), ElementState::UnLearned);
    EXPECT_NEAR(strip->holder->transform->LocalPosition().x, c->transform->LocalPosition().x, 0.01f);
    Fingers::Tap(c->sceneObject);
    EXPECT_EQ(picks, (std::vector<int>{2, 2})) << "again, with the highlight still";
    // The lock is tested on a label that is not selected, so an unchanged `picks` can only mean
    // that the tap was ignored.
    strip->SetIsLockPagination(true);
    Fingers::Tap(strip->LearningElements()[1]->sceneObject);
    EXPECT_EQ(picks, (std::vector<int>{2, 2}));
}

TEST_F(PaginationStripTest, AWideStripIsDraggedOnlyFromTheBottomOfTheScreen) {
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("ab" + std::to_string(i));
    Make(Flow(many, 0), PaginationViewType::NotAllElementsAtScreen);
    const Ref<Transform> box = strip->container->transform;
    const float start = box->LocalPosition().x;
    Fingers::Drag({900, 300}, {300, 300}, 0.3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, start) << "above the bottom tenth";
    // At two world units a pixel, this drag of 600 pixels spans 1200 units. The check asks for
    // just over 300, since the container may not pass EndContainerPosX, its furthest position to
    // the left.
    Fingers::Drag({900, 30}, {300, 30}, 0.3f);
    StepSeconds(1);
    EXPECT_LT(box->LocalPosition().x, start - 300);
    EXPECT_GE(box->LocalPosition().x, strip->input->EndContainerPosX());
    const float dragged = box->LocalPosition().x;
    // Five pixels are ten world units here, short of the least drag: nothing moves, and no inertia follows.
    Fingers::Drag({600, 30}, {595, 30}, 0.2f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, dragged);
    EXPECT_FALSE(strip->input->IsDrag());
}

// Half the content's width is as far as a strip of short labels needs to go; one of many words, as a language writes
// them, went no further, and its last labels stayed beyond the right edge however far the child dragged.
TEST_F(PaginationStripTest, AWideStripIsDraggedUntilItsLastLabelIsInView) {
    for (const int count : {20, 40}) {
        std::vector<std::string> many;
        for (int i = 0; i < count; ++i) many.push_back("word" + std::to_string(i));
        Make(Flow(many, 0), PaginationViewType::NotAllElementsAtScreen);
        // One long drag for each label is far more than the row needs, so the strip ends against
        // its limit and not merely where the last drag left it.
        for (int drag = 0; drag < count; ++drag) {
            Fingers::Drag({1000, 30}, {200, 30}, 0.3f);
            StepSeconds(0.5f);
        }
        StepSeconds(1);
        const Ref<ElementPagination>& last = strip->LearningElements().back();
        EXPECT_LE(RightEnd(last), HalfWidth()) << count << " labels: the last one ends beyond the right edge";
        // The other side of the limit: the strip must not run on until the last label leaves by
        // the left edge. The width is subtracted unscaled, which gives the label's left end while
        // the container's scale is 1.
        EXPECT_GE(RightEnd(last) - last->Size().x, -HalfWidth()) << count << " labels";
    }
}

/// The strip of a language's alphabet on a screen of a chosen size.
class AlphabetStrip : public MapsTest {
protected:
    AlphabetStrip(int width, int height) : MapsTest(width, height) {}

    // Gives an empty reference when the language has no letters, so callers assert the result
    // before using it. Unlike the other fixture's Make, it leaves the settings as the template has
    // them.
    Ref<PaginationBoostrap> Make(const std::string& language) {
        const std::vector<std::string>* letters = App::StringData().LettersLanguage.GetDataFor(language);
        if (!letters) return {};
        OpenSceneOnly("ExperimentMap_0");
        const Ref<SceneObject> copy =
            Instantiate(Resources::LoadTemplate("Universal/Strip/Pagination"), Camera::Main()->transform);
        const Ref<PaginationBoostrap> strip = copy->GetComponent<PaginationBoostrap>();
        strip->Initialize(0, Flow(*letters, 0));
        StepSeconds(1);
        return strip;
    }
    /// The chosen pill, once it has come to rest under that label.
    static Bounds PillUnder(const Ref<PaginationBoostrap>& strip, std::size_t label) {
        // Selects by index without a tap, then waits, since bounds taken while the pill is still
        // moving would belong to no label.
        strip->ChangePaginationState(static_cast<int>(label));
        StepSeconds(1);
        return strip->holder->GetComponent<MeshRenderer>()->WorldBounds();
    }
    // Bounds of the drawn text, not the label's own Size, because the question is whether the pill
    // covers visible letters.
    static Bounds Glyphs(const Ref<ElementPagination>& label) {
        return label->GetComponentInChildren<TextLabel>()->WorldBounds();
    }
};

class AlphabetStripTest : public AlphabetStrip, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the screen size can be
    // passed to the base class here.
    AlphabetStripTest() : AlphabetStrip(GetParam().first, GetParam().second) {}
};

// With 33 letters the strip is fitted edge to edge at 4:3 and close at 16:9, and the pill, drawn wider than its label,
// lay over the letters on each side of the chosen one.
TEST_P(AlphabetStripTest, TheChosenPillKeepsOffTheLettersBesideIt) {
    for (const std::string language : {"en", "es", "ru"}) {
        const Ref<PaginationBoostrap> strip = Make(language);
        ASSERT_TRUE(strip) << language;
        const auto& labels = strip->LearningElements();
        ASSERT_GE(labels.size(), 26u) << language;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Bounds pill = PillUnder(strip, i);
            const std::string at = language + " " + labels[i]->Name();
            // An empty text box would satisfy the checks below without proving anything, so the
            // letter must first have some width.
            EXPECT_LT(Glyphs(labels[i]).Min().x, Glyphs(labels[i]).Max().x) << at;
            EXPECT_TRUE(pill.Min().x < Glyphs(labels[i]).Min().x && pill.Max().x > Glyphs(labels[i]).Max().x)
                << at << ": the letter stands on its pill";
            // The end labels have a neighbour on one side only. The pill may touch a neighbour's
            // text but not cross it, whereas its own letter must lie strictly inside.
            if (i > 0)
                EXPECT_GE(pill.Min().x, Glyphs(labels[i - 1]).Max().x) << at << " over " << labels[i - 1]->Name();
            if (i + 1 < labels.size())
                EXPECT_LE(pill.Max().x, Glyphs(labels[i + 1]).Min().x) << at << " over " << labels[i + 1]->Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AlphabetStripTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

struct RoomyStrip {
    std::string language;
    int width, height;
};

class RoomyAlphabetStripTest : public AlphabetStrip, public testing::WithParamInterface<RoomyStrip> {
protected:
    RoomyAlphabetStripTest() : AlphabetStrip(GetParam().width, GetParam().height) {}
};

// Where the letters stand apart, as English and Spanish do at 16:9 and wider and Russian on the widest screen, each
// pill keeps the full width drawn for its label.
TEST_P(RoomyAlphabetStripTest, EachPillKeepsTheFullWidthDrawnForItsLabel) {
    const Ref<PaginationBoostrap> strip = Make(GetParam().language);
    ASSERT_TRUE(strip);
    // `mesh` serves as the gauge for the pill's width. Its ratio to the drawn pill is taken once,
    // with the strip at rest after Make, and then applied to every label.
    const Ref<HolderPagination> holder = strip->holder;
    ASSERT_TRUE(holder->mesh);
    // The pill's drawn width for each unit of its gauge's.
    const float drawnPerGauge =
        holder->GetComponent<MeshRenderer>()->WorldBounds().Size().x / holder->mesh->WorldBounds().Size().x;
    const float scale = strip->container->transform->LocalScale().x;
    const auto& labels = strip->LearningElements();
    ASSERT_GE(labels.size(), 26u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Bounds pill = PillUnder(strip, i);
        // The label's width is in container units and is scaled to match the pill's world bounds.
        // With a ratio of 1.5 and a scale of 0.8, a label 60 wide calls for a pill of 1.5 * 60 *
        // 0.8 = 72; a pill narrowed to spare its neighbours would fall short of that.
        EXPECT_NEAR(pill.Size().x, drawnPerGauge * labels[i]->Size().x * scale, 0.5f) << labels[i]->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomyAlphabetStripTest,
                         testing::Values(RoomyStrip{"en", 1280, 720}, RoomyStrip{"es", 1280, 720},
                                         RoomyStrip{"en", 2340, 1080}, RoomyStrip{"es", 2340, 1080},
                                         RoomyStrip{"ru", 2340, 1080}),
                         [](const auto& info) {
                             // Gives names such as ru_2340x1080, built only from the letters,
                             // digits and underscores that GoogleTest accepts in a test name.
                             return info.param.language + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace Zelk::Quorvane::Mechanisms::QuorvanePagination
