// Set-up: the game's entities, the characters and their templates, the letter's entrance and the silhouettes.

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/language/character_data.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/sounds.h"
#include "app/world/animators/animation_behaviour.h"
#include "app/world/animators/animator_behaviour.h"
#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/random_service.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/services/device.h"
#include "games/hide_and_seek/behaviours.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/systems.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

namespace {

using M = GameMatcher;
using C = StringConstantsRiravav;
using SceneObjectExtensions::AddBehaviour;

// Keeps a fresh letter waiting before its run, as StartJumpToDestinationSystem skips letters with
// a Timeout.
constexpr float kLetterReadyTimeout = 0.2f;
// Keeps the arrived letter out of IntroducedLetter for one second, and so delays both its wave and
// the start of play.
constexpr float kGreetingTimeout = 1;
// Equip writes these pairs into the drag-and-drop time and attachment distance: 0.18 and 350 for a
// correct character, 0.1 and 200 for a wrong one.
constexpr float kCorrectHoldTime = 0.18f;
constexpr float kCorrectReach = 350;
constexpr float kWrongHoldTime = 0.1f;
constexpr float kWrongReach = 200;
constexpr float kBannerCameraSize = 3000;
constexpr float kBannerLetterRise = 1000;
constexpr float kBannerPresetRise = 250;
constexpr float kBannerContainerRise = 150;
const std::vector<float> kContainerFactors{0.96f, 1.02f, 1.15f};

// Cuts the first "(Clone)", seven characters long, so CAT(Clone) becomes CAT. A name without it
// comes back unchanged, and the caller's string isn't touched because the parameter is a copy.
std::string WithoutClone(std::string name) {
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at, 7);
    return name;
}

// -- Basic initialization ---------------------------------------------------------------------------------------

struct CreateCharacterEntitiesSystem final : GroupSystem<GameEntity> {
    CreateCharacterEntitiesSystem(GameContext& game, int count, const HideAndSeekInfo& info)
        : GroupSystem(game, AllOf(M::GameLogic, M::TimeToCreateCharacters)), game(game), count(count), info(info) {}

    // Makes bare entities without a scene object. The flag HidingCharacterEmpty marks them for the
    // spawn systems, which fill them through Equip once a fitting template exists.
    void Process(GameEntity* logic) override {
        for (int i = 0; i < count; ++i) {
            GameEntity* character = game.CreateEntity();
            character->isHidingCharacterEmpty(true);
            character->isCorrectCharacter(true);
        }
        // One more entity for each wrong name, without the CorrectCharacter flag. A count of 3 and
        // two wrong names give five entities, three of them correct.
        for (std::size_t i = 0; i < info.WrongCharacterNames.size(); ++i)
            game.CreateEntity()->isHidingCharacterEmpty(true);
        // Without this the entity would stay in the group and a further set of characters would be
        // made on the next run.
        logic->isTimeToCreateCharacters(false);
    }

    GameContext& game;
    int count;
    const HideAndSeekInfo& info;
};

struct InitGlobalLogicEntitiesSystem final : IInitializeSystem {
    explicit InitGlobalLogicEntitiesSystem(GameContext& game) : game(game) {}

    // The logic entity carries the state of the whole game as flags. The two set here are one-time
    // requests: CreateLetterToIntroduceSystem and CreateCharacterEntitiesSystem each clear their
    // own after serving it.
    void Initialize() override {
        GameEntity* logic = game.CreateEntity();
        logic->isGameLogic(true);
        logic->isTimeToIntroduceLetter(true);
        logic->isTimeToCreateCharacters(true);
        game.isMessengerHideAndSeek(true);
    }

    GameContext& game;
};

struct InitColorsRandomizerSystem final : IInitializeSystem {
    explicit InitColorsRandomizerSystem(const ColorsContainer& colors) : colors(colors) {}

    void Initialize() override {
        RandomService<ColorsStruct>::AddCollection(colors.colors(), C::HnSShadowRandomizerKey);
    }

    const ColorsContainer& colors;
};

struct InitShowUpPositionsRandomizerSystem final : IInitializeSystem {
    explicit InitShowUpPositionsRandomizerSystem(IPositionsShowUp& positions) : positions(positions) {}

    // Stores the possible point indices for each side, so a side with three points gets 0, 1 and
    // 2. ShowUpSetPositionSystem draws from them under the same key.
    void Initialize() override {
        for (const auto& [side, points] : positions.SidePositionsBy()) {
            std::vector<int> indices;
            for (int i = 0; i < positions.GetPositionsLength(side); ++i) indices.push_back(i);
            RandomService<int>::AddCollection(std::move(indices),
                                              std::string(C::indexOfShowUpPositionKeyPart) + std::string(NameOf(side)));
        }
    }

