/*
 * Turns components on the one rocket entity and on the letters into clips and sounds.
 * SpawnRocketSystem instantiates the rocket; on creation its behaviour lists the capsules' players
 * and then makes the entity that points back to it. The systems reach the capsules through the
 * IRocketCabin held by that entity. Capsules at rest are given an idle loop until the final
 * flight, while reactive systems start or stop clips when a component appears or goes. The end
 * scenario is drawn once, so the scene that is shown and the waiting time reported for it belong
 * together.
 */
#include "games/rocket/rocket_cabin.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/factories.h"
#include "games/shared/letter.h"
#include "games/shared/levels.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;

constexpr float kRocketSpeed = 500;
// Multiplied by the camera's orthographicSize and negated for the spawn height: a size of 5 puts
// the rocket at y = -12.5.
constexpr float kSpawnDepthInSizes = 2.5f;
// The lower-case "fly" in this name is what both PlayAnim overloads search for, so renaming the
// clip also changes how it is played.
constexpr const char* kFly = "ROKET_fly";
constexpr const char* kIdle = "ROKET_fon";
constexpr const char* kBad = "ROKET_bad";
constexpr const char* kGood = "ROKET_good";
// Both wiggle names must keep the upper-case "WIGGLE": PlayAnim finds it there and replaces the
// caller's speed with a time.
constexpr const char* kWiggle1 = "ROKET_FLY_WIGGLE1";
constexpr const char* kWiggle2 = "ROKET_FLY_WIGGLE2";
// The placeholder takes the level id plus one.
constexpr const char* kAssembly = "ROKET_sborka{0}";
constexpr const char* kFinalSound = "Rocket_final_";
constexpr int kBackgroundNames = 6;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Empty when there is no rocket yet or it carries no cabin, so callers test the result before
// using it.
Ref<IRocketCabin> CabinOf(GameContext& game) {
    GameEntity* rocket = game.rocketEntity();
    return rocket && rocket->hasRocketCabinBehaviour() ? rocket->rocketCabinBehaviour().value : Ref<IRocketCabin>();
}

/// #1: an animation asked of the rocket plays on its current capsule.
class StartRocketAnimationSystem final : public GroupCleanupSystem<GameEntity> {
public:
    // A request on a rocket that is disabled or delayed is kept, not dropped: the rocket enters
    // this group once those components are gone.
    explicit StartRocketAnimationSystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::AnimationStart, M::Rocket, M::RocketCabinBehaviour)
                                       .NoneOf(M::Disabled, M::AnimationDelay, M::Delay)) {}

private:
    void Process(GameEntity* entity) override {
        // Held as a copy, since the component it comes from is removed below.
        const auto request = entity->animationStart();
        entity->rocketCabinBehaviour().value->PlayAnim(request.name, request.mode, request.speed);
        // Takes the rocket out of the group, so one request plays once; left in place, it would
        // restart the clip on every pass.
        entity->RemoveAnimationStart();
    }
};

/// #2: every capsule that plays nothing idles, until the final flight.
class PlayFlightAnimIfPossibleSystem final : public IExecuteSystem {
public:
    explicit PlayFlightAnimIfPossibleSystem(GameContext& game) : _game(game) {}
    void Execute() override {
        GameEntity* rocket = _game.rocketEntity();
        // The final-flight flag has to end the idling here, or the capsules that
        // EnableRocketEndGameScenarioSystem stops would be given a new idle loop on the next
        // frame.
        if (!rocket || rocket->isReadyToPlayLastFlightAnim() || !rocket->hasRocketCabinBehaviour()) return;
        rocket->rocketCabinBehaviour().value->PlayForegroundAnimIfAnimationIsReady(kIdle);
    }

private:
    GameContext& _game;
};

