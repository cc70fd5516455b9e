#pragma once

// The scene behaviours of the character boxes game.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "engine/tween/ease.h"
#include "games/boxes/interfaces.h"

namespace Engine {
class BoxCollider;
}

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// A letter's transform replacer, whose world position is the middle of the letter's body.
class TransformReplacerBehaviourBoxes final : public TransformReplacerBehaviour {
public:
    Vector3 GetWorldPosition() const override;
    Vector3 Shift() const { return shift; }

private:
    void OnCreated() override;

    Ref<Transform> transformBody;
    Vector3 shift;
};

/// The background overlay: its material's alpha rises while it is shown and falls once it is hidden.
class BackgroundBehaviour final : public Behaviour, public IBackground {
public:
    float hideSpeed = 1;

    static void Describe(Type<BackgroundBehaviour>& type);
    float currentAlpha() const;
    void ShowBackground(bool state) override { _show = state; }

private:
    void OnCreated() override;
    void Update() override;

    bool _show = true;
    std::shared_ptr<Material> _mat;
};

/// Copies the background's alpha, scaled, into its own material.
class BackgroundBehaviourSync final : public Behaviour {
public:
    Ref<BackgroundBehaviour> Target;
    float Multiplier = 1;

    static void Describe(Type<BackgroundBehaviourSync>& type);

private:
    void OnCreated() override;
    void Update() override;

    std::shared_ptr<Material> material;
};

/// The scene's player of one-shot sounds by their paths, made on first use.
class SoundBehaviour final : public Behaviour {
public:
    static Ref<SoundBehaviour> Instance();
    void PlayOneShot(const std::string& soundPath);
    void PlaySound(const std::shared_ptr<AudioClip>& audioClip);

private:
    static inline Ref<SoundBehaviour> instance;
    Ref<AudioSource> audioSource;
};

/// A box, which fades away at the end; the shadow under its lid fades when it throws out its parts.
class BoxBehaviour final : public Behaviour, public IBox {
public:
    static constexpr float kFadeSpeed = 4.7999997f;

    void StartHide(Ref<Transform> box) override;
    void StartHideCapShadow(Ref<Transform> box) override;
    void TurnOffHideMainMats() override {}
    Ref<::Engine::SceneObject> SceneObject() override { return sceneObject; }
    float Speed() const;
    float Alpha() const { return alpha; }
    bool Hiding() const { return hideState; }

private:
    void Update() override;
    void OnDestroyed() override;

    bool hideState = false;
    bool hideCapState = false;
    std::shared_ptr<Material> matBox;
    std::shared_ptr<Material> matCap;
    std::shared_ptr<Material> matShadow;
    std::shared_ptr<Material> matPattern;
    std::shared_ptr<Material> capShadow;
    float alpha = 1;
    bool alphaFinished = false;
};

/// Where a character stands while the game runs and where it ends, and its final animation.
class CharacterPlayerInfo final : public Behaviour {
public:
    Vector3 startPosition;
    Vector3 startScale{1, 1, 1};
    Vector3 finalPosition;
    Vector3 finalScale{1, 1, 1};
    std::shared_ptr<AnimationClip> finalAnimation;

    static void Describe(Type<CharacterPlayerInfo>& type);
};

/// On a copy of a character's part: the place on the character where it belongs.
class DetailLinkToTargetInfo final : public Behaviour {
public:
    Ref<Transform> target;

    static void Describe(Type<DetailLinkToTargetInfo>& type);
};

/// The container of a character's parts. Unpacking leaves a silhouette of each listed part on the body and a hidden,
/// draggable copy of it in the container, and hides the part itself; the parts are shown again at the end.
class DetailsStoring final : public Behaviour {
public:
    /// The body of the character, and the names of its parts that the child puts together.
    Ref<Transform> body;
    std::vector<std::string> _detaliNames;
    /// Where each copy waits in the container, in the order of the names.
    std::vector<Vector3> _detaliPos;
    Color color{0.55f, 0.62f, 0.75f, 0.55f};

    static void Describe(Type<DetailsStoring>& type);
    void UnPack();
    void EnablePackagedObjects();
    /// The factor by which a part's touch area grows: small parts get more.
    static float ColliderFactor(Vector2 size);
    /// The part alone, upright and at its own size, drawn into a new texture as large as it is in world units.
    static std::shared_ptr<RenderTexture> rendGOInTex(Ref<Transform> t);

private:
    Task AwaitMover(Ref<::Engine::SceneObject> copy);

