/*
 * Lays out the survey, moves between its slides and opens and closes its menu.
 * QuestionnaireMenuManager creates the survey object under the camera. QuestionnaireInitializer
 * then builds the slides, gives them buttons, numbers them depth first and connects their events
 * to QuestionnaireNavigation, in that order, since the connections are worked out from the
 * numbers. The navigation slides one question out and the next one in, and calls back to the
 * initializer for the dots and the ending. Reaching the last slide marks the survey complete and
 * starts a progress bar, after which the menu closes.
 */
#include "app/ui/survey/survey_flow.h"

#include "app/core/app.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/enums.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kWhiteDot = "WHITE_DOT_";
constexpr std::string_view kBlueDot = "BLUE_DOT";
constexpr std::string_view kBackground = "BACKGROUND";
constexpr std::string_view kContinue = "CONTINUE";
constexpr std::string_view kSkipTerm = "questionarie/BUTTON_SKIP";
constexpr float kDotSeconds = 0.5f;
constexpr float kDotDepth = 2;

IAdEngine& Ads() { return App::AdService().AdEngine(); }

/// Each slide, then its sub-slides, then the next slide.
void DepthFirst(const std::vector<Ref<Question>>& slides, const std::function<void(const Ref<Question>&)>& visit) {
    for (const Ref<Question>& slide : slides) {
        if (!slide) continue;
        visit(slide);
        DepthFirst(slide->subQuestions, visit);
    }
}

// Makes a slide's own copy of a shared button at a world position, keeping the original's depth.
// An original that is not set gives an empty reference, so the slide is simply left without that
// button. The copy is switched on whether or not the original is.
template <class T>
Ref<T> CopyOnto(const Ref<T>& original, const Ref<Question>& slide, Vector2 at) {
    if (!original) return {};
    const Ref<T> copy = Instantiate(original, slide->transform);
    const float z = original->transform->Position().z;
    copy->transform->SetPosition({at.x, at.y, z});
    copy->sceneObject->SetActive(true);
    return copy;
}

}  // namespace

// --- Settings ---

SettingsBuilderQuestionnaire::SettingsBuilderQuestionnaire(const Camera& camera)
    : settings{{TypeAspect::ExtraSmall, {50, 40, 100, 50, 200}},
               {TypeAspect::Default, {200, 140, 250, 100, 200}},
               {TypeAspect::VeryLong, {250, 170, 300, 150, 275}}},
      typeAspect(AspectOf(camera.Aspect())) {}

// The first three limits belong to the next class up, the last two to their own: 1.75 is Middle,
// and 1.9 is still Middle. A 4:3 screen (1.33) is ExtraSmall, 3:2 (1.5) is Small, 16:9 (1.78) is
// Middle.
TypeAspect SettingsBuilderQuestionnaire::AspectOf(float aspect) {
    if (aspect < 1.4f) return TypeAspect::ExtraSmall;
    if (aspect < 1.55f) return TypeAspect::Small;
    if (aspect < 1.75f) return TypeAspect::SemiLong;
    if (aspect <= 1.9f) return TypeAspect::Middle;
    if (aspect <= 2.1f) return TypeAspect::Long;
    return TypeAspect::VeryLong;
}

// Just ExtraSmall, Default and VeryLong have entries, so the classes between them fall back to
// Default. A 16:9 screen is classed Middle, is not found, and gets the Default offsets. The
// Default entry must stay in the map, or at() throws.
SettingsQuestionnaire SettingsBuilderQuestionnaire::GetSettingsBuilder() const {
    const auto found = settings.find(typeAspect);
    return found != settings.end() ? found->second : settings.at(TypeAspect::Default);
}

// --- Navigation ---

void QuestionnaireNavigation::Describe(Type<QuestionnaireNavigation>& type) {
    type.Field("questionnaireInitializer", &QuestionnaireNavigation::questionnaireInitializer);
}

// Shared access for code that holds no reference to the navigation. It is empty until Start fills
// it, and a later navigation takes the place of the former one.
Ref<QuestionnaireNavigation>& QuestionnaireNavigation::getInstance() {
    static Ref<QuestionnaireNavigation> instance;
    return instance;
}

// Without a navigation nothing is moving, so the answer is false and choices may be tapped.
bool QuestionnaireNavigation::IsCanNotChangeSlide() {
    const Ref<QuestionnaireNavigation>& instance = getInstance();
    return instance && instance->isCanNotChangeSlide;
}

