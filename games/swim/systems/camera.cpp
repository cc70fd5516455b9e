// Across the lanes the world has no edge: the camera follows the character with a dead zone, the lanes form a carousel
// around it, the world shifts back by two tiles when the camera reaches a side tile, and the hint targets keep to
// either side of the view.

#include <cmath>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/custom_debug.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/swim/components.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

// Falls back to the origin when there is no main camera, so the hint targets are then placed
// around zero.
Vector3 MainCameraPosition() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->transform->Position() : Vector3();
}

// Points each camera at the character along the axis across the lanes: x in vertical mode, y
// otherwise. The axis is one unit long and carries the side alone, not the distance: a character
// at y 120 and a camera at y 100 give (0, 1, 0). Equal coordinates give -1, which matters little,
// as the dead zone keeps the camera still there.
struct SetCameraDirectionMove final : IExecuteSystem {
    explicit SetCameraDirectionMove(GameContext& game)
        : game(game),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::Position))),
          cameras(game.GetGroup(AllOf(M::CameraFollower, M::TransformReplacer, M::Position))) {}

    void Execute() override {
        for (GameEntity* character : characters.GetEntities()) {
            for (GameEntity* camera : cameras.GetEntities()) {
                const Vector3 c = character->position().value;
                const Vector3 f = camera->position().value;
                camera->ReplaceDirectionAxis(IsVertical(game) ? Vector3(c.x > f.x ? 1.f : -1.f, 0, 0)
                                                              : Vector3(0, c.y > f.y ? 1.f : -1.f, 0));
            }
        }
    }

    GameContext& game;
    Group<GameEntity> characters;
    Group<GameEntity> cameras;
};

// The dead zone: the camera may move while the character is more than 300 units away across the
// lanes in vertical mode, or more than 200 in horizontal mode. At exactly 200 it rests, at 201 it
// moves. The flag falls as soon as the gap is back within the limit, so the camera trails the
// character and does not centre on it.
struct CameraFollowCharacter final : IExecuteSystem {
    explicit CameraFollowCharacter(GameContext& game)
        : game(game),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::Position))),
          cameras(game.GetGroup(AllOf(M::CameraFollower, M::TransformReplacer, M::Position, M::Speed))) {}

    void Execute() override {
        for (GameEntity* character : characters.GetEntities()) {
            for (GameEntity* camera : cameras.GetEntities()) {
                const Vector3 c = character->position().value;
                const Vector3 f = camera->position().value;
                camera->isDirectionMove(IsVertical(game) ? std::abs(c.x - f.x) > 300 : std::abs(c.y - f.y) > 200);
            }
        }
    }

    GameContext& game;
    Group<GameEntity> characters;
    Group<GameEntity> cameras;
};

// Keeps lanes on both sides of the character by moving the farthest one to the other end. It
// relies on the parent's children being sorted by their coordinate across the lanes, lowest first,
// and each swap keeps that order. A character causes one swap a frame at most.
struct LinesSwap final : IExecuteSystem {
    explicit LinesSwap(GameContext& game)
        : game(game),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::Position))),
          lanes(game.GetGroup(AllOf(M::SpawnLine, M::TransformReplacer, M::Position))),
          parents(game.GetGroup(AllOf(M::SpawnLinesParent, M::TransformReplacer))) {}

    void Execute() override {
        const auto parent = parents.GetEntities();
        const GameEntity* screen = game.screenEntity();
        if (parent.empty() || !screen || !screen->hasScreenSize()) return;
        const Ref<Transform> p = parent.front()->transformReplacer().value->GetTransform();
        const int n = p->ChildCount();
        // Both child 2 and child n - 3 are read below, so fewer than three children would give an
        // index out of range.
        if (n < 3) return;
        const bool vertical = IsVertical(game);
        const auto cross = [vertical](Vector3 v) { return vertical ? v.x : v.y; };
        for (GameEntity* character : characters.GetEntities()) {
            const float b = cross(character->position().value);
            const float hi = cross(p->GetChild(n - 3)->Position());
            const float lo = cross(p->GetChild(2)->Position());
            const Vector2 view = screen->screenSize().value;
            // A quarter of the view's side along the lanes, not across them. With a side of 1920
            // it is 480, which makes the step 2 * 480 / 1.5 = 640, a third of the side, and the
            // margin before a swap 240.
            const float q = 0.25f * (vertical ? view.y : view.x);
            Ref<Transform> moved;
            Vector3 reference;
            float step = 0;
            bool toEnd = true;
            // With seven lanes 640 apart from -1920 to 1920, child 4 is at 640 and the swap comes
            // at 400. Lane 0 then goes to 2560 and child 2 is the lane at 0, whose lower limit is
            // 240, so a character at 400 does not swap it straight back.
            if (b >= hi - 0.5f * q) {
                moved = p->GetChild(0);
                reference = p->GetChild(n - 1)->Position();
                step = 2 * q / 1.5f;
            } else if (b <= lo + 0.5f * q) {
                moved = p->GetChild(n - 1);
                reference = p->GetChild(0)->Position();
                step = -2 * q / 1.5f;
                toEnd = false;
            } else {
                continue;
            }
            for (GameEntity* lane : lanes.GetEntities()) {
                // A lane entity is matched to the moved object by name alone, so the names must
                // stay unique among the lanes.
                if (lane->transformReplacer().value->GetTransform()->sceneObject->name != moved->sceneObject->name)
                    continue;
                Vector3& position = lane->position().value;
                // Takes the whole position of the end lane and then steps across, so the moved
                // lane agrees with it on the other two axes. The component is written here, not
                // the transform.
                position = reference;
                (vertical ? position.x : position.y) += step;
                break;
            }
            if (toEnd) {
                moved->SetAsLastSibling();
            } else {
                moved->SetAsFirstSibling();
            }
            // Renames the children to their new sibling index, so names and order agree again:
            // when the first of seven goes to the end it becomes "6" and the old "1" becomes "0".
            for (int i = 0; i < p->ChildCount(); ++i) p->GetChild(i)->sceneObject->name = std::to_string(i);
        }
    }

    GameContext& game;
    Group<GameEntity> characters;
    Group<GameEntity> lanes;
    Group<GameEntity> parents;
};

