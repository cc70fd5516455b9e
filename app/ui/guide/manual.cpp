/*
 * Runs the parents' guide, a slide show driven by an animator whose current state decides what
 * happens in each frame. ManualManager instantiates the guide under the camera and hands it to
 * ManualController, which plays the film, the logo, the voice-over and the automatic moves between
 * slides, and shows or hides the back button. Buttons place themselves on the screen and pass
 * touches to the controller. Most moves go through SetTrigger, whose routine drops requests made
 * during a transition. Closing runs back through the controller to the manager and then destroys
 * the guide.
 */
#include "app/ui/guide/manual.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/video_player.h"
#include "engine/base/ascii.h"
#include "engine/base/enums.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kCloseButtonName = "BUTTON_CLOSE_CONTROL";
constexpr float kWideCloseAspect = 2;
constexpr float kResetVideoDelay = 1;
constexpr float kHideLogoPause = 0.05f;
constexpr float kNextAfterLogoPause = 0.1f;
constexpr float kDestroyPause = 1;
/// The behaviour that the maps lend for the child's own character.
constexpr const char* kCharacterScenario = "ManualMenuCharacterScenario";
constexpr std::string_view kChineseTrigger = "LOCAL_ZH";
constexpr std::string_view kMultiLanguage = "MULTI_LANG";
constexpr std::string_view kDefaultVideoConfigFile =
    "Assets/Mechanisms/Manual/Sources/Jsons/defaultVideoShowConfig.json";

// Ties an animator state to the slide name and page number that are reported when the guide
// closes.
struct SlideName {
    std::string_view state;
    std::string_view name;
    int page;
};

// Several states may share one slide, as both opening states do. SetCurrentStateInfoName searches
// by state and GetCurrentSlideNumber by name, so rows with the same name must carry the same page.
constexpr SlideName kSlides[] = {
    {"SLIDE_0", "abc", 1},           {"SLIDE_0_AFTER_VIDEO", "abc", 1}, {"SLIDE_1_PART_1", "triple", 2},
    {"SLIDE_1-2", "letters", 3},     {"SLIDE_2-3", "phonics", 4},       {"SLIDE_3-4", "reading", 5},
    {"SLIDE_4-5_PART1", "1000+", 6}, {"SLIDE_5-6", "parents", 7},       {"SLIDE_6_IDLE", "parents", 7},
};
constexpr int kLastPage = 7;

TolvaneAppUILang Language() { return QuorvaneGlobalsManager::GetCurrentLaunguage(true); }

IAdEngine& Ads() { return App::AdService().AdEngine(); }

}  // namespace

// --- Buttons ---

void ManualButton::Describe(Type<ManualButton>& type) {
    type.Base<ButtonWidget>()
        .Field("button", &ManualButton::button)
        .Field("controller", &ManualButton::controller)
        .Field("buttonAnchor", &ManualButton::buttonAnchor)
        .Field("size", &ManualButton::size);
}

// The look is the first child, so that the scale tweens leave the button's own transform, and with
// it the touch box, untouched. A button without children has no look and is merely enabled or
// disabled.
Ref<Transform> ManualButton::Look() const {
    return transform->ChildCount() > 0 ? transform->GetChild(0) : Ref<Transform>();
}

Ref<Collider> ManualButton::Box() const { return GetComponent<BoxCollider>(); }

