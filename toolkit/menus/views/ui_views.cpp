/*
 * Opens, closes, shows and hides menu views on a tap, with one mode bit per view in the shared app
 * state telling whether it is up. An opener sets its bit, asks the parental gate if needed and
 * places a copy of its template; a close button broadcasts the close message, upon which the
 * opener clears the bit, and then destroys the view. Fading variants do the same work behind a
 * covered screen, with taps held off meanwhile. The code also holds the life cycle of question
 * windows and two helpers that restyle a window for its brand and even out text sizes.
 */
#include "toolkit/menus/views/ui_views.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/text/text_label.h"
#include "toolkit/engine/screen/screen_fader.h"
#include "toolkit/engine/ui/round_rect.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::StandardMenus {

// Changes the given bits and keeps the others: with 5 set, switching 4 off leaves 1, and switching
// 2 on gives 7. Without an app state the call does nothing.
void SetViewMode(TolvaneAppUIViewMode mode, bool on) {
    const Ref<AppState> state = AppState::instance();
    if (!state) return;
    const TolvaneAppUIViewMode current = state->uiViewMode();
    state->SetUIViewMode(on ? current | mode : current & ~mode);
}

// Claims the window's mode bit, stops gestures across the app and connects the buttons. Any of the
// three may be missing; agree has its own handler, while close and backdrop share one.
void QuestionWindow::Start() {
    SetViewMode(ViewMode(), true);
    Gestures::SetAllEnabled(false);
    const Buttons buttons = WindowButtons();
    for (const Ref<Widgets::ButtonWidget>& button : {buttons.agree, buttons.close, buttons.backdrop}) {
        // A tap on the window's own buttons must count as the answer and not bring up a gate in
        // turn.
        if (button) button->widgetSettings.parentalGate = false;
    }
    if (buttons.agree) buttons.agree->Touched.Add(this, &QuestionWindow::OnAgree);
    if (buttons.close) buttons.close->Touched.Add(this, &QuestionWindow::OnClose);
    if (buttons.backdrop) buttons.backdrop->Touched.Add(this, &QuestionWindow::OnClose);
}

// Undoes the start: the bit is cleared and gestures are back on before the closing is announced,
// so listeners find the state without this window.
void QuestionWindow::OnDestroyed() {
    SetViewMode(ViewMode(), false);
    Gestures::SetAllEnabled(true);
    MessageBus::Broadcast(ClosedMessage());
    const Buttons buttons = WindowButtons();
    for (const Ref<Widgets::ButtonWidget>& button : {buttons.agree, buttons.close, buttons.backdrop}) {
        // The handlers point to this window, so they must not outlive it.
        if (button) button->Touched.RemoveAll(this);
    }
}

}  // namespace Zelk::ToolKit::StandardMenus

namespace Zelk::ToolKit::StandardMenus::Widgets::UIView {
namespace {

/// Between covering the screen and acting behind the cover.
constexpr float kCoverPause = 0.2f;
// Looked up by name for openers that have no container assigned and ask for automatic binding.
constexpr const char* kUIContainerName = "UIContainer";

bool WidgetsLocked() { return AppState::instance()->lockWidgets; }

/// Covers the screen, acts behind the cover and uncovers it again; the button takes no taps meanwhile.
Task ActBehindCover(Ref<ButtonWidget> button, float fadingOutTime, float fadingInTime, std::function<void()> action) {
    button->widgetSettings.SetCanExecute(false);
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, fadingOutTime);
    // Counted from the start of the fade: with a fade-out of 0.3 seconds the action runs after
    // 0.5, when the screen is covered.
    co_await Seconds(fadingOutTime + kCoverPause);
    action();
    TolvScreenFaderController::Run(TolvaneAppFadingMode::In, fadingInTime);
    co_await NextFrame();
    co_await Seconds(fadingInTime);
    // The button may have been destroyed by the action or during the waits, so its reference is
    // tested again before use.
    if (button) button->widgetSettings.SetCanExecute(true);
}

/// Asks the gate, and treats a gate that was closed, or that could not be shown, as one that was rejected.
void PassGate(Behaviour& owner, std::function<void()> passed, std::function<void()> refused) {
    ParentalGate::ParentalGateService& gate = ParentalGate::ParentalGate::GateService();
    // The answer can come long after the tap. The handlers passed in work on the owner, so this
    // reference is tested before either of them runs.
    const Ref<Behaviour> alive(&owner);
    const auto onRefused = [alive, refused](ParentalGate::BaseParentalGateController&) {
        if (alive) refused();
    };
    const bool shown = gate.CreateUIView(
        [alive, passed](ParentalGate::BaseParentalGateController&) {
            if (alive) passed();
        },
        onRefused, onRefused);
    // When no gate could be shown there is nobody to answer, so the refusal is delivered here and
    // the caller can release what it holds.
    if (!shown) refused();
}

}  // namespace

