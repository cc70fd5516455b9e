/*
 * Declares the tables as members of KeepingCenter and the equipping operations in ObjectsSettings,
 * which derives from it so that it can turn letter names into ids and voices itself. The tables
 * are linked by position: a letter id indexes the alphabet, and ReturnAnimationName turns an
 * Animations value into an entry of AnimationsNames.
 */
#pragma once

// The older fireworks game's fixed tables (alphabet, resource paths, platforms, animation names) and the operations
// that equip a letter object as a walking letter or as a silhouette.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "games/shared/play_with_sound.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class PlatformParameters;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

/// The animations of an older letter, by what they are for.
enum class Animations {
    // Values also travel as plain ints and are cast back in ReturnAnimationName, so a new one
    // needs a case there.
    LeftRun = 0,
    RightRun = 1,
    Zero = 2,
    DanceOnFloor = 3,
    RandomLeftRun = 4,
    RandomRightRun = 5,
    Touch = 6,
    Head_Good = 7,
    Head_Bad = 8,
    Denial = 9,
    Jump = 10,
    Jump_button = 11,
    Its_me = 12,
};

/// The older game's tables and their look-ups.
class KeepingCenter : public Behaviour {
public:
    KeepingCenter();

    // Compared with object names exactly; LetterToShadow deactivates each match.
    std::vector<std::string> hideInLetterShadow{"HEAD_CONTROL", "RUKA_R_CONTROL", "RUKA_L_CONTROL", "NOGA_R_CONTROL",
                                                "NOGA_L_CONTROL"};
    // Kept apart from the alphabet itself: the range checks on ids use the list's size, so
    // changing this number does not widen them.
    int currentAlphabetLength = 26;
    std::vector<std::string> pathToSounds{"Sounds/en/"};
    // Ordered by size, entry i being the platform for i + 2 letters; ReturnListOfPlatforms keeps
    // this order.
    std::vector<std::string> namesOfPlatforms{"Objects for 2 letters", "Objects for 3 letters", "Objects for 4 letters",
                                              "Objects for 5 letters"};
    // Filled by the constructor in a fixed order that ReturnAnimationName relies on.
    std::vector<std::string> AnimationsNames;

    const std::vector<std::string>& ReturnAlphabet() const { return _englishAlphabet; }
    int SetLetterIndex(const std::string& letterName) const;
    std::string ReturnPathToLetter(int letterID) const;
    std::string ReturnPathToLetter(const std::string& letterName) const;
    /// The letter's name voice, a copy of its own.
    std::shared_ptr<AudioClip> ReturnLetterAudio(int letterID) const;
    Ref<SceneObject> ReturnObjectsForHands(Ref<Transform> container) const;
    Ref<SceneObject> ReturnObjectsFireworks(int ID, Ref<Transform> container) const;
    static std::string PathToStarPrefab() { return "Prefabs/Star"; }
    // Valid ids for ReturnObjectsFireworks run from 0 to this count minus 1, with four paths 0 to
    // 3.
    int GameCountByFireworks() const { return static_cast<int>(_pathToFireworks.size()); }
    std::vector<Ref<PlatformParameters>> ReturnListOfPlatforms(Ref<Transform> container) const;
    std::string ReturnAnimationName(Animations anim) const;
    std::string ReturnAnimationName(int anim) const;

    int GetAlpabetLength() const { return currentAlphabetLength; }
    const std::vector<std::string>& GetShadowToLetters() const { return hideInLetterShadow; }
    PlayWithSound& GetAudioController() { return getAudio; }

private:
    PlayWithSound getAudio;
    std::vector<std::string> _englishAlphabet;
    std::vector<std::string> _pathToObjectsHands{"Prefabs/FLAG_CONTROL", "Prefabs/SCREW1_CONTROL",
                                                 "Prefabs/SCREW2_CONTROL"};
    std::vector<std::string> _pathToFireworks{"Prefabs/Fireworks base 1", "Prefabs/Fireworks base 2",
                                              "Prefabs/Fireworks base 3", "Prefabs/Fireworks base 4"};
    // Needs its closing slash, as the letter is appended directly.
    std::string _pathToLetters = "Prefabs/Characters.Letters/";
};

/// Equips letter objects: a walking letter with its character's control, or a silhouette.
class ObjectsSettings : public KeepingCenter {
public:
    // Width at scale 1; LetterSetting multiplies it by the letter's own x scale.
    static constexpr float _letterWidth = 800;
    static constexpr float _letterSpeed = 30;

    void LetterSetting(Ref<SceneObject> letter, const std::string& letterName, float endScale, float startScale,
                       bool wrong);
    void LetterEdit(Ref<SceneObject> letter, float endScale, float startScale);
    void LetterObjectSetting(Ref<SceneObject> letter, Ref<Transform> parent, float localScale);
    // Id 15 is P, counting from A as 0; it gets an offset of 40 along x, other letters none.
    static Vector3 LetterPositionExeptions(int letterID) { return letterID == 15 ? Vector3(40, 0, 0) : Vector3(); }
    void LetterToShadow(Ref<SceneObject> letter, Vector3 localPosition, const std::string& letterName,
                        float localScale);
    void LetterShadowEdit(Ref<SceneObject> letter, Vector3 localPosition, float localScale);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
