#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/curve.h"
#include "engine/base/messages/message_bus.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Material;
class Mesh;
}  // namespace Engine

namespace Zelk::ToolKit::Puzzles {

/// A star of a solved piece's burst: it runs along its path, spins and grows; the leading star of a train sheds a
/// trail of sparks, which fly straight, swell and shrink.
class StarBehaviour final : public Behaviour {
public:
    float scaleTo = 1;
    float rotationSpeed = 720;
    float moveSpeed = 100;
    float delay = 0;
    float moveLength = 0;
    Vector2 moveToPosition;
    Curve xCurve;
    Curve yCurve;

    static void Describe(Type<StarBehaviour>& type);

    void MoveByTrajectory();
    void MoveTo();
    void SpawnParticles();

private:
    Task Move();
    Task AsyncMoveTo();
    Task AsyncSpawnParticles();
    void Spin();

    Routine spawnRoutine_;
};

/// Several hundred stars made ready when a puzzle starts, so that its bursts make no objects. Each build takes the
/// next of two texture sets, by the preference "StarMode", and a lighter set on a light background.
class StarsObjectPool {
public:
    static constexpr std::string_view kStarMode = "StarMode";
    static constexpr std::string_view kStarPath = "Star";
    static constexpr std::string_view kStarTexturePath = "Stars/star_";
    static constexpr int kPoolCount = 400;

    /// Builds one of 400 when there is none, or when the last one's scene has gone.
    static StarsObjectPool& instance();
    static void Init(int poolCount, bool lightBackground);
    static Ref<Transform> GetObject();
    static void ReturnToPassive(const Ref<Transform>& star);
    static void RestartPool(bool lightBackground);
    /// The next texture set: 0 for the first pool ever, then 1, 0, 1...
    static int GetAndUpdateStarMode();
    /// The texture numbers that a pool of that mode draws from.
    static std::vector<int> TextureNumbers(int starMode, bool lightBackground);

    void CreateObject(int starMode, bool lightBackground);
    int ReadyCount() const { return static_cast<int>(passiveObjects.size()); }
    int ActiveCount() const { return static_cast<int>(activeObjects.size()); }

private:
    bool Alive() const { return activeParent && passiveParent; }

    std::vector<Ref<Transform>> activeObjects;
    std::vector<Ref<Transform>> passiveObjects;
    Ref<Transform> activeParent;
    Ref<Transform> passiveParent;
    Ref<SceneObject> example;
};

/// Keeps a piece's copy of the plain background in step with the piece: a rotating piece's shows only while the
/// piece is wholly shown; a ring set's follows its outermost ring. It goes with what it follows.
class BackgroundBehaviour final : public Behaviour {
public:
    Ref<SceneObject> TexturedSceneobject;
    bool Concentrik = true;

    static void Describe(Type<BackgroundBehaviour>& type);

    /// "BackgroundResize": the ring followed was replaced by another, or by none.
    void UpdateBackground(Ref<SceneObject> oldSceneObject, Ref<SceneObject> newSceneObject);

private:
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    Ref<Transform> texturedTransform;
    std::shared_ptr<Material> ownMaterial;
    std::shared_ptr<Material> texturedObjectMaterial;
    std::shared_ptr<Mesh> ownMesh;
    MessageBus::Subscription resize_;
};

}  // namespace Zelk::ToolKit::Puzzles
