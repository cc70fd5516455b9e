/*
 * Mirrors each on-screen check into the flag OutOfScreen, which holds the opposite of the answer.
 * The behaviour measures in its own frame hook, and the two systems only read its latest result.
 */
#include "app/world/features/out_of_screen_feature.h"

#include "app/world/features/feature_extensions.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/game.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

struct AddOutOfScreenComponentSystem final : GroupSystem<GameEntity> {
    explicit AddOutOfScreenComponentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::CheckInScreen).NoneOf(M::OutOfScreen)) {}

    void Process(GameEntity* entity) override { entity->isOutOfScreen(!entity->checkInScreen().value->InScreen()); }
};

struct RemoveOutOfScreenComponentSystem final : GroupSystem<GameEntity> {
    explicit RemoveOutOfScreenComponentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::CheckInScreen, M::OutOfScreen)) {}

    void Process(GameEntity* entity) override { entity->isOutOfScreen(!entity->checkInScreen().value->InScreen()); }
};

}  // namespace

void CheckInScreenBehaviour::OnCreated() {
    halfView_ = MainCameraViewSize() / 2;
    camera_ = Camera::Main();
}

void CheckInScreenBehaviour::Update() {
    // Without a camera the last answer stands, which is false from the start, so the entity counts
    // as out of screen.
    if (!camera_) return;
    // The object's extents widen the view, so a partly visible object still counts: with a half
    // view of 5 and extents of 1, a pivot 5.9 away is in and one 6.1 away is out.
    const Vector2 reach = halfView_ + BoundsTool::instance().GetBoundsAll(transform).extents.XY();
    const Vector2 distance = Vector2::Abs((transform->Position() - camera_->transform->Position()).XY());
    inScreen_ = distance.x <= reach.x && distance.y <= reach.y;
}

OutOfScreenFeature::OutOfScreenFeature(GameContext& game) {
    FeatureExtensions::AddExecuteSystems<AddOutOfScreenComponentSystem, RemoveOutOfScreenComponentSystem>(*this, game);
}

}  // namespace Zelk::Quorvane
