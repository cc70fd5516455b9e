#pragma once

// The scene side of the hint hand: the hand, its size, the services that make it and the picture of a member, and the
// members and targets of the phonics, hide-and-seek, character boxes and swim-and-catch games.

#include <string>
#include <vector>

#include "app/world/hint_hand/hand_helper.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class ClipPlayer;
}

namespace Zelk::Quorvane {

/// What the hand shows a child to do where it points.
enum class HandGesture {
    /// It presses and lets go, and rings spread from under its finger.
    Tap,
    /// It presses and, keeping its finger down, strokes to and fro, for a game in which a finger is held and moved.
    HoldAndMove,
};

/// The hand's own behaviour, on the object made from its template.
class HandHelperBehaviour final : public Behaviour, public IHandHelperBehaviour {
public:
    /// Half the width of a stroke, and the seconds of one to and fro, at the hand's base size.
    static constexpr float kStrokeReach = 70;
    static constexpr float kStrokeSeconds = 1;

    HandGesture gesture = HandGesture::Tap;

    void ShowHand() override;
    void HideHand(bool quickAnim) override;
    Ref<Transform> GetTransform() override { return transform; }

private:
    void Start() override { InitComponents(); }
    void LateUpdate() override;
    void InitComponents();

    Ref<ClipPlayer> _thisAnimation;
    std::vector<Ref<ParticleSystem>> _pSystems;
    /// While it strokes: seconds since it began, and where it last put itself and how far off its place that was,
    /// since the hint's systems put it in its place each frame only while it keeps to its target.
    bool _stroking = false;
    float _strokeTime = 0;
    Vector3 _strokeWritten;
    float _strokeOffset = 0;
};

/// Keeps the hand's size on the screen as the camera zooms: its scale is `baseHandScale` at `baseCameraSize`. The hand
/// hangs below and to the right of its fingertip; where that would take it past the bottom or the right of the view,
/// it is turned over to hang above or to the left, so that it is seen whole wherever it points.
class HandHelperSyncScale final : public Behaviour {
public:
    float baseCameraSize = 768;
    float baseHandScale = 0.4f;

    static void Describe(Type<HandHelperSyncScale>& type);
    void SyncSize();

private:
    void OnCreated() override;
    void Update() override { SyncSize(); }
    /// How far the hand's picture reaches below and to the right of the fingertip at scale 1, as it rests once shown.
    void MeasureReach();

    Ref<Camera> _mainCamera;
    Ref<Transform> _thisTransform;
    bool _measured = false;
    Vector2 _reach;
    /// The hand's own parts, as made from its template; any other child is something that it carries.
    std::vector<Transform*> _ownParts;
};

/// Makes the hand from "Hand Helper ECS" and bakes pictures of the phonics letters.
class HelperInitService : public IHelperInitService {
public:
    Ref<IHandHelperBehaviour> InstantiateHandHelper() override;
    void AddSyncWthCamBehaviour(Ref<IHandHelperBehaviour> helperBehaviour) override;
    std::pair<Ref<SceneObject>, std::shared_ptr<Material>> ReturnPreparedCopyOfMember(
        Ref<IHandHelperMember> origin) override;
    /// The camera size at which the hand has its base scale: the banner's while one shows, where the variant asks so.
    float GetTargetCameraSize() const;

protected:
    /// How the variants differ.
    struct Variant {
        bool resetAnimator = true;
        /// Below the member's visual object; empty: nothing is measured.
        std::string body = "LETTER_PERS/MESHES_FINAL/BODY";
        /// Whether the body is turned upright, for good, before it is measured.
        bool uprightBody = false;
        bool quietRig = true;
        bool shiftVertices = true;
        float cameraSize = 768;
        float handScale = 0.4f;
        /// Whether the hand's base camera size is the banner's while one shows, as the game's camera then is.
        bool bannerCameraSize = false;
        HandGesture gesture = HandGesture::Tap;
    };
    explicit HelperInitService(Variant variant) : variant_(std::move(variant)) {}

public:
    HelperInitService() = default;

private:
    std::string _pathToHand = "Hand Helper ECS";
    Variant variant_;
};

/// For games whose hand only points and carries nothing: the copy of a member is an empty object, off to the side,
/// with a plain material.
class PointingHelperInitService : public HelperInitService {
public:
    PointingHelperInitService() = default;
    std::pair<Ref<SceneObject>, std::shared_ptr<Material>> ReturnPreparedCopyOfMember(
        Ref<IHandHelperMember> origin) override;

protected:
    explicit PointingHelperInitService(Variant variant) : HelperInitService(std::move(variant)) {}
};

/// The elevator letters: their body lies right below the visual object.
class HelperInitServiceElevator final : public HelperInitService {
public:
    HelperInitServiceElevator()
        : HelperInitService(Variant{.resetAnimator = false, .body = "MESHES_FINAL/BODY", .quietRig = false}) {}
};

/// The rockets' letters, whose body is turned upright before it is measured.
class HelperInitServiceSpace final : public HelperInitService {
public:
    HelperInitServiceSpace()
        : HelperInitService(Variant{.resetAnimator = false, .uprightBody = true, .quietRig = false}) {}
};

/// The hide-and-seek characters: nothing is measured or shifted, and the hand is larger.
class HelperInitServiceHideAndSeek final : public HelperInitService {
public:
    HelperInitServiceHideAndSeek()
        : HelperInitService(Variant{.resetAnimator = false,
                                    .body = {},
                                    .quietRig = false,
                                    .shiftVertices = false,
                                    .cameraSize = 2500,
                                    .handScale = 2}) {}
};

/// What the members have in common: they answer `Exists` until their object is destroyed.
class HandHelperMemberBase : public Behaviour, public IHandHelperMember {
public:
    bool Exists() override { return _exists; }
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

protected:
    void OnDestroyed() override { _exists = false; }

