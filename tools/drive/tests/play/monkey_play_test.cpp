// A child at the screen: random touches from the logo on, and the hub reached again afterwards.

#include <gmock/gmock.h>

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
}

}  // namespace
}  // namespace Zelk