// --- Opening ---

void OpenUIView::Describe(Type<OpenUIView>& type) {
    type.Base<ButtonWidget>()
        .Field("UIContainer", &OpenUIView::UIContainer)
        .Field("autoBindUIContainer", &OpenUIView::autoBindUIContainer)
        .Field("modeUIView", &OpenUIView::modeUIView)
        .Field("uriUIView", &OpenUIView::uriUIView)
        .Field("positionUIView", &OpenUIView::positionUIView)
        .Field("scaleUIView", &OpenUIView::scaleUIView)
        .Field("rotationUIView", &OpenUIView::rotationUIView)
        .Field("fading", &OpenUIView::fading)
        .Field("fadingOutTime", &OpenUIView::fadingOutTime)
        .Field("fadingInTime", &OpenUIView::fadingInTime);
}

// Listens for the close message because the opener, not the close button, releases the bit. A
// container that was assigned takes precedence over the search by name.
void OpenUIView::DoAwake() {
    _appState = AppState::instance();
    MessageBus::AddListener(UIViewMessages::CloseUIView, this, &OpenUIView::OnCloseUIView);
    if (!UIContainer && autoBindUIContainer) UIContainer = SceneObject::Find(kUIContainerName);
}

// The check for a shown view limits the openers to one view at a time; the widget lock covers the
// time of a fading close, when the bit is already free.
bool OpenUIView::DoBreakTouch() {
    return !widgetSettings.canExecute() || _appState->isShowUIView() || _appState->lockWidgets;
}

// The bit is taken before the gate is asked, so a second opener is refused while the question is
// still open. From here on each path has to end in a view or in the bit being given back.
void OpenUIView::DoTouch() {
    if (DoBreakTouch()) return;
    SetViewMode(modeUIView, true);
    MessageBus::Broadcast(UIViewMessages::BeforeCreateUIView, modeUIView);
    if (!widgetSettings.parentalGate) return Continue();
    PassGate(*this, [this] { Continue(); }, [this] { Cancel(); });
}

// Gives back what the touch claimed. The bit is cleared before the message goes out, so a listener
// may open another view in response.
void OpenUIView::Cancel() {
    SetViewMode(modeUIView, false);
    MessageBus::Broadcast(UIViewMessages::CancelCreateUIView, modeUIView);
}

// During a fade the view is made after this method has returned; the bit set by the touch bridges
// that time.
void OpenUIView::Continue() {
    if (!fading) return CreateView();
    Run(ActBehindCover(this, fadingOutTime, fadingInTime, [this] { CreateView(); }));
}

void OpenUIView::CreateView() {
    // A template that was found is kept for later openings, while a failed search is repeated on
    // the next touch.
    if (!_handleView) _handleView = Resources::FindTemplate(uriUIView);
    Ref<SceneObject> copy;
    if (_handleView) {
        copy = Instantiate(_handleView);
        // The position, rotation and scale fields count just under a container; without one the
        // copy stays where its template puts it.
        if (UIContainer) {
            copy->transform->SetParent(UIContainer->transform, false);
            copy->transform->SetLocalPosition(positionUIView);
            copy->transform->SetLocalRotation(rotationUIView);
            copy->transform->SetLocalScale(scaleUIView);
        }
    }
    // Sent on failure too, with false as the second value, so listeners that prepared for the view
    // learn that it did not come.
    MessageBus::Broadcast(UIViewMessages::ShowUIView, modeUIView, static_cast<bool>(copy));
    // Without a view nothing would ever close it, and every other view button would refuse for good.
    if (!copy) SetViewMode(modeUIView, false);
}

