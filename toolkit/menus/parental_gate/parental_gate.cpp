/*
 * Puts a test in front of an action meant for parents and reports success, rejection or closing.
 * The service picks a template, places the window and attaches the caller's callbacks to its
 * controller; the controller then waits for a number, a gesture or the back key, raises the
 * matching event and destroys the window. Two kinds of window share one base: a sum with three
 * answers, and a two-finger swipe. View mode and gestures are process-wide state, so OnDestroyed
 * restores them whichever way the window ended.
 */
#include "toolkit/menus/parental_gate/parental_gate.h"

#include <algorithm>
#include <array>

#include "engine/base/messages/message_bus.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/text/text_label.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::StandardMenus::ParentalGate {
namespace {

constexpr const char* kQuestionChild = "questionBanner";
constexpr const char* kAnswersChild = "buttons";
// Shares one channel with the numbers in SelectAnswer; it cannot clash, as those are plain digits.
constexpr const char* kCloseAnswer = "Close";
constexpr int kAnswerCount = 3;
/// A swipe must cover this share of the screen's height, in pixels, within these bounds.
constexpr int kSwipeShare = 30;
constexpr int kSmallScreenSwipe = 16;
constexpr int kLargeScreenSwipe = 32;

// Broadcasts only when somebody listens, so a message without listeners is quietly dropped.
template <class... Args>
void Announce(const char* message, const Args&... args) {
    if (MessageBus::HasListener(message)) MessageBus::Broadcast(message, args...);
}

bool GateShown() { return AppState::instance()->isShowParentalGate(); }

// An empty reference in gives an empty one out, so callers check only the result.
Ref<TextLabel> FirstText(const Ref<Transform>& under) {
    return under ? under->GetComponentInChildren<TextLabel>(true) : Ref<TextLabel>();
}

}  // namespace

// --- The service ---

ParentalGateService& ParentalGate::GateService() {
    static ParentalGateService service;
    return service;
}

std::string ParentalGateService::UriParentalPrefab() const {
    return useEngineUi_ ? "UI/parentalGate_EngineUI" : "UI/parentalGateUIView";
}

// Callbacks left out of the braces stay empty, and Create attaches none for them.
bool ParentalGateService::CreateUIView(GateCallback success, Vector3 position) {
    return Create({}, {.position = position}, {std::move(success)});
}

bool ParentalGateService::CreateUIView(GateCallback success, Vector3 position, Vector3 localScale) {
    return Create({}, {.position = position, .localScale = localScale}, {std::move(success)});
}

bool ParentalGateService::CreateUIView(GateCallback success, GateCallback reject, Vector3 position,
                                       Vector3 localScale) {
    return Create({}, {.position = position, .localScale = localScale}, {std::move(success), std::move(reject)});
}

// With a parent, Create ignores position and scale and uses fixed local values.
bool ParentalGateService::CreateUIView2(GateCallback success, Ref<SceneObject> parentView, GateCallback reject) {
    return Create({}, {.parent = parentView}, {std::move(success), std::move(reject)});
}

// Menus know only two outcomes, so rejecting and closing both end in `closed`. The gate's
// controller is not passed on; the callbacks receive default event arguments.
bool ParentalGateService::Show(const std::string& design, Callback success, Callback closed) {
    const auto passed = [success](BaseParentalGateController&) {
        if (success) success({});
    };
    const auto ended = [closed](BaseParentalGateController&) {
        if (closed) closed({});
    };
    return Create(design, {}, {passed, ended, ended});
}

bool ParentalGateService::CloseUIView() {
    if (!view) return false;
    // Looked up by the base class, so this works for either kind of window.
    const Ref<BaseParentalGateController> controller = view->GetComponent<BaseParentalGateController>();
    if (!controller) return false;
    controller->RejectParentalGate();
    return true;
}

