#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "contexts/fwd.h"
#include "engine/animation/clip.h"
#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/engine/audio/sound.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class SinusoidalIdle;

/// A letter character as the systems of the syllable games drive it: its place, size, parent, animations and voice.
class ILetter {
public:
    virtual ~ILetter() = default;

    virtual float DistToFoot() const = 0;
    virtual void ReplacePosition(Vector3 pos) = 0;
    virtual void ReplaceLocalPosition(Vector3 pos) = 0;
    virtual Vector3 ReturnLocalPosition() const = 0;
    virtual Vector3 ReturnPosition() const = 0;
    virtual void ReplaceScale(Vector3 scale) = 0;
    virtual void ReplacePositionToEntity(GameEntity* thisEntity) = 0;
    virtual void DestroyObject() = 0;
    virtual void CreateEntity(GameEntity* value) = 0;
    /// Keeps the world placement; then, if asked, takes the parent's origin and a scale of one.
    virtual void ChangeParent(Ref<SceneObject> newParent, bool setDefaultTransformParams = false) = 0;
    virtual Ref<Transform> ReturnParent() const = 0;
    virtual Ref<Transform> ReturnTransform() const = 0;
    virtual void PlayAnim(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1,
                          bool isMuted = false) = 0;
    virtual void PlayAnimForHead(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1) = 0;
    virtual void StopAnim() = 0;
    virtual void SoundStop() = 0;
    virtual void ClaimHelmetToLetterHead(Ref<SceneObject> newObject, const std::string& parentName,
                                         int zPos = -150) = 0;
    virtual int GetInstanceID() const = 0;
    /// Where objects attach under the body.
    virtual Vector3 GetChildObjectPosition() = 0;
    virtual void SetActiveSinusoidalMovement(bool isActive, GameEntity* letter) = 0;
    virtual Ref<Transform> GetRightHand() = 0;
    virtual Ref<Transform> GetLeftHand() = 0;
    virtual std::string GetName() const = 0;
    virtual void OnTouchUp() = 0;
    virtual void RecalculateDistToFoot() = 0;
    /// `angle` in degrees a second.
    virtual void RotateAround(Vector3 center, Vector3 axis, float angle) = 0;
    virtual Ref<SceneObject> GetSceneObject() const = 0;
    /// From the centre of the body's box to the letter's pivot.
    virtual Vector2 GetDeltaBodyByLetterPos() = 0;
    virtual Ref<SceneObject> GetClearLetterObject() const = 0;
    virtual void SetWeightOfLayerToAnimator(int layer, float weight) = 0;
};

/// Removes the "(Clone)" that the engine gives a copy's name.
namespace StringExt {
inline constexpr std::string_view clonePart = "(Clone)";
std::string ReplaceCloneInValue(std::string value);
}  // namespace StringExt

/// The letter character of the rocket and fireworks games. A press on its collider marks its entity `UnderTap` and
/// `LetterMove` (or `UnderTapNonInteractive`) and grows it; the release takes that back.
class LetterBehaviour final : public Behaviour, public ILetter {
public:
    /// From the entity's scale to the pressed one.
    float scaleKof = 1.4f;
    /// The speed of the scale change on press and release.
    float scaleStep = 0.1f;

    static void Describe(Type<LetterBehaviour>& type);

    float DistToFoot() const override { return distToFoot_; }
    void ReplacePosition(Vector3 pos) override;
    void ReplaceLocalPosition(Vector3 pos) override;
    Vector3 ReturnLocalPosition() const override;
    Vector3 ReturnPosition() const override;
    void ReplaceScale(Vector3 scale) override;
    void ReplacePositionToEntity(GameEntity* thisEntity) override;
    void DestroyObject() override;
    void CreateEntity(GameEntity* value) override;
    void ChangeParent(Ref<SceneObject> newParent, bool setDefaultTransformParams = false) override;
    Ref<Transform> ReturnParent() const override;
    Ref<Transform> ReturnTransform() const override { return transform; }
    void PlayAnim(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1,
                  bool isMuted = false) override;
    /// The short form: the clip and its sound, without the voice.
    void PlayAnim(const std::string& animName, WrapMode mode);
    void PlayAnimForHead(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1) override;
    void StopAnim() override { SoundStop(); }
    void SoundStop() override;
    void ClaimHelmetToLetterHead(Ref<SceneObject> newObject, const std::string& parentName, int zPos = -150) override;
    int GetInstanceID() const override;
    Vector3 GetChildObjectPosition() override;
    void SetActiveSinusoidalMovement(bool isActive, GameEntity* letter) override;
    Ref<Transform> GetRightHand() override { return ArmHand("ARM_RIGHT_IK", 271); }
    Ref<Transform> GetLeftHand() override { return ArmHand("ARM_LEFT_IK", -271); }
    std::string GetName() const override;
    /// Not supported by this character: it throws.
    void OnTouchUp() override;
    void RecalculateDistToFoot() override {}
    void RotateAround(Vector3 center, Vector3 axis, float angle) override;
    Ref<SceneObject> GetSceneObject() const override { return sceneObject; }
    Vector2 GetDeltaBodyByLetterPos() override;
    Ref<SceneObject> GetClearLetterObject() const override;
    void SetWeightOfLayerToAnimator(int layer, float weight) override;

    /// The offset of the body's box from the body's own place, measured now.
    Vector2 GetDeltaBody(bool hasContainer = false) const;
    /// Puts the body under "Body container", placed so that the body's box is centred on the letter's origin.
    void CreateAdditionalCenterLayer();
    /// "U", "S", "V" or "N" for A to Z; empty for anything else.
    static std::string GetLetterTone(const std::string& letterName);
    /// Every voice that a letter starts joins one list; when a third joins, the oldest that still sounds fades out.
    static void AddSoundToCollectionAndFadeFirstIfOversized(std::shared_ptr<ToolKit::Sound> soundClip);
    static const std::vector<std::shared_ptr<ToolKit::Sound>>& SoundsCollection() { return _soundsCollection; }
    void RemoveLetterBehaviour();

    GameEntity* Entity() const;
    const std::shared_ptr<ToolKit::Sound>& CurrentSound() const { return _sound; }

private:
    void OnCreated() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    Task PlayWithStop(std::string animationName, WrapMode mode, float animSpeed, bool isMuted);
    Ref<SceneObject> BodyObject() const;
    Ref<Transform> ArmHand(std::string_view name, float y);

    Ref<GameEntity> _letter;
    Vector3 _currentScale = Vector3::One();
    std::shared_ptr<ToolKit::Sound> _sound;
    float _scaleUnderTap = 0;
    Ref<SinusoidalIdle> _idleComponent;
    float distToFoot_ = 0;
    Vector2 _cashOfBodyShift;
    Vector2 _cashOfBodyShiftLegs;
    Ref<Animator> _animator;

    static inline std::vector<std::shared_ptr<ToolKit::Sound>> _soundsCollection;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
