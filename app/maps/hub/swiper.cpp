/*
 * Drags a row of buttons sideways with the pointer, lets it glide on to a whole step after
 * release, and springs it back when an end is pulled too far. Intialize has to come first, since
 * it takes the list and works out the borders; each Execute then handles press and release before
 * it moves the row. The two variants differ in whether the path button is always part of the row
 * or joins it only when the row is pulled right of its start. The list of buttons is shared with
 * the caller, so joining and leaving show there too.
 */
#include "app/maps/hub/swiper.h"

#include <cmath>

#include "app/core/sound/sounds.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

constexpr float kNoDistance = 10000;

float X(const Ref<Transform>& transform) { return transform->Position().x; }

}  // namespace

void SwiperSelectionScene::Describe(Type<SwiperSelectionScene>& type) {
    type.Field("audioClipPuling", &SwiperSelectionScene::audioClipPuling)
        .Field("speedSwipe", &SwiperSelectionScene::speedSwipe)
        .Field("isBlock", &SwiperSelectionScene::isBlock);
}

void SwiperSelectionScene::Intialize(Ref<Transform> myPath,
                                     std::shared_ptr<std::vector<Ref<Transform>>> moveButtonsScene,
                                     float identFromBorder, Vector3 positionLeftButton) {
    mainMap = std::move(myPath);
    MoveButtonsScene = std::move(moveButtonsScene);
    if (const Ref<MenuBehaviour> gameRoom = QuorvaneMenuManager::GameRoom()) {
        gameRoom->WindowOpened.Add(this, &SwiperSelectionScene::GameRoomOpen);
        gameRoom->WindowClosed.Add(this, &SwiperSelectionScene::GameRoomClose);
    }
    camera = Camera::Main();
    // Both resting places are noted before any drag, as CheckMainMap later measures against them.
    moveMainMap = MoveMainMap{false, positionLeftButton, mainMap ? mainMap->Position() : Vector3{}};
    if (camera) {
        const float left = camera->ScreenToWorldPoint({0, 0, 0}).x;
        const float right = camera
                                ->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()),
                                                      static_cast<float>(camera->PixelHeight()), 0})
                                .x;
        // A view from -10 to 10 with an indent of 2 gives borders at -8 and 8.
        rigthBorder = right - identFromBorder;
        leftBorder = left + identFromBorder;
    }
    // A drag may pull an end past its border by the slack before MoveInBorder stops it;
    // NeedTweenMove then brings it back to the border itself.
    rigthBorderTween = rigthBorder - kBorderSlack;
    leftBorderTween = leftBorder + kBorderSlack;
    // Runs before the spacing is measured, because the moving variant puts the path button at the
    // front, and the first gap is then the one beside it.
    InitializeParametersButton();
    const auto& buttons = *MoveButtonsScene;
    if (buttons.size() > 1) distanceBetweenButtons = X(buttons[1]) - X(buttons[0]);
    positionFirstOnStartPointX = positionLeftButton.x;
}

float SwiperSelectionScene::PointerWorldX() const {
    return camera ? camera->ScreenToWorldPoint(Input::MousePosition()).x : Input::MousePosition().x;
}

void SwiperSelectionScene::Execute() {
    if (!MoveButtonsScene || MoveButtonsScene->size() < 2) return;
    // A finger is the mouse's button 0, so this one reading serves touches and the mouse alike.
    if (Input::GetMouseButtonDown(0)) {
        ActionDown();
    } else if (Input::GetMouseButtonUp(0)) {
        // Handled even while blocked, so a drag begun before the block still ends.
        ActionUp();
    }
    if (!isBlock) CalculationTargetPositionWhenMoveMouse();
}

