/*
 * Builds the scene of each level out of its data. A level leads to a station entity, the station's
 * name to its object, the object's buttons to the places of the silhouettes, and the level's
 * letters list to the letter characters. Each system picks its entities by the components that
 * earlier ones added, so a system run too early finds nothing and does nothing. Parenting comes
 * last, when the objects to be moved under their level exist. EquipLetter stands outside the
 * systems so that other code can fit out a letter in the same way.
 */
#include "games/fireworks/setup.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/world/animators/animator_behaviour.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/render/material.h"
#include "games/fireworks/settings.h"
#include "games/fireworks/station.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/levels.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// Makes the object under which a level's letters, silhouettes and station are gathered later. A
// level that has its behaviour no longer matches the filter, so another run leaves it alone.
class CreateLevelParentSystem final : public IInitializeSystem {
public:
    explicit CreateLevelParentSystem(LevelsContext& levels)
        : _group(levels.GetGroup(AllOf(L::Level).NoneOf(L::LevelBehaviour))) {}
    void Initialize() override {
        for (LevelsEntity* level : _group.GetEntities()) {
            const Ref<SceneObject> object = SceneObject::Create("Level");
            object->SetActive(false);
            const Ref<ILevel> behaviour(object->AddComponent<LevelBehaviour>().Get());
            level->AddLevelBehaviour(behaviour);
            // Only the current level is started here; the objects of the others stay inactive.
            if (level->isCurrentLevel()) behaviour->StartLevel();
        }
    }

private:
    Group<LevelsEntity> _group;
};

// Makes one station entity for each level that has an id. The station takes the level's id as its
// own, which is how InitSilhouetteByFireworksSystem finds it again.
class InitFireworkSystem final : public IInitializeSystem {
public:
    InitFireworkSystem(GameContext& game, LevelsContext& levels) : _game(game), _levels(levels) {}
    void Initialize() override {
        for (LevelsEntity* level : _levels.GetEntities()) {
            if (!level->hasLevelId()) continue;
            const std::size_t letters = level->hasLevelSyllable() ? level->levelSyllable().value.size() : 0;
            GameEntity* station = _game.CreateEntity();
            station->AddFireworkId(level->levelId().value);
            // The name picks the object that SpawnFireworkSystem loads, by the number of letters:
            // a syllable of two gives "2Letters". A level without a syllable gives "0Letters".
            station->AddName(fmt::format("{}Letters", letters));
            station->isFirework(true);
            station->AddLevelLink(level->levelId().value);
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
};

// Turns a station's name into an object from the stations folder and keeps the object's BotSize on
// the entity, so that the distance can be read without the behaviour.
class SpawnFireworkSystem final : public IInitializeSystem {
public:
    SpawnFireworkSystem(GameContext& game, const ObjectFactory& objects)
        : _group(game.GetGroup(AllOf(M::Firework, M::Name).NoneOf(M::FireworkBehaviour))), _objects(objects) {}
    void Initialize() override {
        for (GameEntity* station : _group.GetEntities()) {
            const Ref<IFirework> behaviour =
                _objects.InstantiateObject<IFirework, FireworkBehaviour>(kStationsFolder, station->name().value);
            station->AddFireworkBehaviour(behaviour);
            station->AddDistToFirework(behaviour->BotSize());
        }
    }

private:
    Group<GameEntity> _group;
    // Held by reference, so the factory must outlive this system.
    const ObjectFactory& _objects;
};

// Puts the station's buttons on its entity, where the silhouettes' system looks for them. Their
// order matters: the button at index i belongs to letter i of the syllable. Empty entries stay in
// the list, so the indexes do not shift.
class AddButtonsToFireworksSystem final : public IInitializeSystem {
public:
    explicit AddButtonsToFireworksSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::FireworkBehaviour, M::Firework).NoneOf(M::ButtonsLinks))) {}
    void Initialize() override {
        for (GameEntity* station : _group.GetEntities()) {
            station->AddButtonsLinks(station->fireworkBehaviour().value->GetButtons());
            for (const Ref<IFireworkButton>& button : station->buttonsLinks().value)
                if (button) button->SetYScale(0.25f);
        }
    }

private:
    Group<GameEntity> _group;
};

