/*
 * Builds the entities of a boxes round and then gives them their scene objects. The systems of
 * InitializeBoxesFeature store the spelling and sound key lists on a shared info entity, create
 * boxes, marks, dashes, letters, silhouettes, the character and the background, and tie letters
 * and silhouettes to marks by a running number. The group systems of ExecuteSpawnFeature then pick
 * up entities that still lack a scene object component, instantiate a prefab or pull an object out
 * of another one, and add the component that ends the match. Systems do not call one another; they
 * hand data on through components and shared ids, so the registration order in the two
 * constructors is part of the logic.
 */
#include <algorithm>
#include <map>

#include "app/core/assets/bundle_name.h"
#include "app/world/animators/animation_behaviour.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/random_service.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/behaviours.h"
#include "games/boxes/character_setup.h"
#include "games/boxes/components.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"
#include "games/shared/animation.h"
#include "games/shared/boxes_animator.h"
#include "games/shared/components.h"
#include "games/shared/sounds.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;
namespace Names = BoxesAnimationsStatic;

// The start ---------------------------------------------------------------------------------------------------------

struct InitializeInfoEntitySystem final : IInitializeSystem {
    explicit InitializeInfoEntitySystem(GameContext& game) : game(game) {}
    // Setting the flag on the context brings the info entity into being. Later systems call
    // infoEntity() and use the result without a null check, so this one has to run before them.
    void Initialize() override { game.isInfo(true); }
    GameContext& game;
};

// Fills the info entity that the box, mark and dash systems read. Boxes and marks both walk the
// same stored lists, so index i stands for the same spelling in both, and that index becomes BoxId
// and MarkId.
struct SetParamsToInfoEntitySystem final : IInitializeSystem {
    SetParamsToInfoEntitySystem(GameContext& game, BoxCreateService& boxes) : game(game), boxes(boxes) {}
    void Initialize() override {
        GameEntity* info = game.infoEntity();
        info->AddSpellingList(boxes.CleanSpellingSet());
        info->AddSoundKeyList(boxes.CurrentSoundKeys());
        // The fall and shake names are drawn independently, once per initialization, and kept
        // here, so whatever reads them from the info entity gets the same pair.
        info->AddFallAnimationName(Names::simpleBoxesFallAnim[static_cast<std::size_t>(Random::Range(0, 2))]);
        info->AddShakeBoxAnimationName(Names::shakeBoxesAnim[static_cast<std::size_t>(Random::Range(0, 2))]);
        info->AddCurrentDetailGroup(0);
        info->isDefaultValues(true);
        // The behaviour is a component and needs a scene object to live on, so a separate one
        // named "Sounds" is created for it.
        const Ref<GameSources::OmbrastResources::SoundsBehaviour> sounds =
            SceneObject::Create("Sounds")->AddComponent<GameSources::OmbrastResources::SoundsBehaviour>();
        info->AddSoundBehaviour(sounds);
    }
    GameContext& game;
    BoxCreateService& boxes;
};

struct InitializeGameParametersSystem final : IInitializeSystem {
    explicit InitializeGameParametersSystem(PositionsService& positions) : positions(positions) {}
    void Initialize() override {
        // Clearing has to come first; in the other order the newly generated positions would be
        // thrown away.
        positions.ClearDataForPosOutOfScreen();
        positions.GeneratePositionsOutOfScreen();
    }
    PositionsService& positions;
};

