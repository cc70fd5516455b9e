/*
 * Takes the elevator game from a filled floor to the next one, and through the closing replay
 * after the last. The systems don't call each other: they pass marks and timers on the floor,
 * camera, letter and shaft entities, and a group that leaves out Delay acts once that wait is
 * gone. A letter's new floor link starts the jumps, the floor's Delay leads to the cheer, and the
 * camera's own Delay to its move. After the last floor the replay goes down to floor 0. The
 * feature constructors at the end set the running order, which some of these marks rely on.
 */
#include "games/elevator/floors.h"

#include <algorithm>
#include <cmath>

#include "app/core/sound/phonics_voice_system.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "games/elevator/helpers.h"
#include "games/shared/animation.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/levels.h"
#include "games/shared/play_with_sound.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sounds.h"
#include "games/shared/timing.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// Turns a speed per frame into one per second: a move gains speed * Delta * 60 each frame, so its
// length doesn't depend on the frame rate.
constexpr float kFramesPerSecond = 60;
// 0.005 * 60 = 0.3 a second, so the whole move takes about 3.3 s.
constexpr float kNextFloorSpeed = 0.005f;
// 0.6 a second, about 1.67 s. After the 0.5 wait in PlaySyllablesInOrderSystem the move ends at
// about 2.17, just before the next floor's turn at 2.2; a slower value would let that turn cut the
// move short.
constexpr float kReplaySpeed = 0.01f;
// 0.18 a second, about 5.6 s in all.
constexpr float kOverviewSpeed = 0.003f;

// The camera value is an offset from the floor: 2 on a floor at y 10 gives 12. Both components are
// read unchecked, so the level must have them.
float FloorHeight(const LevelsEntity* level) {
    return level->cameraPositionUnderLevel().value + level->elevatorLevelPosition().position.y;
}

// Matches on Elevator alone, so a disabled shaft is changed too.
void SetForEveryElevator(GameContext& game, const std::function<void(GameEntity*)>& change) {
    for (GameEntity* elevator : game.GetEntities(M::Elevator)) change(elevator);
}

// A full floor and the next one ---------------------------------------------------------------------------------------

struct CheckEndOfRoundElevatorGameSystem final : ReactiveSystem<GameEntity> {
    // Wakes when an entity loses EmptySilhouette. Which one it was doesn't matter, only whether an
    // empty one that isn't Disabled is left, so Filter lets everything through.
    CheckEndOfRoundElevatorGameSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::EmptySilhouette.Removed()),
          levels(levels),
          empty(game.GetGroup(AllOf(M::EmptySilhouette).NoneOf(M::Disabled))) {}
    bool Filter(GameEntity*) override { return true; }
    void React(const std::vector<GameEntity*>&) override {
        if (empty.Count() > 0) return;
        LevelsEntity* level = levels.currentLevelEntity();
        if (!level) return;
        // Wakes ElevatorSwitchLevelSystem, which accepts the mark only while the floor is still
        // current.
        level->isLevelFinished(true);
        // A floor has a single Delay, and StartJumpOnFloorInOrderSystem writes it too; the later
        // write decides when the cheer may start.
        level->ReplaceDelay(1);
    }
    LevelsContext& levels;
    Group<GameEntity> empty;
};

// Aims the camera at the next floor. The move needn't start at once: CameraMoveSystem leaves out a
// camera with a Delay, which gives the letters time to jump and cheer.
struct ElevatorSwitchLevelSystem final : ReactiveSystem<LevelsEntity> {
    ElevatorSwitchLevelSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(levels, L::LevelFinished.Added()), game(game), levels(levels) {}
    bool Filter(LevelsEntity* level) override { return level->isLevelFinished() && level->isCurrentLevel(); }
    void React(const std::vector<LevelsEntity*>& finished) override {
        for (LevelsEntity* level : finished) {
            // The last floor has no link, so the camera gets no new target here; the replay moves
            // it instead.
            if (!level->hasNextLevelLink()) continue;
            const LevelsEntity* next = levels.GetEntityWithLevelId(level->nextLevelLink().id);
            GameEntity* camera = game.elevatorCameraEntity();
            if (!next || !camera) continue;
            // Drops the start point of a move under way, so that CameraMoveSystem takes the
            // camera's present size and height as the new start, with t at 0.
            if (camera->hasElevatorCameraMoveResources()) camera->RemoveElevatorCameraMoveResources();
            camera->ReplaceElevatorCameraMoveSettings(next->cameraLevelSize().value, FloorHeight(next),
                                                      kNextFloorSpeed);
        }
    }
    GameContext& game;
    LevelsContext& levels;
};

