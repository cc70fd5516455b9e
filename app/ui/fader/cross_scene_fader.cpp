/*
 * Fades the whole screen by stretching a one-pixel texture over it. FadeIn and FadeOut just load
 * the fade's state through Begin, and OnGui does the drawing, the timing and the completion call.
 * Starting a fade while another runs replaces it, and the earlier callback is dropped without
 * being called.
 */
#include "app/ui/fader/cross_scene_fader.h"

#include <algorithm>
#include <utility>

#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/gui/gui.h"

namespace Zelk::Quorvane {

void DefaultCrossSceneFader::Describe(Type<DefaultCrossSceneFader>& type) {
    type.Field("duration", &DefaultCrossSceneFader::duration)
        .Field("alpha", &DefaultCrossSceneFader::alpha)
        .Field("targetAlpha", &DefaultCrossSceneFader::targetAlpha)
        .Field("startAlpha", &DefaultCrossSceneFader::startAlpha)
        .Field("done", &DefaultCrossSceneFader::done)
        .Field("time", &DefaultCrossSceneFader::time);
}

void DefaultCrossSceneFader::OnCreated() { KeepAcrossSceneLoads(sceneObject); }

void DefaultCrossSceneFader::FadeIn(float seconds, std::function<void()> onComplete) {
    Begin(0, 1, seconds, std::move(onComplete));
}

void DefaultCrossSceneFader::FadeOut(float seconds, std::function<void()> onComplete) {
    Begin(1, 0, seconds, std::move(onComplete));
}

void DefaultCrossSceneFader::Begin(float from, float to, float seconds, std::function<void()> onComplete) {
    startAlpha = from;
    targetAlpha = to;
    alpha = from;
    completeAction = std::move(onComplete);
    duration = seconds;
    done = false;
    time = 0;
}

// Each pass draws the opacity that the pass before computed, and advances the fade, so that a fade runs on both passes
// of a frame.
void DefaultCrossSceneFader::OnGui() {
    // A finished fade-out draws nothing more, while a finished fade-in passes on and keeps
    // drawing.
    if (done && targetAlpha < 1) return;
    if (!texture) texture = std::make_shared<Texture>(1, 1);
    Color color = kVeilColor;
    color.a = alpha;
    texture->SetPixel(0, 0, color);
    texture->Apply();

    time += Time::Delta();
    // A duration of zero or less finishes on the first pass. A fade-out of 0.5 seconds has
    // progress 0.25 after 0.125 seconds, hence alpha 0.75.
    const float progress = duration > 0 ? std::clamp(time / duration, 0.f, 1.f) : 1.f;
    alpha = startAlpha + (targetAlpha - startAlpha) * progress;
    Gui::DrawTexture({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, *texture);

    if (progress >= 1 && !done) {
        done = true;
        // The action is emptied before it is called, so it may itself begin a new fade with a new
        // callback.
        if (auto action = std::exchange(completeAction, {})) action();
    }
}

}  // namespace Zelk::Quorvane
