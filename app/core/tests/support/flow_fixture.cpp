/*
 * Builds learning flows from short descriptions and gives a test a data folder of its own to save
 * them in. The constructor points the global data folder at a directory beside the profile folder,
 * and the destructor points it back. The write helpers ask for the current data folder at each
 * call, so they reach the test's directory only while a fixture is alive.
 */
#include "app/core/tests/support/flow_fixture.h"

#include "engine/base/files.h"

namespace Zelk::Quorvane::Testing {

LearningFlowContainer MakeFlow(const std::vector<LevelShape>& levels) {
    LearningFlowContainer flow;
    // Both counters run on across levels. With {"A", {{"x", 2}, {"y", 1}}} and {"B", {{"z", 1}}},
    // the elements get ids 0, 1 and 2, and "z" holds "Game3" with index 3.
    int elementId = 0;
    int minigameIndex = 0;
    for (const auto& [levelName, elements] : levels) {
        LearningLevel& level = flow.LearningLevels.emplace_back(LearningLevel{levelName, {}});
        for (const auto& [elementName, games] : elements) {
            LearningElement& element =
                level.LearningElements.emplace_back(LearningElement{elementId++, elementName, {}});
            for (int game = 0; game < games; ++game, ++minigameIndex) {
                element.ElementMinigames.push_back({"Game" + std::to_string(minigameIndex), minigameIndex});
            }
        }
    }
    return flow;
}

FlowTest::FlowTest() : formerData_(Files::DataFolder()) {
    // The baked assets stay; only the data files are the test's own.
    data_ = Files::ProfileFolder().parent_path() / "read-only-data";
    std::filesystem::create_directories(data_);
    for (const char* shared : {"assets", "labels.json"}) {
        // The overload with an error code does not throw, so a link that already exists does not
        // stop the test.
        std::error_code ignored;
        std::filesystem::create_symlink(formerData_ / shared, data_ / shared, ignored);
    }
    Files::SetDataFolder(data_);
}

FlowTest::~FlowTest() { Files::SetDataFolder(formerData_); }

void FlowTest::WriteFlow(const std::string& folder, const LearningFlowContainer& flow, const std::string& language) {
    flow.Save(
        (Files::DataFolder() / "files/zelk-quorvane/GameFlow" / folder / (language + "_LearningFlow.json")).string());
}

void FlowTest::WriteMainFlows(const std::vector<LevelShape>& levels, const std::string& language) {
    WriteFlow("MainPath/Default", MakeFlow(levels), language);
    WriteFlow("Themes/Alphabet", MakeFlow(levels), language);
    WriteFlow("Themes/Words", MakeFlow(levels), language);
}

void FlowTest::WriteDataFile(const std::string& subPath, const std::string& text) {
    Files::Save(Files::DataFolder() / "files/zelk-quorvane" / subPath, text);
}

std::filesystem::path FlowTest::Profile(const std::string& file) { return Files::ProfileFolder() / file; }

}  // namespace Zelk::Quorvane::Testing
