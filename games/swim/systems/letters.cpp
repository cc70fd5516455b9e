// Lanes and the letters pipeline: seven lanes beyond the edge of the view, the letters queue and the lanes' shuffle
// bag, and the chain that turns a letter entity into a coloured letter inside a wrapper on its lane.

#include <algorithm>

#include "app/core/assets/bundle_name.h"
#include "app/core/language/palette.h"
#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/custom_debug.h"
#include "app/world/tools/random_service.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "games/swim/behaviours.h"
#include "games/swim/components.h"
#include "games/swim/info.h"
#include "games/swim/letters_queue.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;
using SceneObjectExtensions::AddBehaviour;

// Builds the lanes once and then carries each new letter through a chain of small systems that
// hand over by components. A spawner makes the letter entity, which gets a wrapper entity; both
// receive scene objects, a lane is drawn and marked with NeedLetter, the wrapper moves onto that
// lane and the letter moves into the wrapper. Each step waits until the components of the one
// before are there, so a letter may take several frames. The lane draw has to come before
// SetParent, which clears the mark it relies on. The bag with this name is shared by the first
// draw and all later ones.
constexpr const char* kLanesBag = "glad";

struct InitSpawnLines final : IInitializeSystem {
    InitSpawnLines(GameContext& game, const SwimAndCatchInfo& info) : game(game), info(info) {
        // Filled in the constructor, so that it is ready before Initialize draws from it. The
        // numbers are also the line ids that SelectLineToHandleNextLetter looks up, so they have
        // to match the ids given in SpawnLines.
        RandomService<int>::AddCollection(std::vector<int>{0, 1, 2, 3, 4, 5, 6}, kLanesBag);
    }

