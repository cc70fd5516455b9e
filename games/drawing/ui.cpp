#include "games/drawing/ui.h"

#include <algorithm>
#include <cmath>

#include "app/ui/overlay/app_ui_button.h"
#include "engine/base/log.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/device.h"
#include "games/drawing/data.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/audio/sound.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/scene_objects.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Draw = Zelk::Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw;
using Zelk::Modules::ToolKit::Scenario::Audio;
using Zelk::Modules::ToolKit::Scenario::AudioController;
using Zelk::ToolKit::Coloring::ContourDrawable;

float Smooth(float t) { return t * t * (3 - 2 * t); }

void AnchorPanel(bool show) {
    const Ref<Camera> camera = Camera::Main();
    const Ref<AppUIAnchorForDrawing> anchor =
        camera ? camera->sceneObject->GetComponent<AppUIAnchorForDrawing>() : Ref<AppUIAnchorForDrawing>();
    if (!anchor) return;
    if (show) {
        anchor->ShowPanel();
    } else {
        anchor->HidePanel();
    }
}

}  // namespace

void DrawingButton::Describe(Type<DrawingButton>& type) {
    type.Base<ButtonWidget>()
        .Field("shownOffset", &DrawingButton::shownOffset)
        .Field("showSeconds", &DrawingButton::showSeconds);
}

void DrawingButton::DoStart() {
    if (!restKnown_) {
        rest_ = sceneObject->transform->LocalPosition();
        restKnown_ = true;
    }
}

void DrawingButton::DoTouch() {
    ButtonWidget::DoTouch();
    Selected.Raise(*this);
}

float DrawingButton::ShowButton() {
    DoStart();
    shown_ = true;
    from_ = at_;
    to_ = 1;
    startedAt_ = Time::Now();
    return showSeconds;
}

float DrawingButton::HideButton() {
    DoStart();
    shown_ = false;
    from_ = at_;
    to_ = 0;
    startedAt_ = Time::Now();
    return showSeconds;
}

void DrawingButton::Update() {
    if (!restKnown_ || at_ == to_) return;
    const float t = showSeconds > 0 ? std::clamp((Time::Now() - startedAt_) / showSeconds, 0.f, 1.f) : 1.f;
    at_ = from_ + (to_ - from_) * Smooth(t);
    if (t >= 1) at_ = to_;
    sceneObject->transform->SetLocalPosition(rest_ + shownOffset * at_);
}

Ref<DUIButtonColor>& DUIButtonColor::chosenButton() {
    static Ref<DUIButtonColor> button;
    return button;
}
Ref<DUIButtonColor>& DUIButtonColor::prevButton() {
    static Ref<DUIButtonColor> button;
    return button;
}
Event<DUIButtonColor&, const SetColorEventArgs&>& DUIButtonColor::SelectedStatic() {
    static Event<DUIButtonColor&, const SetColorEventArgs&> event;
    return event;
}

void DUIButtonColor::Describe(Type<DUIButtonColor>& type) {
    type.Base<DrawingButton>()
        .Field("colorValue", &DUIButtonColor::colorValue)
        .Field("curColor", &DUIButtonColor::curColor);
}

void DUIButtonColor::DoTouch() {
    DrawingButton::DoTouch();
    SelectedStatic().Raise(*this, SetColorEventArgs{curColor});
}

void DUIButtonRainbow::Describe(Type<DUIButtonRainbow>& type) {
    type.Base<DUIButtonColor>().Field("cycleSeconds", &DUIButtonRainbow::cycleSeconds);
}

void DUIButtonRainbow::DoTouch() {
    DUIButtonColor::DoTouch();
    isSelected = true;
    StartGradient();
}

float DUIButtonRainbow::HideButton() {
    StopGradient();
    return DrawingButton::HideButton();
}

void DUIButtonRainbow::StartGradient() { running_ = true; }
void DUIButtonRainbow::StopGradient() { running_ = false; }

