/*
 * Keeps a list of animator parameters that are set for the time being, and takes each back when it
 * is stopped or has done its work. Play makes an item, puts it at the end of the list and applies
 * it; the item knows whether to set a bool or an int. Update sweeps the list, and every removal
 * goes through InnerStopAnimationItems, which picks the items and stops them one at a time.
 */
#include "app/world/animators/animator_controller.h"

#include <algorithm>

namespace Zelk::Quorvane {
namespace {

class AnimationItemWithBool final : public IAnimationItem {
public:
    // `state_` is made from the base's StateName, because the parameter has been moved from by
    // then.
    AnimationItemWithBool(Ref<::Engine::Animator> animator, std::string stateName, bool loop)
        : IAnimationItem(animator, std::move(stateName)), state_(StateName), loop_(loop) {}

    void Play() override { Set(true); }
    void Stop() override { Set(false); }
    // A looping item does not ask to be taken back; it stays until Stop or until its animator is
    // gone.
    bool NeedRevertValue() const override { return Animator && !loop_ && Animator->IsInState(state_); }

private:
    void Set(bool value) const {
        if (Animator) Animator->SetBool(state_, value);
    }

    const ::Engine::NameOrHash state_;
    const bool loop_;
};

class AnimationItemWithInt final : public IAnimationItem {
public:
    // The earlier value is read here, before Play overwrites it: with 2 in the animator and a play
    // of 5, Stop writes 2 back. `state_` must stay declared before `startValue_`, whose
    // initializer uses it.
    AnimationItemWithInt(Ref<::Engine::Animator> animator, std::string stateName, int value, bool loop)
        : IAnimationItem(animator, std::move(stateName)),
          state_(StateName),
          startValue_(animator ? animator->GetInteger(state_) : 0),
          setValue_(value),
          loop_(loop) {}

    void Play() override { Set(setValue_); }
    void Stop() override { Set(startValue_); }
    bool NeedRevertValue() const override { return Animator && !loop_ && Animator->IsInTaggedState(state_); }

private:
    void Set(int value) const {
        if (Animator) Animator->SetInteger(state_, value);
    }

    const ::Engine::NameOrHash state_;
    const int startValue_;
    const int setValue_;
    const bool loop_;
};

}  // namespace

void AnimatorController::Play(Ref<Animator> animator, const std::string& stateName, bool loop) {
    if (stateName.empty()) return;
    _animationItems.emplace_back(std::make_unique<AnimationItemWithBool>(animator, stateName, loop))->Play();
}

void AnimatorController::Play(Ref<Animator> animator, const std::string& stateName, int value, bool loop) {
    _animationItems.emplace_back(std::make_unique<AnimationItemWithInt>(animator, stateName, value, loop))->Play();
}

void AnimatorController::Stop(Ref<Animator> animator) {
    InnerStopAnimationItems([&](const IAnimationItem& item) { return item.Animator == animator; });
}

void AnimatorController::Stop(Ref<Animator> animator, std::string_view stateName) {
    InnerStopAnimationItems(
        [&](const IAnimationItem& item) { return item.Animator == animator && item.StateName == stateName; });
}

// True only while an item is listed, so a state played once no longer counts after Update has seen
// it reached, even if it is still running.
bool AnimatorController::CheckIsAnimationPlay(Ref<Animator> animator) const {
    return std::ranges::any_of(_animationItems, [&](const auto& item) { return item->Animator == animator; });
}

bool AnimatorController::CheckIsAnimationPlay(Ref<Animator> animator, std::string_view stateName) const {
    return std::ranges::any_of(
        _animationItems, [&](const auto& item) { return item->Animator == animator && item->StateName == stateName; });
}

void AnimatorController::Update() {
    // This list lasts for the whole run, so it must not keep the items of destroyed animators.
    InnerStopAnimationItems([](const IAnimationItem& item) { return !item.Animator || item.NeedRevertValue(); });
}

// Picks first and stops afterwards, because each stop erases from the list and would break a loop
// over it. The raw pointers survive the erasing, since the items lie on the heap and only their
// owners shift.
void AnimatorController::InnerStopAnimationItems(const std::function<bool(const IAnimationItem&)>& chosen) {
    std::vector<const IAnimationItem*> stopping;
    for (const std::unique_ptr<IAnimationItem>& item : _animationItems) {
        if (chosen(*item)) stopping.push_back(item.get());
    }
    for (const IAnimationItem* item : stopping) InnerStopAnimationItem(*item);
}

void AnimatorController::InnerStopAnimationItem(const IAnimationItem& item) {
    const auto place = std::ranges::find(_animationItems, &item, &std::unique_ptr<IAnimationItem>::get);
    if (place == _animationItems.end()) return;
    // Takes ownership before the erase, which would otherwise destroy the item that is still to be
    // stopped.
    const std::unique_ptr<IAnimationItem> stopped = std::move(*place);
    _animationItems.erase(place);
    stopped->Stop();
}

}  // namespace Zelk::Quorvane
