// The scrolling world: six background tiles that make an endless floor, the wrappers' scroll, the slow-down that a
// wrong letter brings and its recovery, and the removal of letters with their wrappers.

#include <algorithm>
#include <cmath>

#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/custom_debug.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "games/swim/components.h"
#include "games/swim/info.h"
#include "games/swim/interfaces.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

// Moves the world by adding the Scroll of each background tile and letter wrapper to its Position
// on every pass, with ScrollHandler keeping the normal speed to return to. A wrong letter in
// contact puts a SlowDownTimeout on the slowable entities; a lerp value drives Scroll while that
// lasts, and FinishSlowDown eases Scroll back afterwards. Wrappers that appear in the middle of
// this copy the state of one already slowed. Removal climbs by a flag from a letter to its
// wrapper. The systems share state through components, so their order in a pass decides how soon a
// change is seen.
struct CreateAdditionalBackgrounds final : GroupSystem<GameEntity> {
    CreateAdditionalBackgrounds(GameContext& game, const SwimAndCatchInfo& info)
        : GroupSystem(game, AllOf(M::SwimCatchBackground, M::TransformReplacer, M::CreateAdditionalBackgrounds)),
          game(game) {}

    // Builds a grid three tiles wide across the scroll and two deep along it. In vertical mode,
    // with a 10 by 20 tile at (0, 0), the new tiles go to (10, 0), (-10, 0), (10, 20), (-10, 20)
    // and (0, 20). In horizontal mode the roles of x and y are swapped.
    void Process(GameEntity* first) override {
        const Ref<Transform> object = first->transformReplacer().value->GetTransform();
        const Ref<MeshRenderer> renderer = object->GetComponentInChildren<MeshRenderer>(true);
        const Vector3 meshSize = renderer && renderer->mesh ? renderer->mesh->GetBounds().Size() : Vector3();
        const Vector3 scale = first->scale().value;
        const Vector2 size(scale.x * meshSize.x, scale.y * meshSize.y);
        // Must come before the calls of Tile(), which reads this size from the first tile. Adding
        // it also sets off InitBackgroundBounds, which derives the removal borders from it.
        first->AddSwimCatchRectSize(size);
        const Vector3 at = first->position().value;
        const bool vertical = IsVertical(game);

        // The depth has to agree with kBackgroundDepth in setup.cpp, where the first tile is
        // placed, or the floor would lie in two planes.
        GameEntity* a = Tile(first, vertical ? Vector3(at.x + size.x, at.y, 8000) : Vector3(at.x, at.y + size.y, 8000));
        a->isTopOrRightBackgroundTile(true);
        GameEntity* b = Tile(first, vertical ? Vector3(at.x - size.x, at.y, 8000) : Vector3(at.x, at.y - size.y, 8000));
        b->isBottomOrLeftBackgroundTile(true);
        const Vector3 d = vertical ? Vector3(0, size.y, 0) : Vector3(size.x, 0, 0);

        // The second row starts as copies, so the side flags have to be cleared: just one tile on
        // each side keeps its flag.
        GameEntity* a2 = Copy(a);
        a2->isTopOrRightBackgroundTile(false);
        a2->ReplacePosition(a2->position().value + d);
        GameEntity* b2 = Copy(b);
        b2->isBottomOrLeftBackgroundTile(false);
        b2->ReplacePosition(b2->position().value + d);
        GameEntity* middle = Copy(a);
        middle->isTopOrRightBackgroundTile(false);
        middle->ReplacePosition(Vector3(at.x, at.y, 8000) + d);
        // The flag is part of this group's matcher. Left set, the tile would come back on the next
        // pass and build the grid again.
        first->isCreateAdditionalBackgrounds(false);
    }

    /// A new tile like the first, at that place.
    GameEntity* Tile(const GameEntity* first, Vector3 at) {
        GameEntity* tile = game.CreateEntity();
        tile->isSwimCatchBackground(true);
        // The name makes SpawnBackGrounds give the tile an object of its own. The tile has no
        // TransformReplacer at this point, so copies made from it share no object with it.
        tile->AddObjectToInstantiateName(first->swimCatchName().value);
        tile->AddSwimCatchName(first->swimCatchName().value);
        tile->AddLerpSpeed(2);
        tile->AddScrollHandler(first->scrollHandler().value);
        // Starts at the normal speed from ScrollHandler, not at the first tile's current Scroll.
        tile->AddScroll(first->scrollHandler().value);
        tile->AddPosition(at);
        tile->AddScale(first->scale().value);
        tile->AddSlowDown(first->slowDown().value);
        tile->AddSwimCatchRectSize(first->swimCatchRectSize().value);
        return tile;
    }