// Creates one box entity per stored spelling, without a scene object. SpawnBoxesSystem finds these
// entities later because they have Box, Spelling and BoxId but no BoxTransform.
struct InitBoxEntitiesSystem final : IInitializeSystem {
    InitBoxEntitiesSystem(GameContext& game, BoxCreateService& boxes) : game(game), boxes(boxes) {}
    void Initialize() override {
        const GameEntity* info = game.infoEntity();
        const std::vector<std::string>& spellings = info->spellingList().value;
        const std::vector<std::string>& keys = info->soundKeyList().value;
        // The result is read at each spelling index below, so it must hold at least as many
        // positions as there are spellings.
        const std::vector<Vector3> positions = boxes.GetBoxesPositions(spellings, boxes.SpacesIndexesForName());
        for (std::size_t i = 0; i < spellings.size(); ++i) {
            // The scale and height are asked for again on each pass, so the service may give a
            // different value per box.
            const float s = boxes.GetBoxAdditionalScale();
            const float h = boxes.GetBoxAdditionalHeigth();
            GameEntity* box = game.CreateEntity();
            box->AddSpelling(spellings[i]);
            // When the key list is shorter than the spelling list, the spelling itself serves as
            // the sound key. With 3 spellings and 2 keys, box 2 gets spellings[2].
            box->AddSoundKey(i < keys.size() ? keys[i] : spellings[i]);
            // The height is added after scaling, so s does not affect it. For position (2, 0, 0),
            // s = 0.8 and h = 0.3 the box lands at (1.6, 0.3, 0).
            box->AddPosition(positions[i] * s + Vector3(0, h, 0));
            box->AddBoxId(static_cast<int>(i));
            // The same s shrinks or grows both the spacing and the box. With BoxSizeMultiplier 1.5
            // and s = 0.8 the scale is 1.2 on each axis.
            box->AddScale(Vector3::One() * (boxes.BoxSizeMultiplier * s));
            box->isNeedToPlayFallAnimation(true);
            box->isBox(true);
        }
    }
    GameContext& game;
    BoxCreateService& boxes;
};

struct InitMarkEntitiesSystem final : IInitializeSystem {
    explicit InitMarkEntitiesSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        const GameEntity* info = game.infoEntity();
        const std::vector<std::string>& spellings = info->spellingList().value;
        const std::vector<std::string>& keys = info->soundKeyList().value;
        for (std::size_t i = 0; i < spellings.size(); ++i) {
            GameEntity* mark = game.CreateEntity();
            // The mark takes the same index as its box. SpawnMarksSystem looks the box up by this
            // number, so the two loops must keep walking the same list in the same order.
            mark->AddMarkId(static_cast<int>(i));
            mark->AddSpelling(spellings[i]);
            mark->AddSoundKey(i < keys.size() ? keys[i] : spellings[i]);
            // Scale and position are starting values here; SpawnMarksSystem replaces them with the
            // local values of the object pulled out of the box.
            mark->AddScale(Vector3::One());
            mark->AddPosition({});
            mark->isMark(true);
        }
    }
    GameContext& game;
};

// Creates an entity for each dash that stands between two marks and links it to the mark on its
// left. The texts run parallel to the positions and share their index.
struct InitSymbolBoxEntitiesSystem final : IInitializeSystem {
    InitSymbolBoxEntitiesSystem(GameContext& game, BoxCreateService& boxes) : game(game), boxes(boxes) {}
    void Initialize() override {
        const auto [positions, texts] = boxes.DashesPositionsForName();
        const int marks = static_cast<int>(game.infoEntity()->spellingList().value.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // A dash needs a mark on either side; one at an end of the name is not shown.
            if (positions[i] < 1 || positions[i] >= marks) continue;
            GameEntity* symbol = game.CreateEntity();
            symbol->AddSpelling(texts[i]);
            symbol->isWorldSpacePosition(true);
            symbol->AddPosition({});
            symbol->AddScale(Vector3::One());
            // A position counts the marks before the dash, so the mark to its left has the id one
            // lower. With 3 marks, position 2 links to mark 1, while positions 0 and 3 were
            // skipped above.
            symbol->AddMarkLink(positions[i] - 1);
        }
    }
    GameContext& game;
    BoxCreateService& boxes;
};

// Divides the size by the box multiplier, held between 1 and 2, so bigger boxes get smaller
// letters within limits. Size 1 becomes 0.8 at multiplier 1.25 and 0.5 at multiplier 3, and stays
// 1 at multiplier 0.5.
float LetterScale(const LettersService& letters, const BoxCreateService& boxes, float size) {
    return size / std::clamp(boxes.BoxSizeMultiplier, 1.f, 2.f);
}