    bool _exists = true;
};

/// A member whose centre is measured once on its body and then moves with the body.
class HandHelperMemberWithBody : public HandHelperMemberBase {
public:
    Vector3 GetCenterPosition() override;

protected:
    virtual Ref<Transform> FindBody() = 0;

private:
    void CreateCashInfoBody();

    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// A letter of the fireworks game.
class HandHelperMemberPhonics final : public HandHelperMemberWithBody {
public:
    Ref<Transform> GetTransform() override;

private:
    Ref<Transform> FindBody() override;
};

/// A letter of the elevator game.
class HandHelperMemberPhonicsElev final : public HandHelperMemberWithBody {
public:
    Ref<Transform> GetTransform() override;

private:
    Ref<Transform> FindBody() override;
};

/// A letter of the rocket game, whose centre is a marker that turns with its body.
class HandHelperMemberPhonicsSpace final : public HandHelperMemberBase {
public:
    Vector3 GetCenterPosition() override;
    Ref<Transform> GetTransform() override;

private:
    Ref<Transform> _innerPivot;
};

/// A character of the hide-and-seek game.
class HandHelperMemberHideAndSeek : public HandHelperMemberWithBody {
public:
    Ref<Transform> GetTransform() override;
    Vector3 GetEulerAngles() override { return GetTransform()->EulerAngles(); }

private:
    Ref<Transform> FindBody() override { return GetTransform(); }
};

/// A character of the swim-and-catch game.
class HandHelperMemberSwimCatch final : public HandHelperMemberHideAndSeek {
public:
    Vector3 GetShiftToCenter() override { return {}; }
};

/// A place where a member belongs: the hand goes to its body, shifted as its own pivot lies from the body's centre.
class HandHelperTargetBase : public Behaviour, public IHandHelperTarget {
public:
    bool Exists() override { return _exists; }
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override;
    Vector3 GetShiftToCenter() override { return {_bodyShift.x, _bodyShift.y, 0}; }
    /// Those of the body, so only after `GetCenterPosition`.
    Vector3 GetEulerAngles() override;

protected:
    virtual Ref<Transform> Body() = 0;
    void OnDestroyed() override { _exists = false; }

private:
    void GetBodyObject();

    bool _exists = true;
    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

/// A silhouette of the phonics games, whose body is its first child.
class HandHelperTargetPhonics final : public HandHelperTargetBase {
    Ref<Transform> Body() override;
};

/// A place of the hide-and-seek game, its own body.
class HandHelperTargetHideAndSeek final : public HandHelperTargetBase {
    Ref<Transform> Body() override { return transform; }
};

/// A place of the character boxes and swim-and-catch games: its body is its first child, or itself when it has none,
/// and the hand goes to the body's own position.
class HandHelperTarget final : public Behaviour, public IHandHelperTarget {
public:
    bool Exists() override { return _exists; }
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override;
    /// The body's position less the middle of its box, on all three axes, measured anew each time.
    Vector3 GetShiftToCenter() override;
    Vector3 GetEulerAngles() override;

private:
    void OnDestroyed() override { _exists = false; }
    Ref<Transform> Body();

    bool _exists = true;
    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

}  // namespace Zelk::Quorvane
