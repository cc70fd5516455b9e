#pragma once

// A row of equally spaced items that scrolls sideways under a finger: it follows a pan, rests on an item when let go
// (further after a swipe or a short push), steps on taps at its sides, runs while a side is held, and reports taps on
// the middle item. Other code hears of it on the message bus.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/input/gestures.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::ToolKit {

class AppState;

using TolvaneAppAspectRatioAndBoundsDictionary = SerializableDictionaryBase<TolvaneAppAspectRatio, Bounds>;

enum class TypeMoving {
    Power = 0,
    PowerInOut = 1,
    Sin = 2,
    CircIn = 7,
    CircOut = 8,
    CircInOut = 9,
    SineIn = 10,
    SineOut = 11,
    SineInOut = 12,
    BackIn = 13,
    BackOut = 14,
    BackInOut = 15,
};

struct MovingData {
    TypeMoving type = TypeMoving::CircOut;
    /// Seconds of a move, and what each further item adds.
    float minTime = 0.4f;
    float maxTime = 0.8f;
    float stepTime = 0.1f;
    float power = 0.5f;
    float amplitude = 1;
    float backCoef = 1.5f;

    static void Describe(Type<MovingData>& type);

    bool usesPower() const { return type == TypeMoving::Power || type == TypeMoving::PowerInOut; }
    bool usesAmplitude() const { return type == TypeMoving::Sin; }
    bool usesBackCoef() const {
        return type == TypeMoving::BackIn || type == TypeMoving::BackOut || type == TypeMoving::BackInOut;
    }
    /// The share of the way at `t`, 0 to 1, by the law of `type`.
    float Ease(float t) const;
};

/// The objects whose colliders make the three tap zones.
struct TapData {
    std::vector<Ref<SceneObject>> tapLeft;
    std::vector<Ref<SceneObject>> tapCenter;
    std::vector<Ref<SceneObject>> tapRight;

    static void Describe(Type<TapData>& type);
};

/// Where pans and taps may begin, for each aspect class, as boxes in the world.
struct BoundFrameData {
    TolvaneAppAspectRatioAndBoundsDictionary toPanFrame;
    TolvaneAppAspectRatioAndBoundsDictionary toTapFrame;

    static void Describe(Type<BoundFrameData>& type);
};

struct HScrollSettings {
    bool sendMoveFinishedEvent = false;
    MovingData moving;
    TapData tapObjects;
    BoundFrameData boundFrameData;
    /// Objects over which a pan is ignored; empty stands for those tagged "TKIgnoreBound".
    std::vector<Ref<SceneObject>> tkIgnoreBounds;
    /// Pixels of the last pan step above which a release moves one item on.
    float thresholdShortPush = 12;
    float scaleSwipeVelocity = 0.5f;
    /// Seconds after a swipe in which a release uses it.
    float timeSwipeReaction = 0.25f;
    /// Seconds of a long press; 0.35 or less leaves long presses out.
    float durationLongTap = 0.5f;
    float scaleLongTapVelocity = 2;
    /// World units.
    float itemWidth = 600;
    float _itemDistance = 0;
    // A bridge to visual scripts that this widget never uses.
    bool usingScripted = false;
    bool scriptedUsingMyltiplyItemsInEventPaterns = true;
    std::string scriptedTapEventPatern = "UI_SP_TAP_ACTIVE_OBJECT_";
    std::string scriptedMoveItemsEventPatern = "UI_SP_MoveItems_";
    std::string scriptedMoveFinishedEvent = "UI_SP_MoveFinished";

    static void Describe(Type<HScrollSettings>& type);

    /// The gap for each aspect class; other aspects take `_itemDistance`.
    SerializableDictionaryBase<TolvaneAppAspectRatio, float>& ItemDistanceByAspect();
    bool sendMoveFinishedEventScripted() const { return false; }

private:
    SerializableDictionaryBase<TolvaneAppAspectRatio, float> itemDistanceByAspect_;
};

class HScrollProxyWidget final : public Behaviour {
public:
    static constexpr const char* TapNavItemMessage = "tolv_uiSPTapNavItem";
    static constexpr const char* TapActiveItemMessage = "tolv_uiSPTapActiveItem";
    static constexpr const char* LongTapNavItemMessage = "tolv_uiSPLongTapNavItem";
    static constexpr const char* MoveFinishedMessage = "tolv_uiSPMoveFinished";
    static constexpr const char* IgnoreBoundTag = "TKIgnoreBound";

    /// The main camera when none at the start.
    Ref<Camera> workCamera;
    HScrollSettings settings;

    static void Describe(Type<HScrollProxyWidget>& type);

    /// With move type 0 to an item position, with any other by so many items from where it is.
    void MoveItems(int countItem, float timeInSecond, int moveType);
    /// The item at a position: its distance in items, rounded half to even, with the sign of the position.
    int CurrentItemByPos(float x) const;
    /// Whether gestures are ignored now.
    bool lockScroll() const;
    float fullItemWidth() const { return fullItemWidth_; }

private:
    using Law = std::function<float(float)>;

    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    void SetUpGestures();
    void RemoveGestures();
    std::array<GestureRecognizer*, 4> Recognizers() const;
    Rect GestureFrame(const TolvaneAppAspectRatioAndBoundsDictionary& frames) const;
    bool Hits(const std::vector<Ref<Collider>>& colliders, Vector2 screenPoint) const;
    int SideAt(Vector2 screenPoint) const;
    int CurrentItem() const { return CurrentItemByPos(transform->LocalPosition().x); }
    bool IsActive() const { return sceneObject->ActiveInHierarchy(); }
    void SendMoveFinished();
    Vector3 At(float x) const;

    void OnTapRecognized();
    void OnSwipeRecognized();
    void OnPanRecognized();
    void OnPanCompleted();
    void OnLongPressRecognized();
    void OnLongPressCompleted() { longTapMoving_ = false; }
    void OnTap(Vector2 position);
    void OnLongTap(Vector2 position);

    Task LongTapScroll(int side);
    Task PanSnap(Vector3 target, float seconds);
    Task ItemMove(Vector3 target, float seconds);
    Task LongTapMove(Vector3 target, float seconds);
    Task Mover(Vector3 start, Vector3 end, float seconds, bool stopEarly, Law law);

    Ref<AppState> appState_;
    TolvaneAppAspectRatio activeAspect_ = TolvaneAppAspectRatio::AspectOthers;
    Law law_;
    Vector3 zeroPosition_;
    float itemDistance_ = 0;
    float fullItemWidth_ = 0;
    float colliderDistance_ = 1000;
    bool tapLock_ = false;
    bool moveItems_ = false;
    bool itemMoving_ = false;
    bool smoothMoving_ = false;
    bool longTapMoving_ = false;
    std::vector<Ref<Collider>> ignoreColliders_;
    std::vector<Ref<Collider>> leftColliders_;
    std::vector<Ref<Collider>> centerColliders_;
    std::vector<Ref<Collider>> rightColliders_;
    Bounds screenBounds_;
    // The shared state of the gestures.
    float swipeSpeed_ = 0;
    float swipeTime_ = 0;
    float pixelsToUnits_ = 1;
    float pixelsPerCm_ = 1;
    float shortPushThresholdCm_ = 0;
    float unitsX_ = 1;
    float unitsY_ = 1;
    std::unique_ptr<TapRecognizer> tap_;
    std::unique_ptr<SwipeRecognizer> swipe_;
    std::unique_ptr<PanRecognizer> pan_;
    std::unique_ptr<LongPressRecognizer> longPress_;
};

}  // namespace Zelk::ToolKit