/// #3: the final flight: the capsules stop and the rocket's scenario starts with its sound.
class EnableRocketEndGameScenarioSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit EnableRocketEndGameScenarioSystem(GameContext& game)
        : ReactiveSystem(game, M::ReadyToPlayLastFlightAnim.Added()) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket() && entity->hasRocketCabinBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* rocket : entities) {
            // StopAnim reaches the listed capsules alone, so the scenario switched on next is not
            // affected by it.
            rocket->rocketCabinBehaviour().value->StopAnim();
            rocket->rocketCabinBehaviour().value->EnableEndGameScenario();
        }
    }
};

/// #4: a rocket that starts moving flies on every shown capsule.
class PlayingFlightRocketAnimSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlayingFlightRocketAnimSystem(GameContext& game) : ReactiveSystem(game, M::Movable.Added()) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket() && entity->hasRocketCabinBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* rocket : entities) {
            const Ref<IRocketCabin> cabin = rocket->rocketCabinBehaviour().value;
            const Ref<SceneObject> root = cabin->GetSceneObject();
            // Child 0 is the capsule container; a rocket without children has nothing to play on.
            if (!root || root->transform->ChildCount() == 0) continue;
            const Ref<Transform> container = root->transform->GetChild(0);
            for (int i = 0; i < container->ChildCount(); ++i) {
                const Ref<Transform> child = container->GetChild(i);
                // A hidden capsule, or one with no children of its own, is passed over. The
                // overload that takes an object is used because several capsules can be shown,
                // while the other one plays on the current index alone.
                if (child->sceneObject->ActiveSelf() && child->ChildCount() > 0)
                    cabin->PlayAnim(child->sceneObject, kFly, WrapMode::Loop, 1);
            }
        }
    }
};

/// #5: while rising, the capsule container wiggles.
class PlayRocketWiggleAnimSystem final : public GroupSystem<GameEntity> {
public:
    explicit PlayRocketWiggleAnimSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Rocket, M::MoveToCenter, M::RocketCabinBehaviour)) {}

private:
    // Runs for as long as the rocket has MoveToCenter. Each wiggle plays once, and when it has
    // ended the next pass picks again: a draw of 73 gives kWiggle1, a draw of 50 or less kWiggle2.
    void Process(GameEntity* rocket) override {
        const int draw = Random::Range(0, 100);
        const Ref<IRocketCabin> cabin = rocket->rocketCabinBehaviour().value;
        const Ref<SceneObject> root = cabin->GetSceneObject();
        if (!root || root->transform->ChildCount() == 0) return;
        const Ref<SceneObject> container = root->transform->GetChild(0)->sceneObject;
        // Asks the container's own player, not those of the capsules, so a capsule's flying loop
        // doesn't hold the wiggle back. Without this test the wiggle would start anew on every
        // pass.
        if (!cabin->IsAnimPlaying(container))
            cabin->PlayAnim(container, draw > 50 ? kWiggle1 : kWiggle2, WrapMode::Once, 1);
    }
};

/// #6: a stop of the rocket stops its capsules and every sound of the mini-games' audio.
class StopRocketAnimSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StopRocketAnimSystem(GameContext& game) : ReactiveSystem(game, M::AnimationStop.Added()) {}

private:
    // The end of the game may have stopped it already, before its own sounds began.
    bool Filter(GameEntity* entity) override { return entity->isRocket() && entity->isAnimationStop(); }
    // One entity is enough, as the game has a single rocket. StopRocket also clears the flag, so a
    // later stop counts as added again.
    void React(const std::vector<GameEntity*>& entities) override { StopRocket(entities.front()); }
};

/// #7: on later levels the capsule assembles as it deploys.
class PlayAnimDeployRocketCapsuleSystem final : public ReactiveSystem<GameEntity> {
public:
    PlayAnimDeployRocketCapsuleSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::ReadyToDeploy.Added()), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket() && entity->hasRocketCabinBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        // The first level, id 0, has no assembly clip to ask for, and neither has a level without
        // an id.
        if (!level || !level->hasLevelId() || level->levelId().value == 0) return;
        // Level id 1 asks for "ROKET_sborka2", id 2 for "ROKET_sborka3". The clip goes to the
        // current capsule, so SetActiveCabinByIndex has to have chosen it before ReadyToDeploy is
        // set.
        entities.front()->rocketCabinBehaviour().value->PlayAnim(
            fmt::format(fmt::runtime(kAssembly), level->levelId().value + 1), WrapMode::Once, 1);
    }

    LevelsContext& _levels;
};