void QuestionnaireNavigation::Start() {
    // The width of the view in world units is how far a slide travels: corners at x = -5 and x = 5
    // give 10. Without a main camera slideWidth is left as it was.
    if (const Ref<Camera> camera = Camera::Main()) {
        slideWidth = camera->ViewportToWorldPoint({1, 1, 0}).x - camera->ViewportToWorldPoint({0, 0, 0}).x;
    }
    getInstance() = this;
}

void QuestionnaireNavigation::NextQuestion(int nextSlide) {
    // Wire connects steps that can lead past either end, such as serial + 1 on the last slide;
    // they are dropped here.
    if (nextSlide < 0 || nextSlide >= static_cast<int>(questions.size())) return;
    MoveOut(questions[currentQuestion], -1);
    // currentQuestion still has to name the slide being left during this call, because MoveIn may
    // attach the dots to it.
    MoveIn(nextSlide, 1);
    currentQuestion = nextSlide;
    const Ref<Question>& slide = questions[nextSlide];
    // A slide gets its number in the order of first showing and keeps it. Going forward, back and
    // forward again to the same slide neither renumbers it nor uses up a number.
    if (!showedSlides.contains(slide.Get())) {
        slide->userVisualizationIndex = currentUserVisibilityIndex;
        showedSlides[slide.Get()] = currentUserVisibilityIndex++;
    }
    // Arriving at the last slide counts as completing the survey, before the progress bar has run.
    if (nextSlide == static_cast<int>(questions.size()) - 1 && questionnaireInitializer) {
        questionnaireInitializer->StartProgressBar();
        questionnaireInitializer->QuestionnaireProcessComplete();
    }
}

// Mirrors the directions of NextQuestion: the current slide leaves to the right and the earlier
// one comes from the left. Nothing is numbered, and the ending is not started.
void QuestionnaireNavigation::PreviousQuestion(int nextSlide) {
    if (nextSlide < 0 || nextSlide >= static_cast<int>(questions.size())) return;
    MoveOut(questions[currentQuestion], 1);
    MoveIn(nextSlide, -1);
    currentQuestion = nextSlide;
}

void QuestionnaireNavigation::CloseButtonClicked(Ref<Question> question) {
    if (questionnaireInitializer) questionnaireInitializer->CloseQuestionarieByCloseButton(question);
}

void QuestionnaireNavigation::MoveOut(const Ref<Question>& slide, float direction) {
    if (!slide) return;
    // The position at the start of the move is taken as the slide's place of rest, so a slide has
    // to be standing still in its place when a move begins.
    const Vector3 rest = slide->transform->Position();
    const bool animated = questionnaireInitializer && questionnaireInitializer->isNeedPlayAnimations;
    if (slide->anim && animated) {
        // The rewind must come before the slide is switched off at the end of the move, since
        // StopQuestionAnimation does nothing on an inactive slide.
        Tweens::DelayedCall(kRewindAfter, [slide] {
            if (slide) slide->StopQuestionAnimation();
        }).SetTarget(slide.Get());
    }
    Tweens::MoveX(slide->transform, rest.x + slideWidth * direction, kMoveSeconds)
        .SetEase(Ease::InOutCubic)
        .OnComplete([slide, rest] {
            if (!slide) return;
            // Once out of view the slide is hidden and put back in its place, where the next
            // MoveIn will look for it.
            slide->sceneObject->SetActive(false);
            slide->transform->SetPosition(rest);
        });
}