    GameEntity* Copy(const GameEntity* tile) {
        GameEntity* copy = game.CreateEntity();
        tile->CopyTo(*copy);
        return copy;
    }

    // Held by reference, so the context has to outlive the system.
    GameContext& game;
};

// Turns the single lerp value into a scroll vector along the world's axis, with the other axis at
// zero. It works just while the SlowDownTimeout is present; after that FinishSlowDown owns Scroll,
// so the two don't write to it in the same state.
struct PerformScrollSlowDown final : GroupSystem<GameEntity> {
    explicit PerformScrollSlowDown(GameContext& game)
        : GroupSystem(game, AllOf(M::Scroll, M::SlowDownTimeout, M::CurrentLerpValue)), game(game) {}

    void Process(GameEntity* entity) override {
        const float value = entity->currentLerpValue().value;
        entity->ReplaceScroll(IsVertical(game) ? Vector3(0, value, 0) : Vector3(value, 0, 0));
    }

    GameContext& game;
};

// Scrolls the tiles and sends those that have left the view to the far end of the grid. The wrap
// goes towards positive x or y, so it serves a scroll in the negative direction.
struct BackgroundScroll final : GroupSystem<GameEntity> {
    explicit BackgroundScroll(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchBackground, M::SwimCatchRectSize, M::Scroll, M::TransformReplacer)),
          game(game) {
        // Looked up once, at construction. Without a main camera at that time the tiles still
        // scroll but don't wrap.
        if (const Ref<Camera> main = Camera::Main()) camera = main->transform;
    }

    void Process(GameEntity* tile) override {
        Vector3& position = tile->position().value;
        // Scroll is a distance per pass and isn't multiplied by the frame time. Position is
        // changed in place through the reference.
        position += tile->scroll().value;
        const GameEntity* screen = game.screenEntity();
        if (!camera || !screen || !screen->hasScreenSize()) return;
        const Vector2 rect = tile->swimCatchRectSize().value;
        const Vector2 view = screen->screenSize().value;
        const Vector3 c = camera->Position();
        if (IsVertical(game)) {
            // The jump is two tile lengths because the grid is two tiles deep. With a tile height
            // of 20, a view height of 10 and the camera at 0, a tile at -15 has its top edge at
            // -5, just at the view's lower edge, and moves to 25. The other row, then at 5, ends
            // at 15, where the moved tile begins, so no gap opens.
            if (!(position.y + 0.5f * rect.y > c.y - 0.5f * view.y)) position.y += 2 * rect.y;
        } else {
            if (!(position.x + 0.5f * rect.x > c.x - 0.5f * view.x)) position.x += 2 * rect.x;
        }
    }

    GameContext& game;
    Ref<Transform> camera;
};

// Moves the wrappers by the same rule as the tiles, so letters drift with the floor. Backgrounds
// are excluded because BackgroundScroll already moves them.
struct ScrollFlyingObject final : GroupSystem<GameEntity> {
    explicit ScrollFlyingObject(GameContext& game)
        : GroupSystem(game, AllOf(M::Scroll, M::SwimCatchLetterWrapper, M::Position).NoneOf(M::SwimCatchBackground)) {}

    void Process(GameEntity* wrapper) override { wrapper->position().value += wrapper->scroll().value; }
};

// Brings wrappers without a SlowDownTimeout into a slow-down that is already running. They take
// the remaining time and the present speed of the first slowed wrapper, so that they don't
// overtake the older letters. With no slowed wrapper nothing changes.
struct AddScrollToNewObject final : IExecuteSystem {
    explicit AddScrollToNewObject(GameContext& game)
        : slowed(game.GetGroup(AllOf(M::Scroll, M::SwimCatchLetterWrapper, M::SlowDownTimeout))),
          others(game.GetGroup(AllOf(M::Scroll, M::SwimCatchLetterWrapper).NoneOf(M::SlowDownTimeout))) {}

    void Execute() override {
        const auto first = slowed.GetEntities();
        if (first.empty()) return;
        const float remaining = first.front()->slowDownTimeout().value;
        const Vector3 scroll = first.front()->scroll().value;
        for (GameEntity* wrapper : others.GetEntities()) {
            wrapper->ReplaceSlowDownTimeout(remaining);
            wrapper->ReplaceScroll(scroll);
        }
    }

