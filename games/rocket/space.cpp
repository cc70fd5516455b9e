/*
 * Runs the falling background of the rocket game, with helpers for object speeds and generated
 * quad clouds. A settings entity holds the layer table; start-up systems turn it into item
 * entities, give each a scene object and place it. Every frame, speeds move the entities'
 * positions, items far below are lifted back above the screen, and the results are written to the
 * scene objects, which may hold back the write while no camera could see them. Speed changes are
 * only requests on the entities, which an easing system carries out over a second. The entities
 * live in shared contexts, so the start-up order matters.
 */
#include "games/rocket/space.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "app/world/contexts/contexts.h"
#include "app/world/features/screen_size_feature.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/factories.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/engine/screen/screen_fader.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using B = BackgroundMatcher;
using M = GameMatcher;

// Layer speeds in the table are positive, and this sign makes them falls: a layer speed of 3
// becomes -2.5 to -3 units a frame.
constexpr int kGeneralSpeed = -1;
constexpr int kPlanetsOffset = 200;
constexpr float kZShift = 500;
constexpr float kLayerDepth = 10;
// Multiplies a border that is negative, so a larger factor lets an item fall further before it is
// taken back up.
constexpr float kOutOfScreenFactor = 1.5f;
constexpr float kReentryHeight = 2.5f;
constexpr float kLevelSpeedUp = 10;
// The inverse of the level speed-up: an item at -0.25 goes to -2.5 and, once that change is
// complete, back to -0.25.
constexpr float kDeploySlowDown = 0.1f;
constexpr float kAnimatorSpeedUp = 20;
constexpr float kFadeIn = 1.3f;

// Reads the entity on each call, so an item's return height follows a changed screen size, while
// the borders and first places keep the size found at start.
Vector2 ScreenSizeOf(GameContext& game) {
    GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2(2048, 1536);
}

/// Makes the settings entity with the layer table.
class InitSpaceParamsSystem final : public IInitializeSystem {
public:
    explicit InitSpaceParamsSystem(BackgroundContext& background) : _background(background) {}
    // Has to run before the systems that make and place the items, since both return without a
    // word when there is no settings entity.
    void Initialize() override {
        BackgroundEntity* settings = _background.CreateEntity();
        settings->isBackgroundSettings(true);
        settings->AddGeneralSpeed(kGeneralSpeed);
        settings->AddLayersData(SpaceLayers());
        settings->AddPlanetsOffset(kPlanetsOffset);
    }

private:
    BackgroundContext& _background;
};

/// Makes the items of every layer, with their sizes, speeds, turning and templates.
class InitPlanetsSystem final : public IInitializeSystem {
public:
    explicit InitPlanetsSystem(BackgroundContext& background) : _background(background) {}
    void Initialize() override {
        BackgroundEntity* settings = _background.backgroundSettingsEntity();
        if (!settings) return;
        const int generalSpeed = settings->generalSpeed().value;
        for (const PlanetLayerData& layer : settings->layersData().value) {
            // Template numbers are drawn without repeats until the bag is empty. With 6 templates
            // and 8 items, the first six items get six different looks and the last two are drawn
            // from a fresh bag. A layer therefore needs at least one template, or there is nothing
            // to draw from.
            std::vector<int> bag;
            const auto refill = [&] {
                for (int i = 1; i <= layer.TemplatesCount; ++i) bag.push_back(i);
            };
            refill();
            for (int i = 0; i < layer.ObjectsCount; ++i) {
                BackgroundEntity* item = _background.CreateEntity();
                item->isPlanet(true);
                item->AddSpaceItemLayer(layer.Layer);
                // The random factor works both ways and must not be 0: scale 1 with factor 1.5
                // gives 0.67 to 1.5.
                const float scale = Random::Range(layer.Scale / layer.ScaleRandKof, layer.Scale * layer.ScaleRandKof);
                item->AddScale({scale, scale, 1});
                if (bag.empty()) refill();
                const std::size_t index = Random::Index(bag.size());
                item->AddName(layer.NamePrefix + std::to_string(bag[index]));
                bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(index));
                item->AddSpeed(Random::Range(layer.MovementSpeedKof / 1.2f, layer.MovementSpeedKof) *
                               static_cast<float>(generalSpeed));
                // The name stays empty because the item's behaviour ignores it and plays the clip
                // each of its players already has.
                item->AddAnimationStart("", layer.AnimationSpeed, WrapMode::Loop);
                // The fog's turning range is 0/0, not a number: it never turns.
                const float low =
                    layer.ZRotationRandKof == 0 ? std::nanf("") : layer.ZRotationSpeed / layer.ZRotationRandKof;
                // For turning 0.05 and factor 1.5 the range is 0.033 to 0.075 degrees a frame. The
                // turn is positive here, so the items of a layer all turn the same way.
                const float high = layer.ZRotationSpeed * layer.ZRotationRandKof;
                item->AddGeneralRotationSpeed(std::isnan(low) ? low : Random::Range(low, high));
                item->AddFixedXPosition(layer.FixedX);
            }
        }
    }

private:
    BackgroundContext& _background;
};

