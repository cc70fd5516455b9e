/*
 * Runs the buttons and the palette of the drawing scene. A touch passes from a button's DoTouch
 * through its events to DUIManager, which updates the marker settings and slides the picked button
 * out and its predecessor back. The button in hand, the one before it, the list of colour buttons
 * and two of the events are function-local statics, so they outlive a scene, and DUIManager and
 * RandomChoose clear or unsubscribe from them on destruction. Slides, wobbles and flip books only
 * record a start or a target when triggered; the per-frame updates do the moving.
 */
#include "games/drawing/ui.h"

#include <algorithm>
#include <cmath>

#include "app/ui/overlay/app_ui_button.h"
#include "engine/animation/clip_player.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/services/device.h"
#include "games/drawing/data.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/scene_objects.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Draw = Zelk::Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw;
using Zelk::Modules::ToolKit::Scenario::Audio;
using Zelk::Modules::ToolKit::Scenario::AudioController;
using Zelk::ToolKit::Coloring::ContourDrawable;

// Eases a progress between 0 and 1 with flat ends: 0.25 gives about 0.156, 0.5 gives 0.5 and 1
// gives exactly 1, so a slide starts and stops gently and still reaches its end.
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Looks for the anchor on the main camera's own object. A scene without a main camera or without
// that component is left as it is.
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

// Takes the rest position only once. Show and hide calls come through here too, perhaps in the
// middle of a slide, and a second reading would store a displaced position as rest, making the
// button drift.
void DrawingButton::Slide::Know(const Transform& transform) {
    if (restKnown) return;
    rest = transform.LocalPosition();
    restKnown = true;
}

// A slide still at its rest end is first put at the shown end, so hiding runs the full way back. A
// slide caught halfway, say at 0.4, goes back from 0.4.
void DrawingButton::Slide::Hide() {
    if (std::abs(at) <= 1e-6f) at = 1;
    target = 0;
}

void DrawingButton::Slide::Step(Transform& transform, Vector3 offset, float seconds) {
    // The clamping below lands exactly on the target, which makes this equality test reliable.
    // Once there, the position is no longer written and other code may move the button.
    if (!restKnown || at == target) return;
    // Progress is linear in time: with 0.5 seconds and a frame of 0.1, each frame adds 0.2. Zero
    // or negative seconds finish the slide in one frame.
    const float step = seconds > 0 ? Time::Delta() / seconds : 1;
    at = target > at ? std::min(target, at + step) : std::max(target, at - step);
    // The offset is added to the stored rest position and not to the current one, so rounding does
    // not build up over many slides.
    transform.SetLocalPosition(rest + offset * Smooth(at));
}

void DrawingButton::Describe(Type<DrawingButton>& type) {
    type.Base<ButtonWidget>()
        .Field("shownOffset", &DrawingButton::shownOffset)
        .Field("showSeconds", &DrawingButton::showSeconds);
}

void DrawingButton::SetAnimation() { slide_.Know(*sceneObject->transform); }

void DrawingButton::DoStart() { SetAnimation(); }

// Reads the rest position first, because a caller may get here before DoStart. Only the target
// changes now and Update does the moving; the returned seconds are the length of a full slide.
float DrawingButton::ShowButton() {
    SetAnimation();
    slide_.Show();
    return showSeconds;
}

float DrawingButton::HideButton() {
    SetAnimation();
    slide_.Hide();
    return showSeconds;
}

void DrawingButton::Update() { slide_.Step(*sceneObject->transform, shownOffset, showSeconds); }

void CommonButton::Describe(Type<CommonButton>& type) {
    type.Base<DrawingButton>().Field("isReactToEsc", &CommonButton::isReactToEsc);
}

void CommonButton::DoTouch() {
    ButtonWidget::DoTouch();
    OnSelected();
}

void CommonButton::Update() {
    // This override replaces the base Update, so without this call the button would never slide.
    DrawingButton::Update();
    // The back key acts at once, without the widget's own checks, while no view is over the scene.
    if (isReactToEsc && Input::GetKeyUp(Key::Escape) &&
        ToolKit::AppState::instance()->uiViewMode() == TolvaneAppUIViewMode{}) {
        DoTouch();
    }
}

