#pragma once

// What a controller file holds, with every name turned into an index. It never changes once it is read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/base/math/vector.h"

namespace Engine {

struct StateGraph {
    static constexpr int kNone = -1;
    static constexpr std::size_t kMostMotions = 16;

    /// A clip, or where to load it from when it is first wanted.
    struct ClipSource {
        /// As the controller spells it.
        std::string name;
        mutable std::string unloadedPath;
        mutable std::shared_ptr<AnimationClip> clip;

        /// None if its file is malformed.
        const std::shared_ptr<AnimationClip>& Get() const;
    };

    struct Motion {
        int clip = kNone;
        /// In a blend.
        Vector2 place;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, LessOrEqual, GreaterOrEqual, Less, Greater };
        int parameter = kNone;
        Test test = Test::NotEqual;
        double value = 0;

        bool Holds(double present) const;
    };

    struct Transition {
        /// Whether it may leave a state, and whether it may while that is finishing a pass and so in no group.
        struct Way {
            bool open;
            bool openInPass;
        };

        int to = kNone;
        std::vector<Condition> conditions;
        std::optional<float> exit;
        float fade = 0;
        float offset = 0;
        /// By state; empty if every one is open.
        std::vector<Way> ways;
        bool edge = false;
        bool latch = false;
        std::optional<bool> statedSelf;
        bool self = false;
    };

    struct BehaviourPrototype {
        const TypeInfo* type;
        std::shared_ptr<StateBehaviour> fields;
    };

    struct State {
        /// Without what changes as it plays.
        AnimatorStateInfo info;
        std::vector<Motion> motions;
        int blendX = kNone;
        int blendY = kNone;
        std::optional<bool> loop;
        int phaseParameter = kNone;
        float phaseFactor = 0;
        bool onePass = false;
        std::vector<std::string> groups;
        std::vector<BehaviourPrototype> behaviours;
        /// Where its behaviours begin among an animator's.
        std::size_t firstBehaviour = 0;
        /// Indices into the layer's transitions.
        std::vector<int> transitions;
    };

    struct Layer {
        std::string name;
        float weight = 1;
        bool additive = false;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> any;
        /// Those with `edge` or `latch`, which are watched in every step.
        std::vector<int> watched;
        /// By the hash of the short name and of the full path.
        std::unordered_map<int, int> stateByHash;

        int FindState(int hash) const;
    };

    std::vector<AnimatorParameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    std::vector<ClipSource> clips;
    std::vector<Layer> layers;
    std::string clipFolder;
    float fade = 0.1f;

    int FindParameter(int hash) const;
    static const std::shared_ptr<const StateGraph>& Empty();
};

}  // namespace Engine
