#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world/features/animation_feature.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::Quorvane {

/// Plays clips of the clip players on its object and the active ones below, one at a time, each with the sound of the
/// same name.
class AnimationBehaviour : public Behaviour, public IAnimator {
public:
    bool IsAnimationPlay() const override { return playing_; }
    /// A clip that no player has still ends the one before it.
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) override;
    /// The value is not used.
    void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) override;
    void Stop() override;

protected:
    void OnCreated() override;
    void Update() override;

private:
    struct LastAnim {
        std::string AnimationName;
        Ref<ClipPlayer> Animation;
    };

    /// Takes the object back to the last clip's first pose, and silences its sound.
    void UndoLastAnim();

    std::vector<Ref<ClipPlayer>> animations_;
    std::shared_ptr<Older::AnimBasic> anim_;
    std::shared_ptr<ToolKit::Sound> lastSound_;
    std::optional<LastAnim> lastAnim_;
    bool playing_ = false;
};

}  // namespace Zelk::Quorvane