void DUIButtonRainbow::Update() {
    DrawingButton::Update();
    if (!running_) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || settings->MarkerIsEraser) return;
    // The hue moves on only while the finger paints, so each stroke carries the rainbow along.
    if (Input::GetMouseButton(0)) hue_ += Time::Delta() / std::max(cycleSeconds, 0.1f);
    hue_ -= std::floor(hue_);
    curColor = Color::FromHsv(hue_, 0.85f, 1);
    settings->MarkerColor = Color32(curColor);
}

void DUIButtonEraser::Describe(Type<DUIButtonEraser>& type) { type.Base<DrawingButton>(); }

void DUIButtonEraser::DoTouch() {
    DrawingButton::DoTouch();
    isSelected = true;
}

Event<DUIButtonArrow&, const TypeArrowEventArgs&>& DUIButtonArrow::SelectedStatic() {
    static Event<DUIButtonArrow&, const TypeArrowEventArgs&> event;
    return event;
}

void DUIButtonArrow::Describe(Type<DUIButtonArrow>& type) {
    type.Base<DrawingButton>().Field("typeArrow", &DUIButtonArrow::typeArrow);
}

void DUIButtonArrow::SetActive(bool active) {
    if (isActive == active) return;
    isActive = active;
    sceneObject->SetActive(active);
    widgetSettings.SetCanExecute(active);
}

void DUIButtonArrow::DoTouch() {
    DrawingButton::DoTouch();
    SelectedStatic().Raise(*this, TypeArrowEventArgs{typeArrow});
}

void DrawableHintAnimatorChanger::Describe(Type<DrawableHintAnimatorChanger>& type) {
    type.Field("hand", &DrawableHintAnimatorChanger::hand)
        .Field("blueCircle", &DrawableHintAnimatorChanger::blueCircle);
}

void DrawableHintAnimatorChanger::OnEnabled() {
    MessageBus::AddListener(IterationEnd, this, &DrawableHintAnimatorChanger::ChangeHand);
}

void DrawableHintAnimatorChanger::OnDisabled() {
    if (MessageBus::HasListener(IterationEnd))
        MessageBus::RemoveListener(IterationEnd, this, &DrawableHintAnimatorChanger::ChangeHand);
}

void DrawableHintAnimatorChanger::ChangeHand(Ref<SceneObject>) {
    if (hand) hand->SetActive(false);
    if (blueCircle) blueCircle->SetActive(true);
}

void EdgeAnchor::Describe(Type<EdgeAnchor>& type) {
    type.Field("side", &EdgeAnchor::side).Field("margin", &EdgeAnchor::margin).Field("view", &EdgeAnchor::view);
}

void EdgeAnchor::Apply() {
    if (!view) return;
    const float half = view->orthographicSize * view->Aspect();
    Vector3 at = sceneObject->transform->Position();
    at.x = view->transform->Position().x + static_cast<float>(side) * (half - margin);
    sceneObject->transform->SetPosition(at);
}

void DUIManager::Describe(Type<DUIManager>& type) {
    type.Field("cas", &DUIManager::cas)
        .Field("nextBtn", &DUIManager::nextBtn)
        .Field("prevBtn", &DUIManager::prevBtn)
        .Field("randomBtn", &DUIManager::randomBtn)
        .Field("eraser", &DUIManager::eraser)
        .Field("cheat", &DUIManager::cheat)
        .Field("uiRoot", &DUIManager::uiRoot)
        .Field("palette", &DUIManager::palette)
        .Field("pencilSound", &DUIManager::pencilSound)
        .Field("eraserSound", &DUIManager::eraserSound)
        .Field("uiHiddenOffset", &DUIManager::uiHiddenOffset)
        .Field("paletteHiddenOffset", &DUIManager::paletteHiddenOffset)
        .Field("uiSeconds", &DUIManager::uiSeconds)
        .Field("paletteSeconds", &DUIManager::paletteSeconds);
}