void GameButton::DoTouch() {
    // The exchange sets the flag and returns its old value, so the first press goes through and
    // later ones stop here.
    if (std::exchange(_isSelected, true)) return;
    ButtonWidget::DoTouch();
    OnSelected();
}

void ButtonsFor_ABC_123::DoTouch() {
    ButtonWidget::DoTouch();
    OnSelected();
}

void GUI_ABC_123_Controller::Describe(Type<GUI_ABC_123_Controller>& type) {
    type.Field("animCheckButton", &GUI_ABC_123_Controller::animCheckButton)
        .Field("animNextButton", &GUI_ABC_123_Controller::animNextButton);
}

// Plays the check button's clip forwards, or backwards when dir is -1, and returns its length for
// the caller to wait on. Without a player or without the clip it returns 0, so there is nothing to
// wait for.
float GUI_ABC_123_Controller::PlayAnimCheckButton(int dir) {
    if (!animCheckButton) return 0;
    const Ref<ClipState> state = animCheckButton->State(_animNameCheckBox);
    if (!state) return 0;
    if (dir == -1) {
        state->speed = -1;
        // Backward play has to begin at the end of the clip; from time 0 there would be nothing
        // left to run through.
        state->time = state->Length();
    } else {
        state->speed = 1;
    }
    animCheckButton->Play(_animNameCheckBox);
    return state->Length();
}

float GUI_ABC_123_Controller::PlayAnimNextButton(int) { return 0; }

namespace Kelvo {

void DUIWobbleReaction::Describe(Type<DUIWobbleReaction>& type) {
    type.Field("duration", &DUIWobbleReaction::duration)
        .Field("Cycles", &DUIWobbleReaction::Cycles)
        .Field("PowerDecay", &DUIWobbleReaction::PowerDecay)
        .Field("Amplitude", &DUIWobbleReaction::Amplitude)
        .Field("RefractoryTime", &DUIWobbleReaction::RefractoryTime)
        .Field("canReact", &DUIWobbleReaction::canReact)
        .Field("reactToClickOnly", &DUIWobbleReaction::reactToClickOnly)
        .Field("haveSoundEffect", &DUIWobbleReaction::haveSoundEffect)
        .Field("haveBounceEffect", &DUIWobbleReaction::haveBounceEffect)
        .Method("OnMouseDownMT", &DUIWobbleReaction::OnMouseDownMT)
        .Method("OnMouseEnterMT", &DUIWobbleReaction::OnMouseEnterMT);
}

void DUIWobbleReaction::Start() {
    rt = sceneObject->transform;
    // Every wobble is a multiple of this scale. It is read before DoStart, so a scale set by a
    // subclass there does not count as the rest scale.
    scale = rt->LocalScale();
    DoStart();
}

// The wobble, the click and the action are independent. A wobble refused by the refractory time
// still lets the click sound and DoTouch run, so each accepted press acts; only canReact blocks
// all three.
void DUIWobbleReaction::OnMouseDownMT() {
    if (!canReact) return;
    if (haveBounceEffect) startWobbleReaction();
    if (haveSoundEffect) Zelk::ToolKit::Audio::PlayClick(1);
    DoTouch();
}

void DUIWobbleReaction::OnMouseEnterMT() {
    if (!reactToClickOnly && canReact && haveBounceEffect) startWobbleReaction();
}

void DUIWobbleReaction::startWobbleReaction() {
    const float now = Time::Now();
    // Counts from the start of the last wobble, as a fraction of its duration: with 0.5 for both
    // values, a press within 0.25 seconds does not restart it.
    if (!(now - start_time > RefractoryTime * duration)) return;
    // A wobble cut short still gets its DoAfterTouch here, before the new one begins, so each
    // wobble is finished once.
    if (is_reacting) stopWobbleReaction();
    is_reacting = true;
    start_time = now;
}

void DUIWobbleReaction::stopWobbleReaction() {
    is_reacting = false;
    DoAfterTouch();
}

// Works in the late update, so the scale written here replaces what ordinary updates set in the
// same frame. Before Start has run, rt is empty and only the subclass hook is called.
void DUIWobbleReaction::LateUpdate() {
    if (rt) {
        const float t = duration > 0 ? (Time::Now() - start_time) / duration : 1;
        if (is_reacting && t < 1) {
            // The bracket fades the swing from full to none, and the sine begins at its peak and
            // ends at zero. With Cycles at 2 its argument goes from half pi to 3 pi, so the wobble
            // starts at full Amplitude and ends without a jump.
            const float a = Amplitude * (1 - std::pow(t, PowerDecay)) *
                            std::sin(Math::kPi * (t * (static_cast<float>(Cycles) + 0.5f) + 0.5f));
            rt->SetLocalScale(Vector3(scale.x * (1 + a), scale.y * (1 - a), scale.z));
        } else if (is_reacting) {
            // The flag is cleared before the hook, so code in the hook sees the button at rest.
            // The scale itself is put back in the next frame by the branch below.
            is_reacting = false;
            DoAfterTouch();
        } else {
            // Written in every idle frame, so a scale set on this transform from outside does not
            // last; change the stored scale instead.
            rt->SetLocalScale(scale);
        }
    }
    DoLateUpdate();
}

}  // namespace Kelvo