    IPositionsShowUp& positions;
};

// Keeps one hidden model per used character name. Playing characters are copies of these, and the
// silhouettes are baked from one of them.
struct SpawnTemplateCharactersSystem final : IExecuteSystem {
    SpawnTemplateCharactersSystem(GameContext& game, const SceneObjectFactory& factory, const HideAndSeekInfo& info)
        : game(game), factory(factory), info(info), templates(game.GetGroup(M::TemplateCharacter)) {}

    void Execute() override {
        for (const std::string& name : info.AllUsedCharacterNames()) {
            const auto has = [&](GameEntity* entity) { return entity->templateCharacter().name == name; };
            // Names that already have a template are skipped, so repeated runs add just what is
            // still lacking.
            if (std::ranges::any_of(templates.GetEntities(), has)) continue;
            const Ref<SceneObject> object = factory.Instantiate(BundleName::PrefabCharacters, name);
            // No entity is made when the prefab can't be created, so the name still counts as
            // lacking and is tried again on the next Execute.
            if (!object) continue;
            object->name = WithoutClone(object->name);
            GameEntity* entity = game.CreateEntity();
            entity->AddTemplateCharacter(object, name);
            const Ref<TransformReplacerBehaviour> replacer = AddBehaviour<TransformReplacerBehaviour>(object);
            entity->AddTransformReplacer(replacer);
            // Moves the object itself to the hiding point, without giving the entity a Position.
            // Copies made later start from there.
            replacer->ReplacePosition(kHidingPoint);
            entity->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
            // The prefab's own scale times the factor for a reasonable size. Equip hands it to the
            // copies, and the spawn systems ignore a template until it has this component.
            entity->AddScale(object->transform->LocalScale() *
                             ScaleToReasonableSizeService().GetReasonableSize(object));
        }
    }

    GameContext& game;
    const SceneObjectFactory& factory;
    const HideAndSeekInfo& info;
    Group<GameEntity> templates;
};

// -- The letter's entrance ---------------------------------------------------------------------------------------

struct CreateLetterToIntroduceSystem final : GroupSystem<GameEntity> {
    explicit CreateLetterToIntroduceSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::GameLogic, M::TimeToIntroduceLetter)), game(game) {}

    // The new letter is an entity without an object; LetterHideAndSeekEmpty is the request that
    // SpawnLetterSystem answers. Clearing the logic entity's flag keeps it to a single letter.
    void Process(GameEntity* logic) override {
        GameEntity* letter = game.CreateEntity();
        letter->isLetterHideAndSeek(true);
        letter->isLetterHideAndSeekEmpty(true);
        logic->isTimeToIntroduceLetter(false);
    }

    GameContext& game;
};

struct SpawnLetterSystem final : GroupSystem<GameEntity> {
    SpawnLetterSystem(GameContext& game, LetterFactory& letterFactory, std::shared_ptr<ISceneParameters> parameters)
        : GroupSystem(game, AllOf(M::LetterHideAndSeek, M::LetterHideAndSeekEmpty)),
          letterFactory(letterFactory),
          parameters(std::move(parameters)) {}

    void Process(GameEntity* letter) override {
        const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(parameters);
        // A letter that the cache lacks is asked for once: the factory has said so.
        if (std::ranges::find(tried, letter) != tried.end()) return;
        // Noted before the attempt, so a failed one counts too. The letter then stays
        // LetterHideAndSeekEmpty, IntroducedLetter never matches it, and StartGameplaySystem has
        // nothing to start with.
        tried.push_back(letter);
        const Ref<SceneObject> object = letterFactory.InstantiateLetter(minigame ? minigame->Letter : std::string());
        if (!object) return;
        // An extra touch area of 500 by 500, its centre raised by 300, in addition to whatever
        // colliders the letter brings along.
        const Ref<BoxCollider> second = object->AddComponent<BoxCollider>();
        second->size = {500, 500, 1};
        second->center = second->center + Vector3(0, 300, 0);
        letter->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        // The z given here lasts: StartJumpToDestinationSystem copies it into the destination, so
        // the letter keeps its depth while it moves.
        letter->ReplacePosition({-4000, -500, -1000});
        letter->ReplaceScale({2, 2, 2});
        letter->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
        letter->AddAnimatorTrigger(AddBehaviour<AnimatorBehaviour>(object));
        letter->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(object));
        letter->AddTimeout(kLetterReadyTimeout);
        // Takes the letter out of this group now that it has an object. ReadyToRunToDestination
        // then passes it on to StartJumpToDestinationSystem, once the Timeout has ended.
        letter->isLetterHideAndSeekEmpty(false);
        letter->isReadyToRunToDestination(true);
        // The listener goes on the first child, so a letter without children simply gets none.
        if (object->transform->ChildCount() > 0) {
            object->transform->GetChild(0)->sceneObject->AddComponent<AnimatorListenerHideAndSeek>();
        }
        letterFactory.SetLooker(object);
    }

    LetterFactory& letterFactory;
    std::shared_ptr<ISceneParameters> parameters;
    std::vector<const GameEntity*> tried;
};