/// Gives each item its object from "Space/", under one container.
class SpawnPlanetSystem final : public IInitializeSystem {
public:
    explicit SpawnPlanetSystem(BackgroundContext& background) : _background(background) {}
    void Initialize() override {
        const Ref<SceneObject> container = SceneObject::Create("PlanerContainer");
        // Items that already have a behaviour are left out, so a second run would not give them a
        // second object.
        for (BackgroundEntity* item : _background.GetEntities(AllOf(B::Planet).NoneOf(B::PlanetBehaviour))) {
            const Ref<ISpaceItem> behaviour =
                ObjectFactory::Instance().InstantiateObject<ISpaceItem, SpaceItemBehaviour>("Space/",
                                                                                            item->name().value);
            item->AddPlanetBehaviour(behaviour);
            behaviour->ChangeParent(container->transform);
        }
    }

private:
    BackgroundContext& _background;
};

/// Lays each layer out on a grid four screens wide, and sets where its items count as gone and come back.
class SetPlanetsPositionSystem final : public IInitializeSystem {
public:
    SetPlanetsPositionSystem(GameContext& game, BackgroundContext& background) : _game(game), _background(background) {}
    void Initialize() override {
        BackgroundEntity* settings = _background.backgroundSettingsEntity();
        if (!settings) return;
        const Vector2 screen = ScreenSizeOf(_game);
        const float sX = screen.x;
        const float sY = screen.y;
        for (const PlanetLayerData& layer : settings->layersData().value) {
            std::vector<BackgroundEntity*> items;
            // Two rows of the table may share a layer number. The first pass then places the items
            // of both by its own numbers, and the second finds them placed and does nothing: the
            // two planet rows, 8 items each, become one grid of 16 in four rows of four. Gathering
            // them first also keeps the list apart from the changes made while placing.
            for (BackgroundEntity* item : _background.GetEntitiesWithSpaceItemLayer(layer.Layer).GetEntities()) {
                if (item->isPlanet() && !item->hasPosition()) items.push_back(item);
            }
            const int p = std::max(1, layer.PlanetsOnScreen);
            const int c = static_cast<int>(items.size());
            // Columns share four screen widths. With a width of 2048 and 4 items a row a cell is
            // 2048 wide, with 10 a row it is 819.2.
            const float partX = sX / static_cast<float>(p) * 4;
            const float partY = sY / layer.YOffsetDiv;
            const float o = layer.PlanetOffset;
            for (int i = 0; i < c; ++i) {
                BackgroundEntity* item = items[static_cast<std::size_t>(i)];
                const int column = i % p;
                // Each full row goes above the one before, so a layer with many items starts as a
                // tall stack that falls through the screen. The offset keeps items off the cell
                // edges, and must stay below half a cell for the range to keep its order.
                const int row = i / p;
                float x =
                    Random::Range(partX * static_cast<float>(column) + o, partX * static_cast<float>(column + 1) - o);
                // Moves the grid from 0 to 4 widths over to -2.1 to 1.9 widths, so it reaches
                // beyond both sides of a screen centred on 0.
                x = x - 0.5f * sX - 1.6f * sX;
                float y = Random::Range(partY * static_cast<float>(row) + o, partY * static_cast<float>(row + 1) - o);
                y -= 0.5f * sY;
                const float z = kZShift + kLayerDepth * static_cast<float>(layer.Layer);
                // Tests whether a value is there, not whether it differs from zero: the fog's
                // fixed 0 counts, and puts it within 200 of the middle instead of in its column.
                if (item->fixedXPosition().value)
                    x = *item->fixedXPosition().value + static_cast<float>(Random::Range(-200, 200));
                item->AddPosition({x, y, z});
                // The division is of whole numbers. For 16 planets, 4 a row, on a height of 1536
                // this is 1536 * (1 - 4) = -4608. For 4 meteorites, 2 a row, it is -1536, which is
                // not below the screen height, so the next line takes -1536 - 200 = -1736 instead.
                // The border thus stays more than a screen height below 0.
                const float border = partY * static_cast<float>(1 - c / p);
                item->AddPlanetYBorder(border < -sY ? border : -sY - o);
                // Drawn once and kept, so an item comes back at the same height each time while
                // the screen size stays the same.
                item->AddPlanetYOffsetAfterStart(Random::Range(0.25f * sY, sY));
                item->isMovable(true);
            }
        }
    }

private:
    GameContext& _game;
    BackgroundContext& _background;
};

/// The item's behaviour. Every item of this background is this game's own behaviour, which a look at its type finds
/// without the cast through the interface's hierarchy, a search by type names that cost as much as the item's move;
/// the interface still serves any other.
ISpaceItem& SpaceItemOf(BackgroundEntity* item) {
    // The type must match exactly for the direct cast; a class derived from it takes the interface
    // path below.
    const Ref<ISpaceItem>& behaviour = item->planetBehaviour().value;
    if (Tracked* target = behaviour.Target(); target && typeid(*target) == typeid(SpaceItemBehaviour)) {
        return *static_cast<SpaceItemBehaviour*>(target);
    }
    return *behaviour;
}

// Speed is a distance for each run of the system and is not scaled by the frame time, so items
// fall faster at a higher frame rate.
class MovePlanetsSystem final : public GroupSystem<BackgroundEntity> {
public:
    explicit MovePlanetsSystem(BackgroundContext& background)
        : GroupSystem(background, AllOf(B::Position, B::Speed, B::Movable)) {}

private:
    // In place: nothing reacts to a space item's place or looks items up by it, and a replacement of each of some 365
    // records every frame, with its notices to every group that names the place, cost more than the rest of the move.
    void Process(BackgroundEntity* item) override { item->position().value.y += item->speed().value; }
};