void DUIButton::Describe(Type<DUIButton>& type) {
    type.Base<Kelvo::DUIWobbleReaction>()
        .Field("shownOffset", &DUIButton::shownOffset)
        .Field("showSeconds", &DUIButton::showSeconds);
}

float DUIButton::ShowButton() {
    SetAnimation();
    slide_.Show();
    return showSeconds;
}

float DUIButton::HideButton() {
    SetAnimation();
    slide_.Hide();
    return showSeconds;
}

void DUIButton::Update() { slide_.Step(*sceneObject->transform, shownOffset, showSeconds); }

// Returns a reference that callers assign to, and every button and manager shares the one behind
// it. An empty reference means that no colour is in hand.
Ref<DUIButtonColor>& DUIButtonColor::chosenButton() {
    static Ref<DUIButtonColor> button;
    return button;
}
Ref<DUIButtonColor>& DUIButtonColor::prevButton() {
    static Ref<DUIButtonColor> button;
    return button;
}
std::vector<Ref<DUIButtonColor>>& DUIButtonColor::currColorButtons() {
    static std::vector<Ref<DUIButtonColor>> buttons;
    return buttons;
}
Event<DUIButtonColor&, const SetColorEventArgs&>& DUIButtonColor::SelectedStatic() {
    static Event<DUIButtonColor&, const SetColorEventArgs&> event;
    return event;
}

void DUIButtonColor::Describe(Type<DUIButtonColor>& type) {
    type.Base<DUIButton>().Field("color", &DUIButtonColor::color).Field("nameOfColor", &DUIButtonColor::nameOfColor);
}

// The position in this list is the number that RandomChoose deals, so indices follow the order in
// which the buttons awoke.
void DUIButtonColor::DoAwake() { currColorButtons().push_back(Ref<DUIButtonColor>(this)); }

void DUIButtonColor::DoTouch() {
    DUIButton::DoTouch();
    // Raised for every colour button on one shared event, so a listener subscribes once and tells
    // the buttons apart by the sender.
    SelectedStatic().Raise(*this, SetColorEventArgs(nameOfColor, color));
}

// Restarts the clock but keeps the position, so a new press carries on from the texture that the
// last run stopped at.
void FlipBook::Start() {
    reacting = true;
    startedAt = Time::Now();
}

void FlipBook::Step(Renderer* renderer, const std::vector<std::shared_ptr<Texture>>& textures, float seconds,
                    float speed, float powerDecay) {
    if (!reacting) return;
    // With no duration the run counts as over at once, which also avoids a division by zero.
    const float t = seconds > 0 ? (Time::Now() - startedAt) / seconds : 1;
    if (t >= 1) {
        reacting = false;
        return;
    }
    // Comes after the time check, so a run without textures or without a material still ends on
    // time.
    if (textures.empty() || !renderer || renderer->materials.empty() || !renderer->materials.front()) return;
    const float p = std::pow(t, powerDecay);
    // The speed falls from full at the start to nothing at t = 1, and the remainder by 1 wraps the
    // position so that the textures repeat.
    position = std::fmod(position + speed * (1 - p) * Time::Delta(), 1.f);
    const auto count = static_cast<float>(textures.size());
    // With four textures, a position of 0.6 gives floor(2.4), which is texture 2. The upper bound
    // keeps a product rounded up to the count on the last texture.
    const auto index = std::min(textures.size() - 1, static_cast<std::size_t>(std::floor(position * count)));
    renderer->materials.front()->SetMainTexture(textures[index]);
}

