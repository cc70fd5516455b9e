/*
 * Turns request components into calls on the entity's animator and removes them once served.
 * Within a turn, resets run first, then new parameter values, then state changes, then layer
 * weights. That order makes a pulse work: a value set in one turn leaves a reset request behind,
 * which is served at the start of the next turn, so the animator can update in between. Reset and
 * play-state requests stay on the entity until an animator is there to take them.
 */
#pragma once

// Drives a character's animator through request components: parameters, one-frame pulses, states and layer weights.

#include "app/world/components/letters.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Vantorin {

/// Sets a parameter by the type of the value; none sets nothing.
inline void ApplyParameter(Animator& animator, const std::string& name, const AnimatorValue& value) {
    // The value holds one type at a time, so at most one of these lines acts. The type picks the
    // setter: 1 goes to `SetInteger`, 1.f to `SetFloat`, so a caller must pass the type the
    // parameter was declared with.
    if (const bool* flag = std::get_if<bool>(&value)) animator.SetBool(name, *flag);
    if (const int* number = std::get_if<int>(&value)) animator.SetInteger(name, *number);
    if (const float* real = std::get_if<float>(&value)) animator.SetFloat(name, *real);
}

/// The value that takes a parameter of that type back: false, 0 or 0.0.
inline AnimatorValue ResetValue(const AnimatorValue& value) {
    // Builds an empty value of the type held, so true gives false, 7 gives 0 and 2.5f gives 0.f.
    // Keeping the type matters, as `ApplyParameter` chooses the setter by it.
    return std::visit([](auto held) { return AnimatorValue(decltype(held){}); }, value);
}

/// A request on an entity without an animator waits for one.
namespace AnimatorSystems {

/// The entity's animator, or null when it has none.
template <class E>
Animator* AnimatorOf(E* entity) {
    return entity->hasAnimator() ? entity->animator().value.Get() : nullptr;
}

// Writes the value given in the request, unlike `AutoResetAnimatorParameterSystem`, which derives
// it from the type.
template <class Context>
class AnimatorResetParameterSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit AnimatorResetParameterSystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::ResetAnimatorParameter)) {}

private:
    void Process(E* entity) override {
        Animator* animator = AnimatorOf(entity);
        if (!animator) return;
        // A reference into the component, so the component may be removed only after the value has
        // been applied.
        const auto& request = entity->resetAnimatorParameter();
        ApplyParameter(*animator, request.parameterName, request.value);
        entity->RemoveResetAnimatorParameter();
    }
};

// Second half of a pulse: takes back what `SetAnimatorParameterSystem` set on an earlier turn. The
// stored value serves for its type alone.
template <class Context>
class AutoResetAnimatorParameterSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit AutoResetAnimatorParameterSystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::AutoResetAnimatorParameter)) {}

private:
    void Process(E* entity) override {
        Animator* animator = AnimatorOf(entity);
        if (!animator) return;
        const auto& request = entity->autoResetAnimatorParameter();
        ApplyParameter(*animator, request.parameterName, ResetValue(request.value));
        entity->RemoveAutoResetAnimatorParameter();
    }
};

template <class Context>
class SetAnimatorParameterSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit SetAnimatorParameterSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::AnimatorParameter.Added()) {}

private:
    // One whose request went at the clean-up before this turn is passed over.
    bool Filter(E* entity) override {
        // `React` dereferences the animator without a check of its own and relies on this test.
        return entity->isEnabled() && AnimatorOf(entity) && entity->hasAnimatorParameter();
    }
    void React(const std::vector<E*>& entities) override {
        for (E* entity : entities) {
            const auto request = entity->animatorParameter();
            ApplyParameter(*AnimatorOf(entity), request.parameterName, request.value);
            if (entity->isisAutoResetParameter()) {
                // Leaves the reset for the next turn, as the system that serves it has already run
                // in this one. For example, a bool set to true here is seen as true by the
                // animator's update and goes back to false when the next turn begins.
                entity->ReplaceAutoResetAnimatorParameter(request.parameterName, request.value);
                // The flag covers a single request; left up, it would turn the next lasting
                // parameter into a pulse.
                entity->isisAutoResetParameter(false);
            }
        }
    }
};

