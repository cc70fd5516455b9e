#pragma once

#include <memory>
#include <vector>

#include "engine/animation/clip.h"

namespace Engine {

/// The clip events of one step. They are gathered first and sent after the pose, since a receiver may do anything.
class EventQueue {
public:
    /// Those passed on the way between two unwrapped times, in either direction. One at `from` itself counts only when
    /// the clip is just `starting`.
    void Gather(const std::shared_ptr<AnimationClip>& clip, double from, double to, WrapMode mode, bool starting);
    void Send(Ref<SceneObject> receiver) const;

private:
    struct Due {
        std::shared_ptr<AnimationClip> clip;
        const ClipEvent* event;
    };
    std::vector<Due> due_;
};

}  // namespace Engine