void DUIButtonRainbow::Describe(Type<DUIButtonRainbow>& type) {
    type.Base<DUIButtonColor>()
        .Field("particleSys", &DUIButtonRainbow::particleSys)
        .Field("soundOfSelected", &DUIButtonRainbow::soundOfSelected)
        .Field("Duration", &DUIButtonRainbow::Duration)
        .Field("Speed", &DUIButtonRainbow::Speed)
        .Field("textures", &DUIButtonRainbow::textures)
        .Field("_gradientColors", &DUIButtonRainbow::_gradientColors)
        .Field("_gradientStep", &DUIButtonRainbow::_gradientStep);
}

void DUIButtonRainbow::DoStart() {
    // Full alpha in every entry keeps each blend opaque, since GradientColor mixes the alpha along
    // with the other channels.
    for (Color& each : _gradientColors) each.a = 1;
    color.a = 1;
    SetAnimation();
}

void DUIButtonRainbow::DoTouch() {
    // Must run before the rest. It raises the colour event, on which DUIManager writes the plain
    // colour and calls HideRandomButton; with isSelected already set, that call would hide the
    // button just pressed. StartPencil then puts the gradient colour in place.
    DUIButtonColor::DoTouch();
    isSelected = true;
    if (soundOfSelected) Audio::PlaySound(soundOfSelected, 1, 1, false, false, {}, Audio::GroupName_Sound);
    flipBook_.Start();
    PlayParticleSys();
    StartPencil();
}

void DUIButtonRainbow::PlayParticleSys() {
    if (particleSys && !particleSys->ActiveSelf()) particleSys->SetActive(true);
}

// Treats the colours as a closed ring and blends the two neighbours of the index. With two
// colours, 1.25 gives 0.75 of the second and 0.25 of the first, because entry 2 wraps to entry 0.
// Without any colours it falls back to the button's own.
Color DUIButtonRainbow::GradientColor(float index) const {
    if (_gradientColors.empty()) return color;
    // Signed on purpose: the remainder of a negative position must stay negative for the
    // correction below to work. With two colours, -1 becomes 1.
    const auto n = static_cast<long>(_gradientColors.size());
    const float f = index - std::floor(index);
    const auto at = [&](float position) {
        const long i = static_cast<long>(position) % n;
        return _gradientColors[static_cast<std::size_t>(i < 0 ? i + n : i)];
    };
    // At a whole index floor and ceil are equal and f is 0, so the entry comes back unmixed.
    return at(std::floor(index)) * (1 - f) + at(std::ceil(index)) * f;
}

void DUIButtonRainbow::SetMarkerColor() {
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->MarkerColor = Color32(GradientColor(_gradientIndex));
    }
}

void DUIButtonRainbow::StartPencil() {
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->MarkerIsEraser = false;
    }
    SetMarkerColor();
    // Removing first keeps a single subscription however often the button is pressed. A second one
    // would move the gradient two steps for each stroke.
    ContourDrawable::OnPencilDrew().Remove(this, &DUIButtonRainbow::ProcessGradientPencil);
    ContourDrawable::OnPencilDrew().Add(this, &DUIButtonRainbow::ProcessGradientPencil);
}

void DUIButtonRainbow::StopPencil() {
    ContourDrawable::OnPencilDrew().Remove(this, &DUIButtonRainbow::ProcessGradientPencil);
}

void DUIButtonRainbow::ProcessGradientPencil() {
    // The index grows without being wrapped here, because GradientColor does the wrapping when it
    // reads a colour.
    _gradientIndex += _gradientStep;
    SetMarkerColor();
}

// Choosing another colour or the eraser hides this button, and that is what stops the rainbow from
// overwriting the new marker on the next stroke.
float DUIButtonRainbow::HideButton() {
    StopPencil();
    return DUIButtonColor::HideButton();
}

void DUIButtonRainbow::DoLateUpdate() {
    // PowerDecay is the field of the wobble base class, so changing it alters both the wobble and
    // the slowing of the textures. Duration is separate from the wobble's own duration.
    flipBook_.Step(GetComponent<Renderer>().Get(), textures, Duration, Speed, PowerDecay);
}

