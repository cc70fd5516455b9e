/*
 * Builds and runs a small spelling scene in which letters are dragged onto the silhouettes of one
 * syllable. Start picks the syllable and waits for its assets, InitSystems then fills the shared
 * contexts with entities and lists the systems, and StartSystems initialises them and makes the
 * level current. From then on Update runs the list once a frame until OnDestroyed takes it down.
 * The systems defined here do not call one another: they pass work on through components and flags
 * on the entities, so their place in the list matters. A drag goes from following the finger,
 * through the choice of a target, to a waypoint, and the level ends when no silhouette is left.
 */
#include "games/shared/test_scene.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_name.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/cutscene.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/letter_systems.h"
#include "games/shared/levels.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sounds.h"
#include "games/shared/syllables_factory.h"
#include "games/shared/timing.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// InitSystems takes the first wrong letter from GetFakeLetters and the rest from GetRandLetter, so
// a syllable of two letters gives a row of four.
constexpr int kWrongLetters = 2;
constexpr float kLetterScale = 0.5f;
// This is the widest spacing; InitSystems lowers it when the row would not fit the camera's view.
constexpr float kLetterSpacing = 420;
constexpr float kLettersY = -440;
constexpr float kLettersZ = -200;
constexpr float kSilhouetteSpacing = 360;
constexpr float kSilhouettesY = 260;
constexpr float kSilhouettesZ = -100;
// The fade starts at alpha 0 and has this value as its goal, so a silhouette stays partly
// see-through.
constexpr float kSilhouetteAlpha = 0.65f;
// The delay grows by this step with the silhouette's index: 0.15, 0.3, 0.45 and so on.
constexpr float kSilhouetteShowing = 0.15f;
constexpr float kReach = 400;
constexpr float kDanceAfter = 0.6f;
// Counted from the start of the dance, not from the last placed letter: the syllable is due 0.6 +
// 1.2 = 1.8 seconds after the level is finished.
constexpr float kSyllableAfterDance = 1.2f;

// Centres a row on x = 0. Three items at spacing 360 stand at -360, 0 and 360; four at 420 stand
// at -630, -210, 210 and 630. The count becomes a float before the subtraction, so an even row
// keeps its half step and the unsigned value cannot wrap.
Vector3 Row(std::size_t index, std::size_t count, float spacing, float y, float z) {
    const float x = (static_cast<float>(index) - (static_cast<float>(count) - 1) / 2) * spacing;
    return {x, y, z};
}

/// Places the silhouettes of the level's syllable above the meadow and fades them in one after another.
struct PlaceSilhouettesSystem final : IInitializeSystem {
    // The group asks for SilhouetteBehaviour, which InitSystems does not add to the entities. This
    // system therefore has to come after the one that spawns the silhouettes.
    explicit PlaceSilhouettesSystem(GameContext& game)
        : group(game.GetGroup(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::IndexNumber))) {}

    void Initialize() override {
        const auto silhouettes = group.GetEntities();
        for (GameEntity* silhouette : silhouettes) {
            // The place comes from the entity's own index and not from its turn in the group, so
            // the silhouettes spell the syllable whatever order the group returns.
            const auto index = static_cast<std::size_t>(silhouette->indexNumber().value);
            const Ref<ISilhouette> behaviour = silhouette->silhouetteBehaviour().value;
            behaviour->LinkEntity(silhouette);
            behaviour->ReplacePosition(
                Row(index, silhouettes.size(), kSilhouetteSpacing, kSilhouettesY, kSilhouettesZ));
            behaviour->ReplaceScale(Vector3::One() * kLetterScale);
            behaviour->AddBoxCollider();
            // RouteLettersSystem finds the silhouette again by this id when a letter is sent to
            // it.
            silhouette->AddSilhouetteId(behaviour->GetInstanceId());
            // Read back after ReplacePosition above, so that the entity and its behaviour agree on
            // the place.
            silhouette->AddPosition(behaviour->GetPosition());
            silhouette->AddScale(Vector3::One() * kLetterScale);
            silhouette->AddColor(SilhouetteBehaviour::kRestingColor);
            // FollowFingerSystem matches only silhouettes that have a Time, so without this one a
            // silhouette would not light up.
            silhouette->AddTime(0);
            if (const auto material = behaviour->GetMaterial()) {
                // The colour component keeps the resting colour while the material starts with
                // alpha 0. The silhouette is thus unseen until its delay has passed and the fade
                // begins.
                Color hidden = SilhouetteBehaviour::kRestingColor;
                hidden.a = 0;
                material->SetColor(hidden);
            }
            silhouette->AddAlphaValue(kSilhouetteAlpha);
            silhouette->AddDelay(kSilhouetteShowing * static_cast<float>(index + 1));
        }
    }

    Group<GameEntity> group;
};