// Starts the jumps once the current floor is full. Any new LevelLink wakes it, so it counts that
// floor's letters afresh instead of looking at the entity that woke it. With 3 letters the jumps
// are due at 0.5, 1.5 and 2.5, the cheer at 3.8 and the camera at 5.5.
struct StartJumpOnFloorInOrderSystem final : ReactiveSystem<GameEntity> {
    StartJumpOnFloorInOrderSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : ReactiveSystem(game, M::LevelLink.Added()), game(game), levels(levels), animations(animations) {}
    bool Filter(GameEntity*) override { return true; }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = levels.currentLevelEntity();
        if (!level) return;
        const std::vector<GameEntity*> letters = LettersOfFloor(game, level->levelId().value);
        if (letters.size() < level->levelSyllable().value.size()) return;
        // Once a floor: the cheer is asked for when its last letter lands.
        if (level->isLevelNeedPlaySyllable() || level->isLevelCompleted()) return;
        for (std::size_t k = 0; k < letters.size(); ++k) {
            GameEntity* letter = letters[k];
            const float d = 0.5f + static_cast<float>(k);
            letter->ReplaceAnimationDelay(d);
            letter->ReplaceAnimationTimeout(d);
            if (letter->hasAnimationQueue()) {
                animations.StopBoolAnim(letter->animationQueue().value);
                animations.LetterReactionGood(letter->animationQueue().value);
            }
            letter->ReplaceAnimationStart(ElevatorSettings::ReturnAnimationURA(), 1, WrapMode::Once);
            // SayNameLetterWhenPlayAnimationSystem voices a letter with this mark when its
            // AnimationStart is removed, then clears the mark.
            letter->isLetterPlayAnimationSound(true);
            // Keeps the letter out of the candidates of ElevatorAnimationBackgroundSystem.
            letter->isDisabledForBackgroundAnimation(true);
        }
        const auto n = static_cast<float>(letters.size());
        level->isLevelNeedPlaySyllable(true);
        // The last jump is due at n - 0.5, so it has 1.3 to itself before the cheer.
        level->ReplaceDelay(n + 0.8f);
        GameEntity* camera = game.elevatorCameraEntity();
        if (level->hasNextLevelLink()) {
            if (camera) {
                // Holds back both CameraMoveSystem and StartMoveElevatorsAfterNewFloorSystem, as
                // each waits for the camera's Delay to go.
                camera->ReplaceDelay(n + 2.5f);
                camera->isElevatorAfterPauseStart(true);
            }
        } else {
            // The last floor has its own cheer at n + 0.8, so the replay begins one floor below
            // it. This relies on ids that go up by one.
            if (LevelsEntity* before = levels.GetEntityWithLevelId(level->levelId().value - 1)) {
                before->isOrderPlaySyllablesOfLevels(true);
                before->ReplaceDelay(n + 2);
            }
            // With no empty silhouette left, StartMoveElevatorsBeforeNewFloorSystem would return
            // early; this mark lets it go on.
            if (camera) camera->isLastScrollWithClearFromLetters(true);
        }
    }
    GameContext& game;
    LevelsContext& levels;
    const AnimationService& animations;
};

// Pauses the shafts and the helper hands when a cheer is asked for. It is added after
// StartJumpOnFloorInOrderSystem, so the camera's last-scroll mark is already set when React reads
// it.
struct StartMoveElevatorsBeforeNewFloorSystem final : ReactiveSystem<LevelsEntity> {
    StartMoveElevatorsBeforeNewFloorSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(levels, L::LevelNeedPlaySyllable.Added()),
          game(game),
          empty(game.GetGroup(M::EmptySilhouette)) {}
    bool Filter(LevelsEntity* level) override { return level->isLevelNeedPlaySyllable(); }
    void React(const std::vector<LevelsEntity*>&) override {
        GameEntity* camera = game.elevatorCameraEntity();
        const bool last = camera && camera->isLastScrollWithClearFromLetters();
        // This group counts Disabled silhouettes too, unlike the one in
        // CheckEndOfRoundElevatorGameSystem, so empty ones on other floors are enough to go on.
        if (empty.Count() == 0 && !last) return;
        // Used up here, so it counts for one cheer.
        if (camera) camera->isLastScrollWithClearFromLetters(false);
        SetForEveryElevator(game, [](GameEntity* elevator) {
            elevator->isElevatorPauseStart(true);
            elevator->isExchangeLettersOnlyToPool(true);
            // The Delay of 2 from StartMoveElevatorsAfterNewFloorSystem may still be running and
            // would reach into the new pause.
            if (elevator->hasDelay()) elevator->RemoveDelay();
        });
        for (GameEntity* hand : game.GetEntities(M::HandHalper)) hand->isHandHelperPause(true);
    }
    GameContext& game;
    Group<GameEntity> empty;
};