class AddPlanetsOutOfScreenSystem final : public GroupSystem<BackgroundEntity> {
public:
    explicit AddPlanetsOutOfScreenSystem(BackgroundContext& background)
        : GroupSystem(background, AllOf(B::Position, B::PlanetYBorder)) {}

private:
    // With a border of -4608 the item is marked once it is below -6912. The mark is picked up by
    // the system that runs next, in the same frame.
    void Process(BackgroundEntity* item) override {
        if (item->position().value.y < kOutOfScreenFactor * item->planetYBorder().value) item->isOutOfScreen(true);
    }
};

class MovePlanetsOnTopAfterOutOfScreenSystem final : public GroupSystem<BackgroundEntity> {
public:
    MovePlanetsOnTopAfterOutOfScreenSystem(GameContext& game, BackgroundContext& background)
        : GroupSystem(
              background,
              AllOf(B::Planet, B::OutOfScreen, B::Position, B::PlanetYOffsetAfterStart).NoneOf(B::PlanetStopMoveOnTop)),
          _game(game) {}

private:
    // On a height of 1536 the offset is 384 to 1536, so an item returns at 768 + 2.5 times that,
    // between 1728 and 4608. Only y changes, so it keeps its column and depth. Clearing the mark
    // takes it out of the group; left set, the item would be lifted again every frame.
    void Process(BackgroundEntity* item) override {
        Vector3 position = item->position().value;
        position.y = 0.5f * ScreenSizeOf(_game).y + kReentryHeight * item->planetYOffsetAfterStart().value;
        item->ReplacePosition(position);
        item->isOutOfScreen(false);
    }

    GameContext& _game;
};

// Works once for each request: removing the component takes the item out of the group, so its
// clips are not restarted every frame. It needs the behaviour, and so waits until the object has
// been spawned.
class StartPlanetAnimationSystem final : public GroupSystem<BackgroundEntity> {
public:
    explicit StartPlanetAnimationSystem(BackgroundContext& background)
        : GroupSystem(background, AllOf(B::PlanetBehaviour, B::AnimationStart)) {}

private:
    void Process(BackgroundEntity* item) override {
        const auto request = item->animationStart();
        SpaceItemOf(item).PlayAnim(request.name, request.mode, request.speed);
        item->RemoveAnimationStart();
    }
};

/// Like a group system of the items with behaviours, but that it asks the processor ahead for what leads to the
/// behaviours of the items to come, each part once the one that leads to it has had time to arrive: the entity, where
/// its behaviour's record is found, the record, its handle's slot and the behaviour. Some 365 behaviours lie apart and
/// are seldom still cached by the next step, and a pass over them one after the other waits mostly on memory.
class ItemSystem : public IExecuteSystem {
public:
    ItemSystem(BackgroundContext& background, const Matcher<BackgroundEntity>& matcher)
        : _items(background.GetGroup(matcher)) {}

    void Execute() final {
        const EntityList<BackgroundEntity> items = _items.GetEntities();
        const std::size_t count = items.size();
        // Gives null past the end of the list or for a disabled entity, so the look-ahead needs no
        // bounds checks of its own. It reads the entity itself, which is why that is fetched three
        // items earlier.
        const auto upcoming = [&](std::size_t ahead) -> BackgroundEntity* {
            return ahead < count && items[ahead]->isEnabled() ? items[ahead] : nullptr;
        };
        const auto behaviour = [&](std::size_t ahead) -> const Ref<ISpaceItem>* {
            BackgroundEntity* item = upcoming(ahead);
            return item && item->hasPlanetBehaviour() ? &item->planetBehaviour().value : nullptr;
        };
        // Item 15, for example, has its entity fetched at index 0, its component looked up at 3,
        // the record fetched at 6, the handle's slot at 9, the behaviour at 12, and is processed
        // at 15. A fetch is only a hint and changes no result, so the distances can be tuned
        // freely, but each stage must stay behind the one it reads through.
        for (std::size_t index = 0; index < count; ++index) {
            if (index + 5 * kSpacing < count) __builtin_prefetch(items[index + 5 * kSpacing]);
            if (BackgroundEntity* item = upcoming(index + 4 * kSpacing))
                item->PrefetchComponent(B::PlanetBehaviour.index);
            if (const auto* ahead = behaviour(index + 3 * kSpacing)) __builtin_prefetch(ahead);
            if (const auto* ahead = behaviour(index + 2 * kSpacing)) ahead->Prefetch();
            if (const auto* ahead = behaviour(index + kSpacing)) {
                const char* object = reinterpret_cast<const char*>(ahead->Target());
                // Steps by 64 bytes, a usual cache line, over the whole behaviour. A handle with
                // no target skips the loop.
                for (std::size_t line = 0; object && line < sizeof(SpaceItemBehaviour); line += 64) {
                    __builtin_prefetch(object + line);
                }
            }
            if (items[index]->isEnabled()) Process(items[index]);
        }
    }

protected:
    virtual void Process(BackgroundEntity* item) = 0;

private:
    static constexpr std::size_t kSpacing = 3;
    Group<BackgroundEntity> _items;
};

// Must come before the rotation and size systems in the frame: this call decides whether the item
// is held, and the other two then write either to the object or to its kept values.
class SynchronizePlanetPositionSystem final : public ItemSystem {
public:
    explicit SynchronizePlanetPositionSystem(BackgroundContext& background)
        : ItemSystem(background, AllOf(B::Movable, B::Position, B::PlanetBehaviour)) {}

private:
    void Process(BackgroundEntity* item) override { SpaceItemOf(item).ReplacePosition(item->position().value); }
};