// Creates the letter entities with two different numbers: k is the place in the list and is
// unique, while a comes from the letter's name. For M, A, M the LetterIds are 0, 1, 2, but both M
// letters ask GetLetterId for the same name. InitSilhouetteLettersSystem does the same, so letters
// and silhouettes pair up by name through a and by place through k.
struct InitLettersSystem final : IInitializeSystem {
    InitLettersSystem(GameContext& game, LettersService& letters, BoxCreateService& boxes)
        : game(game), letters(letters), boxes(boxes) {}
    void Initialize() override {
        const std::vector<std::string> names = boxes.CurrentLetters();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const int a = letters.GetLetterId(names[k]);
            GameEntity* letter = game.CreateEntity();
            letter->AddName(names[k]);
            letter->AddPosition(letters.silhoettePosition);
            letter->AddScale(Vector3::One() * LetterScale(letters, boxes, letters.letterOnSilhouetteSize));
            letter->isLetter(true);
            letter->AddLetterId(static_cast<int>(k));
            letter->AddDragAndDropMember(a);
            letter->AddDragAndDropAttachmentDistance(letters.letterAttachmentDistance);
            letter->AddDragAndDropTime(letters.letterAttachmentTime);
            // The queue starts empty but must be present: SpawnLettersSystem matches on it and
            // passes it to HideLimbs.
            letter->AddAnimationQueue({});
            letter->isHandHelperElementActive(true);
            letter->AddHandHelperPairIndex(a);
        }
    }
    GameContext& game;
    LettersService& letters;
    BoxCreateService& boxes;
};

// Mirrors InitLettersSystem over the same CurrentLetters list, so silhouette k and letter k stand
// for the same place in the name. The scale comes from silhouetteSize instead, and the drag and
// drop number goes in as a target rather than a member.
struct InitSilhouetteLettersSystem final : IInitializeSystem {
    InitSilhouetteLettersSystem(GameContext& game, LettersService& letters, BoxCreateService& boxes)
        : game(game), letters(letters), boxes(boxes) {}
    void Initialize() override {
        const std::vector<std::string> names = boxes.CurrentLetters();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const int a = letters.GetLetterId(names[k]);
            GameEntity* silhouette = game.CreateEntity();
            silhouette->AddName(names[k]);
            silhouette->AddPosition(letters.silhoettePosition);
            silhouette->AddScale(Vector3::One() * LetterScale(letters, boxes, letters.silhouetteSize));
            silhouette->AddSilhouetteId(static_cast<int>(k));
            silhouette->AddDragAndDropTarget(a);
            silhouette->isHandHelperElementActive(true);
            silhouette->AddHandHelperPairIndex(a);
        }
    }
    GameContext& game;
    LettersService& letters;
    BoxCreateService& boxes;
};

// Hands out running numbers to the characters of the marks and stores them as SilhouetteLinks. A
// number k refers to both silhouette k and letter k, so CurrentLetters has to list the letters in
// mark order. For the spellings "MA" and "SHA", mark 0 gets 0 and 1, and mark 1 gets 2, 3 and 4.
struct ConnectSilhouettesAndLettersToMarksSystem final : IExecuteSystem {
    explicit ConnectSilhouettesAndLettersToMarksSystem(GameContext& game)
        : game(game), marks(game.GetGroup(AllOf(M::Mark, M::Spelling, M::MarkId).NoneOf(M::SilhouetteLinks))) {}
    void Execute() override {
        std::vector<GameEntity*> list = marks.GetEntities();
        // The numbering runs on from one mark to the next, so marks must be visited by rising id;
        // another order would give a mark the letters of its neighbour.
        std::ranges::sort(list, {}, [](const GameEntity* mark) { return mark->markId().value; });
        for (GameEntity* mark : list) {
            // Adding the component takes the mark out of the group, so it is not numbered again on
            // a later Execute. The loop walks a separate list, which this change does not disturb.
            mark->AddSilhouetteLinks({});
            // The length comes from Text::Characters and not from the string's size, which counts
            // bytes and would use up too many numbers for letters encoded in several bytes.
            for (std::size_t c = 0; c < Text::Characters(mark->spelling().value).size(); ++c, ++j) {
                if (GameEntity* silhouette = game.GetEntityWithSilhouetteId(j))
                    silhouette->ReplaceMarkLink(mark->markId().value);
                if (GameEntity* letter = game.GetEntityWithLetterId(j)) letter->ReplaceMarkLink(mark->markId().value);
                // The number is stored even if no silhouette or letter has it, which keeps the
                // index in this list equal to the character's place in the spelling.
                // SetParentsSystem relies on that to choose the slot.
                mark->silhouetteLinks().value.push_back(j);
            }
        }
    }
    GameContext& game;
    Group<GameEntity> marks;
    // Next free number. It is a field so that it survives between Execute calls; marks that appear
    // later carry on from here instead of reusing numbers.
    int j = 0;
};