// Places the button against the edges of the main camera's view. The orthographic size is half the
// view's height, so with size 5, aspect 1.6 and a button of 2 by 2, the centre lies 5 * 1.6 - 1 =
// 7 across and 5 - 1 = 4 up from the camera. Without a camera the button stays where it is.
void ManualButton::DoAwake() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const float aspect = camera->Aspect();
    // The size has to change before x and y are worked out from it.
    if (sceneObject->name == kCloseButtonName && aspect > kWideCloseAspect) size = kWideCloseSize;
    const float halfHeight = camera->orthographicSize;
    float x = halfHeight * aspect - size.x / 2;
    const float y = halfHeight - size.y / 2;
    const Vector3 centre = camera->transform->Position();
    const float z = transform->Position().z;
    const bool besideCharacter =
        App::HasQuorvaneSettings() &&
        App::QuorvaneSettings().modulesSettings.CharacterInTutorial == QuorvaneModulesStatus::Enabled;
    // On a screen too narrow for the place beside the character and the character beyond it, as a tall window or 4:3,
    // the buttons stand in the corners, as high as they are above the bottom, clear of the character below.
    const bool cornered = besideCharacter && x < kBesideCharacterX + kCharacterRoom;
    // The character affects just the bottom anchors; the top ones use the plain corner values.
    const float bottomX = besideCharacter && !cornered ? kBesideCharacterX : x;
    // In the cornered case a y of 4 with a button 2 high becomes 2, which leaves one button's
    // height free beneath it.
    const float bottomY = cornered ? y - size.y : y;
    switch (buttonAnchor) {
        case ButtonAnchor::TopLeft: transform->SetPosition({centre.x - x, centre.y + y, z}); break;
        case ButtonAnchor::TopRight: transform->SetPosition({centre.x + x, centre.y + y, z}); break;
        case ButtonAnchor::BottomLeft: transform->SetPosition({centre.x - bottomX, centre.y - bottomY, z}); break;
        case ButtonAnchor::BottomRight: transform->SetPosition({centre.x + bottomX, centre.y - bottomY, z}); break;
        case ButtonAnchor::Bottom: break;
    }
}

void ManualButton::DoTouch() {
    if (!controller) return;
    switch (button) {
        // A touch uses the fast trigger, while the guide's own moves from slide to slide use
        // nextTrigger.
        case ButtonType::Next: return controller->SetTrigger(controller->nextFastTrigger);
        case ButtonType::Back: return controller->BackClick();
        case ButtonType::Exit: return controller->ExitClick(0);
        case ButtonType::Continue: return controller->ContinueClick(0);
    }
}

// Any tween still running on the look is killed first, as a hide under way would otherwise go on
// changing the same scale. The box is enabled at once, so the button takes touches while it is
// still growing.
void ManualButton::ShowButton() {
    if (const Ref<Transform> look = Look()) {
        Tweens::Kill(look);
        Tweens::Scale(look, Vector3::One(), kShowSeconds).SetEase(Ease::OutBack);
    }
    SetButtonEnableStatus(true);
}

void ManualButton::HideButton() {
    // The box goes off before the look starts to shrink, so a button on its way out takes no more
    // touches.
    SetButtonEnableStatus(false);
    if (const Ref<Transform> look = Look()) {
        Tweens::Kill(look);
        Tweens::Scale(look, Vector3(0, 0, 1), kShowSeconds).SetEase(Ease::InBack);
    }
}

void ManualButton::HideButtonImmidiately() {
    SetButtonEnableStatus(false);
    if (const Ref<Transform> look = Look()) {
        Tweens::Kill(look);
        look->SetLocalScale(Vector3::Zero());
    }
}

void ManualButton::SetButtonEnableStatus(bool value) {
    if (const Ref<Collider> box = Box()) box->SetEnabled(value);
}

// --- The video's surface ---

void RuntimeTextureCreator::Describe(Type<RuntimeTextureCreator>& type) {
    type.Field("textureSize", &RuntimeTextureCreator::textureSize).Field("meshSize", &RuntimeTextureCreator::meshSize);
}

// Joins the film to its surface: the player writes to a render texture and the first material
// shows that same texture. The mesh is a rectangle centred on the origin, so a meshSize of 4 by 2
// gives corners at 2 and 1 on either side. This must run before the film starts, or the player has
// no target to draw to.
void RuntimeTextureCreator::CreateRT() {
    const auto texture = std::make_shared<RenderTexture>(textureSize.x, textureSize.y, RenderTextureFormat::ARGB32);
    texture->multisampled = false;
    if (const Ref<VideoPlayer> player = GetComponent<VideoPlayer>()) player->targetTexture = texture;
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (renderer && !renderer->materials.empty() && renderer->materials[0]) {
        renderer->materials[0]->SetTexture("_MainTex", texture);
    }

    const float w = meshSize.x / 2;
    const float h = meshSize.y / 2;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The two triangles share the diagonal from the bottom left to the top right corner, and the
    // texture coordinates above follow the same order of corners.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    if (renderer) renderer->mesh = mesh;
}

// --- Titles by screen ---

