/*
 * Fades the screen by drawing a coloured quad over it at the end of each frame while its alpha
 * moves. Requests reach the controller through its static Run calls or a bus message; it makes the
 * fader object from a template when it has none and hands over its parameters with the mode. Both
 * classes share the FadingView flag in the app state, which is raised for a request that wants it
 * and lowered when the fade ends, is disabled or cannot start.
 */
#include "toolkit/engine/screen/screen_fader.h"

#include <algorithm>

#include "engine/base/messages/message_bus.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

const FadingParams& SettingsFading() { return AppSettings::instance().effect.fading; }

void SetFadingView(bool on, Ref<AppState> state = AppState::instance()) {
    if (!state) return;
    const TolvaneAppUIViewMode mode = state->uiViewMode();
    // Touches only the fading bit, so the other view modes stay as they are.
    state->SetUIViewMode(on ? mode | TolvaneAppUIViewMode::FadingView : mode & ~TolvaneAppUIViewMode::FadingView);
}

// For these modes the alpha rises from 0 to that of the colour; for the others it falls from there
// to 0.
bool Covers(TolvaneAppFadingMode mode) {
    return mode == TolvaneAppFadingMode::Out || mode == TolvaneAppFadingMode::OutContinued;
}

}  // namespace

// --- The fader ---

void TolvScreenFader::Describe(Type<TolvScreenFader>& type) {
    type.Field("Fading", &TolvScreenFader::Fading)
        .Field("startTime", &TolvScreenFader::startTime)
        .Field("endTime", &TolvScreenFader::endTime)
        .Field("duration", &TolvScreenFader::duration);
}

void TolvScreenFader::OnCreated() {
    appState = AppState::instance();
    material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    material->SetTexture("_MainTex", Texture::White());
}

void TolvScreenFader::OnDisabled() {
    StopRoutine("UpdateFade");
    ClearFlag();
}

void TolvScreenFader::ClearFlag() {
    if (clearsFlag_) SetFadingView(false, appState);
}

void TolvScreenFader::Fade(const FadingParams& fadingParams, bool clearsFlag) {
    // Two routines running at once would both draw their quad in each frame.
    StopRoutine("UpdateFade");
    Fading = fadingParams.ShallowCopy();
    clearsFlag_ = Fading.isAutoSetUIViewMode || clearsFlag;
    if (Fading.isAutoSetUIViewMode) SetFadingView(true, appState);
    startTime = Time::Now();
    endTime = startTime + Fading.duration;
    // Taken from the rounded end time, so that the share is exactly 1 when the clock stands at
    // endTime. It can come out as 0 for a tiny duration, which UpdateFade allows for.
    duration = endTime - startTime;
    Behaviour::Run(UpdateFade(), "UpdateFade");
}

Task TolvScreenFader::UpdateFade() {
    // These two modes stop drawing at the end time; the others go on with the final colour.
    const bool halts = Fading.mode == TolvaneAppFadingMode::In || Fading.mode == TolvaneAppFadingMode::Out;
    Color color = Fading.color;
    const float from = Covers(Fading.mode) ? 0 : color.a;
    const float to = Covers(Fading.mode) ? color.a : 0;
    co_await EndOfFrame();
    while (true) {
        const float now = Time::Now();
        // With a start at 10 and a duration of 2, a time of 10.5 gives a share of 0.25. For a
        // colour alpha of 0.8 that is 0.2 when covering and 0.6 when uncovering.
        const float share = duration > 0 ? std::clamp((now - startTime) / duration, 0.f, 1.f) : 1.f;
        color.a = from + (to - from) * share;
        DrawFullscreenQuad(color);
        // Tested after drawing, so the final alpha is reached even with a duration of 0.
        if (now >= endTime) break;
        co_await EndOfFrame();
    }
    // Comes before the holding loop, which would otherwise keep the flag raised for as long as the
    // screen stays covered.
    ClearFlag();
    if (halts) co_return;
    // Has no end of its own: the next Fade or disabling the fader stops it.
    while (true) {
        co_await EndOfFrame();
        DrawFullscreenQuad(color);
    }
}

