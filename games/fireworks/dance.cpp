/*
 * Keeps a line of letters walking across the screen and takes them from the pool and back. The
 * first letter starts the line, each later one is made when the last has come in, and a letter
 * that leaves the screen is marked OutOfScreen, then GoToPool, and then destroyed by
 * AddLetterInPool. The level's list of names in the dance is updated at both ends and steers the
 * choice of the next letter. Released letters leave the line and travel to a waypoint or their
 * silhouette instead. When the cutscene starts, the line sinks out of view.
 */
#include "games/fireworks/dance.h"

#include <algorithm>

#include "app/world/features/screen_size_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/random_service.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "games/fireworks/settings.h"
#include "games/fireworks/setup.h"
#include "games/fireworks/station.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/levels.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

constexpr const char* kSpinners = "Spinners";
constexpr const char* kSpinnerFolder = "Spinners/";
constexpr const char* kSpinner = "VERTUSHKA1_CONTROL";
// Distance covered in one pass of MoveToWaypointSystem, and also the radius within which a
// waypoint counts as reached.
constexpr float kWaypointStep = 20;

// Gives 0 while there is no screen entity or its size isn't known yet.
float ScreenWidth(GameContext& game) {
    const GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value.x : 0;
}
float ScreenHeight(GameContext& game) {
    const GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value.y : 0;
}
// The sign of the walk along x, 1 when the level doesn't say. It multiplies speeds and offsets, so
// one formula serves both directions.
int Direction(const LevelsEntity* level) {
    return level && level->hasRoundDanceDirection() ? level->roundDanceDirection().value : 1;
}
float Scale() { return LetterSize::LetterStartSize(); }

// Takes out the first match alone, since a name can be in the dance several times: removing "a"
// from a, b, a leaves b, a. The list is changed as a copy and written back through Replace; if the
// name isn't there, nothing is written.
void RemoveOneEntry(LevelsEntity* level, const std::string& name) {
    if (!level || !level->hasLettersInRoundDance()) return;
    auto names = level->lettersInRoundDance().value;
    if (const auto found = std::ranges::find(names, name); found != names.end()) {
        names.erase(found);
        level->ReplaceLettersInRoundDance(names);
    }
}

// Duplicates are kept on purpose: the list has one entry per dancing letter, and RemoveOneEntry
// takes them off one by one. The level must not be null.
void AppendEntry(LevelsEntity* level, const std::string& name) {
    auto names = level->hasLettersInRoundDance() ? level->lettersInRoundDance().value : std::vector<std::string>{};
    names.push_back(name);
    level->ReplaceLettersInRoundDance(names);
}

/// A dancing letter's entity with the character taken from the pool; one that the pool had to make is equipped as
/// the letters made at the start are.
GameEntity* TakeLetter(GameContext& game, LevelsEntity* level, const std::string& name,
                       const SceneObjectFactory& objects, const AnimatorFactory& animators) {
    // The level must not be null and must have an id. What can fail is tried before CreateEntity,
    // so a null result leaves no half-made entity behind. Position, scale and speed are not set
    // here; their absence is how AddLetterMovementComponentsSystem finds a new letter.
    GameEntity* pool = game.lettersPoolEntity();
    if (!pool || !pool->hasLettersPoolLink() || !level->hasLevelBehaviour()) return nullptr;
    const Ref<ILettersPool> letters = pool->lettersPoolLink().value;
    const Ref<ILetter> character = letters->GetLetter(name, level->levelBehaviour().value->GetParent());
    if (!character) return nullptr;
    GameEntity* letter = game.CreateEntity();
    letter->AddName(name);
    letter->isLetter(true);
    letter->AddLetterBehaviour(character);
    character->CreateEntity(letter);
    if (const Ref<HandHelperMemberPhonics> member = letters->GetHandHelperComponent(character)) {
        letter->AddHandHelperMember(Ref<IHandHelperMember>(member.Get()));
        letter->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(name));
        letter->isHandHelperElementActive(true);
        letter->AddAnimatorTrigger(letters->GetAnimatorComponent(character));
        letter->AddAnimationQueue({});
    } else {
        EquipLetter(letter, character, objects, animators);
    }
    letter->AddLevelLink(level->levelId().value);
    return letter;
}

