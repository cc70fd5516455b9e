/*
 * Splits a survey for parents into a menu, a builder of slides and a navigator between them, with
 * a lookup of layout offsets by screen shape beside them. The initializer and the navigation refer
 * to each other, and each holds its own list of questions and its own slide width, so a change to
 * one does not reach the other. Movement between slides goes through the navigation, while the
 * several ways of ending the survey are entry points of the initializer.
 */
#pragma once

#include <map>
#include <vector>

#include "app/core/ui/menu_settings.h"
#include "app/ui/menus/menu_behaviour.h"
#include "app/ui/survey/question.h"
#include "engine/base/asset.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class QuestionnaireInitializer;

/// Layout offsets of the survey while an ad banner shows, in world units upward.
struct SettingsQuestionnaire {
    // The offsets start at zero, so a default-made value shifts nothing.
    float continueButtonOffset = 0;
    float answerButtonsOffset = 0;
    float skipButtonOffset = 0;
    float faceOffset = 0;
    float paginationOffset = 0;
};

/// Classes of screen by width over height.
enum class TypeAspect { Default = 0, Middle = 1, SemiLong = 2, Long = 3, VeryLong = 4, Small = 5, ExtraSmall = 6 };

/// The offsets for the camera's class of screen.
struct SettingsBuilderQuestionnaire {
    // A class of screen may have no entry here. GetSettingsBuilder is const and so cannot use
    // operator[], which would insert one; its lookup has to allow for a missing class.
    std::map<TypeAspect, SettingsQuestionnaire> settings;
    TypeAspect typeAspect = TypeAspect::Default;

    explicit SettingsBuilderQuestionnaire(const Camera& camera);
    // Being static, it can class a bare width-over-height number without a camera.
    static TypeAspect AspectOf(float aspect);
    SettingsQuestionnaire GetSettingsBuilder() const;
};

/// Moves the parent from slide to slide and numbers the slides as they are first reached.
class QuestionnaireNavigation final : public Behaviour {
public:
    static constexpr float kMoveSeconds = 1;
    static constexpr float kRewindAfter = 0.95f;

    Ref<QuestionnaireInitializer> questionnaireInitializer;
    std::vector<Ref<Question>> questions;
    int currentQuestion = 0;
    float slideWidth = 0;
    // Starts at 1 while currentQuestion starts at 0, so neither can stand in for the other.
    int currentUserVisibilityIndex = 1;
    // Keyed by the question's address, which keeps nothing alive: use a key to find a slide's
    // number, not to reach the question.
    std::map<const Question*, int> showedSlides;
    bool isCanNotChangeSlide = false;

    static void Describe(Type<QuestionnaireNavigation>& type);
    // Returns the stored reference itself, not a copy, so assigning to the result replaces the
    // shared instance.
    static Ref<QuestionnaireNavigation>& getInstance();
    /// True while a slide moves in.
    static bool IsCanNotChangeSlide();

    void NextQuestion(int nextSlide);
    void PreviousQuestion(int nextSlide);
    void CloseButtonClicked(Ref<Question> question);

private:
    void Start() override;
    void MoveOut(const Ref<Question>& slide, float direction);
    void MoveIn(int target, float direction);
};

/// Builds the survey's slides on its template, wires their buttons, and closes the survey.
class QuestionnaireInitializer final : public Behaviour {
public:
    static constexpr float kBackgroundScale = 0.0003388672f;
    static constexpr Vector2 kBackInset{150, 130};
    static constexpr Vector2 kCloseInset{150, 130};
    static constexpr Vector2 kSkipInset{70, 130};

    Ref<QuestionaireBuilder> builder;
    Ref<QuestionnaireNavigation> navigation;
    Ref<Transform> pagination;
    Ref<Transform> progressBar;
    Ref<BackButton> backButton;
    Ref<QuestionarieCloseButton> closeButton;
    Ref<SkipButton> skipButton;
    std::vector<Ref<Question>> questions;
    Vector2 bottomLeft;
    Vector2 topRight;
    float slideWidth = 0;
    float paginationDotsOffset = 82;
    Sequence continueButtonSequence;
    Sequence clickContinueButtonSequence;
    std::vector<Ref<SceneObject>> BoneObjectsFromSlides;
    bool isNeedPlayAnimations = true;

    static void Describe(Type<QuestionnaireInitializer>& type);

    void CloseQuestionnaire(Ref<Question> question);
    // Forwards unchanged, so the close button gets whatever CloseQuestionnaire does for that
    // question.
    void CloseQuestionarieByCloseButton(Ref<Question> question) { CloseQuestionnaire(question); }
    void CloseQuestionarieByEnding();
    void CloseQuestionnaireIfFirstSlideSkip();
    void QuestionnaireProcessComplete();
    void UpdatePagination(int slideSerialNumber);
    void PaginationStickToSlide(Ref<Question> slide);
    void PaginationUnStickToSlide();
    void StartProgressBar();
    void StartContinueButtonLoopBounce(Ref<QuestionnaireButton> button);
    void ContinueButtonBounce(Ref<QuestionnaireButton> button);

private:
    void Start() override;
    void PlaceButtons(const Ref<Question>& slide, bool withClose);
    void Number(const Ref<Question>& slide);
    void Wire(const std::vector<Ref<Question>>& siblings);
    void LayOutForBanner();
    Task ProgressBar();
};

/// The survey for the parent, as a menu of the shell.
class QuestionnaireMenuManager final : public MenuBehaviour {
public:
    static constexpr float kSmallAspect = 1.45f;
    static constexpr float kMiddleAspect = 1.9f;
    static constexpr Vector3 kLocalPosition{0, 0, 30};

    Ref<SceneObject> questionnaire;
    // Null until Initialize has run with a settings object, so that call has to come before code
    // that reads it.
    std::shared_ptr<QuestionnaireServiceSettings> settings;

    static void Describe(Type<QuestionnaireMenuManager>&) {}
    // This overload hides the base class's Initialize functions, and the using line below brings
    // them back. ShowMenu needs the same, as its override would hide the overloads that take
    // arguments.
    void Initialize(std::shared_ptr<QuestionnaireServiceSettings> serviceSettings) {
        settings = std::move(serviceSettings);
    }
    using MenuBehaviour::Initialize;
    void ShowMenu() override;
    using MenuBehaviour::ShowMenu;
    void HideMenu() override;
    bool NeedToShowCondition() override;

private:
    Task Open();
};

}  // namespace Zelk::Quorvane