void DUIManager::OnCreated() {
    if (randomBtn) _duiButtonRandom = randomBtn->GetComponent<DUIButtonRainbow>();
    if (eraser) _duiButtonEraser = eraser->GetComponent<DUIButtonEraser>();
    if (nextBtn) _nextDUIButtonArrow = nextBtn->GetComponent<DUIButtonArrow>();
    if (prevBtn) _prevDUIButtonArrow = prevBtn->GetComponent<DUIButtonArrow>();
    if (uiRoot) uiRest_ = uiRoot->transform->LocalPosition();
    if (palette) paletteRest_ = palette->transform->LocalPosition();
    // Hidden until the draw scene shows them.
    if (uiRoot) uiRoot->transform->SetLocalPosition(uiRest_ + uiHiddenOffset);
    if (palette) palette->transform->SetLocalPosition(paletteRest_ + paletteHiddenOffset);
    if (_nextDUIButtonArrow) _nextDUIButtonArrow->sceneObject->SetActive(false);
    if (_prevDUIButtonArrow) _prevDUIButtonArrow->sceneObject->SetActive(false);
    if (cheat) cheat->SetActive(Services::Device().IsDebugBuild());
}

void DUIManager::Start() {
    DUIButtonColor::chosenButton() = {};
    DUIButtonColor::prevButton() = {};
    DUIButtonColor::SelectedStatic().Add(this, &DUIManager::SetColor);
    DUIButtonArrow::SelectedStatic().Add(this, &DUIManager::SetNextOrPrevDrawStep);
    if (_duiButtonEraser) _duiButtonEraser->Selected.Add(this, &DUIManager::SetEraser);
    if (cheat) {
        if (const Ref<DUIButtonCheat> button = cheat->GetComponent<DUIButtonCheat>()) {
            button->Selected.Add(this, &DUIManager::Cheat);
        }
    }
    if (_duiButtonRandom) _duiButtonRandom->Selected.Add(this, &DUIManager::SetRandomColor);
    ContourDrawable::OnPencilDrew().Add(this, &DUIManager::OnPencilDrew);
    // A press that begins on the interface never paints.
    ContourDrawable::PressBlocker() = [](Vector2 screen) {
        Zelk::ToolKit::RaycastUtility raycast;
        const Ref<SceneObject> hit = raycast.Raycast(Vector3(screen.x, screen.y, 0));
        if (!hit) return false;
        for (Ref<Transform> at = hit->transform; at; at = at->Parent()) {
            if (at->sceneObject->GetComponent<ButtonWidget>()) return true;
        }
        return false;
    };
    Run(GreenArrowsWait(), "GreenArrowsWait");
}

void DUIManager::OnDestroyed() {
    if (scratch_) scratch_->Destroy(0.05f);
    scratch_.reset();
    DUIButtonColor::SelectedStatic().Remove(this, &DUIManager::SetColor);
    DUIButtonArrow::SelectedStatic().Remove(this, &DUIManager::SetNextOrPrevDrawStep);
    ContourDrawable::PressBlocker() = nullptr;
    DUIButtonColor::chosenButton() = {};
    DUIButtonColor::prevButton() = {};
}

Task DUIManager::GreenArrowsWait() {
    co_await Seconds(1);
    _isCanCheckPrevNextState = true;
}

void DUIManager::Update() {
    const auto slide = [](float& at, float target, float seconds) {
        const float step = seconds > 0 ? Time::Delta() / seconds : 1;
        at = target > at ? std::min(target, at + step) : std::max(target, at - step);
    };
    slide(uiAt_, uiTarget_, uiSeconds);
    slide(paletteAt_, paletteTarget_, paletteSeconds);
    if (uiRoot) uiRoot->transform->SetLocalPosition(uiRest_ + uiHiddenOffset * (1 - Smooth(uiAt_)));
    if (palette) palette->transform->SetLocalPosition(paletteRest_ + paletteHiddenOffset * (1 - Smooth(paletteAt_)));
    if (_isCanCheckPrevNextState) CheckPrevNextState();
    UpdatePencilSound();
}