// The quad of a frame is drawn at its end, so between frames the last one counts.
float TolvScreenFader::ShownAlpha() const { return shownFrame_ >= Time::FrameCount() - 1 ? shownAlpha_ : 0; }

void TolvScreenFader::DrawFullscreenQuad(Color color) {
    if (color.a <= 0) return;
    shownAlpha_ = color.a;
    // Noted only for a quad that is really drawn. One drawn in frame 7 counts for ShownAlpha in
    // frames 7 and 8, and from frame 9 on the answer is 0.
    shownFrame_ = Time::FrameCount();
    material->SetColor("_Color", color);
    const Draw::Scope scope;
    Draw::SetView({0, 0, 1, 1});
    Draw::Quad({0, 0, 1, 1}, *material);
}

// --- The controller ---

void TolvScreenFaderController::Describe(Type<TolvScreenFaderController>& type) {
    type.Field("fadingParams", &TolvScreenFaderController::fadingParams);
}

void TolvScreenFaderController::DoAwake() {
    // A copy, so that the mode and duration set by later requests do not change the settings.
    fadingParams = SettingsFading().ShallowCopy();
    MessageBus::AddListener(kRunFadingMessage, this, &TolvScreenFaderController::OnFading);
}

void TolvScreenFaderController::DoDestroy() {
    MessageBus::RemoveListener(kRunFadingMessage, this, &TolvScreenFaderController::OnFading);
}

void TolvScreenFaderController::Run(const FadingParams& aFadingParams) {
    if (aFadingParams.isAutoSetUIViewMode) SetFadingView(true);
    const Ref<TolvScreenFaderController> controller = instance();
    if (!controller) {
        if (aFadingParams.isAutoSetUIViewMode) SetFadingView(false);
        return;
    }
    // Has to be stored before StartFade, which hands the stored parameters to the fader.
    controller->fadingParams = aFadingParams.ShallowCopy();
    // A flag that no fade will clear would lock the interface for good.
    if (!controller->StartFade(aFadingParams.mode, false) && aFadingParams.isAutoSetUIViewMode) SetFadingView(false);
}

void TolvScreenFaderController::Run(TolvaneAppFadingMode mode, float seconds) {
    const bool autoFlag = SettingsFading().isAutoSetUIViewMode;
    if (autoFlag) SetFadingView(true);
    const Ref<TolvScreenFaderController> controller = instance();
    if (!controller) {
        if (autoFlag) SetFadingView(false);
        return;
    }
    if (seconds > 0) controller->fadingParams.duration = seconds;
    // The stored parameters may not ask for the flag that the settings had set; the fade clears it all the same.
    if (!controller->StartFade(mode, autoFlag) && autoFlag) SetFadingView(false);
}

void TolvScreenFaderController::Stop() {
    SetFadingView(false);
    Release();
}

// The message brings only a mode, so the stored colour and duration apply, and Fade raises the
// flag if the stored parameters ask for it.
void TolvScreenFaderController::OnFading(TolvaneAppFadingMode fadingMode) { StartFade(fadingMode, false); }

bool TolvScreenFaderController::StartFade(TolvaneAppFadingMode fadingMode, bool clearsFlag) {
    // The fader is reused while it lives and made again once it has gone with its scene.
    if (!_hFader) {
        if (const Ref<SceneObject> original = Resources::LoadTemplate(kTemplate)) {
            _hFader = Instantiate(original);
            _hFader->name = "_fvtAuto_" + original->name;
        }
        if (!_hFader) return false;
    }
    const Ref<TolvScreenFader> fader = _hFader->GetComponent<TolvScreenFader>();
    if (!fader) return false;
    // Fade copies the parameters, so the mode must be in place before the call.
    fadingParams.mode = fadingMode;
    fader->Fade(fadingParams, clearsFlag);
    return true;
}

}  // namespace Zelk::ToolKit
