#pragma once

// The scene behaviours of the splash game: they turn pointer and trigger callbacks into flags that the systems read in
// the next frame, and keep the jet's width and flow.

#include <memory>

#include "app/world/hint_hand/hand_helper.h"
#include "contexts/splash_game.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"

namespace Zelk::Quorvane::Games::Splash {

/// On a letter: the finger that comes over it makes it the one that holds the hose; leaving lets the hose go.
class LiveLetterBehaviour final : public Behaviour {
public:
    bool hoseTaken = false;

    static void Describe(Type<LiveLetterBehaviour>& type) { type.Field("hoseTaken", &LiveLetterBehaviour::hoseTaken); }

    void TryTakeHose();
    bool CanTryTakeHose(SplashGameEntity& entity) const;
    void LeaveLetter();
    /// Whether the touch lies in the collider's bounds at this object's depth.
    bool IntersectTouch() const;

private:
    void Start() override;
    void Update() override;
    void OnPointerEnter() override;
    void OnPointerOver() override;
    void OnPointerExit() override { LeaveLetter(); }
    void OnPointerUpAsButton() override { LeaveLetter(); }
    SplashGameEntity* Entity() const;

    SplashGameContext* game_ = nullptr;
};

/// On a washed letter: a touch makes it react, unless it is already pleased.
class CleanedLetterBehaviour final : public Behaviour {
public:
    static void Describe(Type<CleanedLetterBehaviour>&) {}

private:
    void OnPointerDown() override { Touched(); }
    void OnPointerEnter() override { Touched(); }
    void OnPointerOver() override { Touched(); }
    void Touched();
};

/// On the trigger of a puddle or of a letter's feet: a contact marks the entity above it as triggered.
class TriggerBehaviour final : public Behaviour {
public:
    static void Describe(Type<TriggerBehaviour>&) {}

    /// The letter, also through the couple's offset parent, or else the parent.
    Ref<Transform> Parent() const;
    /// Only what is not cooling down triggers.
    bool CanBeTriggered(Collider& other) const;

private:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    SplashGameContext* game_ = nullptr;
};

/// On a puddle's trigger: remembers the letter that stepped in.
class PuddleTriggerBehaviour final : public Behaviour {
public:
    static void Describe(Type<PuddleTriggerBehaviour>&) {}

private:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    SplashGameContext* game_ = nullptr;
};

/// On a letter's foot trigger: remembers the puddle it stepped into.
class LetterInPuddleTriggerBehaviour final : public Behaviour {
public:
    static void Describe(Type<LetterInPuddleTriggerBehaviour>&) {}

    Ref<Transform> Parent() const;

private:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    SplashGameContext* game_ = nullptr;
};

/// On a barrel: a finger over it makes it rattle.
class BarrelTriggerBehaviour final : public Behaviour {
public:
    static void Describe(Type<BarrelTriggerBehaviour>&) {}

    bool IntersectTouch() const;

private:
    void Start() override;
    void OnPointerOver() override;

    SplashGameContext* game_ = nullptr;
};

/// On the jet's line: it widens while a letter is washed and its water flows along it.
class SprayBehaviour final : public Behaviour {
public:
    float widthStep = 2;
    float minWidth = 120;
    float maxWidth = 150;
    float normalModeSmooth = 4;
    float cleaningModeSmooth = 6;

    static void Describe(Type<SprayBehaviour>& type) {
        type.Field("widthStep", &SprayBehaviour::widthStep)
            .Field("minWidth", &SprayBehaviour::minWidth)
            .Field("maxWidth", &SprayBehaviour::maxWidth)
            .Field("normalModeSmooth", &SprayBehaviour::normalModeSmooth)
            .Field("cleaningModeSmooth", &SprayBehaviour::cleaningModeSmooth);
    }

    /// Moves the texture along the jet.
    void ChangeOffset();
    /// Moves the width curve's keys along the jet.
    void ChangeWidth();
    static Curve CreateCleaningAnimationCurve();

private:
    static constexpr PropertyId mainTexId = PropertyId::MainTexture();

    void Start() override;
    void Update() override;

    SplashGameContext* game_ = nullptr;
    Ref<LineRenderer> lineRenderer_;
    std::vector<Keyframe> keys_;
    std::shared_ptr<Material> material_;
    Curve cleaningAnimationCurve_;
    Curve normalAnimationCurve_;
};

/// On each drop of the splash at the jet's end: drawn over the scene.
class SprayEndBehaviour final : public Behaviour {
public:
    static void Describe(Type<SprayEndBehaviour>&) {}

private:
    void Start() override;
};

/// On the drops at the jet's end: each time they appear their clip starts at a phase of its own.
class SprayEndParticlesBehaviour final : public Behaviour {
public:
    static void Describe(Type<SprayEndParticlesBehaviour>&) {}

    void PlayAnimation();

private:
    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;
    Task PlayHoseEndAnimation();

    SplashGameContext* game_ = nullptr;
    Routine playAnimationRoutine_;
};

/// A letter, as what the hint hand shows.
class HandHelperMemberSplash final : public Behaviour, public IHandHelperMember {
public:
    /// Not asked of this game's letters.
    bool Exists() override;
    Vector3 GetCenterPosition() override;
    /// Not asked of this game's letters.
    Vector3 GetShiftToCenter() override;
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }

    static void Describe(Type<HandHelperMemberSplash>&) {}
};

/// The same letter, as where the hand rests.
class HandHelperTargetSplash final : public Behaviour, public IHandHelperTarget {
public:
    Vector2 bodyShift;

    /// Not asked of this game's letters.
    bool Exists() override;
    Ref<Transform> GetTransform() override { return transform; }
    Vector3 GetCenterPosition() override;
    Vector3 GetShiftToCenter() override { return {bodyShift.x, bodyShift.y, 0}; }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }

    static void Describe(Type<HandHelperTargetSplash>& type) {
        type.Field("bodyShift", &HandHelperTargetSplash::bodyShift);
    }
};

/// The point 150 above a letter, halfway to its offset parent for a letter of the couple.
Vector3 LetterCentre(const Ref<Transform>& letter);

/// Loads the active scene again, straight through the engine; for a scene control.
class SceneReloader final : public Behaviour {
public:
    static void Describe(Type<SceneReloader>& type) { type.Method("ReloadScene", &SceneReloader::ReloadScene); }

    void ReloadScene();
};

/// On a camera that draws a letter's mask. Nothing but the picture on the screen reads the mask, so it is drawn only in
/// a step whose picture is drawn; the camera comes before the main one, so that picture has the mask of its own step.
class MaskCameraBehaviour final : public Behaviour {
public:
    static void Describe(Type<MaskCameraBehaviour>&) {}

private:
    void LateUpdate() override;
};

}  // namespace Zelk::Quorvane::Games::Splash
