/*
 * Runs the closing scene of a level as a chain of flags on the level, camera and letter entities.
 * StartCutscene clears held letters and gives the camera a glide and a zoom; the camera's arrival
 * raises StartFinalLetterAnimation, and the letters in the buttons then perform in turn. As each
 * one's animation timeout goes, the letter is marked Jumped, and once the whole syllable is marked
 * FinishedCutscene is raised, which starts the lamps and the zoom out. FinishedFireworks finally
 * sends the letters to the pool.
 */
#include "games/fireworks/cutscene.h"

#include <algorithm>
#include <cmath>

#include "app/core/sound/phonics_voice_system.h"
#include "app/world/features/screen_size_feature.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "games/fireworks/interfaces.h"
#include "games/fireworks/settings.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/scene_parts.h"
#include "games/shared/sounds.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;
using C = CutsceneMatcher;

// Speeds here are in units per sixtieth of a second: 13 means 780 units a second.
// CutsceneStartSystem replaces this one when the glide begins.
constexpr float kCameraSpeed = 13;
// The zoom's starting speed, 180 units of camera size a second; a real glide replaces it with one
// matched to the glide's length.
constexpr float kZoomSpeed = 3;

// Joins the level's syllable into one string, so the entries "m" and "a" give "ma". A null level
// or one without a syllable gives an empty string.
std::string WordOf(const LevelsEntity* level) {
    std::string word;
    if (level && level->hasLevelSyllable())
        for (const std::string& letter : level->levelSyllable().value) word += letter;
    return word;
}

// Counts entries, not characters, since the callers compare it with a number of letter entities.
// It is 0 for a null level or one without a syllable.
std::size_t SyllableLength(const LevelsEntity* level) {
    return level && level->hasLevelSyllable() ? level->levelSyllable().value.size() : 0;
}

float MainCameraSize() {
    const Ref<Camera> main = Camera::Main();
    return main ? main->orthographicSize : 0;
}

// Sets up the one entity through which the other systems here steer the camera. The camera is
// looked up at construction and once more at Initialize, in case it did not exist yet. If there is
// still none, the entity is left bare, without the Camera flag or a position.
class InitCameraSystem final : public IInitializeSystem {
public:
    explicit InitCameraSystem(CutsceneContext& cutscene) : _cutscene(cutscene), _camera(Camera::Main()) {}
    void Initialize() override {
        if (!_camera) _camera = Camera::Main();
        CutsceneEntity* entity = _cutscene.CreateEntity();
        if (!_camera) return;
        _camera->orthographicSize = BannerCameraSize(_camera->orthographicSize);
        const Vector3 local = _camera->transform->LocalPosition();
        // The camera keeps its x, while y and z are set to known values; the entity's Position
        // below has to repeat the same numbers.
        _camera->transform->SetLocalPosition({local.x, 0, static_cast<float>(Statics::cameraZOffset)});
        const Ref<Transform> rigObject = _camera->transform->Parent();
        // The behaviour is looked for on the camera's parent first and then on the camera itself.
        // A camera without a parent goes straight to the second place.
        Ref<CameraBehaviour> rig =
            rigObject ? rigObject->sceneObject->GetComponent<CameraBehaviour>() : Ref<CameraBehaviour>();
        if (!rig) rig = _camera->sceneObject->GetComponent<CameraBehaviour>();
        entity->isCamera(true);
        entity->AddPosition({local.x, 0, static_cast<float>(Statics::cameraZOffset)});
        if (rig) entity->AddCameraBehaviour(Ref<ICamera>(rig.Get()));
        entity->AddSpeed(kCameraSpeed);
        // The fraction is dropped, so a size of 768.6 is stored as 768. This is the number the
        // zoom counts from, not the camera's own orthographicSize.
        entity->AddCameraSize(std::trunc(rig ? rig->GetCameraSize() : _camera->orthographicSize));
        entity->isFireworksMainCamera(true);
        entity->AddCameraScaleSpeed(kZoomSpeed);
    }

private:
    CutsceneContext& _cutscene;
    Ref<Camera> _camera;
};

// A letter still held when the cutscene starts would hang under the finger, so it loses its tap
// and goes to the pool, where AddLetterInPool destroys its entity.
class RemoveActiveLettersOnStartCutsceneSystem final : public ReactiveSystem<LevelsEntity> {
public:
    RemoveActiveLettersOnStartCutsceneSystem(LevelsContext& levels, CutsceneContext&, GameContext& game)
        : ReactiveSystem(levels, L::StartCutscene.Added()), _held(game.GetGroup(AllOf(M::Letter, M::UnderTap))) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        for (GameEntity* letter : _held.GetEntities()) {
            letter->isUnderTap(false);
            letter->isGoToPool(true);
        }
    }

    Group<GameEntity> _held;
};

