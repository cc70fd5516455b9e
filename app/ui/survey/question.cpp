/*
 * Handles the taps on the survey's buttons, keeps what each slide was answered, and builds the
 * slides from a configured list. A tap goes through a button's Tap, which updates its look and
 * state, to Click, which raises Clicked. The handlers that a Question adds in OnCreated turn the
 * click into Save, Skip or a change of the submit button. Save and Skip send the result to
 * analytics, and their events Answered and Skiped are what the navigation listens to. A checkbox
 * has to change its state before its click is raised, because the slide reads the boxes back.
 */
#include "app/ui/survey/question.h"

#include <algorithm>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/sounds.h"
#include "app/ui/survey/survey_flow.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/enums.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kTextChild = "TEXT";
constexpr std::string_view kNull = "null";

// The loop returns at its first label, so it only picks the head of the list; an empty list falls
// through to an empty reference. Callers must therefore test the result.
Ref<TextLabel> FirstActiveText(const Ref<Transform>& root) {
    const Ref<Transform> text = root ? TransformDeepChildExtension::FindDeepChild(root, kTextChild) : Ref<Transform>();
    if (!text) return {};
    for (const Ref<TextLabel>& label : text->GetComponentsInChildren<TextLabel>()) return label;
    return {};
}

/// A choice remembers its mesh and its text's colour as they start, to return to them when it is no longer chosen.
template <class Choice>
void RememberLook(Choice& choice) {
    // This has to run before the first tap changes the mesh or the colour, or the chosen look
    // would be kept as the passive one. That is why both kinds of choice call it from Start.
    if (choice.meshFilter) choice.passiveMesh = choice.meshFilter->mesh;
    choice.text = FirstActiveText(choice.transform);
    if (choice.text) choice.purple = choice.text->color;
}