// Fog is in this group too, with a turning speed that is not a number, which the behaviour turns
// away.
class SynchronizePlanetRotationSystem final : public ItemSystem {
public:
    explicit SynchronizePlanetRotationSystem(BackgroundContext& background)
        : ItemSystem(background, AllOf(B::Movable, B::Position, B::PlanetBehaviour, B::GeneralRotationSpeed)) {}

private:
    void Process(BackgroundEntity* item) override { SpaceItemOf(item).RotateByZ(item->generalRotationSpeed().value); }
};

class SynchronizePlanetSizeSystem final : public ItemSystem {
public:
    explicit SynchronizePlanetSizeSystem(BackgroundContext& background)
        : ItemSystem(background, AllOf(B::Planet, B::Scale, B::PlanetBehaviour)) {}

private:
    void Process(BackgroundEntity* item) override { SpaceItemOf(item).ReplaceScale(item->scale().value); }
};

/// Starts a change of every item's speed by `factor`, over a second.
void ChangeBackgroundSpeed(BackgroundContext& background, float factor) {
    // The factor applies to the speed of the moment, not to the first one. An item eased from
    // -0.25 towards -2.5 that is caught halfway, at -1.375, takes -1.375 as its new base, and a
    // factor of 0.1 then leads it to -0.1375. Setting the state to 0 restarts the second.
    for (BackgroundEntity* item : background.GetEntities(AllOf(B::PlanetBehaviour, B::Speed))) {
        const float speed = item->speed().value;
        item->ReplaceBaseSpeed(speed);
        item->ReplaceNewSpeed(speed * factor);
        item->ReplaceSaveInterpolationState(0);
    }
}

// The number of levels in the batch does not matter: however many became ready together, the speed
// is multiplied once.
class SpeedupPlanetsSystem final : public ReactiveSystem<LevelsEntity> {
public:
    SpeedupPlanetsSystem(LevelsContext& levels, BackgroundContext& background)
        : ReactiveSystem(levels, LevelsMatcher::ReadyToStart.Added()), _background(background) {}

private:
    bool Filter(LevelsEntity* level) override { return level->isLevel(); }
    void React(const std::vector<LevelsEntity*>&) override { ChangeBackgroundSpeed(_background, kLevelSpeedUp); }

    BackgroundContext& _background;
};

// Like the speed-up, it answers a whole batch with one change, here when a rocket becomes ready to
// deploy.
class SpeedDecreasePlanetsSystem final : public ReactiveSystem<GameEntity> {
public:
    SpeedDecreasePlanetsSystem(GameContext& game, BackgroundContext& background)
        : ReactiveSystem(game, M::ReadyToDeploy.Added()), _background(background) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket(); }
    void React(const std::vector<GameEntity*>&) override { ChangeBackgroundSpeed(_background, kDeploySlowDown); }

    BackgroundContext& _background;
};

/// Eases each item's speed to its new one over a second, and keeps it there.
class SmoothlyReplaceBackgroundSpeedSystem final : public GroupSystem<BackgroundEntity> {
public:
    explicit SmoothlyReplaceBackgroundSpeedSystem(BackgroundContext& background)
        : GroupSystem(background, AllOf(B::Planet, B::NewSpeed, B::BaseSpeed, B::SaveInterpolationState, B::Speed)) {}

private:
    void Process(BackgroundEntity* item) override {
        // In place, so that no reactive system hears of it.
        float& t = item->saveInterpolationState().value;
        t += Time::Delta();
        const float base = item->baseSpeed().value;
        // From -1 to -10, a quarter of a second in, the speed is -1 - 9 * 0.25 = -3.25. The cap
        // stops a long frame from going past the new speed.
        item->speed().value = base + (item->newSpeed().value - base) * std::min(t, 1.f);
        // The speed already equals the new one here, so removing the request leaves it there. The
        // reference to the time points into the component removed last and must not be read after
        // that.
        if (t > 1) {
            item->RemoveNewSpeed();
            item->RemoveBaseSpeed();
            item->RemoveSaveInterpolationState();
        }
    }
};

}  // namespace

// The parameters follow the columns of the table, but the braces fill the struct in the order of
// its fields, so a change to that order must be repeated here. Items a row, rows and scale factor
// are divisors later on and must not be 0.
std::vector<PlanetLayerData> SpaceLayers() {
    const auto layer = [](int number, const char* prefix, int templates, int count, int perRow, float scale,
                          float scaleKof, float turning, float turningKof, float animation, float falling, float offset,
                          float rows, std::optional<float> fixedX = {}) {
        return PlanetLayerData{number,    count,   perRow, scale, scaleKof, turning,   turningKof,
                               animation, falling, offset, rows,  prefix,   templates, fixedX};
    };
    return {
        layer(-1, "PLANET", 6, 8, 4, 1, 1.5f, 0.05f, 1.5f, 0.5f, 0.27f, 100, 1),
        layer(-1, "PLANET", 6, 8, 4, 1, 1.5f, 0.05f, 1.5f, 0.5f, 0.33f, 100, 1),
        layer(-2, "METEORITE", 4, 4, 2, 0.5f, 1.2f, 0.05f, 1.5f, 1, 3, 200, 1),
        layer(-3, "METEORITE", 4, 10, 2, 0.5f, 1.2f, 0.04f, 1.5f, 1, 0.5f, 100, 1),
        layer(4, "STAR", 1, 80, 10, 0.3f, 1.5f, 0.03f, 1.5f, 0.5f, 0.2f, 50, 5),
        layer(3, "STAR", 1, 80, 10, 0.4f, 1.5f, 0.03f, 1.5f, 0.5f, 1, 20, 5),
        layer(2, "STAR", 1, 80, 10, 0.5f, 1.5f, 0.05f, 1.5f, 0.5f, 1.5f, 20, 5),
        layer(1, "STAR", 1, 80, 10, 1, 1.5f, 0.1f, 1.5f, 0.5f, 2, 20, 5),
        layer(5, "FOG_FUNNEL", 1, 5, 1, 1.5f, 1.1f, 0, 0, 0, 1, 300, 1.5f),
        layer(0, "FOG", 5, 10, 1, 1, 1.5f, 0, 0, 0, 1, 100, 1.5f, 0.f),
    };
}

