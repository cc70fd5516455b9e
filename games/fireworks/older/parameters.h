#pragma once

// The older fireworks game's settings and the pools that it builds once at the scene's start: platforms, syllables,
// right, silhouette and wrong letters, props and fireworks; and the state of one of its letters.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/task.h"
#include "games/fireworks/older/keeping_center.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

class CharactersControl;

/// One letter of the older game: its character's control, its voice, its place in the alphabet and its prop.
class LetterCenter final : public Behaviour {
public:
    Ref<CharactersControl> downComponent;
    std::shared_ptr<AudioClip> letterName;
    int letterID = -1;
    float widthOfLetter = 0;
    Ref<Transform> objectInHandContainer;
    Ref<SceneObject> objectInHand;
    bool isWrong = false;

    static void Describe(Type<LetterCenter>& type);
};

/// The older game's settings and pools.
class GameParameters final : public ObjectsSettings {
public:
    /// An entry of a pool: handed out or not, and what it holds.
    struct ObjectInUse {
        bool use = false;
        Ref<LetterCenter> letter;
        Ref<SceneObject> newObject;
    };

    std::vector<Ref<PlatformParameters>> generalLetterParams;
    std::vector<std::shared_ptr<AudioClip>> syllableSounds;
    Ref<ClipPlayer> backgroundAnimation;
    Ref<SpriteRenderer> blackScreen;
    Ref<Transform> baseContainer;
    int wrongInHorovod = 3;
    float horovodSpeed = 8;
    int gameIterations = 2;
    float baseTakeDistance = 400;
    float overTakeDistance = 600;
    /// How many stars the pool holds.
    int starsCount = 0;
    std::vector<std::shared_ptr<AudioClip>> syllableList;
    std::vector<ObjectInUse> shadowsList;
    std::vector<ObjectInUse> useList;
    std::vector<ObjectInUse> useListWrong;
    std::vector<ObjectInUse> Stars;
    std::vector<Ref<SceneObject>> ObjectsToHands;
    std::vector<Ref<SceneObject>> Fireworks;

    static void Describe(Type<GameParameters>& type);

    /// Builds everything once; the game process asks for it before it starts.
    void SetUp();
    bool IsSetUp() const { return _setUp; }

    Ref<LetterCenter> ReturnLetter(int Id, int Type);
    std::shared_ptr<AudioClip> ReturnCurrentSyllable(const std::string& name) const;
    void RevertFireworks(Ref<SceneObject> firework);
    void RevertStars();
    void RevertLetters();
    void SetObjectFromHands(Ref<Transform> prop);
    void RevertObjectsForHands();
    Ref<SceneObject> ReturnStar();
    int GetWrongIndex() const;
    void Reload(const std::string& SceneName);

    /// The letters that the syllables keep: each as often as it stands at most in one syllable, in order.
    static std::vector<std::string> LettersKept(const std::vector<std::string>& syllables);

private:
    void OnCreated() override;
    void Start() override;
    Task Prepare();
    void CreateSyllablesList();
    void CreateLettersRight();
    void CreateLettersWrong();
    void CreateObjectsToHands();
    void CreateFireworks();
    Task CreateStars();
    std::vector<ObjectInUse>* PoolOf(int Type);

    bool _setUp = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