void DUIManager::OnPencilDrew() { lastDrew_ = Time::Now(); }

void DUIManager::UpdatePencilSound() {
    // The scratch runs while strokes change the picture and stops a moment after they stop.
    const bool drawing = lastDrew_ >= 0 && Time::Now() - lastDrew_ < 0.15f && Input::GetMouseButton(0);
    const bool eraser = cas && cas->MarkerIsEraser;
    if (scratch_ && (!drawing || eraser != scratchIsEraser_)) {
        scratch_->Destroy(0.05f);
        scratch_.reset();
    }
    if (drawing && !scratch_) {
        const auto& clip = eraser ? eraserSound : pencilSound;
        scratch_ = Audio::PlaySound(clip, 1, 1, false, true);
        scratchIsEraser_ = eraser;
    }
}

Task DUIManager::AfterSeconds(float seconds, int what) {
    co_await Seconds(seconds);
    if (what == 0 || what == 1) PressRainbowIfIdle();
}

void DUIManager::PressRainbowIfIdle() {
    if (!_duiButtonRandom) return;
    if (!DUIButtonColor::chosenButton() || _duiButtonRandom->isSelected) _duiButtonRandom->EmulateTouch();
}

void DUIManager::ShowUIElements(bool showPencilByPencilAnim) {
    AnchorPanel(true);
    uiTarget_ = 1;
    paletteTarget_ = 1;
    const float wait = 1.3f * uiSeconds + (showPencilByPencilAnim ? 1.3f * paletteSeconds : 0);
    Run(AfterSeconds(wait, 0));
}

float DUIManager::HideUIElements() {
    AnchorPanel(false);
    uiTarget_ = 0;
    paletteTarget_ = 0;
    return uiSeconds;
}

void DUIManager::ShowPalete(int direction) {
    AnchorPanel(direction >= 1);
    uiTarget_ = 1;
    paletteTarget_ = direction == 1 ? 1 : 0;
    if (direction == 1) Run(AfterSeconds(paletteSeconds, 1));
}

void DUIManager::ShowNextButton() {
    if (_nextDUIButtonArrow && !_nextDUIButtonArrow->isActive) _nextDUIButtonArrow->SetActive(true);
}
void DUIManager::HideNextmButton() {
    if (_nextDUIButtonArrow && _nextDUIButtonArrow->isActive) _nextDUIButtonArrow->SetActive(false);
}
void DUIManager::ShowPrevButton() {
    if (_prevDUIButtonArrow && !_prevDUIButtonArrow->isActive) _prevDUIButtonArrow->SetActive(true);
}
void DUIManager::HidePrevButton() {
    if (_prevDUIButtonArrow && _prevDUIButtonArrow->isActive) _prevDUIButtonArrow->SetActive(false);
}

void DUIManager::ShowRandomButton() {
    if (!_duiButtonRandom) return;
    if (!_duiButtonRandom->isSelected) _duiButtonRandom->ShowButton();
    _duiButtonRandom->StartGradient();
}

void DUIManager::HideRandomButton() {
    if (_duiButtonRandom && _duiButtonRandom->isSelected) {
        _duiButtonRandom->HideButton();
        _duiButtonRandom->isSelected = false;
    }
}

void DUIManager::ShowEraserButton() {
    if (_duiButtonEraser && !_duiButtonEraser->isSelected) _duiButtonEraser->ShowButton();
}

void DUIManager::HideEraserButton() {
    if (_duiButtonEraser && _duiButtonEraser->isSelected) {
        _duiButtonEraser->HideButton();
        _duiButtonEraser->isSelected = false;
    }
}