// The search through the children can also return the object's own player, so that one is added
// first and then skipped by its object. Listed twice, it would be played, held and released twice.
void SpaceItemBehaviour::OnCreated() {
    if (const Ref<ClipPlayer> own = GetComponent<ClipPlayer>()) _animation.push_back(own);
    for (const Ref<ClipPlayer>& player : GetComponentsInChildren<ClipPlayer>()) {
        if (player->sceneObject != sceneObject) _animation.push_back(player);
    }
}

// A value of -1 counts as not set; after any other, a further call throws.
void SpaceItemBehaviour::Layer(int value) {
    if (_layer != -1) throw InvalidOperationError("Layer already set");
    _layer = value;
}

namespace {

/// The part of the world that an enabled camera draws in this frame, widened by a quarter of it on every side for a
/// camera that moves or zooms later in the frame, and the layers that it draws.
struct Sight {
    Vector2 min;
    Vector2 max;
    int layers = 0;
};

constexpr float kSightMargin = 0.25f;
/// The items' own clips make their parts up to a tenth larger, and turn them about the item's place.
constexpr float kClipGrowth = 1.25f;

// Built by the first item that asks in a frame and shared by the rest, so some hundreds of tests
// cost one walk over the cameras. The vector is refilled in the next frame and must not be kept,
// and as nothing guards it, calls must stay on one thread.
const std::vector<Sight>& SightsOfThisFrame() {
    static std::vector<Sight> sights;
    static std::vector<Ref<Camera>> cameras;
    static int frame = -1;
    if (frame == Time::FrameCount()) return sights;
    frame = Time::FrameCount();
    sights.clear();
    Camera::All(cameras);
    for (const Ref<Camera>& camera : cameras) {
        const Bounds view = camera->ViewBounds();
        // Extents are half the view, so half of them is a quarter of the whole: a view 2048 wide
        // has an extent of 1024 and gains 512 on each side.
        const Vector2 margin = Vector2(view.extents.x, view.extents.y) * (2 * kSightMargin);
        sights.push_back({Vector2(view.Min().x, view.Min().y) - margin, Vector2(view.Max().x, view.Max().y) + margin,
                          camera->cullingMask});
    }
    return sights;
}

// Takes absolute values so that a mirrored item counts by its size; z plays no part in a test in
// the plane.
float LargestOf(Vector3 scale) { return std::max(std::abs(scale.x), std::abs(scale.y)); }

}  // namespace

// Finds a circle about the item's place that holds all its renderers, whichever way it is turned,
// and keeps it for a scale of 1. A renderer centred (30, 40) away with extents (3, 4) reaches 50 +
// 5 = 55; at scale 2 that is kept as 55 / 2 * 1.25 = 34.375. The layers of all the renderers are
// joined, so a camera that draws any of them counts.
void SpaceItemBehaviour::Measure() {
    const Vector3 place = transform->Position();
    const float size = LargestOf(transform->WorldScale());
    float reach = 0;
    _layers = 0;
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(true)) {
        const Bounds bounds = renderer->WorldBounds();
        const Vector2 offset(bounds.center.x - place.x, bounds.center.y - place.y);
        reach = std::max(reach, offset.Magnitude() + Vector2(bounds.extents.x, bounds.extents.y).Magnitude());
        _layers |= Layers::Bit(renderer->sceneObject->layer);
    }
    // The object stands here with this size until the first write, so the test of the old place
    // has a true start.
    _shownAt = place;
    _shownSize = size;
    // An item drawn by none is never held, and nor is one that could not be measured.
    if (_layers == 0 || !(size > 0) || !std::isfinite(reach)) {
        _layers = Layers::kAllMask;
        // Infinity means always shown. It is not negative either, so the measuring is not tried
        // again.
        _reach = std::numeric_limits<float>::infinity();
        return;
    }
    _reach = reach / size * kClipGrowth;
}

// Tests the square around the circle, which can give a needless yes but no wrong no. For a sight
// that ends at x = 1536, an item at 1700 with reach 200 begins at 1500 and counts. With no camera
// drawing its layers the answer is no.
bool SpaceItemBehaviour::CouldBeSeen(Vector3 place, float reach) const {
    for (const Sight& sight : SightsOfThisFrame()) {
        if (!(sight.layers & _layers)) continue;
        if (place.x + reach >= sight.min.x && place.x - reach <= sight.max.x && place.y + reach >= sight.min.y &&
            place.y - reach <= sight.max.y) {
            return true;
        }
    }
    return false;
}