void ManualTextScreenAdaptation::Describe(Type<ManualTextScreenAdaptation>& type) {
    type.Field("titleTexts", &ManualTextScreenAdaptation::titleTexts)
        .Field("textSlidesControls", &ManualTextScreenAdaptation::textSlidesControls)
        .Field("defaultSize", &ManualTextScreenAdaptation::defaultSize)
        .Field("defaultSize3x2", &ManualTextScreenAdaptation::defaultSize3x2)
        .Field("defaultSize4x3", &ManualTextScreenAdaptation::defaultSize4x3)
        .Field("narrowFit", &ManualTextScreenAdaptation::narrowFit)
        .Field("widestPart", &ManualTextScreenAdaptation::widestPart);
}

void ManualTextScreenAdaptation::OnCreated() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    Adapt(camera->Aspect());
    // The visible width is divided by the world scale to bring it into this object's own units.
    // Adapt has to come first, because on wide screens it changes that scale.
    FitWidth(2 * camera->orthographicSize * camera->Aspect() / transform->WorldScale().x);
}

// Shrinks the listed parts when the view is narrower than the widest of them. With a width of 12
// and a widestPart of 16 the factor is 0.75, so a part at x = 4 moves to 3. Depth is kept. The
// factor applies to the current values, so a second call would shrink the parts again.
void ManualTextScreenAdaptation::FitWidth(float width) {
    if (width <= 0 || width >= widestPart) return;
    const float scale = width / widestPart;
    for (const Ref<Transform>& part : narrowFit) {
        if (!part) continue;
        const Vector3 size = part->LocalScale(), at = part->LocalPosition();
        part->SetLocalScale({size.x * scale, size.y * scale, size.z});
        part->SetLocalPosition({at.x * scale, at.y * scale, at.z});
    }
}

void ManualTextScreenAdaptation::Adapt(float aspect) {
    if (aspect >= 2) {
        transform->SetLocalScale({kWideScale, kWideScale, 1});
        for (const Ref<Transform>& control : textSlidesControls) {
            // The shift is relative to the current position, so it adds up if Adapt is called more
            // than once.
            if (control) control->SetPosition(control->Position() - Vector3(0, kWideShiftDown, 0));
        }
        return;
    }
    // An aspect of 1.33 takes the 4:3 size and 1.5 the 3:2 size. Exactly 1.42 belongs to 3:2, and
    // what lies outside both ranges, such as 1.25 or 1.6, gets the default.
    const Vector2 size = aspect > 1.28f && aspect < 1.42f     ? defaultSize4x3
                         : aspect >= 1.42f && aspect <= 1.52f ? defaultSize3x2
                                                              : defaultSize;
    for (const Ref<TextLabel>& title : titleTexts) {
        if (title) title->size = size;
    }
}

// --- The controller: records ---

void ManualController::ManualIdleSlides::Describe(Type<ManualIdleSlides>& type) {
    type.Field("slideName", &ManualIdleSlides::slideName).Field("delay", &ManualIdleSlides::delay);
}

void ManualController::ManualAudioSettings::SlideAudio::Describe(Type<SlideAudio>& type) {
    type.Field("slideName", &SlideAudio::slideName).Field("audioKey", &SlideAudio::audioKey);
}

void ManualController::ManualAudioSettings::Describe(Type<ManualAudioSettings>& type) {
    type.Field("audioSlides", &ManualAudioSettings::audioSlides);
}

void ManualController::ManualVideoShowStatusConfig::Describe(Type<ManualVideoShowStatusConfig>& type) {
    type.Field("Lang", &ManualVideoShowStatusConfig::Lang).Field("Value", &ManualVideoShowStatusConfig::Value);
}

void ManualController::Describe(Type<ManualController>& type) {
    type.Field("animator", &ManualController::animator)
        .Field("appearTrigger", &ManualController::appearTrigger)
        .Field("appearWithoutVideoTrigger", &ManualController::appearWithoutVideoTrigger)
        .Field("nextTrigger", &ManualController::nextTrigger)
        .Field("nextFastTrigger", &ManualController::nextFastTrigger)
        .Field("backFastTrigger", &ManualController::backFastTrigger)
        .Field("exitTrigger", &ManualController::exitTrigger)
        .Field("showLogoTrigger", &ManualController::showLogoTrigger)
        .Field("hideLogoTrigger", &ManualController::hideLogoTrigger)
        .Field("manualIdleSlides", &ManualController::manualIdleSlides)
        .Field("lastIdleName", &ManualController::lastIdleName)
        .Field("videoStateName", &ManualController::videoStateName)
        .Field("afterVideoStateName", &ManualController::afterVideoStateName)
        .Field("video", &ManualController::video)
        .Field("logoSceneObject", &ManualController::logoSceneObject)
        .Field("audioSettings", &ManualController::audioSettings)
        .Field("audioSource", &ManualController::audioSource)
        .Field("backButton", &ManualController::backButton)
        .Field("lastSlideButton", &ManualController::lastSlideButton)
        .Field("nextButton", &ManualController::nextButton);
}

