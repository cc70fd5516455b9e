#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/immortal.h"

namespace Engine {

/// The lengths of the clip players' steps while any player is held, so that a held player's clocks can be moved on
/// later just as each step would have moved them. The steps are of one length but while the time scale changes, so
/// they are kept as runs of equal lengths.
class StepLog {
public:
    static StepLog& Get() {
        static Immortal<StepLog> log;
        return *log;
    }

    /// Each step, before the players are advanced.
    void Add(float seconds) {
        ++count_;
        if (holders_ == 0) return;
        if (runs_.empty() || runs_.back().seconds != seconds) runs_.push_back({seconds, count_ - 1, 0});
        ++runs_.back().count;
    }
    /// The steps so far, the present one included: a player held now misses the steps from this number on.
    std::uint64_t Count() const { return count_; }

    void Hold() { ++holders_; }
    void Release() {
        if (--holders_ == 0) runs_.clear();
    }

    /// Calls `step` with the length of each step from the `from`th to the present one, in order.
    template <class Step>
    void Replay(std::uint64_t from, const Step& step) const {
        for (const Run& run : runs_) {
            for (std::uint64_t each = std::max(from, run.first); each < run.first + run.count; ++each)
                step(run.seconds);
        }
    }

private:
    struct Run {
        float seconds;
        std::uint64_t first;
        std::uint64_t count;
    };
    std::vector<Run> runs_;
    std::uint64_t count_ = 0;
    int holders_ = 0;
};

}  // namespace Engine