    Group<GameEntity> slowed;
    Group<GameEntity> others;
};

// Gives wrappers that have neither lerp value the values of one that is already easing. A wrapper
// with a timeout but without them would match InitScrollSlowDownSystem, which would slow the
// reduced speed once more: with a slow-down of 0.6, a scroll of -4 would head for -1.6 instead of
// staying at -4.
struct AddLerpToNewObject final : IExecuteSystem {
    explicit AddLerpToNewObject(GameContext& game)
        : easing(game.GetGroup(AllOf(M::Scroll, M::SwimCatchLetterWrapper, M::CurrentLerpValue, M::EndLerpValue))),
          others(
              game.GetGroup(AllOf(M::Scroll, M::SwimCatchLetterWrapper).NoneOf(M::CurrentLerpValue, M::EndLerpValue))) {
    }

    void Execute() override {
        const auto first = easing.GetEntities();
        if (first.empty()) return;
        const float current = first.front()->currentLerpValue().value;
        const float end = first.front()->endLerpValue().value;
        for (GameEntity* wrapper : others.GetEntities()) {
            wrapper->ReplaceCurrentLerpValue(current);
            wrapper->ReplaceEndLerpValue(end);
        }
    }

    Group<GameEntity> easing;
    Group<GameEntity> others;
};

// Eases Scroll back to ScrollHandler once the lerp is finished and the timeout is gone.
// LerpFinished keeps the entity in this group until the normal speed is reached.
struct FinishSlowDown final : GroupSystem<GameEntity> {
    explicit FinishSlowDown(GameContext& game)
        : GroupSystem(game, AllOf(M::Scroll, M::LerpFinished, M::ScrollHandler).NoneOf(M::SlowDownTimeout)) {}

    void Process(GameEntity* entity) override {
        Vector3& scroll = entity->scroll().value;
        const Vector3 normal = entity->scrollHandler().value;
        // Proportional steps shrink as they near the goal, so a tolerance ends the recovery.
        // Inside it the normal speed is set exactly and the flag is cleared.
        if (std::abs(scroll.x - normal.x) < 0.25f && std::abs(scroll.y - normal.y) < 0.25f) {
            scroll = normal;
            entity->isLerpFinished(false);
            return;
        }
        // A frame of 0.05 s gives 0.2, which takes a scroll of -4 with a normal of -10 to -5.2.
        // The clamp keeps a frame longer than 0.25 s from overshooting.
        const float f = std::clamp(4 * Time::Delta(), 0.f, 1.f);
        scroll.x += (normal.x - scroll.x) * f;
        scroll.y += (normal.y - scroll.y) * f;
        scroll.z = 0;
    }
};

// Starts the slow-down while a letter without the SwimCatchThisLevelLetter flag is in contact.
// Entities that still hold a timeout or a lerp value are left out, so a lasting contact doesn't
// restart a slow-down in progress.
struct SlowDownOnWrongLetter final : IExecuteSystem {
    explicit SlowDownOnWrongLetter(GameContext& game)
        : letters(game.GetGroup(AllOf(M::SwimCatchLetter, M::InCollision).NoneOf(M::SwimCatchThisLevelLetter))),
          slowable(game.GetGroup(AllOf(M::SlowDown).NoneOf(M::SlowDownTimeout, M::CurrentLerpValue))) {}

    void Execute() override {
        for ([[maybe_unused]] GameEntity* letter : letters.GetEntities()) {
            // The group is read again for each letter. With two wrong letters in contact, the
            // first round gives the entities their timeout and takes them out of the group, so the
            // second doesn't add the component twice.
            for (GameEntity* entity : slowable.GetEntities()) entity->AddSlowDownTimeout(1);
        }
    }

    Group<GameEntity> letters;
    Group<GameEntity> slowable;
};

// Marks letters beyond the borders for removal; DestroyWithParent acts on the mark. A letter
// exactly on a border stays.
struct DestroyAfterOutOfBounds final : IExecuteSystem {
    explicit DestroyAfterOutOfBounds(GameContext& game)
        : letters(game.GetGroup(AllOf(M::DestroyAfterOutOfBounds, M::Destroyer, M::TransformReplacer))),
          bounds(game.GetGroup(AllOf(M::RightBottomBorderPoint, M::LeftTopBorderPoint))) {}