bool ParentalGateService::Create(const std::string& design, const Placement& placement, Callbacks callbacks) {
    // Refused before anything is loaded, and without a message: the caller learns it only from the
    // false result.
    if (GateShown()) return false;
    const std::string orientation = Screen::Width() > Screen::Height() ? "" : "_P";
    // A portrait screen of 1080 by 1920 with the design "blue" gives "UI/parentalGateUIView_P
    // (blue)"; in landscape the "_P" is absent. A square screen counts as portrait.
    const std::string path = UriParentalPrefab() + orientation + (design.empty() ? "" : " (" + design + ")");
    const Ref<SceneObject> original = Resources::FindTemplate(path);
    Ref<SceneObject> window;
    if (original) {
        view = original;
        const Ref<Camera> camera = Camera::Main();
        if (placement.parent) {
            window = Instantiate(original, placement.parent->transform, true);
            window->transform->SetPosition({0, 0, -1});
            window->transform->SetLocalScale(Vector3::One());
        } else {
            window = Instantiate(original);
            if (placement.position) {
                window->transform->SetPosition(*placement.position);
            } else if (camera) {
                // Without a given position the window goes one unit along z from the main camera;
                // with no camera either, it stays where the template put it.
                window->transform->SetPosition(camera->transform->Position() + Vector3(0, 0, 1));
            }
            if (placement.localScale) {
                window->transform->SetLocalScale(*placement.localScale);
            } else if (camera) {
                // Only width and height follow the camera's scale. With k = 2, a template scale of
                // (1, 1, 1) becomes (2, 2, 1).
                const float k = ScreenUtilities::ScaleUnitToPoint(camera);
                const Vector3 scale = original->transform->LocalScale();
                window->transform->SetLocalScale({scale.x * k, scale.y * k, scale.z});
            }
        }
        view = window;
        if (const Ref<BaseParentalGateController> controller = window->GetComponent<BaseParentalGateController>()) {
            // Empty callbacks are never added, so raising an event cannot call an empty function.
            const auto add = [&](Event<BaseParentalGateController&>& event, GateCallback callback) {
                if (callback) event.Add(controller, std::move(callback));
            };
            add(controller->parentalGateSuccessEvent, std::move(callbacks.success));
            add(controller->parentalGateRejectEvent, std::move(callbacks.reject));
            add(controller->parentalGateCloseEvent, std::move(callbacks.close));
        }
    }
    // Sent for a missing template too, with false, so listeners hear of failed attempts as well.
    Announce(kShowUIViewMessage, static_cast<bool>(window));
    return static_cast<bool>(window);
}

// --- Every window ---

void BaseParentalGateController::Update() {
    // Reacts when the key is released, not when it goes down. Derived windows, the exit form among
    // them, inherit this.
    if (!Input::GetKeyUp(Key::Escape)) return;
    Input::ResetInputAxes();
    CloseParentalGate();
}

// Listeners of the event and of the message run while the window still exists and IsDestroying is
// still false. The flag is set before Destroy so that later input is ignored.
void BaseParentalGateController::Decide(Event<BaseParentalGateController&>& decision, const char* message, bool click) {
    decision.Raise(*this);
    Announce(message);
    _isDestroying = true;
    if (click) Audio::PlayClick(1);
    Destroy(sceneObject);
}

void BaseParentalGateController::RejectParentalGate() {
    // A second request, such as the back key just after a button, must not raise another decision.
    if (_isDestroying) return;
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, false);
    Decide(parentalGateRejectEvent, kRejectMessage, true);
}

void BaseParentalGateController::CloseParentalGate() {
    if (_isDestroying) return;
    // Cleared before the listeners run, whereas SelectAnswer leaves the view mode to OnDestroyed.
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, false);
    Decide(parentalGateCloseEvent, kCloseMessage, true);
}

// --- The question ---

void ParentalGateControllerUni::Describe(Type<ParentalGateControllerUni>& type) {
    type.Field("question", &ParentalGateControllerUni::question)
        .Field("answers", &ParentalGateControllerUni::answers)
        .Field("maxValue", &ParentalGateControllerUni::maxValue);
}

// One generator for every window, seeded once from the run's stream: a gate must not hang on a clock that stands
// still, as it would when reseeded from the millisecond before each draw.
RandomGenerator& ParentalGateControllerUni::Generator() {
    static RandomGenerator generator;
    return generator;
}