void OpenUIView::OnCloseUIView(TolvaneAppUIViewMode mode) {
    // The modes must be equal, not merely overlap: closing another view, or a combination that
    // includes this one, leaves the bit set.
    if (mode == modeUIView) SetViewMode(modeUIView, false);
}

// The bus holds a handler on this opener, so it is taken off before the opener goes.
void OpenUIView::DoDestroy() {
    if (MessageBus::HasListener(UIViewMessages::CloseUIView)) {
        MessageBus::RemoveListener(UIViewMessages::CloseUIView, this, &OpenUIView::OnCloseUIView);
    }
}

// --- Closing ---

void CloseUIView::Describe(Type<CloseUIView>& type) {
    type.Base<ButtonWidget>()
        .Field("UIView", &CloseUIView::UIView)
        .Field("UIViewMode", &CloseUIView::UIViewMode)
        .Field("callUnloadAssets", &CloseUIView::callUnloadAssets)
        .Field("isHookEsc", &CloseUIView::isHookEsc)
        .Field("fading", &CloseUIView::fading)
        .Field("fadingOutTime", &CloseUIView::fadingOutTime)
        .Field("fadingInTime", &CloseUIView::fadingInTime);
}

// With no view assigned, the button closes its parent object. A button without a parent is left
// with no view, and its touches then end early.
void CloseUIView::DoAwake() {
    if (!UIView && transform->Parent()) UIView = transform->Parent()->sceneObject;
}

// Unlike the openers, a refused close is announced, so others can tell that the tap was received
// but not carried out.
bool CloseUIView::DoBreakTouch() {
    if (widgetSettings.canExecute()) return false;
    MessageBus::Broadcast(UIViewMessages::breakCloseUIView, UIViewMode);
    return true;
}

// The order is fixed: the event before closing, the close message that frees the bit, the removal
// of the view, then the message after closing. A listener to the close message can therefore still
// find the view, but the opener's bit may already be clear.
void CloseUIView::DoTouch() {
    TryDoTouch(true);
    if (!UIView) return;
    if (beforePrefabCloseEvent) beforePrefabCloseEvent(*this);
    MessageBus::Broadcast(UIViewMessages::CloseUIView, UIViewMode);
    if (!fading) {
        OnAction();
        MessageBus::Broadcast(UIViewMessages::AfterCloseUIView, UIViewMode);
        return;
    }
    // The bit is free by now although the view is still visible, so during the fade it is the
    // widget lock that keeps openers and show-and-hide buttons from acting.
    widgetSettings.SetCanExecute(false);
    // The earlier value is remembered and put back later, so a lock that was already in place is
    // not lifted by this close.
    const bool locked = WidgetsLocked();
    AppState::instance()->lockWidgets = true;
    Run(FadeAndClose(locked, UIViewMode));
}

// The screen is uncovered again once the view is gone, so that a fading close never leaves the app behind a veil.
Task CloseUIView::FadeAndClose(bool lockWidgets, TolvaneAppUIViewMode mode) {
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, fadingOutTime);
    co_await Seconds(fadingOutTime + kCoverPause);
    // The lock and the button are restored before the view is destroyed, since the button may be
    // part of that view and go with it.
    widgetSettings.SetCanExecute(true);
    AppState::instance()->lockWidgets = lockWidgets;
    TolvScreenFaderController::Run(TolvaneAppFadingMode::In, fadingInTime);
    OnAction();
    // Uses the mode passed in at the start, so the last message does not depend on the button's
    // field once the view has been destroyed.
    MessageBus::Broadcast(UIViewMessages::AfterCloseUIView, mode);
}

// Clearing the reference makes a further touch return early, so the same view is not closed twice.
void CloseUIView::OnAction() {
    if (UIView) Destroy(UIView);
    UIView = {};
}

void CloseUIView::Update() {
    // While the parental gate is up the key belongs to it, and the view underneath stays open.
    if (!isHookEsc || !Input::GetKeyUp(Key::Escape) || AppState::instance()->isShowParentalGate()) return;
    // Input is reset before the touch so that this release is used up by the one view.
    Input::ResetInputAxes();
    Touch();
}