// The counterpart for the moment the camera may leave: its Delay is gone and its move settings are
// there. It is added before CameraMoveSystem, so the settings can't be used up before it sees
// them.
struct StartMoveElevatorsAfterNewFloorSystem final : IExecuteSystem {
    explicit StartMoveElevatorsAfterNewFloorSystem(GameContext& game) : game(game) {}
    void Execute() override {
        GameEntity* camera = game.elevatorCameraEntity();
        if (!camera || !camera->hasPosition() || !camera->hasElevatorCameraMoveSettings() || camera->hasDelay() ||
            !camera->isElevatorAfterPauseStart())
            return;
        // The move settings stay for the whole move, so without clearing this mark the shafts'
        // Delay would be set back to 2 every frame.
        camera->isElevatorAfterPauseStart(false);
        SetForEveryElevator(game, [](GameEntity* elevator) {
            elevator->isElevatorPauseStart(true);
            elevator->isElevatorAfterPauseStart(true);
            elevator->ReplaceDelay(2);
        });
        for (GameEntity* hand : game.GetEntities(M::HandHalper)) {
            hand->isHandHelperPause(false);
            hand->ReplaceTimeout(2);
        }
    }
    GameContext& game;
};

// Plays the cheer of a full floor and makes the next floor current. The group leaves out floors
// with a Delay, so the end of the wait is what sets it off.
struct LevelPlaySyllableSystem final : IExecuteSystem {
    LevelPlaySyllableSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : game(game),
          levels(levels),
          animations(animations),
          floors(levels.GetGroup(
              AllOf(L::Level, L::LevelNeedPlaySyllable, L::LevelId, L::LevelSyllable).NoneOf(L::Delay))) {}
    void Execute() override {
        for (LevelsEntity* level : floors.GetEntities()) {
            // Cleared before the letters are counted. If one has left during the wait, the floor
            // stays current and not completed, and StartJumpOnFloorInOrderSystem can ask again
            // when it is full.
            level->isLevelNeedPlaySyllable(false);
            level->isLevelNeedPlayDance(true);
            level->ReplaceDelay(1.1f);
            LevelPlayDanceSystem::UpdateDanceCyclesCount();
            const std::vector<GameEntity*> letters = LettersOfFloor(game, level->levelId().value);
            if (letters.size() < level->levelSyllable().value.size()) continue;
            // Fetched once, so the whole floor gets the same animation, while the jumps ask anew
            // for each letter.
            const std::string cheer = ElevatorSettings::ReturnAnimationURA();
            for (GameEntity* letter : letters) {
                letter->ReplaceAnimationStart(cheer, 1, WrapMode::Once);
                if (letter->hasAnimationQueue()) animations.LetterDanceBySilhouette(letter->animationQueue().value);
                // Up to a tenth of a second of difference keeps the letters from moving in
                // lockstep.
                letter->ReplaceAnimationTimeout(Random::Range(0.f, 0.1f));
                letter->ReplaceAnimationDelay(Random::Range(0.f, 0.1f));
            }
            Settings(game).PlayAudioOfSyllable(level->levelId().value);
            // The old floor gives up the mark before the next takes it, so currentLevelEntity()
            // doesn't meet two current floors. The mark on the next floor wakes
            // ElevatorShowingSilhouettesSystem.
            level->isCurrentLevel(false);
            level->isLevelCompleted(true);
            if (level->hasNextLevelLink()) {
                if (LevelsEntity* next = levels.GetEntityWithLevelId(level->nextLevelLink().id))
                    next->isCurrentLevel(true);
            }
        }
    }
    GameContext& game;
    LevelsContext& levels;
    const AnimationService& animations;
    Group<LevelsEntity> floors;
};

// The final cutscene and the win --------------------------------------------------------------------------------------