void QuestionnaireNavigation::MoveIn(int target, float direction) {
    const Ref<Question> slide = questions[target];
    const int last = static_cast<int>(questions.size()) - 1;
    if (questionnaireInitializer) {
        // On the slides between the first and the last, the blue dot moves to the slide's number.
        // Towards the first or last slide, the row of dots is attached to the slide being left and
        // travels out with it.
        if (target != 0 && target != last) {
            questionnaireInitializer->UpdatePagination(target);
        } else {
            questionnaireInitializer->PaginationStickToSlide(questions[currentQuestion]);
        }
    }
    // Holds off AnswerButtonTrigger taps until the tween below has finished and clears the flag
    // again.
    isCanNotChangeSlide = true;
    const Vector3 rest = slide->transform->Position();
    // The slide is placed a full width to the side before it is switched on, so it does not show
    // in its final place first.
    slide->transform->SetPosition({rest.x + slideWidth * direction, rest.y, rest.z});
    slide->sceneObject->SetActive(true);
    if (slide->anim && questionnaireInitializer && questionnaireInitializer->isNeedPlayAnimations) {
        // The slide is already active at this point, which PlayQuestionAnimation requires.
        Tweens::DelayedCall(
            static_cast<float>(slide->animationStartDelay),
            [slide] {
                if (slide) slide->PlayQuestionAnimation();
            },
            true)
            .SetTarget(slide.Get());
    }
    const Ref<QuestionnaireNavigation> self = this;
    Tweens::MoveX(slide->transform, rest.x, kMoveSeconds).SetEase(Ease::InOutCubic).OnComplete([self, target, last] {
        if (!self) return;
        self->isCanNotChangeSlide = false;
        // Slides 1 and last - 1 are the ones next to the slides without dots; with six slides they
        // are 1 and 4. The row may have come in attached to such a slide, so it is detached once
        // the slide rests.
        if ((target == 1 || target == last - 1) && self->questionnaireInitializer) {
            self->questionnaireInitializer->PaginationUnStickToSlide();
        }
    });
}

// --- Building ---

void QuestionnaireInitializer::Describe(Type<QuestionnaireInitializer>& type) {
    type.Field("builder", &QuestionnaireInitializer::builder)
        .Field("navigation", &QuestionnaireInitializer::navigation)
        .Field("pagination", &QuestionnaireInitializer::pagination)
        .Field("progressBar", &QuestionnaireInitializer::progressBar)
        .Field("backButton", &QuestionnaireInitializer::backButton)
        .Field("closeButton", &QuestionnaireInitializer::closeButton)
        .Field("skipButton", &QuestionnaireInitializer::skipButton)
        .Field("questions", &QuestionnaireInitializer::questions)
        .Field("paginationDotsOffset", &QuestionnaireInitializer::paginationDotsOffset)
        .Field("BoneObjectsFromSlides", &QuestionnaireInitializer::BoneObjectsFromSlides);
}