struct StartJumpToDestinationSystem final : GroupSystem<GameEntity> {
    StartJumpToDestinationSystem(GameContext& game, float speed, float width, float height)
        : GroupSystem(game, AllOf(M::LetterHideAndSeek, M::ReadyToRunToDestination).NoneOf(M::Timeout)),
          _speed(speed),
          _moveToScreenWidth(width),
          _moveToScreenHeight(height) {}

    // Sends the letter off once its first Timeout is over, and swaps ReadyToRunToDestination for
    // RunningToDestination so that it is sent once.
    void Process(GameEntity* letter) override {
        const Services::SafeInsets insets = Services::Device().SafeArea();
        // The x target is a share of the width left between the side insets: 2000 pixels with
        // insets of 100 each leave 1800, and 0.13 of that is 234. The y target uses the full
        // screen height.
        const float safeWidth = static_cast<float>(Screen::Width()) - insets.left - insets.right;
        Vector3 destination = Camera::Main()->ScreenToWorldPoint(
            {safeWidth * _moveToScreenWidth, static_cast<float>(Screen::Height()) * _moveToScreenHeight, 0});
        if (BannerIsShowing()) destination.y += kBannerLetterRise;
        // The converted screen point has a depth that comes from the camera, so the letter's own z
        // replaces it.
        destination.z = letter->position().value.z;
        letter->ReplaceMoveToPosition(destination);
        letter->ReplaceSpeed(_speed);
        letter->isTowardsMove(true);
        SendToLetter(C::letterStartJumpingEvent);
        letter->isReadyToRunToDestination(false);
        letter->isRunningToDestination(true);
    }

    float _speed;
    float _moveToScreenWidth;
    float _moveToScreenHeight;
};

// Takes the absence of MoveToPosition as arrival. The component is set together with
// RunningToDestination, so a letter still on its way doesn't match.
struct LetterStartGreetingSystem final : GroupSystem<GameEntity> {
    explicit LetterStartGreetingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterHideAndSeek, M::RunningToDestination).NoneOf(M::MoveToPosition)) {}

    void Process(GameEntity* letter) override {
        SendToLetter(C::letterStopMovingEvent);
        // Set before RunningToDestination is cleared: one or the other keeps the letter out of
        // IntroducedLetter until the greeting time has passed. Replace also copes with a Timeout
        // that is still there.
        letter->ReplaceTimeout(kGreetingTimeout);
        letter->isRunningToDestination(false);
    }
};

// Describes a letter that has arrived and finished greeting, but isn't Placed.
// LetterWaveHandSystem and StartGameplaySystem share it so that both act at the same moment.
// ReadyToRunToDestination isn't excluded, so StartJumpToDestinationSystem must get to the letter
// before these two.
Matcher<GameEntity> IntroducedLetter() {
    return AllOf(M::LetterHideAndSeek)
        .NoneOf(M::Timeout, M::AnimationPlaying, M::Placed, M::LetterHideAndSeekEmpty, M::RunningToDestination);
}

struct LetterWaveHandSystem final : GroupSystem<GameEntity> {
    LetterWaveHandSystem(GameContext& game, std::shared_ptr<ISceneParameters> parameters)
        : GroupSystem(game, IntroducedLetter()), parameters(std::move(parameters)) {}

    // Has no flag of its own to stop it; the wave ends because StartGameplaySystem marks the same
    // letter Placed. Without minigame parameters the letter waves silently.
    void Process(GameEntity*) override {
        SendToLetter(C::letterWaveHandEvent);
        if (const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(parameters)) {
            Sounds::PlaySound(MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterDestiny, minigame->Letter));
        }
    }

    std::shared_ptr<ISceneParameters> parameters;
};

struct StartGameplaySystem final : IExecuteSystem {
    explicit StartGameplaySystem(GameContext& game)
        : logic(game.GetGroup(
              AllOf(M::GameLogic)
                  .NoneOf(M::PlayingGame, M::ShowingFinal, M::TimeToShowFinal, M::ShowingUIs, M::TimeToShowUIs))),
          letters(game.GetGroup(IntroducedLetter())) {}