struct PlaySyllablesInOrderSystem final : IExecuteSystem {
    // The replay's relay: each turn sends the camera to one floor, orders that floor's dance and
    // passes the mark to the id below. With floors 0 to 3 it starts at 2, then does 1 and 0.
    PlaySyllablesInOrderSystem(GameContext& game, LevelsContext& levels)
        : game(game),
          levels(levels),
          floors(levels.GetGroup(AllOf(L::Level, L::OrderPlaySyllablesOfLevels, L::LevelId, L::CameraLevelSize,
                                       L::CameraPositionUnderLevel, L::ElevatorLevelPosition)
                                     .NoneOf(L::Delay))) {}
    void Execute() override {
        for (LevelsEntity* level : floors.GetEntities()) {
            // The wait for LevelPlaySyllableFinalSystem. At 2 the camera has moved for 1.5, so t
            // is 0.9 and the ease has covered 98 % of the way: the dance starts as the camera
            // arrives.
            level->ReplaceDelay(2);
            GameEntity* camera = game.elevatorCameraEntity();
            if (camera) {
                // Ends whatever the camera was doing, so the Add calls below meet none of these
                // components and the new move starts from where the camera stands.
                if (camera->hasElevatorCameraMoveSettings()) camera->RemoveElevatorCameraMoveSettings();
                if (camera->hasElevatorCameraMoveResources()) camera->RemoveElevatorCameraMoveResources();
                if (camera->hasDelay()) camera->RemoveDelay();
                camera->AddDelay(0.5f);
                camera->AddElevatorCameraMoveSettings(level->cameraLevelSize().value, FloorHeight(level), kReplaySpeed);
            }
            level->isOrderPlaySyllablesOfLevels(false);
            level->isLevelNeedPlaySyllableFinal(true);
            if (level->levelId().value == 0) {
                // Only a request: CameraMoveCutsceneStarterSystem waits until the move to floor 0,
                // added above, is over.
                if (camera) camera->isElevatorCameraToStartSize(true);
                ElevatorSettings& settings = Settings(game);
                if (settings.finalCutscene) settings.finalCutscene->StartOfLastCutscene();
                GameEntity* holder = game.settingsEntity();
                holder->isPlayAllLettersInBuilding(true);
                // ElevatorReplaceAnimationDelaySystem counts this down as it does for letters,
                // since its group takes any game entity with an AnimationDelay. Floor 0 dances at
                // 2, and the rest of the building joins 2.2 later.
                holder->ReplaceAnimationDelay(4.2f);
                Log::Info("elevators #played");
            } else if (LevelsEntity* before = levels.GetEntityWithLevelId(level->levelId().value - 1)) {
                before->isOrderPlaySyllablesOfLevels(true);
                before->ReplaceDelay(2.2f);
            }
        }
    }
    GameContext& game;
    LevelsContext& levels;
    Group<LevelsEntity> floors;
};

// The dance of one replayed floor. It doesn't hand the current mark on as LevelPlaySyllableSystem
// does, because PlaySyllablesInOrderSystem picks the floors.
struct LevelPlaySyllableFinalSystem final : IExecuteSystem {
    LevelPlaySyllableFinalSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : game(game),
          animations(animations),
          floors(levels.GetGroup(
              AllOf(L::Level, L::LevelNeedPlaySyllableFinal, L::LevelId, L::LevelSyllable).NoneOf(L::Delay))) {}
    void Execute() override {
        for (LevelsEntity* level : floors.GetEntities()) {
            // Cleared before the count, so a floor short of letters is passed over and not tried
            // again.
            level->isLevelNeedPlaySyllableFinal(false);
            const std::vector<GameEntity*> letters = LettersOfFloor(game, level->levelId().value);
            if (letters.size() < level->levelSyllable().value.size()) continue;
            const std::string dance = ElevatorSettings::ReturnAnimationDance();
            for (std::size_t i = 0; i < letters.size(); ++i) {
                GameEntity* letter = letters[i];
                letter->ReplaceAnimationStart(dance, 1, WrapMode::Once);
                if (letter->hasAnimationQueue()) animations.LetterDanceLoop(letter->animationQueue().value);
                // All letters get the same dance, and all but the first are marked muted.
                letter->isIsAnimationMuted(i != 0);
                letter->ReplaceAnimationDelay(Random::Range(0.f, 0.1f));
            }
            Settings(game).PlayAudioOfSyllable(level->levelId().value);
            level->isCurrentLevel(false);
            level->isLevelCompleted(true);
        }
    }
    GameContext& game;
    const AnimationService& animations;
    Group<LevelsEntity> floors;
};

// Sets the letters of all floors dancing in a loop, once, when the holder's AnimationDelay is
// gone.
struct PlayAllLettersInBuildingSystem final : IExecuteSystem {
    PlayAllLettersInBuildingSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : game(game), levels(levels), animations(animations) {}
    void Execute() override {
        GameEntity* holder = game.settingsEntity();
        if (!holder || !holder->isPlayAllLettersInBuilding() || holder->hasAnimationDelay()) return;
        // The number of floors also serves as the range of ids, so they must run from 0 without
        // gaps.
        const auto floors = static_cast<int>(levels.GetEntities(L::Level).size());
        for (int i = 0; i < floors; ++i) {
            const std::string dance = ElevatorSettings::ReturnAnimationDance();
            for (GameEntity* letter : game.GetEntitiesWithLevelLink(i).GetEntities()) {
                // A letter whose start is still pending keeps it, and the plain Add below meets no
                // existing component.
                if (!letter->isElevatorLetter() || letter->hasAnimationStart()) continue;
                letter->AddAnimationStart(dance, 0.8f, WrapMode::Loop);
                if (letter->hasAnimationQueue()) animations.LetterDanceLoop(letter->animationQueue().value);
                letter->isIsAnimationMuted(true);
                // Spread over a full second, against a tenth on a single floor, so the loops run
                // visibly out of step.
                letter->ReplaceAnimationDelay(Random::Range(0.f, 1.f));
            }
        }
        holder->isPlayAllLettersInBuilding(false);
    }
    GameContext& game;
    LevelsContext& levels;
    const AnimationService& animations;
};

// Camera moves --------------------------------------------------------------------------------------------------------

