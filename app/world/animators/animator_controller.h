#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::Quorvane {

/// An animator parameter that has been set and is to be taken back. All is harmless once its animator is gone.
class IAnimationItem {
public:
    /// The parameter, and the name or tag of the state that it leads to.
    const std::string StateName;
    const Ref<::Engine::Animator> Animator;

    IAnimationItem(Ref<::Engine::Animator> animator, std::string stateName)
        : StateName(std::move(stateName)), Animator(animator) {}
    virtual ~IAnimationItem() = default;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    /// Whether it was to play once and its state has been reached.
    virtual bool NeedRevertValue() const = 0;
};

/// Plays animator states through their parameters. It takes a parameter back once its state is reached, so that the
/// state plays once; one that loops stays until it is stopped.
class AnimatorController final : public ToolKit::SingletonBehaviour<AnimatorController> {
public:
    /// By the bool parameter that bears the state's name. An empty name plays nothing.
    void Play(Ref<Animator> animator, const std::string& stateName, bool loop);
    /// By the int parameter that bears the state's tag. Taking it back restores its earlier value.
    void Play(Ref<Animator> animator, const std::string& stateName, int value, bool loop);

    void Stop(Ref<Animator> animator);
    void Stop(Ref<Animator> animator, std::string_view stateName);
    bool CheckIsAnimationPlay(Ref<Animator> animator) const;
    bool CheckIsAnimationPlay(Ref<Animator> animator, std::string_view stateName) const;

private:
    void Update() override;
    /// Stops and drops the chosen items, in the order in which they were played.
    void InnerStopAnimationItems(const std::function<bool(const IAnimationItem&)>& chosen);
    /// Stops the item and takes it out of the list.
    void InnerStopAnimationItem(const IAnimationItem& item);

    std::vector<std::unique_ptr<IAnimationItem>> _animationItems;
};

}  // namespace Zelk::Quorvane