struct InitializeTimersToJumpAndRunOnStartSystem final : IInitializeSystem {
    explicit InitializeTimersToJumpAndRunOnStartSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        std::vector<GameEntity*> letters = game.GetEntities(AllOf(M::Letter, M::LetterId));
        // Timeouts are dealt out in loop order while the timers are computed from the id, so the
        // letters must be sorted by id for the two to agree.
        std::ranges::sort(letters, {}, [](const GameEntity* letter) { return letter->letterId().value; });
        const int n = static_cast<int>(letters.size());
        float t = 1;
        for (GameEntity* letter : letters) {
            letter->isFlagJumpOnBoxes(true);
            letter->AddTimeout(t);
            t += 0.15f;
            letter->AddTimer(static_cast<float>(n - letter->letterId().value) * 0.15f + 0.1f);
        }
    }
    GameContext& game;
};

// Creates the character with a name and a zero position and no scale. SpawnCharacterSystem loads
// its prefab by that name, and PrepareNewCharacterSystem sets the real position and scale.
struct InitCharacterEntitySystem final : IInitializeSystem {
    InitCharacterEntitySystem(GameContext& game, BoxCreateService& boxes) : game(game), boxes(boxes) {}
    void Initialize() override {
        GameEntity* character = game.CreateEntity();
        character->isCharacter(true);
        character->AddName(boxes.CurrentCharacterName());
        character->AddPosition({});
    }
    GameContext& game;
    BoxCreateService& boxes;
};

struct InitAndFindBackgroundEntitySystem final : IInitializeSystem {
    explicit InitAndFindBackgroundEntitySystem(GameContext& game) : game(game) {}
    void Initialize() override {
        GameEntity* background = game.CreateEntity();
        background->isBackground(true);
        // The background entity exists even if the scene has no such behaviour; it then lacks the
        // component, so readers have to check for it first.
        if (const Ref<BackgroundBehaviour> behaviour = FindObjectOfType<BackgroundBehaviour>()) {
            background->AddBackgroundBehaviour(behaviour);
        }
    }
    GameContext& game;
};

// The scene objects ---------------------------------------------------------------------------------------------------