    void Execute() override {
        for (GameEntity* screen : bounds.GetEntities()) {
            // The names fit y alone: this corner holds the lowest y but the greatest x, and the
            // other one the highest y and the smallest x. Hence the opposite comparisons for the
            // two axes below.
            const Vector3 low = screen->rightBottomBorderPoint().value;
            const Vector3 high = screen->leftTopBorderPoint().value;
            for (GameEntity* letter : letters.GetEntities()) {
                const Vector3 p = letter->transformReplacer().value->GetWorldPosition();
                if (p.x > low.x || p.x < high.x || p.y < low.y || p.y > high.y)
                    letter->isSwimCatchDestroyWithParent(true);
            }
        }
    }

    Group<GameEntity> letters;
    Group<GameEntity> bounds;
};

// Removes a marked letter and passes the mark to its wrapper. A letter with a Timeout waits until
// that is gone.
struct DestroyWithParent final : GroupSystem<GameEntity> {
    explicit DestroyWithParent(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchParentHandler, M::SwimCatchDestroyWithParent).NoneOf(M::Timeout)) {}

    void Process(GameEntity* letter) override {
        // The handler may no longer lead to an entity; then just the letter goes.
        if (GameEntity* wrapper = letter->swimCatchParentHandler().value.Get())
            wrapper->isSwimCatchDestroyWithParent(true);
        letter->isDestroyed(true);
    }
};

// Ends the climb at an entity that is marked but has no parent handler. Run after
// DestroyWithParent, it can remove the wrapper in the same pass as its letter.
struct DestroyLastParentInHierarchy final : GroupSystem<GameEntity> {
    explicit DestroyLastParentInHierarchy(GameContext& game)
        : GroupSystem(game, AllOf(M::SwimCatchDestroyWithParent).NoneOf(M::SwimCatchParentHandler, M::Timeout)) {}

    void Process(GameEntity* wrapper) override { wrapper->isDestroyed(true); }
};

struct ScrollTexture final : IExecuteSystem {
    explicit ScrollTexture(GameContext& game) : tiles(game.GetGroup(AllOf(M::Scroll, M::RendererReplacer))) {}

    void Execute() override {
        const auto all = tiles.GetEntities();
        if (all.size() != 3) return;
        for (GameEntity* tile : all) {
            const Vector3 scroll = tile->scroll().value;
            tile->rendererReplacer().value->AddOffset({scroll.x, scroll.y});
        }
    }

    Group<GameEntity> tiles;
};

struct SlowDownScroll final : GroupSystem<GameEntity> {
    explicit SlowDownScroll(GameContext& game)
        : GroupSystem(game, AllOf(M::Scroll, M::Position, M::SlowDown, M::SlowDownTimeout).NoneOf(M::ScrollHandler)) {}

    void Process(GameEntity* entity) override {
        entity->ReplacePosition(entity->position().value + entity->scroll().value);
    }
};

}  // namespace

// The factories return the base type, so the system structs can stay private to this file.
System CreateAdditionalBackgroundsSystem(GameContext& game, const SwimAndCatchInfo& info) {
    return std::make_unique<CreateAdditionalBackgrounds>(game, info);
}
System PerformScrollSlowDownSystem(GameContext& game) { return std::make_unique<PerformScrollSlowDown>(game); }
System BackgroundScrollSystem(GameContext& game) { return std::make_unique<BackgroundScroll>(game); }
System ScrollFlyingObjectSystem(GameContext& game) { return std::make_unique<ScrollFlyingObject>(game); }
System AddScrollToNewObjectSystem(GameContext& game) { return std::make_unique<AddScrollToNewObject>(game); }
System AddLerpToNewObjectSystem(GameContext& game) { return std::make_unique<AddLerpToNewObject>(game); }
System FinishSlowDownSystem(GameContext& game) { return std::make_unique<FinishSlowDown>(game); }
System SlowDownOnWrongLetterSystem(GameContext& game) { return std::make_unique<SlowDownOnWrongLetter>(game); }
System DestroyAfterOutOfBoundsSystem(GameContext& game) { return std::make_unique<DestroyAfterOutOfBounds>(game); }
System DestroyWithParentSystem(GameContext& game) { return std::make_unique<DestroyWithParent>(game); }
System DestroyLastParentInHierarchySystem(GameContext& game) {
    return std::make_unique<DestroyLastParentInHierarchy>(game);
}
System ScrollTextureSystem(GameContext& game) { return std::make_unique<ScrollTexture>(game); }
System SlowDownScrollSystem(GameContext& game) { return std::make_unique<SlowDownScroll>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