    // Needs both an idle logic entity and an introduced letter. The excluded flags on the logic
    // entity keep play from starting during the final or the UI stages.
    void Execute() override {
        for (GameEntity* game : logic.GetEntities()) {
            for (GameEntity* letter : letters.GetEntities()) {
                letter->isPlaced(true);
                game->isTimeToIntroduceLetter(false);
                // Opens the game for the systems that ask for PlayingGame, among them
                // SpawnShadowSystem and the two that decide when a character comes out.
                game->isPlayingGame(true);
            }
        }
    }

    Group<GameEntity> logic;
    Group<GameEntity> letters;
};

// -- Silhouettes --------------------------------------------------------------------------------------------------

struct CheckAds final : IInitializeSystem {
    explicit CheckAds(GameContext& game) : game(game) {}

    // The banner is checked once here. The Ads entity made when it shows is what lets
    // AdaptingSilhouettes do anything, as that system loops over such entities.
    void Initialize() override {
        if (!BannerIsShowing()) return;
        game.CreateEntity()->isAds(true);
        if (const Ref<Camera> camera = Camera::Main()) camera->orthographicSize = kBannerCameraSize;
    }

    GameContext& game;
};

struct InitSilhouettesParentSystem final : IInitializeSystem {
    explicit InitSilhouettesParentSystem(GameContext& game) : game(game) {}
    void Initialize() override { game.CreateEntity()->isSilhouettesParent(true); }
    GameContext& game;
};

struct InitSilhouetteContainerSystem final : IInitializeSystem {
    InitSilhouetteContainerSystem(GameContext& game, int count) : game(game), count(count) {}

    // The ids 0 to count - 1 do more than name the containers: they pick the child object of the
    // preset and set the order in which targets are paired with characters.
    void Initialize() override {
        for (int id = 0; id < count; ++id) {
            GameEntity* container = game.CreateEntity();
            container->AddSilhouetteContainerID(id);
            container->isSilhouetteContainer(true);
        }
    }

    GameContext& game;
    int count;
};

struct SpawnSilhouettesParentSystem final : GroupSystem<GameEntity> {
    SpawnSilhouettesParentSystem(GameContext& game, const SceneObjectFactory& factory, const HideAndSeekInfo& info,
                                 RescaleSilhouetteContainersService rescale)
        : GroupSystem(game, AllOf(M::SilhouettesParent).NoneOf(M::Destroyer)),
          factory(factory),
          info(info),
          rescale(rescale) {}

    // Creates the current character's preset, whose children become the silhouette containers. The
    // group asks for parents without a Destroyer, so each parent gets one preset.
    void Process(GameEntity* parent) override {
        const std::string english = info.GetCharacterData(info.CurrentCharacterName()).EnglishName;
        const Ref<SceneObject> preset =
            factory.Instantiate(BundleName::PrefabCharacterSilhouettePositionPresets, english);
        // Leaves the parent without a Destroyer, so the preset is asked for again on the next run,
        // and the containers wait meanwhile.
        if (!preset) return;
        // CAT(Clone) becomes CAT SilhouettesParent; a name without the clone mark just gets the
        // suffix.
        if (const auto at = preset->name.find("(Clone)"); at != std::string::npos) {
            preset->name.replace(at, 7, " SilhouettesParent");
        } else {
            preset->name += " SilhouettesParent";
        }
        // Has to come before the Destroyer is added, because SpawnSilhouetteContainerSystem then
        // starts reading the positions and scales of the children.
        rescale.Rescale(preset->transform, kContainerFactors);
        parent->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(preset));
        Vector3 position = preset->transform->Position();
        if (BannerIsShowing()) position.y += kBannerPresetRise;
        parent->ReplacePosition(position);
        parent->AddDestroyer(AddBehaviour<DestroyerBehaviour>(preset));
        // The first child serves as the scenario player, not as a container. That is why container
        // ids are shifted by one when children are looked up.
        if (preset->transform->ChildCount() > 0) {
            parent->AddPlayerForScenario(AddBehaviour<SceneObjectToggler>(preset->transform->GetChild(0)->sceneObject));
        }
    }

    const SceneObjectFactory& factory;
    const HideAndSeekInfo& info;
    RescaleSilhouetteContainersService rescale;
};

struct SpawnSilhouetteContainerSystem final : IExecuteSystem {
    explicit SpawnSilhouetteContainerSystem(GameContext& game)
        : containers(game.GetGroup(AllOf(M::SilhouetteContainer).NoneOf(M::TransformReplacer, M::Destroyer))),
          parents(game.GetGroup(AllOf(M::SilhouettesParent, M::Destroyer))) {}