void QuestionnaireInitializer::Start() {
    const Ref<Camera> camera = Camera::Main();
    // Without these three nothing is built, and the navigation keeps whatever slides it had.
    if (!camera || !builder || !navigation) return;
    const Vector3 low = camera->ViewportToWorldPoint({0, 0, 0});
    const Vector3 high = camera->ViewportToWorldPoint({1, 1, 0});
    bottomLeft = {low.x, low.y};
    topRight = {high.x, high.y};
    slideWidth = topRight.x - bottomLeft.x;
    navigation->questionnaireInitializer = this;

    isNeedPlayAnimations = QuorvaneRemoteManager::GetSurveyAnimationStatus();
    if (!isNeedPlayAnimations) {
        for (const Ref<SceneObject>& bone : BoneObjectsFromSlides) {
            if (bone) bone->SetActive(false);
        }
        // At this point questions still holds the slides it was set up with; the builder's list
        // replaces it further down. Turning the animators and particles off first means that a
        // copy made of one of these slides has them off too.
        for (const Ref<Question>& slide : questions) {
            if (!slide) continue;
            if (slide->animator) slide->animator->SetEnabled(false);
            for (const Ref<SceneObject>& particles : slide->ParticleSystems) {
                if (particles) particles->SetActive(false);
            }
        }
    }
    questions = builder->BuildQuestionsList();
    // For a language without syllables the vowels and combs slides are taken out of the top list,
    // along with the sub-slides hanging under them. This must precede the numbering, or the serial
    // numbers would have gaps.
    if (!QuorvaneGlobalsManager::IsLanguageContainsSyllables(QuorvaneGlobalsManager::GetCurrentLaunguage(true))) {
        std::erase_if(questions, [](const Ref<Question>& slide) {
            const bool drop = slide->questType == QuestionType::vowels || slide->questType == QuestionType::combs;
            if (drop) slide->sceneObject->SetActive(false);
            return drop;
        });
    }
    const bool closeButtons = QuorvaneRemoteManager::GetSurveyCloseButtonShowStatus();
    for (const Ref<Question>& slide : questions) {
        const bool framing = slide->questType == QuestionType::start || slide->questType == QuestionType::final;
        // The start and final slides get no close button, and neither do their sub-slides, because
        // framing is decided by the top slide.
        DepthFirst({slide}, [&](const Ref<Question>& each) { PlaceButtons(each, closeButtons && !framing); });
    }
    navigation->questions.clear();
    // The whole tree is numbered before anything is wired, since Wire needs the number of the next
    // sibling as well as the slide's own.
    DepthFirst(questions, [this](const Ref<Question>& slide) { Number(slide); });
    Wire(questions);
    // Each group of sub-slides is wired as a row of siblings of its own, so a skip inside it leads
    // to the next sub-slide of that group.
    DepthFirst(questions, [this](const Ref<Question>& slide) {
        if (!slide->subQuestions.empty()) Wire(slide->subQuestions);
    });

    if (!questions.empty()) {
        const Ref<Question>& first = questions.front();
        // The first slide has nothing to go back to. The reference is emptied as well, so that
        // later steps do not touch the destroyed button.
        if (first->backButton) Destroy(first->backButton->sceneObject);
        first->backButton = {};
        if (first->skipButton) {
            const Ref<Transform> look = first->skipButton->transform->ChildCount() > 0
                                            ? first->skipButton->transform->GetChild(0)
                                            : Ref<Transform>();
            const Ref<Transform> label = look && look->ChildCount() > 0 ? look->GetChild(0) : Ref<Transform>();
            if (const Ref<TextLabel> text = label ? label->GetComponent<TextLabel>() : Ref<TextLabel>()) {
                text->text = "<u>" + Localization::Translate(kSkipTerm) + "></u>";
            }
            // Wire has already connected this button to Skip, which would lead to the next slide.
            // That handler is removed, so skipping the first slide closes the survey.
            first->skipButton->Clicked.Clear();
            first->skipButton->Clicked.Add(this, [this] { CloseQuestionnaireIfFirstSlideSkip(); });
        }
        // The first answer of the first slide serves as its continue button: it pulses until it is
        // tapped, and the tap gives it a stronger bounce.
        if (!first->answerButtons.empty() && first->answerButtons.front().button) {
            const Ref<QuestionnaireButton> proceed = first->answerButtons.front().button;
            StartContinueButtonLoopBounce(proceed);
            proceed->Clicked.Add(this, [this, proceed] { ContinueButtonBounce(proceed); });
        }
        const Ref<Question>& last = questions.back();
        // A survey of one slide keeps its skip button here, as that button is its way to close.
        if (last != first) {
            if (last->backButton) Destroy(last->backButton->sceneObject);
            if (last->skipButton) Destroy(last->skipButton->sceneObject);
            last->backButton = {};
            last->skipButton = {};
        }
    }

    // Gives a dot to each number between the first and the last slide, sub-slides included. With 6
    // as the last serial number, WHITE_DOT_1 exists and dots 2 to 5 are copied from it.
    if (pagination && questions.size() > 1) {
        const Ref<Transform> first = pagination->Find(std::string(kWhiteDot) + "1");
        const int lastSerial = questions.back()->currentQuestionSerialNumber;
        for (int n = 2; first && n <= lastSerial - 1; ++n) {
            const Ref<SceneObject> dot = Instantiate(first->sceneObject, pagination);
            // The number in the name is the slide's serial number, by which UpdatePagination finds
            // the dot.
            dot->name = std::string(kWhiteDot) + std::to_string(n);
            dot->transform->SetLocalPosition(first->LocalPosition() + Vector3(paginationDotsOffset * (n - 1), 0, 0));
            const Vector3 row = pagination->LocalPosition();
            // Every added dot widens the row by one offset, and moving the row back by half an
            // offset keeps it centred. Four added dots shift it by two offsets in all.
            pagination->SetLocalPosition({row.x - paginationDotsOffset * 0.5f, row.y, row.z});
        }
        // The first slide shows no dots, so the row waits on the second one and comes in with it.
        // MoveIn detaches it when that slide has arrived.
        pagination->SetParent(questions[1]->transform, false);
    }

    for (const Ref<Question>& end : {questions.empty() ? Ref<Question>() : questions.front(),
                                     questions.empty() ? Ref<Question>() : questions.back()}) {
        if (!end) continue;
        const Ref<SceneObject> found = ToolKit::SceneObjectExtensions::FindChild(end->sceneObject, kBackground);
        if (const Ref<Transform> background = found ? found->transform : Ref<Transform>()) {
            const Vector3 scale = background->LocalScale();
            // The background is made wider than its slide and moved one slide width towards the
            // neighbour: to the right on the first slide, to the left on the last. It thus reaches
            // across the join while the two slides move.
            background->SetLocalScale({slideWidth * kBackgroundScale, scale.y, scale.z});
            const float shift = end == questions.front() ? slideWidth : -slideWidth;
            background->SetPosition(background->Position() + Vector3(shift, 0, 0));
        }
    }

    // The originals served as patterns for the copies on the slides, so they can go only after the
    // last PlaceButtons call.
    for (const Ref<Component>& original :
         {backButton.As<Component>(), closeButton.As<Component>(), skipButton.As<Component>()}) {
        if (original) Destroy(original->sceneObject);
    }
    // This comes last because it shifts buttons and dots that the steps above have put in place.
    if (Ads().BannerIsShowing()) LayOutForBanner();
}