struct SpawnBoxesSystem final : GroupSystem<GameEntity> {
    SpawnBoxesSystem(GameContext& game, const SceneObjectFactory& factory, BoxesAssetsPreparer& preparer,
                     BoxCreateService& boxes)
        : GroupSystem(game, AllOf(M::Box, M::Spelling, M::BoxId).NoneOf(M::BoxTransform)),
          factory(factory),
          preparer(preparer),
          boxes(boxes) {}
    void Process(GameEntity* box) override {
        const Ref<SceneObject> copy = factory.Instantiate(BoxCreateService::BoxPath);
        // On a failed load the box gets no BoxTransform and so still matches the group. Its mark
        // waits too, since SpawnMarksSystem needs that component.
        if (!copy) return;
        copy->name = "BOX_PATTERN";
        preparer.PrepareAsset(copy, boxes.RandomColor(),
                              static_cast<int>(Text::Characters(box->spelling().value).size()));
        // Looks among the direct children for the one named BOX_PARENT; if several have the name,
        // the last wins, and if none has it the whole copy is used. SpawnMarksSystem pulls the
        // mark out of the object chosen here.
        Ref<SceneObject> body;
        for (int i = 0; i < copy->transform->ChildCount(); ++i) {
            if (copy->transform->GetChild(i)->sceneObject->name == "BOX_PARENT")
                body = copy->transform->GetChild(i)->sceneObject;
        }
        box->AddBoxTransform(body ? body->transform : copy->transform);
        const Ref<SceneObject> holder = factory.Instantiate(BoxCreateService::BoxParentPath);
        holder->name = "BOX_PARENT";
        // Builds three levels: parent, then holder, then the box copy. The copy is attached before
        // the holder moves to 10000 on each axis, so it is carried along. The replacer, the
        // animator and the box behaviour sit on the outermost object.
        const Ref<SceneObject> parent = factory.Instantiate();
        parent->name = holder->name + "_parent";
        copy->transform->SetPosition({});
        copy->transform->SetParent(holder->transform, true);
        holder->transform->SetPosition({10000, 10000, 10000});
        holder->transform->SetParent(parent->transform, true);
        box->AddTransformReplacer(parent->AddComponent<TransformReplacerBehaviour>());
        box->AddAnimatorTrigger(parent->AddComponent<AnimationBehaviour>());
        box->AddBoxBehaviour(parent->AddComponent<BoxBehaviour>());
    }
    const SceneObjectFactory& factory;
    BoxesAssetsPreparer& preparer;
    BoxCreateService& boxes;
};

// Takes the mark's object out of the already spawned box instead of loading a prefab. It must
// therefore run after SpawnBoxesSystem; a mark whose box is not ready is left unchanged and still
// matches the group.
struct SpawnMarksSystem final : GroupSystem<GameEntity> {
    SpawnMarksSystem(GameContext& game, BoxesAssetsPreparer& preparer)
        : GroupSystem(game, AllOf(M::Mark, M::MarkId, M::Spelling).NoneOf(M::TransformReplacer)),
          game(game),
          preparer(preparer) {}
    void Process(GameEntity* mark) override {
        const GameEntity* box = game.GetEntityWithBoxId(mark->markId().value);
        if (!box || !box->hasBoxTransform()) return;
        const Ref<SceneObject> object = preparer.PullOutMarkObject(
            box->boxTransform().value->sceneObject, static_cast<int>(Text::Characters(mark->spelling().value).size()));
        mark->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviour>());
        mark->AddAnimatorTrigger(object->AddComponent<AnimationBehaviour>());
        // The entity takes over the object's own local placement, replacing the zero position and
        // unit scale it was created with.
        mark->ReplacePosition(object->transform->LocalPosition());
        mark->ReplaceScale(object->transform->LocalScale());
    }
    GameContext& game;
    BoxesAssetsPreparer& preparer;
};

// Loads the letter's prefab by name and fits it with dragging, tapping, animation and hand helper
// components. Adding TransformReplacer takes the letter out of the group; a letter whose prefab
// fails to load keeps matching.
struct SpawnLettersSystem final : GroupSystem<GameEntity> {
    SpawnLettersSystem(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                       AnimatorFactory& animatorFactory, AnimationService& animations)
        : GroupSystem(game,
                      AllOf(M::Letter, M::Name, M::Position, M::Scale, M::AnimationQueue).NoneOf(M::TransformReplacer)),
          factory(factory),
          letters(letters),
          animatorFactory(animatorFactory),
          animations(animations) {}
    void Process(GameEntity* letter) override {
        const Ref<SceneObject> object = factory.Instantiate(BundleName::PrefabLetterCharacters, letter->name().value);
        if (!object) return;
        letter->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviourBoxes>());
        letter->AddAnimatorTrigger(object->AddComponent<AnimatorBehaviour>());
        letter->AddDragAndDropBehaviour(object->AddComponent<DragAndDropBehaviour>());
        letter->AddInputTapHandler(object->AddComponent<InputTapHandlerBehaviour>());
        animatorFactory.SetAnimator(object, "AnimationController_boxes");
        animations.HideLimbs(letter->animationQueue().value);
        const Ref<HandHelperMember> member = object->AddComponent<HandHelperMember>();
        letter->AddHandHelperMember(member);
        // Shifts the letter by its centre offset, scaled to its size, and one unit down in z. From
        // (0, 0, 0) with offset (0.5, 0.2, 0) and scale 0.8 it goes to (0.4, 0.16, -1). Using x
        // alone is enough because InitLettersSystem sets the same scale on each axis.
        letter->ReplacePosition(letter->position().value + member->GetShiftToCenter() * letter->scale().value.x -
                                Vector3(0, 0, 1));
        // Taken after the shift, so the base position is the corrected one and not the silhouette
        // position from the start.
        letter->AddBasePosition(letter->position().value);
        letters.PrepareComponentsInLetter(object);
        letter->AddHideAndSeekCharacterBoxes(object->AddComponent<HideAndSeekCharacter>());
        letter->AddHideAndSeekCharacter({}, std::string());
    }
    const SceneObjectFactory& factory;
    LettersService& letters;
    AnimatorFactory& animatorFactory;
    AnimationService& animations;
};