    // Ties each waiting container entity to a child of the preset. Parents count from the moment
    // they have a Destroyer, which SpawnSilhouettesParentSystem adds after the preset is in place.
    void Execute() override {
        for (GameEntity* parent : parents.GetEntities()) {
            std::vector<GameEntity*> waiting = containers.GetEntities();
            std::ranges::sort(waiting, {}, [](GameEntity* e) { return e->silhouetteContainerID().value; });
            const Ref<Transform> root = parent->transformReplacer().value->GetTransform();
            for (GameEntity* container : waiting) {
                // Skips child 0, the scenario player: id 0 takes child 1, id 1 takes child 2.
                const int child = container->silhouetteContainerID().value + 1;
                // With four children, ids 0 to 2 find a place and id 3 is passed over. It gets no
                // components, so it stays in the waiting group.
                if (child >= root->ChildCount()) continue;
                const Ref<SceneObject> object = root->GetChild(child)->sceneObject;
                container->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
                container->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
                Vector3 position = object->transform->Position();
                if (BannerIsShowing()) position.y += kBannerContainerRise;
                container->ReplacePosition(position);
                container->ReplaceScale(object->transform->LocalScale());
                // Asks SpawnShadowSystem for a silhouette; that system clears the flag once it has
                // made one.
                container->isMissingSilhouette(true);
            }
        }
    }

    Group<GameEntity> containers;
    Group<GameEntity> parents;
};

struct AdaptingSilhouettes final : IExecuteSystem {
    explicit AdaptingSilhouettes(GameContext& game)
        : containers(game.GetGroup(
              AllOf(M::SilhouetteContainer, M::TransformReplacer, M::Destroyer).NoneOf(M::AdaptingSilhouette))),
          ads(game.GetGroup(M::Ads)) {}

    // Does nothing without the Ads entity that CheckAds makes for a showing banner; the outer loop
    // just tests for it.
    void Execute() override {
        for (GameEntity* ad [[maybe_unused]] : ads.GetEntities()) {
            for (GameEntity* container : containers.GetEntities()) {
                const Vector3 p = container->transformReplacer().value->GetWorldPosition();
                // Low containers are raised more: one at y 200 goes to 700, while one at exactly
                // 300 goes to 600.
                container->ReplacePosition({p.x, p.y + (p.y < 300 ? 500.f : 300.f), p.z});
                // Takes the container out of the group. Otherwise it would climb further on each
                // run.
                container->isAdaptingSilhouette(true);
            }
        }
    }

    Group<GameEntity> containers;
    Group<GameEntity> ads;
};

struct SpawnShadowSystem final : IExecuteSystem {
    SpawnShadowSystem(GameContext& game, const TextureBakerService& baker, const HideAndSeekInfo& info)
        : game(game),
          baker(baker),
          info(info),
          containers(game.GetGroup(AllOf(M::SilhouetteContainer, M::MissingSilhouette, M::SilhouetteContainerID))),
          logic(game.GetGroup(AllOf(M::GameLogic, M::PlayingGame))),
          templates(game.GetGroup(M::TemplateCharacter)) {}

    // Looks for the template of the current character under its upper-case name and falls back to
    // the first template. The result can be null while no template exists, which Execute checks.
    GameEntity* TemplateToBake() const {
        const std::string wanted = Text::ToUpper(info.CurrentCharacterName());
        for (GameEntity* entity : templates.GetEntities()) {
            if (entity->templateCharacter().name == wanted) return entity;
        }
        return templates.First();
    }

    void Execute() override {
        // Baking waits for PlayingGame, so the silhouettes appear after the letter has been
        // placed.
        if (logic.IsEmpty() || containers.IsEmpty()) return;
        GameEntity* source = TemplateToBake();
        if (!source) return;
        for (GameEntity* logicEntity [[maybe_unused]] : logic.GetEntities()) {
            for (GameEntity* container : containers.GetEntities()) {
                GameEntity* shadow = game.CreateEntity();
                const Ref<SceneObject> object = baker.BakeCharacter(source->templateCharacter().sceneObject);
                shadow->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
                object->transform->SetParent(container->transformReplacer().value->GetTransform());
                shadow->ReplacePosition(Vector3::Zero());
                shadow->ReplaceScale(Vector3::One());
                shadow->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
                // Carries the container's id over to the shadow, under its own component. The
                // shadow therefore has no SilhouetteContainerID and isn't taken for a container.
                shadow->AddColorHighlighterID(container->silhouetteContainerID().value);
                object->AddComponent<SilhouetteUnFader>();
                // Hands the shadow to SetColorHighlighterShadowSystem, which needs the
                // TransformReplacer added above to reach the object.
                shadow->isShadowBaked(true);
                // Removes the container from the group, so it gets a single silhouette.
                container->isMissingSilhouette(false);
            }
        }
    }

    GameContext& game;
    const TextureBakerService& baker;
    const HideAndSeekInfo& info;
    Group<GameEntity> containers;
    Group<GameEntity> logic;
    Group<GameEntity> templates;
};