void ParentalGateControllerUni::OnCreated() {
    maxValue = RemoteConfig::GetInteger(VexaAnalyticsKey("pg", "MaxValue", true), maxValue);
    // Three different numbers need room: a smaller remote value would leave the draw without an end.
    maxValue = std::max(maxValue, kLeastMaxValue);
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, true);
    // A reference set in the scene wins; the search by name is only for templates that leave it
    // empty.
    if (!question) {
        if (const Ref<Transform> child = transform->FindDeep(kQuestionChild)) question = child->sceneObject;
    }
    if (!answers) {
        if (const Ref<Transform> child = transform->FindDeep(kAnswersChild)) answers = child->sceneObject;
    }

    RandomGenerator& random = Generator();
    std::array<int, kAnswerCount> numbers{};
    // Draws each number again until it differs from those before it. With 4 and 7 taken, another 7
    // is thrown away and a 2 is kept. Only the first `index` entries are compared, so the zeros
    // still in the array play no part.
    for (int index = 0; index < kAnswerCount; ++index) {
        int drawn = 0;
        do {
            // The bounds rely on Range leaving out its upper end: with maxValue 10 this yields 1
            // to 10.
            drawn = random.Range(1, maxValue + 1);
        } while (std::find(numbers.begin(), numbers.begin() + index, drawn) != numbers.begin() + index);
        numbers[index] = drawn;
        if (answers && index < answers->transform->ChildCount()) {
            if (const Ref<TextLabel> text = FirstText(answers->transform->GetChild(index))) {
                // Must happen here in OnCreated, since each answer button reads its label in Start
                // and sends that text back as its answer.
                text->text = std::to_string(drawn);
            }
        }
    }
    // The right answer is one of the numbers already on the buttons; the question is built around
    // it afterwards.
    _trueAnswer = numbers[random.Range(0, kAnswerCount)];
    _answer = std::to_string(_trueAnswer);

    if (const Ref<TextLabel> text = FirstText(question ? question->transform : Ref<Transform>())) {
        text->text = QuestionText();
    }
    // Keeps swipes and taps from reaching what lies behind the window until OnDestroyed.
    Gestures::SetAllEnabled(false);
}

std::string ParentalGateControllerUni::QuestionText() const {
    // Drawn anew each time; the window asks once, when it is made.
    RandomGenerator& random = Generator();
    const int t = _trueAnswer;
    // Large answers become sums and small ones differences, so no operand exceeds maxValue. With
    // maxValue 10, t = 7 and a = 3 give "3+4=?", while t = 4 and a = 9 give "9-5=?". Neither range
    // can be empty: as maxValue is at least 3, a sum needs t of 2 or more, and a difference has t
    // below maxValue.
    if (maxValue / 2 < t) {
        const int a = random.Range(1, t);
        return std::to_string(a) + "+" + std::to_string(t - a) + "=?";
    }
    const int a = random.Range(t + 1, maxValue + 1);
    return std::to_string(a) + "-" + std::to_string(a - t) + "=?";
}

void ParentalGateControllerUni::SelectAnswer(const std::string& answer) {
    if (_answerDone || _isDestroying) return;
    Audio::PlayClick(1);
    // Set before the decision is raised, so a listener cannot bring in a second answer.
    _answerDone = true;
    // Compared as text, so a label must hold exactly the digits, without spaces or leading zeros.
    if (answer == _answer) {
        Decide(parentalGateSuccessEvent, kSuccessMessage);
    } else if (answer == kCloseAnswer) {
        Decide(parentalGateCloseEvent, kCloseMessage);
    } else {
        Decide(parentalGateRejectEvent, kRejectMessage);
    }
}

// Runs after every kind of ending, so clearing a view mode that is already cleared is expected.
void ParentalGateControllerUni::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, false);
    Gestures::SetAllEnabled(true);
}

void ParentalGateSelectAnswer::Describe(Type<ParentalGateSelectAnswer>& type) {
    type.Base<BaseSelectedButtonWidget>()
        .Field("parentalGateController", &ParentalGateSelectAnswer::parentalGateController)
        .Field("isCloseButton", &ParentalGateSelectAnswer::isCloseButton)
        .Method("TouchAction", &ParentalGateSelectAnswer::TouchAction);
}

// Finds the controller and fixes the answer once; changing the label later does not change what
// the button sends.
void ParentalGateSelectAnswer::Start() {
    if (parentalGateController) _controller = parentalGateController->GetComponent<ParentalGateControllerUni>();
    if (isCloseButton) {
        _answer = kCloseAnswer;
    } else if (transform->ChildCount() > 0) {
        if (const Ref<TextLabel> text = FirstText(transform)) _answer = text->text;
    }
}

void ParentalGateSelectAnswer::DoAction() {
    if (_controller) _controller->SelectAnswer(_answer);
}

void ParentalGateSelectAnswer::TouchAction() {
    Audio::PlayClick(1);
    DoAction();
}

// --- The swipe ---

void ParentalGateController::Describe(Type<ParentalGateController>& type) {
    type.Field("workCamera", &ParentalGateController::workCamera)
        .Field("closeBtnBound", &ParentalGateController::closeBtnBound);
}