// Measures from the corners of the view: back from the top left, close from the top right, skip
// from the bottom right. The buttons therefore keep their distance from the edges at any screen
// shape.
void QuestionnaireInitializer::PlaceButtons(const Ref<Question>& slide, bool withClose) {
    slide->backButton = CopyOnto(backButton, slide, {bottomLeft.x + kBackInset.x, topRight.y - kBackInset.y});
    if (withClose) {
        slide->closeButton = CopyOnto(closeButton, slide, {topRight.x - kCloseInset.x, topRight.y - kCloseInset.y});
    }
    slide->skipButton = CopyOnto(skipButton, slide, {topRight.x - kSkipInset.x, bottomLeft.y + kSkipInset.y});
}

void QuestionnaireInitializer::Number(const Ref<Question>& slide) {
    // The size before the push is the index the slide is about to get, so the serial number can be
    // used directly as an index by the navigation.
    slide->currentQuestionSerialNumber = static_cast<int>(navigation->questions.size());
    navigation->questions.push_back(slide);
}

void QuestionnaireInitializer::Wire(const std::vector<Ref<Question>>& siblings) {
    const int count = static_cast<int>(siblings.size());
    for (int i = 0; i < count; ++i) {
        const Ref<Question> slide = siblings[i];
        const int serial = slide->currentQuestionSerialNumber;
        // Skipping jumps over a slide's sub-slides while answering enters them. Take slide A (0)
        // with sub-slides 1 and 2, then slide B (3): on A, skip goes 0 + 3 to B and an answer goes
        // to 1. The last sibling has no next one and steps by 1, so sub-slide 2 leads on to B.
        const int toSkip = i + 1 < count ? siblings[i + 1]->currentQuestionSerialNumber - serial : 1;
        // Going back returns to the previous sibling, past its sub-slides: from B (3) the step is
        // 3 - 0, back to A. The first sub-slide steps back by 1, to its parent slide.
        const int back = i > 0 ? serial - siblings[i - 1]->currentQuestionSerialNumber : 1;
        const Ref<QuestionnaireNavigation> moves = navigation;
        if (slide->skipButton) slide->skipButton->Clicked.Add(slide.Get(), [slide] { slide->Skip(); });
        slide->Skiped.Add(moves.Get(), [moves, serial, toSkip] { moves->NextQuestion(serial + toSkip); });
        slide->Answered.Add(moves.Get(), [moves, serial] { moves->NextQuestion(serial + 1); });
        if (slide->backButton) {
            // For the first slide this would ask for -1, which PreviousQuestion ignores.
            slide->backButton->Clicked.Add(moves.Get(),
                                           [moves, serial, back] { moves->PreviousQuestion(serial - back); });
        }
        if (slide->closeButton) {
            slide->closeButton->Clicked.Add(moves.Get(), [moves, slide] { moves->CloseButtonClicked(slide); });
        }
    }
}

void QuestionnaireInitializer::LayOutForBanner() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const SettingsQuestionnaire offsets = SettingsBuilderQuestionnaire(*camera).GetSettingsBuilder();
    const auto up = [](const Ref<Transform>& part, float by) {
        if (part) part->SetLocalPosition(part->LocalPosition() + Vector3(0, by, 0));
    };
    for (const Ref<Question>& slide : questions) {
        for (const Answer& each : slide->answerButtons) {
            if (!each.button) continue;
            // The continue button is told from the answers by its object's name, because it is
            // listed among them and needs a different offset.
            const bool proceed = each.button->sceneObject->name.find(kContinue) != std::string::npos;
            up(each.button->transform, proceed ? offsets.continueButtonOffset : offsets.answerButtonsOffset);
        }
        if (slide->skipButton) up(slide->skipButton->transform, offsets.skipButtonOffset);
        if (!slide->isMultiQuestion) up(slide->Face, offsets.faceOffset);
    }
    up(pagination, offsets.paginationOffset);
}

