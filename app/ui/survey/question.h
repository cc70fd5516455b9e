#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/core/app_event.h"
#include "app/core/services/analytics_events.h"
#include "app/core/settings/remote_records.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class Mesh;
class MeshRenderer;
class TextLabel;
class Animator;
class ClipPlayer;
}  // namespace Engine

namespace Zelk::Quorvane {

class Question;

/// Runs the action on the value when asked to, and gives the value back.
namespace FunctionalExtensions {
template <class T>
T& Do(T& value, const std::function<void(T&)>& action, bool when) {
    if (when && action) action(value);
    return value;
}
}  // namespace FunctionalExtensions

/// Every button of the survey: it acts on a tap, at most once in half a second.
class QuestionnaireButton : public Behaviour {
public:
    static constexpr float kTapLock = 0.5f;

    AppEvent<> Clicked;
    Sequence timerTween;

    static void Describe(Type<QuestionnaireButton>&) {}
    void Click();
    /// A tap, as the pointer gives it.
    virtual void Tap();

protected:
    void OnPointerUpAsButton() override { Tap(); }
};

/// A choice of a multiple-choice slide: its tick and colours follow its state.
class AnswerButtonCheckBox final : public QuestionnaireButton {
public:
    static constexpr float kColliderPause = 0.6f;

    bool isChecked = false;
    std::shared_ptr<Mesh> activeMesh;
    std::shared_ptr<Mesh> passiveMesh;
    Ref<Transform> tick;
    Ref<MeshRenderer> meshFilter;
    Ref<TextLabel> text;
    Color purple;
    bool isColorized = false;

    static void Describe(Type<AnswerButtonCheckBox>& type);
    void Tap() override;

private:
    void Start() override;
};

/// A choice of a single-choice slide: the slide's one tick moves to the chosen answer.
class AnswerButtonTrigger final : public QuestionnaireButton {
public:
    std::shared_ptr<Mesh> chosenMesh;
    Ref<Transform> Tick;
    std::shared_ptr<Mesh> passiveMesh;
    Ref<MeshRenderer> meshFilter;
    Ref<TextLabel> text;
    Color purple;

    static void Describe(Type<AnswerButtonTrigger>& type);
    void Tap() override;
    void ShowPassive();

private:
    void Start() override;
};

class AnswerButtonSubmit final : public QuestionnaireButton {
public:
    static void Describe(Type<AnswerButtonSubmit>& type) { type.Base<QuestionnaireButton>(); }
};
class ContinueButton final : public QuestionnaireButton {
public:
    static void Describe(Type<ContinueButton>& type) { type.Base<QuestionnaireButton>(); }
};
class BackButton final : public QuestionnaireButton {
public:
    static void Describe(Type<BackButton>& type) { type.Base<QuestionnaireButton>(); }
};
class SkipButton final : public QuestionnaireButton {
public:
    static void Describe(Type<SkipButton>& type) { type.Base<QuestionnaireButton>(); }
};
class QuestionarieCloseButton final : public QuestionnaireButton {
public:
    static void Describe(Type<QuestionarieCloseButton>& type) { type.Base<QuestionnaireButton>(); }
};

/// One answer of a slide and the value it reports.
struct Answer {
    Ref<QuestionnaireButton> button;
    std::string answer;

    static void Describe(Type<Answer>& type);
};

/// Brings a slide's answer texts to one size, the smallest that automatic sizing chose among them.
class TextSizeAdapter final : public Behaviour {
public:
    std::vector<Ref<TextLabel>> textComponents;
    float minFontSize = 0;
    bool initialized = false;

    static void Describe(Type<TextSizeAdapter>&) {}
    void Initialize(std::vector<Ref<TextLabel>> texts);

private:
    void OnEnabled() override;
    Task Adapt();
};

/// One slide of the survey: its question's answers, its skip, back and close buttons, and what was answered.
class Question final : public Behaviour {
public:
    static constexpr float kSwapSeconds = 0.5f;
    static constexpr float kSwapPause = 0.2f;

    QuestionType questType = QuestionType::start;
    AppEvent<> Answered;
    AppEvent<> Skiped;
    std::string name;
    int currentQuestionSerialNumber = 0;
    Ref<Transform> Face;
    std::vector<Answer> answerButtons;
    std::vector<Answer> answerSkipButtons;
    std::vector<Ref<Question>> subQuestions;
    Ref<SkipButton> skipButton;
    Ref<BackButton> backButton;
    Ref<QuestionarieCloseButton> closeButton;
    int userVisualizationIndex = 0;
    bool isMultiQuestion = false;
    Ref<AnswerButtonSubmit> answerButtonSubmit;
    bool isSubmitButtonShowed = false;
    Vector3 skipButtonScale;
    Vector3 submitButtonScale;
    bool isAnswered = false;
    std::string answer;
    int animationStartDelay = 0;
    Ref<ClipPlayer> anim;
    Ref<Animator> animator;
    std::vector<Ref<SceneObject>> ParticleSystems;

    static void Describe(Type<Question>& type);

    void Save(const std::string& value, bool isSkipAnswer);
    void Skip();
    QuestionnaireResult AsResult() const;
    void UpdateMultiAnswer(const std::string& value);
    void ShowAcceptButton();
    void HideAcceptButton();
    void InitializeSubmit();
    void InputIsActive(bool value);
    void PlayQuestionAnimation();
    void StopQuestionAnimation();
    /// The text form of the answer.
    std::string ToString() const { return "Question " + name + " with answer " + answer; }

private:
    void OnCreated() override;
    void Start() override;
    void SendAnswer() const;
};

/// The result of each slide, in the order of the slides.
struct QuestionnaireResults {
    std::vector<QuestionnaireResult> Results;

    std::string ToString() const;
};
std::string ToString(const QuestionnaireResult& result);

/// Turns the configured slide list into the survey's slides, copying a template that is used again.
class QuestionaireBuilder final : public Behaviour {
public:
    std::vector<Ref<Question>> questionsOrigins;
    std::vector<Ref<Question>> resultQuestions;
    std::vector<QuestionType> usedQuestions;

    static void Describe(Type<QuestionaireBuilder>& type);
    std::vector<Ref<Question>> BuildQuestionsList();
    std::vector<Ref<Question>> BuildQuestionsList(const SurveySlidesConfig& config);

private:
    Ref<Question> Take(QuestionType type);
    void AddSubslides(const Ref<Question>& target, const std::vector<SurveySlide>& slides);
};

class QuestionnaireNavigation;

/// The survey object's list of slides; it writes the results to the log when it goes.
class QuestionnaireView final : public Behaviour {
public:
    std::vector<Ref<Question>> questions;
    Ref<QuestionnaireNavigation> questionnaireNavigation;

    static void Describe(Type<QuestionnaireView>&) {}

private:
    void Start() override;
    void OnDisabled() override;
};

}  // namespace Zelk::Quorvane
