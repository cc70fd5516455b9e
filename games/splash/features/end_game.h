#pragma once

// The finale: the camera takes in the word, the letters cheer one by one, the word is spoken, they dance, and the game
// reports its win. With it the shines that sweep over washed letters and the stars that sparkle on them.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

class SplashEndGameFeature final : public Feature {
public:
    explicit SplashEndGameFeature(SplashGameContext& game);
};

class SplashShineFeature final : public Feature {
public:
    explicit SplashShineFeature(SplashGameContext& game);
};

/// Voices the letters, the couple and the word as their cheers come due, and finishes the game after the word.
class DubFeature final : public Feature {
public:
    DubFeature(SplashGameContext& game, std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The zoom that fits the word: its orthographic size and height for a camera of that size and width.
struct FinalZoom {
    float size;
    float y;
};
FinalZoom FinalZoomFor(float size, float width, float height, int letters,
                       const Vantorin::Components::SplashLevelSettings& settings);

}  // namespace Zelk::Quorvane::Games::Splash