// Starts the glide. The entity's MoveToValue and Speed bring the camera into the group of
// MoveCameraToFireworksSystem, which does the moving.
class CutsceneStartSystem final : public ReactiveSystem<LevelsEntity> {
public:
    CutsceneStartSystem(LevelsContext& levels, CutsceneContext& cutscene, GameContext& game)
        : ReactiveSystem(levels, L::StartCutscene.Added()), _cutscene(cutscene), _game(game) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        if (CutsceneEntity* camera = _cutscene.cameraEntity()) {
            camera->isMovable(true);
            // The glide is measured from y = 0, so the position is put back there before the
            // target is set.
            camera->ReplacePosition({0, 0, static_cast<float>(Statics::cameraZOffset)});
            const GameEntity* station = _game.GetEntityWithFireworkId(0);
            // A station that is absent or has no distance counts as standing at 0.
            const float bottom = station && station->hasDistToFirework() ? station->distToFirework().value : 0;
            const float d = GlideDistance(bottom, MainCameraSize());
            camera->ReplaceMoveToValue(0, std::abs(d), static_cast<float>(Statics::cameraZOffset));
            // The speed is applied sixty times a second, so a glide lasts about one second
            // whatever its length. With a station at 2400 and a camera size of 768, d is 1632 -
            // 870 = 762, the target y is 762 and the speed 12.7, or 762 a second. If the gap is
            // under 870, d and the speed are negative and the glide ends on its first pass.
            camera->ReplaceSpeed(d / 60);
        }
        if (GameEntity* sound = _game.backgroundSoundEntity()) sound->isPlayingSound(false);
    }

    CutsceneContext& _cutscene;
    GameContext& _game;
};

// Zooms in by 200 and matches the zoom's pace to the glide, so that both end together. It reads
// the target and speed that CutsceneStartSystem writes for the same StartCutscene.
class AddCameraScaleToValueAfterStartCutsceneSystem final : public ReactiveSystem<LevelsEntity> {
public:
    AddCameraScaleToValueAfterStartCutsceneSystem(LevelsContext& levels, CutsceneContext& cutscene)
        : ReactiveSystem(levels, L::StartCutscene.Added()), _cutscene(cutscene) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        CutsceneEntity* camera = _cutscene.cameraEntity();
        // A zoom that is already pending keeps its target; CameraScaleToSize is added here, not
        // replaced.
        if (!camera || !camera->hasCameraScaleSpeed() || camera->hasCameraScaleToSize()) return;
        const float target = MainCameraSize() - 200;
        camera->AddCameraScaleToSize(target);
        const float dist =
            camera->hasMoveToValue() && camera->hasPosition()
                ? (Vector2(camera->moveToValue().x, camera->moveToValue().y) - camera->position().value.XY())
                      .Magnitude()
                : 0;
        const float speed = camera->hasSpeed() ? camera->speed().value : 0;
        const float size = camera->hasCameraSize() ? camera->cameraSize().value : MainCameraSize();
        // Without a glide the zoom keeps its speed.
        if (dist > 0 && speed > 0) camera->ReplaceCameraScaleSpeed(std::abs(size - target) / (dist / speed));
    }

    CutsceneContext& _cutscene;
};

// Zooms out by 400 from the view as it is when the cutscene finishes. The Delay keeps the camera
// out of ChangeCameraOrthographicSizeSystem's group, so the letters' jump is seen before the view
// widens. The speed is the one the zoom in left behind.
class AddCameraScaleToValueAfterFinishCutsceneSystem final : public ReactiveSystem<LevelsEntity> {
public:
    AddCameraScaleToValueAfterFinishCutsceneSystem(LevelsContext& levels, CutsceneContext& cutscene)
        : ReactiveSystem(levels, L::FinishedCutscene.Added()), _cutscene(cutscene) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        CutsceneEntity* camera = _cutscene.cameraEntity();
        if (!camera || camera->hasCameraScaleToSize()) return;
        camera->AddCameraScaleToSize(MainCameraSize() + 400);
        camera->ReplaceDelay(2.5f);
    }

    CutsceneContext& _cutscene;
};

