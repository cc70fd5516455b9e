/*
 * Answers the elevator game's questions about its building, its syllables and its letters'
 * animations. A floor number leads to a syllable, and the syllable's length less two picks the
 * layout entry with the sizes, so the syllables must be in place before a layout is asked for.
 * Several animation names are drawn at random at each call, so a caller that needs the same name
 * again, for instance to look up the length of a dance, has to keep it.
 */
#include "games/shared/elevator_settings.h"

#include <stdexcept>

#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/syllables_factory.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr float kWidestFramedAspect = 2.16f;
constexpr float kSizeOnWidest = 588;
constexpr float kSizeFactor = 1.6f;

struct Dance {
    const char* name;
    float seconds;
};
constexpr Dance kDances[] = {{"LETTER_dance_1", 1.333f}, {"LETTER_dance_2", 2.167f}, {"LETTER_dance_3", 2.5f},
                             {"LETTER_dance_4", 1.83f},  {"LETTER_dance_5", 1.267f}, {"LETTER_dance_6", 1.333f},
                             {"LETTER_dance_7", 1.333f}, {"LETTER_dance_8", 1.0f},   {"LETTER_dance_9", 1.1f},
                             {"LETTER_dance_10", 1.3f}};
constexpr float kOtherDance = 2;

}  // namespace

void ElevatorSettings::LetterFloor::Describe(Type<LetterFloor>& type) {
    type.Field("stopPosition", &LetterFloor::stopPosition).Field("floorSyllable", &LetterFloor::floorSyllable);
}

void ElevatorSettings::LetterPos::Describe(Type<LetterPos>& type) {
    type.Field("letterSize", &LetterPos::letterSize)
        .Field("shadowSize", &LetterPos::shadowSize)
        .Field("letterPositions", &LetterPos::letterPositions);
}

void ElevatorSettings::Describe(Type<ElevatorSettings>& type) {
    type.Field("countLettersInFloor", &ElevatorSettings::countLettersInFloor)
        .Field("FloorPositionsComponents", &ElevatorSettings::FloorPositionsComponents)
        .Field("FloorComponents", &ElevatorSettings::FloorComponents)
        .Field("syllables", &ElevatorSettings::syllables)
        .Field("AnimatedDoor", &ElevatorSettings::AnimatedDoor)
        .Field("AnimatedFloorDoors", &ElevatorSettings::AnimatedFloorDoors)
        .Field("finalCutscene", &ElevatorSettings::finalCutscene);
}

void ElevatorSettings::GenerateNewSyllables() {
    syllables = SyllablesFactory::GetSyllableList(3);
    // Follows floor 0 only; it is what the size getters without a floor argument work from. Other
    // floors need the overloads that take a floor.
    countLettersInFloor = static_cast<int>(syllables.at(0).size());
}

// A floor outside the list throws; a negative one does too, since the cast makes it a huge index.
int ElevatorSettings::GetCountLettersInFloor(int floor) const {
    return static_cast<int>(syllables.at(static_cast<std::size_t>(floor)).size());
}

// The index is the letter count less 2, so a syllable of one letter gives -1 and throws. The
// message adds the 2 back: index 3 is reported as 5 letters.
const ElevatorSettings::LetterPos& ElevatorSettings::Layout(int index) const {
    if (index < 0 || index >= static_cast<int>(FloorComponents.size()))
        throw std::out_of_range("The elevator has no layout for syllables of " + std::to_string(index + 2) +
                                " letters");
    return FloorComponents[static_cast<std::size_t>(index)];
}

float ElevatorSettings::GetPositionByCurrentFloor(int floor) const {
    return FloorPositionsComponents.at(static_cast<std::size_t>(floor)).stopPosition;
}

float ElevatorSettings::CameraSizeOnFloorForAspect(float aspect, float cameraSizeOnFloor) {
    // Up to the limit, size times aspect stays at 730 * 1.6 = 1168 for the default size: 876 at
    // 4:3 and 657 at 16:9. Beyond it the size passed in no longer counts.
    return aspect > kWidestFramedAspect ? kSizeOnWidest : cameraSizeOnFloor * kSizeFactor / aspect;
}

float ElevatorSettings::GetCameraSizeOnFloor() const {
    const Ref<Camera> camera = Camera::Main();
    return CameraSizeOnFloorForAspect(camera ? camera->Aspect() : 4.f / 3, cameraSizeOnFloor);
}

void ElevatorSettings::PlayAudioOfSyllable(int floor) const {
    const auto clip = SyllablesFactory::GetAudioClipBySyllable(syllables.at(static_cast<std::size_t>(floor)));
    if (!clip) return;
    Older::Audio::PlaySound(clip, 1, 1, false, false, {}, Older::Audio::GroupName_Voice);
}

std::string ElevatorSettings::ReturnAnimationURA() {
    return Random::Range(0, 2) == 0 ? "Letter_URA_1" : "Letter_URA_2";
}

// The upper bound of Range is exclusive, so this gives 1 to 10, the same ten names that kDances
// has lengths for. A new dance needs both places changed.
std::string ElevatorSettings::ReturnAnimationDance() { return "LETTER_dance_" + std::to_string(Random::Range(1, 11)); }

float ElevatorSettings::ReturnLengthOfAnimationDance(const std::string& name) {
    for (const Dance& dance : kDances) {
        if (name == dance.name) return dance.seconds;
    }
    return kOtherDance;
}

// Valid ids run from 0 to countOfAnimationRunInDoor() - 1. The door and letter lists are paired by
// index, so pass the same id to both: 3 gives "Door1_vbeg_R" and "Letter_vbeg_R".
std::string ElevatorSettings::ReturnAnimationRunInBuilding(int id) const {
    return _animationsOfInDoors.at(static_cast<std::size_t>(id));
}

std::string ElevatorSettings::ReturnAnimationRunInBuildingLetter(int id) const {
    return _animationsOfInDoorsLetter.at(static_cast<std::size_t>(id));
}

std::string ElevatorSettings::ReturnAnimationLetterLookAtFloor(bool left) {
    return "Letter_look" + std::to_string(Random::Range(1, 3)) + "_" + (left ? "L" : "R");
}

// Draws its own look number, so the result need not match a look returned earlier:
// "Letter_look1_L" may be followed by "Letter_look2_L_YES".
std::string ElevatorSettings::ReturnAnimationRightLetterLookAtFloor(bool left) {
    return ReturnAnimationLetterLookAtFloor(left) + "_YES";
}

// Gives 1 to 4, exactly the names that GetRightVolumeByAnimation plays at 0.1.
std::string ElevatorSettings::ReturnAnimationWaitInCabin() {
    return "Letter_waiting_" + std::to_string(Random::Range(1, 5));
}

std::string ElevatorSettings::ReturnAnimationYes() { return Random::Range(0, 2) == 0 ? "Letter_YES" : "Letter_YES_2"; }

void ElevatorSettingsBehaviour::Describe(Type<ElevatorSettingsBehaviour>& type) {
    type.Field("settings", &ElevatorSettingsBehaviour::settings);
}

// Destroys the component and not its scene object. The settings are a member held by value, so
// they go with it.
void ElevatorSettingsBehaviour::Start() { Destroy(Ref<ElevatorSettingsBehaviour>(this)); }

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
