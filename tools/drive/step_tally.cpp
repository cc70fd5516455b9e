/*
 * Sorts each step either into its scene's own figures or into the scene change under way, and
 * keeps each scene's slowest change. Steps must be added in the order they ran, since each is
 * measured against the one before.
 */
#include "tools/drive/step_tally.h"

#include <algorithm>
#include <utility>

namespace Zelk::Drive {
namespace {

constexpr double kDisplayInterval = 1000.0 / 60;

}  // namespace

StepTally::StepTally(std::string transit) : transit_(std::move(transit)) {}

void StepTally::Add(const StepTimes& step) {
    const double length = step.end - step.begin;
    const double gap = lastEnd_ ? step.begin - *lastEnd_ : 0;
    lastEnd_ = step.end;
    Figures& figures = scenes_[step.scene];

    const bool loaded = std::exchange(lastSceneId_, step.sceneId) != step.sceneId;
    const bool uncovered = loaded && !change_;
    if (uncovered) change_ = Change{};
    // A step of a load counts for the load, which has a measure of its own, and not among its scene's steps.
    bool ofALoad = false;
    if (change_) {
        if (loaded) {
            change_->sceneId = step.sceneId;
            change_->shown = false;
        }
        if (change_->sceneId == -1) {
            // A fade that no load followed.
            change_.reset();
        } else {
            // A 5 ms step after a 2 ms gap adds 2 + 16.7 ms; an uncovered load begins with its
            // step, so the gap before is left out.
            change_->time += (uncovered ? 0 : gap) + std::max(length, kDisplayInterval);
            ++change_->steps;
            ofALoad = true;
        }
    }
    if (!ofALoad) {
        figures.frames.push_back(length);
        figures.logic.push_back(length - step.drawing);
    }
    if (change_ && step.drawn && !std::exchange(change_->shown, true)) {
        if (change_->time > figures.load) {
            figures.load = change_->time;
            figures.loadSteps = change_->steps;
        }
        // In the transit scene the change stays open, so its time runs on into the target's load.
        if (step.scene != transit_) change_.reset();
    }
    // Set last, so that this step is not counted as one of the change's; the next must bring the
    // load, or the change is dropped.
    if (step.covered) change_ = Change{.time = step.end - *step.covered};
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    // Of four values, a share of 0.5 gives index 2, and a share of 1 is held to index 3.
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace Zelk::Drive