// Raises the camera along y alone until it passes its target, then hands over to the letters by
// raising StartFinalLetterAnimation.
class MoveCameraToFireworksSystem final : public IExecuteSystem {
public:
    MoveCameraToFireworksSystem(CutsceneContext& cutscene, LevelsContext& levels)
        : _levels(levels), _group(cutscene.GetGroup(AllOf(C::Camera, C::MoveToValue, C::Speed))) {}
    void Execute() override {
        for (CutsceneEntity* camera : _group.GetEntities()) {
            Vector3 at = camera->hasPosition() ? camera->position().value : Vector3();
            const float speed = camera->speed().value;
            // Scaling by the frame time makes the rise independent of the frame rate: at a speed
            // of 12.7 a frame of 1/30 second moves the camera by 25.4, one of 1/60 by 12.7.
            at.y += speed * Time::Delta() * 60;
            camera->ReplacePosition(at);
            // A station so near the view's edge that there is nowhere to rise to is arrived at at once.
            if (at.y > camera->moveToValue().y || speed <= 0) {
                if (LevelsEntity* level = _levels.currentLevelEntity()) level->isStartFinalLetterAnimation(true);
                camera->isMovable(false);
                // Without MoveToValue the camera leaves the group, so the arrival is signalled
                // once.
                camera->RemoveMoveToValue();
            }
        }
    }

private:
    LevelsContext& _levels;
    Group<CutsceneEntity> _group;
};

// Moves the entity's camera size towards its target in either direction and passes each new size
// to the camera behaviour. A camera that carries a Delay waits.
class ChangeCameraOrthographicSizeSystem final : public IExecuteSystem {
public:
    explicit ChangeCameraOrthographicSizeSystem(CutsceneContext& cutscene)
        : _group(cutscene.GetGroup(
              AllOf(C::Camera, C::CameraScaleToSize, C::CameraScaleSpeed, C::CameraSize).NoneOf(C::Delay))) {}
    void Execute() override {
        for (CutsceneEntity* camera : _group.GetEntities()) {
            const float size = camera->cameraSize().value;
            const float target = camera->cameraScaleToSize().value;
            const float speed = camera->cameraScaleSpeed().value;
            // Within two steps of the target the zoom counts as done and the size stays where it
            // is: at a speed of 3.33 that is anything closer than about 6.67. Removing the target
            // is also what lets a later zoom be requested.
            if (std::abs(size - target) <= 2 * speed) {
                camera->RemoveCameraScaleToSize();
                return;
            }
            // The step is capped at the distance left, so a long frame can't carry the size past
            // the target. From 768 to 568 at 3.33, a frame of 1/30 second gives 761.33.
            const float step = std::min(std::abs(target - size), speed * Time::Delta() * 60);
            const float next = size + (target > size ? step : -step);
            camera->ReplaceCameraSize(next);
            if (camera->hasCameraBehaviour() && camera->cameraBehaviour().value)
                camera->cameraBehaviour().value->SetCameraScale(next);
        }
    }

private:
    Group<CutsceneEntity> _group;
};

// Has the letters in the buttons introduce themselves from left to right of the word, each
// starting later by its index times letterAnimDelay. The sound comes from one of three cases: a
// muted word is silent, a word with its own recording is played letter by letter, and otherwise
// each letter sounds its own name.
class AddFinalLetterAnimationSystem final : public ReactiveSystem<LevelsEntity> {
public:
    AddFinalLetterAnimationSystem(LevelsContext& levels, GameContext& game, const AnimationService& animations)
        : ReactiveSystem(levels, L::StartFinalLetterAnimation.Added()),
          _levels(levels),
          _animations(animations),
          _letters(game.GetGroup(AllOf(M::Letter, M::LetterInButton, M::Position, M::Name).NoneOf(M::Disabled))) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        std::vector<GameEntity*> letters = _letters.GetEntities();
        // Letters without an index count as 0 and, the sort being stable, keep their order among
        // themselves.
        std::ranges::stable_sort(letters, {},
                                 [](const GameEntity* l) { return l->hasIndexNumber() ? l->indexNumber().value : 0; });
        const std::string word = WordOf(level);
        Log::Info("catch ---------------- fireworks");
        const bool muted = MutedWordsList::Contains(word);
        const bool voiced = PhonicsVoiceSystem::ContainsWordVoice(word);
        for (GameEntity* letter : letters) {
            const int index = letter->hasIndexNumber() ? letter->indexNumber().value : 0;
            const float t = static_cast<float>(index) * Statics::letterAnimDelay;
            if (letter->hasAnimationQueue()) _animations.LetterDanceBySilhouette(letter->animationQueue().value);
            letter->ReplaceAnimationStart(Statics::letterLastAnimName, 1, WrapMode::Once);
            // The removal of this timeout is what AddJumpedComponent waits for, so without it the
            // cutscene would not move on to the jump.
            letter->ReplaceAnimationTimeout(t);
            if (voiced && !muted) {
                if (const Ref<SoundsBehaviour> sounds = SoundsBehaviour::Instance())
                    sounds->PlayLetterByWord(word, index, t);
            } else if (!muted) {
                letter->ReplaceRepeatSoundWithDelay(letter->name().value, t, false, false);
                if (!letter->hasSoundDelay()) letter->AddSoundDelay(t);
                letter->isPlayingSound(true);
            }
        }
        // Stays set until StartJumpToButtonSystem clears it.
        if (level) level->isDontAnimateButtons(true);
    }

    LevelsContext& _levels;
    const AnimationService& _animations;
    Group<GameEntity> _letters;
};