// Writes to the scene only when a camera could see the item at its new place or at the place last
// written. The second test matters as much as the first: the object still stands there, and
// without it a camera would find it frozen at an old spot. Until then the entity alone carries the
// movement, and the first write afterwards puts the object straight at the right place.
void SpaceItemBehaviour::ReplacePosition(Vector3 position) {
    if (_reach < 0) Measure();
    const float size = LargestOf(_held ? _scale : transform->LocalScale());
    if (!std::isfinite(_reach) || CouldBeSeen(position, _reach * size) ||
        CouldBeSeen(_shownAt, _reach * std::max(size, _shownSize))) {
        // Coming back from being held, the object first gets the rotation and scale gathered
        // meanwhile, and its clips run again.
        if (_held) {
            _held = false;
            transform->SetLocalRotation(_rotation);
            if (transform->LocalScale() != _scale) transform->SetLocalScale(_scale);
            for (const Ref<ClipPlayer>& player : _animation) {
                if (player) player->Release();
            }
        }
        transform->SetPosition(position);
        _shownAt = position;
        // Keeps the largest size so far, so after a shrink the old place is tested too widely
        // rather than too narrowly.
        _shownSize = std::max(_shownSize, size);
        return;
    }
    // Copies rotation and scale once, as the hold begins; later turns and scales change the
    // copies. The position needs no copy, since the caller passes it in full each time.
    if (!_held) {
        _held = true;
        _rotation = transform->LocalRotation();
        _scale = transform->LocalScale();
        // Nor do its clips' poses: their clocks are caught up when it is shown again.
        for (const Ref<ClipPlayer>& player : _animation) {
            if (player) player->Hold();
        }
    }
}

void SpaceItemBehaviour::RotateByZ(float speed) {
    // A value that is not a number fails every comparison, so it needs its own test; let through,
    // it would spoil the rotation for good. Turns of 0.01 degrees or less are dropped.
    if (std::isnan(speed) || std::abs(speed) <= 0.01f) return;
    // The same turn as `Rotate` about the object's own z axis; an item keeps its speed, so its turn is made once.
    if (speed != _turnSpeed) {
        _turn = Quaternion::AngleAxis(speed, Vector3(0, 0, 1));
        _turnSpeed = speed;
    }
    if (_held) {
        // Normalizing on each step stops rounding errors from growing over thousands of turns: at
        // 0.075 degrees a call, one full circle takes 4800.
        _rotation = (_rotation * _turn).Normalized();
    } else {
        transform->SetLocalRotation((transform->LocalRotation() * _turn).Normalized());
    }
}

// While held, the new scale is only stored, and the next position call already uses it to judge
// whether the item could be seen. Otherwise an equal scale is not written again, which matters
// because this is called every frame.
void SpaceItemBehaviour::ReplaceScale(Vector3 scale) {
    if (_held) {
        _scale = scale;
    } else if (transform->LocalScale() != scale) {
        transform->SetLocalScale(scale);
        _shownSize = std::max(_shownSize, LargestOf(scale));
    }
}

// Plays nothing on an object without children. Each player gets its own random share of the speed,
// 0.4 to 0.5 for a layer speed of 0.5, so that items of one layer drift out of step.
void SpaceItemBehaviour::PlayAnim(const std::string&, WrapMode mode, float speed) {
    if (transform->ChildCount() == 0) return;
    for (const Ref<ClipPlayer>& player : _animation) {
        if (!player || !player->clip) continue;
        Older::Anim::PlayWithSound(player->sceneObject, player->clip->name, speed * Random::Range(0.8f, 1.f), false,
                                   mode, 1, {}, true);
    }
}

// The order is part of the logic. Screen size comes before placing, the settings before the items,
// the items before their objects. In each frame the move, the mark and the return all come before
// the position is written, so an object gets the final place of that frame.
SpaceSystems::SpaceSystems(GameContext& game, LevelsContext&, BackgroundContext& background) {
    Add<CreateScreenSizeSystem<GameContext>>(game);
    Add<CalculateScreenSizeSystem<GameContext>>(game);
    Add<InitSpaceParamsSystem>(background);
    Add<InitPlanetsSystem>(background);
    Add<SpawnPlanetSystem>(background);
    Add<SetPlanetsPositionSystem>(game, background);
    Add<MovePlanetsSystem>(background);
    Add<AddPlanetsOutOfScreenSystem>(background);
    Add<MovePlanetsOnTopAfterOutOfScreenSystem>(game, background);
    Add<StartPlanetAnimationSystem>(background);
    Add<SynchronizePlanetPositionSystem>(background);
    Add<SynchronizePlanetRotationSystem>(background);
    Add<SynchronizePlanetSizeSystem>(background);
}

void SpaceBehaviour::OnCreated() {
    Contexts& contexts = Contexts::sharedInstance();
    _spaceSystems = std::make_unique<SpaceSystems>(contexts.game, contexts.levels, contexts.background);
}

void SpaceBehaviour::Start() {
    _spaceSystems->Initialize();
    _started = true;
}

void SpaceBehaviour::Update() {
    // Before the start the settings and items do not exist yet, so updates are passed over.
    if (!_started) return;
    _spaceSystems->Execute();
    _spaceSystems->Cleanup();
}

void SpaceBehaviour::OnDestroyed() {
    if (_spaceSystems) _spaceSystems->TearDown();
}