// Keeps the endless world near the origin: when the camera reaches a side tile, everything marked
// as movable jumps by the distance between the two side tiles, all by the same offset, so what is
// on the screen keeps its arrangement.
struct ShiftObjectsWhenOutOfBorders final : IExecuteSystem {
    explicit ShiftObjectsWhenOutOfBorders(GameContext& game)
        : game(game),
          cameras(game.GetGroup(AllOf(M::CameraFollower, M::Position))),
          bottoms(game.GetGroup(AllOf(M::BottomOrLeftBackgroundTile, M::Position))),
          tops(game.GetGroup(AllOf(M::TopOrRightBackgroundTile, M::Position))),
          movables(game.GetGroup(AllOf(M::AbleToSwapWhenNearBorder, M::Position))) {}

    void Execute() override {
        const auto camera = cameras.GetEntities();
        const auto bottom = bottoms.GetEntities();
        const auto top = tops.GetEntities();
        const GameEntity* screen = game.screenEntity();
        if (camera.empty() || bottom.empty() || top.empty() || !screen || !screen->hasScreenSize()) return;
        const bool vertical = IsVertical(game);
        const auto cross = [vertical](Vector3 v) { return vertical ? v.x : v.y; };
        const Vector2 view = screen->screenSize().value;
        const float quarter = 0.25f * (vertical ? view.x : view.y);
        // Both tile positions are copied before anything moves. A tile may be among the movables,
        // and reading it again inside the loop would change the offset halfway through.
        const Vector3 tr = top.front()->position().value;
        const Vector3 bl = bottom.front()->position().value;
        // The quarter stands on both sides, so the camera's own coordinate is what is compared
        // with the tile's. With tiles at 1000 and -1000, a camera at 1010 sets off a shift of
        // -2000.
        if (cross(camera.front()->position().value) + quarter >= cross(tr) + quarter) {
            CustomDebug::Log(vertical ? "Shift else top/right" : "Shift top/right");
            for (GameEntity* entity : movables.GetEntities()) entity->position().value += bl - tr;
        }
        if (cross(camera.front()->position().value) - quarter <= cross(bl) - quarter) {
            CustomDebug::Log(vertical ? "Shift else bot/left" : "Shift bot/left");
            for (GameEntity* entity : movables.GetEntities()) entity->position().value += tr - bl;
        }
    }

    GameContext& game;
    Group<GameEntity> cameras;
    Group<GameEntity> bottoms;
    Group<GameEntity> tops;
    Group<GameEntity> movables;
};

// Holds each hint target at 1 / 2.5, or 40 percent, of the view's size from the camera's centre,
// which is a tenth of the view inside the edge. In a view 1000 high the targets sit 400 above and
// below the centre. The coordinate along the lanes is left as it is.
struct UpdateSilhouettePosition final : GroupSystem<GameEntity> {
    explicit UpdateSilhouettePosition(GameContext& game)
        : GroupSystem(game, AllOf(M::HandHelperTarget, M::Position)), game(game) {}

    void Process(GameEntity* target) override {
        const GameEntity* screen = game.screenEntity();
        if (!screen || !screen->hasScreenSize()) return;
        const Vector3 camera = MainCameraPosition();
        const Vector2 view = screen->screenSize().value;
        const float divisor = target->isBottomOrLeftSilhouette() ? -2.5f : 2.5f;
        Vector3& position = target->position().value;
        if (IsVertical(game)) {
            position.x = camera.x + view.x / divisor;
        } else {
            position.y = camera.y + view.y / divisor;
        }
    }

    GameContext& game;
};

// Runs when an entity gains MoveFinished; which entity it was plays no part, as the work goes over
// the two groups of hint targets.
struct SetSilhouetteTarget final : ReactiveSystem<GameEntity> {
    explicit SetSilhouetteTarget(GameContext& game)
        : ReactiveSystem(game, M::MoveFinished.Added()),
          unmarked(game.GetGroup(AllOf(M::HandHelperTarget).NoneOf(M::CurrentHandTarget))),
          marked(game.GetGroup(AllOf(M::HandHelperTarget, M::CurrentHandTarget))) {}

    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* target : unmarked.GetEntities()) target->isCurrentHandTarget(true);
        for (GameEntity* target : marked.GetEntities()) target->isCurrentHandTarget(false);
    }

    Group<GameEntity> unmarked;
    Group<GameEntity> marked;
};

}  // namespace

System SetCameraDirectionMoveSystem(GameContext& game) { return std::make_unique<SetCameraDirectionMove>(game); }
System CameraFollowCharacterSystem(GameContext& game) { return std::make_unique<CameraFollowCharacter>(game); }
System LinesSwapSystem(GameContext& game) { return std::make_unique<LinesSwap>(game); }
System ShiftObjectsWhenOutOfBordersSystem(GameContext& game) {
    return std::make_unique<ShiftObjectsWhenOutOfBorders>(game);
}
System UpdateSilhouettePositionSystem(GameContext& game) { return std::make_unique<UpdateSilhouettePosition>(game); }
System SetSilhouetteTargetSystem(GameContext& game) { return std::make_unique<SetSilhouetteTarget>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