struct SetColorHighlighterShadowSystem final : GroupSystem<GameEntity> {
    SetColorHighlighterShadowSystem(GameContext& game, const ShadowSetter& painter)
        : GroupSystem(game, AllOf(M::ShadowBaked).NoneOf(M::Painted)), painter(painter) {}

    void Process(GameEntity* shadow) override {
        // Starts empty and is passed to the painter to be filled; the result is then kept on the
        // shadow entity. Painted stops a second pass.
        Ref<IToggleable> highlighter;
        painter.SetColorHighlighter(shadow->transformReplacer().value->GetTransform()->sceneObject, highlighter);
        shadow->ReplaceColorHighlighter(highlighter);
        shadow->isPainted(true);
    }

    const ShadowSetter& painter;
};

// -- Characters -------------------------------------------------------------------------------------------------

struct MarkCorrectTemplateCharacterSystem final : GroupSystem<GameEntity> {
    MarkCorrectTemplateCharacterSystem(GameContext& game, const HideAndSeekInfo& info)
        : GroupSystem(game, AllOf(M::TemplateCharacter)), info(info) {}

    // Splits the templates in two by this flag: SpawnCorrectCharactersSystem copies flagged ones,
    // SpawnWrongCharactersSystem the rest. Templates stay in the group, and setting the flag again
    // changes nothing.
    void Process(GameEntity* entity) override {
        if (entity->templateCharacter().name == info.CurrentCharacterName()) entity->isCorrectCharacter(true);
    }

    const HideAndSeekInfo& info;
};

/// The part of a character that takes the touches: the object of its collider, which is its body's.
Ref<SceneObject> TouchedPart(const Ref<SceneObject>& character) {
    const Ref<Collider> collider = character->transform->GetComponentInChildren<Collider>();
    // A character without a collider gets the touch handlers on its root object.
    return collider ? collider->sceneObject : character;
}

/// Copies a template into a playing character, hidden and free.
void Equip(GameEntity* character, GameEntity* source, const SceneObjectFactory& factory, float holdTime, float reach) {
    // The copy comes from the template's live object, not from the prefab, so it already has the
    // replacer and destroyer behaviours. They are fetched below with GetComponent instead of being
    // added twice.
    const Ref<SceneObject> copy = factory.Instantiate(source->templateCharacter().sceneObject);
    copy->name = WithoutClone(copy->name);
    character->AddTransformReplacer(copy->GetComponent<TransformReplacerBehaviour>());
    character->AddDestroyer(copy->GetComponent<DestroyerBehaviour>());
    character->ReplacePosition(copy->transform->Position());
    // A first size, taken from the template. BoundDragAndDropCorrectCharactersSystem later
    // replaces it for correct characters with the scale of their container.
    character->ReplaceScale(source->scale().value);
    // The template's name links the copy to the sides registered for that template, so it must be
    // passed on unchanged.
    character->AddHideAndSeekCharacter(AddBehaviour<HideAndSeekCharacter>(copy), source->templateCharacter().name);
    character->AddAnimatorTrigger(AddBehaviour<AnimationBehaviour>(copy));
    // Tap and drag handlers share one object, the one with the collider, which may lie below the
    // root that is moved.
    const Ref<SceneObject> touched = TouchedPart(copy);
    character->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(touched));
    character->AddDragAndDropBehaviour(AddBehaviour<DragAndDropClickStickyBehaviour>(touched));
    character->AddDragAndDropTime(holdTime);
    character->AddDragAndDropAttachmentDistance(reach);
    character->isDragAndDrop(true);
    // Takes the entity out of the spawn groups. With Chilling set next, it becomes a candidate for
    // MarkGoingToShowUpSystem.
    character->isHidingCharacterEmpty(false);
    character->isChilling(true);
}

struct SpawnCorrectCharactersSystem final : IExecuteSystem {
    SpawnCorrectCharactersSystem(GameContext& game, const SceneObjectFactory& factory)
        : factory(factory),
          empty(game.GetGroup(AllOf(M::HidingCharacterEmpty, M::CorrectCharacter))),
          templates(game.GetGroup(AllOf(M::TemplateCharacter, M::CorrectCharacter, M::Scale))) {}

    // All correct characters are copies of the same template, the first one flagged. Until it
    // exists the entities stay empty and are tried again on the next Execute.
    void Execute() override {
        if (templates.IsEmpty()) return;
        for (GameEntity* character : empty.GetEntities()) {
            Equip(character, templates.First(), factory, kCorrectHoldTime, kCorrectReach);
        }
    }

    const SceneObjectFactory& factory;
    Group<GameEntity> empty;
    Group<GameEntity> templates;
};

