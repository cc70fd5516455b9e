#pragma once

// The behaviours with which letters hold hands: the arm settings on a letter, the stretcher and the linker on a held
// arm's solver, and the point between two bound letters.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/core/letters/live_letter_ik_manager.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// On a letter once a game first touches its arms.
class LiveLetterIKSettings final : public Behaviour {
public:
    /// A bone's rest pose.
    struct Bone {
        float length = 0;
        Vector3 position;

        static void Describe(Type<Bone>& type);
        static Bone Of(const Bone2D& bone);
    };

    Ref<CcdSolver2D> LeftHandIk;
    Ref<CcdSolver2D> RightHandIk;
    /// Each arm's rest pose, a text a bone from the palm up, saved by its first stretcher. Each arm has its own, so
    /// that neither is ever restored with the other's bones.
    std::array<std::optional<std::vector<std::string>>, 2> SerializedBones;

    static void Describe(Type<LiveLetterIKSettings>& type);

    Ref<CcdSolver2D> LeftHandIK() const { return leftHandIK; }
    Ref<CcdSolver2D> RightHandIK() const { return rightHandIK; }
    void SetLeftHandIK(Ref<CcdSolver2D> solver) { leftHandIK = std::move(solver); }
    void SetRightHandIK(Ref<CcdSolver2D> solver) { rightHandIK = std::move(solver); }

private:
    Ref<CcdSolver2D> leftHandIK;
    Ref<CcdSolver2D> rightHandIK;
};

/// While an arm is held: grows or shrinks its bones so that the hand reaches its solver's object.
class LiveLetterIKStretcher final : public Behaviour {
public:
    bool needToGrab = true;
    bool needToShorten = true;
    bool needToStretch = true;
    bool needToAlign = true;
    /// From the solver's bone up to the shoulder.
    std::vector<Ref<Bone2D>> handBones;
    /// The arm's natural reach, in world units.
    float shortenThreshold = 0;
    float defaultPalmBoneLength = 0;
    Ref<CcdSolver2D> ikEffector;
    Ref<LiveLetterIKSettings> ikSettings;
    Ref<Bone2D> palmBone;
    Ref<Bone2D> prePalmBone;
    Ref<Bone2D> shoulderBone;
    /// Of the reach circle around the shoulder; world units once initialised.
    float radius = 230;
    /// Half the width of the ring in which the arm blends between in reach and beyond.
    float tolerance = 35;

    static void Describe(Type<LiveLetterIKStretcher>& type);

    void Initialize(Ref<CcdSolver2D> effector, Ref<LiveLetterIKSettings> settings, LiveLetterHand hand, bool grab,
                    bool stretch, bool shorten, bool align);

    float ShortenLength() const;
    float DesiredLength() const;
    float FinalLength(float desiredLength) const;
    float Length(float desiredLength) const;
    bool IsIntersectSphere(float sphereRadius) const;
    bool InTransactionZone() const;
    float SmoothStretch() const;
    float SmoothIterations() const;

    static std::vector<Ref<Bone2D>> Joints(const CcdSolver2D& solver);
    void SaveBones();
    void RestoreBones();
    static void RestoreBone(Bone2D& bone, const LiveLetterIKSettings::Bone& record);

    void StretchBones(float desiredLength);
    void ShortenBones(float length);
    void ChangeIterations();
    void RotatePalm();
    void AlignHand();

private:
    void LateUpdate() override;
    float Distance() const;
    float LetterScale() const;

    LiveLetterHand hand_ = LiveLetterHand::Left;
};

/// Keeps a held hand's solver on its target.
class LiveLetterIKLinker final : public Behaviour {
public:
    Ref<SceneObject> targetSceneObject;
    Vector3 offset;

    static void Describe(Type<LiveLetterIKLinker>& type);
    void Initialize(Ref<SceneObject> target, Vector3 targetOffset);

private:
    void Update() override;
};

/// Between two bound letters, where their hands meet.
class IKBindPoint final : public Behaviour {
public:
    Ref<Transform> leftHand;
    Ref<Transform> rightHand;
    Vector3 offset;

    static void Describe(Type<IKBindPoint>& type);
    void Initialize(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Vector3 pointOffset);
    Vector3 IkPositionWith(Vector3 pointOffset) const;

private:
    void Update() override;
};

/// For authoring: copies the hands' pose of the older controls onto the present ones.
class IK_HandPositions final : public Behaviour {
public:
    static void Describe(Type<IK_HandPositions>& type);
    void ResetPositions();
};

/// For authoring: gives the letters below a holder the arms of the given hand meshes.
class IK_SetIKHandsToLetters final : public Behaviour {
public:
    Ref<SceneObject> rightHandMesh;
    Ref<SceneObject> leftHandMesh;
    Ref<SceneObject> oldLettersHolder;

    static void Describe(Type<IK_SetIKHandsToLetters>& type);
    void makeHands();
    static void SwapClone(Ref<SceneObject> letter, Ref<SceneObject> newObject);
};

/// Shows two letters holding hands; Space lets go and K binds them again.
class LiveLetterIKExample final : public Behaviour {
public:
    Ref<SceneObject> leftLetter;
    Ref<SceneObject> rightLetter;
    bool binded = false;

    static void Describe(Type<LiveLetterIKExample>& type);
    void Bind();
    void Unbind();

private:
    void Start() override;
    void Update() override;
};

}  // namespace Zelk::Quorvane
