#pragma once

// The scene objects' side of the platforms game: the three kinds of platform, the letter, the carriage, the sky, the
// hint hand's members of balloons and flying platforms, the finale's sweets, and the animation states' behaviours.

#include <memory>
#include <string>
#include <vector>

#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/platforms/interfaces.h"

namespace Zelk::Quorvane::Games::Platforms::Behaviours {

/// What the three platforms share: a tap area, a child that holds the letter and one that marks the landing height.
class PlatformBase : public Behaviour, public IPlatform {
public:
    void SetLetter(const std::string& letter, BundleName bundle) override;
    std::string GetPlatformLetter() const override { return targetLetter; }

protected:
    struct Look {
        const char* container;
        Vector3 position;
        Vector3 scale;
    };
    explicit PlatformBase(Look look) : look_(look) {}
    void OnCreated() override;
    /// The top of the box of all renderers below the platform, less the landing mark's height.
    float TopAboveCenter() const;

    std::string targetLetter;
    Ref<Transform> container;
    Ref<Transform> letterCenter;

private:
    Look look_;
};

/// A jelly cube: the letter stands on its top.
class PlatformCubeBehaviour final : public PlatformBase {
public:
    PlatformCubeBehaviour() : PlatformBase({"Center", {0, 0, -10}, {0.5f, 0.5f, 1}}) {}
    Vector3 GetUpDotOffset() override { return {0, TopAboveCenter(), -10}; }
};

/// A round balloon: the letter stands 220 above its centre mark.
class PlatformBalloonBehaviour final : public PlatformBase {
public:
    PlatformBalloonBehaviour() : PlatformBase({"BODY_BALLOON", {-25, 250, -10}, {0.5f, 0.5f, 1}}) {}
    Vector3 GetUpDotOffset() override;
};

/// A flying saucer: the letter's foot sinks 25 below its top.
class FlyingPlatformBehaviour final : public PlatformBase {
public:
    FlyingPlatformBehaviour() : PlatformBase({"BOARD", {0, 0, -10}, {0.4f, 0.4f, 1}}) {}
    Vector3 GetUpDotOffset() override { return {0, TopAboveCenter() - 25, 0}; }
};

/// The letter character: it takes the game's animator controller and knows how high its hand is.
class PlatformCharacterBehaviour final : public Behaviour, public IPlatformCharacter {
public:
    Vector3 GetOffsetToFoot() override;
    LetterHandPosition HandPosition() const override { return handPosition_; }

    /// By the right hand's height above the origin.
    static LetterHandPosition HandPositionFor(float height);

private:
    void OnCreated() override;

    LetterHandPosition handPosition_ = LetterHandPosition::TopMiddle;
};

/// The carriage: it idles until the letter has landed beside it, then takes the letter aboard and plays its timeline.
class CarriageBehaviour final : public Behaviour, public ICarriageBehaviour {
public:
    void StartCutscene(Ref<Transform> letter) override;

private:
    void Start() override;
    Task StartCutsceneWithDelay(Ref<Transform> letter);
};

/// Scrolls its renderer's main texture while it moves: by 0.5 and 0.15 a second, wrapping within ±1.
class MaterialMoverBehaviour final : public Behaviour, public IMaterialMover {
public:
    float xSpeed = -0.5f;
    float ySpeed = -0.15f;

    static void Describe(Type<MaterialMoverBehaviour>& type);
    void StartMove() override { _moveWithoutTarget = true; }
    void StopMove() override { _moveWithoutTarget = false; }
    bool Moving() const { return _moveWithoutTarget; }

private:
    void Start() override;
    void Update() override;

    bool _moveWithoutTarget = false;
    Ref<Renderer> _renderer;
};

/// A balloon or flying platform that the hand may show: its body is its "Center" child.
class PlatformHandHelperMember : public HandHelperMemberBase {
public:
    Vector3 GetCenterPosition() override;
    Vector3 GetShiftToCenter() override;
    Ref<Transform> GetTransform() override;

private:
    void CreateCashInfoBody();

    Ref<Transform> _bodyCash;
    Vector2 _bodyShift;
};

class BalloonPlatformHandHelperMember final : public PlatformHandHelperMember {};
class FlyingPlatformHandHelperMember final : public PlatformHandHelperMember {};

/// A sweet or cloud of the finale: it rises, drifts, bursts when touched and is gone after ten seconds.
class PlatformsFireworkBehaviour final : public Behaviour {
public:
    std::string AnimationName;
    /// Rise per sixtieth of a second, and the scale of the drift per frame.
    float Speed = 0;
    std::string ExplosionSoundName = "FireworkExplosion";

    static void Describe(Type<PlatformsFireworkBehaviour>& type);
    float Direction() const { return direction; }
    void Explosion();

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnPointerDown() override { Explosion(); }
    Task DestroyAfterDelay();

    float direction = 0;
};

/// On the carriage's animation states: its start on entering, its flight in a loop on leaving.
class StartCarriageAnimation final : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

/// Lifts the animated object by 10 a step while its state lasts.
class PlatformCutsceneMover final : public StateBehaviour {
public:
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace Zelk::Quorvane::Games::Platforms::Behaviours

namespace Zelk::Quorvane::Games::Platforms::AnimatorStateScripts {

/// Clears the named triggers when its state is entered.
class ResetState final : public StateBehaviour {
public:
    std::vector<std::string> _statesToReset;

    static void Describe(Type<ResetState>& type) { type.Field("_statesToReset", &ResetState::_statesToReset); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace Zelk::Quorvane::Games::Platforms::AnimatorStateScripts