// The pencil event does not belong to this button, so a subscription left behind would call into a
// destroyed object.
void DUIButtonRainbow::OnDestroyed() { StopPencil(); }

void DUIButtonRandom::Describe(Type<DUIButtonRandom>& type) {
    type.Base<DUIButton>()
        .Field("particleSys", &DUIButtonRandom::particleSys)
        .Field("soundOfSelected", &DUIButtonRandom::soundOfSelected)
        .Field("Duration", &DUIButtonRandom::Duration)
        .Field("Speed", &DUIButtonRandom::Speed)
        .Field("textures", &DUIButtonRandom::textures);
}

void DUIButtonRandom::DoTouch() {
    DUIButton::DoTouch();
    isSelected = true;
    if (soundOfSelected) Audio::PlaySound(soundOfSelected, 1, 1, false, false, {}, Audio::GroupName_Sound);
    TriggerReaction();
}

void DUIButtonRandom::TriggerReaction() { flipBook_.Start(); }

void DUIButtonRandom::PlayParticleSys() {
    if (particleSys && !particleSys->ActiveSelf()) particleSys->SetActive(true);
}

void DUIButtonRandom::DoLateUpdate() {
    flipBook_.Step(GetComponent<Renderer>().Get(), textures, Duration, Speed, PowerDecay);
}

void DUIButtonEraser::Describe(Type<DUIButtonEraser>& type) { type.Base<DUIButton>(); }

void DUIButtonEraser::DoTouch() {
    DUIButton::DoTouch();
    // Set after the base touch, so a listener called from there still finds the eraser unselected,
    // which is what ShowEraserButton needs to slide it out.
    isSelected = true;
}

Event<DUIButtonArrow&, const TypeArrowEventArgs&>& DUIButtonArrow::SelectedStatic() {
    static Event<DUIButtonArrow&, const TypeArrowEventArgs&> event;
    return event;
}

void DUIButtonArrow::Describe(Type<DUIButtonArrow>& type) {
    type.Base<DUIButton>().Field("tpArrow", &DUIButtonArrow::tpArrow);
}

// An arrow's show animation is its coming onto the screen.
float DUIButtonArrow::ShowButton() {
    // Keeps the base slide and adds the active state. DUIManager reads isActive each frame to
    // decide whether a call is needed, so flag and scene object have to change together.
    const float seconds = DUIButton::ShowButton();
    sceneObject->SetActive(true);
    isActive = true;
    return seconds;
}

float DUIButtonArrow::HideButton() {
    const float seconds = DUIButton::HideButton();
    sceneObject->SetActive(false);
    isActive = false;
    return seconds;
}

void DUIButtonArrow::DoTouch() {
    DUIButton::DoTouch();
    SelectedStatic().Raise(*this, TypeArrowEventArgs{tpArrow});
}

void DUIButtonCheat::Describe(Type<DUIButtonCheat>& type) {
    type.Base<DUIButton>().Field("_forceDeleteButton", &DUIButtonCheat::_forceDeleteButton);
}

void DUIButtonCheat::DoAwake() {
    // Stays available only in a debug build, and even there _forceDeleteButton removes it from
    // view.
    if (_forceDeleteButton || !Services::Device().IsDebugBuild()) sceneObject->SetActive(false);
}

RandomNotRepeat::RandomNotRepeat(int minValue, int maxValue) : _min(minValue), _max(maxValue) { GenList(); }

// Moves the candidates over one by one in random order, so each value of the range lands in the
// list exactly once. The range 0 to 3 gives four cards; a minimum above the maximum gives none.
void RandomNotRepeat::GenList() {
    std::vector<int> candidates;
    for (int value = _min; value <= _max; ++value) candidates.push_back(value);
    list.clear();
    while (!candidates.empty()) {
        // The upper bound is the current count and has to be exclusive, as the result is used
        // directly as an index.
        const int at = Random::Range(0, static_cast<int>(candidates.size()));
        list.push_back(candidates[static_cast<std::size_t>(at)]);
        candidates.erase(candidates.begin() + at);
    }
}

int RandomNotRepeat::Next() {
    // Reshuffles only when the pass is used up. Passes are independent, so the last value of one
    // may also open the next.
    if (list.empty()) GenList();
    // Still empty after a refill means that the range itself is empty, as with no colour buttons.
    if (list.empty()) throw InvalidOperationError("an empty range has nothing to deal");
    const int value = list.back();
    list.pop_back();
    return value;
}