struct CameraMoveCutsceneStarterSystem final : IExecuteSystem {
    // Waits for both the Delay and the move settings to go, so the camera reaches floor 0 before
    // it leaves for the overview.
    explicit CameraMoveCutsceneStarterSystem(GameContext& game) : game(game) {}
    void Execute() override {
        GameEntity* camera = game.elevatorCameraEntity();
        if (!camera || !camera->isElevatorCameraToStartSize() || camera->hasDelay() ||
            camera->hasElevatorCameraMoveSettings())
            return;
        camera->isElevatorCameraToStartSize(false);
        const ElevatorSettings& settings = Settings(game);
        camera->AddElevatorCameraMoveSettings(settings.cameraSizeMax(), settings.cameraPositionMax(), kOverviewSpeed);
    }
    GameContext& game;
};

// Showing and lighting the silhouettes --------------------------------------------------------------------------------

struct ElevatorShadowHighlightingActiveSystem final : IExecuteSystem {
    // Lights silhouettes by name, not by place: with two silhouettes named alike, holding one such
    // letter lights both.
    explicit ElevatorShadowHighlightingActiveSystem(GameContext& game)
        : held(game.GetGroup(AllOf(M::Letter, M::UnderTap, M::Name))),
          silhouettes(game.GetGroup(AllOf(M::Silhouette, M::Name).NoneOf(M::Disabled))) {}
    void Execute() override {
        const auto letters = held.GetEntities();
        for (GameEntity* silhouette : silhouettes.GetEntities()) {
            const bool lit = std::ranges::any_of(
                letters, [&](const GameEntity* letter) { return letter->name().value == silhouette->name().value; });
            // Written on a change alone. With no letter held, any_of over the empty list gives
            // false and the lit silhouettes go out.
            if (silhouette->isHighlighting() != lit) silhouette->isHighlighting(lit);
        }
    }
    Group<GameEntity> held, silhouettes;
};

struct ElevatorShowingSilhouettesSystem final : ReactiveSystem<LevelsEntity> {
    // Wakes when a floor that isn't completed becomes current, and times its silhouettes to show
    // one after another from left to right.
    ElevatorShowingSilhouettesSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(levels, L::CurrentLevel.Added()), game(game), levels(levels) {}
    bool Filter(LevelsEntity* level) override { return !level->isLevelCompleted(); }
    void React(const std::vector<LevelsEntity*>&) override {
        const LevelsEntity* current = levels.currentLevelEntity();
        if (!current) return;
        const int floor = current->levelId().value;
        std::vector<GameEntity*> silhouettes;
        for (GameEntity* entity : game.GetEntitiesWithLevelLink(floor).GetEntities()) {
            if (entity->isSilhouette() && entity->levelLink().value == floor && entity->hasPosition())
                silhouettes.push_back(entity);
        }
        std::ranges::stable_sort(silhouettes, {}, [](const GameEntity* s) { return s->position().value.x; });
        const GameEntity* defaults = game.defaultValuesEntity();
        const float alpha = defaults ? defaults->silhouetteDefaultAlpha().value : 0.67f;
        const float step = defaults ? defaults->silhouetteShowingDelay().value : 0.15f;
        // With the fallback step of 0.15, three silhouettes get 4, 4.15 and 4.3.
        float t = 4;
        for (GameEntity* silhouette : silhouettes) {
            silhouette->ReplaceDelay(t);
            silhouette->ReplaceAlphaValue(alpha);
            t += step;
        }
    }
    GameContext& game;
    LevelsContext& levels;
};

// Letter animations ---------------------------------------------------------------------------------------------------

