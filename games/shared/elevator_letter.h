#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "games/shared/letter.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// A letter character of the elevator game as its systems drive it.
class IElevatorLetterBehaviour : public ILetter {};

/// The elevator game's letter character: it rides in cabins, waits in the hidden pool, follows the finger, and decides
/// at a press whether the child may take it and at the release where it goes. Its animation sounds share one list
/// with every other elevator letter.
class ElevatorLetterBehaviour final : public Behaviour, public IElevatorLetterBehaviour {
public:
    static void Describe(Type<ElevatorLetterBehaviour>&) {}

    float DistToFoot() const override { return 0; }
    void ReplacePosition(Vector3 pos) override { transform->SetPosition(pos); }
    void ReplaceLocalPosition(Vector3 pos) override { transform->SetLocalPosition(pos); }
    Vector3 ReturnLocalPosition() const override { return transform->LocalPosition(); }
    Vector3 ReturnPosition() const override { return transform->Position(); }
    void ReplaceScale(Vector3 scale) override { transform->SetLocalScale(scale); }
    void ReplacePositionToEntity(GameEntity* thisEntity) override;
    void DestroyObject() override { Destroy(sceneObject); }
    void CreateEntity(GameEntity* value) override;
    void ChangeParent(Ref<SceneObject> newParent, bool setDefaultTransformParams = false) override;
    Ref<Transform> ReturnParent() const override { return transform->Parent(); }
    Ref<Transform> ReturnTransform() const override { return transform; }
    void PlayAnim(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1,
                  bool isMuted = false) override;
    void PlayAnimForHead(const std::string& animName, WrapMode mode = WrapMode::Loop, float speed = 1) override;
    void StopAnim() override;
    void SoundStop() override;
    void ClaimHelmetToLetterHead(Ref<SceneObject>, const std::string&, int = -150) override {}
    int GetInstanceID() const override { return InstanceId(); }
    Vector3 GetChildObjectPosition() override;
    void SetActiveSinusoidalMovement(bool, GameEntity*) override {}
    Ref<Transform> GetRightHand() override;
    Ref<Transform> GetLeftHand() override;
    Ref<Transform> GetHand();
    std::string GetName() const override { return sceneObject->name; }
    void OnTouchUp() override { DoMouseUp(); }
    void RecalculateDistToFoot() override;
    void RotateAround(Vector3 center, Vector3 axis, float angle) override;
    Ref<SceneObject> GetSceneObject() const override { return sceneObject; }
    std::shared_ptr<Material> GetMaterial();
    Vector2 GetDeltaBodyByLetterPos() override;
    Ref<SceneObject> GetClearLetterObject() const override;
    void SetWeightOfLayerToAnimator(int layer, float weight) override;

    /// The press on the letter's collider: taken only from a cabin whose elevator can be played.
    void DoMouseDown();
    /// The end of that press: back to rest, back into the cabin, down to the floor, or a stop at the floor.
    void DoMouseUp();

    /// The sounds that elevator letters started and that may still be heard, oldest first.
    static const std::vector<std::shared_ptr<ToolKit::Sound>>& SoundsCollection() { return _soundsCollection; }
    /// Adds a sound; when three or more are kept, the oldest fades out and goes. Ended and empty entries go first.
    static void AddSoundToCollectionAndFadeFirstIfOversized(std::shared_ptr<ToolKit::Sound> sound);
    const std::shared_ptr<ToolKit::Sound>& CurrentSound() const { return _sound; }
    GameEntity* Entity() const;

private:
    void OnPointerDown() override { DoMouseDown(); }
    void OnPointerUp() override { DoMouseUp(); }

    void PlaySoundByAnimation(const std::string& name, WrapMode mode);
    void PlayOnClearLetter(const std::string& name, float speed, WrapMode mode, bool sample);
    bool LetterNearCabin() const;
    bool HasSilhouetteInFloor() const;
    GameEntity* CabinOf() const;
    static Vector3 PointerInWorld();

    Ref<GameEntity> _letter;
    Ref<GameEntity> _letterElevator;
    GameContext* _game = nullptr;
    std::shared_ptr<ToolKit::Sound> _sound;
    Vector2 _cashOfBodyShift;

    static inline std::vector<std::shared_ptr<ToolKit::Sound>> _soundsCollection;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