SpaceBackgroundFeature::SpaceBackgroundFeature(GameContext& game, LevelsContext& levels,
                                               BackgroundContext& background) {
    // The easing comes last, so a request made in a frame takes its first step in that same frame.
    // If both requests come together the second replaces the first: neither has touched the speed
    // yet, so -0.25 is led to -0.025, not to -2.5.
    Add<SpeedupPlanetsSystem>(levels, background);
    Add<SpeedDecreasePlanetsSystem>(game, background);
    Add<SmoothlyReplaceBackgroundSpeedSystem>(background);
}

SmoothlyReplaceSpeedSystem::SmoothlyReplaceSpeedSystem(GameContext& game)
    : GroupSystem(game, AllOf(M::NewSpeed, M::BaseSpeed, M::BasePosition, M::Speed, M::SaveInterpolationState)) {}

// Reads the progress without advancing it, and limits it to 0 to 1: from 10 to 30 at 0.5 the speed
// is 20. At 1 the change ends, the speed goes back to its base, and the entity leaves the group.
void SmoothlyReplaceSpeedSystem::Process(GameEntity* entity) {
    const float t = std::clamp(entity->saveInterpolationState().value, 0.f, 1.f);
    const float base = entity->baseSpeed().value;
    entity->ReplaceSpeed(base + (entity->newSpeed().value - base) * t);
    if (t < 1) return;
    entity->ReplaceSpeed(base);
    // The new speed goes before the base position: an entity with the first and without the second
    // would match the system that increases speeds.
    entity->RemoveNewSpeed();
    entity->RemoveBaseSpeed();
    entity->RemoveSaveInterpolationState();
    entity->RemoveBasePosition();
}

SmoothlyIncreaseSpeedSystem::SmoothlyIncreaseSpeedSystem(GameContext& game)
    : GroupSystem(game, AllOf(M::NewSpeed, M::Speed).NoneOf(M::BasePosition)) {}

// Adds the new speed times the frame time, so from 0 it takes about a second: towards 10 with
// frames of 0.02 seconds, 0.2 a frame for 50 frames. The request stays on the entity, so the speed
// is raised again if it later drops below.
void SmoothlyIncreaseSpeedSystem::Process(GameEntity* entity) {
    if (entity->speed().value < entity->newSpeed().value)
        entity->ReplaceSpeed(entity->speed().value + entity->newSpeed().value * Time::Delta());
}

// Walks down a tree of quarters. It starts with the whole texture, centre 0.5 and half-width 0.5,
// and each code halves the width and moves the centre by it. A code whose factors are 1 and 1
// gives centre 0.75 and half-width 0.25, the quarter from 0.5 to 1. With no codes the whole
// texture stays.
void MeshUVSettings::CalculateOfUvParameters(const DeepUVsQuadCoords& deepParameters, Vector2& uvPivot,
                                             float& delta) const {
    delta = 0.5f;
    uvPivot = {0.5f, 0.5f};
    for (const int code : deepParameters.deepUVsQuad) {
        delta *= 0.5f;
        uvPivot = uvPivot + Vector2(MultiplyOfQuadByX(code), MultiplyOfQuadByY(code)) * delta;
    }
}

// Expects four vertices a quad, in the corner order that BuildQuad writes: low left, high right,
// low right, high left. Another order on either side would twist the picture. With no quads to
// choose from, the mesh keeps the coordinates it has.
void MeshUVSettings::RecalculateOfUvs(Mesh& mesh, const std::vector<DeepUVsQuadCoords>& deepOfQuads) const {
    std::vector<Vector2> uvs(static_cast<std::size_t>(mesh.VertexCount()));
    if (deepOfQuads.empty()) return;
    for (std::size_t q = 0; q + 3 < uvs.size(); q += 4) {
        Vector2 p;
        float d = 0;
        CalculateOfUvParameters(deepOfQuads[Random::Index(deepOfQuads.size())], p, d);
        uvs[q] = {p.x - d, p.y - d};
        uvs[q + 1] = {p.x + d, p.y + d};
        uvs[q + 2] = {p.x + d, p.y - d};
        uvs[q + 3] = {p.x - d, p.y + d};
    }
    mesh.SetUvs(std::move(uvs));
}

void SpaceCloudGenerator::Describe(Type<SpaceCloudGenerator>& type) {
    type.Field("sourceMaterial", &SpaceCloudGenerator::sourceMaterial)
        .Field("quadsUVs", &SpaceCloudGenerator::quadsUVs)
        .Field("sizeOfQuads", &SpaceCloudGenerator::sizeOfQuads)
        .Field("randomizerOfSize", &SpaceCloudGenerator::randomizerOfSize)
        .Field("countOfQuads", &SpaceCloudGenerator::countOfQuads)
        .Field("randomizerOfCount", &SpaceCloudGenerator::randomizerOfCount)
        .Field("cloudPointSize", &SpaceCloudGenerator::cloudPointSize);
}

void SpaceCloudGenerator::Start() {
    CreateObjectSample();
    GenerateCloud();
    // Only the generator goes after half a second; the quad object it made is a child of the same
    // scene object, not of the component, and carries the mesh.
    RunAfter(0.5f, [this] { DestroyGenerator(); });
}

void SpaceCloudGenerator::CreateObjectSample() {
    _objectSample = SceneObject::Create("Quad");
    _objectSample->transform->SetParent(transform, false);
    _objectSample->transform->SetLocalPosition({0, 0, 0});
    _objectSample->transform->SetLocalScale({1, 1, 1});
    _meshSample = std::make_shared<Mesh>();
    const Ref<MeshRenderer> renderer = _objectSample->AddComponent<MeshRenderer>();
    // The renderer gets the mesh while it is still empty and shares it, so filling it later is
    // enough for the cloud to appear.
    renderer->mesh = _meshSample;
    if (sourceMaterial) renderer->SetMaterial(sourceMaterial);
}