struct ElevatorAnimationBackgroundSystem final : IExecuteSystem {
    // Lets one resting letter in view play now and then. The long NoneOf list keeps out letters
    // that are held, moving, waiting or in the pool.
    ElevatorAnimationBackgroundSystem(GameContext& game, const AnimationService& animations)
        : game(game),
          animations(animations),
          candidates(game.GetGroup(AnyOf(M::ElevatorLetter, M::Letter)
                                       .NoneOf(M::UnderTap, M::ElevatorLetterMoveToCabin, M::ElevatorLetterMoveToFloor,
                                               M::ElevatorLetterMoveToPlace, M::ElevatorLetterMovingToPlace,
                                               M::ElevatorLetterMovingToFloor, M::ElevatorLetterStartsLookAtFloor,
                                               M::ElevatorLetterLookAtFloor, M::AnimationDelay, M::LetterNeedToSayNo,
                                               M::TouchDelay, M::Delay, M::DisabledForBackgroundAnimation,
                                               M::LetterInPool, M::AnimationTimeout, M::ReadyToDestroySilhouette))),
          pausing(game.GetGroup(M::AnimationDelayBackground)) {}
    void Execute() override {
        // The pause sits on the letter that played but holds back all of them, as one entity in
        // this group is enough to stop here. InscreaseElevatorDelaysSystem removes it after 10 to
        // 12 s.
        if (pausing.Count() > 0) return;
        const std::vector<GameEntity*> inView = LetterThatReadyToAnimate();
        if (inView.empty()) return;
        // The int Range has to leave out its upper bound, or the index could equal the size. By
        // the same rule k below is 1 to 4.
        GameEntity* letter = inView[static_cast<std::size_t>(Random::Range(0, static_cast<int>(inView.size())))];
        // No pause is set on this way out, so the next frame picks again.
        if (letter->hasAnimationStart() || letter->hasAnimationDelay()) return;
        const float pause = Random::Range(10.f, 12.f);
        const int k = Random::Range(1, 5);
        if (letter->hasName()) {
            if (const auto clip =
                    PlayWithSound::ReturnAudio(letter->name().value, "Letter_waiting_" + std::to_string(k)))
                Older::Audio::PlaySound(clip, 1, 1, false, false);
        }
        if (letter->hasAnimationQueue()) animations.LetterSleepOnce(letter->animationQueue().value);
        letter->AddAnimationDelayBackground(pause);
        // This letter is passed over until another has played, so one that is alone in view
        // doesn't play twice running.
        letterThatPlayedBefore = letter;
    }
    /// The resting letters in view, but the one that played last.
    std::vector<GameEntity*> LetterThatReadyToAnimate() const {
        std::vector<GameEntity*> inView;
        const GameEntity* camera = game.elevatorCameraEntity();
        if (!camera) return inView;
        for (GameEntity* letter : candidates.GetEntities()) {
            if (!letter->hasLetterBehaviour() || letter == letterThatPlayedBefore.Get()) continue;
            // In both pairs x is the lower border and y the upper; a letter exactly on a border
            // counts as outside.
            const Vector2 ys = camera->elevatorCamera().value->ReturnYBordersOfCamera();
            const Vector2 xs = camera->elevatorCamera().value->ReturnXBordersOfCamera();
            const Vector3 at = letter->letterBehaviour().value->ReturnPosition();
            if (at.y > ys.x && at.y < ys.y && at.x > xs.x && at.x < xs.y) inView.push_back(letter);
        }
        return inView;
    }
    GameContext& game;
    const AnimationService& animations;
    Group<GameEntity> candidates, pausing;
    Ref<GameEntity> letterThatPlayedBefore;
};

// Holds a head animation back while the run mark is set. StartRunLetterAnimationSystem is added
// after it, so the head starts in a later pass than the run.
struct StartLetterHeadAnimationSystem final : IExecuteSystem {
    explicit StartLetterHeadAnimationSystem(GameContext& game)
        : letters(game.GetGroup(AllOf(M::AnimationStartForLetterHead, M::Letter, M::LetterBehaviour)
                                    .NoneOf(M::Disabled, M::AnimationDelay, M::StartRunAnimationOfLetter))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            // A reference into the component, so the Remove must come after the last use of head.
            const auto& head = letter->animationStartForLetterHead();
            letter->letterBehaviour().value->PlayAnimForHead(head.name, head.mode, head.speed);
            letter->RemoveAnimationStartForLetterHead();
        }
    }
    Group<GameEntity> letters;
};

struct StartRunLetterAnimationSystem final : IExecuteSystem {
    StartRunLetterAnimationSystem(GameContext& game, const AnimationService& animations)
        : animations(animations),
          letters(game.GetGroup(AllOf(M::StartRunAnimationOfLetter, M::Letter, M::LetterBehaviour)
                                    .NoneOf(M::Disabled, M::AnimationDelay))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            // Without a direction the mark stays, and the letter is tried again next frame.
            if (!letter->hasDirectionResult() || letter->directionResult().value == 0) continue;
            if (letter->hasAnimationQueue())
                animations.RunLoop(letter->animationQueue().value, static_cast<float>(letter->directionResult().value),
                                   0);
            Log::Info("added anim run");
            letter->isStartRunAnimationOfLetter(false);
        }
    }
    const AnimationService& animations;
    Group<GameEntity> letters;
};

/// Lowers a timer in place and removes it at 0.
template <class Get, class Remove>
void CountDown(Group<GameEntity>& group, Get get, Remove remove) {
    // Read once, so the whole group is lowered by the same step. A timer at 0.01 with a step of
    // 0.016 falls to -0.006 and goes in the same frame; the overshoot isn't carried over.
    const float step = Time::Delta();
    for (GameEntity* entity : group.GetEntities()) {
        // get must return a reference into the component, as the new value is written through it
        // and not by a Replace call. The reference isn't used after remove.
        float& value = get(entity);
        value -= step;
        if (value <= 0) remove(entity);
    }
}

