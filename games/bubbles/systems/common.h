#pragma once

// What the bubbles game's systems share.

#include <cmath>
#include <string>

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/base/math/random.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/behaviours.h"
#include "games/bubbles/components.h"
#include "games/bubbles/constants.h"
#include "games/bubbles/interfaces.h"
#include "games/bubbles/settings.h"

namespace Zelk::Quorvane::Games::Bubbles {

using M = GameMatcher;

/// The screen entity's view size, in world units.
inline Vector2 ScreenSizeOf(GameContext& game) {
    GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2(2048, 1536);
}

/// Where the bubble, balloon and jelly spawners stand: whole-number half the width plus 1200, 620 below the middle's
/// half height.
inline Vector3 SpawnerPosition(GameContext& game) {
    const Vector2 size = ScreenSizeOf(game);
    return {static_cast<float>(static_cast<int>(size.x) / 2 + 1200), size.y * 0.5f - 620, 0};
}

/// A new flat material of that colour.
inline std::shared_ptr<Material> FlatMaterial(Color color) {
    const auto material = std::make_shared<Material>(BubbleStrings::SvgColorShader());
    material->SetColor(color);
    return material;
}

/// Gives every renderer below the object that draws with "SVG/Color" one new material of that colour.
inline void TintFlatRenderers(const Ref<SceneObject>& object, Color color, bool includeInactive) {
    const auto material = FlatMaterial(color);
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>(includeInactive)) {
        const auto shared = renderer->SharedMaterial();
        if (shared && shared->GetShader().Name() == BubbleStrings::SvgColorShaderName) renderer->SetMaterial(material);
    }
}

/// The parameters of the running game.
inline std::shared_ptr<MinigameSceneParameters> RunningParameters() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    return bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
}

inline Vector3 WorldPositionOf(GameEntity* entity) {
    return entity->hasTransformReplacer() && entity->transformReplacer().value
               ? entity->transformReplacer().value->GetWorldPosition()
               : (entity->hasPosition() ? entity->position().value : Vector3());
}

}  // namespace Zelk::Quorvane::Games::Bubbles
