/*
 * Checks how a rocket fits itself to a word, without opening the game. The fixture builds a rocket
 * from bare scene objects at known places, and each test calls ResizeContainer with a number of
 * letters and a total width, then reads the positions, scales and active flags of those parts.
 */
#include <gmock/gmock.h>

#include "engine/testing/engine_test.h"
#include "games/space/behaviours/rocket.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

/// A rocket as its template lays it out: ends 600 apart, lamps above them, six nozzles and flames, all off.
struct RocketTest : EngineTest {
    static Ref<SceneObject> Part(const std::string& name, Vector3 position, bool active = true) {
        const Ref<SceneObject> part = SceneObject::Create(name);
        part->transform->SetPosition(position);
        part->SetActive(active);
        return part;
    }

    // Parts are joined to the behaviour by its fields alone, not by parenting, so the positions
    // expected below are plain world positions.
    static Ref<Rocket> MakeRocket() {
        const Ref<Rocket> made = SceneObject::Create("Rocket")->AddComponent<Rocket>();
        made->midBody = Part("Mid", {0, 250, 0});
        made->leftBody = Part("Left", {-300, 250, 0});
        made->rightBody = Part("Right", {300, 250, 0});
        made->leftLamp = Part("LeftLamp", {-300, 480, 0});
        made->rightLamp = Part("RightLamp", {300, 480, 0});
        // All slots are filled, since the hull switches existing nozzles on and creates none here.
        // The y and z values differ between nozzle and flame to show that resizing keeps them.
        for (int slot = 0; slot < Rocket::kMostNozzles; ++slot) {
            made->soplos.push_back(Part(fmt::format("Nozzle{}", slot), {0, 45, 1}, false));
            made->fires.push_back(Part(fmt::format("Fire{}", slot), {0, -35, 2}, false));
        }
        return made;
    }

    static int ActiveNozzles(const Ref<Rocket>& rocket) {
        return static_cast<int>(std::ranges::count_if(rocket->soplos, [](auto& part) { return part->ActiveSelf(); }));
    }

    Ref<Rocket> rocket = MakeRocket();
};

TEST_F(RocketTest, TheHullStretchesToTheWordAndItsEndsStandTheSpawnDistanceApart) {
    rocket->ResizeContainer(3, 1200);
    // (200 + 1200 + 400) / 2 = 900, so the ends stand at -450 and 450. The first term is 100 for
    // each gap between letters, two gaps for three letters.
    EXPECT_FLOAT_EQ(rocket->SpawnDistance(), (100 * 2 + 1200 + 2 * 200) * 0.5f);
    EXPECT_EQ(rocket->leftBody->transform->Position(), Vector3(-450, 250, 0));
    EXPECT_EQ(rocket->rightBody->transform->Position(), Vector3(450, 250, 0));
    EXPECT_EQ(rocket->leftLamp->transform->Position(), Vector3(-450, 480, 0));
    EXPECT_EQ(rocket->rightLamp->transform->Position(), Vector3(450, 480, 0));
    EXPECT_EQ(rocket->StartSpawnPosition(), Vector3(-450, 250, 0));
    // The scale follows the letters, not the distance: three give 1.5 here and one gives 0.5 in
    // the next test, though the distance only halves from 900 to 450.
    EXPECT_FLOAT_EQ(rocket->midBody->transform->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(rocket->midBody->transform->LocalScale().y, 1);

    // Four nozzles, a quarter of the distance apart from the left end, each with its flame.
    EXPECT_EQ(ActiveNozzles(rocket), 4);
    for (int slot = 0; slot < 4; ++slot) {
        // A quarter of 900 is 225, less a shift of 100: the first nozzle stands at -450 + 225 -
        // 100 = -325, the fourth at 350.
        const float x = -450 + 225.f * static_cast<float>(slot + 1) - 100;
        EXPECT_EQ(rocket->soplos[slot]->transform->Position(), Vector3(x, 45, 1));
        EXPECT_EQ(rocket->fires[slot]->transform->Position(), Vector3(x, -35, 2));
        EXPECT_TRUE(rocket->fires[slot]->ActiveSelf());
    }
    EXPECT_FALSE(rocket->fires[4]->ActiveSelf());
}

TEST_F(RocketTest, AOneLetterWordHasTwoNozzlesAndLongWordsNeverMoreThanSix) {
    rocket->ResizeContainer(1, 500);
    // One letter has no gaps, so only the width and the fixed 400 count: 900 / 2 = 450.
    EXPECT_FLOAT_EQ(rocket->SpawnDistance(), (500 + 400) * 0.5f);
    EXPECT_FLOAT_EQ(rocket->midBody->transform->LocalScale().x, 0.5f);
    EXPECT_EQ(ActiveNozzles(rocket), 2);

    for (const int letters : {5, 7}) {
        // A new rocket for each length, so nozzles switched on for five letters cannot pass for
        // those of seven. One more nozzle than letters would give 6 and 8; the limit holds both at
        // six.
        const Ref<Rocket> longer = MakeRocket();
        longer->ResizeContainer(letters, 400.f * static_cast<float>(letters));
        EXPECT_EQ(ActiveNozzles(longer), 6) << letters << " letters";
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Space