/// A held letter follows the finger, and the free silhouettes of its name light up.
struct FollowFingerSystem final : IExecuteSystem {
    // The first group holds the letters under the finger. The second holds the silhouettes that
    // are still empty and not yet selected by a letter, so a claimed silhouette keeps its
    // highlighting as it is.
    explicit FollowFingerSystem(GameContext& game)
        : held(game.GetGroup(AllOf(M::Letter, M::UnderTap, M::LetterMove, M::Interactable, M::LetterBehaviour))),
          silhouettes(game.GetGroup(AllOf(M::Silhouette, M::EmptySilhouette, M::Time).NoneOf(M::ShadowSelected))) {}

    void Execute() override {
        const Ref<Camera> camera = Camera::Main();
        std::vector<std::string> names;
        for (GameEntity* letter : held.GetEntities()) {
            // The name is noted before the camera is checked, so the silhouettes light up even
            // when there is no main camera to place the letter.
            names.push_back(letter->name().value);
            // A letter caught on its way drops its waypoint, or the old target would still be set
            // while the finger moves it.
            if (letter->hasNextTargetWaypointId()) letter->RemoveNextTargetWaypointId();
            if (!camera) continue;
            const Vector3 finger = camera->ScreenToWorldPoint(Input::MousePosition());
            // The finger gives x and y only. The letter keeps its own depth, which sets it apart
            // from its neighbours in the row.
            const Vector3 place(finger.x, finger.y, letter->position().value.z);
            letter->ReplacePosition(place);
            // The entity's position and the visible object are separate values, and both have to
            // follow the finger.
            letter->letterBehaviour().value->ReplacePosition(place);
        }
        for (GameEntity* silhouette : silhouettes.GetEntities()) {
            // With no letter held the list is empty, so this same loop also puts the highlights
            // out. When a syllable has a letter twice, both of its free silhouettes light up.
            const bool wanted = std::ranges::find(names, silhouette->name().value) != names.end();
            if (silhouette->isHighlighting() != wanted) silhouette->isHighlighting(wanted);
        }
    }

    Group<GameEntity> held;
    Group<GameEntity> silhouettes;
};

/// Sends a released letter along a waypoint to its silhouette, or home.
struct RouteLettersSystem final : IExecuteSystem {
    RouteLettersSystem(GameContext& game, const AnimationService& animations, IEntityIdGenerator& ids)
        : game(game),
          animations(animations),
          ids(ids),
          group(game.GetGroup(AllOf(M::Letter, M::ReadyToMoveByWaypoint, M::Position, M::BasePosition))) {}

    // Handles each release once: it makes a waypoint entity at the destination and gives the
    // letter that waypoint's id. The movement itself is left to MoveLetterToWaypointSystem, which
    // comes next in the tree.
    void Execute() override {
        for (GameEntity* letter : group.GetEntities()) {
            // Cleared first, because the flag is part of the group's condition; left set, it would
            // make a new waypoint for the same release in the next frame.
            letter->isReadyToMoveByWaypoint(false);
            // Home is the default. It also remains the destination when a target id no longer
            // finds a silhouette.
            Vector3 to = letter->basePosition().value;
            if (letter->hasTargetSilhouette()) {
                if (GameEntity* silhouette = game.GetEntityWithSilhouetteId(letter->targetSilhouette().id))
                    to = silhouette->position().value;
            } else {
                // A letter without a target stops its animation and goes back to the resting scale
                // on its way home.
                animations.StopBoolAnim(letter->animationQueue().value);
                letter->ReplaceInterpolationScale(kLetterScale, 0.1f);
                letter->isStartInterpolationScale(true);
            }
            GameEntity* waypoint = game.CreateEntity();
            waypoint->isWaypointLink(true);
            waypoint->AddTargetWaypointId(ids.GenerateUniqueId());
            // The waypoint takes the letter's depth, not the silhouette's, so the flight changes x
            // and y alone.
            waypoint->AddPosition({to.x, to.y, letter->position().value.z});
            letter->ReplaceNextTargetWaypointId(waypoint->targetWaypointId().value);
        }
    }

    GameContext& game;
    const AnimationService& animations;
    IEntityIdGenerator& ids;
    Group<GameEntity> group;
};