// Switches all colliders on the owner's own object, not those of its children. An empty owner is
// allowed, so callers can pass an optional button as it is.
void SetCollider(const Ref<Component>& owner, bool enabled) {
    if (!owner) return;
    for (const Ref<Collider>& collider : owner->GetComponents<Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

// --- Buttons ---

void QuestionnaireButton::Tap() {
    // The sequence from Click stays active for kTapLock, so a second tap within that half second
    // is dropped here. A direct call of Click does not pass this test.
    if (timerTween.IsActive()) return;
    Click();
}

void QuestionnaireButton::Click() {
    // The sequence is both the click and the lock: it raises Clicked, plays the sound, waits, and
    // then empties timerTween so that the next tap gets through.
    timerTween = Tweens::NewSequence()
                     .Call([this] {
                         Clicked.Raise();
                         Sounds::PlayClick();
                     })
                     .Wait(kTapLock)
                     .Call([this] { timerTween = {}; })
                     .SetTarget(this);
}

void AnswerButtonCheckBox::Describe(Type<AnswerButtonCheckBox>& type) {
    type.Base<QuestionnaireButton>()
        .Field("isChecked", &AnswerButtonCheckBox::isChecked)
        .Field("activeMesh", &AnswerButtonCheckBox::activeMesh)
        .Field("tick", &AnswerButtonCheckBox::tick)
        .Field("meshFilter", &AnswerButtonCheckBox::meshFilter);
}

void AnswerButtonCheckBox::Start() { RememberLook(*this); }

// The look follows isColorized and the reported state follows isChecked; both flip once per tap. A
// box that starts with isChecked set but isColorized unset would show the opposite of what it
// reports from its first tap on.
void AnswerButtonCheckBox::Tap() {
    if (isColorized) {
        if (tick) tick->sceneObject->SetActive(false);
        if (meshFilter) meshFilter->mesh = passiveMesh;
        if (text) text->color = purple;
    } else {
        if (tick) tick->sceneObject->SetActive(true);
        if (meshFilter && activeMesh) meshFilter->mesh = activeMesh;
        if (text) text->color = Color::White();
    }
    isColorized = !isColorized;
    // The box itself does not ask the tap lock before it flips, so its collider is switched off
    // instead. The pause of 0.6 s outlasts the lock of 0.5 s: by the time the box can be tapped
    // again, the click is no longer dropped and look, state and event stay in step.
    SetCollider(this, false);
    const Ref<AnswerButtonCheckBox> self = this;
    Tweens::DelayedCall(kColliderPause, [self] { SetCollider(self, true); }, true).SetTarget(this);
    // This must come before the base Tap, because the click leads to UpdateMultiAnswer, which
    // reads isChecked.
    isChecked = !isChecked;
    QuestionnaireButton::Tap();
}

void AnswerButtonTrigger::Describe(Type<AnswerButtonTrigger>& type) {
    type.Base<QuestionnaireButton>()
        .Field("chosenMesh", &AnswerButtonTrigger::chosenMesh)
        .Field("Tick", &AnswerButtonTrigger::Tick)
        .Field("meshFilter", &AnswerButtonTrigger::meshFilter);
}

void AnswerButtonTrigger::Start() { RememberLook(*this); }

void AnswerButtonTrigger::ShowPassive() {
    if (meshFilter) meshFilter->mesh = passiveMesh;
    if (text) text->color = purple;
}

void AnswerButtonTrigger::Tap() {
    // While a slide is still moving in, the choice is ignored entirely, before its look changes or
    // a click can be raised.
    if (QuestionnaireNavigation::IsCanNotChangeSlide()) return;
    if (meshFilter && chosenMesh) meshFilter->mesh = chosenMesh;
    if (text) text->color = Color::White();
    if (Tick) {
        const Ref<Transform> holder = Tick->Parent();
        // The tick's present parent tells which answer was chosen last, so no separate record is
        // kept. It has to be read before the tick is moved below. On the first tap the parent may
        // hold no AnswerButtonTrigger, and then there is nothing to reset.
        const Ref<AnswerButtonTrigger> other =
            holder ? holder->GetComponent<AnswerButtonTrigger>() : Ref<AnswerButtonTrigger>();
        // Tapping the chosen answer again finds this same button as the holder; without the second
        // test it would lose the chosen look it was just given.
        if (other && other != Ref<AnswerButtonTrigger>(this)) other->ShowPassive();
        Tick->SetParent(transform, false);
        Tick->sceneObject->SetActive(true);
    }
    QuestionnaireButton::Tap();
}

void Answer::Describe(Type<Answer>& type) { type.Field("button", &Answer::button).Field("answer", &Answer::answer); }

// --- Text sizes ---

void TextSizeAdapter::Initialize(std::vector<Ref<TextLabel>> texts) {
    textComponents = std::move(texts);
    initialized = true;
    // One that is added to a shown object has been enabled already, with nothing to fit; it fits now instead.
    if (IsActiveAndEnabled()) Run(Adapt());
}

void TextSizeAdapter::OnEnabled() {
    // Runs again whenever the slide is shown, so the texts are measured anew. Before Initialize
    // there is no list to fit.
    if (initialized) Run(Adapt());
}

// Waits for the end of the frame so that the labels have been laid out, then works in two passes,
// since the smallest size is known only after all labels were measured. With shown sizes of 30, 24
// and 28, minFontSize goes 30, 24, 24 and all three labels get 24.
Task TextSizeAdapter::Adapt() {
    co_await EndOfFrame();
    bool first = true;
    for (const Ref<TextLabel>& text : textComponents) {
        if (!text) continue;
        const float size = text->ShownFontSize();
        minFontSize = first ? size : std::min(minFontSize, size);
        first = false;
    }
    for (const Ref<TextLabel>& text : textComponents) {
        if (!text) continue;
        // Automatic sizing has to be off, or the label would go on choosing its own size over the
        // common one.
        text->autoSize = false;
        text->fontSize = minFontSize;
    }
}

// --- A slide ---

void Question::Describe(Type<Question>& type) {
    type.Field("questType", &Question::questType)
        .Field("name", &Question::name)
        .Field("Face", &Question::Face)
        .Field("answerButtons", &Question::answerButtons)
        .Field("answerSkipButtons", &Question::answerSkipButtons)
        .Field("subQuestions", &Question::subQuestions)
        .Field("isMultiQuestion", &Question::isMultiQuestion)
        .Field("answerButtonSubmit", &Question::answerButtonSubmit)
        .Field("animationStartDelay", &Question::animationStartDelay)
        .Field("anim", &Question::anim)
        .Field("animator", &Question::animator)
        .Field("ParticleSystems", &Question::ParticleSystems);
}

// Connects the buttons according to the kind of slide. On a single-choice slide a tap on an answer
// saves it at once; on a multiple-choice slide it only updates the submit button, and the submit
// button saves. The handlers keep their own copy of the answer's text, so they do not depend on
// the list entry afterwards.
void Question::OnCreated() {
    userVisualizationIndex = 0;
    if (isMultiQuestion) {
        // The empty value is a filler: on a multiple-choice slide Save ignores it and collects the
        // ticked boxes.
        if (answerButtonSubmit) answerButtonSubmit->Clicked.Add(this, [this] { Save("", false); });
        for (const Answer& each : answerButtons) {
            if (!each.button) continue;
            const std::string value = each.answer;
            each.button->Clicked.Add(this, [this, value] { UpdateMultiAnswer(value); });
        }
    } else {
        for (const Answer& each : answerButtons) {
            if (!each.button) continue;
            const std::string value = each.answer;
            each.button->Clicked.Add(this, [this, value] { Save(value, false); });
        }
    }
    for (const Answer& each : answerSkipButtons) {
        if (!each.button) continue;
        const std::string value = each.answer;
        each.button->Clicked.Add(this, [this, value] {
            // With true, Save does not raise Answered; the move to another slide comes from the
            // Skiped event of Skip. Raising both would ask the navigation for two moves.
            Save(value, true);
            Skip();
        });
    }
}

// The object's name decides, not questType. Slides named with WELCOME or THANK_YOU get no common
// text size, and all but the WELCOME slide switch themselves off to wait for their turn.
void Question::Start() {
    const std::string& object = sceneObject->name;
    const bool welcome = object.find("WELCOME") != std::string::npos;
    if (object.find("THANK_YOU") == std::string::npos && !welcome) {
        std::vector<Ref<TextLabel>> texts;
        for (const Answer& each : answerButtons) {
            if (!each.button) continue;
            if (const Ref<TextLabel> text = each.button->GetComponentInChildren<TextLabel>(true)) texts.push_back(text);
        }
        sceneObject->AddComponent<TextSizeAdapter>()->Initialize(std::move(texts));
    }
    if (!welcome) sceneObject->SetActive(false);
}

void Question::Save(const std::string& value, bool isSkipAnswer) {
    if (isMultiQuestion) {
        std::vector<std::string> chosen;
        for (const Answer& each : answerButtons) {
            const auto box = each.button ? each.button.As<AnswerButtonCheckBox>() : Ref<AnswerButtonCheckBox>();
            if (box && box->isChecked) chosen.push_back(each.answer);
        }
        // Sorting makes the text independent of the order of the buttons. Ticked answers "dog" and
        // "cat" give "cat,dog," and, once the trailing comma is cut, "cat,dog". With nothing
        // ticked the answer is empty.
        std::ranges::sort(chosen);
        answer.clear();
        for (const std::string& each : chosen) answer += each + ",";
        while (!answer.empty() && answer.back() == ',') answer.pop_back();
    } else {
        answer = value;
    }
    if (!isSkipAnswer) Answered.Raise();
    isAnswered = true;
    SendAnswer();
}

void Question::Skip() {
    // The text in answer is kept, but AsResult reports "null" from here on until the slide is
    // saved again. The flag must be cleared before SendAnswer reads it.
    isAnswered = false;
    Skiped.Raise();
    SendAnswer();
}

void Question::SendAnswer() const { QuorvaneAnalyticsManager::SurveyEvent().SendEvent(AsResult()); }

// Gives the slide's state at the moment of the call, for the analytics event as well as for the
// view's log. Number stays 0 until the navigation shows the slide through NextQuestion and numbers
// it.
QuestionnaireResult Question::AsResult() const {
    return {.Name = EnumName(questType),
            .Answer = isAnswered ? answer : std::string(kNull),
            .Number = userVisualizationIndex};
}

// The value passed in is not used; the boxes themselves say whether something is ticked. The first
// tick swaps the skip button for the submit button, a second tick changes nothing because
// isSubmitButtonShowed is already set, and clearing the last tick swaps them back.
void Question::UpdateMultiAnswer(const std::string&) {
    const bool any = std::ranges::any_of(answerButtons, [](const Answer& each) {
        const auto box = each.button ? each.button.As<AnswerButtonCheckBox>() : Ref<AnswerButtonCheckBox>();
        return box && box->isChecked;
    });
    if (!any) {
        HideAcceptButton();
        isSubmitButtonShowed = false;
    } else if (!isSubmitButtonShowed) {
        ShowAcceptButton();
        isSubmitButtonShowed = true;
    }
}

// Notes the full sizes that the swaps later grow back to, then squeezes the submit button to zero
// width in the skip button's place. The sizes must be read before that squeeze.
void Question::InitializeSubmit() {
    if (!skipButton || !answerButtonSubmit) return;
    skipButtonScale = skipButton->transform->LocalScale();
    submitButtonScale = answerButtonSubmit->transform->LocalScale();
    answerButtonSubmit->transform->SetLocalScale({0, 1, 1});
    answerButtonSubmit->transform->SetPosition(skipButton->transform->Position());
}

void Question::ShowAcceptButton() {
    // A zero scale means the sizes have not been taken yet, so the setup happens on the first
    // swap, after the slide has received its skip button.
    if (submitButtonScale == Vector3::Zero()) InitializeSubmit();
    if (!skipButton || !answerButtonSubmit) return;
    const Ref<SkipButton> skip = skipButton;
    const Ref<AnswerButtonSubmit> submit = answerButtonSubmit;
    // The outgoing button stops taking taps at once, the incoming one starts when it has its full
    // width, so the two never take taps together during the swap.
    SetCollider(skip, false);
    Tweens::NewSequence()
        .Append(Tweens::ScaleX(skip->transform, 0, kSwapSeconds))
        .Insert(kSwapPause, Tweens::DelayedCall(0,
                                                [submit] {
                                                    // The submit button appears 0.2 s into the swap,
                                                    // while the skip button is still shrinking until 0.5
                                                    // s. It then grows for 0.5 s and is ready at 0.7 s.
                                                    if (submit) submit->sceneObject->SetActive(true);
                                                }))
        .Insert(kSwapPause, Tweens::ScaleX(submit->transform, submitButtonScale.x, kSwapSeconds).OnComplete([submit] {
            SetCollider(submit, true);
        }))
        .SetTarget(this);
}

// The reverse of ShowAcceptButton with the same timing. The submit button stays active at zero
// width with its collider off, so it is neither seen nor tapped.
void Question::HideAcceptButton() {
    if (!skipButton || !answerButtonSubmit) return;
    const Ref<SkipButton> skip = skipButton;
    const Ref<AnswerButtonSubmit> submit = answerButtonSubmit;
    SetCollider(submit, false);
    Tweens::NewSequence()
        .Append(Tweens::ScaleX(submit->transform, 0, kSwapSeconds))
        .Insert(kSwapPause, Tweens::ScaleX(skip->transform, skipButtonScale.x, kSwapSeconds).OnComplete([skip] {
            SetCollider(skip, true);
        }))
        .SetTarget(this);
}

void Question::InputIsActive(bool value) {
    for (const Answer& each : answerButtons) SetCollider(each.button, value);
}

void Question::PlayQuestionAnimation() {
    if (anim && sceneObject->ActiveInHierarchy()) anim->Play();
}

void Question::StopQuestionAnimation() {
    if (!anim || !sceneObject->ActiveInHierarchy()) return;
    // The clip is put back to its start and sampled there before it stops, so the objects take the
    // starting pose and the slide does not reappear in the middle of its animation.
    anim->Rewind();
    anim->Sample();
    anim->Stop();
}

// --- Results ---

std::string ToString(const QuestionnaireResult& result) {
    return "Name = " + result.Name + ", Answer = " + result.Answer;
}

std::string QuestionnaireResults::ToString() const {
    std::string text;
    for (const QuestionnaireResult& result : Results) text += Quorvane::ToString(result) + "\n";
    return text;
}

// --- The builder ---

void QuestionaireBuilder::Describe(Type<QuestionaireBuilder>& type) {
    type.Field("questionsOrigins", &QuestionaireBuilder::questionsOrigins);
}

std::vector<Ref<Question>> QuestionaireBuilder::BuildQuestionsList() {
    return BuildQuestionsList(QuorvaneRemoteManager::GetSurveyQuestions());
}

// Hands out the template itself the first time a type is asked for, and a copy each time after
// that. For the types A, B, A the result is template A, template B and a copy of A.
Ref<Question> QuestionaireBuilder::Take(QuestionType type) {
    const auto origin = std::ranges::find_if(
        questionsOrigins, [type](const Ref<Question>& question) { return question && question->questType == type; });
    if (origin == questionsOrigins.end()) {
        // A slide that the survey has no template for is left out, and the rest of the survey still builds.
        Log::Warning("The survey has no slide for \"" + EnumName(type) + "\", so it is left out");
        return {};
    }
    if (std::ranges::find(usedQuestions, type) != usedQuestions.end()) {
        const Ref<Question> copy = Instantiate(*origin, transform);
        // By now the template may have been given sub-slides of its own, and the copy starts with
        // the same list; without this it would share them.
        copy->subQuestions.clear();
        return copy;
    }
    usedQuestions.push_back(type);
    return *origin;
}

// Returns the top slides alone; their sub-slides hang in subQuestions. A slide without a template
// is passed over together with its sub-slides, since the loop goes on before it reaches
// AddSubslides.
std::vector<Ref<Question>> QuestionaireBuilder::BuildQuestionsList(const SurveySlidesConfig& config) {
    resultQuestions.clear();
    usedQuestions.clear();
    for (const SurveySlide& slide : config.Slides) {
        const Ref<Question> question = Take(slide.SlideName);
        if (!question) continue;
        resultQuestions.push_back(question);
        AddSubslides(question, slide.Subslides);
    }
    return resultQuestions;
}

void QuestionaireBuilder::AddSubslides(const Ref<Question>& target, const std::vector<SurveySlide>& slides) {
    for (const SurveySlide& slide : slides) {
        const Ref<Question> question = Take(slide.SlideName);
        if (!question) continue;
        target->subQuestions.push_back(question);
        AddSubslides(question, slide.Subslides);
    }
}

// --- The view ---

void QuestionnaireView::Start() {
    // Inactive slides are asked for too, because slides other than the welcome one switch
    // themselves off.
    questions = GetComponentsInChildren<Question>(true);
    questionnaireNavigation = GetComponent<QuestionnaireNavigation>();
}

// A slide that was never answered or was skipped still gets its line here, with "null" as its
// answer.
void QuestionnaireView::OnDisabled() {
    QuestionnaireResults results;
    for (const Ref<Question>& question : questions) {
        if (question) results.Results.push_back(question->AsResult());
    }
    Log::Info("Results  " + results.ToString());
}

}  // namespace Zelk::Quorvane
