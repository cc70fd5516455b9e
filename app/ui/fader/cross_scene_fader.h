#pragma once

#include <functional>
#include <memory>

#include "app/core/ui/app_ui.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Texture;
}

namespace Zelk::Quorvane {

/// The purple veil of every scene change, drawn by the immediate GUI over everything. It needs no camera and
/// outlives scene loads. A finished fade-in keeps the veil up until the next fade.
class DefaultCrossSceneFader final : public Behaviour, public IApplicationFader {
public:
    /// (112, 0, 181).
    static constexpr Color kVeilColor{112.f / 255, 0, 181.f / 255, 1};

    float duration = 1;
    float alpha = 0;
    float targetAlpha = 0;
    float startAlpha = 0;
    std::shared_ptr<Texture> texture;
    bool done = true;
    float time = 0;
    std::function<void()> completeAction;

    static void Describe(Type<DefaultCrossSceneFader>& type);

    void FadeIn(float duration, std::function<void()> onComplete = {}) override;
    void FadeOut(float duration, std::function<void()> onComplete = {}) override;

private:
    void OnCreated() override;
    void OnGui() override;
    void Begin(float from, float to, float seconds, std::function<void()> onComplete);
};

}  // namespace Zelk::Quorvane
