#include "toolkit/visual/animation/anim.h"

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit::Utilities::Animation {
namespace {

class AnimTest : public EngineTest {
protected:
    Ref<SceneObject> jumper_ = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
};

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

}  // namespace
}  // namespace Zelk::ToolKit::Utilities::Animation