// Ends the waits that other groups here express as NoneOf(AnimationDelay).
struct ElevatorReplaceAnimationDelaySystem final : IExecuteSystem {
    explicit ElevatorReplaceAnimationDelaySystem(GameContext& game) : delays(game.GetGroup(M::AnimationDelay)) {}
    void Execute() override {
        CountDown(
            delays, [](GameEntity* e) -> float& { return e->animationDelay().value; },
            [](GameEntity* e) { e->RemoveAnimationDelay(); });
    }
    Group<GameEntity> delays;
};

// Four timers that run independently; an entity may carry several at once.
struct InscreaseElevatorDelaysSystem final : IExecuteSystem {
    explicit InscreaseElevatorDelaysSystem(GameContext& game)
        : direction(game.GetGroup(M::DelayToChangeDirectionElevator)),
          touch(game.GetGroup(M::TouchDelay)),
          background(game.GetGroup(M::AnimationDelayBackground)),
          ignoreStart(game.GetGroup(M::AnimationDelayIgnoreStart)) {}
    void Execute() override {
        CountDown(
            direction, [](GameEntity* e) -> float& { return e->delayToChangeDirectionElevator().value; },
            [](GameEntity* e) { e->RemoveDelayToChangeDirectionElevator(); });
        CountDown(
            touch, [](GameEntity* e) -> float& { return e->touchDelay().value; },
            [](GameEntity* e) { e->RemoveTouchDelay(); });
        CountDown(
            background, [](GameEntity* e) -> float& { return e->animationDelayBackground().value; },
            [](GameEntity* e) { e->RemoveAnimationDelayBackground(); });
        CountDown(
            ignoreStart, [](GameEntity* e) -> float& { return e->animationDelayIgnoreStart().value; },
            [](GameEntity* e) { e->RemoveAnimationDelayIgnoreStart(); });
    }
    Group<GameEntity> direction, touch, background, ignoreStart;
};

// Sounds --------------------------------------------------------------------------------------------------------------

struct SayNameLetterWhenPlayAnimationSystem final : ReactiveSystem<GameEntity> {
    // Voices a letter when its AnimationStart goes. The jumps are timed to start before the cheer
    // hands the current mark on, so the current floor is still the letter's own.
    SayNameLetterWhenPlayAnimationSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::AnimationStart.Removed()), levels(levels) {}
    bool Filter(GameEntity* entity) override {
        return entity->isLetter() && entity->hasName() && entity->isLetterPlayAnimationSound();
    }
    void React(const std::vector<GameEntity*>& letters) override {
        std::string word;
        // The word is the floor's letters joined in order: "c", "a", "t" give "cat".
        if (const LevelsEntity* level = levels.currentLevelEntity())
            for (const std::string& letter : level->levelSyllable().value) word += letter;
        // Without a current floor this is false, and IsMutedCurrentLevel isn't asked.
        const bool muted = levels.currentLevelEntity() && PhonicsAudioInfo::IsMutedCurrentLevel();
        for (GameEntity* letter : letters) {
            if (!muted && PhonicsVoiceSystem::ContainsWordVoice(word)) {
                // A word with its own recording plays the letter's part of it, found by its index;
                // otherwise the letter's name goes out as a one-shot sound.
                SoundsBehaviour::Instance()->PlayLetterByWord(
                    word, letter->hasIndexNumber() ? letter->indexNumber().value : 0, 0);
            } else if (!muted) {
                letter->ReplaceSoundPlayOneShot(letter->name().value);
            }
            Log::Info("try 2 --------------- " + letter->name().value);
            // Cleared when muted as well, so the letter doesn't speak up at a later animation.
            letter->isLetterPlayAnimationSound(false);
        }
    }
    LevelsContext& levels;
};

}  // namespace

// Leaving out Delay is what lets other systems set a target early and hold the move back.
CameraMoveSystem::CameraMoveSystem(GameContext& game)
    : _camera(game.GetGroup(AllOf(M::ElevatorCamera, M::Position, M::ElevatorCameraMoveSettings).NoneOf(M::Delay))) {}

// Speeds up to the middle and slows down after it: 0.25 gives 0.125, 0.5 gives 0.5, 0.75 gives
// 0.875 and 1 gives 1. Past 1 it falls again (1.1 gives 0.98), so Execute ends the move before
// using such a value.
float CameraMoveSystem::Ease(float t) { return t <= 0.5f ? 2 * t * t : 2 * t - (2 * (t - 0.5f) * (t - 0.5f) + 0.5f); }

