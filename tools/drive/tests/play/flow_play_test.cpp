// The learning path as `drive flow` plays it: from the logo, by touch, through the hub and the island map.

#include <gmock/gmock.h>

#include "engine/scene/frame.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

/// The scenes that were loaded, one for each load, since the recording began; the loading scene between them is left
/// out.
std::vector<std::string>& Visited() {
    static std::vector<std::string> visited;
    return visited;
}

void RecordScenes() {
    Visited().clear();
    static const bool added = [] {
        Frame::AddStage(Phase::End, [] {
            static int last = -1;
            const Scene& active = Scenes::Active();
            if (active.id == std::exchange(last, active.id) || active.name.empty()) return;
            if (active.name != "ServiceScene") Visited().push_back(active.name);
        });
        return true;
    }();
    (void)added;
}

class FlowPlayTest : public PlayTest {};

TEST_F(FlowPlayTest, TheFlowGoesFromTheLogoThroughTheHubAndTheMapToTheGamesOfThePath) {
    Drive::Start();
    RecordScenes();
    Drive::PlayFlow(2);
    EXPECT_THAT(Visited(), testing::ElementsAre("Logo", "SelectionScene", "QuorvaneMap", "Pairs", "Pairs"));
}

class LanguageFlowPlayTest : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(LanguageFlowPlayTest, InEveryShippedLanguageTheFlowReachesTheGamesOfItsPath) {
    Drive::Start({.language = GetParam()});
    RecordScenes();
    Drive::PlayFlow(2);
    ASSERT_GE(Visited().size(), 4u);
    EXPECT_THAT(std::vector(Visited().begin(), Visited().begin() + 3),
                testing::ElementsAre("Logo", "SelectionScene", "QuorvaneMap"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFlowPlayTest, testing::Values("en", "es", "ru"));

TEST_F(FlowPlayTest, EveryGameOfThePathThatAPlayerKnowsIsWonByTouchFromTheNavigator) {
    Drive::Start();
    const std::vector<std::string> entries = Drive::PlayableEntries();
    EXPECT_GE(entries.size(), 6u) << "three pairs, two of numbers and the rocket at least";
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        Drive::PlayEntry(entry);
    }
}

}  // namespace
}  // namespace Zelk