struct SpawnWrongCharactersSystem final : IExecuteSystem {
    SpawnWrongCharactersSystem(GameContext& game, const SceneObjectFactory& factory)
        : factory(factory),
          empty(game.GetGroup(AllOf(M::HidingCharacterEmpty).NoneOf(M::CorrectCharacter))),
          templates(game.GetGroup(AllOf(M::TemplateCharacter, M::Scale).NoneOf(M::CorrectCharacter))) {}

    void Execute() override {
        for (GameEntity* character : empty.GetEntities()) {
            const std::vector<GameEntity*> wrong = templates.GetEntities();
            if (wrong.empty()) return;
            // Goes round the wrong templates, moving on before use: with three of them the order
            // is 1, 2, 0, 1. With one, the index reaches 1 and falls back to 0.
            if (++_templateIndex >= static_cast<int>(wrong.size())) _templateIndex = 0;
            Equip(character, wrong[static_cast<std::size_t>(_templateIndex)], factory, kWrongHoldTime, kWrongReach);
        }
    }

    const SceneObjectFactory& factory;
    Group<GameEntity> empty;
    Group<GameEntity> templates;
    // Kept between runs, so characters filled later carry on the round instead of starting it
    // again.
    int _templateIndex = 0;
};

struct SetAnimationsToShowUpNamesForRandomSystem final : GroupSystem<GameEntity> {
    explicit SetAnimationsToShowUpNamesForRandomSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::TemplateCharacter, M::TransformReplacer).NoneOf(M::AnimationNames)) {}

    // Collects the clip names of the template's first child. Without a child or a ClipPlayer the
    // list is empty, yet it is still added, so the template isn't examined again.
    void Process(GameEntity* entity) override {
        std::vector<std::string> names;
        const Ref<Transform> root = entity->templateCharacter().sceneObject->transform;
        if (root->ChildCount() > 0) {
            if (const Ref<ClipPlayer> player = root->GetChild(0)->sceneObject->GetComponent<ClipPlayer>()) {
                for (const Ref<ClipState>& state : player->States()) names.push_back(state->name);
            }
        }
        entity->AddAnimationNames(std::move(names));
        // Despite its name, the flag doesn't say that the list is empty: it marks names that
        // AddAnimationsToShowUpToRandomServiceSystem has yet to turn into sides.
        entity->isAnimationNamesEmpty(true);
    }
};

struct AddAnimationsToShowUpToRandomServiceSystem final : GroupSystem<GameEntity> {
    AddAnimationsToShowUpToRandomServiceSystem(GameContext& game, IPositionsShowUp& positions)
        : GroupSystem(game, AllOf(M::AnimationNamesEmpty, M::AnimationNames, M::TemplateCharacter)),
          positions(positions) {}

    // Works out from the clip names on which sides a character can appear, so that
    // ShowUpSetSideSystem draws only sides with a matching clip. Two clips matching one side list
    // that side twice.
    void Process(GameEntity* entity) override {
        std::vector<Sides> sides;
        for (const std::string& clip : entity->animationNames().list) {
            for (const auto& [side, points] : positions.SidePositionsBy()) {
                if (Matches(clip, side)) sides.push_back(side);
            }
        }
        const std::string key = std::string(C::sideToShowUpKeyPart) + entity->templateCharacter().name;
        // The random service is reached statically and isn't tied to this feature, so a collection
        // already stored under the key is dropped before the new one goes in.
        RandomService<Sides>::DeleteCollection(key);
        RandomService<Sides>::AddCollection(std::move(sides), key);
        entity->isAnimationNamesEmpty(false);
    }

    /// A clip whose name holds the side's: CAT_UL is of `_UL` alone, not of `_L`.
    static bool Matches(const std::string& clip, Sides side) { return clip.find(NameOf(side)) != std::string::npos; }

    IPositionsShowUp& positions;
};

struct BoundDragAndDropCorrectCharactersSystem final : IExecuteSystem {
    explicit BoundDragAndDropCorrectCharactersSystem(GameContext& game)
        : characters(game.GetGroup(AllOf(M::DragAndDrop, M::CorrectCharacter, M::TransformReplacer)
                                       .NoneOf(M::TemplateCharacter, M::DragAndDropMember, M::HidingCharacterEmpty))),
          targets(game.GetGroup(
              AllOf(M::SilhouetteContainerID, M::TransformReplacer).NoneOf(M::DragAndDropTarget, M::ShadowBaked))) {}