// --- The controller: life ---

void ManualController::OnCreated() {
    // Starts as shown, because ProcessBackButtonShowing hides the button only when this flag says
    // that it is up.
    backButtonShowed = true;
    needToShowVideo = GetVideoShowStatus();
    if (animator && !QuorvaneGlobalsManager::IsLanguageContainsSyllables(Language())) {
        animator->SetBool(kMultiLanguage, true);
    }
    UpdateLogoSettings(needToShowVideo ? LogoShowStatus::UnderInterface : LogoShowStatus::OverInterface);
    UpdateLocalization();
    const TolvaneAppUILang language = Language();
    // Just these two languages start the voice-over. In the others the remaining audio time stays
    // at zero and does not hold the slides back.
    if (language == TolvaneAppUILang::en || language == TolvaneAppUILang::zh) StartAudioHandler();
    SetTrigger(needToShowVideo ? appearTrigger : appearWithoutVideoTrigger);
    if (video) {
        // The surface comes before the film, since CreateRT gives the player the texture it plays
        // into.
        if (const Ref<RuntimeTextureCreator> surface = video->GetComponent<RuntimeTextureCreator>())
            surface->CreateRT();
        PlayVideo();
        video->SetTime(0);
    }
    // Stands until Update finds a state from the table, so that a guide closed at once still
    // reports a name.
    currentSlideName = "abc";
}

void ManualController::OnEnabled() {
    isClosing = false;
    autoSlidingEnabled = true;
    videoPausedManually = false;
}

void ManualController::Initialize(Ref<ManualManager> menu, float cameraSize) {
    manager = menu;
    startCameraSize = cameraSize;
    // The scenario is found by its registered name, so this code does not depend on its type. If
    // nobody registered it, the pointer below stays null and each use of it is skipped.
    if (!GetComponent(kCharacterScenario)) {
        if (const TypeInfo* scenario = Types::Find(kCharacterScenario)) AddComponent(*scenario);
    }
    userCharacterScenario = GetComponent<IManualMenuCharacterScenario>();
    if (userCharacterScenario) userCharacterScenario->Initialize();
    // Listeners hear of the opening here, once the scenario is set up. The manager is used without
    // a check and must not be null.
    manager->WindowOpened.Raise(*manager);
    startTime = std::chrono::steady_clock::now();
}

// Without an animator only an empty name counts as playing, so a state name left unset then
// matches.
bool ManualController::IsAnimatorStatePlaying(std::string_view stateName) const {
    return animator ? animator->IsInState(stateName, 0) : stateName.empty();
}

bool ManualController::IsAnimatorStatePlaying(std::initializer_list<std::string_view> stateNames) const {
    return std::ranges::any_of(stateNames, [this](std::string_view name) { return IsAnimatorStatePlaying(name); });
}

// When no state in the table matches, the last name stays. SLIDE_1_IDLE, for example, is not
// listed, so a guide that came there from SLIDE_1_PART_1 still reports "triple".
void ManualController::SetCurrentStateInfoName() {
    for (const SlideName& slide : kSlides) {
        if (IsAnimatorStatePlaying(slide.state)) currentSlideName = std::string(slide.name);
    }
}

int ManualController::GetCurrentSlideNumber() const {
    for (const SlideName& slide : kSlides) {
        if (slide.name == currentSlideName) return slide.page;
    }
    return kLastPage;
}

int ManualController::GetManualDuration() const {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - startTime).count());
}

