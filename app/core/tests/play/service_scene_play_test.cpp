#include "engine/base/time.h"
#include "engine/scene/scenes.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

class ServiceScenePlayTest : public PlayTest {};

TEST_F(ServiceScenePlayTest, EachSceneOfTheMainRoadWaitsBehindTheServiceSceneOnlyAsLongAsItsAssetsNeed) {
    // Steps from the service scene's load to the next scene's. The theme maps wait longest, for they read a whole
    // alphabet's letter names, and the words theme the number characters too; a letter character is a step's whole
    // share, and a few letter names fit in one.
    const struct {
        const char* entry;
        int mostSteps;
    } road[] = {
        {"QuorvaneMap", 1}, {"AlphabetScene", 10}, {"QuorvaneMap", 1},    {"WordTheme", 20},
        {"QuorvaneMap", 1}, {"Pairs:a=BOX", 2},    {"QuorvaneMap", 1},    {"Splash", 4},
        {"QuorvaneMap", 1}, {"Rocket", 4},         {"SelectionScene", 1},
    };
    auto loadedAt = std::make_shared<std::vector<std::pair<std::string, int>>>();
    Scenes::Loaded().Add(Owner::RunLong(), [loadedAt](const Scene& scene, LoadMode) {
        loadedAt->emplace_back(scene.name, Time::FrameCount());
    });
    const auto waited = [&loadedAt](const std::string& from, const std::string& to) {
        const auto at = [&loadedAt](const std::string& name) {
            const auto found = std::ranges::find(*loadedAt, name, &std::pair<std::string, int>::first);
            return found == loadedAt->end() ? -1000 : found->second;
        };
        return at(to) - at(from);
    };
    Drive::Start();
    // The logo's own change: the hub's letter silhouettes together take less than a step's share.
    Drive::AwaitScene("SelectionScene");
    EXPECT_EQ(waited("ServiceScene", "SelectionScene"), 1);
    for (const auto& [entry, mostSteps] : road) {
        loadedAt->clear();
        Drive::Open(entry);
        ASSERT_EQ(loadedAt->size(), 2u) << entry;
        const std::string scene = loadedAt->back().first;
        const int steps = waited("ServiceScene", scene);
        EXPECT_GE(steps, 1) << scene;
        EXPECT_LE(steps, mostSteps) << scene;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