void RandomChoose::Start() {
    activeButtons = &DUIButtonColor::currColorButtons();
    // The size is converted to int before 1 is taken off, so an empty list gives the range 0 to -1
    // and not a huge unsigned number. Buttons that register later are not dealt.
    rndm = std::make_unique<RandomNotRepeat>(0, static_cast<int>(activeButtons->size()) - 1);
}

int RandomChoose::GetNumOfColorButton() {
    // Allows a call that comes before the engine has started this component.
    if (!rndm) Start();
    const int i = rndm->Next();
    const Ref<DUIButtonColor>& chosen = DUIButtonColor::chosenButton();
    const auto at = static_cast<std::size_t>(i);
    // The list may have been emptied since the deck was made, so the index is checked before use.
    // If the card shows the colour in hand, the next card is returned in its place.
    if (chosen && at < activeButtons->size() && (*activeButtons)[at] &&
        (*activeButtons)[at]->nameOfColor == chosen->nameOfColor) {
        return rndm->Next();
    }
    return i;
}

void RandomChoose::OnDestroyed() {
    // Buttons only ever add themselves to this static list. Clearing it here keeps the next scene
    // from counting buttons of this one and lets their references go.
    if (activeButtons && !activeButtons->empty()) activeButtons->clear();
}

void DrawableHintAnimatorChanger::Describe(Type<DrawableHintAnimatorChanger>& type) {
    type.Field("hand", &DrawableHintAnimatorChanger::hand)
        .Field("blueCircle", &DrawableHintAnimatorChanger::blueCircle);
}

void DrawableHintAnimatorChanger::OnEnabled() {
    MessageBus::AddListener(IterationEnd, this, &DrawableHintAnimatorChanger::ChangeHand);
}

void DrawableHintAnimatorChanger::OnDisabled() {
    // Both handlers pair up with enabling and disabling, so a disabled hint does not react to the
    // end of an iteration.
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

// Puts the object a margin inside the view's edge, changing x only. For a camera at x = 0 with
// size 768 and aspect 2, half the width is 1536, so side 1 with a margin of 100 gives 1436 and
// side -1 gives -1436.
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
        .Field("cheat", &DUIManager::cheat);
}

void DUIManager::OnCreated() {
    _animationOfSceneObject = GetComponent<ClipPlayer>();
    // The fields named random hold a rainbow button, so the methods for the random button below
    // all act on the rainbow.
    if (randomBtn) _duiButtonRandom = randomBtn->GetComponent<DUIButtonRainbow>();
    if (eraser) _duiButtonEraser = eraser->GetComponent<DUIButtonEraser>();
    if (nextBtn) _nextDUIButtonArrow = nextBtn->GetComponent<DUIButtonArrow>();
    if (prevBtn) _prevDUIButtonArrow = prevBtn->GetComponent<DUIButtonArrow>();
}

void DUIManager::Start() {
    // These statics may still refer to buttons of an earlier scene, which SetColor would otherwise
    // try to hide.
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
    // A press that begins on the interface never paints.
    ContourDrawable::PressBlocker() = [](Vector2 screen) {
        Zelk::ToolKit::RaycastUtility raycast;
        const Ref<SceneObject> hit = raycast.Raycast(Vector3(screen.x, screen.y, 0));
        if (!hit) return false;
        // Climbs from the object hit to the root, because the press may land on a child, such as
        // an icon, while the button component sits on a parent.
        for (Ref<Transform> at = hit->transform; at; at = at->Parent()) {
            if (at->sceneObject->GetComponent<ButtonWidget>() || at->sceneObject->GetComponent<DUIButton>()) {
                return true;
            }
        }
        return false;
    };
    Run(GreenArrowsWait(), "GreenArrowsWait");
}

