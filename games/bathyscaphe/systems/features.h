#pragma once

// The seven features of the bathyscaphe game, in the order in which the bootstrap adds them.

#include <memory>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/bathyscaphe_game.h"
#include "engine/audio/audio_clip.h"

namespace Engine {
class Animator;
}  // namespace Engine

namespace Zelk::Quorvane {
class Assets;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Bathyscaphe {

class BathyscapheInputData;
class TemplateData;

/// The start, the pointer and the tilt, the camera, the count of letters put in and the finish.
class FeatureStartGame final : public Feature {
public:
    FeatureStartGame(BathyscapheGameContext& context, std::shared_ptr<BathyscapheInputData> inputData,
                     std::shared_ptr<ISceneParameters> sceneParameters);
};

/// The right and wrong letters: made at the start, brought out and taken off, voiced at the end.
class FeatureLetters final : public Feature {
public:
    FeatureLetters(BathyscapheGameContext& context, std::shared_ptr<BathyscapheInputData> inputData,
                   std::shared_ptr<MinigameSceneParameters> parameters, Assets& assets);
};

/// The scenery around the bathyscaphe: background, waves, stones, algae, fish and bubbles.
class FeatureEnvironment final : public Feature {
public:
    FeatureEnvironment(BathyscapheGameContext& context, std::shared_ptr<TemplateData> templates,
                       std::vector<Ref<SceneObject>> backgroundFone);
};

/// The bathyscaphe itself: its body fitted to the syllable, its steering and its looks.
class FeatureBathyscaphe final : public Feature {
public:
    FeatureBathyscaphe(BathyscapheGameContext& context, Ref<SceneObject> bathyscaphe,
                       std::shared_ptr<BathyscapheInputData> inputData, Ref<SceneObject> parentPositionLetter);
};

/// The two tentacles that catch letters and touch fish and wrong letters.
class FeatureTentacles final : public Feature {
public:
    FeatureTentacles(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> realTentacles,
                     std::vector<Ref<SceneObject>> tentaclesTarget);
};

/// Hands the bathyscaphe's animator to the other systems through the context.
class FeatureAnimator final : public Feature {
public:
    FeatureAnimator(BathyscapheGameContext& context, Ref<Animator> animator);
};

/// The effect source and the four effect clips.
class FeatureSounds final : public Feature {
public:
    FeatureSounds(BathyscapheGameContext& context, std::vector<std::shared_ptr<AudioClip>> clips);
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