struct SpawnSilhouetteSystem final : GroupSystem<GameEntity> {
    SpawnSilhouetteSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::SilhouetteId, M::Name).NoneOf(M::TransformReplacer)), factory(factory) {}
    void Process(GameEntity* silhouette) override {
        const Ref<SceneObject> object =
            factory.Instantiate(BundleName::PrefabLetterSilhouettes, silhouette->name().value);
        if (!object) return;
        silhouette->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviour>());
        silhouette->AddAnimatorTrigger(object->AddComponent<AnimationBehaviour>());
        silhouette->AddHandHelperTarget(object->AddComponent<HandHelperTarget>());
        silhouette->AddHighlightingBehaviour(object->AddComponent<HighlightingBehaviour>());
    }
    const SceneObjectFactory& factory;
};

struct SpawnCharacterSystem final : GroupSystem<GameEntity> {
    SpawnCharacterSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Character, M::Name).NoneOf(M::TransformReplacer)), factory(factory) {}
    void Process(GameEntity* character) override {
        const Ref<SceneObject> object = factory.Instantiate(BundleName::PrefabCharacters, character->name().value);
        if (!object) return;
        // The setup works on the bare prefab, before the components below are added to it.
        CharacterSetup::Prepare(object);
        character->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviour>());
        character->AddAnimatorTrigger(object->AddComponent<AnimationBehaviour>());
        character->AddCharacterBehaviour(object->AddComponent<CharacterBehaviour>());
        // Requests the details once. InitCharacterDetailsEntitiesSystem matches on this flag and
        // clears it.
        character->isFlagNeedToCreateDetails(true);
    }
    const SceneObjectFactory& factory;
};

struct SpawnMarksSymbolSystem final : GroupSystem<GameEntity> {
    SpawnMarksSymbolSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::WorldSpacePosition, M::Spelling, M::MarkLink).NoneOf(M::TransformReplacer)),
          factory(factory) {}
    void Process(GameEntity* symbol) override {
        const Ref<SceneObject> object =
            factory.Instantiate(std::string(BoxCreateService::DashPath) + symbol->spelling().value);
        if (!object) return;
        symbol->AddTransformReplacer(object->AddComponent<TransformReplacerBehaviour>());
    }
    const SceneObjectFactory& factory;
};