/// #8: touching a wrong letter makes the capsule refuse.
class PlayNegativeRocketReactAnimOnTapSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlayNegativeRocketReactAnimOnTapSystem(GameContext& game)
        : ReactiveSystem(game, M::UnderTap.Added()), _game(game) {}

private:
    bool Filter(GameEntity* entity) override {
        return entity->isLetter() && entity->hasLetterBehaviour() && entity->hasName();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        const Ref<IRocketCabin> cabin = CabinOf(_game);
        if (!cabin) return;
        for (GameEntity* letter : entities) {
            // Correct letters pass the filter too and are sorted out here. Two wrong letters in
            // one batch start the clip twice, the second start cutting off the first.
            if (letter->isIncorrectLetter()) cabin->PlayAnim(kBad, WrapMode::Once, 0.5f);
        }
    }

    GameContext& _game;
};

/// #9: a letter settling in its silhouette makes the capsule glad.
class PlayPositiveReactAnimOnTapSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit PlayPositiveReactAnimOnTapSystem(GameContext& game)
        : ReactiveSystem(game, M::ReadyToDestroySilhouette.Added()), _game(game) {}

private:
    bool Filter(GameEntity* entity) override {
        return entity->isLetter() && entity->hasLetterBehaviour() && entity->hasName();
    }
    // The letters themselves are not looked at: however many settle in one batch, the clip starts
    // once.
    void React(const std::vector<GameEntity*>&) override {
        if (const Ref<IRocketCabin> cabin = CabinOf(_game)) cabin->PlayAnim(kGood, WrapMode::Once, 0.5f);
    }

    GameContext& _game;
};

/// #10: while the rocket rises, the syllable's seated letters nap in the background, silently.
class PlayLetterAnimWhileRocketMovableSystem final : public ReactiveSystem<GameEntity> {
public:
    // Fires when the rocket comes to have all three components, whichever arrives last. The letter
    // group leaves out incorrect letters and those without an index number.
    PlayLetterAnimWhileRocketMovableSystem(GameContext& game, const AnimationService& animations)
        : ReactiveSystem(game, AllOf(M::Rocket, M::Movable, M::MoveToCenter).Added()),
          _letters(game.GetGroup(AllOf(M::Letter, M::IndexNumber, M::LetterBehaviour).NoneOf(M::IncorrectLetter))),
          _animations(animations) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket(); }
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* letter : _letters.GetEntities()) {
            // One bag serves all the letters, so letters that follow one another in the loop get
            // different clips.
            letter->letterBehaviour().value->PlayAnim(_bag.Next(), WrapMode::Loop, 1, true);
            if (letter->hasAnimationQueue()) _animations.LetterSleepOnce(letter->animationQueue().value);
            Log::Info("added letter sleep to letter " + letter->name().value);
        }
    }

    Group<GameEntity> _letters;
    const AnimationService& _animations;
    BackgroundAnimationBag _bag;
};

/// #11: when the rocket stands still, those letters' sounds fade.
class StopLetterAnimWhenRocketNonMovableSystem final : public ReactiveSystem<GameEntity> {
public:
    // Removing either component wakes the system, but the filter wants both gone: a rocket that
    // loses MoveToCenter and is still Movable leaves the letters playing.
    explicit StopLetterAnimWhenRocketNonMovableSystem(GameContext& game)
        : ReactiveSystem(game, AnyOf(M::Movable, M::MoveToCenter).Removed()),
          _letters(game.GetGroup(AllOf(M::Letter, M::IndexNumber, M::LetterBehaviour).NoneOf(M::IncorrectLetter))) {}

private:
    bool Filter(GameEntity* entity) override {
        return entity->isRocket() && !entity->isMovable() && !entity->isMoveToCenter();
    }
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* letter : _letters.GetEntities()) letter->letterBehaviour().value->StopAnim();
    }

    Group<GameEntity> _letters;
};

