#pragma once

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/vector.h"
#include "engine/base/tracked.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class FinalCutsceneBehaviour;

/// Layout values of the elevator game that several of its parts share.
struct ElevatorsStatics {
    /// A letter's local position inside its cabin.
    static inline const Vector3 letterPosInCabin{-60, 5, -1100};
    /// The x of every floor's level position.
    static constexpr float letterFloorXPosition = 252;
    static constexpr float floorWidth = 1441;
};

/// The settings of the elevator game: the building's layout as its scene sets it, a few fixed numbers, the three
/// syllables of the game and the names of the letters' animations. The names that need no settings object are also
/// what the fireworks game and the level dance take.
class ElevatorSettings : public Tracked {
public:
    /// One floor: its height, where the cabins stop and the silhouettes stand.
    struct LetterFloor {
        float stopPosition = 0;
        std::string floorSyllable;

        static void Describe(Type<LetterFloor>& type);
    };
    /// The layout of a floor whose syllable has a given length: sizes, and each letter's offset above the floor.
    struct LetterPos {
        float letterSize = 1;
        float shadowSize = 1;
        std::vector<Vector3> letterPositions;

        static void Describe(Type<LetterPos>& type);
    };

    int countLettersInFloor = 1;
    /// Floor 0 first; its length is the number of floors.
    std::vector<LetterFloor> FloorPositionsComponents;
    /// Entry k serves the syllables of k + 2 letters.
    std::vector<LetterPos> FloorComponents;
    // Fixed: the scene does not set these.
    float heightOfElevatorCabins = 600;
    int countOfCabins = 9;
    float cameraSizeOnFloor = 730;
    float cameraPositionOFloor = 200;
    /// In floor order, upper case.
    std::vector<std::string> syllables;
    Ref<SceneObject> AnimatedDoor;
    /// One a floor, by floor number.
    std::vector<Ref<SceneObject>> AnimatedFloorDoors;
    Ref<FinalCutsceneBehaviour> finalCutscene;
    std::string animationOfDoor = "door_vxod_open";

    static void Describe(Type<ElevatorSettings>& type);

    int CurrentFloor() const { return currentFloor; }
    float cameraSizeMax() const { return _cameraSizeMax; }
    float cameraPositionMax() const { return _cameraPositionMax; }
    int countOfAnimationRunInDoor() const { return static_cast<int>(_animationsOfInDoors.size()); }

    /// The scene's syllable and the next two of its family.
    void GenerateNewSyllables();
    int GetCountLettersInFloor(int floor) const;
    int GetIdForFloor() const { return countLettersInFloor - 2; }
    int GetIdForFloor(int floor) const { return GetCountLettersInFloor(floor) - 2; }
    float GetLetterSizeByCurrentSyllable(int floor) const { return Layout(GetIdForFloor(floor)).letterSize; }
    float GetLetterSizeByCurrentSyllable() const { return Layout(GetIdForFloor()).letterSize; }
    float GetShadowSizeByCurrentSyllable(int floor) const { return Layout(GetIdForFloor(floor)).shadowSize; }
    float GetShadowSizeByCurrentSyllable() const { return Layout(GetIdForFloor()).shadowSize; }
    /// The layout entry at that index; throws outside the list.
    const LetterPos& Layout(int index) const;
    float GetPositionByCurrentFloor(int floor) const;
    /// Smaller on wider screens up to an aspect of 2.16, then fixed.
    float GetCameraSizeOnFloor() const;
    static float CameraSizeOnFloorForAspect(float aspect, float cameraSizeOnFloor = 730);
    /// The floor's syllable, heard in the voice group.
    void PlayAudioOfSyllable(int floor) const;
    void ClearLocalPrefs() {}

    static std::string ReturnAnimationURA();
    static std::string ReturnAnimationDance();
    static float ReturnLengthOfAnimationDance(const std::string& name);
    std::string ReturnAnimationRunInBuilding(int id) const;
    std::string ReturnAnimationRunInBuildingLetter(int id) const;
    static std::string ReturnAnimationLetterLookAtFloor(bool left);
    static std::string ReturnAnimationRightLetterLookAtFloor(bool left);
    static std::string ReturnAnimationLetterSayNo() { return "Letter_NO"; }
    static std::string ReturnAnimationLetterHeadBlinking() { return "HEAD_BLINKING"; }
    static std::string ReturnAnimationLetterReset() { return "LETTER_0"; }
    static std::string ReturnAnimationWaitInCabin();
    static std::string ReturnAnimationUnderTap() { return "PodPalcem"; }
    static std::string ReturnAnimationYes();

private:
    int currentFloor = 0;
    static constexpr float _cameraSizeMax = 1790;
    static constexpr float _cameraPositionMax = -600;
    std::vector<std::string> _animationsOfInDoors{"Door1_vbeg_L", "Door1_vbeg_L2", "Door1_vbeg_L3", "Door1_vbeg_R",
                                                  "Door1_vbeg_R3"};
    std::vector<std::string> _animationsOfInDoorsLetter{"Letter_vbeg_L", "Letter_vbeg_L2", "Letter_vbeg_L3",
                                                        "Letter_vbeg_R", "Letter_vbeg_R3"};
};

/// Carries a settings object in a scene for its designer; it takes itself off its object when it starts.
class ElevatorSettingsBehaviour final : public Behaviour {
public:
    ElevatorSettings settings;

    static void Describe(Type<ElevatorSettingsBehaviour>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
