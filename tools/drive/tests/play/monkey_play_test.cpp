// A child at the screen: random touches from the logo on, and the hub reached again afterwards.

#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "tools/drive/monkey.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

class MonkeyPlayTest : public PlayTest {};

TEST_F(MonkeyPlayTest, RandomTouchesForThreeMinutesBreakNothingAndTheHubCanBeReachedAgain) {
    Drive::Start({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(3, 3);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    EXPECT_GT(report.touches, 100);
    // Which scene the touches reach depends on every card of the hub; that they reach one beyond it does not.
    EXPECT_THAT(report.scenes, testing::Contains(testing::Key(testing::Not(testing::AnyOf("Logo", "SelectionScene")))))
        << "touches that lead somewhere";
    // What `drive monkey` ends on: an asset that the cache was asked for but did not hold is only logged.
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(MonkeyPlayTest, AnAssetTakenFromTheCacheWithoutHavingBeenCachedFailsTheRunByName) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene", 30);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    // The app goes on without it, so only its log tells.
    EXPECT_FALSE(Quorvane::App::Assets().Get<AudioClip>(Quorvane::BundleName::SoundLetterNames, "Q"));
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), false);
    EXPECT_EQ(summary["missing"].ToString(), R"(["SoundLetterNames/Q"])");
}

}  // namespace
}  // namespace Zelk