/// Puts each silhouette, or letter, of a mark into the mark's slot of its place in the syllable.
template <bool Letters>
struct SetParentsSystem : GroupSystem<GameEntity> {
    // The template argument picks letters or silhouettes and a matching done flag, so the two
    // variants handle the same mark independently of each other.
    explicit SetParentsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Mark, M::SilhouetteLinks, M::TransformReplacer)
                                .NoneOf(Letters ? M::LettersInitialized : M::SilhouettesInitialized)),
          game(game) {}
    void Process(GameEntity* mark) override {
        const Ref<Transform> slots = mark->transformReplacer().value->GetTransform();
        const std::vector<int>& links = mark->silhouetteLinks().value;
        for (std::size_t k = 0; k < links.size(); ++k) {
            GameEntity* entity =
                Letters ? game.GetEntityWithLetterId(links[k]) : game.GetEntityWithSilhouetteId(links[k]);
            // The k-th link belongs in the k-th child of the mark's object. For links 2, 3 and 4,
            // entity 2 goes to child 0 and entity 4 to child 2; with just two children, entity 4
            // keeps its present parent.
            if (!entity || !entity->hasTransformReplacer() || static_cast<int>(k) >= slots->ChildCount()) continue;
            entity->transformReplacer().value->SetParent(slots->GetChild(static_cast<int>(k)));
        }
        // The flag is set after a single pass, even if some links were skipped. The spawn systems
        // therefore have to run earlier, so that the letter and silhouette objects are there by
        // now.
        if (Letters) {
            mark->isLettersInitialized(true);
        } else {
            mark->isSilhouettesInitialized(true);
        }
    }
    GameContext& game;
};
struct SetParentsForSilhouettesSystem final : SetParentsSystem<false> {
    using SetParentsSystem::SetParentsSystem;
};
struct SetParentForLettersSystem final : SetParentsSystem<true> {
    using SetParentsSystem::SetParentsSystem;
};

// Unpacks a freshly spawned character, hands its details container to the characters service
// together with the spelling set, and copies the start scale and position onto the entity. The
// flag set first keeps it from running twice for the same character.
struct PrepareNewCharacterSystem final : GroupSystem<GameEntity> {
    PrepareNewCharacterSystem(GameContext& game, CharactersService& characters, BoxCreateService& boxes)
        : GroupSystem(game, AllOf(M::Character, M::Position, M::CharacterBehaviour).NoneOf(M::CharacterPrepared)),
          characters(characters),
          boxes(boxes) {}
    void Process(GameEntity* character) override {
        character->isCharacterPrepared(true);
        const Ref<ICharacter> behaviour = character->characterBehaviour().value;
        character->ReplaceScale(behaviour->GetStartScale());
        behaviour->UnpackCharacter();
        characters.GroupOfDetails(boxes.CleanSpellingSet(), behaviour->DetailsContainer());
        character->ReplacePosition(behaviour->GetStartPosition());
    }
    CharactersService& characters;
    BoxCreateService& boxes;
};

// Turns each detail part of the character into a draggable entity and, where the part names a
// target, creates a second entity for the place it belongs to. It runs after
// PrepareNewCharacterSystem, so the character is already unpacked and its details grouped.
struct InitCharacterDetailsEntitiesSystem final : GroupSystem<GameEntity> {
    InitCharacterDetailsEntitiesSystem(GameContext& game, const SceneObjectFactory& factory,
                                       CharactersService& characters)
        : GroupSystem(game, AllOf(M::Character, M::CharacterBehaviour, M::FlagNeedToCreateDetails, M::Position)),
          game(game),
          characters(characters) {}
    void Process(GameEntity* character) override {
        character->isFlagNeedToCreateDetails(false);
        const Ref<ICharacter> behaviour = character->characterBehaviour().value;
        for (int g = 0; g < behaviour->GroupsCount(); ++g) {
            for (const Ref<SceneObject>& part : behaviour->GetDetailsByGroup(g)) {
                const Vector3 s = behaviour->GetStartScale();
                const Vector3 p = behaviour->GetStartPosition();
                // Read while the part still hangs under the character; SetParent with an empty
                // parent detaches it a few lines below.
                const Vector3 w = part->transform->Position();
                GameEntity* detail = game.CreateEntity();
                detail->isDetail(true);
                detail->AddDetailGroupId(g);
                const Ref<TransformReplacerBehaviour> replacer = part->AddComponent<TransformReplacerBehaviour>();
                replacer->SetParent({});
                detail->AddTransformReplacer(replacer);
                // Scales the part's position by the character's scale, adds the character's
                // height, and gives each group its own depth, 2 units apart. For s.x = 0.5, p.y =
                // -1, w = (2, 4) and group 1 the result is (1, 1, -1002). Since s.x is used for y
                // as well, this fits a uniform scale.
                detail->AddPosition({s.x * w.x, p.y + s.x * w.y, -1000.f - 2.f * static_cast<float>(g)});
                detail->AddSpeed(60);
                detail->AddScale(s);
                detail->AddScaleSpeed(120);
                detail->AddDetailsBaseScale(s);
                detail->AddDragAndDropMember(counter);
                detail->AddDragAndDropAttachmentDistance(characters.detailAttachmentDistance);
                detail->AddDragAndDropTime(characters.detailAttachmentTime);
                const Ref<DetailBehaviour> flight = part->AddComponent<DetailBehaviour>();
                detail->AddDetailBehaviour(flight);
                detail->AddDragAndDropBehaviour(part->AddComponent<DragAndDropBehaviour>());
                detail->AddInputTapHandler(part->AddComponent<InputTapHandlerBehaviour>());
                detail->AddDestroyer(part->AddComponent<DestroyerBehaviour>());

                // A part without a target still becomes a draggable detail, but no target entity
                // carries its number.
                if (const Ref<SceneObject> place = flight->GetTargetDetail()) {
                    GameEntity* target = game.CreateEntity();
                    target->AddDragAndDropTarget(counter);
                    target->isDetailTarget(true);
                    target->AddTransformReplacer(place->AddComponent<TransformReplacerBehaviour>());
                    target->AddDestroyer(place->AddComponent<DestroyerBehaviour>());
                    target->AddHighlightingBehaviour(place->AddComponent<HighlightingBehaviour>());
                }
                // Moves on after each part, with or without a target, so no two parts share a
                // number.
                ++counter;
            }
        }
    }
    GameContext& game;
    CharactersService& characters;
    // Pair number for a detail and its target. Letters and silhouettes put their GetLetterId
    // values into the same components, so those ids must stay below 100 to keep the ranges apart.
    // As a field it keeps counting if another character is processed.
    int counter = 100;
};

}  // namespace