bool SwiperSelectionScene::InsidePathBand() const {
    if (!mainMap || !camera) return false;
    const Ref<BoxCollider2D> box = mainMap->GetComponent<BoxCollider2D>();
    if (!box) return false;
    const float centre = mainMap->Position().y + box->offset.y;
    const float half = box->size.y * mainMap->LocalScale().y / 2;
    const float y = camera->ScreenToWorldPoint(Input::MousePosition()).y;
    return y > centre - half && y < centre + half;
}

void SwiperSelectionScene::ActionDown() {
    if (isBlock || !InsidePathBand()) return;
    const float x = PointerWorldX();
    // Equal values make the first step zero, so the row doesn't jump to the pointer.
    targetPositionMove = positionOnClick = nowPostionMoveObject = previusFramePositionMoveObject = x;
    isClicked = true;
    isMove = true;
    // A spring still running would fight the positions set by the drag.
    TweenStop();
}

void SwiperSelectionScene::ActionUp() {
    FinishTargetPosition();
    // From here the pointer no longer rewrites the target, so the snapped one holds while isMove
    // keeps the row gliding.
    isClicked = false;
}

void SwiperSelectionScene::StopMoveToTarget() {
    isMove = false;
    NeedTweenMove();
}

void SwiperSelectionScene::TweenStop() {
    tweenMove = false;
    for (const Ref<Transform>& button : *MoveButtonsScene) Tweens::Kill(button);
}

void SwiperSelectionScene::CalculationTargetPositionWhenMoveMouse() {
    if (isClicked) targetPositionMove = positionOnClick + (PointerWorldX() - positionOnClick) * kDragFactor;
    if (!isMove && !isClicked) return;
    // Covers a share of the remaining way: a speed of 10 over 0.02 s gives a fifth. The clamp
    // keeps a long frame from overshooting the target.
    nowPostionMoveObject =
        Math::Lerp(nowPostionMoveObject, targetPositionMove, Math::Clamp01(speedSwipe * Time::Delta()));
    float delta = nowPostionMoveObject - previusFramePositionMoveObject;
    previusFramePositionMoveObject = nowPostionMoveObject;
    const bool clamped = MoveInBorder(delta);
    // While held, the row still takes the trimmed step up to the limit. After release, reaching
    // the limit ends the glide and the spring takes over.
    if (!clamped || isClicked) {
        MoveButtonScene(delta);
    } else {
        isMove = false;
        NeedTweenMove();
    }
}

// Trims delta in place and tells whether it did. With the left limit at -7 and the first button at
// -7.5, a step of 1 becomes 0.5. Moves to the right are limited only while the path button is in
// the list.
bool SwiperSelectionScene::MoveInBorder(float& delta) const {
    const auto& buttons = *MoveButtonsScene;
    const float first = X(buttons.front());
    const float last = X(buttons.back());
    if (delta > 0) {
        if (moveMainMap.mainMapInList && first + delta > leftBorderTween) {
            delta = leftBorderTween - first;
            return true;
        }
        return false;
    }
    if (last + delta < rigthBorderTween) {
        delta = rigthBorderTween - last;
        return true;
    }
    return false;
}

void SwiperSelectionScene::MoveButtonScene(float delta) {
    for (const Ref<Transform>& button : *MoveButtonsScene) {
        const Vector3 p = button->Position();
        button->SetPosition({p.x + delta, p.y, p.z});
    }
}

void SwiperSelectionScene::NeedTweenMove() {
    const auto& buttons = *MoveButtonsScene;
    const float first = X(buttons.front());
    const float last = X(buttons.back());
    if (first > leftBorder && moveMainMap.mainMapInList) {
        TweenMove(leftBorder - first, kSpringSeconds, Ease::OutBack);
    } else if (last < rigthBorder) {
        TweenMove(rigthBorder - last, kSpringSeconds, Ease::OutBack);
    }
}