// Makes the silhouettes as entities only; their objects come from SpawnSilhouetteSystem. A level
// is passed over if it has no id or syllable, or if its station has no buttons yet, so the
// stations' feature must have run.
class InitSilhouetteByFireworksSystem final : public IInitializeSystem {
public:
    InitSilhouetteByFireworksSystem(GameContext& game, LevelsContext& levels) : _game(game), _levels(levels) {}
    void Initialize() override {
        for (LevelsEntity* level : _levels.GetEntities()) {
            if (!level->hasLevelId() || !level->hasLevelSyllable()) continue;
            const int id = level->levelId().value;
            const GameEntity* station = _game.GetEntityWithFireworkId(id);
            if (!station || !station->hasButtonsLinks()) continue;
            const auto& buttons = station->buttonsLinks().value;
            const auto& syllable = level->levelSyllable().value;
            // Stops at the shorter of the two lists: three letters over two buttons give two
            // silhouettes.
            for (std::size_t i = 0; i < syllable.size() && i < buttons.size(); ++i) {
                const Vector3 under = buttons[i]->GetPosition();
                GameEntity* silhouette = _game.CreateEntity();
                silhouette->AddName(syllable[i]);
                silhouette->isSilhouette(true);
                silhouette->isEmptySilhouette(true);
                silhouette->AddLevelLink(id);
                // A button at (100, -300) puts its silhouette at (100, 50), and the letter P at
                // (60, 50).
                Vector3 at(under.x, under.y + Statics::offsetSilhouette, 0);
                if (syllable[i] == "P") at.x -= 40;
                silhouette->AddPosition(at);
                silhouette->AddScale({Statics::silhouetteScale, Statics::silhouetteScale, 1});
                // Two silhouettes of one syllable may share a name; the index tells them apart and
                // keeps the order of the letters.
                silhouette->AddIndexNumber(static_cast<int>(i));
            }
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
};

// Gives each silhouette object the way back to its entity. The filter does not leave out
// silhouettes already linked, so a second run would link them and ask for a collider again.
class LinkSilhouetteWithObjectSystem final : public IInitializeSystem {
public:
    explicit LinkSilhouetteWithObjectSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Silhouette, M::Name, M::SilhouetteBehaviour))) {}
    void Initialize() override {
        for (GameEntity* silhouette : _group.GetEntities()) {
            silhouette->silhouetteBehaviour().value->LinkEntity(silhouette);
            silhouette->silhouetteBehaviour().value->AddBoxCollider();
        }
    }

private:
    Group<GameEntity> _group;
};

// Copies the number of the silhouette's behaviour to its entity. The filter leaves out entities
// that have one, so the component is not added twice.
class AddInstanceIdToSilhouetteSystem final : public IInitializeSystem {
public:
    explicit AddInstanceIdToSilhouetteSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Silhouette, M::SilhouetteBehaviour).NoneOf(M::SilhouetteId))) {}
    void Initialize() override {
        for (GameEntity* silhouette : _group.GetEntities())
            silhouette->AddSilhouetteId(silhouette->silhouetteBehaviour().value->GetInstanceId());
    }

private:
    Group<GameEntity> _group;
};

// Until this runs the place worked out from the button is only data on the entity; here the object
// is moved to it.
class SetSilhouettesPositionsSystem final : public IInitializeSystem {
public:
    explicit SetSilhouettesPositionsSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::SilhouetteBehaviour, M::Position))) {}
    void Initialize() override {
        for (GameEntity* silhouette : _group.GetEntities())
            silhouette->silhouetteBehaviour().value->ReplacePosition(silhouette->position().value);
    }

private:
    Group<GameEntity> _group;
};

// Makes one entity for each entry of the list, so a letter that stands there three times becomes
// three entities. The list comes from GenerateLettersListSystem, which must have run before; a
// level without one is not in the group.
class InitLettersRoundDanceSystem final : public IInitializeSystem {
public:
    InitLettersRoundDanceSystem(GameContext& game, LevelsContext& levels)
        : _game(game), _group(levels.GetGroup(AllOf(L::Level, L::LevelId, L::ListString))) {}
    void Initialize() override {
        for (LevelsEntity* level : _group.GetEntities()) {
            for (const std::string& name : level->listString().value) {
                GameEntity* letter = _game.CreateEntity();
                letter->AddName(name);
                letter->isLetter(true);
                letter->isInteractable(true);
                letter->AddLevelLink(level->levelId().value);
                // Each letter starts out marked for the pool, before it has a character.
                letter->isGoToPool(true);
            }
        }
    }

private:
    GameContext& _game;
    Group<LevelsEntity> _group;
};