// The info entity comes first, then its lists, then the systems that read them. The timer system
// needs the letters to exist, so it follows InitLettersSystem. The connecting system is an execute
// system and does its work in that phase, not during initialization.
InitializeBoxesFeature::InitializeBoxesFeature(GameContext& game, LettersService& letters, BoxCreateService& boxes,
                                               PositionsService& positions) {
    Add<InitializeInfoEntitySystem>(game);
    Add<SetParamsToInfoEntitySystem>(game, boxes);
    Add<InitializeGameParametersSystem>(positions);
    Add<InitBoxEntitiesSystem>(game, boxes);
    Add<InitMarkEntitiesSystem>(game);
    Add<InitSymbolBoxEntitiesSystem>(game, boxes);
    Add<InitLettersSystem>(game, letters, boxes);
    Add<InitSilhouetteLettersSystem>(game, letters, boxes);
    Add<ConnectSilhouettesAndLettersToMarksSystem>(game);
    Add<InitializeTimersToJumpAndRunOnStartSystem>(game);
    Add<InitCharacterEntitySystem>(game, boxes);
    Add<InitAndFindBackgroundEntitySystem>(game);
}

// Boxes come before marks, because a mark is pulled out of its box, and the parenting systems
// follow the spawning of marks, silhouettes and letters. The character is spawned, then prepared,
// then split into details; moving the last step forward would read the groups too early.
ExecuteSpawnFeature::ExecuteSpawnFeature(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                                         BoxCreateService& boxes, CharactersService& characters,
                                         BoxesAssetsPreparer& preparer, AnimatorFactory& animatorFactory,
                                         AnimationService& animations) {
    Add<SpawnBoxesSystem>(game, factory, preparer, boxes);
    Add<SpawnMarksSystem>(game, preparer);
    Add<SpawnLettersSystem>(game, factory, letters, animatorFactory, animations);
    Add<SpawnSilhouetteSystem>(game, factory);
    Add<SpawnCharacterSystem>(game, factory);
    Add<SpawnMarksSymbolSystem>(game, factory);
    Add<SetParentsForSilhouettesSystem>(game);
    Add<SetParentForLettersSystem>(game);
    Add<PrepareNewCharacterSystem>(game, characters, boxes);
    Add<InitCharacterDetailsEntitiesSystem>(game, factory, characters);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