    void Initialize() override {
        const int a = RandomService<int>::GetRandomObject(kLanesBag, true, 0);
        const Vector2 size = game.screenEntity()->screenSize().value;
        const float c = info.CameraCenter;
        const Ref<Camera> camera = Camera::Main();
        // Half the view's width plus a tenth: an orthographic size of 5 and an aspect of 1.6 give
        // 8.8, just outside the edge at 8. Without a camera 0.55 of the screen width stands in,
        // which is 8.8 as well for a width of 16.
        const float right = camera ? camera->orthographicSize * camera->Aspect() * 1.1f : size.x * 0.55f;
        for (int i = 0; i < info.LineLength; ++i) {
            GameEntity* lane = game.CreateEntity();
            lane->isSpawnLine(true);
            lane->isAbleToSwapWhenNearBorder(true);
            lane->AddSwimCatchName(std::to_string(i));
            // Centres the lanes on index 3, which fits seven of them: the steps run from -1.2 over
            // 0 to 1.2, each 0.4 of the screen size apart. Another LineLength would need another
            // middle index here and other numbers in the bag.
            const float step = static_cast<float>(i - 3) / 2.5f;
            lane->AddPosition(IsVertical(game) ? Vector3(c + size.x * step, size.y, 0)
                                               : Vector3(right, c + size.y * step, 0));
            // Marks one lane from the start, so the first letter can be placed without waiting for
            // a new draw.
            lane->isNeedLetter(i == a);
        }
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

struct InitSpawnLinesParent final : IInitializeSystem {
    explicit InitSpawnLinesParent(GameContext& game) : game(game) {}
    void Initialize() override { game.CreateEntity()->isSpawnLinesParent(true); }
    GameContext& game;
};

// Adding the TransformReplacer takes the entity out of the group, so one holder object is made for
// it. SpawnLines does nothing until it is there.
struct SpawnLinesParent final : GroupSystem<GameEntity> {
    SpawnLinesParent(GameContext& game, const Factory& factory)
        : GroupSystem(game, AllOf(M::SpawnLinesParent).NoneOf(M::TransformReplacer)), factory(factory) {}

    void Process(GameEntity* parent) override {
        const Ref<SceneObject> object = factory.Instantiate();
        parent->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        object->name = "LinesParent";
    }

    const Factory& factory;
};

// Gives each lane its object and id once, below the shared holder. Ids count up in the order the
// group returns the lanes, while the object's name comes from the index stored at creation.
struct SpawnLines final : IExecuteSystem {
    SpawnLines(GameContext& game, const Factory& factory)
        : factory(factory),
          lanes(game.GetGroup(AllOf(M::SpawnLine, M::SwimCatchName).NoneOf(M::TransformReplacer))),
          parents(game.GetGroup(AllOf(M::SpawnLinesParent, M::TransformReplacer))) {}

    void Execute() override {
        const auto parent = parents.GetEntities();
        if (parent.empty()) return;
        const Ref<Transform> holder = parent.front()->transformReplacer().value->GetTransform();
        for (GameEntity* lane : lanes.GetEntities()) {
            const Ref<SceneObject> object = factory.Instantiate();
            lane->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
            lane->AddLineIDSwimAndCatch(lastLineId++);
            object->name = lane->swimCatchName().value;
            // The parent is set first because the position below is local to it.
            object->transform->SetParent(holder);
            // At its place at once, so that the lane carousel of this very frame measures the lanes where they are.
            if (lane->hasPosition()) object->transform->SetLocalPosition(lane->position().value);
        }
    }

    const Factory& factory;
    Group<GameEntity> lanes;
    Group<GameEntity> parents;
    int lastLineId = 0;
};

// Makes one letter each time the spawner's Timeout has run out, then sets a new random wait, which
// is what spaces the letters. Taking the flag SwimCatchLetterSpawner away stops it for good.
struct CreateLetterFromSpawner final : GroupSystem<GameEntity> {
    CreateLetterFromSpawner(GameContext& game, const SwimAndCatchInfo& info)
        : GroupSystem(game, AllOf(M::SwimCatchLetterSpawner).NoneOf(M::Timeout)), game(game), info(info) {}

    void Process(GameEntity* spawner) override {
        GameEntity* letter = game.CreateEntity();
        letter->isSwimCatchLetter(true);
        letter->AddScale({0.55f, 0.55f, 0.3f});
        letter->isSwimCatchNeedParent(true);
        // Has to be read before Pop, which moves the queue on. The answer decides both the flag
        // and the name, so the two agree: the current letter when right, a wrong one otherwise.
        const bool right = queue.isTopCharacterCorrect();
        letter->isSwimCatchThisLevelLetter(right);
        letter->AddSwimCatchName(right ? info.CurrentLetter() : info.GetWrongLetter());
        queue.Pop();
        letter->isSwimCatchNeedParent(true);
        // A passing value only: SpawnLetter and later SetParent replace it with (0, 0, -50).
        letter->AddPosition({static_cast<float>(Random::Range(-10, 10)), 5, -30});
        letter->isDestroyAfterOutOfBounds(true);
        spawner->ReplaceTimeout(info.IsVerticalMode ? Random::Range(0.8f, 0.9f) : Random::Range(0.85f, 1.2f));
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
    LettersQueue queue;
};

// Gives each letter its own wrapper entity, which does the travelling; the letter follows as its
// child. Adding the handler takes the letter out of the group, so it gets just one.
struct CreateLettersWrapper final : GroupSystem<GameEntity> {
    CreateLettersWrapper(GameContext& game, const SwimAndCatchInfo& info)
        : GroupSystem(game, AllOf(M::SwimCatchLetter).NoneOf(M::SwimCatchParentHandler)), game(game), info(info) {}

    void Process(GameEntity* letter) override {
        GameEntity* wrapper = game.CreateEntity();
        letter->AddSwimCatchParentHandler(Ref<GameEntity>(wrapper));
        wrapper->isSwimCatchLetterWrapper(true);
        wrapper->AddSwimCatchName(info.GetWrapperPath());
        wrapper->isSwimCatchNeedParent(true);
        const Vector3 v = IsVertical(game) ? Vector3(0, SwimAndCatchInfo::FlyingObjectScroll, 0)
                                           : Vector3(SwimAndCatchInfo::FlyingObjectScroll, 0, 0);
        // The same vector goes into Scroll and, further down, into ScrollHandler. The second copy
        // still holds the full speed after Scroll has been changed or removed.
        wrapper->AddScroll(v);
        wrapper->AddSlowDown(0.6f);
        // Both easings read their rate from here: ScaleToSystem covers 2 times the frame time per
        // pass, LerpToSystem 4 times.
        wrapper->AddLerpSpeed(2);
        wrapper->AddScale({0.7f, 0.7f, 0.7f});
        wrapper->AddScrollHandler(v);
        wrapper->AddPosition({0, 0, -10000});
    }

    GameContext& game;
    const SwimAndCatchInfo& info;
};

struct SpawnLettersWrappers final : GroupSystem<GameEntity> {
    SpawnLettersWrappers(GameContext& game, const Factory& factory)
        : GroupSystem(game, AllOf(M::SwimCatchLetterWrapper, M::SwimCatchName).NoneOf(M::TransformReplacer)),
          factory(factory) {}

    void Process(GameEntity* wrapper) override {
        const std::string& path = wrapper->swimCatchName().value;
        const Ref<SceneObject> object = factory.Instantiate(path);
        // Thrown before the TransformReplacer is added, so a missing prefab stops the chain with
        // its path named instead of leaving a letter waiting for its wrapper.
        if (!object) throw InvalidOperationError("No wrapper " + path);
        wrapper->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        // The path is lowered first, so the match ignores case. The negative x scale mirrors the
        // picture.
        if (Text::ToLower(path).find("cloud") != std::string::npos && object->transform->ChildCount() > 0)
            object->transform->GetChild(0)->SetLocalScale({-1.2f, 1.45f, 0});
        wrapper->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        // Parks the object far away in depth until a lane takes it.
        object->transform->SetPosition({0, 0, 10000});
    }

    const Factory& factory;
};

// Turns the letter's name into an object and attaches the behaviours that the other systems reach
// it through. A missing prefab throws, while a prefab without a child or a mesh renderer is
// accepted and just keeps its own colour.
struct SpawnLetter final : GroupSystem<GameEntity> {
    SpawnLetter(GameContext& game, const Factory& factory, const Palette& palette)
        : GroupSystem(game, AllOf(M::SwimCatchLetter, M::SwimCatchName).NoneOf(M::TransformReplacer)),
          factory(factory),
          palette(palette) {}

    void Process(GameEntity* letter) override {
        const std::string& name = letter->swimCatchName().value;
        CustomDebug::Log("letter.swimCatchName.value " + name);
        const Ref<SceneObject> object = factory.Instantiate(BundleName::PrefabLetterOutlinedSilhouettes, name);
        if (!object) throw InvalidOperationError("No letter " + name + " in the cache");
        CustomDebug::Log("obj " + object->name);
        object->transform->SetPosition({0, 0, 0});
        if (object->transform->ChildCount() > 0) {
            if (const Ref<MeshRenderer> renderer = object->transform->GetChild(0)->GetComponent<MeshRenderer>()) {
                if (const std::shared_ptr<Material> material = renderer->OwnMaterial())
                    material->SetColor(palette[Text::ToUpper(name)]);
            }
        }
        // From here on the letter counts as spawned: it leaves this group and enters those for
        // choosing a lane and for moving into its wrapper.
        letter->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        letter->AddCollisionReplacer(factory.AddComponent<ITriggerable, TriggerBehaviour>(object));
        letter->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
        letter->AddCheckInScreen(factory.AddComponent<ICheckInScreen, CheckInScreenBehaviour>(object));
        letter->AddPlaySound(factory.AddComponent<IPlaySound, PlaySoundBehaviour>(object));
        letter->ReplacePosition({0, 0, -50});
    }

    const Factory& factory;
    const Palette& palette;
};

/// Puts each waiting letter's wrapper on the lanes that are marked for it.
struct SetParentLetterLine : IExecuteSystem {
    SetParentLetterLine(GameContext& game, const Matcher<GameEntity>& letterMatcher,
                        const Matcher<GameEntity>& laneMatcher)
        : letters(game.GetGroup(letterMatcher)), lanes(game.GetGroup(laneMatcher)) {}

    // Needs a letter whose wrapper has its object and a lane that is marked and spawned; otherwise
    // the letter simply waits for a later pass. The lanes are asked for anew for each letter,
    // because placing one letter clears marks.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* wrapper = letter->swimCatchParentHandler().value.Get();
            if (!wrapper || !wrapper->hasTransformReplacer()) continue;
            for (GameEntity* lane : lanes.GetEntities()) {
                if (!lane->hasTransformReplacer()) continue;
                wrapper->isSwimCatchNeedParent(false);
                // Uses up the mark, so the lane takes no further letter until it is drawn again.
                lane->isNeedLetter(false);
                wrapper->transformReplacer().value->SetParent(lane->transformReplacer().value->GetTransform());
                // Read by BoundLetterToLine, which copies it to the letter. Until then the letter
                // still matches and could be moved to another marked lane.
                wrapper->ReplaceOwnerLineIndex(lane->lineIDSwimAndCatch().value);
                wrapper->ReplacePosition({0, 0, 0});
            }
        }
    }

    Group<GameEntity> letters;
    Group<GameEntity> lanes;
};

// Takes only letters flagged as belonging to this level, and offers them no banned lane. The wrong
// letters below have no such limit and may go on a banned lane.
struct SetParentCorrectLetterLine final : SetParentLetterLine {
    explicit SetParentCorrectLetterLine(GameContext& game)
        : SetParentLetterLine(
              game,
              AllOf(M::SwimCatchLetter, M::SwimCatchParentHandler, M::TransformReplacer, M::SwimCatchThisLevelLetter)
                  .NoneOf(M::Timeout, M::OwnerLineIndex),
              AllOf(M::SpawnLine, M::NeedLetter, M::LineIDSwimAndCatch).NoneOf(M::LineBanned)) {}
};

struct SetParentWrongLetterLine final : SetParentLetterLine {
    explicit SetParentWrongLetterLine(GameContext& game)
        : SetParentLetterLine(game,
                              AllOf(M::SwimCatchLetter, M::SwimCatchParentHandler, M::TransformReplacer)
                                  .NoneOf(M::Timeout, M::SwimCatchThisLevelLetter, M::OwnerLineIndex),
                              AllOf(M::SpawnLine, M::NeedLetter, M::LineIDSwimAndCatch)) {}
};

// Copies the lane id from the wrapper once the letter sits inside it. The id takes the letter out
// of both placing groups, which ends its search for a lane.
struct BoundLetterToLine final : GroupSystem<GameEntity> {
    explicit BoundLetterToLine(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchLetter, M::TransformReplacer, M::SwimCatchParentHandler)
                                .NoneOf(M::OwnerLineIndex, M::SwimCatchNeedParent)) {}