// Gives each letter entity its character, chosen by name. The entity is handed to the character
// before EquipLetter adds the helper and animator components to both.
class SpawnLetterSystem final : public IInitializeSystem {
public:
    SpawnLetterSystem(GameContext& game, const LetterFactory& letters, const SceneObjectFactory& objects,
                      const AnimatorFactory& animators)
        : _group(game.GetGroup(AllOf(M::Letter, M::Name).NoneOf(M::LetterBehaviour))),
          _letters(letters),
          _objects(objects),
          _animators(animators) {}
    void Initialize() override {
        for (GameEntity* letter : _group.GetEntities()) {
            const Ref<ILetter> character = _letters.InstantiateObject(letter->name().value);
            letter->AddLetterBehaviour(character);
            character->CreateEntity(letter);
            EquipLetter(letter, character, _objects, _animators);
        }
    }

private:
    Group<GameEntity> _group;
    const LetterFactory& _letters;
    const SceneObjectFactory& _objects;
    const AnimatorFactory& _animators;
};

// Moves letters, silhouettes and stations under the object of the level they are linked to. It
// must follow the systems that spawn them and CreateLevelParentSystem; whatever has no behaviour
// by then is not in these groups and keeps its place in the scene.
class SetLevelsParentToObjectsSystem final : public IInitializeSystem {
public:
    SetLevelsParentToObjectsSystem(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _letters(game.GetGroup(AllOf(M::LetterBehaviour, M::LevelLink))),
          _silhouettes(game.GetGroup(AllOf(M::SilhouetteBehaviour, M::LevelLink))),
          _stations(game.GetGroup(AllOf(M::FireworkBehaviour, M::LevelLink))) {}
    void Initialize() override {
        for (GameEntity* letter : _letters.GetEntities())
            if (const Ref<Transform> parent = ParentOf(letter))
                letter->letterBehaviour().value->ChangeParent(parent->sceneObject);
        for (GameEntity* silhouette : _silhouettes.GetEntities())
            if (const Ref<Transform> parent = ParentOf(silhouette))
                silhouette->silhouetteBehaviour().value->ChangeParent(parent, false);
        for (GameEntity* station : _stations.GetEntities())
            if (const Ref<Transform> parent = ParentOf(station))
                station->fireworkBehaviour().value->ChangeParent(parent);
    }

private:
    // Returns an empty reference when no level has that id or the level has no object yet; the
    // callers then leave the entity's object where it is.
    Ref<Transform> ParentOf(const GameEntity* entity) const {
        const LevelsEntity* level = _levels.GetEntityWithLevelId(entity->levelLink().value);
        return level && level->hasLevelBehaviour() ? level->levelBehaviour().value->GetParent() : Ref<Transform>();
    }

    LevelsContext& _levels;
    Group<GameEntity> _letters;
    Group<GameEntity> _silhouettes;
    Group<GameEntity> _stations;
};

}  // namespace

// Works on a letter that has been equipped before as well as on a new one: components already on
// the object are used again, and those on the entity are replaced rather than added. The letter
// must have a name and the character a scene object.
void EquipLetter(GameEntity* letter, const Ref<ILetter>& character, const SceneObjectFactory& sceneObjectFactory,
                 const AnimatorFactory& animatorFactory) {
    const Ref<SceneObject> object = character->GetSceneObject();
    Ref<HandHelperMemberPhonics> member = object->GetComponent<HandHelperMemberPhonics>();
    if (!member) member = sceneObjectFactory.AddComponent<HandHelperMemberPhonics, HandHelperMemberPhonics>(object);
    letter->ReplaceHandHelperMember(Ref<IHandHelperMember>(member.Get()));
    // The index is looked up by name, so letters of the same name get the same pair index.
    letter->ReplaceHandHelperPairIndex(SyllablesFactory::GetLetterIndex(letter->name().value));
    letter->isHandHelperElementActive(true);
    Ref<Zelk::Quorvane::AnimatorBehaviour> animator = object->GetComponent<Zelk::Quorvane::AnimatorBehaviour>();
    if (!animator)
        animator =
            sceneObjectFactory.AddComponent<Zelk::Quorvane::AnimatorBehaviour, Zelk::Quorvane::AnimatorBehaviour>(
                object);
    letter->ReplaceAnimatorTrigger(Ref<IAnimator>(animator.Get()));
    // An existing queue is kept, so animations waiting in it are not lost.
    if (!letter->hasAnimationQueue()) letter->AddAnimationQueue({});
    animatorFactory.SetAnimator(object, kAnimatorController);
}

