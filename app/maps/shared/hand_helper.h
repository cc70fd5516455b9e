#pragma once

// The hand that shows an idle child what to do on the universal maps and in the hub: it swipes across the view to show
// that it scrolls, or taps a game, the arrow or a card. Any touch puts it away and starts the wait again.

#include <memory>
#include <vector>

#include "app/maps/universal/camera.h"
#include "app/maps/universal/content.h"
#include "engine/animation/clip_player.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Games::SelectionScene {
class ButtonSelectionScene;
}

namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour {

enum class Direction { Left = 0, Rigth = 1 };

class IHandHelper {
public:
    virtual ~IHandHelper() = default;
    virtual bool IsShow() const = 0;
    virtual void SetIsShow(bool value) = 0;
    /// Taps at a point, turned by so many degrees about the view axis.
    virtual void Click(Vector3 position, float rotation) = 0;
    virtual void Swipe(Vector3 start, Vector3 finish) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IHandHelperController {
public:
    virtual ~IHandHelperController() = default;
    virtual bool IsShow() const = 0;
    virtual void SetIsShow(bool value) = 0;
    virtual void Swipe(Direction direction) = 0;
    virtual void ClickPosition(Vector3 position) = 0;
    virtual void ClickSceneObject(const Ref<Transform>& target, float rotation) = 0;
};

/// The hand: a sprite that fades, a tap clip that brings it in and, played backwards, takes it out, and a wave.
class HandHelperNewMaps final : public Behaviour, public IHandHelper {
public:
    static constexpr float kPressedScale = 0.7f;
    static constexpr float kPressSeconds = 0.2f;
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kFadeInSeconds = 1;

    Ref<ClipPlayer> animationClick;
    Ref<SpriteRenderer> sprite;
    Ref<ParticleSystem> wave;
    float timeSwipe = 1.2f;

    bool IsShow() const override { return isShow_; }
    void SetIsShow(bool value) override { isShow_ = value; }
    void Click(Vector3 position, float rotation) override;
    void Swipe(Vector3 start, Vector3 finish) override;
    void Show() override;
    void Hide() override;
    float Alpha() const;

    static void Describe(Type<HandHelperNewMaps>& type);

private:
    void Start() override;
    void SetAlpha(float alpha);
    void Place(Vector3 position, float rotation);
    void DownClick(float time);
    void UpClick(float time);
    void AnimationStartClick();
    void AnimationFinishClick();
    /// The tap animation at that speed, backwards when it is negative, with its sound.
    void PlayClick(float speed);

    Sequence task_;
    Vector3 normalScale_ = Vector3::One();
    bool started_ = false;
    bool isShow_ = false;
};

/// Decides when the hand acts: after so many seconds without a touch.
class HandHelperController : public Behaviour, public IHandHelperController {
public:
    Ref<SceneObject> handHelperSceneObject;
    float positionZ = 75;
    float timeAfterLastAnimation = 0;
    float timeBetweenShow = 7;

    bool IsShow() const override { return handHelper_ && handHelper_->IsShow(); }
    void SetIsShow(bool value) override {
        if (handHelper_) handHelper_->SetIsShow(value);
    }
    void Swipe(Direction direction) override;
    void ClickPosition(Vector3 position) override;
    void ClickSceneObject(const Ref<Transform>& target, float rotation) override;
    bool IdleNow() const { return idleNow_; }
    /// The two ends of a swipe that way: a third of the view across its middle.
    Vector3 CalculationSwipePositionStart(Direction direction) const;
    Vector3 CalculationSwipePositionFinish(Direction direction) const;

    static void Describe(Type<HandHelperController>& type);

protected:
    void Update() override;
    void TakeHand();
    virtual void Play() {}

    IHandHelper* handHelper_ = nullptr;

private:
    void Pressed();
    void Released();
    float Factor(Direction direction) const { return direction == Direction::Rigth ? -1.f : 1.f; }

    bool idleNow_ = true;
};

enum class TypeActionHandHelper { LastOpenGame = 0, Swipe = 1, Arrow = 2 };

/// On the universal maps: swipes, taps the child's game when it is in the middle, or the arrow when it shows.
class HandHelperControllerNewMaps final : public HandHelperController {
public:
    static constexpr float kIdleSeconds = 7;
    static constexpr float kFirstWait = 5;
    static constexpr float kArrowRightRotation = -90;

    Ref<Games::UniversalMap::UniversalMapNavigationButtonBehaviour> universalMapNavigationButtonBehaviour;
    Ref<SceneObject> contentVisualizerTransform;
    std::vector<TypeActionHandHelper> listActions{TypeActionHandHelper::Swipe, TypeActionHandHelper::LastOpenGame,
                                                  TypeActionHandHelper::Arrow};

    int PositionListActions() const { return positionListActions_; }
    /// The next kind that can act now; a swipe always can.
    TypeActionHandHelper NextAction();

    static void Describe(Type<HandHelperControllerNewMaps>& type);

protected:
    void Start() override;
    void Play() override;

private:
    bool Acceptable(TypeActionHandHelper action) const;
    void SwipeMap();
    void ClickLastOpenGame();
    void ClickArrow();

    Games::UniversalMap::IMapContentVisualizer* contentVisualizer_ = nullptr;
    int positionListActions_ = 0;
};

enum class TypeActionHandHelperSelectionScene { Icon = 0, Swipe = 1, IconIndex = 2 };

/// In the hub: on a first launch it taps the second card, otherwise it swipes or taps a card at random.
class HandHelperControllerSelectionScene final : public HandHelperController {
public:
    static constexpr float kIdleSeconds = 5;
    static constexpr float kFirstWait = 3;
    static constexpr int kFirstLaunches = 2;

    int numberSelectIcon = 1;
    std::vector<TypeActionHandHelperSelectionScene> listActions;
    /// The path button first, then the game cards in order.
    std::vector<Ref<Transform>> listButtonsClick;

    void SetIconsInScene(std::vector<Ref<Transform>> buttons) { listButtonsClick = std::move(buttons); }
    int PositionListActions() const { return positionListActions_; }
    TypeActionHandHelperSelectionScene NextAction();
    bool IsCanClickIconIndex(int index) const;

    static void Describe(Type<HandHelperControllerSelectionScene>& type);

protected:
    void OnCreated() override;
    void Start() override;
    void Play() override;

private:
    /// The hub's first-start flag is set and the app has been launched fewer than `kFirstLaunches` times.
    static bool IsFirstLaunch();
    void SwipeScene();
    void ClickRandomIcon();
    void ClickIndexIcon(int index);
    bool Visible(std::size_t index) const;

    int positionListActions_ = 0;
    bool firstLaunchSeen_ = false;
};

}  // namespace Zelk::Quorvane::Mechanisms::HandHelperBehaviour