/// When every silhouette is filled, the level is finished: the placed letters dance and the syllable is heard.
struct FinishLevelSystem final : IExecuteSystem {
    FinishLevelSystem(GameContext& game, LevelsContext& levels)
        : game(game),
          levels(levels),
          empty(game.GetGroup(M::EmptySilhouette)),
          letters(game.GetGroup(AllOf(M::Letter, M::LevelLink))) {}

    // Works in two stages told apart by isLevelFinished. The first waits for the silhouettes to
    // go, then freezes the letters and starts the dance; the second counts down, plays the
    // syllable and marks the level completed.
    void Execute() override {
        LevelsEntity* level = levels.currentLevelEntity();
        // There is no current level until StartSystems has marked one.
        if (!level) return;
        if (!level->isLevelFinished()) {
            // An empty syllable slot is not the only thing to wait for: filled silhouettes must be
            // gone as well, so the dance does not start while one is still on the scene.
            if (empty.Count() > 0 || game.GetEntities(M::Silhouette).size() > 0) return;
            level->isLevelFinished(true);
            for (GameEntity* letter : letters.GetEntities()) {
                // Wrong letters are frozen too, so nothing can be dragged during the ending.
                letter->isInteractable(false);
                // Only the letters of the syllable dance.
                if (!letter->isLetterInButton()) letter->RemoveLevelLink();
            }
            level->isLevelNeedPlayDance(true);
            // The dance's delay is set on the level, while the time of the syllable is kept in
            // this system. Both start from this frame.
            level->ReplaceDelay(kDanceAfter);
            LevelPlayDanceSystem::UpdateDanceCyclesCount();
            readAt = kDanceAfter + kSyllableAfterDance;
            return;
        }
        // Once the syllable has been read, the short circuit also stops the countdown. In steps of
        // 0.5 seconds, 1.8 goes to 1.3, 0.8, 0.3 and -0.2, so the fourth step gets through.
        if (read || (readAt -= Time::Delta()) > 0) return;
        // Set before the clip is looked up, so a syllable without a clip is not tried again and
        // the level is still completed.
        read = true;
        std::string syllable;
        for (const std::string& letter : level->levelSyllable().value) syllable += letter;
        if (const auto clip = SyllablesFactory::GetAudioClipBySyllable(syllable))
            Older::Audio::PlaySound(clip, 1, 1, false, false, {}, Older::Audio::GroupName_Voice);
        level->isLevelCompleted(true);
    }

    GameContext& game;
    LevelsContext& levels;
    Group<GameEntity> empty;
    Group<GameEntity> letters;
    float readAt = 0;
    bool read = false;
};

}  // namespace

void SyllablesSharedBootstrap::Describe(Type<SyllablesSharedBootstrap>& type) {
    type.Field("family", &SyllablesSharedBootstrap::family).Field("syllable", &SyllablesSharedBootstrap::syllable);
}

// Minigame parameters handed to the scene win, and the two public fields are then ignored.
// Otherwise new ones are made from the family, with the syllable set only if the field is filled.
std::shared_ptr<MinigameSceneParameters> SyllablesSharedBootstrap::Parameters() {
    if (auto given = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters())) return given;
    auto own = std::make_shared<MinigameSceneParameters>(SceneName::Splash, "Splash", family, "",
                                                         QuorvaneSceneLaunchSource::LineMenu);
    if (!syllable.empty()) own->Syllable = syllable;
    return own;
}

// InitSystems is public and may already have built the systems. The check keeps Start from
// building a second set over them.
void SyllablesSharedBootstrap::Start() {
    if (!systems_) Run(PrepareAndStart());
}

// Chooses the syllable before loading, because the silhouettes and the sound to load depend on it.
// While the loading is awaited started_ is false, so Update does nothing. GetSyllableList must
// return at least one entry, since its front is taken directly.
Task SyllablesSharedBootstrap::PrepareAndStart() {
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    syllable_ = SyllablesFactory::GetSyllableList(1, parameters).front();
    std::vector<std::string> letters = SyllablesFactory::GetLettersBySyllable(syllable_);
    // Characters and letter names are loaded for the whole alphabet, since the wrong letters are
    // not drawn until InitSystems. Silhouettes are needed for the syllable's own letters alone.
    const std::vector<std::string> everyLetter = App::StringData().LettersLanguage.Current();
    co_await App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, everyLetter),
                                  AssetRequest(BundleName::PrefabLetterSilhouettes, letters),
                                  AssetRequest(BundleName::SoundLetterNames, everyLetter),
                                  AssetRequest(BundleName::SoundCuteWords, {syllable_})});
    InitSystems();
    StartSystems();
}