// Advances the guide by one frame. With automatic sliding off it freezes the animator and the
// film; otherwise it branches on whether the film's state is playing. Both film branches that
// return early skip the back button for that frame, while a paused guide still updates it.
void ManualController::Update() {
    SetCurrentStateInfoName();
    if (!autoSlidingEnabled) {
        if (animator) animator->speed = 0;
        if (video) video->Pause();
        videoPausedManually = true;
    } else {
        if (animator) animator->speed = 1;
        if (IsAnimatorStatePlaying(videoStateName)) {
            // The film has its own sound, so the voice-over is cut and its remaining time cleared
            // for as long as this state lasts.
            InterruptSounds();
            if (videoPausedManually) {
                PlayVideo();
                videoPausedManually = false;
                return;
            }
            if (video && video->IsPlaying()) {
                // Set once the film has been seen playing. When it later stops, this flag tells a
                // finished film from one that has not started yet.
                videoPlayed = true;
                if (animator) animator->ResetTrigger(backFastTrigger);
                return;
            }
            // A guide without a film passes on as if it had played it.
            if (videoPlayed || !video || !video->clip) {
                SetTrigger(nextTrigger);
                // The flag is cleared after a delay rather than here, because the animator may
                // remain in the film's state for some frames, and with the flag down the next
                // Update would start the film over.
                resetRoutine = Run(ResetVideo(kResetVideoDelay));
            } else {
                PlayVideo();
            }
        } else {
            const bool afterVideo = IsAnimatorStatePlaying(afterVideoStateName);
            if (afterVideo && !logoShowInProgress) {
                ShowLogo(GetVideoShowStatus() ? LogoShowStatus::UnderInterface : LogoShowStatus::OverInterface,
                         kLogoIdleSeconds);
            }
            videoPlayed = false;
            if (video) {
                // Outside its state the film is kept rewound and stopped, so a return to it begins
                // from the start.
                video->SetTime(0);
                video->Stop();
            }
            if (!afterVideo) HideLogoBehindTheSlides();
        }
        // An idle slide moves on by itself when its voice-over has run out and no move is already
        // waiting for it. The routine keeps a pointer to the list's element, so the list must not
        // be resized while the guide runs.
        for (ManualIdleSlides& slide : manualIdleSlides) {
            if (IsAnimatorStatePlaying(slide.slideName) && !slide.IsInProcess() &&
                currentAudioStackRemainDuration <= 0) {
                SetTrigger(nextTrigger, &slide);
            }
        }
        // On the last slide the closing button accepts touches straight away, while Next is
        // switched off only after the voice-over has ended.
        if (IsAnimatorStatePlaying(lastIdleName)) {
            if (lastSlideButton) lastSlideButton->SetButtonEnableStatus(true);
            if (nextButton && currentAudioStackRemainDuration <= 0) nextButton->SetButtonEnableStatus(false);
        }
    }
    ProcessBackButtonShowing();
}

// --- Triggers ---

void ManualController::SetTrigger(const std::string& name, ManualIdleSlides* slide) {
    // Triggers still pending are cleared first, so that an earlier request does not fire along
    // with the new one and move the guide twice.
    ResetTriggers();
    SetTriggerRoutine = Run(DelayedTrigger(name, slide));
}

// The appear, exit and language triggers are not in this list, so a move between slides leaves
// them pending.
void ManualController::ResetTriggers() {
    if (!animator) return;
    for (const std::string* trigger :
         {&nextTrigger, &nextFastTrigger, &backFastTrigger, &showLogoTrigger, &hideLogoTrigger}) {
        animator->ResetTrigger(*trigger);
    }
}

void ManualController::InterruptSlideProcessing() {
    for (ManualIdleSlides& slide : manualIdleSlides) slide.SetProcess(false);
}

// Sets a trigger after the slide's delay, or in the next frame without one. The name is taken by
// value because the routine outlives the call. At most one slide is marked as in process, as the
// marks are cleared before the new one is set.
Task ManualController::DelayedTrigger(std::string name, ManualIdleSlides* slide) {
    InterruptSlideProcessing();
    if (slide) slide->SetProcess(true);
    // During a transition the request is dropped, not queued. Taking the slide's mark away lets
    // Update ask again in a later frame.
    if (animator && animator->IsInTransition(0)) {
        if (slide) slide->SetProcess(false);
        SetTriggerRoutine = {};
        co_return;
    }
    if (slide && slide->delay > 0) {
        co_await Seconds(slide->delay);
    } else {
        co_await NextFrame();
    }
    // A slide's own move on is for that slide: once a Next has left it, the move would skip the slide after it.
    const bool stillThere = !slide || IsAnimatorStatePlaying(slide->slideName);
    if (animator && !animator->IsInTransition(0) && stillThere) animator->SetTrigger(name);
    if (slide) slide->SetProcess(false);
    SetTriggerRoutine = {};
}

