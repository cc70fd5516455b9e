/*
 * Builds the world of the elevator game once at the start: default values and the pool,
 * silhouettes and floors, then letters and cabins. The systems pass data on through entities, so
 * each finds what earlier ones left: the syllables in the settings become silhouettes, the
 * silhouettes' names become a list, and the list becomes pooled letters for every elevator. The
 * settings entity and the elevators have to exist beforehand, since nothing here creates them.
 * Letters start in the pool with no cabin, and cabins start without letters.
 */
#include "games/elevator/initialisation.h"

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "games/elevator/behaviours.h"
#include "games/elevator/helpers.h"
#include "games/shared/animation.h"
#include "games/shared/boxes_animator.h"
#include "games/shared/elevator_letter.h"
#include "games/shared/factories.h"
#include "games/shared/silhouettes.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

constexpr float kReach = 200;
constexpr float kSilhouetteAlpha = 0.67f;
constexpr float kShowingStep = 0.15f;
// The z of every cabin, written both to its entity and to its scene object.
constexpr float kCabinDepth = 300;
// The template is chosen by the side that the elevator's behaviour reports; a missing template
// stops the start with an exception.
constexpr const char* kCabinLeft = "MiniGame.Elevators/Floor Left";
constexpr const char* kCabinRight = "MiniGame.Elevators/Floor Right";
constexpr const char* kLetterAnimator = "Animators/Letter_anim_elevators";

// Creates two entities: one with the defaults, one with the pool object. The pool object is
// inactive, so letters parented to it stay hidden without being switched off one by one.
struct InitDefaultParametersSystem final : IInitializeSystem {
    explicit InitDefaultParametersSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        GameEntity* defaults = game.CreateEntity();
        defaults->isDefaultValues(true);
        defaults->AddSilhouetteInteractionDistance(kReach);
        defaults->AddSilhouetteDefaultAlpha(kSilhouetteAlpha);
        defaults->AddSilhouetteShowingDelay(kShowingStep);
        defaults->AddLetterOffsetInCabinByY(0);
        const Ref<SceneObject> pool = SceneObject::Create("ObjectsPool");
        pool->SetActive(false);
        game.CreateEntity()->AddObjectsPool(pool);
    }
    GameContext& game;
};

// Makes one silhouette per character of each floor's syllable. The positions in a layout are
// relative to the floor, so the floor's height is added: a letter at y 20 on a floor at 500 gets y
// 520. There must be a syllable for each floor and a layout position for each character, or at()
// throws.
struct InitElevatorSilhouettesSystem final : IInitializeSystem {
    explicit InitElevatorSilhouettesSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        const ElevatorSettings& settings = Settings(game);
        for (int floor = 0; floor < static_cast<int>(settings.FloorPositionsComponents.size()); ++floor) {
            const auto& layout = settings.Layout(settings.GetIdForFloor(floor));
            const float height = settings.GetPositionByCurrentFloor(floor);
            const std::string& syllable = settings.syllables.at(static_cast<std::size_t>(floor));
            for (std::size_t k = 0; k < syllable.size(); ++k) {
                const Vector3 p = layout.letterPositions.at(k);
                GameEntity* silhouette = game.CreateEntity();
                silhouette->isSilhouette(true);
                // A name is a single char of the string, so the syllables have to use one byte per
                // letter.
                silhouette->AddName(std::string(1, syllable[k]));
                silhouette->AddIndexNumber(static_cast<int>(k));
                silhouette->AddPosition({p.x, p.y + height, p.z});
                silhouette->AddScale(Vector3::One() * layout.shadowSize);
                silhouette->isEmptySilhouette(true);
                silhouette->AddLevelLink(floor);
            }
        }
    }
    GameContext& game;
};