void DUIManager::ShowChosenColorButton(DUIButtonColor& button) { button.ShowButton(); }
void DUIManager::HideChosenColorButton() {
    if (DUIButtonColor::chosenButton()) DUIButtonColor::chosenButton()->HideButton();
}
void DUIManager::HidePrevColorButton() {
    if (DUIButtonColor::prevButton()) DUIButtonColor::prevButton()->HideButton();
}
void DUIManager::SetPrevButton(DUIButtonColor& button) {
    if (DUIButtonColor::chosenButton()) DUIButtonColor::prevButton() = DUIButtonColor::chosenButton();
    DUIButtonColor::chosenButton() = Ref<DUIButtonColor>(&button);
}
void DUIManager::DropPrevAndChosenButton() {
    DUIButtonColor::prevButton() = {};
    DUIButtonColor::chosenButton() = {};
}

void DUIManager::SetColor(DUIButtonColor& sender, const SetColorEventArgs& e) {
    PlayVoiceButton(sender);
    if (cas) {
        cas->MarkerColor = Color32(e.curColor);
        cas->MarkerIsEraser = false;
    }
    if (DUIButtonColor::chosenButton().Get() != &sender) {
        SetPrevButton(sender);
        sender.ShowButton();
        HidePrevColorButton();
        HideEraserButton();
        if (&sender != _duiButtonRandom.Get()) HideRandomButton();
    }
}

void DUIManager::PlayVoiceButton(DUIButtonColor& button) {
    if (AudioController::GetGroup(Audio::GroupName_Voice).SoundsCount() > 0) return;
    const auto clip = AudioBundle::GetAudioClip(EnumName(button.colorValue));
    if (clip) Audio::PlaySound(clip, 1, 1, false, false, {}, GroupName_Color);
}

void DUIManager::SetEraser(DrawingButton&) {
    if (cas) cas->MarkerIsEraser = true;
    ShowEraserButton();
    if (DUIButtonColor::chosenButton()) {
        HideChosenColorButton();
        DropPrevAndChosenButton();
    }
    HideRandomButton();
}

void DUIManager::SetRandomColor(DrawingButton&) {
    if (std::exchange(_triggerIsCanRandom, true)) return;
    Run(TriggerRandom(), "TriggerRandom");
}

Task DUIManager::TriggerRandom() {
    ShowRandomButton();
    co_await Seconds(0.3);
    if (cas) cas->MarkerIsEraser = false;
}

void DUIManager::SetNextOrPrevDrawStep(DUIButtonArrow&, const TypeArrowEventArgs& e) {
    if (e.chosenArrow == TypeArrow::next) {
        NextDrawStep();
    } else {
        PrevDrawStep();
    }
}

void DUIManager::NextDrawStep() {
    if (!Draw::NextIsPossible() || Draw::IsTransitionaryState()) return;
    if (cas) cas->ZoneFadeDuration = cas->ZoneFadeDurationArrow;
    Draw::NextSequence();
}

void DUIManager::PrevDrawStep() {
    if (!Draw::PrevIsPossible() || Draw::IsTransitionaryState()) return;
    if (cas) cas->ZoneFadeDuration = cas->ZoneFadeDurationArrow;
    Draw::PrevSequence();
    HidePrevButton();
}

void DUIManager::CheckPrevNextState() {
    const bool transitionary = Draw::IsTransitionaryState();
    const bool prev = Draw::PrevIsPossible();
    const bool next = Draw::NextIsPossible();
    if (!transitionary && prev) {
        ShowPrevButton();
    } else {
        HidePrevButton();
    }
    if (next && !transitionary) {
        ShowNextButton();
    } else {
        HideNextmButton();
    }
}

void DUIManager::Cheat(DrawingButton&) {
    if (!cas) return;
    for (const Ref<ContourDrawable>& zone :
         Zelk::Modules::ToolKit::Scenario::SceneObjects::Components<ContourDrawable>(true)) {
        if (zone->Enabled() && zone->IsLiving()) zone->AutoWin();
    }
    cas->ZoneFadeDuration = 0;
    cas->DelayBeforeAccept = 0;
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
