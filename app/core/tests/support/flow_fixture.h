#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/core/flow/learning_flow.h"
#include "app/core/tests/support/core_test.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Testing {

/// An element by its name and number of games.
using ElementShape = std::pair<std::string, int>;
/// A level by its name and elements.
using LevelShape = std::pair<std::string, std::vector<ElementShape>>;

/// A flow numbered as the shipped ones are; game `n` of the whole flow is called "Game" + n unless renamed.
LearningFlowContainer MakeFlow(const std::vector<LevelShape>& levels);

/// A test whose read-only data folder is its own, so that it can lay down the flows it needs.
class FlowTest : public CoreTest {
protected:
    FlowTest();
    ~FlowTest() override;

    /// "MainPath/Default", "Themes/Alphabet" or "Themes/Words", in a language such as "en".
    static void WriteFlow(const std::string& folder, const LearningFlowContainer& flow,
                          const std::string& language = "en");
    static void WriteMainFlows(const std::vector<LevelShape>& levels, const std::string& language = "en");
    /// A file of the read-only data folder, below "zelk-quorvane/".
    static void WriteDataFile(const std::string& subPath, const std::string& text);

    static std::filesystem::path Profile(const std::string& file);

private:
    std::filesystem::path data_;
    std::filesystem::path formerData_;
};

}  // namespace Zelk::Quorvane::Testing