// --- Pagination and the ending ---

void QuestionnaireInitializer::UpdatePagination(int slideSerialNumber) {
    if (!pagination) return;
    const Ref<Transform> blue = pagination->Find(kBlueDot);
    const Ref<Transform> white = pagination->Find(std::string(kWhiteDot) + std::to_string(slideSerialNumber));
    if (!blue || !white) return;
    // The blue dot does not travel along the row: it shrinks for 0.5 s, jumps to the new white dot
    // while it has no size, and grows for another 0.5 s. Both dots are tested again, as the survey
    // may have been closed in between.
    Tweens::Scale(blue, Vector3::Zero(), kDotSeconds).OnComplete([blue, white] {
        if (!blue || !white) return;
        const Vector3 at = white->LocalPosition();
        // The lower z keeps the blue dot out of the white dot's plane, so the two do not overlap
        // at the same depth.
        blue->SetLocalPosition({at.x, at.y, at.z - kDotDepth});
        Tweens::Scale(blue, Vector3::One(), kDotSeconds);
    });
}

void QuestionnaireInitializer::PaginationStickToSlide(Ref<Question> slide) {
    // With true the row keeps its place in the world when it changes parent, so the dots do not
    // jump as the slide begins to move.
    if (pagination && slide) pagination->SetParent(slide->transform, true);
}

void QuestionnaireInitializer::PaginationUnStickToSlide() {
    if (!pagination || !pagination->Parent()) return;
    // From the slide the row moves up to the slide's parent, still in the same place on the
    // screen, and from then on stays put when slides move.
    pagination->SetParent(pagination->Parent()->Parent(), true);
}

void QuestionnaireInitializer::QuestionnaireProcessComplete() { QuorvaneGlobalsManager::SetSurveyCompleteResult(true); }

void QuestionnaireInitializer::StartProgressBar() { Run(ProgressBar()); }

Task QuestionnaireInitializer::ProgressBar() {
    const Ref<Transform> tile =
        progressBar && progressBar->ChildCount() > 0 ? progressBar->GetChild(0) : Ref<Transform>();
    const Ref<Transform> end =
        progressBar && progressBar->ChildCount() > 1 ? progressBar->GetChild(1) : Ref<Transform>();
    // The captured locals live in the coroutine's frame, so the references stay valid across the
    // waits below.
    const auto grow = [&](float scale, float scaleSeconds, float x, float moveSeconds) {
        if (tile) Tweens::ScaleX(tile, scale, scaleSeconds);
        if (end) Tweens::LocalMoveX(end, x, moveSeconds);
    };
    // The steps begin at 0.7 s, 1.9 s and 2.8 s and take at most 1 s, 0.5 s and 0.5 s. Each has
    // ended before the next begins, and the survey closes at 3.8 s, half a second after the bar is
    // full. Changing a duration means checking the wait that follows it.
    co_await Seconds(0.7f);
    grow(7, 1, 39, 1);
    co_await Seconds(1.2f);
    grow(10.5f, 0.4f, 175.5f, 0.5f);
    co_await Seconds(0.9f);
    grow(14, 0.5f, 310, 0.5f);
    co_await Seconds(1);
    CloseQuestionarieByEnding();
}

void QuestionnaireInitializer::StartContinueButtonLoopBounce(Ref<QuestionnaireButton> button) {
    if (!button) return;
    const Ref<Transform> look = button->transform;
    // One round grows for 0.6 s, shrinks until 1.2 s and rests for 4 s, so the pulse repeats every
    // 5.2 s without end. The sequence is kept in a member because it has to be killed from
    // outside.
    continueButtonSequence = Tweens::NewSequence()
                                 .Append(Tweens::Scale(look, Vector3(1.1f, 1.1f, 1), 0.6f).SetEase(Ease::InOutQuad))
                                 .Insert(0.6f, Tweens::Scale(look, Vector3::One(), 0.6f).SetEase(Ease::InOutQuad))
                                 .Wait(4)
                                 .SetLoops(-1)
                                 .SetTarget(look.Get());
}