// Jumps straight to the state's beginning without a trigger or transition. Stopping the sounds
// also clears their marks, so the slide's voice-over plays again from its start.
void ManualController::PlayStateHard(const std::string& stateName) {
    InterruptSounds();
    if (animator) animator->Play(stateName, 0, 0.f);
}

void ManualController::UpdateLocalization() {
    if (Language() == TolvaneAppUILang::zh) SetTrigger(std::string(kChineseTrigger));
}

// --- The back button ---

void ManualController::ShowBack() {
    if (backButton) backButton->ShowButton();
    backButtonShowed = true;
}

void ManualController::HideBack() {
    if (backButton) backButton->HideButton();
    backButtonShowed = false;
}

// Runs in most frames, so it compares with backButtonShowed before acting; repeated calls would
// kill and restart the button's tween each time. Whether the button appears on the opening slides
// depends on there being a film to go back to.
void ManualController::ProcessBackButtonShowing() {
    if (IsAnimatorStatePlaying("SLIDE_0_AFTER_VIDEO") && !needToShowVideo) {
        if (!backButtonShowed) return;
        HideBack();
    }
    if (IsAnimatorStatePlaying({"SLIDE_0", "SLIDE_1-0_PT_1"}) && backButtonShowed) HideBack();
    if (IsAnimatorStatePlaying({"SLIDE_0-1", "SLIDE_0-1_MULTI"})) {
        // Called in each frame that these states last, so the scenario has to accept repeated
        // calls.
        if (userCharacterScenario) userCharacterScenario->OnLogoSlideEnded();
        if (needToShowVideo && !backButtonShowed) ShowBack();
        if (!needToShowVideo && backButtonShowed) HideBack();
    }
    if (IsAnimatorStatePlaying("SLIDE_1-2") && !backButtonShowed) ShowBack();
    if (IsAnimatorStatePlaying(lastIdleName) && backButtonShowed) HideBack();
}

// Chooses how to go back. Without a film, the states of slide 1 jump to the opening that follows
// the film; with one, SLIDE_1_IDLE takes the back trigger instead, and SLIDE_0-1 returns to the
// film's slide.
void ManualController::ProcessBackClick() {
    if (IsAnimatorStatePlaying({"SLIDE_1-2", "SLIDE_2_IDLE", "SLIDE_PRE_2_1-2"}) ||
        (!needToShowVideo &&
         IsAnimatorStatePlaying({"SLIDE_1_PART_1", "SLIDE_1_PART_2", "SLIDE_1_IDLE", "SLIDE_0-1"}))) {
        return PlayStateHard("SLIDE_0_AFTER_VIDEO");
    }
    if (needToShowVideo && IsAnimatorStatePlaying("SLIDE_0-1")) return PlayStateHard("SLIDE_0");
    if (IsAnimatorStatePlaying(lastIdleName) && showLogoRoutine.IsRunning()) {
        showLogoRoutine.Stop();
        showLogoRoutine = {};
    }
    SetTrigger(backFastTrigger);
}

// --- The video ---

bool ManualController::GetVideoShowStatus() const {
    const std::string text = QuorvaneRemoteManager::GetTutorialVideoShowStatusConfig(defaultVideoConfig);
    std::vector<ManualVideoShowStatusConfig> list;
    try {
        list = DataJson::Deserialize<std::vector<ManualVideoShowStatusConfig>>(text, "the guide's video switches")
                   .value_or(list);
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("The guide's video switches are unreadable, so no film is shown: {}", error.what()));
        return false;
    }
    const std::string language = EnumName(Language());
    for (const ManualVideoShowStatusConfig& entry : list) {
        if (Ascii::Equal(entry.Lang, language, true)) return entry.Value;
    }
    return false;
}

void ManualController::PlayVideo() {
    if (!video) return;
    // The sound setting is read at each start, so a change made during the film takes effect the
    // next time it is started or resumed.
    video->mute = !QrvSettings::GetSoundStatus();
    video->Play();
}

Task ManualController::ResetVideo(float delay) {
    co_await Seconds(delay);
    videoPlayed = false;
    if (video) video->SetTime(0);
}

// --- The logo ---

