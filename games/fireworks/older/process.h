#pragma once

// The older fireworks game: levels of a syllable each, played in one scene. Letters walk across the screen in a
// parade; the child drags the syllable's letters onto the silhouettes on the platform; then they say their names,
// jump onto the buttons, and the rockets fly and write the syllable in stars. It reports no win.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/task.h"
#include "games/fireworks/older/keeping_center.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

class GameParameters;
class LetterCenter;

class GameProcess final : public ObjectsSettings {
public:
    std::vector<Ref<SceneObject>> shadowsLettersNow;
    std::vector<int> indexesOfLetters;
    std::vector<Ref<LetterCenter>> lettersInSyllable;
    int finish = 0;

    static void Describe(Type<GameProcess>& type);

    int SyllableIndex() const { return _syllableIndex; }
    void SyllableIndex(int value) { _syllableIndex = value; }
    const Ref<GameParameters>& returnParameters() const { return _parameters; }
    Ref<PlatformParameters> CurrentPlatform() const;

    void PlaySound(const std::shared_ptr<AudioClip>& clip);
    bool ActiveHorovod() const { return true; }
    void RemoveFromHorovod(const Ref<LetterCenter>& letter);
    void BackInReserveHorovod(const Ref<LetterCenter>& letter);
    void MakeWrongInReserve(int letterID);
    bool RightInHorovod() const;
    void ReturnObjectHandInReserve(Ref<SceneObject> obj);
    bool RightInReserve() const;
    Ref<LetterCenter> RightFromReserve(int lastID) const;
    Ref<LetterCenter> ReturnFirstInSyllable() const;
    void AddInQueue();
    void RestarterInQueue();
    void LettersMix();
    void GenerateObjects();
    void ResetPartOfParameters();

    Task StartEndOfGame();
    Task StartRockets();
    Task StartStars();
    Task EndStars();

    int Level() const { return _gameIterations; }
    const std::string& Syllable() const { return _syllable; }
    int Direction() const { return _horovodDirection; }
    const std::vector<Ref<LetterCenter>>& Parade() const { return _lettersInHorovod; }
    const std::vector<Ref<LetterCenter>>& Reserve() const { return _reserveLetters; }

private:
    void Start() override;
    Task Begin();
    void FixedUpdate() override;
    Task StartActions();
    Task ScreenUpBeforeStart();
    /// Over so many physics steps, the camera's size and the rig's place go to the given ones.
    Task MoveCamera(int steps, float size, Vector2 place, bool lowerParade);
    void JoinReserve(const Ref<LetterCenter>& letter);
    void ResetPose(const Ref<LetterCenter>& letter);
    void Park(const Ref<LetterCenter>& letter);

    Ref<AudioSource> _audioComponent;
    int _gameIterations = 0;
    float _startCameraSize = 0;
    std::vector<Ref<LetterCenter>> _reserveLetters;
    std::vector<Ref<LetterCenter>> _lettersInHorovod;
    std::vector<Ref<SceneObject>> _objectsForHands;
    std::string _syllable;
    Ref<LetterCenter> _letterInQueue;
    float _distancesInHorovod = 0;
    Ref<Camera> _localCamera;
    int _horovodDirection = 0;
    Ref<GameParameters> _parameters;
    int _syllableIndex = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