// Marks a letter as done when its animation timeout is removed and its AnimationStart is gone too.
// Letters already marked are passed over, because the jump gives them a new timeout whose removal
// leads back here.
class AddJumpedComponent final : public ReactiveSystem<GameEntity> {
public:
    AddJumpedComponent(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::AnimationTimeout.Removed()), _levels(levels) {}

private:
    bool Filter(GameEntity* e) override {
        return e->isLetterInButton() && e->hasName() && !e->hasAnimationStart() && !e->isJumped();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        // Animation timeouts also end at other moments of the level; they count only once the
        // final animation has begun.
        if (!level || !level->isStartFinalLetterAnimation()) return;
        for (GameEntity* letter : entities) letter->isJumped(true);
    }

    LevelsContext& _levels;
};

// Waits for the whole syllable and then starts the common jump and closes the cutscene. The count
// comes from the group, not from the entities just changed: with three letters the first two marks
// return here with 1 and 2, and the third goes on.
class StartJumpToButtonSystem final : public ReactiveSystem<GameEntity> {
public:
    StartJumpToButtonSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : ReactiveSystem(game, M::Jumped.Added()),
          _game(game),
          _levels(levels),
          _animations(animations),
          _jumped(game.GetGroup(AllOf(M::Letter, M::Jumped).NoneOf(M::Disabled, M::MoveToValue))) {}

private:
    bool Filter(GameEntity* e) override { return !e->isCutsceneBeforeGameEntity(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || static_cast<std::size_t>(_jumped.Count()) < SyllableLength(level)) return;
        for (GameEntity* letter : _jumped.GetEntities()) {
            letter->ReplaceAnimationTimeout(1.5f);
            letter->ReplaceDelay(2.25f);
            // While Timeout is on a letter, StartJumpToButtonMovingSystem leaves it alone, so the
            // crouch of the animation comes before the flight.
            letter->ReplaceTimeout(1.8f);
            if (letter->hasAnimationQueue()) _animations.Jump(letter->animationQueue().value);
        }
        // The jump's sound and the word's sound sit on two different entities, because an entity
        // holds one RepeatSoundWithDelay and a second request would overwrite the first.
        if (GameEntity* screen = _game.screenEntity()) Request(screen, "grouping_jump", 1.5f, true);
        // Setting this flag sets off the zoom out and the lamps.
        level->isFinishedCutscene(true);
        level->isDontAnimateButtons(false);
        level->ReplaceDelay(3);
        level->isGoToPoolOfActiveLetters(true);
        if (GameEntity* defaults = _game.defaultValuesEntity()) Request(defaults, WordOf(level), 2, false);
    }

    static void Request(GameEntity* entity, const std::string& name, float delay, bool upperLayer) {
        entity->ReplaceRepeatSoundWithDelay(name, delay, false, upperLayer);
        entity->ReplaceSoundDelay(delay);
        entity->isPlayingSound(true);
    }

    GameContext& _game;
    LevelsContext& _levels;
    const AnimationService& _animations;
    Group<GameEntity> _jumped;
};