    std::vector<Ref<Renderer>> _disabledDetails;
};

/// A part of the character that flies out of a box in an arc and grows on the way.
class DetailBehaviour final : public Behaviour, public IDetail {
public:
    static constexpr float speed = 0.05f;
    static constexpr Vector3 _shiftCurve{0, 500, 0};

    void StartFall(Vector3 start, Vector3 endScale) override;
    Vector3 CurrentPosition() const override { return _currentPosition; }
    Vector3 CurrentScale() const override { return _currentScale; }
    Vector3 TargetPosition() const override { return _targetPosition; }
    Ref<::Engine::SceneObject> GetTargetDetail() override;
    bool Flying() const { return _active; }

private:
    void OnCreated() override;
    void Update() override;

    bool _active = false;
    float t = 0;
    Vector3 _startPos;
    Vector3 _targetPosition;
    Vector3 _targetScale{1, 1, 1};
    Vector3 _currentPosition;
    Vector3 _currentScale;
};

/// The word's character: its placement, its parts and its final animation.
class CharacterBehaviour final : public Behaviour, public ICharacter {
public:
    Vector3 GetStartPosition() override;
    Vector3 GetStartScale() override;
    Vector3 GetFinalPosition() override;
    Vector3 GetFinalScale() override;
    void UnpackCharacter() override;
    void PackageCharacter() override;
    void SetActive(bool value) override { sceneObject->SetActive(value); }
    Ref<Transform> DetailsContainer() override;
    int GroupsCount() override;
    std::vector<Ref<::Engine::SceneObject>> GetDetailsByGroup(int group) override;
    std::string GetFinalAnimName() override;
    void StartFinalAnimation(float timeout) override;
    int GetFinalAnimCount() override { return 1; }

private:
    void OnCreated() override;
    Task StartAnimationWithTimeout(float timeout);

    Ref<CharacterPlayerInfo> _playerInfo;
    Ref<DetailsStoring> _detailsStoring;
};

/// The green pulse of a silhouette or of a part's place while the matching item is held.
class HighlightingBehaviour final : public Behaviour, public IHighlighting {
public:
    static constexpr Color lightGreen{0, 0.84f, 0.04f, 0.5019608f};
    static constexpr Color darkGreen{0.05f, 0.4f, 0.05f, 0.5921569f};

    void StartHighlight() override;
    void StopHighlight() override;
    bool Active() const { return active; }
    Color CurrentColor() const;

private:
    void OnCreated() override;
    void Update() override;

    bool active = false;
    std::shared_ptr<Material> material;
    Color mainColor;
    float time = 0;
    float enterInHighlighting = 0;
};

/// A letter's touch area, shifted into view while the letter peeks in at an edge.
class HideAndSeekCharacter final : public Behaviour, public IHideAndSeekCharacter {
public:
    float shiftByAnimation = 500;

    static void Describe(Type<HideAndSeekCharacter>& type);
    void BeginActivity(int type) override;
    void EndActivity() override;

private:
    void OnCreated() override;

    Ref<BoxCollider> boxCollider;
    Vector3 savedBoxColliderPosition;
};

/// A letter for the hint hand: its visual root is its first child, and its body lies below that.
class HandHelperMember final : public HandHelperMemberWithBody {
public:
    Ref<Transform> GetTransform() override;
    /// How far the body's middle lies from the body's pivot, in x and y; measured once.
    Vector3 GetShiftToCenter() override;

private:
    Ref<Transform> FindBody() override;

    std::optional<Vector3> shift_;
};

/// Widens the view once on screens narrower than 2.1 : 1, so that the boxes, the letters and the character fit.
class CameraResizer final : public Behaviour {
public:
    /// The factor by which the view grows, less one.
    static float Factor(float aspect, bool phonics);

private:
    void OnCreated() override;
};

/// Moves and zooms the camera smoothly each time its object is enabled.
class CameraActiveResizer final : public Behaviour {
public:
    Vector3 targetPosition;
    float targetOrthograficSize = 768;
    float resizeDuration = 1;
    Ease scaleEasingType = Ease::InOutSine;
    Ease moveEasingType = Ease::InOutSine;

    static void Describe(Type<CameraActiveResizer>& type);

private:
    void OnEnabled() override;
};

/// Prepares one box when it starts, for looking at the box template.
class PreparerTest final : public Behaviour {
public:
    Ref<::Engine::SceneObject> test;
    int color = 0;
    int letters = 1;

    static void Describe(Type<PreparerTest>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
