#pragma once

// The behaviours of the bubbles game's scene objects.

#include <memory>
#include <string>
#include <vector>

#include "app/world/features/animation_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/bubbles/interfaces.h"

namespace Engine {
class Animator;
class MeshRenderer;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Bubbles {

/// Drives the animators of its object and those below by parameters. It counts as playing until one rests in
/// "IDLE_0".
class BubbleAnimatorBehaviour final : public Behaviour, public IBubbleAnimator {
public:
    std::vector<Ref<Animator>> animators;

    bool IsAnimationPlay() const override;
    void SetTrigger(const std::string& name) override;
    /// With `uncheck` the bool drops back to false three frames later.
    void SetBool(const std::string& name, bool value, bool uncheck) override;
    void SetInt(const std::string& name, int value) override;

private:
    void OnCreated() override;
    Task Uncheck(Ref<Animator> animator, std::string name);
};

/// Starts animations by trigger and reads the animators' states when asked, so that a new object reports its state in
/// its first frame. The bursts use it.
class AnimatorBehaviourWithCheckOnGet final : public Behaviour, public IAnimator {
public:
    bool IsAnimationPlay() const override;
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) override;
    void StartAnimation(const std::string&, WrapMode, int, float) override {}
    void ResetAnimations() override {}
    void Stop() override;

private:
    void OnCreated() override;
    std::vector<Ref<Animator>> animators_;
};

/// Says a letter after a delay, on an object of its own that goes when it has spoken.
class BubbleDelayedSound final : public Behaviour {
public:
    static void SayLetter(float delay, std::string letter);

private:
    Task AsyncSayLetter(float delay, std::string letter);
};

/// The end of the bubble phase for syllables, words and numbers: the win two seconds later.
class FinishGameAfterFirstPhase final : public Behaviour, public IGameEndWithCutscene {
public:
    bool IsDrawingStarted() const override { return false; }
    bool IsCutsceneStarted() const override { return false; }
    bool IsFinished() const override { return false; }
    float DrawingProgress() const override { return 0; }
    void Perform() override;

private:
    Task Finish();
};

/// The bucket's object: the letter it shows, in the letter's colour.
class BucketBehaviour final : public Behaviour, public IBucket {
public:
    void ActivateBucket() override;
    void SetActiveLetter(const std::string& letter) override;
    void SetLetterScale(Vector3 scale) override;
    void FillBucket(int) override {}
    void SetColor(Color color) override;

private:
    void OnCreated() override;
    Ref<Transform> letter_;
};

/// A layer of the bucket's paint, which follows the traced share of the letter: "PAINT1" sinks, "PAINT2_SCALE" thins.
class BucketPaintChildController final : public Behaviour {
public:
    float progress = 0;
    bool setPos = false;

    static void Describe(Type<BucketPaintChildController>& type);

private:
    void LateUpdate() override;
};

/// A drop's object. Its own jump is there for objects that want one; the game moves drops through their entities.
class BlobBehaviour final : public Behaviour, public IBlob {
public:
    float Gravity = 5000;
    float storeTime = 0;
    float deltaYVedro = 250;

    static void Describe(Type<BlobBehaviour>& type);
    void Jump(Vector3 targetPosition) override;
    Vector3 GetTargetBlobPosition() const override { return target_; }

private:
    Task Fly();

    Vector3 target_;
    Vector3 start_;
    float vx_ = 0, vy1_ = 0, t1_ = 0, t_ = 0;
    bool flying_ = false;
};

/// The big letter of the game's start: it gives its object the intro clip and an animator.
class StartLetterBehaviour final : public Behaviour, public IStartLetter {
public:
    void DisableWhiteBorderInLetter() override {}

private:
    void OnCreated() override;
};

/// Grows its object, says the letter of its name, shrinks it, and again, for as long as it lives.
class DecreaseAlphaAfterStartBehaviour final : public Behaviour, public IDecreaseAlphaAfterStart {
public:
    Ref<Renderer> renderer;
    float maxSize = 1;
    float growFactor = 2;
    float waitTime = 1.5f;

    static void Describe(Type<DecreaseAlphaAfterStartBehaviour>& type);

private:
    void OnCreated() override;
    Task Scale();
};

/// The cloud: it stirs on its first child, with its sound, from its start on.
class CloudBehaviour final : public Behaviour, public ICloud {
private:
    void Start() override;
};

/// What the letters of the bubbles, balloons and the cloud share.
template <class Interface>
class TappableLetterBehaviour : public Behaviour, public Interface {
public:
    bool tapped = false;
    bool GetTapState() const override { return tapped; }
    void DisableWhiteBorderInLetter() override {}
};

class LetterFromBubbleBehaviour final : public TappableLetterBehaviour<IBubbleLetter> {};
class BalloonLetterBehaviour final : public TappableLetterBehaviour<IBallooonLetter> {};
class LetterFromCloudBehaviour final : public TappableLetterBehaviour<ILetterFromCloud> {};

class BubbleExplosionBehaviour final : public Behaviour, public IBubbleExplosion {};

class DrawBodyBehaviour final : public Behaviour, public IDrawBody {};

/// The game's own touch handler: tapped from a press on its object until the release.
class BubbleInputTapHandlerBehaviour final : public Behaviour, public IInputTapHandler {
public:
    bool Tapped() const override { return tapped_; }
    void SetTapped(bool value) override { tapped_ = value; }
    void OnPointerDown() override { tapped_ = true; }
    void OnPointerUp() override { tapped_ = false; }

private:
    bool tapped_ = false;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