void ManualController::UpdateLogoSettings(LogoShowStatus status) {
    if (!logoSceneObject) return;
    logoSceneObject->transform->SetLocalPosition(
        {0, 0, status == LogoShowStatus::UnderInterface ? kUnderInterfaceZ : kOverInterfaceZ});
}

void ManualController::ShowLogo(LogoShowStatus status, float logoIdleTime) {
    UpdateLogoSettings(status);
    showLogoRoutine = Run(ShowLogoRoutine(logoIdleTime));
}

void ManualController::HideLogoBehindTheSlides() {
    // The logo belongs to the opening. A parent who goes on before its time is up, or a hiding dropped in a
    // transition, would leave its board over the slides; and its routine's move on would then skip a slide.
    if (logoShowInProgress) {
        // A stopped routine does not reach its last lines, so the handle and the flag are reset
        // here in its place. Otherwise the logo would not be shown on a return to the opening.
        showLogoRoutine.Stop();
        showLogoRoutine = {};
        logoShowInProgress = false;
    }
    // A scale above zero is the sign that the logo is still up. The trigger goes directly to the
    // animator, since SetTrigger would clear a move between slides that is pending.
    if (animator && logoSceneObject && logoSceneObject->transform->LocalScale().x > 0) {
        animator->SetTrigger(hideLogoTrigger);
    }
}

// Shows the logo, hides it and moves on. With an idle time of 3 seconds the hiding is requested at
// 3, the next slide at 3.05, and the routine ends at 3.15. The short pauses matter because each
// SetTrigger clears the triggers before it, and the hiding must have been taken up by then.
Task ManualController::ShowLogoRoutine(float logoIdleTime) {
    logoShowInProgress = true;
    SetTrigger(showLogoTrigger);
    co_await Seconds(logoIdleTime);
    SetTrigger(hideLogoTrigger);
    co_await Seconds(kHideLogoPause);
    SetTrigger(nextTrigger);
    co_await Seconds(kNextAfterLogoPause);
    showLogoRoutine = {};
    logoShowInProgress = false;
}

// --- The voice-over ---

void ManualController::StartAudioHandler() { Run(AudioHandlerRoutine()); }

Task ManualController::AudioHandlerRoutine() {
    // The voice-over is loaded as the guide opens, from whichever scene opened it, in the language that the guide
    // shows: opened from the settings that have just changed it, before the cache has.
    if (App::HasAssets()) {
        App::Assets().InLanguage(BundleName::SoundManualSlides, App::GameplayLanguage());
        co_await App::Assets().Cache({AssetRequest(BundleName::SoundManualSlides)});
    }
    while (true) {
        for (ManualAudioSettings::SlideAudio& slide : audioSettings.audioSlides) {
            // The mark stays set after the clips end, so a slide that remains on screen does not
            // repeat its voice-over. InterruptSounds clears it, which lets a later visit play
            // again.
            if (slide.isPlaying || !IsAnimatorStatePlaying(slide.slideName)) continue;
            slideAudioRoutine.Stop();
            slideAudioRoutine = Run(PlaySlideAudios(slide.audioKey, &slide));
            slide.isPlaying = true;
        }
        ProcessSoundVolume();
        co_await NextFrame();
    }
}

Task ManualController::PlaySlideAudios(std::vector<std::string> names, ManualAudioSettings::SlideAudio* slideAudio) {
    // This clears the marks of all slides, this one's included, so the mark has to be set again
    // afterwards.
    InterruptSounds();
    slideAudio->isPlaying = true;
    std::vector<Sounds::Clip> clips;
    float total = 0;
    for (const std::string& name : names) {
        Sounds::Clip clip = App::HasAssets() ? MinigamesSoundsManager::GetAudioClip(BundleName::SoundManualSlides, name)
                                             : Sounds::Clip();
        if (clip) total += clip->Length();
        clips.push_back(std::move(clip));
    }
    // The whole length is known before the first clip starts, and Update holds the slide until it
    // has run down. Clips of 2 and 3.5 seconds give 5.5; a missing clip adds nothing and is passed
    // over below.
    currentAudioStackRemainDuration = total;
    if (names.empty()) {
        currentAudioStackRemainDuration = 0;
        co_return;
    }
    for (const Sounds::Clip& clip : clips) {
        if (!clip) continue;
        Sounds::PlaySoundWithoutMute(clip, audioSource);
        float wait = clip->Length();
        while (wait >= 0) {
            co_await NextFrame();
            // The count stands still while the guide is paused, in step with the audio source that
            // ProcessSoundVolume pauses.
            if (autoSlidingEnabled) {
                wait -= Time::Delta();
                currentAudioStackRemainDuration -= Time::Delta();
            }
        }
    }
    // Each clip's count overshoots by part of a frame, so the sum ends a little below zero and is
    // brought back to it.
    currentAudioStackRemainDuration = 0;
}