void CameraMoveSystem::Execute() {
    for (GameEntity* camera : _camera.GetEntities()) {
        const Ref<IElevatorCameraBehaviour> behaviour = camera->elevatorCamera().value;
        // The first frame of a move records where the camera stands. Systems that remove this
        // component make the move start afresh.
        if (!camera->hasElevatorCameraMoveResources())
            camera->AddElevatorCameraMoveResources(behaviour->ReturnCameraSize(), behaviour->ReturnCameraHeight(), 0);
        const auto target = camera->elevatorCameraMoveSettings();
        // Both are copies, not references: their values are still needed after the component is
        // replaced below.
        const auto from = camera->elevatorCameraMoveResources();
        const float t = from.interpolation;
        const float e = Ease(t);
        if (t >= 1) {
            camera->RemoveElevatorCameraMoveSettings();
            camera->RemoveElevatorCameraMoveResources();
            continue;
        }
        // Stores t for the next frame; this frame still uses the old one, so a move begins with e
        // at 0, exactly at its start point.
        camera->ReplaceElevatorCameraMoveResources(from.cameraSize, from.cameraHeightPosition,
                                                   t + target.interpolationSpeed * Time::Delta() * kFramesPerSecond);
        Vector3 at = camera->position().value;
        at.y = from.cameraHeightPosition + (target.cameraHeightPosition - from.cameraHeightPosition) * e;
        // The entity's Position and the behaviour get the same point, so the two don't drift
        // apart. x and z stay as they were.
        camera->ReplacePosition(at);
        behaviour->ReplaceCameraSize(from.cameraSize + (target.cameraSize - from.cameraSize) * e);
        behaviour->ReplacePosition(at.x, at.y, at.z);
    }
}

// StartJumpOnFloorInOrderSystem comes first, as it sets marks the next system reads.
// CameraMoveCutsceneStarterSystem stands before CameraMoveSystem, so the overview move starts in
// the pass that asks for it.
ElevatorCutsceneFeature::ElevatorCutsceneFeature(GameContext& game, LevelsContext& levels, IHelperParamsService&,
                                                 const AnimationService& animationService) {
    Add<StartJumpOnFloorInOrderSystem>(game, levels, animationService);
    Add<StartMoveElevatorsBeforeNewFloorSystem>(game, levels);
    Add<StartMoveElevatorsAfterNewFloorSystem>(game);
    Add<CameraMoveCutsceneStarterSystem>(game);
    Add<CameraMoveSystem>(game);
    Add<LevelPlaySyllableFinalSystem>(game, levels, animationService);
    Add<LevelPlaySyllableSystem>(game, levels, animationService);
    Add<LevelPlayDanceSystem>(game, levels, animationService);
    Add<PlaySyllablesInOrderSystem>(game, levels);
    Add<PlayAllLettersInBuildingSystem>(game, levels, animationService);
}

// The switch stands before the check that marks a floor finished, so it picks the mark up in the
// next pass.
LevelsFeature::LevelsFeature(GameContext& game, LevelsContext& levels) {
    Add<ElevatorSwitchLevelSystem>(game, levels);
    Add<CheckEndOfRoundElevatorGameSystem>(game, levels);
    Add<MakeDisabledObjectsWhenNotThisLevelSystem>(levels, game);
}

// ElevatorShowingSilhouettesSystem writes its Delay and AlphaValue before ChangeAlphaValueSystem
// runs in the same pass.
ShadowsFeature::ShadowsFeature(GameContext& game, LevelsContext& levels) {
    Add<HighlightingSilhouetteSystem>(game);
    Add<UnHighlightSilhouetteSystem>(game);
    Add<ElevatorShadowHighlightingActiveSystem>(game);
    Add<ElevatorShowingSilhouettesSystem>(game, levels);
    Add<ChangeAlphaValueSystem>(game);
}

// The systems that start animations come before those that lower the timers, so a start held by
// AnimationDelay comes at the earliest in the pass after its timer is removed.
ElevatorAnimationFeature::ElevatorAnimationFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                                                   const AnimationService& animationService) {
    Add<ElevatorAnimationBackgroundSystem>(game, animationService);
    Add<::Zelk::Quorvane::StartAnimationSystem>(game);
    Add<StartLetterHeadAnimationSystem>(game);
    Add<StartRunLetterAnimationSystem>(game, animationService);
    Add<IncreaseDelaySystem>(game, levels, cutscene);
    Add<ElevatorReplaceAnimationDelaySystem>(game);
    Add<InscreaseElevatorDelaysSystem>(game);
}

// SayNameLetterWhenPlayAnimationSystem is added after PlayShotSoundSystem, so a one-shot it
// requests is there for that system in the next pass.
ElevatorSoundsSystemsFeature::ElevatorSoundsSystemsFeature(GameContext& game, LevelsContext& levels) {
    Add<CreateBackgroundSoundSystem>(game);
    Add<SpawnSoundControllerSystem>(game);
    Add<DeactivateBackgroundSoundsOnNewLevelSystem>(game);
    Add<SayNameLetterRightStaySystem>(game, levels);
    Add<IncreaseSoundDelaySystem>(game);
    Add<PlayShotSoundSystem>(game);
    Add<PlayShotSoundWithDelaySystem>(game);
    Add<SayLetterNameOnUnderTapSystem>(game);
    Add<SayNameLetterWhenPlayAnimationSystem>(game, levels);
    Add<PlayNonInteractiveLetterSoundSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