void SpaceCloudGenerator::GenerateCloud() {
    // The sign decides whether the randomizer adds or takes away: 10 quads with 1.2 become 12 or
    // 8, and 1 leaves 10. The loop runs while k is below the count, so 7.5 gives 8 quads. A
    // randomizer of 2 or more gives none when the sign is negative.
    const float sign = Random::Range(0, 2) == 0 ? 1.f : -1.f;
    const float count = ((randomizerOfCount - 1) * sign + 1) * static_cast<float>(countOfQuads);
    for (int k = 0; count > static_cast<float>(k); ++k) {
        const float x = Random::Range(-cloudPointSize.x, cloudPointSize.x);
        const float y = Random::Range(-cloudPointSize.y, cloudPointSize.y);
        const float edge = sizeOfQuads * Random::Range(1.f, randomizerOfSize);
        BuildQuad(edge, edge, {x, y, 0});
    }
    BuildMesh();
}

void SpaceCloudGenerator::BuildQuad(float width, float height, Vector3 position) {
    const float w = width / 2;
    const float h = height / 2;
    const Vector3 corners[] = {{position.x - w, position.y - h, position.z},
                               {position.x + w, position.y + h, position.z},
                               {position.x + w, position.y - h, position.z},
                               {position.x - w, position.y + h, position.z}};
    // The corners already include the quad's position, so this turns the quad about the cloud's
    // origin and not about its own centre: one at (10, 0) turned by 90 degrees lands at (0, 10).
    // Places are thus spread round the origin as well as turned.
    const float angle = static_cast<float>(Random::Range(-180, 180)) * std::numbers::pi_v<float> / 180;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const int n = static_cast<int>(_packageVertices.size());
    for (const Vector3& corner : corners) {
        _packageVertices.push_back({corner.x * c - corner.y * s, corner.x * s + corner.y * c, corner.z});
        _packageNormals.push_back({0, 0, 1});
    }
    // Both triangles share the diagonal from the first corner to the second but wind in opposite
    // directions, so the material has to draw both sides for the whole quad to show.
    for (const int index : {n, n + 1, n + 2, n, n + 1, n + 3}) _packageTriangles.push_back(index);
}

// Vertices must be set before the texture coordinates, whose number is taken from the mesh's
// vertex count.
void SpaceCloudGenerator::BuildMesh() {
    if (!_meshSample) _meshSample = std::make_shared<Mesh>();
    _meshSample->SetVertices(_packageVertices);
    _meshSample->SetTriangles(_packageTriangles);
    _meshSample->SetNormals(_packageNormals);
    MeshUVSettings().RecalculateOfUvs(*_meshSample, quadsUVs);
}

void SpaceCloudGenerator::DestroyGenerator() { Destroy(Ref<SpaceCloudGenerator>(this)); }

void RocketBootstrap_Animator::Setup(Contexts& contexts) {
    GameEntity* defaults = contexts.game.CreateEntity();
    defaults->isDefaultValues(true);
    defaults->AddSilhouetteInteractionDistance(400);
    defaults->AddSilhouetteDefaultAlpha(0.67f);
    defaults->AddSilhouetteScaleInRocketCabin(0.26f);
    defaults->AddSilhouetteShowingDelay(0.15f);
}

void RocketBootstrap_Animator::OnCreated() {
    ToolKit::TolvScreenFaderController::Run(ToolKit::TolvaneAppFadingMode::In, kFadeIn);
    Contexts& contexts = Contexts::sharedInstance();
    // Makes the default values before the systems are built, so they are in the context when the
    // systems start.
    Setup(contexts);
    _system = std::make_unique<RocketGameSystems_Animator>(contexts);
}

// The feature runs before the test, so the speed-up that the test requests is first eased in the
// following frame.
RocketGameSystems_Animator::RocketGameSystems_Animator(Contexts& contexts) {
    Add<SpaceBackgroundFeature>(contexts.game, contexts.levels, contexts.background);
    Add<SpeedUpBackgroundTest>(contexts.background);
}

void RocketBootstrap_Animator::Start() { _system->Initialize(); }

void RocketBootstrap_Animator::Update() {
    _system->Execute();
    _system->Cleanup();
}

// Reactive systems are switched off before the contexts are reset, so that they no longer collect
// changes from entities being cleared away. The reset covers the shared contexts, and so
// everything else that uses them.
void RocketBootstrap_Animator::OnDestroyed() {
    if (!_system) return;
    _system->DeactivateReactiveSystems();
    Contexts::sharedInstance().Reset();
}

SpeedUpBackgroundTest::SpeedUpBackgroundTest(BackgroundContext& background)
    : _items(background.GetGroup(AllOf(B::Planet, B::Speed))) {}

// Works on the first run only, even if it finds no items, so the items must exist by then. An item
// at -0.25 is led to -5. The added components are not ones the group asks for, so its members stay
// the same during the loop.
void SpeedUpBackgroundTest::Execute() {
    if (isInit) return;
    for (BackgroundEntity* item : _items.GetEntities()) {
        const float speed = item->speed().value;
        item->ReplaceSaveInterpolationState(0);
        item->ReplaceBaseSpeed(speed);
        item->ReplaceNewSpeed(speed * kAnimatorSpeedUp);
    }
    isInit = true;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