// Creates the entities first and the systems last. The letters and silhouettes carry level link 0,
// the id of the one level made here.
void SyllablesSharedBootstrap::InitSystems() {
    Sounds::Initialize();
    GameContext& game = Contexts::sharedInstance().game;
    LevelsContext& levels = Contexts::sharedInstance().levels;
    CutsceneContext& cutscene = Contexts::sharedInstance().cutscene;
    // Filled already when PrepareAndStart has run; a direct call makes the choice here.
    if (syllable_.empty()) syllable_ = SyllablesFactory::GetSyllableList(1, Parameters()).front();
    const std::vector<std::string> letters = SyllablesFactory::GetLettersBySyllable(syllable_);

    GameEntity* defaults = game.CreateEntity();
    defaults->isDefaultValues(true);
    // The distance at which a released letter may still take a silhouette is shared by way of this
    // entity.
    defaults->AddSilhouetteInteractionDistance(kReach);
    defaults->AddLetterOffsetInCabinByY(0);

    LevelsEntity* level = levels.CreateEntity();
    // The level is not current yet. StartSystems sets that after the systems have been
    // initialised.
    level->isLevel(true);
    level->AddLevelId(0);
    level->AddLevelSyllable(letters);

    for (std::size_t i = 0; i < letters.size(); ++i) {
        GameEntity* silhouette = game.CreateEntity();
        silhouette->isSilhouette(true);
        silhouette->AddName(letters[i]);
        silhouette->AddIndexNumber(static_cast<int>(i));
        silhouette->AddLevelLink(0);
        // This flag marks the slot as open. FinishLevelSystem waits until no entity carries it.
        silhouette->isEmptySilhouette(true);
    }

    std::vector<std::string> cast = letters;
    const std::string firstWrong = SyllablesFactory::GetFakeLetters(letters, 1).front();
    cast.push_back(firstWrong);
    for (int more = 1; more < kWrongLetters; ++more)
        cast.push_back(SyllablesFactory::GetRandLetter(firstWrong.front()));
    // Shuffles from the back: with four letters the last one swaps with an index from 0 to 3, the
    // next with 0 to 2. This relies on Random::Range leaving out its upper bound for integers.
    for (std::size_t i = cast.size(); i > 1; --i)
        std::swap(cast[i - 1], cast[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)))]);
    // On a narrow screen the letters stand closer together.
    float spacing = kLetterSpacing;
    // The row may fill 85 percent of the visible width, which is twice the orthographic size times
    // the aspect. With size 540, aspect 1.5 and four letters that is 1620 * 0.85 / 4 = 344, less
    // than 420, so 344 is used; at aspect 2 it is 459 and 420 stays. Without a camera 420 stays
    // too.
    if (const Ref<Camera> camera = Camera::Main())
        spacing = std::min(spacing,
                           2 * camera->orthographicSize * camera->Aspect() * 0.85f / static_cast<float>(cast.size()));
    for (std::size_t i = 0; i < cast.size(); ++i) {
        const Ref<SceneObject> object = LetterFactory::Instance().InstantiateLetter(cast[i]);
        // A missing character ends the setup here, since the letter's components and entity all
        // need the object.
        if (!object) throw KeyNotFoundError("There is no letter character \"" + cast[i] + "\"");
        object->transform->SetLocalScale(Vector3::One() * kLetterScale);
        const auto character = object->AddComponent<LetterBehaviour>();
        const auto animator = object->AddComponent<AnimatorBehaviour>();
        // Each letter gets its own depth, -200, -201, -202 and so on, so two that overlap while
        // dragged do not share one.
        const Vector3 home = Row(i, cast.size(), spacing, kLettersY, kLettersZ - static_cast<float>(i));
        object->transform->SetPosition(home);

        GameEntity* letter = game.CreateEntity();
        letter->isLetter(true);
        letter->AddName(cast[i]);
        letter->AddPosition(home);
        // Position changes with every move, while this value stays and is where RouteLettersSystem
        // sends a letter that found no silhouette.
        letter->AddBasePosition(home);
        letter->AddScale(Vector3::One() * kLetterScale);
        letter->AddLevelLink(0);
        letter->AddLetterBehaviour(Ref<ILetter>(character.Get()));
        letter->AddAnimationQueue({});
        letter->AddAnimatorTrigger(Ref<IAnimator>(animator.Get()));
        letter->isInteractable(true);
        // The hint hand shows the syllable's letters the way to their silhouettes.
        if (std::ranges::find(letters, cast[i]) != letters.end()) {
            letter->AddHandHelperMember(factory_.AddComponent<IHandHelperMember, HandHelperMemberPhonics>(object));
            // The pair number is taken from the letter itself and not from its place in the
            // shuffled row.
            letter->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(cast[i]));
            letter->isHandHelperElementActive(true);
        }
        // The behaviour is joined to the entity after the components above are in place.
        character->CreateEntity(letter);
        character->ReplacePosition(home);
    }

    // The order of the list is the order of the work. The systems keep references to services that
    // are members of this class, and those must live longer than the tree; systems_ is declared
    // after them and so is destroyed first.
    systems_ = std::make_unique<Feature>();
    Feature& tree = *systems_;
    tree.Add<ActivateEverythingOnStartSystem>(tree);
    tree.Add<ScreenSizeFeature>(game);
    tree.Add<SpawnSoundControllerSystem>(game);
    tree.Add<CreateBackgroundSoundSystem>(game);
    tree.Add<SpawnSilhouetteSystem>(game, factory_);
    // Has to follow the spawning system, because it works on the silhouettes' behaviours.
    tree.Add<PlaceSilhouettesSystem>(game);
    tree.Add<MakeDisabledObjectsWhenNotThisLevelSystem>(levels, game);
    tree.Add<StartLetterEventOnUnderTapSystem>(game, animations_);
    tree.Add<SayLetterNameOnUnderTapSystem>(game);
    tree.Add<RepeatLetterNameFeature>(game);
    tree.Add<PlayNonInteractiveLetterSoundSystem>(game);
    // From here the steps of a drag stand in order: follow the finger, notice the release, decide
    // the target, make the waypoint, move. RouteLettersSystem reads the target, so the decision
    // has to come before it.
    tree.Add<FollowFingerSystem>(game);
    tree.Add<AddUntappedOnMouseUpSystem>(game);
    tree.Add<DecideLetterMoveTargetOnUnTap>(game);
    tree.Add<RouteLettersSystem>(game, animations_, ids_);
    tree.Add<MoveLetterToWaypointSystem>(game);
    tree.Add<MoveToSilhouetteAfterMouseUpSystem>(game, levels, animations_);
    tree.Add<DestroySilhouetteWhenReadySystem>(game);
    tree.Add<SayNameLetterRightStaySystem>(game, levels);
    tree.Add<ScaleToValueSystem>(game);
    tree.Add<HighlightingSilhouetteSystem>(game);
    tree.Add<UnHighlightSilhouetteSystem>(game);
    tree.Add<ChangeAlphaValueSystem>(game);
    // Stands after the system that destroys silhouettes and before the one that plays the dance,
    // whose flag it sets.
    tree.Add<FinishLevelSystem>(game, levels);
    tree.Add<LevelPlayDanceSystem>(game, levels, animations_);
    tree.Add<IncreaseDelaySystem>(game, levels, cutscene);
    tree.Add<PlayShotSoundSystem>(game);
    tree.Add<PlayShotSoundWithDelaySystem>(game);
    tree.Add<IncreaseSoundDelaySystem>(game);
    tree.Add<ChangeBackgroundAnimationSystem>(game);
    tree.Add<AnimationQueuePlayerSystem>(game);
    tree.Add<TimeoutFeature>(game);
    tree.Add<HandHelperFeature>(game, handParams_, handInit_);
    tree.Add<FireworksAnimationFeature>(game);
}

// Needs InitSystems to have run, for both the tree and level 0. The level becomes current only
// after Initialize, and started_ is set last so that Update cannot run a half-prepared tree.
void SyllablesSharedBootstrap::StartSystems() {
    systems_->Initialize();
    Contexts::sharedInstance().levels.GetEntityWithLevelId(0)->isCurrentLevel(true);
    started_ = true;
}

void SyllablesSharedBootstrap::Update() {
    if (!started_) return;
    systems_->Execute();
    // Cleanup comes after the whole list has executed, so what one system leaves for a frame can
    // still be read by those behind it.
    systems_->Cleanup();
}

// The systems go before the contexts are reset, because they hold groups and references into them.
// The contexts are shared, so without the reset the next scene would meet this one's entities,
// level 0 among them.
void SyllablesSharedBootstrap::OnDestroyed() {
    if (!systems_) return;
    systems_->TearDown();
    systems_->DeactivateReactiveSystems();
    systems_.reset();
    Contexts::sharedInstance().Reset();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