// Takes back each subscription made in Start. The static events live on after this object and
// would call into it.
void DUIManager::OnDestroyed() {
    DUIButtonColor::SelectedStatic().Remove(this, &DUIManager::SetColor);
    DUIButtonArrow::SelectedStatic().Remove(this, &DUIManager::SetNextOrPrevDrawStep);
    if (_duiButtonEraser) _duiButtonEraser->Selected.Remove(this, &DUIManager::SetEraser);
    if (cheat) {
        if (const Ref<DUIButtonCheat> button = cheat->GetComponent<DUIButtonCheat>()) {
            button->Selected.Remove(this, &DUIManager::Cheat);
        }
    }
    if (_duiButtonRandom) _duiButtonRandom->Selected.Remove(this, &DUIManager::SetRandomColor);
    ContourDrawable::PressBlocker() = nullptr;
    DUIButtonColor::chosenButton() = {};
    DUIButtonColor::prevButton() = {};
}

Task DUIManager::GreenArrowsWait() {
    // Update leaves the arrows alone for this first second, so they are not shown or hidden while
    // the scene is starting.
    co_await Seconds(1);
    _isCanCheckPrevNextState = true;
}

void DUIManager::Update() {
    if (_isCanCheckPrevNextState) CheckPrevNextState();
}

// Gives 0 for a missing player, an empty name or an unknown clip, so routines that wait on the
// result go straight on.
float DUIManager::ClipLength(std::string_view name) const {
    if (!_animationOfSceneObject) return 0;
    const Ref<ClipState> state = name.empty() ? Ref<ClipState>() : _animationOfSceneObject->State(name);
    return state ? state->Length() : 0;
}

// Presses the rainbow when no colour is in hand, or again when it is the selected one. A colour
// the child has picked in the meantime is kept.
void DUIManager::PressRainbowIfIdle() {
    if (!_duiButtonRandom) return;
    if (!DUIButtonColor::chosenButton() || _duiButtonRandom->isSelected) _duiButtonRandom->EmulateTouch();
}

Task DUIManager::PressRainbowAfter(float seconds) {
    co_await Seconds(seconds);
    PressRainbowIfIdle();
}

Task DUIManager::ShowUIRoutine(bool showPencilByPencilAnim) {
    const std::string main =
        _animationOfSceneObject && _animationOfSceneObject->clip ? _animationOfSceneObject->clip->name : std::string();
    // The wait follows the clip: a main clip of 2 seconds gives 2.6 seconds before the next step.
    co_await Seconds(1.3f * ClipLength(main));
    if (showPencilByPencilAnim && _animationOfSceneObject) {
        _animationOfSceneObject->Play("MovePencilByPencil");
        co_await Seconds(1.3f * ClipLength("MovePencilByPencil"));
    }
    PressRainbowIfIdle();
}

// Sets the panel, the flags and the clip at once and leaves the waiting to the routine, so the
// caller is not held up and the rainbow press comes later.
void DUIManager::ShowUIElements(bool showPencilByPencilAnim) {
    AnchorPanel(true);
    uiShown_ = paletteShown_ = true;
    if (_animationOfSceneObject && _animationOfSceneObject->clip) {
        if (const Ref<ClipState> state = _animationOfSceneObject->State(_animationOfSceneObject->clip->name)) {
            state->speed = 0.7f;
        }
        _animationOfSceneObject->Play();
    }
    Run(ShowUIRoutine(showPencilByPencilAnim), "ShowUIElements");
}

float DUIManager::HideUIElements() {
    // Panel and flags change even when there is no clip to play; the 0 returned then tells the
    // caller not to wait.
    AnchorPanel(false);
    uiShown_ = paletteShown_ = false;
    if (!_animationOfSceneObject || !_animationOfSceneObject->clip) return 0;
    const Ref<ClipState> state = _animationOfSceneObject->State(_animationOfSceneObject->clip->name);
    if (!state) return 0;
    // Hidden before it ever showed, it still runs the whole way back from the end.
    if (std::abs(state->time) <= 1e-6f) state->time = state->Length();
    state->speed = -1;
    _animationOfSceneObject->Play();
    return state->Length();
}

// Direction 1 plays the clip forwards; other values start it at its end and run it backwards.
void DUIManager::ShowPalete(int direction) {
    AnchorPanel(direction >= 1);
    paletteShown_ = direction == 1;
    const Ref<ClipState> state =
        _animationOfSceneObject ? _animationOfSceneObject->State("ShowPalete") : Ref<ClipState>();
    if (!state) return;
    if (direction == 1) {
        state->speed = 1;
    } else {
        state->speed = -1;
        state->time = state->Length();
    }
    _animationOfSceneObject->Play("ShowPalete");
    // At speed 1 the clip takes exactly its length, so the rainbow is pressed as the palette
    // arrives.
    if (direction == 1) Run(PressRainbowAfter(state->Length()), "ShowPalete");
}

