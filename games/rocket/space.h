#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "contexts/background.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/animation/clip_player.h"
#include "engine/ecs/systems.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "games/shared/interfaces.h"
#include "games/shared/scene_parts.h"
#include "games/shared/tools.h"

namespace Zelk::Quorvane {
class Contexts;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// The ten layers of the space background, back to front as they are placed: planets, meteorites, four depths of
/// stars, the fog funnel and the fog.
std::vector<PlanetLayerData> SpaceLayers();

/// A planet, meteorite, star or fog of the space background: it moves, turns, scales and plays its clips as its
/// entity says. Most of the items lie beyond every camera's view at any time, so while neither the place that it is
/// given nor the place where its object stands could be seen, it keeps its pose to itself and gives it to its object
/// once either could: the object then stands, turned and sized, where it would have stood had it been given each
/// frame's pose. Its clip players are held meanwhile, their clocks caught up as it is shown again.
class SpaceItemBehaviour final : public Behaviour, public ISpaceItem {
public:
    static void Describe(Type<SpaceItemBehaviour>&) {}

    int Layer() const override { return _layer; }
    /// Once: a second layer throws.
    void Layer(int value) override;
    /// The item's world place. Its object stands there whenever a camera could see it there or where it stood.
    void ReplacePosition(Vector3 position) override;
    void RotateByZ(float speed) override;
    /// Each clip player's own clip, each a little slower or not, by a factor of 0.8 to 1.
    void PlayAnim(const std::string& animName, WrapMode mode, float speed) override;
    /// An item keeps its size, so only a new one is given to the object and its children are not refreshed for nothing.
    void ReplaceScale(Vector3 scale) override;
    void ChangeParent(Ref<Transform> parent) override { transform->SetParent(parent, true); }

    /// Whether the object keeps an older pose than the item's, as no camera could see either.
    bool IsHeld() const { return _held; }

private:
    void OnCreated() override;
    /// How far its drawn parts reach from its place at its present size, and the layers that they are drawn in.
    void Measure();
    bool CouldBeSeen(Vector3 place, float reach) const;

    int _layer = -1;
    std::vector<Ref<ClipPlayer>> _animation;
    float _turnSpeed = std::nanf("");
    Quaternion _turn;
    /// Not yet measured while negative; for each unit of its size.
    float _reach = -1;
    int _layers = 0;
    /// Where its object stands, and the largest size that it has shown there.
    Vector3 _shownAt;
    float _shownSize = 0;
    /// While held, the pose that the object takes when it is shown again.
    bool _held = false;
    Quaternion _rotation;
    Vector3 _scale;
};

/// The systems of the space background, on the Background context; the first two make the Game context's `Screen`.
class SpaceSystems final : public Feature {
public:
    SpaceSystems(GameContext& game, LevelsContext& levels, BackgroundContext& background);
};

/// Makes and drives the space background beside whatever game runs in its scene.
class SpaceBehaviour final : public Behaviour {
public:
    static void Describe(Type<SpaceBehaviour>&) {}

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<SpaceSystems> _spaceSystems;
    bool _started = false;
};

/// The background's speed changes: ten times faster while a level starts, a tenth as the capsule deploys, each over
/// a second.
class SpaceBackgroundFeature final : public Feature {
public:
    SpaceBackgroundFeature(GameContext& game, LevelsContext& levels, BackgroundContext& background);
};

/// The rocket's and the letters' slow-downs by distance, and speed-ups towards `NewSpeed`.
class SmoothlyReplaceSpeedSystem final : public GroupSystem<GameEntity> {
public:
    explicit SmoothlyReplaceSpeedSystem(GameContext& game);

private:
    void Process(GameEntity* entity) override;
};

class SmoothlyIncreaseSpeedSystem final : public GroupSystem<GameEntity> {
public:
    explicit SmoothlyIncreaseSpeedSystem(GameContext& game);

private:
    void Process(GameEntity* entity) override;
};

/// Texture cells of an atlas for a mesh of quads.
class MeshUVSettings {
public:
    /// Each quad, four vertices in the order of `SpaceCloudGenerator::BuildQuad`, shows a random one of the cells.
    void RecalculateOfUvs(Mesh& mesh, const std::vector<DeepUVsQuadCoords>& deepOfQuads) const;
    /// The centre and half size of a cell.
    void CalculateOfUvParameters(const DeepUVsQuadCoords& deepParameters, Vector2& uvPivot, float& delta) const;
    static float MultiplyOfQuadByX(int partOfQuad) { return partOfQuad == 1 || partOfQuad == 3 ? -1.f : 1.f; }
    static float MultiplyOfQuadByY(int partOfQuad) { return partOfQuad == 3 || partOfQuad == 4 ? -1.f : 1.f; }
};

/// Builds one mesh of randomly placed, sized and turned quads that show cells of one atlas, a patch of cloud, and
/// then takes itself away, leaving the mesh behind.
class SpaceCloudGenerator final : public Behaviour {
public:
    std::shared_ptr<Material> sourceMaterial;
    std::vector<DeepUVsQuadCoords> quadsUVs;
    float sizeOfQuads = 100;
    float randomizerOfSize = 1;
    int countOfQuads = 10;
    float randomizerOfCount = 1;
    Vector2 cloudPointSize{500, 500};

    static void Describe(Type<SpaceCloudGenerator>& type);

    void CreateObjectSample();
    void GenerateCloud();
    void BuildQuad(float width, float height, Vector3 position);
    void BuildMesh();
    void DestroyGenerator();

    const std::shared_ptr<Mesh>& mesh() const { return _meshSample; }
    const std::vector<int>& triangles() const { return _packageTriangles; }
    const std::vector<Vector3>& vertices() const { return _packageVertices; }

private:
    void Start() override;

    Ref<SceneObject> _objectSample;
    std::shared_ptr<Mesh> _meshSample;
    std::vector<Vector3> _packageVertices;
    std::vector<int> _packageTriangles;
    std::vector<Vector3> _packageNormals;
};

/// The systems of the scene of space alone: the background's speed changes, and its speed-up.
class RocketGameSystems_Animator final : public Feature {
public:
    explicit RocketGameSystems_Animator(Contexts& contexts);
};

/// The scene of the space background alone, racing by at twenty times its speed.
class RocketBootstrap_Animator final : public Behaviour {
public:
    static void Describe(Type<RocketBootstrap_Animator>&) {}
    /// The default values that this scene needs.
    static void Setup(Contexts& contexts);

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<RocketGameSystems_Animator> _system;
};

/// Gives every space item twenty times its speed, once.
class SpeedUpBackgroundTest final : public IExecuteSystem {
public:
    explicit SpeedUpBackgroundTest(BackgroundContext& background);
    void Execute() override;

private:
    Group<BackgroundEntity> _items;
    bool isInit = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