    void Process(GameEntity* letter) override {
        const GameEntity* wrapper = letter->swimCatchParentHandler().value.Get();
        if (wrapper && wrapper->hasOwnerLineIndex()) letter->AddOwnerLineIndex(wrapper->ownerLineIndex().value);
    }
};

// Runs for letters that have an object but are not yet in their wrapper. It must therefore run
// after SpawnLetter and before SetParent, or a letter could lose NeedParent without a lane having
// been drawn for it.
struct SelectLineToHandleNextLetter final : GroupSystem<GameEntity> {
    explicit SelectLineToHandleNextLetter(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchLetter, M::TransformReplacer, M::SwimCatchNeedParent)), game(game) {}

    void Process(GameEntity* letter) override {
        const int a = RandomService<int>::GetRandomObject(kLanesBag, true, 0);
        // An id with no lane behind it marks nothing, which happens as long as the lanes are not
        // spawned.
        if (GameEntity* lane = game.GetEntityWithLineIDSwimAndCatch(a)) lane->isNeedLetter(true);
    }

    GameContext& game;
};

// Wrappers carry SwimCatchNeedParent too but have no handler, so only letters match. NeedParent is
// cleared once both objects exist; until then the letter is tried again on the next pass.
struct SetParent final : GroupSystem<GameEntity> {
    explicit SetParent(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchNeedParent, M::SwimCatchParentHandler)) {}

    void Process(GameEntity* letter) override {
        const GameEntity* wrapper = letter->swimCatchParentHandler().value.Get();
        if (!wrapper || !wrapper->hasTransformReplacer() || !letter->hasTransformReplacer()) return;
        letter->transformReplacer().value->SetParent(wrapper->transformReplacer().value->GetTransform());
        letter->isSwimCatchNeedParent(false);
        letter->ReplacePosition({0, 0, -50});
    }
};

