/*
 * Runs the logo scenes by polling in Update. The two logo behaviours watch their animation and,
 * once it is over, run a coroutine that waits a second and opens the main scene. A member changed
 * before that coroutine first waits keeps later frames from starting it again. The other two
 * behaviours hold listed objects and game time until the first Update, and tie an audio source to
 * the active scene.
 */
#include "toolkit/legacy/shell/logo_controllers.h"

#include "engine/scene/scenes.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

constexpr double kLogoDelay = 1;  // seconds

void LoadMainScene() { AppState::instance()->LoadScene(AppSettings::instance().scene.mainIndex); }

}  // namespace

void TolvaneLogoController::Describe(Type<TolvaneLogoController>& type) {}

void TolvaneLogoController::OnCreated() {
    thisAnim_ = GetComponent<ClipPlayer>();
    // A stopped clip counts as not playing, so the first Update already finds the logo finished
    // and starts the load.
    if (!isFirstRun_ && thisAnim_) thisAnim_->Stop();
}

void TolvaneLogoController::Update() {
    if (!isLoadingLevel_ && thisAnim_ && !thisAnim_->IsPlaying()) Run(LoadLevel());
}

Task TolvaneLogoController::LoadLevel() {
    if (isLoadingLevel_) co_return;
    // Both members change before the first wait, so the next Update cannot start a second load.
    thisAnim_ = nullptr;
    isLoadingLevel_ = true;
    // On later visits there is nothing more to release: every scene change lets go of the assets nobody asked for.
    isFirstRun_ = false;
    co_await NextFrame();
    co_await Seconds(kLogoDelay);
    LoadMainScene();
}

void PlixLogoController::Describe(Type<PlixLogoController>& type) {
    type.Method("OnMouseDownMT", &PlixLogoController::OnMouseDownMT);
}

void PlixLogoController::OnCreated() {
    InputMT::Instance();
    InputMT::mousePosition();
    // While this is null, Update does not look for the end state; StartLogo fills it after the
    // delay.
    thisAnimator_ = nullptr;
    thisCollader_ = GetComponent<Collider>();
    if (thisCollader_) thisCollader_->SetEnabled(false);
    renderers_ = GetComponentsInChildren<Renderer>(true);
    for (const Ref<Renderer>& renderer : renderers_) renderer->SetEnabled(false);
    Run(StartLogo());
}

Task PlixLogoController::StartLogo() {
    if (!thisAnimator_) co_await Seconds(kLogoDelay);
    thisAnimator_ = GetComponent<Animator>();
    thisSound_ = GetComponent<AudioSource>();
    for (const Ref<Renderer>& renderer : renderers_) {
        // Tested again, since a renderer may have gone during the delay.
        if (renderer) renderer->SetEnabled(true);
    }
    if (thisAnimator_) thisAnimator_->SetTrigger(animStart);
    if (thisSound_) thisSound_->Play();
    if (thisCollader_) thisCollader_->SetEnabled(true);
}

void PlixLogoController::OnMouseDownMT() {
    if (thisAnimator_) thisAnimator_->SetTrigger(animStop);
    if (thisSound_) thisSound_->Stop();
}

void PlixLogoController::Update() {
    if (thisAnimator_ && thisAnimator_->CurrentState(0).IsName(animStateEnd)) Run(LoadLevel());
}

Task PlixLogoController::LoadLevel() {
    if (!thisAnimator_) co_return;
    // A null animator marks the load as begun: Update stops polling, and a late tap sets no
    // trigger.
    thisAnimator_ = nullptr;
    co_await Seconds(kLogoDelay);
    LoadMainScene();
}

void WaitForSplashScreen::Describe(Type<WaitForSplashScreen>& type) {
    type.Field("alwaysEnable", &WaitForSplashScreen::alwaysEnable).Field("objects", &WaitForSplashScreen::objects);
}

void WaitForSplashScreen::OnCreated() {
    // Runs parallel to the objects by index; an empty entry keeps false.
    states_.assign(objects.size(), false);
    Time::SetScale(0);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!objects[index]) continue;
        states_[index] = objects[index]->ActiveSelf();
        objects[index]->SetActive(false);
    }
}

void WaitForSplashScreen::Update() {
    Time::SetScale(1);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (objects[index] && (alwaysEnable || states_[index])) objects[index]->SetActive(true);
    }
    // Switching itself off makes this a single pass, so objects hidden later stay hidden.
    SetEnabled(false);
}

void RestartFonAudio::Describe(Type<RestartFonAudio>& type) {
    type.Field("foneAudioLevel", &RestartFonAudio::foneAudioLevel);
}

void RestartFonAudio::OnCreated() {
    audio_ = GetComponent<AudioSource>();
    statePause_ = false;
    statePrevPlaying_ = false;
}

void RestartFonAudio::Update() {
    if (!audio_) {
        audio_ = GetComponent<AudioSource>();
        return;
    }
    const int activeScene = Scenes::Active().index;
    // The flag lets each change of scene act once. With level 1, entering scene 2 notes whether
    // the audio plays and pauses it; further frames there do nothing, so the note is not
    // overwritten by the paused state.
    if (!statePause_ && activeScene != foneAudioLevel) {
        statePrevPlaying_ = audio_->IsPlaying();
        audio_->Pause();
        statePause_ = true;
    } else if (statePause_ && activeScene == foneAudioLevel) {
        statePause_ = false;
        if (statePrevPlaying_) audio_->Play();
    }
}

}  // namespace Zelk::ToolKit