    // Pairs free correct characters with free containers. Paired ones get a member or target
    // component, which the two groups exclude, so nobody is paired twice.
    void Execute() override {
        std::vector<GameEntity*> free = characters.GetEntities();
        std::vector<GameEntity*> places = targets.GetEntities();
        // Containers are served in the order of their ids; the characters are taken in whatever
        // order their group gives.
        std::ranges::sort(places, {}, [](GameEntity* e) { return e->silhouetteContainerID().value; });
        // The smaller group sets the limit, so neither list is read past its end. Whatever is left
        // unpaired stays in its group for a later Execute.
        for (std::size_t i = 0; static_cast<int>(i) < std::min(characters.Count(), targets.Count()); ++i) {
            free[i]->ReplaceScale(places[i]->transformReplacer().value->GetTransform()->LocalScale());
            // The same number on both sides is what makes this container the character's target.
            free[i]->AddDragAndDropMember(_id);
            places[i]->AddDragAndDropTarget(_id);
            ++_id;
        }
    }

    Group<GameEntity> characters;
    Group<GameEntity> targets;
    // Keeps counting across runs, so pairs made later don't reuse a number.
    int _id = 0;
};

}  // namespace

// The systems hold these arguments by reference, apart from the count, so the objects must outlive
// the feature.
BasicInitializationFeature::BasicInitializationFeature(GameContext& game, int correctCharactersCount,
                                                       IPositionsShowUp& positions, const SceneObjectFactory& factory,
                                                       const ColorsContainer& colors, const HideAndSeekInfo& info) {
    // Has nothing to do until InitGlobalLogicEntitiesSystem has made the logic entity with its
    // request flag.
    Add<CreateCharacterEntitiesSystem>(game, correctCharactersCount, info);
    Add<InitGlobalLogicEntitiesSystem>(game);
    Add<InitColorsRandomizerSystem>(colors);
    Add<InitGlobalSoundSystem>(game, factory);
    Add<InitShowUpPositionsRandomizerSystem>(positions);
    Add<SpawnTemplateCharactersSystem>(game, factory, info);
}

StartingGameFeature::StartingGameFeature(GameContext& game, LetterFactory& letterFactory,
                                         std::shared_ptr<ISceneParameters> sceneParameters) {
    // The speed of the letter's run, and its target at 13% of the safe width and 5% of the screen
    // height.
    constexpr float kSpeed = 70;
    constexpr float kWidthFraction = 0.13f;
    constexpr float kHeightFraction = 0.05f;
    Add<CreateLetterToIntroduceSystem>(game);
    Add<SpawnLetterSystem>(game, letterFactory, sceneParameters);
    Add<StartJumpToDestinationSystem>(game, kSpeed, kWidthFraction, kHeightFraction);
    Add<LetterStartGreetingSystem>(game);
    // Registered ahead of StartGameplaySystem, which marks the letter Placed; in the opposite
    // order the letter would leave the shared group before it could wave.
    Add<LetterWaveHandSystem>(game, sceneParameters);
    Add<StartGameplaySystem>(game);
    Add<AnimationQueuePlayerSystem>(game);
}

SpawnSilhouettesFeature::SpawnSilhouettesFeature(GameContext& game, int correctCharactersCount,
                                                 const SceneObjectFactory& factory, const TextureBakerService& baker,
                                                 const ShadowSetter& painter, const HideAndSeekInfo& info) {
    Add<CheckAds>(game);
    Add<InitSilhouettesParentSystem>(game);
    // One container per correct character, provided that BasicInitializationFeature is given the
    // same count.
    Add<InitSilhouetteContainerSystem>(game, correctCharactersCount);
    // From here on each system waits for a mark left by an earlier one: the parent's Destroyer,
    // then MissingSilhouette, then ShadowBaked.
    Add<SpawnSilhouettesParentSystem>(game, factory, info, RescaleSilhouetteContainersService());
    Add<SpawnSilhouetteContainerSystem>(game);
    Add<AdaptingSilhouettes>(game);
    Add<SpawnShadowSystem>(game, baker, info);
    Add<SetColorHighlighterShadowSystem>(game, painter);
}

SpawnCharactersFeature::SpawnCharactersFeature(GameContext& game, const SceneObjectFactory& factory,
                                               IPositionsShowUp& positions, const HideAndSeekInfo& info) {
    // Must precede the spawn systems: a correct template without its flag yet would be taken for a
    // wrong one and copied as such.
    Add<MarkCorrectTemplateCharacterSystem>(game, info);
    Add<SpawnCorrectCharactersSystem>(game, factory);
    Add<SpawnWrongCharactersSystem>(game, factory);
    // Leaves the clip names on the template for the next system, which turns them into the sides
    // that characters draw from.
    Add<SetAnimationsToShowUpNamesForRandomSystem>(game);
    Add<AddAnimationsToShowUpToRandomServiceSystem>(game, positions);
    Add<BoundDragAndDropCorrectCharactersSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