template <class Context>
class AnimatorPlayStateSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit AnimatorPlayStateSystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::AnimatorPlayState)) {}

private:
    void Process(E* entity) override {
        Animator* animator = AnimatorOf(entity);
        // Leaving the request in place is what makes it wait: the group offers the entity again
        // next turn, until the playing state ends or an animator appears. Without
        // `WaitForEndState` the new state cuts in at once.
        if (!animator || (entity->isWaitForEndState() && entity->isAnimatorPlayingState())) return;
        const std::string state = entity->animatorPlayState().value;
        // The same state name is played on each layer, from 0 up to the layer count.
        for (int layer = 0; layer < animator->LayerCount(); ++layer) animator->Play(state, layer);
        entity->isWaitForEndState(false);
        entity->RemoveAnimatorPlayState();
    }
};

template <class Context>
class WaitForAnimatorDelaySystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit WaitForAnimatorDelaySystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::AnimatorDelay)) {}

private:
    void Process(E* entity) override {
        // Held by reference, so the subtraction below changes the component in place, without a
        // replace event.
        float& delay = entity->animatorDelay().value;
        if (delay <= 0) {
            entity->RemoveAnimatorDelay();
        } else {
            delay -= Time::Delta();
        }
    }
};

template <class Context>
class SetAnimatorLayerWeight final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit SetAnimatorLayerWeight(Context& context)
        : GroupSystem<E>(context,
                         AllOf(M::Animator, M::AnimatorLayerName, M::AnimatorLayerWeight).NoneOf(M::AnimatorDelay)) {}

private:
    void Process(E* entity) override {
        if (Animator* animator = AnimatorOf(entity)) {
            const int layer = animator->LayerIndex(entity->animatorLayerName().value);
            // A negative index means the animator has no layer of that name; the weight is then
            // skipped.
            if (layer >= 0) animator->SetLayerWeight(layer, entity->animatorLayerWeight().value);
        }
        // Removed whether or not a layer was found, so a request is tried once and does not
        // overwrite the weight on later turns.
        entity->RemoveAnimatorLayerName();
        entity->RemoveAnimatorLayerWeight();
    }
};

template <class Context>
class AnimatorCleanupSystem final : public ICleanupSystem {
public:
    explicit AnimatorCleanupSystem(Context& context) : group_(context.GetGroup(Context::Matcher::AnimatorParameter)) {}

    void Cleanup() override {
        // Taking the component away lets the next request count as added, even when it names the
        // same parameter and value.
        for (auto* entity : group_.GetEntities()) entity->RemoveAnimatorParameter();
    }

private:
    Group<typename Context::Entity> group_;
};

}  // namespace AnimatorSystems

/// Which requests a context's animator feature serves.
struct AnimatorTraits {
    /// Layer weights by name, after a delay; a game whose animators need none leaves the two systems out.
    static constexpr bool kLayerWeights = true;
};

/// Applies animator requests. A parameter set with `isAutoResetParameter` holds for one animator update.
template <class Context, class Traits = AnimatorTraits>
class BasicAnimatorFeature final : public Feature {
public:
    explicit BasicAnimatorFeature(Context& context) {
        using namespace AnimatorSystems;
        // Both reset systems must come before the one that sets parameters. After it, they would
        // take a pulse back within the turn that set it, before the animator could update.
        Add<AnimatorResetParameterSystem<Context>>(context);
        Add<AutoResetAnimatorParameterSystem<Context>>(context);
        Add<SetAnimatorParameterSystem<Context>>(context);
        Add<AnimatorPlayStateSystem<Context>>(context);
        // With the trait false the two systems are not instantiated, so a context without the
        // delay and layer components still compiles.
        if constexpr (Traits::kLayerWeights) {
            // Runs before the weight system, so a weight can be applied in the same turn its delay
            // is removed.
            Add<WaitForAnimatorDelaySystem<Context>>(context);
            Add<SetAnimatorLayerWeight<Context>>(context);
        }
        Add<AnimatorCleanupSystem<Context>>(context);
    }
};

}  // namespace Zelk::Quorvane::Vantorin