/// #12: one resting letter on screen at a time takes a nap.
class RocketLettersAnimationInBackgroundSystem final : public IExecuteSystem {
public:
    RocketLettersAnimationInBackgroundSystem(GameContext& game, const AnimationService& animations)
        : _naps(game.GetGroup(M::AnimationDelayBackground)),
          _letters(game.GetGroup(
              AllOf(M::Letter, M::Disabled, M::HHElementOnScreen, M::AnimationQueue).NoneOf(M::UnderTap))),
          _animations(animations) {}

    void Execute() override {
        // A letter that still carries AnimationDelayBackground blocks the next nap, which is what
        // keeps naps to one at a time.
        if (_naps.Count() > 0) return;
        const auto letters = _letters.GetEntities();
        // The random index below needs at least one letter to choose from.
        if (letters.empty()) return;
        GameEntity* letter = letters[Random::Index(letters.size())];
        // A busy letter ends this pass without a nap and without a delay, so the next pass simply
        // draws again.
        if (letter->hasAnimationTimeout() || letter->hasAnimationDelay()) return;
        _animations.LetterSleepOnce(letter->animationQueue().value);
        // Closes the gate at the top of this method; the random length between 5 and 7 keeps the
        // naps from falling into a steady beat.
        letter->AddAnimationDelayBackground(Random::Range(5.f, 7.f));
    }

private:
    Group<GameEntity> _naps;
    Group<GameEntity> _letters;
    const AnimationService& _animations;
};

}  // namespace

// Needs a rocket that is not null, but works without a cabin: the flag is cleared and the sounds
// are aborted either way. Since all sounds are cut, a caller that wants to start its own must do
// so after this call.
void StopRocket(GameEntity* rocket) {
    if (rocket->hasRocketCabinBehaviour()) rocket->rocketCabinBehaviour().value->StopAnim();
    rocket->isAnimationStop(false);
    Older::Audio::AbortAllSounds();
}

void RocketCabinBehaviour::OnCreated() {
    if (const Ref<SceneObject> container = Container()) {
        for (int i = 0; i < container->transform->ChildCount(); ++i) {
            const Ref<SceneObject> child = container->transform->GetChild(i)->sceneObject;
            // Capsules without a player are left out of the list. PlayAnim uses the capsule's
            // child index on this list, so the two line up only while every capsule has a player.
            if (const Ref<ClipPlayer> player = child->GetComponent<ClipPlayer>())
                _cabinsList.emplace_back(child, player);
        }
    }
    // Comes after the list is filled, so whoever finds the rocket through its entity finds its
    // capsules too.
    CreateEntity();
    // Scenarios start at child 1, because child 0 holds the capsules.
    RandomCutscene::SetRange(1, transform->ChildCount());
}

Ref<SceneObject> RocketCabinBehaviour::Container() const {
    return transform->ChildCount() > 0 ? transform->GetChild(0)->sceneObject : Ref<SceneObject>();
}

void RocketCabinBehaviour::CreateEntity() {
    GameEntity* rocket = Contexts::sharedInstance().game.CreateEntity();
    _rocket = rocket;
    rocket->isRocket(true);
    rocket->AddRocketCabinBehaviour(Ref<IRocketCabin>(this));
    rocket->AddSpeed(kRocketSpeed);
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera the size is 0 and the rocket starts at the origin.
    const float size = camera ? camera->orthographicSize : 0;
    transform->SetPosition({0, -kSpawnDepthInSizes * size, 0});
    // Read back after the move, so that entity and transform begin at the same place.
    rocket->AddPosition(transform->Position());
}