// Clearing the idle slides' marks as well means that a slide whose move was waiting can ask for it
// anew.
void ManualController::InterruptSounds() {
    if (audioSource) audioSource->Stop();
    for (ManualAudioSettings::SlideAudio& slide : audioSettings.audioSlides) slide.isPlaying = false;
    currentAudioStackRemainDuration = 0;
    InterruptSlideProcessing();
}

void ManualController::ProcessSoundVolume() {
    if (!audioSource) return;
    if (autoSlidingEnabled) {
        audioSource->Resume();
    } else {
        audioSource->Pause();
    }
}

void ManualController::CreateDefaultTutorialList() {
    const std::vector<ManualVideoShowStatusConfig> list{{"en", true}, {"zh", false}};
    DataPathStringExtension::Save(kDefaultVideoConfigFile, list);
}

// --- Closing ---

void ManualController::ExitClick(float delay) { Close(SliderAnalyticsAction::exitBtn, delay); }

void ManualController::ContinueClick(float delay) { Close(SliderAnalyticsAction::auto_, delay); }

void ManualController::Close(SliderAnalyticsAction type, float delay) {
    // DestroyMenu sets this flag, so a second touch while the guide is closing neither reports
    // again nor starts a second routine.
    if (isClosing) return;
    QuorvaneAnalyticsManager::GuideCloseEvent().SendEvent(type, GetCurrentSlideNumber(), currentSlideName);
    Run(DestroyMenu(delay));
}

// Closes in a fixed order: the scenario is told, the exit trigger is set, listeners hear of the
// closing through the manager, and the object is destroyed after a pause in which the exit can
// still play.
Task ManualController::DestroyMenu(float delay) {
    if (userCharacterScenario) userCharacterScenario->OnManualClosed();
    isClosing = true;
    co_await Seconds(delay);
    if (animator) animator->SetTrigger(exitTrigger);
    if (manager) manager->HideMenu(std::nullopt);
    CleanUp();
    co_await Seconds(kDestroyPause);
    // The camera gets back the size it had before the guide opened only when this call returns
    // false. Otherwise the size is left as it is.
    if (!Ads().RepeatShowBannerInCurrentScene()) {
        if (const Ref<Camera> camera = Camera::Main()) camera->orthographicSize = startCameraSize;
    }
    Destroy(sceneObject);
}

// --- The menu ---

void ManualManager::Initialize(Ref<SceneObject> manualTemplate) {
    manualResourcesSceneObject = manualTemplate;
    Initialize();
}

void ManualManager::ShowMenu(AnalyticsShowSource fromParams) {
    const Ref<Camera> camera = Camera::Main();
    // Read before the next line may change it, since the controller needs the original value to
    // restore on closing.
    const float size = camera ? camera->orthographicSize : kBannerCameraSize;
    if (camera && Ads().BannerIsShowing()) camera->orthographicSize = kBannerCameraSize;
    Ads().HideBanner();
    QuorvaneAnalyticsManager::GuideStartEvent().SendEvent(GuideType::standartGuide, fromParams);
    isActive = true;
    QuorvaneGlobalsManager::SetManualAsShown();
    if (!manualResourcesSceneObject) {
        Log::Warning("The parents' guide has no template");
        return;
    }
    manualSceneObject = Instantiate(manualResourcesSceneObject, camera ? camera->transform : Ref<Transform>());
    manualSceneObject->transform->SetLocalPosition(kLocalPosition);
    // A template without a controller still appears, but WindowOpened is then not raised, as the
    // controller's Initialize does that.
    controller = manualSceneObject->GetComponent<ManualController>();
    if (controller) controller->Initialize(this, size);
}

// Tells the listeners and clears the flag, in that order, so isActive is still true while they
// run. The guide's object is not touched here; the controller destroys it.
void ManualManager::HideMenu(std::optional<int>) {
    WindowClosed.Raise(*this);
    isActive = false;
}

}  // namespace Zelk::Quorvane