// Creates the floors as a chain with ids from 0, the same numbers that the silhouettes carry in
// their level links. With three floors, 0 leads to 1, 1 leads to 2, and 2 has no next link, which
// marks the end. Exactly one floor, the first, starts as current.
struct InitElevatorLevelsSystem final : IInitializeSystem {
    InitElevatorLevelsSystem(GameContext& game, LevelsContext& levels) : game(game), levels(levels) {}
    void Initialize() override {
        const ElevatorSettings& settings = Settings(game);
        const auto floors = static_cast<int>(settings.FloorPositionsComponents.size());
        // Taken once and used for all floors, so each floor's line lies at the same height above
        // that floor's own position.
        const float firstLine = settings.Layout(settings.GetIdForFloor()).letterPositions.at(0).y;
        for (int i = 0; i < floors; ++i) {
            LevelsEntity* level = levels.CreateEntity();
            level->isLevel(true);
            level->AddLevelId(i);
            level->AddLevelSyllable(
                SyllablesFactory::GetLettersBySyllable(settings.syllables.at(static_cast<std::size_t>(i))));
            if (i + 1 < floors) level->AddNextLevelLink(i + 1);
            level->AddElevatorLevelPosition(
                Vector2(ElevatorsStatics::letterFloorXPosition, settings.GetPositionByCurrentFloor(i) + firstLine),
                ElevatorsStatics::floorWidth);
            level->AddCameraLevelSize(settings.GetCameraSizeOnFloor());
            level->AddCameraPositionUnderLevel(settings.cameraPositionOFloor);
            if (i == 0) level->isCurrentLevel(true);
        }
    }
    GameContext& game;
    LevelsContext& levels;
};

// Takes the id from the scene behaviour and links the behaviour back to its entity, so either can
// be found from the other. Silhouettes that have no behaviour yet are passed over, which is why
// this comes after the spawning.
struct SilhouetteAddIdSystem final : IInitializeSystem {
    explicit SilhouetteAddIdSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        for (GameEntity* silhouette : game.GetEntities(AllOf(M::Silhouette, M::Name, M::SilhouetteBehaviour))) {
            silhouette->ReplaceSilhouetteId(silhouette->silhouetteBehaviour().value->GetInstanceId());
            silhouette->silhouetteBehaviour().value->LinkEntity(silhouette);
        }
    }
    GameContext& game;
};

// Copies position and scale from the entity to the scene object; until then the values computed
// from the layout exist only as data. A silhouette without a scale keeps the one its object
// already has.
struct ElevatorsSetSilhouettesPostionsSystem final : IInitializeSystem {
    explicit ElevatorsSetSilhouettesPostionsSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        for (GameEntity* silhouette : game.GetEntities(AllOf(M::SilhouetteBehaviour, M::Silhouette, M::Position))) {
            silhouette->silhouetteBehaviour().value->ReplacePosition(silhouette->position().value);
            if (silhouette->hasScale())
                silhouette->silhouetteBehaviour().value->ReplaceScale(silhouette->scale().value);
        }
    }
    GameContext& game;
};

// Decides which letters the game will have and leaves them as a list of names for the spawning
// system. Two syllables of three letters give 6 silhouettes and so 12 right names; with 5 cabins,
// 10 wrong ones follow, 22 in all. A letter that occurs in several silhouettes is counted for each
// of them.
struct ElevatorsGenerateLettersListSystem final : IInitializeSystem {
    ElevatorsGenerateLettersListSystem(GameContext& game, std::shared_ptr<SeededSymbolPool> pool)
        : game(game), pool(std::move(pool)) {}
    void Initialize() override {
        std::vector<std::string> names;
        for (GameEntity* silhouette : game.GetEntities(AllOf(M::Silhouette, M::Name))) {
            names.push_back(silhouette->name().value);
            // The second copy is deliberate: each silhouette puts two letters of its name into the
            // list.
            names.push_back(silhouette->name().value);
        }
        const int wrong = Settings(game).countOfCabins * 2;
        // With no symbol pool, or one without wrong symbols, the list holds the right letters
        // alone.
        if (pool && !pool->AllWrong.empty()) {
            for (int i = 0; i < wrong; ++i) names.push_back(pool->Wrong());
        }
        GameEntity* list = game.CreateEntity();
        list->isLettersList(true);
        list->AddElevatorListString(names);
    }
    GameContext& game;
    std::shared_ptr<SeededSymbolPool> pool;
};