// This and the next three methods are called every frame from CheckPrevNextState. The isActive
// test turns that into one call per change.
void DUIManager::ShowNextButton() {
    if (_nextDUIButtonArrow && !_nextDUIButtonArrow->isActive) _nextDUIButtonArrow->ShowButton();
}
void DUIManager::HideNextmButton() {
    if (_nextDUIButtonArrow && _nextDUIButtonArrow->isActive) _nextDUIButtonArrow->HideButton();
}
void DUIManager::ShowPrevButton() {
    if (_prevDUIButtonArrow && !_prevDUIButtonArrow->isActive) _prevDUIButtonArrow->ShowButton();
}
void DUIManager::HidePrevButton() {
    if (_prevDUIButtonArrow && _prevDUIButtonArrow->isActive) _prevDUIButtonArrow->HideButton();
}

void DUIManager::ShowRandomButton() {
    if (!_duiButtonRandom) return;
    // A selected rainbow is already out, so only its particles are started again.
    if (!_duiButtonRandom->isSelected) _duiButtonRandom->ShowButton();
    _duiButtonRandom->PlayParticleSys();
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
    // An empty button in hand is not copied, so the previous one is replaced only when there is a
    // real predecessor.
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
    // Pressing the colour already in hand repeats its voice and marker but moves no buttons.
    if (DUIButtonColor::chosenButton().Get() != &sender) {
        // Has to come before the hiding below. With red in hand and blue pressed, it makes red the
        // previous button, so blue slides out and red goes back.
        SetPrevButton(sender);
        sender.ShowButton();
        HidePrevColorButton();
        HideEraserButton();
        HideRandomButton();
    }
}

void DUIManager::PlayVoiceButton(DUIButtonColor& button) {
    // A voice that is already speaking is not talked over; the colour's name is then left out, not
    // queued.
    if (AudioController::GetGroup(Audio::GroupName_Voice).SoundsCount() > 0) return;
    const auto clip = AudioBundle::GetAudioClip(EnumName(button.nameOfColor));
    if (clip) Audio::PlaySound(clip, 1, 1, false, false, {}, GroupName_Color);
}

void DUIManager::SetEraser(DUIButton&) {
    if (cas) cas->MarkerIsEraser = true;
    ShowEraserButton();
    if (DUIButtonColor::chosenButton()) {
        // The order matters: hiding reads the button in hand, which the next call clears. If the
        // rainbow is in hand, this also stops its pencil.
        HideChosenColorButton();
        DropPrevAndChosenButton();
    }
    HideRandomButton();
}

void DUIManager::SetRandomColor(DUIButton&) {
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
    // Presses during a transition are dropped, not stored, so quick taps cannot queue up several
    // steps.
    if (!Draw::NextIsPossible() || Draw::IsTransitionaryState()) return;
    // Set before the step begins, so a zone that starts fading in the new step already finds the
    // arrow's duration.
    if (cas) cas->ZoneFadeDuration = cas->ZoneFadeDurationArrow;
    Draw::NextSequence();
}

void DUIManager::PrevDrawStep() {
    if (!Draw::PrevIsPossible() || Draw::IsTransitionaryState()) return;
    if (cas) cas->ZoneFadeDuration = cas->ZoneFadeDurationArrow;
    Draw::PrevSequence();
    // Takes the arrow away at once instead of leaving it up until the next frame's check.
    HidePrevButton();
}

// Derives both arrows from the stage's state each frame, so no caller has to report a change.
// During a transition both are hidden, whichever steps are possible.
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

void DUIManager::Cheat(DUIButton&) {
    if (!cas) return;
    for (const Ref<ContourDrawable>& zone :
         Zelk::Modules::ToolKit::Scenario::SceneObjects::Components<ContourDrawable>(true)) {
        // Only enabled zones that are still living are completed; the others keep their state.
        if (zone->Enabled() && zone->IsLiving()) zone->AutoWin();
    }
    // Removes the waiting after the zones are won. A later arrow step sets ZoneFadeDuration again.
    cas->ZoneFadeDuration = 0;
    cas->DelayBeforeAccept = 0;
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
