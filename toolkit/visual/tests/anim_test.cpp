/*
 * Checks how playing a clip through `Anim` sets speed, start time and sound, and how a handle
 * folds time by wrap mode. The tests spawn objects from JSON with a `ClipPlayer` that does not
 * start by itself, so whatever plays was started by the call under test.
 */
#include "toolkit/visual/animation/anim.h"

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/tests/support/recordings.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit::Utilities::Animation {
namespace {

class AnimTest : public EngineTest {
protected:
    Ref<SceneObject> jumper_ = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
};

// With the last argument true the 2 is a duration, and a clip of 1 second runs at 1 / 2 = 0.5.
// Without it the same 2 is the speed itself.
TEST_F(AnimTest, AGivenDurationSetsTheSpeedOfTheClip) {
    const auto handle = Anim::PlayWithSound(jumper_, "jump", 2, true);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isPlaying());
    EXPECT_FLOAT_EQ(handle->speed(), 0.5f) << "one pass in two seconds";
    const auto quick = Anim::PlayWithSound(jumper_, "jump", 2);
    EXPECT_FLOAT_EQ(quick->speed(), 2);
}

TEST_F(AnimTest, AnObjectThatCannotPlayItGivesNoneAndNoSound) {
    std::shared_ptr<Sound> sound;
    EXPECT_FALSE(Anim::PlayWithSound(sound, SceneObject::Create("Still"), "jump"));
    EXPECT_FALSE(sound);
    EXPECT_TRUE(Anim::PlayWithSound(sound, jumper_, "jump"));
    EXPECT_FALSE(sound) << "a missing sound is no fault";
    EXPECT_TRUE(Resources::Missing().empty());
}

TEST_F(AnimTest, FoldsTheTimeByItsWrapMode) {
    const Ref<SceneObject> walker = Spawn(R"({"name": "Walker", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "walk", "length": 2, "tracks": {}}], "playAutomatically": false}]})");
    const auto handle = Anim::PlayWithSound(walker, "walk");
    ASSERT_TRUE(handle);
    struct Case {
        WrapMode mode;
        float time;
        float folded;
    };
    // The clip is 2 long, so a ping-pong cycle takes 4: 5 folds to 5 - 4 = 1 and 3 to 4 - 3 = 1.
    // Looping lifts -0.5 by one length to 1.5, and a single pass stops at 2.
    for (const Case& each : {Case{WrapMode::PingPong, 5, 1},
                             {WrapMode::PingPong, 3, 1},
                             {WrapMode::Loop, -0.5f, 1.5f},
                             {WrapMode::Once, 3, 2}}) {
        handle->SetWrapMode(each.mode);
        handle->SetTime(each.time);
        EXPECT_FLOAT_EQ(handle->WrapAnimTime(), each.folded) << each.time;
    }
    handle->SetWrapMode(WrapMode::Loop);
    handle->SetTime(3);
    // Looping shows time 3 as 1. Clamping the raw 3 would have given 2 instead.
    handle->SetWrapMode(WrapMode::Once);
    EXPECT_FLOAT_EQ(handle->time(), 1) << "a new wrap mode keeps the pose that the old one showed";
    const auto backwards = Anim::PlayWithSound(walker, "walk", -1);
    EXPECT_FLOAT_EQ(backwards->time(), 2) << "a negative speed starts at the end";
}

TEST_F(AnimTest, SetsTheTimeOfANamedAnimation) {
    const Ref<SceneObject> mover = Spawn(R"({"name": "Mover", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "slide", "length": 2, "tracks": {".": {"position.x": [[0, 0], [2, 100, "Linear"]]}}}],
        "playAutomatically": false}]})");
    // By default the time is a fraction of the clip: 0.25 of 2 seconds is 0.5, where x is 25. With
    // false it counts in seconds, so 1.5 gives 75.
    Anim::SetAnimTime(mover, "slide", 0.25f);
    EXPECT_NEAR(mover->transform->LocalPosition().x, 25, 1e-3f);
    Anim::SetAnimTime(mover, "slide", 1.5f, false);
    EXPECT_NEAR(mover->transform->LocalPosition().x, 75, 1e-3f);
    Anim::SetAnimTime(mover, "missing", 1);
    EXPECT_NEAR(mover->transform->LocalPosition().x, 75, 1e-3f);
}

TEST_F(AnimTest, ALoopingAnimationLoopsItsSound) {
    // 8000 samples at a rate of 8000 make one second of sound.
    const std::vector<float> silence(8000);
    Resources::Provide("Sounds/jump.wav", Recordings::Wav(silence, 8000));
    std::shared_ptr<Sound> sound;
    ASSERT_TRUE(Anim::PlayWithSound(sound, jumper_, "jump", 1, false, WrapMode::Loop));
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->Loop());
}

}  // namespace
}  // namespace Zelk::ToolKit::Utilities::Animation