// Turns the names into letter entities with their scene objects, all waiting in the pool. Each
// elevator gets its own full set, so 22 names and two elevators make 44 letters. The factories are
// held by reference and must outlive the system.
struct ElevatorSpawnLetterSystem final : IInitializeSystem {
    ElevatorSpawnLetterSystem(GameContext& game, const LetterFactory& letters, const SceneObjectFactory& objects,
                              const AnimatorFactory& animators)
        : game(game), letters(letters), objects(objects), animators(animators) {}
    void Initialize() override {
        std::vector<std::string> names;
        for (GameEntity* list : game.GetEntities(M::ElevatorListString)) {
            const auto& own = list->elevatorListString().value;
            names.insert(names.end(), own.begin(), own.end());
            // The names are copied before the component goes, because the reference above points
            // into it. Removing it means that a list is spent once.
            list->RemoveElevatorListString();
        }
        const ElevatorSettings& settings = Settings(game);
        const float size = settings.GetLetterSizeByCurrentSyllable(0);
        // Read without a check, so the pool entity must have been created before this system runs.
        const Ref<SceneObject> pool = game.objectsPoolEntity()->objectsPool().value;
        for (GameEntity* elevator : game.GetEntities(M::Elevator)) {
            for (const std::string& name : names) {
                const Ref<ILetter> character = letters.InstantiateElevatorLetter<ElevatorLetterBehaviour>(name);
                const Ref<SceneObject> object = character->GetSceneObject();
                GameEntity* letter = game.CreateEntity();
                letter->isLetter(true);
                letter->isElevatorLetter(true);
                letter->AddName(name);
                letter->AddLetterBehaviour(character);
                character->CreateEntity(letter);
                letter->AddScale(Vector3::One() * size);
                letter->AddPosition(kPoolPosition);
                letter->isLetterInPool(true);
                // The same "no cabin" value that a letter gets on its return to the pool. Having
                // the link from the start also puts the letter into the index by cabin link.
                letter->AddCabinLink(0);
                letter->isLetterInCabin(false);
                letter->AddElevatorLink(elevator->elevatorId().value);
                letter->AddLetterId(character->GetInstanceID());
                letter->AddDirectionResult(0);
                letter->isInteractable(true);
                letter->AddHandHelperMember(
                    objects.AddComponent<IHandHelperMember, HandHelperMemberPhonicsElev>(object));
                letter->isHandHelperElementActive(true);
                letter->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(name));
                const auto animator = object->AddComponent<Games::ZelkBoxes::AnimatorBehaviour>();
                letter->AddAnimatorTrigger(Ref<IAnimator>(animator.Get()));
                letter->AddAnimationQueue({});
                object->AddComponent<AnimatorStateRestorer>();
                animators.SetAnimator(object, kLetterAnimator);
                character->ReplacePosition(kPoolPosition);
                character->ReplaceScale(Vector3::One() * size);
                // Measured at the size the letter keeps on its silhouette: at the template's larger size the shift
                // would seat it well below the silhouette.
                character->GetDeltaBodyByLetterPos();
                // Parenting comes last, after the position, scale and body shift have been settled
                // outside the pool.
                character->ChangeParent(pool, false);
            }
        }
    }
    GameContext& game;
    const LetterFactory& letters;
    const SceneObjectFactory& objects;
    const AnimatorFactory& animators;
};