// The end of the road for a letter marked GoToPool by any system: its character goes back to the
// pool, its name leaves the dance's list and its entity is destroyed.
class AddLetterInPool final : public IExecuteSystem {
public:
    AddLetterInPool(GameContext& game, LevelsContext& levels)
        : _game(game), _levels(levels), _group(game.GetGroup(AllOf(M::LetterBehaviour, M::GoToPool, M::Name))) {}
    void Execute() override {
        GameEntity* pool = _game.lettersPoolEntity();
        for (GameEntity* letter : _group.GetEntities()) {
            const Ref<ILetter> character = letter->letterBehaviour().value;
            if (pool && pool->hasLettersPoolLink() && character) pool->lettersPoolLink().value->AddLetter(character);
            if (character) character->StopAnim();
            if (letter->hasObjectsInHandLink()) {
                if (const Ref<IObjectInHand> toy = letter->objectsInHandLink().value) toy->StartAction();
            }
            // Without this the list would still count the letter, and NextDancerName would take
            // its name for one that is on the screen.
            RemoveOneEntry(_levels.currentLevelEntity(), letter->name().value);
            // Comes last, because the steps above read the entity's components.
            letter->Destroy();
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Starts the line whenever no letter carries the LastLetterInRoundDance flag. It sets position,
// scale and speed itself, since there is no letter ahead to be placed behind.
class SetFirstLetterInLevelSystem final : public IExecuteSystem {
public:
    SetFirstLetterInLevelSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations,
                                const SceneObjectFactory& objects, const AnimatorFactory& animators)
        : _game(game), _levels(levels), _animations(animations), _objects(objects), _animators(animators) {}
    void Execute() override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || _game.lastLetterInRoundDanceEntity() || !level->hasLevelSyllable()) return;
        const auto& syllable = level->levelSyllable().value;
        if (syllable.empty()) return;
        const std::string name = syllable[Random::Index(syllable.size())];
        GameEntity* letter = TakeLetter(_game, level, name, _objects, _animators);
        if (!letter) return;
        const int d = Direction(level);
        letter->isLastLetterInRoundDance(true);
        // Half the view's width in world units: a camera size of 768 with an aspect of 1.5 gives
        // 1152.
        const float halfWidth = Camera::Main() ? Camera::Main()->orthographicSize * Camera::Main()->Aspect() : 0;
        const float b = BannerCameraOffsetY(0);
        // The height is counted up from the lower edge, which lies at minus half the screen's
        // height. For a height of 1536 that is -768, and with the 140 it is -628, before
        // screenUpLetterOffset and the banner's shift are added.
        letter->AddPosition({DanceGeometry::FirstX(d, LetterSize::LetterOffset(), halfWidth),
                             b + (-ScreenHeight(_game) / 2 + Statics::screenUpLetterOffset) + 140,
                             static_cast<float>(Statics::letterZOffset)});
        letter->AddScale({Scale(), Scale(), 1});
        // The speed carries the direction's sign, so a walk to the left has a negative speed.
        letter->AddSpeed(static_cast<float>(d * Statics::LetterSpeed));
        letter->isMovable(true);
        letter->isInteractable(true);
        _animations.RunDiversityLoop(letter->animationQueue().value, 0, static_cast<float>(d));
        AppendEntry(level, name);
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    const AnimationService& _animations;
    const SceneObjectFactory& _objects;
    const AnimatorFactory& _animators;
};

// Adds at most one letter per pass, once the last one has come far enough into the screen. The new
// letter is left without a position, and the old one stays last until
// AddLetterMovementComponentsSystem places the newcomer.
class CreateNewLastLetterSystem final : public IExecuteSystem {
public:
    CreateNewLastLetterSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations,
                              const SceneObjectFactory& objects, const AnimatorFactory& animators)
        : _game(game), _levels(levels), _animations(animations), _objects(objects), _animators(animators) {}
    void Execute() override {
        LevelsEntity* level = _levels.currentLevelEntity();
        // The dance gets no new letters once the cutscene has started. The syllable is checked
        // because NextDancerName reads it unasked.
        if (!level || level->isStartCutscene() || !level->hasLevelSyllable()) return;
        GameEntity* last = _game.lastLetterInRoundDanceEntity();
        if (!last || !last->hasPosition()) return;
        const int d = Direction(level);
        if (!DanceGeometry::CameIn(d, last->position().value.x, ScreenWidth(_game))) return;
        const std::string name = NextDancerName(level, last->name().value);
        GameEntity* letter = TakeLetter(_game, level, name, _objects, _animators);
        if (!letter) return;
        _animations.RunDiversityLoop(letter->animationQueue().value, 0, static_cast<float>(d));
        letter->AddAnimationName("");
        AppendEntry(level, name);
        if (Random::Range(0, 2) == 0) {
            // Which of the two layers was raised isn't stored anywhere, so
            // LetterEventAfterUnderTapSystem puts both back to 0.
            const int layer = Random::Range(0, 2) == 0 ? 6 : 7;
            letter->letterBehaviour().value->SetWeightOfLayerToAnimator(layer, Random::Range(0.7f, 1.f));
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    const AnimationService& _animations;
    const SceneObjectFactory& _objects;
    const AnimatorFactory& _animators;
};

// Places the letters that TakeLetter made and that have no position, speed or scale yet, and hands
// them the end of the line.
class AddLetterMovementComponentsSystem final : public IExecuteSystem {
public:
    AddLetterMovementComponentsSystem(GameContext& game, LevelsContext& levels)
        : _game(game),
          _levels(levels),
          _group(game.GetGroup(AllOf(M::Letter).NoneOf(M::Position, M::Speed, M::Scale))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        const int d = Direction(level);
        for (GameEntity* letter : _group.GetEntities()) {
            // A letter already on its way to the pool must not become the last one, or the next
            // letter would be placed behind it.
            if (letter->isGoToPool()) continue;
            // Read anew for each letter, because the one placed before has become the last;
            // several new letters thus line up behind one another instead of on the same spot.
            GameEntity* last = _game.lastLetterInRoundDanceEntity();
            letter->isInteractable(true);
            letter->AddScale({Scale(), Scale(), 1});
            letter->AddSpeed(static_cast<float>(d * Statics::LetterSpeed));
            letter->isMovable(true);
            const Vector3 behind = last && last->hasPosition() ? last->position().value : Vector3();
            // Subtracting the signed offset puts the letter behind the last one in either
            // direction. If offsetLetter were 200, a last letter at -500 walking right would get a
            // follower at -700, and one at 500 walking left a follower at 700.
            letter->AddPosition({behind.x - static_cast<float>(d * Statics::offsetLetter),
                                 BannerCameraOffsetY(0) + LetterSize::LetterScreenUpOffset() - ScreenHeight(_game) / 2,
                                 DanceGeometry::NextDepth(behind.z)});
            // The flag is taken off the old letter before the new one gets it, so that one letter
            // at a time is the last.
            if (last) last->isLastLetterInRoundDance(false);
            letter->isLastLetterInRoundDance(true);
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

class LetterEventAfterUnderTapSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit LetterEventAfterUnderTapSystem(GameContext& game) : ReactiveSystem(game, M::Untapped.Added()) {}

private:
    // Every released letter shrinks: the scale change of the press has ended, and with it its saved scale, once the
    // letter has been held for a few frames.
    bool Filter(GameEntity* e) override { return e->hasLetterBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            letter->isStartInterpolationScale(true);
            // A released letter is on its way to a silhouette or out of the game, so it can't be
            // picked up again.
            letter->isInteractable(false);
            letter->ReplaceInterpolationScale(Statics::silhouetteScale, 0.06f);
            // CreateNewLastLetterSystem may have raised either layer; both are lowered so that no
            // extra movement is left over.
            letter->letterBehaviour().value->SetWeightOfLayerToAnimator(6, 0);
            letter->letterBehaviour().value->SetWeightOfLayerToAnimator(7, 0);
        }
    }
};

// Gives some letters a toy to hold. The constructor registers the values 0 to 3 for the draw, and
// a toy is given when the draw is 0.
class AddObjectsInLetterHandSystem final : public ReactiveSystem<GameEntity> {
public:
    AddObjectsInLetterHandSystem(GameContext& game, const ObjectFactory& objects)
        : ReactiveSystem(game, M::AnimationQueue.Added()), _objects(objects) {
        RandomService<int>::AddCollection(std::vector<int>{0, 1, 2, 3}, kSpinners);
    }

private:
    // The draw stands last in the condition, so only letters that could take a toy use one up.
    // Position is required because the hand is chosen by it, which means a new letter has to be
    // placed before this runs.
    bool Filter(GameEntity* e) override {
        return !e->hasObjectsInHandLink() && e->isLetter() && e->hasLetterBehaviour() && e->hasPosition() &&
               RandomService<int>::GetRandomObject(kSpinners, true, 0) == 0;
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            const Ref<IObjectInHand> toy =
                _objects.InstantiateObject<IObjectInHand, ObjectInHandBehaviour>(kSpinnerFolder, kSpinner);
            // A toy that couldn't be made leaves the letter without a link, so it simply walks
            // empty-handed.
            if (!toy) continue;
            letter->AddObjectsInHandLink(toy);
            const Ref<ILetter> character = letter->letterBehaviour().value;
            // A letter left of the centre gets the toy in its right hand, one at or right of the
            // centre in its left.
            const Ref<Transform> hand =
                letter->position().value.x < 0 ? character->GetRightHand() : character->GetLeftHand();
            if (hand) toy->SetParent(hand);
        }
    }

    const ObjectFactory& _objects;
};

// Marks the letters that have walked off the far side. Movable is part of the group so that a held
// letter, which RemoveMovableAfterAddTappedSystem has stopped, isn't marked while it is dragged
// near the edge.
class CheckLetterInBorderOfScreenSystem final : public IExecuteSystem {
public:
    CheckLetterInBorderOfScreenSystem(GameContext& game, LevelsContext& levels)
        : _game(game), _levels(levels), _group(game.GetGroup(AllOf(M::Letter, M::Position, M::Speed, M::Movable))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        const int d = Direction(level);
        const float width = ScreenWidth(_game);
        for (GameEntity* letter : _group.GetEntities())
            if (DanceGeometry::Left(d, letter->position().value.x, width)) letter->isOutOfScreen(true);
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Passes letters on from OutOfScreen to GoToPool, the flag on which AddLetterInPool acts.
class SetLetterInPoolSystem final : public IExecuteSystem {
public:
    explicit SetLetterInPoolSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Letter, M::Position, M::OutOfScreen))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) letter->isGoToPool(true);
    }

private:
    Group<GameEntity> _group;
};