void ParentalGateController::OnCreated() {
    const int height = Screen::Height();
    // The distance grows with the screen between two fixed ends: 16 pixels below a height of 480,
    // 24 at 720, 32 from 990 on. The division meets both ends without a jump, as 480 / 30 is 16
    // and 989 / 30 is 32.
    _magnitudeMoving = height < 480 ? kSmallScreenSwipe : height >= 990 ? kLargeScreenSwipe : height / kSwipeShare;
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, true);
    if (!workCamera) workCamera = Camera::Main();
    if (!closeBtnBound) closeBtnBound = GetComponent<BoxCollider>();
    Run(SetUpGestures());
}

Task ParentalGateController::SetUpGestures() {
    co_await NextFrame();
    // Read before the next line overwrites it, because OnDestroyed puts this value back.
    __multiTouchState = Input::MultiTouchEnabled();
    Input::SetMultiTouchEnabled(true);
    // Comes before the window's own recognizers are added and enabled, or they would be switched
    // off with the rest.
    Gestures::SetAllEnabled(false);
    _recognizer = std::make_unique<PanRecognizer>();
    _recognizer->minimumDistanceCm = 0.5f;
    _recognizer->minimumTouches = 2;
    _recognizer->recognized.Add(this, [this] {
        // Only the first report of a swipe sets the start; later ones would move it along with the
        // fingers.
        if (_isMoving) return;
        _isMoving = true;
        _startPosY = Input::MousePosition().y;
    });
    _recognizer->completed.Add(this, [this] {
        if (_isDestroying || !_isMoving) return;
        _isMoving = false;
        // Positive only for a downward swipe, as y grows upwards. With a threshold of 24, going
        // from 600 to 560 passes, while 600 to 580 or any upward swipe leaves the window open for
        // another try.
        if (_startPosY - Input::MousePosition().y > static_cast<float>(_magnitudeMoving)) DoAction(true);
    });
    _recognizerTap = std::make_unique<TapRecognizer>();
    _recognizerTap->maxDuration = 0.7f;
    _recognizerTap->maxMovementCm = 6;
    _recognizerTap->recognized.Add(this, [this] {
        if (_isDestroying) return;
        // A ray through the touched point is tested against the button's bounds. Without a camera
        // or collider, the tap counts as off the button.
        const bool onClose = workCamera && closeBtnBound &&
                             closeBtnBound->WorldBounds()
                                 .IntersectRay(workCamera->ScreenPointToRay(Vector3(_recognizerTap->TouchLocation())))
                                 .has_value();
        // Off the close button a tap counts only with exactly one finger; otherwise the recognizer
        // fails and the window stays.
        if (!onClose && _recognizerTap->TouchCount() != 1) {
            _recognizerTap->Fail();
            return;
        }
        if (_recognizerTap->State() == GestureState::Recognized || !onClose) DoAction(false);
    });
    Gestures::Add(*_recognizer);
    Gestures::Add(*_recognizerTap);
    _recognizer->enabled = true;
    _recognizerTap->enabled = true;
}

void ParentalGateController::LateUpdate() {}

// Does not go through Decide, so swipes and taps raise their event without a broadcast message.
// The close event comes only from the base class, for instance on the back key.
void ParentalGateController::DoAction(bool pass) {
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, false);
    if (pass) {
        parentalGateSuccessEvent.Raise(*this);
    } else {
        Audio::PlayClick(1);
        parentalGateRejectEvent.Raise(*this);
    }
    // Makes the gesture callbacks and the back key ignore whatever still arrives before the window
    // is gone.
    _isDestroying = true;
    Destroy(sceneObject);
}

void ParentalGateController::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::ParentalGateView, false);
    // The gesture system was given references to objects this window owns, so they must be taken
    // out before the window frees them. They are empty if the window ended before SetUpGestures
    // created them.
    if (_recognizer) Gestures::Remove(*_recognizer);
    if (_recognizerTap) Gestures::Remove(*_recognizerTap);
    Input::SetMultiTouchEnabled(__multiTouchState);
    Gestures::SetAllEnabled(true);
}

// Copies the colour from the material into the settings, not the other way round. With no
// renderer, material or "_Color" property the settings keep their colour.
void ParentalGateBackScreen::OnCreated() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    const std::shared_ptr<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
    if (material && material->HasProperty("_Color")) {
        AppSettings::instance().effect.parentalGateBackScreen.color = material->GetColor("_Color");
    }
}

}  // namespace Zelk::ToolKit::StandardMenus::ParentalGate