// Stacks the cabins of each elevator and joins them into a ring, so that going up from the top one
// leads to the bottom one. The matcher does not ask for an elevator behaviour, yet the code reads
// it, so an elevator with a rectangle must have one too.
struct InitCreateCabinsForEmptyElevatorSystem final : IInitializeSystem {
    InitCreateCabinsForEmptyElevatorSystem(GameContext& game, const SceneObjectFactory& objects)
        : game(game), objects(objects) {}
    void Initialize() override {
        const ElevatorSettings& settings = Settings(game);
        for (GameEntity* elevator : game.GetEntities(AllOf(M::Elevator, M::RectValue).NoneOf(M::Cabins))) {
            const bool left = elevator->elevatorBehaviour().value->LookAtLeftElevator();
            const Rect rect = elevator->rectValue().value;
            // The first cabin sits half the rectangle's height below its y, and the others follow
            // upwards. With y 0, height 1000 and cabins 300 high, they stand at -500, -200, 100
            // and so on.
            float y = rect.y - rect.height / 2;
            GameEntity* first = nullptr;
            GameEntity* previous = nullptr;
            for (int i = 0; i < settings.countOfCabins; ++i) {
                const Ref<SceneObject> copy = objects.Instantiate(std::string_view(left ? kCabinLeft : kCabinRight));
                if (!copy)
                    throw KeyNotFoundError(std::string("There is no cabin template ") +
                                           (left ? kCabinLeft : kCabinRight));
                const auto behaviour = copy->AddComponent<CabinBehaviour>();
                GameEntity* cabin = game.CreateEntity();
                cabin->isElevatorUnit(true);
                cabin->AddCabinBehaviour(Ref<ICabin>(behaviour.Get()));
                cabin->AddSceneObject(copy);
                cabin->AddPosition({rect.x, y, kCabinDepth});
                behaviour->ReplacePosition(rect.x, y, kCabinDepth);
                cabin->AddElevatorLink(elevator->elevatorId().value);
                // The scene object's instance id serves as the cabin's id, and the letters' cabin
                // links and the neighbours' links refer to it.
                cabin->AddCabinId(copy->InstanceId());
                if (!previous) {
                    cabin->AddNeighborCabinLinks(0, 0);
                    first = cabin;
                } else {
                    // The cabin above does not exist yet, so its place holds 0 until the next
                    // round, or the closing of the ring, fills it in.
                    cabin->AddNeighborCabinLinks(0, previous->cabinId().value);
                    previous->ReplaceNeighborCabinLinks(cabin->cabinId().value, previous->neighborCabinLinks().bottom);
                }
                previous = cabin;
                y += settings.heightOfElevatorCabins;
            }
            // Three cabins A, B and C end up with these upper and lower neighbours: A has B and C,
            // B has C and A, C has A and B. A single cabin becomes its own neighbour both ways,
            // and with no cabins there is nothing to close.
            if (first && previous) {
                previous->ReplaceNeighborCabinLinks(first->cabinId().value, previous->neighborCabinLinks().bottom);
                first->ReplaceNeighborCabinLinks(first->neighborCabinLinks().upper, previous->cabinId().value);
            }
            // Takes the elevator out of the matcher above, so a repeated run would not give it a
            // second set of cabins.
            elevator->hasCabins(true);
        }
    }
    GameContext& game;
    const SceneObjectFactory& objects;
};

// Stores each silhouette's designed colour on its entity, then makes the material fully
// transparent. Silhouettes that already have a colour are left out; otherwise a second run would
// store the hidden colour as the designed one.
struct InitSilhouetteColorSystem final : IInitializeSystem {
    explicit InitSilhouetteColorSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        for (GameEntity* silhouette :
             game.GetEntities(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::LevelLink).NoneOf(M::Color))) {
            silhouette->ReplaceTime(0);
            const auto material = silhouette->silhouetteBehaviour().value->GetMaterial();
            // Without a material the resting colour is stored instead, and there is nothing to
            // hide.
            const Color designed = material ? material->GetColor() : SilhouetteBehaviour::kRestingColor;
            silhouette->AddColor(designed);
            if (material) {
                // Only the alpha of the copy changes: a designed (0.2, 0.3, 0.4, 1) stays so on
                // the entity while the material gets (0.2, 0.3, 0.4, 0).
                Color hidden = designed;
                hidden.a = 0;
                material->SetColor(hidden);
            }
        }
    }
    GameContext& game;
};

}  // namespace

// The order of these lines is the order of the data. The pool and the silhouettes come before
// whatever reads them, and the spawning of silhouettes stands before the three systems that need a
// silhouette behaviour. The name list has to be complete before letters are made from it. Moving a
// system up can leave it with an empty query, which does nothing and gives no error.
InitElevatorsFeature::InitElevatorsFeature(GameContext& game, const LetterFactory& letters, LevelsContext& levels,
                                           const SceneObjectFactory& objects, const AnimatorFactory& animators,
                                           std::shared_ptr<SeededSymbolPool> pool) {
    Add<CreateScreenSizeSystem<GameContext>>(game);
    Add<CalculateScreenSizeSystem<GameContext>>(game);
    Add<InitDefaultParametersSystem>(game);
    Add<InitElevatorSilhouettesSystem>(game);
    Add<InitElevatorLevelsSystem>(game, levels);
    Add<SpawnSilhouetteSystem>(game, objects);
    Add<SilhouetteAddIdSystem>(game);
    Add<ElevatorsSetSilhouettesPostionsSystem>(game);
    Add<ElevatorsGenerateLettersListSystem>(game, std::move(pool));
    Add<ElevatorSpawnLetterSystem>(game, letters, objects, animators);
    Add<InitCreateCabinsForEmptyElevatorSystem>(game, objects);
    Add<InitSilhouetteColorSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