// Takes a pressed letter out of the walk, so that the line's movement doesn't pull against the
// finger.
class RemoveMovableAfterAddTappedSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit RemoveMovableAfterAddTappedSystem(GameContext& game) : ReactiveSystem(game, M::UnderTap.Added()) {}

private:
    bool Filter(GameEntity* e) override { return e->isMovable(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) letter->isMovable(false);
    }
};

// The loss of the waypoint id means that the journey is over. A letter with a target silhouette or
// one already in a button is kept; the rest were dropped in the open and go to the pool.
class GoToPoolAfterWaypointSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit GoToPoolAfterWaypointSystem(GameContext& game) : ReactiveSystem(game, M::NextTargetWaypointId.Removed()) {}

private:
    bool Filter(GameEntity* e) override { return e->isLetter() && !e->isLetterInButton() && !e->hasTargetSilhouette(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) letter->isGoToPool(true);
    }
};

// Keeps the heads of idle letters blinking during play. It does nothing without a level or after
// the cutscene has started, when RemoveIdleAnimationToLetterSystem takes over.
class AddIdleAnimationToLetterSystem final : public IExecuteSystem {
public:
    AddIdleAnimationToLetterSystem(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _group(game.GetGroup(AllOf(M::Letter, M::IdleAnimation).NoneOf(M::AnimationStart, M::AnimationDelay))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || level->isStartCutscene()) return;
        for (GameEntity* letter : _group.GetEntities())
            if (letter->hasLetterBehaviour())
                letter->letterBehaviour().value->PlayAnimForHead("HEAD_BLINKING", WrapMode::Loop, 1);
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

class RemoveIdleAnimationToLetterSystem final : public IExecuteSystem {
public:
    RemoveIdleAnimationToLetterSystem(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _group(game.GetGroup(AllOf(M::Letter, M::IdleAnimation, M::AnimationStart, M::AnimationDelay))) {}
    // Goes on when the cutscene has started, and also when there is no current level.
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (level && !level->isStartCutscene()) return;
        // The group demands both components that are removed here, so each removal finds something
        // to remove.
        for (GameEntity* letter : _group.GetEntities()) {
            letter->RemoveAnimationStart();
            letter->RemoveAnimationDelay();
            letter->isIdleAnimation(false);
        }
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Sinks the letters that are neither in buttons nor part of the cutscene, so that they leave the
// view while the camera rises.
class MoveLetterDownAfterStartCutscene final : public IExecuteSystem {
public:
    MoveLetterDownAfterStartCutscene(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _group(game.GetGroup(AllOf(M::Letter, M::Position).NoneOf(M::LetterInButton, M::CutsceneLetter))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || !level->isStartCutscene()) return;
        const int d = Direction(level);
        for (GameEntity* letter : _group.GetEntities()) {
            const float speed = letter->hasSpeed() ? letter->speed().value : 0;
            Vector3 at = letter->position().value;
            // The speed already carries the direction's sign, and multiplying by it again makes
            // the product positive, so letters sink whichever way they walked. With a speed of
            // -300 and a direction of -1, a frame of 0.02 seconds lowers the letter by 6.
            at.y -= speed * static_cast<float>(d) * Time::Delta();
            letter->ReplacePosition(at);
        }
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Picks the goal of a released letter: its silhouette if that exists and has a position, otherwise
// the nearest of the scene's waypoints. With no waypoint at all the goal is the origin.
class SetOutOfScreenWaypointSystem final : public IExecuteSystem {
public:
    SetOutOfScreenWaypointSystem(GameContext& game, IEntityIdGenerator& generator, const AnimationService& animations)
        : _game(game),
          _generator(generator),
          _animations(animations),
          _group(game.GetGroup(AllOf(M::ReadyToMoveByWaypoint, M::Position))),
          _waypoints(game.GetGroup(AllOf(M::TargetWaypointId, M::Position, M::AnimationName))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) {
            Vector3 to;
            const GameEntity* silhouette = letter->hasTargetSilhouette()
                                               ? _game.GetEntityWithSilhouetteId(letter->targetSilhouette().id)
                                               : nullptr;
            if (silhouette && silhouette->hasPosition()) {
                to = silhouette->position().value;
            } else {
                float nearest = 0;
                bool found = false;
                for (const GameEntity* waypoint : _waypoints.GetEntities()) {
                    // Skips the private waypoints made below, which belong to other letters in
                    // flight and vanish on arrival.
                    if (waypoint->isWaypointLink()) continue;
                    // Depth is left out, because letters stand at different depths and that would
                    // distort the choice.
                    const float distance = (waypoint->position().value - letter->position().value).XY().Magnitude();
                    if (!found || distance < nearest) {
                        nearest = distance;
                        to = waypoint->position().value;
                        found = true;
                    }
                }
                if (letter->hasAnimationQueue())
                    _animations.RunLoop(letter->animationQueue().value, letter->position().value.x, to.x);
            }
            // The letter gets a waypoint of its own, a copy of the goal's position, since
            // MoveToWaypointSystem destroys the waypoint on arrival and the scene's own must
            // survive.
            GameEntity* waypoint = _game.CreateEntity();
            waypoint->isWaypointLink(true);
            waypoint->AddTargetWaypointId(_generator.GenerateUniqueId());
            waypoint->AddPosition(to);
            letter->ReplaceNextTargetWaypointId(waypoint->targetWaypointId().value);
            // Cleared so that the goal is chosen once per release.
            letter->isReadyToMoveByWaypoint(false);
        }
    }

private:
    GameContext& _game;
    IEntityIdGenerator& _generator;
    const AnimationService& _animations;
    Group<GameEntity> _group;
    Group<GameEntity> _waypoints;
};

// Walks letters straight to their waypoint by a fixed step per pass; a letter with a Timeout
// waits. Depth is kept throughout.
class MoveToWaypointSystem final : public IExecuteSystem {
public:
    explicit MoveToWaypointSystem(GameContext& game)
        : _game(game),
          _group(game.GetGroup(AllOf(M::Letter, M::NextTargetWaypointId, M::Position, M::LetterBehaviour)
                                   .NoneOf(M::LetterInPool, M::Timeout))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) {
            GameEntity* waypoint = _game.GetEntityWithTargetWaypointId(letter->nextTargetWaypointId().value);
            // If the waypoint is gone the id is dropped, which counts as the end of the journey
            // for GoToPoolAfterWaypointSystem as well.
            if (!waypoint) {
                letter->RemoveNextTargetWaypointId();
                continue;
            }
            const Vector3 at = letter->position().value;
            const Vector2 way = waypoint->position().value.XY() - at.XY();
            Vector3 next(waypoint->position().value.x, waypoint->position().value.y, at.z);
            // The last stretch is not stepped but snapped to the goal, so the letter can't swing
            // to and fro around it. It also keeps a way of zero length out of Normalized.
            const bool arrived = way.Magnitude() <= kWaypointStep;
            if (!arrived) {
                // A way of (60, 80) is 100 long, so the step is (12, 16). After four steps 20 are
                // left, and the fifth pass lands on the goal.
                const Vector2 step = way.Normalized() * kWaypointStep;
                next = {at.x + step.x, at.y + step.y, at.z};
            }
            letter->ReplacePosition(next);
            // The character has to be moved along with the entity, or the letter on the screen
            // would stay behind.
            letter->letterBehaviour().value->ReplacePosition(next);
            if (arrived) {
                letter->RemoveNextTargetWaypointId();
                waypoint->Destroy();
            }
        }
    }

private:
    GameContext& _game;
    Group<GameEntity> _group;
};

}  // namespace

// Chooses who comes next. Syllable letters missing from the dance go first, in the syllable's
// order: for m, a with only m dancing, the answer is a. Once all are there the draw is random, and
// avoids the last letter's name. The level must not be null and must have a syllable.
std::string NextDancerName(const LevelsEntity* level, const std::string& lastName) {
    const auto& syllable = level->levelSyllable().value;
    const auto dancing =
        level->hasLettersInRoundDance() ? level->lettersInRoundDance().value : std::vector<std::string>{};
    for (const std::string& letter : syllable)
        if (std::ranges::find(dancing, letter) == dancing.end()) return letter;
    // A draw below 20 takes the syllable, so its letters keep turning up among the others; it is
    // also the fallback when the level's own list is absent or empty.
    const std::vector<std::string>& from =
        Random::Range(0, 100) < 20 || !level->hasListString() || level->listString().value.empty()
            ? syllable
            : level->listString().value;
    // Where every choice is the last letter's name, the name repeats rather than the draw going on for ever.
    if (std::ranges::all_of(from, [&](const std::string& n) { return n == lastName; })) return lastName;
    std::string name;
    do {
        // The check above guarantees at least one other name in the list, so the loop can end; an
        // empty list has returned there too, as all_of holds for it.
        name = from[Random::Index(from.size())];
    } while (name == lastName);
    return name;
}

PoolFeature::PoolFeature(GameContext& game, LevelsContext& levels) { Add<AddLetterInPool>(game, levels); }

LetterControlFeature::LetterControlFeature(GameContext& game, LevelsContext& levels, const ObjectFactory& objectFactory,
                                           const AnimationService& animationService,
                                           const SceneObjectFactory& sceneObjectFactory,
                                           const AnimatorFactory& animatorFactory) {
    Add<SetFirstLetterInLevelSystem>(game, levels, animationService, sceneObjectFactory, animatorFactory);
    Add<CreateNewLastLetterSystem>(game, levels, animationService, sceneObjectFactory, animatorFactory);
    // Has to follow CreateNewLastLetterSystem and run before its next pass. Until the newcomer is
    // placed the old letter is still the last, and a second newcomer would be made for the same
    // gap.
    Add<AddLetterMovementComponentsSystem>(game, levels);
    Add<LetterEventAfterUnderTapSystem>(game);
    Add<AddObjectsInLetterHandSystem>(game, objectFactory);
    Add<StartLetterEventOnUnderTapSystem>(game, animationService);
    Add<CheckLetterInBorderOfScreenSystem>(game, levels);
    Add<SetLetterInPoolSystem>(game);
    Add<RemoveMovableAfterAddTappedSystem>(game);
    Add<GoToPoolAfterWaypointSystem>(game);
    Add<AddIdleAnimationToLetterSystem>(game, levels);
    Add<RemoveIdleAnimationToLetterSystem>(game, levels);
    Add<MoveLetterDownAfterStartCutscene>(game, levels);
}

MoveToWaypointFeature::MoveToWaypointFeature(GameContext& game, IEntityIdGenerator& generator,
                                             const AnimationService& animationService) {
    // Supplies the waypoint ids that MoveToWaypointSystem follows, so a release can start moving
    // in the same pass if this one runs first.
    Add<SetOutOfScreenWaypointSystem>(game, generator, animationService);
    Add<MoveToWaypointSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