// The components that Execute adds are among those ruled out here, so a silhouette is taken once
// and later calls see only new ones.
AddSilhouetteChangeColorSystem::AddSilhouetteChangeColorSystem(GameContext& game)
    : _group(game.GetGroup(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::LevelLink)
                               .NoneOf(M::Color, M::Delay, M::Disabled, M::Time))) {}

void AddSilhouetteChangeColorSystem::Execute() {
    std::vector<GameEntity*> silhouettes = _group.GetEntities();
    if (silhouettes.empty()) return;
    // Puts the silhouettes from left to right so that the delays grow in that order. One without a
    // position counts as x = 0, and equal ones keep their order.
    std::ranges::stable_sort(silhouettes, {},
                             [](const GameEntity* s) { return s->hasPosition() ? s->position().value.x : 0.f; });
    // Three silhouettes of level 0 get 2, 2.5 and 3. When the level changes along the row the
    // count starts again from 1, so two of level 1 after them get 1 and 1.5.
    float delay = 2;
    int level = 0;
    for (GameEntity* silhouette : silhouettes) {
        silhouette->AddTime(0);
        // The fade keeps the material's own colour and changes its alpha alone; the resting colour
        // stands in when there is no material. Writing the clear colour back at once keeps the
        // silhouette from showing during its delay.
        Color hidden = SilhouetteBehaviour::kRestingColor;
        const auto material = silhouette->silhouetteBehaviour().value->GetMaterial();
        if (material) hidden = material->GetColor();
        hidden.a = 0;
        if (material) material->SetColor(hidden);
        silhouette->AddColor(hidden);
        if (silhouette->levelLink().value != level) {
            level = silhouette->levelLink().value;
            delay = 1;
        }
        silhouette->AddDelay(delay);
        silhouette->isChangeAlpha(true);
        delay += 0.5f;
    }
}

InitFireworkStationsFeature::InitFireworkStationsFeature(GameContext& game, LevelsContext& levels,
                                                         const ObjectFactory& objectFactory) {
    // Each step needs the one before: the entity with its name, then the object loaded by that
    // name, then the buttons read from the object.
    Add<InitFireworkSystem>(game, levels);
    Add<SpawnFireworkSystem>(game, objectFactory);
    Add<AddButtonsToFireworksSystem>(game);
}

InitSilhouettesFeature::InitSilhouettesFeature(GameContext& game, LevelsContext& levels,
                                               const SceneObjectFactory& sceneObjectFactory) {
    // The four systems after SpawnSilhouetteSystem pick only silhouettes that have a behaviour, so
    // they must follow it. The colour system also sorts by the position that the first system
    // sets.
    Add<InitSilhouetteByFireworksSystem>(game, levels);
    Add<SpawnSilhouetteSystem>(game, sceneObjectFactory);
    Add<LinkSilhouetteWithObjectSystem>(game);
    Add<AddInstanceIdToSilhouetteSystem>(game);
    Add<SetSilhouettesPositionsSystem>(game);
    Add<AddSilhouetteChangeColorSystem>(game);
}

InitLettersFeature::InitLettersFeature(GameContext& game, LevelsContext& levels, const LetterFactory& letterFactory,
                                       const SceneObjectFactory& sceneObjectFactory,
                                       const AnimatorFactory& animatorFactory) {
    // The characters are chosen by the names of entities that the first system makes.
    Add<InitLettersRoundDanceSystem>(game, levels);
    Add<SpawnLetterSystem>(game, letterFactory, sceneObjectFactory, animatorFactory);
}

InitFireworksGameFeature::InitFireworksGameFeature(GameContext& game, LevelsContext& levels,
                                                   const ObjectFactory& objectFactory,
                                                   const LetterFactory& letterFactory,
                                                   const SceneObjectFactory& sceneObjectFactory,
                                                   const AnimatorFactory& animatorFactory) {
    // The stations go before the silhouettes, which are placed by the buttons' positions. The
    // parents are set last because that system needs the levels' objects as well as everything
    // that goes under them.
    Add<CreateBackgroundSoundSystem>(game);
    Add<CreateLevelParentSystem>(levels);
    Add<InitFireworkStationsFeature>(game, levels, objectFactory);
    Add<InitSilhouettesFeature>(game, levels, sceneObjectFactory);
    Add<InitLettersFeature>(game, levels, letterFactory, sceneObjectFactory, animatorFactory);
    Add<SetLevelsParentToObjectsSystem>(game, levels);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
