#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zelk::Drive {

/// What the bench notes of one step, in milliseconds on one steady clock.
struct StepTimes {
    /// The active scene at the step's end.
    std::string scene;
    int sceneId = 0;
    double begin = 0;
    /// Once its picture, if it drew one, is finished and shown.
    double end = 0;
    /// Of the time between: the render and immediate passes, finishing the picture and showing it.
    double drawing = 0;
    bool drawn = true;
    /// If the fade that covers a scene change was complete in this step: from when on the rest of it was the change's.
    std::optional<double> covered;
};

/// Each scene's steps, and its slowest load: from the end of the fade that covers the change, or from the step that
/// applies a load that none covers, through any scene that only carries a change on to its target, to the end of the
/// first drawn step of the new scene. A load counts each of its steps at least one display interval long, as the
/// app's main loop spaces them, and counts the time between steps, where the window's context is taken over. The steps
/// of a load count for it alone, and a scene's steps are all its others.
class StepTally {
public:
    struct Figures {
        std::vector<double> frames;
        std::vector<double> logic;
        double load = 0;
        int loadSteps = 0;
    };

    /// `transit` names the scene that carries changes on.
    explicit StepTally(std::string transit);

    void Add(const StepTimes& step);
    const std::map<std::string, Figures>& Scenes() const { return scenes_; }

private:
    struct Change {
        double time = 0;
        int steps = 0;
        /// The scene that it has loaded so far; -1 while none.
        int sceneId = -1;
        bool shown = false;
    };

    std::string transit_;
    std::map<std::string, Figures> scenes_;
    std::optional<Change> change_;
    std::optional<double> lastEnd_;
    int lastSceneId_ = -1;
};

double Percentile(std::vector<double> values, double share);

}  // namespace Zelk::Drive