// Runs when the button goes, whatever removed it, and lets scrolling work again for the whole app.
void CloseUIView::DoDestroy() {
    AppState::instance()->breakScroll = false;
    if (callUnloadAssets) Resources::Store().Unload();
}

// --- Showing and hiding ---

void ActiveUIView::Describe(Type<ActiveUIView>& type) {
    type.Base<ButtonWidget>()
        .Field("modeUIView", &ActiveUIView::modeUIView)
        .Field("UIView", &ActiveUIView::UIView)
        .Field("makeActive", &ActiveUIView::makeActive)
        .Field("fading", &ActiveUIView::fading)
        .Field("fadingOutTime", &ActiveUIView::fadingOutTime)
        .Field("fadingInTime", &ActiveUIView::fadingInTime);
}

void ActiveUIView::DoAwake() { _appState = AppState::instance(); }

// Leaves out the opener's check for a shown view; otherwise a button of this kind could not hide a
// view whose bit is set.
bool ActiveUIView::DoBreakTouch() { return !widgetSettings.canExecute() || _appState->lockWidgets; }

// One button either shows or hides, as its flag says. Showing sets the bit and sends the message
// before creation; hiding clears it and sends the close message, to which an opener of the same
// mode listens too.
void ActiveUIView::DoTouch() {
    if (!UIView || DoBreakTouch()) return;
    SetViewMode(modeUIView, makeActive);
    MessageBus::Broadcast(makeActive ? UIViewMessages::BeforeCreateUIView : UIViewMessages::CloseUIView, modeUIView);
    // Copied into the gate's handlers and so able to outlive this call; the gate helper checks
    // that the button still exists before running it.
    const auto go = [this] {
        if (fading) {
            Run(ActBehindCover(this, fadingOutTime, fadingInTime, [this] { Apply(); }));
        } else {
            Apply();
        }
    };
    if (!widgetSettings.parentalGate) return go();
    PassGate(*this, go, [this] {
        if (!makeActive) return;
        // A refused gate leaves nothing shown, so nothing holds the bit.
        SetViewMode(modeUIView, false);
        MessageBus::Broadcast(UIViewMessages::CancelCreateUIView, modeUIView);
    });
}

// Tested again because the view may have gone while the gate was open or the screen was fading.
void ActiveUIView::Apply() {
    if (UIView) UIView->SetActive(makeActive);
}

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::UIView