void QuestionnaireInitializer::ContinueButtonBounce(Ref<QuestionnaireButton> button) {
    if (!button) return;
    // The endless pulse and the punch both write the button's scale, so the pulse is stopped
    // before the punch starts.
    Tweens::Kill(button->transform);
    continueButtonSequence.Kill();
    const Ref<QuestionnaireInitializer> self = this;
    clickContinueButtonSequence =
        Tweens::NewSequence()
            .Append(Tweens::PunchScale(button->transform, {0.3f, 0.3f, 1}, 0.4f, 0, 1))
            .Insert(1.5f, Tweens::DelayedCall(0,
                                              [self, button] {
                                                  // The pulse resumes 1.5 s after the tap, well after
                                                  // the punch of 0.4 s has ended.
                                                  if (self) self->StartContinueButtonLoopBounce(button);
                                              }))
            .SetTarget(this);
}

void QuestionnaireInitializer::CloseQuestionnaire(Ref<Question> question) {
    if (!question) return;
    // The slide tells how the survey was left: the first slide reports "skip", the last "arrow"
    // from the ending, and one in between "close" from its close button. The first slide is tested
    // first, so a survey of a single slide reports "skip".
    const std::string action = !questions.empty() && question == questions.front()  ? "skip"
                               : !questions.empty() && question == questions.back() ? "arrow"
                                                                                    : "close";
    QuorvaneAnalyticsManager::SurveyClosingEvent().SendEvent(action, question->userVisualizationIndex,
                                                             EnumName(question->questType));
    // Both are stopped before the menu goes: the first never ends by itself, and the second would
    // start it again.
    continueButtonSequence.Kill();
    clickContinueButtonSequence.Kill();
    QuorvaneMenuManager::Questionaire()->HideMenu();
}

void QuestionnaireInitializer::CloseQuestionarieByEnding() {
    if (!questions.empty()) CloseQuestionnaire(questions.back());
}

void QuestionnaireInitializer::CloseQuestionnaireIfFirstSlideSkip() {
    // Leaving from the first slide stores the survey as not completed, unlike reaching the last
    // slide, which stores true.
    QuorvaneGlobalsManager::SetSurveyCompleteResult(false);
    if (!questions.empty()) CloseQuestionnaire(questions.front());
}

// --- The menu ---

bool QuestionnaireMenuManager::NeedToShowCondition() { return !QuorvaneGlobalsManager::SurveyCompleteResult(); }

void QuestionnaireMenuManager::ShowMenu() {
    WindowOpened.Raise(*this);
    isActive = true;
    // Listeners are told and isActive is set before the survey object exists, because Open creates
    // it only after waiting for the end of the frame.
    Run(Open());
}

Task QuestionnaireMenuManager::Open() {
    // The banner is asked for before the survey object is created, since QuestionnaireInitializer
    // checks in its Start whether a banner is showing and lays out the slides for it.
    Ads().BannerTryShowOnScene(SceneName::Questionnaire);
    QuorvaneAnalyticsManager::SurveyOpeningEvent().SendEvent();
    co_await EndOfFrame();
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !settings) co_return;
    const float aspect = camera->Aspect();
    const Ref<SceneObject> chosen = aspect < kSmallAspect    ? settings->Small
                                    : aspect < kMiddleAspect ? settings->Middle
                                                             : settings->Large;
    // If the camera, the settings or the chosen size is missing, the menu stays open without a
    // survey object; HideMenu allows for that.
    if (!chosen) co_return;
    questionnaire = Instantiate(chosen, camera->transform);
    questionnaire->transform->SetLocalPosition(kLocalPosition);
}

void QuestionnaireMenuManager::HideMenu() {
    isActive = false;
    if (questionnaire) {
        // Tweens on the survey object and its direct children are stopped before the object is
        // destroyed, so they do not go on with transforms that are gone.
        Tweens::Kill(questionnaire->transform, false);
        for (int i = 0; i < questionnaire->transform->ChildCount(); ++i) {
            Tweens::Kill(questionnaire->transform->GetChild(i), false);
        }
        Destroy(questionnaire);
        questionnaire = {};
    }
    // WindowClosed is raised even when no survey object was created, so it answers the
    // WindowOpened of ShowMenu in that case too.
    WindowClosed.Raise(*this);
}

}  // namespace Zelk::Quorvane
