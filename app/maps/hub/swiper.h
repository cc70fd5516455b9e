#pragma once

#include <memory>
#include <vector>

#include "app/ui/menus/menu_behaviour.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
}

namespace Zelk::Quorvane::Games::SelectionScene {

/// Whether the path button is part of the moving strip, and where it and the first button stood at set-up.
struct MoveMainMap {
    bool mainMapInList = false;
    Vector3 startPositionFirsButton;
    Vector3 startPositionMainMap;
};

/// Lets the child drag the hub's strip of buttons sideways: it follows the finger at 1.8 times its travel, eases toward
/// the target, snaps an element onto the grid of button places and springs back past the borders.
class SwiperSelectionScene : public Behaviour {
public:
    static constexpr float kDragFactor = 1.8f;
    static constexpr float kBorderSlack = 200;
    static constexpr float kSpringSeconds = 0.7f;

    std::shared_ptr<AudioClip> audioClipPuling;
    bool isClicked = false;
    MoveMainMap moveMainMap;
    /// Shared with the spawner: the strip, left to right.
    std::shared_ptr<std::vector<Ref<Transform>>> MoveButtonsScene;
    float rigthBorder = 0;
    float leftBorder = 0;
    float rigthBorderTween = 0;
    float leftBorderTween = 0;
    Ref<Transform> mainMap;
    Ref<Transform> firstButton;
    Ref<Camera> camera;
    float distanceBetweenButtons = 0;
    float positionFirstOnStartPointX = 0;
    bool tweenMove = false;
    bool isMove = false;
    bool isBlock = false;
    float targetPositionMove = 0;
    float nowPostionMoveObject = 0;
    float previusFramePositionMoveObject = 0;
    float positionOnClick = 0;
    float speedSwipe = 13;

    void Intialize(Ref<Transform> myPath, std::shared_ptr<std::vector<Ref<Transform>>> moveButtonsScene,
                   float identFromBorder, Vector3 positionLeftButton);
    virtual void Execute();
    /// Glides every strip element by a world-x delta.
    void TweenMove(float needDeltaMove, float time, Ease ease);
    /// The index of the element nearest the first-button place.
    int GetNumberButtonInPositionFirstButton() const;
    void SetBlockSwipe(bool value) { isBlock = value; }
    void ActionUp();
    void StopMoveToTarget();
    const std::vector<Ref<Transform>>& GetMoveButtons() const { return *MoveButtonsScene; }
    void GameRoomOpen(MenuBehaviour&) { isBlock = true; }
    void GameRoomClose(MenuBehaviour&) { isBlock = false; }

    /// The pointer's x in the world, for tests and the drag.
    float PointerWorldX() const;

    static void Describe(Type<SwiperSelectionScene>& type);

protected:
    virtual void InitializeParametersButton() = 0;
    void Update() override { Execute(); }
    void TweenStop();

private:
    void ActionDown();
    void CalculationTargetPositionWhenMoveMouse();
    bool MoveInBorder(float& delta) const;
    void MoveButtonScene(float delta);
    void NeedTweenMove();
    void FinishTargetPosition();
    bool InsidePathBand() const;
};

/// The path button scrolls with the strip.
class SwiperSelectionSceneMoveMapPath final : public SwiperSelectionScene {
protected:
    void InitializeParametersButton() override;
};

/// The path button stays until the strip is pulled right past its start and pushes it along.
class SwiperSelectionSceneStayMapPath final : public SwiperSelectionScene {
public:
    void Execute() override;

protected:
    void InitializeParametersButton() override;

private:
    void CheckMainMap();
};

}  // namespace Zelk::Quorvane::Games::SelectionScene