namespace Zelk::ToolKit::StandardMenus::Shared {
namespace {

constexpr Color kButtonTop{0.99f, 0.37f, 0, 1};
constexpr Color kButtonBottom{0.86f, 0.21f, 0, 1};
constexpr Color kNoRed{0.98f, 0, 0, 1};
constexpr float kZelkRadius = 110;
constexpr float kZelkShrink = 50;

// A missing parent or an index past the last child is passed over, so a window with fewer parts
// can still be styled.
void SetChildActive(const Ref<Transform>& parent, int index, bool active) {
    if (parent && index < parent->ChildCount()) parent->GetChild(index)->sceneObject->SetActive(active);
}

// Gives an empty reference for a missing part as well as for one without a rounded mesh, which
// lets callers handle both with one test.
Ref<RoundRectMesh> RoundRectOf(const Ref<Transform>& part) {
    return part ? part->GetComponent<RoundRectMesh>() : Ref<RoundRectMesh>();
}

}  // namespace

void UniversalBrandStyleSwitcher::Describe(Type<UniversalBrandStyleSwitcher>& type) {
    type.Field("Body", &UniversalBrandStyleSwitcher::Body)
        .Field("CloseButton", &UniversalBrandStyleSwitcher::CloseButton)
        .Field("BodyStroke", &UniversalBrandStyleSwitcher::BodyStroke)
        .Field("Additional", &UniversalBrandStyleSwitcher::Additional)
        .Field("NoButton", &UniversalBrandStyleSwitcher::NoButton);
}

// Parts that were assigned are kept and the search by name just fills the gaps. The additional
// part and the No button are not searched for, so they take part in the styling when assigned.
void UniversalBrandStyleSwitcher::Start() {
    if (!Body) Body = transform->Find("body");
    if (!CloseButton) CloseButton = transform->Find("closeButton");
    if (!BodyStroke) BodyStroke = transform->Find("bodyStroke");
    ApplyStyle(PrjSettings::instance().Brand);
}

// Three brands share one style. A brand without a style throws, so adding a brand means adding a
// case here.
void UniversalBrandStyleSwitcher::ApplyStyle(TolvaneAppBrand brand) {
    switch (brand) {
        case TolvaneAppBrand::ZELK:
        case TolvaneAppBrand::ZELKACAD:
        case TolvaneAppBrand::ZELKOU: return UseZelkStyle();
        case TolvaneAppBrand::PLIXDORVILA: return UsePlixStyle();
        default: throw RangeError("brand: no style for brand " + std::to_string(static_cast<int>(brand)));
    }
}

void UniversalBrandStyleSwitcher::UseZelkStyle() {
    if (BodyStroke) BodyStroke->sceneObject->SetActive(true);
    // The first extra is hidden, the second and third are shown, and any further ones keep the
    // state they have.
    if (Additional) {
        SetChildActive(Additional, 0, false);
        SetChildActive(Additional, 1, true);
        if (Additional->ChildCount() >= 3) SetChildActive(Additional, 2, true);
    }
    if (const Ref<RoundRectMesh> body = RoundRectOf(Body)) {
        body->roundRect.borderRadius = kZelkRadius;
        body->roundRect.borderSize = 0;
        body->roundRect.shadowPosition = {0, 0};
        // The shrink is relative to the current size: 600 by 400 becomes 550 by 350, and applying
        // the style again to the same body would give 500 by 300.
        body->size -= Vector2(kZelkShrink, kZelkShrink);
    }
    if (CloseButton) {
        if (const Ref<RoundRectMesh> close = RoundRectOf(CloseButton)) {
            close->roundRect.gradientColor0 = kButtonTop;
            close->roundRect.gradientColor1 = kButtonBottom;
        }
        // Stands outside the mesh test, so a close button without a rounded mesh still swaps its
        // first face for the second.
        SetChildActive(CloseButton, 0, false);
        SetChildActive(CloseButton, 1, true);
    }
    if (NoButton) {
        if (const Ref<RoundRectMesh> no = RoundRectOf(NoButton)) {
            no->roundRect.gradientColor0 = kButtonTop;
            no->roundRect.gradientColor1 = kButtonBottom;
            no->roundRect.borderColor = kNoRed;
        }
        // The first child's underlay gets the same red as the button's border; a child without a
        // renderer is skipped.
        if (NoButton->ChildCount() > 0) {
            if (const Ref<Renderer> renderer = NoButton->GetChild(0)->GetComponent<Renderer>()) {
                renderer->OwnMaterial()->SetColor("_UnderlayColor", kNoRed);
            }
        }
    }
}

// Shows the fourth extra and leaves the rest of the window as its template built it.
void UniversalBrandStyleSwitcher::UsePlixStyle() {
    if (Additional && Additional->ChildCount() >= 4) SetChildActive(Additional, 3, true);
}

void UniversalTextAdaptiveSize::Describe(Type<UniversalTextAdaptiveSize>& type) {
    type.Field("TextSceneObjects", &UniversalTextAdaptiveSize::TextSceneObjects);
}

// Works in two passes, because the common size is known once the last label has been measured.
// Labels showing 300 and 120 both get 120 as their maximum. The size starts at 500, which is
// therefore the ceiling: 620 and 540 would give 500.
void UniversalTextAdaptiveSize::Start() {
    constexpr float kLargest = 500;
    std::vector<Ref<TextLabel>> texts;
    float common = kLargest;
    for (const Ref<SceneObject>& object : TextSceneObjects) {
        const Ref<TextLabel> text = object ? object->GetComponent<TextLabel>() : Ref<TextLabel>();
        // Empty entries and objects without a label are skipped, so they do not affect the common
        // size.
        if (!text) continue;
        texts.push_back(text);
        common = std::min(common, text->ShownFontSize());
    }
    for (const Ref<TextLabel>& text : texts) text->fontSizeMax = common;
}

}  // namespace Zelk::ToolKit::StandardMenus::Shared