// Sends the letters along their curve together: nothing happens until as many as the syllable has
// are marked and free of Timeout.
class StartJumpToButtonMovingSystem final : public IExecuteSystem {
public:
    StartJumpToButtonMovingSystem(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _group(game.GetGroup(AllOf(M::Letter, M::Jumped).NoneOf(M::Disabled, M::BezierMove, M::Timeout))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || static_cast<std::size_t>(_group.Count()) < SyllableLength(level) || _group.Count() == 0) return;
        for (GameEntity* letter : _group.GetEntities()) {
            const Vector3 at = letter->hasPosition() ? letter->position().value : Vector3();
            letter->ReplaceMoveToPosition(at + Vector3(0, Statics::finalJumpLetterOffset, 0));
            letter->ReplaceBezierStartPosition(at);
            // The flag takes the letter out of this group, so the path isn't started afresh on the
            // next frame while the move is under way.
            letter->isBezierMove(true);
            letter->ReplaceBezierMoveOffset({0, 250, 0});
            // The travelled distance is zeroed so that the letter starts at the beginning of the
            // curve, even after an earlier move.
            letter->ReplaceBezierMovePassedDistance(0);
            letter->ReplaceSpeed(180);
        }
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Answers a request to send the round dance's letters to the pool; those in buttons stay for the
// show.
class ActiveLettersGoToPoolBeforeCutceneSystem final : public IExecuteSystem {
public:
    ActiveLettersGoToPoolBeforeCutceneSystem(LevelsContext& levels, GameContext& game)
        : _levels(levels), _letters(game.GetGroup(AllOf(M::Letter).NoneOf(M::LetterInButton, M::GoToPool))) {}
    void Execute() override {
        LevelsEntity* level = _levels.currentLevelEntity();
        // The level's Delay holds the request back only while FinishedCutscene is unset.
        // StartJumpToButtonSystem sets both, so its request goes through without waiting for the
        // delay.
        if (!level || !level->isGoToPoolOfActiveLetters() || (level->hasDelay() && !level->isFinishedCutscene()))
            return;
        // Cleared first, so one request is answered once.
        level->isGoToPoolOfActiveLetters(false);
        for (GameEntity* letter : _letters.GetEntities()) letter->isGoToPool(true);
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _letters;
};

// Unlike the system above, this one takes the letters in the buttons as well, as nothing needs
// them after the fireworks.
class LettersGoToPoolAfterFinishedCutceneSystem final : public ReactiveSystem<LevelsEntity> {
public:
    LettersGoToPoolAfterFinishedCutceneSystem(LevelsContext& levels, GameContext& game)
        : ReactiveSystem(levels, L::FinishedFireworks.Added()), _letters(game.GetGroup(AllOf(M::Letter))) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        for (GameEntity* letter : _letters.GetEntities()) letter->isGoToPool(true);
    }

    Group<GameEntity> _letters;
};

// Lights the lamps of the station whose firework id equals the level's id. Without such a station,
// or without its buttons, nothing is lit.
class StartButtonLightsSystem final : public ReactiveSystem<LevelsEntity> {
public:
    StartButtonLightsSystem(LevelsContext& levels, GameContext& game)
        : ReactiveSystem(levels, L::FinishedCutscene.Added()), _levels(levels), _game(game) {}

private:
    void React(const std::vector<LevelsEntity*>&) override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || !level->hasLevelId()) return;
        const GameEntity* station = _game.GetEntityWithFireworkId(level->levelId().value);
        if (!station || !station->hasButtonsLinks()) return;
        float delay = 0;
        for (const Ref<IFireworkButton>& button : station->buttonsLinks().value) {
            if (button) button->StartLights(delay);
            // The delays add up, so the lamps come on one after another at uneven intervals: draws
            // of 0.05 and 0.1 start three lamps at 0, 0.05 and 0.15. An empty slot still adds its
            // share.
            delay += Random::Range(0.02f, 0.15f);
        }
    }

    LevelsContext& _levels;
    GameContext& _game;
};

}  // namespace

FireworksCutsceneFeature::FireworksCutsceneFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                                                   const AnimationService& animationService) {
    Add<InitCameraSystem>(cutscene);
    Add<RemoveActiveLettersOnStartCutsceneSystem>(levels, cutscene, game);
    Add<CutsceneStartSystem>(levels, cutscene, game);
    // Has to follow CutsceneStartSystem: without that system's target and speed the zoom can't be
    // fitted to the glide.
    Add<AddCameraScaleToValueAfterStartCutsceneSystem>(levels, cutscene);
    Add<AddCameraScaleToValueAfterFinishCutsceneSystem>(levels, cutscene);
    Add<MoveCameraToFireworksSystem>(cutscene, levels);
    Add<ChangeCameraOrthographicSizeSystem>(cutscene);
    Add<AddFinalLetterAnimationSystem>(levels, game, animationService);
    Add<AddJumpedComponent>(game, levels);
    Add<StartJumpToButtonSystem>(game, levels, animationService);
    // Has to follow StartJumpToButtonSystem. Once the last letter is marked Jumped, and until that
    // system adds the Timeouts, the letters already fit this system's group and would fly off
    // early.
    Add<StartJumpToButtonMovingSystem>(game, levels);
    Add<ActiveLettersGoToPoolBeforeCutceneSystem>(levels, game);
    Add<LettersGoToPoolAfterFinishedCutceneSystem>(levels, game);
    Add<StartButtonLightsSystem>(levels, game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