// Makes the index current for PlayAnim whether the capsule is switched on or off, and leaves the
// other capsules as they are. With five capsules the indices 0 to 4 are accepted; others, or a
// missing container, throw.
void RocketCabinBehaviour::SetActiveCabinByIndex(int index, bool isEnable) {
    _currentCabinIndex = index;
    const Ref<SceneObject> container = Container();
    if (!container || index < 0 || index >= container->transform->ChildCount())
        throw ArgumentError(fmt::format("The rocket has no capsule {}", index));
    container->transform->GetChild(index)->sceneObject->SetActive(isEnable);
}

// Plays on the current capsule and quietly does nothing if the index has no entry in the list. The
// player is stopped and switched off and on first, so a running clip never carries over into the
// new one.
void RocketCabinBehaviour::PlayAnim(const std::string& animName, WrapMode mode, float) {
    if (_currentCabinIndex < 0 || _currentCabinIndex >= static_cast<int>(_cabinsList.size())) return;
    const CabinsContainer& cabin = _cabinsList[static_cast<std::size_t>(_currentCabinIndex)];
    if (!cabin.cabin || !cabin.animComponent) return;
    cabin.animComponent->Stop();
    cabin.animComponent->SetEnabled(false);
    cabin.animComponent->SetEnabled(true);
    Older::Anim::PlayWithSound(cabin.cabin, animName, 1, false, mode, Contains(animName, "fly") ? 0.3f : 1, {}, true);
}

// Switches every capsule's player off and on before it looks at the object, so this happens even
// for a null object or when the target is the container.
void RocketCabinBehaviour::PlayAnim(Ref<SceneObject> go, const std::string& animName, WrapMode mode, float speed) {
    for (const CabinsContainer& cabin : _cabinsList) {
        if (!cabin.animComponent) continue;
        cabin.animComponent->SetEnabled(false);
        cabin.animComponent->SetEnabled(true);
    }
    if (!go) return;
    bool speedIsTime = false;
    if (Contains(animName, "WIGGLE")) {
        const Ref<ClipPlayer> player = go->GetComponent<ClipPlayer>();
        const auto clip = player ? player->GetClip(animName) : nullptr;
        // A wiggle ignores the caller's speed and passes a time of eight clip lengths: a clip of
        // length 2 gives 16, a missing clip 8.
        speed = 8 * (clip ? clip->Length() : 1);
        speedIsTime = true;
    }
    // The search is case-sensitive: "ROKET_fly" gets 0.6, while "ROKET_FLY_WIGGLE1" gets 1.
    Older::Anim::PlayWithSound(go, animName, speed, speedIsTime, mode, Contains(animName, "fly") ? 0.6f : 1, {}, true);
}

// Can be called every frame: a capsule that is already playing is skipped, and as the clip loops
// it is started once and then left alone. Capsules hidden by themselves or by a parent are skipped
// too.
void RocketCabinBehaviour::PlayForegroundAnimIfAnimationIsReady(const std::string& animName) {
    for (const CabinsContainer& cabin : _cabinsList) {
        if (!cabin.cabin || !cabin.animComponent || cabin.animComponent->IsPlaying()) continue;
        if (!cabin.cabin->ActiveInHierarchy()) continue;
        Older::Anim::PlayWithSound(cabin.cabin, animName, 1, false, WrapMode::Loop, 1, {}, true);
    }
}

void RocketCabinBehaviour::StopAnim() {
    for (const CabinsContainer& cabin : _cabinsList) {
        if (cabin.animComponent) cabin.animComponent->Stop();
    }
}

// Any number below 1 means that nothing is chosen yet. Both callers come through here, so
// whichever runs first fixes the scenario for the other.
void RocketCabinBehaviour::ChooseScenario() {
    if (_numOfCutscene < 1) _numOfCutscene = RandomCutscene::GetRandom();
}

