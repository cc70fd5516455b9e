/*
 * Tests the services of the boxes game one at a time, without playing it: reading a name into
 * letters and syllables, laying out the row of boxes, finding points off the screen, grouping
 * parts, queueing animations, preparing box assets and scaling a character. The fixture registers
 * the types and supplies a few made-up names; tests that depend on the view add their own main
 * camera. Expected values are mostly plain numbers that follow from the camera size and the letter
 * counts. Several services write to shared state, such as the main camera or the random points, so
 * the order of calls matters.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/module.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/random_service.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/character_setup.h"
#include "games/boxes/module.h"
#include "games/boxes/services.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

/// A game launched on a character.
struct Launch final : MinigameSceneParameters {
    // Only the character matters to these tests; the scene, the name and the launch source are
    // fixed.
    explicit Launch(std::string character)
        : MinigameSceneParameters(SceneName::Boxes, "Boxes", QuorvaneSceneLaunchSource::None) {
        Character = std::move(character);
    }
};

class BoxesServicesTest : public Testing::CoreTest {
protected:
    BoxesServicesTest() {
        World::RegisterTypes();
        RegisterTypes();
        App::SetStringData(std::make_shared<StringData>());
        CharacterDataCollection characters;
        // In the spelling an underscore parts the pieces, and a space or a dash is a piece of its
        // own. CAT has no underscore and so is a single syllable.
        characters["CAT"] = {.Name = "CAT", .EnglishName = "CAT", .LegacySpelling = "CAT", .Phonics = {{"CAT", "CAT"}}};
        // A name of two words, the second hyphenated: the dash stands after a space.
        characters["ABC"] = {.Name = "A B-C",
                             .EnglishName = "ABC",
                             .LegacySpelling = "A_ _B_-_C",
                             .Phonics = {{"A", "A"}, {"B", "B"}, {"C", "C"}}};
        characters["X-RAY FISH"] = {.Name = "X-RAY FISH",
                                    .EnglishName = "X-RAY FISH",
                                    .LegacySpelling = "X_-_RAY_ _FISH",
                                    .Phonics = {{"X", "X"}, {"RAY", "RAY"}, {"FISH", "FISH"}}};
        // The key is the English name while the name itself is Cyrillic, so a test can tell
        // whether letters come from the key or from the name.
        characters["TURTLE"] = {.Name = "ЧЕРЕПАХА",
                                .EnglishName = "TURTLE",
                                .LegacySpelling = "ЧЕ_РЕ_ПА_ХА",
                                .Phonics = {{"ЧЕ", "ЧЕ"}, {"РЕ", "РЕ"}, {"ПА", "ПА"}, {"ХА", "ХА"}}};
        App::SetCharacterData(std::make_shared<CharacterDataStorage>(characters));
    }

    static Ref<Camera> AddCamera(float size, float aspect) {
        // The size is half the height of the view and the width follows from the aspect: 540 at
        // 960/540 reaches from -960 to 960 across.
        const Ref<Camera> camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        // The tag makes this the camera that Camera::Main finds, which the tests use later to
        // change the aspect.
        camera->sceneObject->tag = "MainCamera";
        camera->orthographicSize = size;
        camera->SetAspect(aspect);
        return camera;
    }

    static std::vector<float> Xs(const std::vector<Vector3>& positions) {
        std::vector<float> xs;
        for (const Vector3 position : positions) xs.push_back(position.x);
        return xs;
    }
};

TEST_F(BoxesServicesTest, TheNameGivesItsLettersSyllablesSpacesAndDashesAndEachDashLinksToTheSyllableBeforeIt) {
    const CharacterNameService names;
    EXPECT_THAT(names.GetCurrentLetters("X-RAY FISH"), ElementsAre("X", "R", "A", "Y", "F", "I", "S", "H"));
    EXPECT_THAT(names.GetCleanSyllablesOfName("X-RAY FISH"), ElementsAre("X", "RAY", "FISH"));
    // The result holds dashes as well as spaces, each given as the number of the syllable that
    // follows. The pieces are X, dash, RAY, space, FISH: the dash is at 1, and the space at 3 less
    // the one separator before it is 2.
    EXPECT_THAT(names.GetSpacesIndexesForName("X-RAY FISH"), ElementsAre(1, 2));
    EXPECT_THAT(names.GetDashesPositionsForName("X-RAY FISH").first, ElementsAre(1));
    EXPECT_THAT(names.GetSpacesIndexesForName("CAT"), testing::IsEmpty());
    EXPECT_THAT(names.GetDashesPositionsForName("CAT").first, testing::IsEmpty());
    // The space before the dash is discounted too, so the dash stands before the third syllable, after the second.
    EXPECT_THAT(names.GetSpacesIndexesForName("ABC"), ElementsAre(1, 2));
    // The pieces are A, space, B, dash, C. The dash is at 3, and taking off the space before it
    // gives 2.
    const auto [dashes, texts] = names.GetDashesPositionsForName("ABC");
    EXPECT_THAT(dashes, ElementsAre(2));
    EXPECT_THAT(texts, ElementsAre("-"));

    // A main camera must exist before a BoxCreateService is made, because the box size that the
    // service starts with depends on the view.
    AddCamera(768, 16.f / 9);
    const BoxCreateService russian(std::make_shared<Launch>("TURTLE"));
    EXPECT_EQ(russian.CurrentCharacterName(), "TURTLE");
    // The key TURTLE picks the entry, but its eight letters come from the Cyrillic name.
    EXPECT_THAT(russian.CurrentLetters(), ElementsAre("Ч", "Е", "Р", "Е", "П", "А", "Х", "А")) << "in its own language";
}

TEST_F(BoxesServicesTest, TheRowOfBoxesIsCentredSizedByTheScreenAndTheWordAndSpacedAtItsWords) {
    AddCamera(768, 16.f / 9);
    BoxCreateService cat(std::make_shared<Launch>("CAT"));
    EXPECT_NEAR(cat.BoxSizeMultiplier, 0.9723f, 1e-3f);
    const std::vector<Vector3> row = cat.GetBoxesPositions({"C", "A", "T"}, {});
    // Three boxes of one letter each stand 545 apart, with the middle one at 0, so the row is
    // centred.
    EXPECT_THAT(Xs(row), Pointwise(FloatNear(0.5f), {-545.f, 0.f, 545.f}));
    EXPECT_NEAR(row[0].y, -481.2f, 0.1f);
    EXPECT_EQ(row[0].z, -1000);
    EXPECT_THAT(Xs(BoxCreateService(std::make_shared<Launch>("CAT")).GetBoxesPositions({"CAT"}, {})), ElementsAre(0.f));

    Camera::Main()->SetAspect(2);
    // A new service is made after the aspect has changed, since the multiplier is already set when
    // the constructor returns.
    BoxCreateService spaced(std::make_shared<Launch>("CAT"));
    EXPECT_NEAR(spaced.BoxSizeMultiplier, 1.039f, 1e-3f);
    // The 1 asks for a word gap before the second box. The two then stand 792.4 apart, and the row
    // is still centred because half of the gap goes to each side.
    EXPECT_THAT(Xs(spaced.GetBoxesPositions({"A", "B"}, {1})), Pointwise(FloatNear(0.5f), {-396.2f, 396.2f}));

    // Longer words shrink the boxes: six letters by 0.9, nine by 0.74.
    for (const auto& [syllables, factor] : {std::pair{std::vector<std::string>{"ABC", "DEF"}, 0.9f},
                                            std::pair{std::vector<std::string>{"ABC", "DEF", "GHI"}, 0.74f}}) {
        // GetBoxesPositions changes the multiplier of the service it is called on, so each word
        // gets a fresh service and is compared with its own starting value.
        BoxCreateService word(std::make_shared<Launch>("CAT"));
        const float before = word.BoxSizeMultiplier;
        word.GetBoxesPositions(syllables, {});
        EXPECT_NEAR(word.BoxSizeMultiplier, before * factor, 1e-4f);
    }
    EXPECT_FLOAT_EQ(BoxCreateService::CalculateSizeOfBoxes(2.3f), 0);
    EXPECT_NEAR(BoxCreateService::CalculateSizeOfBoxes(1.2f), 0.24f, 1e-5f);

    // The figures of the row go to the debug level only: nothing is wrong.
    std::vector<LogType> types;
    const SubscriptionId subscription =
        Log::MessageReceived().Add(Owner::RunLong(), [&](const std::string& message, const std::string&, LogType type) {
            // Other messages may pass through the log at the same time, so only those about the
            // row are collected.
            if (message.starts_with("pos: ")) types.push_back(type);
        });
    BoxCreateService(std::make_shared<Launch>("CAT")).GetBoxesPositions({"CAT"}, {});
    // The handler writes to a local variable by reference, so it has to be removed before that
    // variable goes out of scope.
    Log::MessageReceived().Remove(subscription);
    EXPECT_THAT(types, ElementsAre(LogType::Log));

    // A wide phone of aspect 2.165 whose row sits low sees more.
    Camera::Main()->SetAspect(2.165f);
    BoxCreateService low(std::make_shared<Launch>("CAT"));
    // Laying out the row can also change the main camera: here its size goes from 768 to 795,
    // which a caller has to expect.
    low.GetBoxesPositions({"ABCDEFGHIJ"}, {});
    EXPECT_EQ(Camera::Main()->orthographicSize, 795);
}

TEST_F(BoxesServicesTest, OffScreenPointsLieBeyondTheEdgesAndTheNearestOneOfTheMiddleIsStraightUp) {
    AddCamera(540, 960.f / 540);
    PositionsService positions;
    // The points are kept by name in a random service shared by everyone, so old ones are cleared
    // before those for this camera are generated.
    positions.ClearDataForPosOutOfScreen();
    positions.GeneratePositionsOutOfScreen();
    std::set<std::pair<float, float>> left;
    std::set<std::pair<float, float>> upper;
    // The draws are random, so 40 of them are collected to see all four left and all five upper
    // points. Rounding keeps tiny float differences from showing up as extra points.
    for (int i = 0; i < 40; ++i) {
        const Vector2 l = RandomService<Vector2>::GetRandomObject("leftScreenPos");
        left.insert({std::round(l.x), std::round(l.y)});
        const Vector2 u = RandomService<Vector2>::GetRandomObject("upperScreenPos");
        upper.insert({std::round(u.x), std::round(u.y)});
    }
    // The left points lie 170 beyond the edge at -960, from the middle down to half of the lower
    // half in steps of 90. The upper points lie 30 above the edge at 540, in steps of 160.
    EXPECT_THAT(left, ElementsAre(std::pair{-1130.f, -270.f}, std::pair{-1130.f, -180.f}, std::pair{-1130.f, -90.f},
                                  std::pair{-1130.f, 0.f}));
    EXPECT_THAT(upper, ElementsAre(std::pair{-320.f, 570.f}, std::pair{-160.f, 570.f}, std::pair{0.f, 570.f},
                                   std::pair{160.f, 570.f}, std::pair{320.f, 570.f}));
    for (int i = 0; i < 10; ++i) {
        const auto [from, to] = positions.GetPairPointsOutOfScreenByHorizontal();
        // The product is negative only if the two x values have opposite signs, and it does not
        // matter which side comes first.
        EXPECT_LT(from.x * to.x, 0) << "one left and one right";
    }
    // Exactly on either edge there is no inversion, while one unit inside gives 100.
    EXPECT_EQ(positions.UpperInversion({960, 0, 0}), 0);
    EXPECT_EQ(positions.UpperInversion({-960, 0, 0}), 0);
    EXPECT_EQ(positions.UpperInversion({959, 0, 0}), 100);

    // Half the height is 6 and half the width is 8, so the diagonal is the root of 36 + 64, which
    // is 10.
    positions.ResetScreenParams(6, 8.f / 6);
    EXPECT_FLOAT_EQ(positions.Diagonal(), 10);
    // The point keeps its direction and moves out to the diagonal: (3, 4) has length 5, so it is
    // doubled.
    EXPECT_EQ(positions.GetPositionOutOfScreenNearest({3, 4}), Vector2(6, 8));
    // From the very middle there is no direction; the letter still leaves the screen, and never by NaN.
    EXPECT_EQ(positions.GetPositionOutOfScreenNearest({0, 0}), Vector2(0, 10));

    // The widths add up to 330, so the row starts at -165 and the centres are -165 + 55 = -110 and
    // -165 + 110 + 110 = 55.
    EXPECT_THAT(PositionsService::JoinedXs({110, 220}, std::nullopt), ElementsAre(-110.f, 55.f));
    // The space adds 100 before the second item. The total is 430, the start is -215, and the
    // centres are -160 and 105.
    EXPECT_THAT(PositionsService::JoinedXs({110, 220}, std::vector<int>{1}), ElementsAre(-160.f, 105.f));
    // An empty list of spaces must give the same row as no list at all.
    EXPECT_THAT(PositionsService::JoinedXs({110, 220}, std::vector<int>{}), ElementsAre(-110.f, 55.f));
}

TEST_F(BoxesServicesTest, PartsGoLargestFirstIntoOneGroupPerSyllable) {
    using Groups = std::vector<std::vector<int>>;
    // The numbers are places in the list sorted by size. The first groups take the extra parts
    // when the division leaves a remainder.
    EXPECT_EQ(CharactersService::Groups(5, 2), (Groups{{0, 1, 2}, {3, 4}}));
    EXPECT_EQ(CharactersService::Groups(4, 3), (Groups{{0, 1}, {2}, {3}}));
    // A syllable may get no part, but its empty group is still there, so the number of a group
    // stays that of its syllable.
    EXPECT_EQ(CharactersService::Groups(2, 3), (Groups{{0}, {}, {1}}));
    EXPECT_EQ(CharactersService::Groups(5, 1), (Groups{{0, 1, 2, 3, 4}}));
    EXPECT_EQ(CharactersService::Groups(1, 2), (Groups{{}, {0}})) << "the only part is also the last";

    // By size, equal ones keep their order, into groups named by their index; the container then hides.
    const Ref<SceneObject> container = SceneObject::Create("DETAILS");
    for (const auto& [name, size] :
         {std::pair{"SMALL", 10.f}, std::pair{"BIG", 90.f}, std::pair{"MID_1", 40.f}, std::pair{"MID_2", 40.f}}) {
        const Ref<SceneObject> part = SceneObject::Create(name, container->transform);
        // The size doubles as the x position, which later shows that a part moved into a group has
        // kept its place.
        part->transform->SetLocalPosition({size, 1, 0});
        part->AddComponent<MeshRenderer>()->OwnMesh()->SetBounds({{}, {size, size, 0}});
    }
    CharactersService().GroupOfDetails({"A", "B"}, container->transform);
    ASSERT_EQ(container->transform->ChildCount(), 2);
    const auto names = [&](int group) {
        std::vector<std::string> list;
        const Ref<Transform> holder = container->transform->GetChild(group);
        for (int i = 0; i < holder->ChildCount(); ++i) list.push_back(holder->GetChild(i)->sceneObject->name);
        return list;
    };
    EXPECT_EQ(container->transform->GetChild(1)->sceneObject->name, "1");
    // The parts are made with the smallest first, so this order can only come from sorting. The
    // two of size 40 fall into different groups, the earlier one first.
    EXPECT_THAT(names(0), ElementsAre("BIG", "MID_1"));
    EXPECT_THAT(names(1), ElementsAre("MID_2", "SMALL"));
    EXPECT_EQ(container->transform->GetChild(0)->GetChild(0)->LocalPosition(), Vector3(90, 1, 0)) << "kept";
    EXPECT_FALSE(container->ActiveSelf());
}

TEST_F(BoxesServicesTest, TheRecipesQueueTheLettersMovesAndTheFinalWaitsByName) {
    const AnimationService service;
    // The queue is taken by value, so popping empties only the copy. That is why the tests set
    // their own queue back to empty before the next recipe.
    const auto items = [](AnimationService::Queue queue) {
        std::vector<std::tuple<std::string, WrapMode, float, int>> list;
        for (; !queue.empty(); queue.pop()) {
            const AnimationQueue& item = queue.front();
            // An item without a value is shown as 99, a number that none of the recipes here uses.
            list.emplace_back(item.name, item.mode, item.delay, item.value.value_or(99));
        }
        return list;
    };
    using Item = std::tuple<std::string, WrapMode, float, int>;
    AnimationService::Queue queue;
    service.AddJump(queue);
    EXPECT_THAT(items(queue),
                ElementsAre(Item{"APPEARANCE", WrapMode::Once, 0, 1}, Item{"JUMP_START", WrapMode::Once, 0.2f, 99},
                            Item{"JUMP_END", WrapMode::Once, 0.3f, 99}));
    queue = {};
    // The pair 5, 5 gives the value -2 and 1, 5 gives 2, so the two ends of five lie evenly about
    // 0.
    service.AddRunLoop(queue, 5, 5);
    service.AddRunLoop(queue, 1, 5);
    service.AddLetterPronounceReaction(queue);
    service.AddTappedReaction(queue);
    EXPECT_THAT(items(queue),
                ElementsAre(Item{"MOVING", WrapMode::Loop, 0, -2}, Item{"MOVING", WrapMode::Loop, 0, 2},
                            Item{"APPEARANCE", WrapMode::Loop, 0.5f, 3}, Item{"APPEARANCE", WrapMode::Loop, 0, 2},
                            Item{"MOVING", WrapMode::Default, 0, 0}, Item{"GIGGLES", WrapMode::Loop, 0, 99}));
    queue = {};
    service.AddLookFromSide(queue, sideKey::upperScreenPos, 0, -1);
    // For the upper side the third argument chooses the animation: 0 still gives UR and anything
    // just above it gives UL.
    service.AddLookFromSide(queue, sideKey::upperScreenPos, 0.01f, 1);
    service.AddLookFromSide(queue, sideKey::leftScreenPos, 0, 1);
    // A side that is not known adds nothing: four calls leave three items in the queue.
    service.AddLookFromSide(queue, static_cast<sideKey>(7), 0, 1);
    EXPECT_THAT(items(queue),
                ElementsAre(Item{"PICABOO_UR", WrapMode::Default, 0, -1}, Item{"PICABOO_UL", WrapMode::Default, 0, 1},
                            Item{"PICABOO_L", WrapMode::Default, 0, 1}));

    for (const auto& [name, seconds] :
         {std::pair{"JAGUAR", 6.7f}, std::pair{"jaguar", 12.7f}, std::pair{"NEST", 8.f}, std::pair{"APPLES", 7.f},
          std::pair{"FOX", 6.f}, std::pair{"GIRAFFE", 8.f}, std::pair{"PULCINO", 5.f}, std::pair{"FOXES", 12.7f}}) {
        EXPECT_FLOAT_EQ(AnimationService::GetTimeOutByCharacter(name), seconds) << name;
    }
}

TEST_F(BoxesServicesTest, ABoxKeepsOneColourAndOnePatternGrowsByATilePerLetterAndPullsOutItsSlots) {
    const Ref<SceneObject> box = SceneObjectFactory().Instantiate(BoxCreateService::BoxPath);
    ASSERT_TRUE(box);
    const BoxesAssetsPreparer preparer;
    preparer.PrepareAsset(box, BoxesMarker::Pink, 3);
    // The list is taken after the box has been prepared, so the counts below describe what is left
    // and what was added.
    const std::vector<Ref<SceneObject>> all = AssetPreparerTools().GetHierarchy(box);
    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(
            all, [&](const Ref<SceneObject>& o) { return o && o->name.find(text) != std::string::npos; });
    };
    int variants = 0;
    // Which of the six patterns stays is not fixed, so the test counts how many are still present
    // instead of naming one.
    for (int v = 1; v <= 6; ++v) variants += count("PAT" + std::to_string(v)) > 0;
    EXPECT_EQ(variants, 1) << "one pattern";
    EXPECT_EQ(count("BOW") + count("LENTA"), 0) << "no bows or ribbons";
    EXPECT_GT(count("PINK"), 0);
    EXPECT_EQ(count("BLUE") + count("GREEN") + count("VIOLET"), 0);
    EXPECT_EQ(count("BOX_TILE_PATTERN"), 3) << "the tile and one more for each further letter";
    EXPECT_EQ(count("CAP_TILE_PATTERN"), 3);
    const Ref<SceneObject> shadow = ToolKit::SceneObjectExtensions::FindChild(box, "TEN_SCALER");
    EXPECT_FLOAT_EQ(shadow->transform->LocalScale().x, 0.9f);
    for (const Ref<SceneObject>& o : all) {
        // The text PAT is also found in PATTERN, so the tiles have their colour checked too.
        // Objects without a renderer have no colour to check.
        if (!o || o->name.find("PAT") == std::string::npos || !o->GetComponent<MeshRenderer>()) continue;
        EXPECT_EQ(o->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(),
                  BoxesAssetsPreparer::PatternColor(BoxesMarker::Pink))
            << o->name;
    }

    const Ref<SceneObject> body = ToolKit::SceneObjectExtensions::FindChild(box, "BOX_PARENT");
    const Ref<SceneObject> mark = preparer.PullOutMarkObject(body, 4);
    // Four slots and the holder for the details make five children. The count of letters is passed
    // in again here and need not be the one that the box was prepared with.
    ASSERT_EQ(mark->transform->ChildCount(), 5);
    for (int i = 0; i < 4; ++i) {
        const Ref<Transform> slot = mark->transform->GetChild(i);
        EXPECT_EQ(slot->sceneObject->name, "Control Pivot");
        // The slots stand 210 apart about the centre: -315, -105, 105 and 315.
        EXPECT_NEAR(slot->Position().x - mark->transform->Position().x, -315.f + 210.f * static_cast<float>(i), 0.01f);
        // Each letter shrinks the slots by a factor of 0.972, so four letters give about 0.893.
        EXPECT_NEAR(slot->LocalScale().x, std::pow(0.972f, 4.f), 1e-4f);
    }
    EXPECT_EQ(mark->transform->GetChild(4)->sceneObject->name, "MARK DETAILS");
    EXPECT_GT(mark->transform->GetChild(4)->ChildCount(), 0) << "the plate leaves with the mark";
    // Up to seven letters the half width is 105 for each letter after the first, so four give 315,
    // where the outermost slot stands. Eight letters drop to 420.
    for (const auto& [n, b] : {std::pair{1, 0.f}, std::pair{2, 105.f}, std::pair{4, 315.f}, std::pair{6, 525.f},
                               std::pair{7, 630.f}, std::pair{8, 420.f}}) {
        EXPECT_FLOAT_EQ(BoxesAssetsPreparer::SlotsHalfWidth(n), b) << n;
    }
    EXPECT_THAT(AssetPreparerTools().GetWrongMarkers(BoxesMarker::Pink),
                ElementsAre(BoxesMarker::Green, BoxesMarker::Blue, BoxesMarker::Orange, BoxesMarker::Violet,
                            BoxesMarker::Yellow));
}

// The row sets boxes apart by the lengths that it gives their letter counts, so a box drawn wider than its length
// lies over its neighbour at their seam.
TEST_F(BoxesServicesTest, EveryLengthOfBoxLeavesAGapToItsNeighbourInTheRow) {
    const BoxesAssetsPreparer preparer;
    // Covers every count from one to eight, as each length is built from a different number of
    // tiles.
    for (int letters = 1; letters <= 8; ++letters) {
        const Ref<SceneObject> box = SceneObjectFactory().Instantiate(BoxCreateService::BoxPath);
        preparer.PrepareAsset(box, BoxesMarker::Violet, letters);
        Bounds drawn = BoundsTool::instance().GetBoundsAll(
            ToolKit::SceneObjectExtensions::FindChild(box, "BOX_PARENT")->transform);
        // The cap is measured together with the body, since whichever is wider decides whether the
        // neighbour is covered.
        drawn.Encapsulate(BoundsTool::instance().GetBoundsAll(
            ToolKit::SceneObjectExtensions::FindChild(box, "CAP_PARENT")->transform));
        const float length = BoxCreateService::SizeOfBoxes * BoxCreateService::RelativeLength(letters);
        // The gap between two boxes is the length given to a box in the row less its drawn width,
        // and it must be more than 20.
        EXPECT_LT(drawn.Size().x, length - 20) << letters << " letters";
        // A box drawn off its centre could still reach its neighbour on one side even if its width
        // is right.
        EXPECT_NEAR(drawn.center.x, box->transform->Position().x, 1) << letters << " letters";
        Destroy(box);
    }
}

TEST(BoxesCharacterTest, ACharacterIsPutTogetherLargerOnAHigherViewButAlwaysInItsRoom) {
    const auto body = [](float left, float bottom, float right, float top) {
        Bounds b;
        b.SetMinMax({left, bottom, 0}, {right, top, 0});
        return b;
    };
    const Bounds turtle = body(-260, -60, 260, 240);
    EXPECT_FLOAT_EQ(CharacterSetup::StartScale(turtle, 768), 1.25f);
    // The scale grows with the view: 1.25 * 960 / 768 is 1.5625, which takes up the same share of
    // the screen.
    EXPECT_FLOAT_EQ(CharacterSetup::StartScale(turtle, 960), 1.25f * 960 / 768) << "as large on the screen";
    // A tall one reaches no higher than below the buttons, a deep one no lower than above the boxes, a wide one not
    // into the places where its parts wait.
    const struct {
        // Each case tests one limit and switches the others off with values of a billion. By these
        // limits the tall body may have a scale of about 0.49, the deep one about 0.80 and the
        // wide one about 0.86.
        Bounds body;
        float size;
        float top, bottom, side;
    } cases[] = {{body(-200, -50, 200, 800), 768, 0.84f * 768, -1e9f, 1e9f},
                 {body(-200, -600, 200, 100), 768, 1e9f, -0.3f * 768, 1e9f},
                 {body(-700, -50, 700, 100), 960, 1e9f, -1e9f, 480 * 960 / 768.f}};
    for (const auto& each : cases) {
        const float scale = CharacterSetup::StartScale(each.body, each.size);
        // Shows that the limit really took effect; a body that fitted at its normal scale would
        // pass the three checks below without testing them.
        EXPECT_LT(scale, 1.25f * each.size / 768);
        // The body's top and bottom are scaled first and then raised by 250, while its sides are
        // only scaled.
        EXPECT_LE(250 + each.body.Max().y * scale, each.top + 0.01f);
        EXPECT_GE(250 + each.body.Min().y * scale, each.bottom - 0.01f);
        EXPECT_LE(each.body.Max().x * scale, each.side + 0.01f);
    }
    // The parts wait farther out on a higher view, by as much.
    const std::vector<Vector3> near = CharacterSetup::WaitingPlaces(3, 1);
    const std::vector<Vector3> far = CharacterSetup::WaitingPlaces(3, 1.5f);
    // The whole vector is compared, so every coordinate of a waiting place grows by the same
    // factor.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(far[i], near[i] * 1.5f);
}

TEST_F(BoxesServicesTest, OnlyTheListedPartsOfACharacterWithARendererAreHidden) {
    const Ref<SceneObject> koala = SceneObject::Create("KOALA_CONTROL");
    const Ref<SceneObject> head = SceneObject::Create("GOLOVA", koala->transform);
    head->AddComponent<MeshRenderer>();
    // The nose sits under the head. Its own flag is what is tested, and this stays on even though
    // its parent is switched off.
    const Ref<SceneObject> nose = SceneObject::Create("NOSE", head->transform);
    const Ref<SceneObject> ear = SceneObject::Create("EAR_L", koala->transform);
    ear->AddComponent<MeshRenderer>();
    DisableChildsByList().DisableChilds(koala);
    EXPECT_FALSE(head->ActiveSelf());
    EXPECT_TRUE(nose->ActiveSelf()) << "without a renderer";
    EXPECT_TRUE(ear->ActiveSelf()) << "not listed for the koala";
    // An unknown character has an empty list, so nothing is hidden for it.
    EXPECT_TRUE(DisableChildsByList::ChildList("NOBODY").empty());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