// Every button gets the same shift, so the gaps stay as they were.
void SwiperSelectionScene::TweenMove(float needDeltaMove, float time, Ease ease) {
    if (audioClipPuling) Sounds::PlaySound(audioClipPuling);
    const Ref<SwiperSelectionScene> self = this;
    for (const Ref<Transform>& button : *MoveButtonsScene) {
        // Holds CheckMainMap off until a button's tween completes.
        tweenMove = true;
        const Vector3 p = button->Position();
        Tweens::Move(button, {p.x + needDeltaMove, p.y, p.z}, time).SetEase(ease).OnComplete([self] {
            if (self) self->tweenMove = false;
        });
    }
}

void SwiperSelectionScene::FinishTargetPosition() {
    if (!MoveButtonsScene || MoveButtonsScene->size() < 2 || distanceBetweenButtons == 0) return;
    const auto& buttons = *MoveButtonsScene;
    // Past either border the target is left alone, as the spring will settle the row.
    if (X(buttons.back()) < rigthBorder) return;
    if (X(buttons.front()) > leftBorder && moveMainMap.mainMapInList) return;
    // Where the first listed button would stop if the rest of the glide were run out.
    const float a = X(buttons.front()) + (targetPositionMove - nowPostionMoveObject);
    const float n = std::nearbyint(std::abs(a - positionFirstOnStartPointX) / distanceBetweenButtons);
    const float sign = a - positionFirstOnStartPointX > 0 ? 1.f : -1.f;
    // Moves the target so that this button stops a whole number of gaps from the start. With the
    // start at -5, a gap of 4 and a = 2, 7 / 4 rounds to 2, the stop is 3 and the target grows by
    // 1.
    targetPositionMove += positionFirstOnStartPointX + n * distanceBetweenButtons * sign - a;
}

int SwiperSelectionScene::GetNumberButtonInPositionFirstButton() const {
    if (!MoveButtonsScene) return 0;
    const auto& buttons = *MoveButtonsScene;
    float best = kNoDistance;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const float distance = std::abs(X(buttons[i]) - positionFirstOnStartPointX);
        // Along the row the distances shrink and then grow, so the first growth means the button
        // before was nearest: 8, 4, 0, 4 gives 2.
        if (distance > best) return static_cast<int>(i) - 1;
        best = distance;
    }
    return 0;
}

// The path button stays in the list from here on, so it moves with the row and counts as its left
// end.
void SwiperSelectionSceneMoveMapPath::InitializeParametersButton() {
    firstButton = mainMap;
    MoveButtonsScene->insert(MoveButtonsScene->begin(), mainMap);
    moveMainMap.mainMapInList = true;
}

void SwiperSelectionSceneStayMapPath::InitializeParametersButton() {
    if (!MoveButtonsScene->empty()) firstButton = MoveButtonsScene->front();
}

void SwiperSelectionSceneStayMapPath::Execute() {
    SwiperSelectionScene::Execute();
    // Comes after the move, so it judges the positions of this same step.
    CheckMainMap();
}

void SwiperSelectionSceneStayMapPath::CheckMainMap() {
    if (tweenMove || !firstButton || !mainMap || !MoveButtonsScene) return;
    auto& buttons = *MoveButtonsScene;
    const float start = moveMainMap.startPositionFirsButton.x;
    if (moveMainMap.mainMapInList) {
        // Once the first button is left of its start, the path button leaves the list and returns
        // to its resting place, where it stands still while the others slide.
        if (X(firstButton) < start) {
            std::erase(buttons, mainMap);
            moveMainMap.mainMapInList = false;
            mainMap->SetPosition(moveMainMap.startPositionMainMap);
        }
    } else if (X(firstButton) > start) {
        moveMainMap.mainMapInList = true;
        const Vector3 p = mainMap->Position();
        // Makes up for the distance the first button has already gone, so the gap between them is
        // the same as at rest. With a start of -3 and the first button at -2.5, the path button
        // moves by 0.5.
        mainMap->SetPosition({p.x + (X(firstButton) - start), p.y, p.z});
        buttons.insert(buttons.begin(), mainMap);
    }
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
