/*
 * Pins down the level's small rule classes one by one: the order in the queue, the places where
 * characters come out, the scaling of containers, the colours, the clip names and the draw of
 * wrong characters. Results are mostly compared with literal values, so a change of tuning has to
 * be made here as well. Where the outcome may vary, the tests repeat over runs or seeds and check
 * only rules that each outcome must keep. The position test also needs a camera in the scene,
 * because points are fractions of the screen turned into world positions.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/core/assets/providers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "games/hide_and_seek/level.h"
#include "games/hide_and_seek/services.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using testing::ElementsAre;

struct HideAndSeekServicesTest : EngineTest {};

TEST_F(HideAndSeekServicesTest, TheQueueOffersARightOneFirstNeverTwoWrongNorThreeRightInARow) {
    for (int run = 0; run < 20; ++run) {
        CharactersQueue queue;
        std::vector<bool> offered;
        for (int pop = 0; pop < 60; ++pop) {
            // Asked before the pop, so that the first answer kept is that of the queue's very
            // first character.
            offered.push_back(queue.IsTopCharacterCorrect());
            queue.Pop();
            // Nothing here adds to the queue, so it has to refill itself: at least three entries
            // must remain after each of the 60 pops.
            ASSERT_GE(queue.Queue().size(), 3u);
        }
        EXPECT_TRUE(offered.front());
        for (std::size_t i = 1; i < offered.size(); ++i) {
            EXPECT_FALSE(!offered[i] && !offered[i - 1]) << "two wrong ones at " << i;
            // Right, right, wrong passes; a third right one in a row fails. The index is unsigned,
            // so i - 2 would wrap around for the second entry without the guard.
            if (i >= 2) EXPECT_FALSE(offered[i] && offered[i - 1] && offered[i - 2]) << "three right ones at " << i;
        }
    }
}

TEST_F(HideAndSeekServicesTest, TheSidesAndPointsFollowTheBanner) {
    const PositionsToShowUpWithoutAds plain;
    const AndroidPositionsToShowUpWithAds banner;
    std::vector<Sides> plainSides;
    std::vector<Sides> bannerSides;
    for (const auto& [side, points] : plain.SidePositionsBy()) plainSides.push_back(side);
    for (const auto& [side, points] : banner.SidePositionsBy()) bannerSides.push_back(side);
    // ElementsAre compares in order, so the order in which the sides are walked is part of the
    // rule, not just which sides there are.
    EXPECT_THAT(plainSides, ElementsAre(Sides::_L, Sides::_R, Sides::_UF, Sides::_DF, Sides::_UL, Sides::_UR,
                                        Sides::_DL, Sides::_DR));
    EXPECT_THAT(bannerSides, ElementsAre(Sides::_L, Sides::_R, Sides::_UF, Sides::_UL, Sides::_UR));
    EXPECT_EQ(plain.GetPositionsLength(Sides::_R), 3);
    EXPECT_EQ(banner.GetPositionsLength(Sides::_R), 2);
    // A side that the banner set lacks has a length of 0 and is not an error.
    EXPECT_EQ(banner.GetPositionsLength(Sides::_DF), 0);
    const std::vector<std::pair<Sides, Sides>> mirrors{{Sides::_L, Sides::_R},
                                                       {Sides::_UL, Sides::_UR},
                                                       {Sides::_DL, Sides::_DR},
                                                       {Sides::_UF, Sides::_UF},
                                                       {Sides::_DF, Sides::_DF}};
    // Checked in both directions, as mirroring twice must lead back to the same side; the two
    // middle sides mirror to themselves.
    for (const auto& [side, mirrored] : mirrors) {
        EXPECT_EQ(PositionsToShow::InvertSidesRelativeToYAxis(side), mirrored);
        EXPECT_EQ(PositionsToShow::InvertSidesRelativeToYAxis(mirrored), side);
    }
}

TEST_F(HideAndSeekServicesTest, EachShowUpGoesAStepDeeperAndAMirroredOneTakesTheMirroredPoint) {
    const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform->SetPosition({0, 0, -8000});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 2000;
    PositionsToShowUpWithoutAds positions;
    std::vector<float> depths;
    // The camera stands at -8000, so adding 8000 gives the distance from it. Each call goes 220
    // deeper: 7000, 7220, 7440, 7660, and the fifth starts over at 7000.
    for (int i = 0; i < 5; ++i) depths.push_back(positions.GetPositionToShowUp(Sides::_UF, 1, false).z + 8000);
    EXPECT_THAT(depths, ElementsAre(7000, 7220, 7440, 7660, 7000));

    // Drawn for the upper left at point 1, a mirrored character stands at point 1 of the upper right.
    const Vector3 mirrored = positions.GetPositionToShowUp(Sides::_UL, 1, true);
    // The depth carries on from the calls above: the fifth gave 7000, so this sixth one is due at
    // 7220 although the side is another. Only x and y are compared.
    const Vector3 expected = camera->ScreenToWorldPoint({0.55f * Screen::Width(), 1.05f * Screen::Height(), 7220});
    EXPECT_NEAR(mirrored.x, expected.x, 0.5f);
    EXPECT_NEAR(mirrored.y, expected.y, 0.5f);

    // With a banner the right side has two points: a mirrored left one at index 2 takes the last of them.
    AndroidPositionsToShowUpWithAds banner;
    const Vector3 last = banner.GetPositionToShowUp(Sides::_L, 2, true);
    const Vector3 top = camera->ScreenToWorldPoint({1.02f * Screen::Width(), 0.55f * Screen::Height(), 7000});
    EXPECT_NEAR(last.y, top.y, 0.5f);
}

TEST_F(HideAndSeekServicesTest, TheContainersGrowByTheirOrderOfSizeAndTheFirstChildIsLeftAlone) {
    const Ref<SceneObject> preset = SceneObject::Create("Preset");
    // Made before the containers so that it is the preset's first child, the one the service must
    // skip.
    const Ref<SceneObject> final = SceneObject::Create("Final", preset->transform);
    std::vector<Ref<SceneObject>> containers;
    for (const float x : {-2.f, 1.f, 1.5f}) {
        containers.push_back(SceneObject::Create("Container", preset->transform));
        containers.back()->transform->SetLocalScale({x, 1, 1});
    }
    RescaleSilhouetteContainersService().Rescale(preset->transform, {0.96f, 1.02f, 1.15f});
    // Size here means the width without its sign: 1, 1.5 and 2 take 0.96, 1.02 and 1.15 in that
    // order. The mirrored container is thus the largest, not the smallest, and stays mirrored at
    // -2.3.
    EXPECT_FLOAT_EQ(containers[0]->transform->LocalScale().x, -2 * 1.15f);
    EXPECT_FLOAT_EQ(containers[1]->transform->LocalScale().x, 0.96f);
    EXPECT_FLOAT_EQ(containers[2]->transform->LocalScale().x, 1.5f * 1.02f);
    EXPECT_EQ(final->transform->LocalScale(), Vector3::One());
    // Without factors nothing changes.
    RescaleSilhouetteContainersService().Rescale(preset->transform, {});
    // Still the result of the first call, neither put back to 1 nor scaled to nothing.
    EXPECT_FLOAT_EQ(containers[1]->transform->LocalScale().x, 0.96f);
}

TEST_F(HideAndSeekServicesTest, AnObjectThatCoversNothingKeepsItsSize) {
    EXPECT_EQ(ScaleToReasonableSizeService().GetReasonableSize(SceneObject::Create("Empty")), 1);
}

TEST_F(HideAndSeekServicesTest, TheSixColourPairsComeInTheirOrder) {
    const ColorsContainer colors;
    // An assertion rather than an expectation, because front and back below must not be called on
    // an empty list.
    ASSERT_EQ(colors.colors().size(), 6u);
    EXPECT_EQ(colors.colors().front(), ColorsStruct(Color(0.54f, 0.99f, 0.95f), Color(0, 0.76f, 0.98f)));
    EXPECT_EQ(colors.colors().back(), ColorsStruct(Color(0.83f, 0.6f, 1), Color(0.57f, 0.31f, 1)));
}

TEST_F(HideAndSeekServicesTest, ActingClipsAreFoundByTheirExactName) {
    EXPECT_EQ(ActingAnimNamesHnSService::GetBy("CAT"), "Kot_HEAD");
    EXPECT_EQ(ActingAnimNamesHnSService::GetBy("X-RAY FISH"), "PLAVNIKI_ALL");
    // Case counts: CAT is found above, while cat gets the same answer as NOBODY.
    for (const std::string name : {"HEDGEHOG", "PARROT", "cat", "", "NOBODY"}) {
        EXPECT_EQ(ActingAnimNamesHnSService::GetBy(name), "") << name;
    }
}

TEST_F(HideAndSeekServicesTest, ALaterCharacterBringsMoreWrongOnesNeverItselfNorTwiceAndTheSameSeedTheSameOnes) {
    std::vector<std::string> names;
    for (int i = 0; i < 26; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
    // The count is one plus the tens of the position: J at index 9 gets one, K at 10 two, T at 19
    // still two, U at 20 three. A name that is not in the list gets one.
    const std::vector<std::pair<std::string, std::size_t>> counts{{"A", 1}, {"J", 1}, {"K", 2},     {"T", 2},
                                                                  {"U", 3}, {"Z", 3}, {"NOBODY", 1}};
    for (const auto& [current, count] : counts) {
        for (const std::int64_t seed : {1, 2, 77}) {
            const auto wrong = HideAndSeekWrongCharacters(names, current, seed);
            ASSERT_EQ(wrong.size(), count) << current;
            EXPECT_EQ(HideAndSeekWrongCharacters(names, current, seed), wrong);
            for (std::size_t i = 0; i < wrong.size(); ++i) {
                EXPECT_NE(wrong[i], current);
                for (std::size_t j = 0; j < i; ++j) EXPECT_NE(wrong[i], wrong[j]);
            }
        }
    }
    // A list with too few other names gives what it has, and the draw ends.
    EXPECT_THAT(HideAndSeekWrongCharacters({"CAT"}, "CAT", 5), ElementsAre());
    EXPECT_THAT(HideAndSeekWrongCharacters({"CAT", "DOG"}, "DOG", 5), ElementsAre("CAT"));
    // Eleventh in a list whose others are one name ten times: two are asked for, one is there.
    std::vector<std::string> twice(10, "DOG");
    // Added last so that it stands at index 10, the first position that asks for two. A draw that
    // insisted on two different names would never end here.
    twice.push_back("CAT");
    EXPECT_THAT(HideAndSeekWrongCharacters(twice, "CAT", 5), ElementsAre("DOG"));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::HideAndSeek