// Adds the whole scroll vector on each pass. Position is not part of the matcher, so a lane given
// a Scroll must already have one, as InitSpawnLines provides.
struct CheckIfShiftSpawnLines final : GroupSystem<GameEntity> {
    explicit CheckIfShiftSpawnLines(GameContext& game)
        : GroupSystem(game, AllOf(M::SpawnLine, M::TransformReplacer, M::Scroll)) {}

    void Process(GameEntity* lane) override { lane->ReplacePosition(lane->position().value + lane->scroll().value); }
};

}  // namespace

System InitSpawnLinesSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<InitSpawnLines>(game, info);
}
System InitSpawnLinesParentSystem(GameContext& game) { return std::make_unique<InitSpawnLinesParent>(game); }
System SpawnLinesParentSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnLinesParent>(game, factory);
}
System SpawnLinesSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnLines>(game, factory);
}
System CreateLetterFromSpawnerSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<CreateLetterFromSpawner>(game, info);
}
System CreateLettersWrapperSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<CreateLettersWrapper>(game, info);
}
System SpawnLettersWrappersSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<SpawnLettersWrappers>(game, factory);
}
// The factory and the palette are kept as references, so both must outlive the system.
System SpawnLetterSystem(GameContext& game, const Factory& factory, const Palette& palette) {
    return std::make_unique<SpawnLetter>(game, factory, palette);
}
System BoundLetterToLineSystem(GameContext& game) { return std::make_unique<BoundLetterToLine>(game); }
System SetParentCorrectLetterLineSystem(GameContext& game) {
    return std::make_unique<SetParentCorrectLetterLine>(game);
}
System SetParentWrongLetterLineSystem(GameContext& game) { return std::make_unique<SetParentWrongLetterLine>(game); }
System SelectLineToHandleNextLetterSystem(GameContext& game) {
    return std::make_unique<SelectLineToHandleNextLetter>(game);
}
System SetParentSystem(GameContext& game) { return std::make_unique<SetParent>(game); }
System CheckIfShiftSpawnLinesSystem(GameContext& game) { return std::make_unique<CheckIfShiftSpawnLines>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