void RocketCabinBehaviour::EnableEndGameScenario() {
    if (transform->ChildCount() <= 1) return;
    ChooseScenario();
    // With four children the scenarios 1, 2 and 3 are accepted; anything else shows nothing and
    // plays no sound.
    if (_numOfCutscene < 1 || _numOfCutscene >= transform->ChildCount()) return;
    transform->GetChild(_numOfCutscene)->sceneObject->SetActive(true);
    Older::Audio::PlaySound(kFinalSound + std::to_string(_numOfCutscene), 1, 1, false, false);
}

// May be asked before the scenario is shown, since it makes the choice itself. The times belong to
// child positions, so moving a scenario among the children means changing this table and the
// numbered sounds with it.
float RocketCabinBehaviour::TimeToAwaitForEndOfCutscene() {
    ChooseScenario();
    switch (_numOfCutscene) {
        case 1: return 13.5f;
        case 2: return 11;
        case 3: return 13;
        default: return 14;
    }
}

// A missing object or player counts as not playing.
bool RocketCabinBehaviour::IsAnimPlaying(Ref<SceneObject> go) const {
    if (!go) return false;
    const Ref<ClipPlayer> player = go->GetComponent<ClipPlayer>();
    return player && player->IsPlaying();
}

// Draws a name and takes it out of the bag, filling the bag again when it is empty. A name equal
// to the last one returned is dropped and another is drawn.
std::string BackgroundAnimationBag::Next() {
    std::string name;
    do {
        if (_names.empty()) {
            for (int i = 1; i <= kBackgroundNames; ++i) _names.push_back(fmt::format("Letter_fon_space{}", i));
        }
        // With six names the call is Range(0, 5), whose upper end is not drawn, so the last name
        // stays until it is alone and index 0 takes it.
        const int index = _names.size() == 1 ? 0 : Random::Range(0, static_cast<int>(_names.size()) - 1);
        name = _names[static_cast<std::size_t>(index)];
        _names.erase(_names.begin() + index);
    } while (name == _last);
    _last = name;
    return name;
}

// Syllables of sizes 2, 3 and 5 load "5_ROCKET"; levels without a syllable don't count. The level
// entities must exist before this runs, or the name becomes "0_ROCKET".
void SpawnRocketSystem::Initialize() {
    std::size_t letters = 0;
    for (LevelsEntity* level : _levels.GetEntities(LevelsMatcher::LevelId)) {
        if (level->hasLevelSyllable()) letters = std::max(letters, level->levelSyllable().value.size());
    }
    ObjectFactory::Instance().InstantiateObject<IRocketCabin, RocketCabinBehaviour>("Spaceship/",
                                                                                    fmt::format("{}_ROCKET", letters));
}

// The order of these lines is the order in which the systems run within a step, and the numbers in
// their comments follow it. A stop (#6) therefore ends a flying clip that #4 started in the same
// pass, while #7 to #9 can still start one after it.
RocketCabinAnimationFeature::RocketCabinAnimationFeature(GameContext& game, LevelsContext& levels,
                                                         const AnimationService& animationService) {
    Add<StartRocketAnimationSystem>(game);
    Add<PlayFlightAnimIfPossibleSystem>(game);
    Add<EnableRocketEndGameScenarioSystem>(game);
    Add<PlayingFlightRocketAnimSystem>(game);
    Add<PlayRocketWiggleAnimSystem>(game);
    Add<StopRocketAnimSystem>(game);
    Add<PlayAnimDeployRocketCapsuleSystem>(game, levels);
    Add<PlayNegativeRocketReactAnimOnTapSystem>(game);
    Add<PlayPositiveReactAnimOnTapSystem>(game);
    Add<PlayLetterAnimWhileRocketMovableSystem>(game, animationService);
    Add<StopLetterAnimWhenRocketNonMovableSystem>(game);
    Add<RocketLettersAnimationInBackgroundSystem>(game, animationService);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
