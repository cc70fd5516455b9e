#pragma once

#include <memory>
#include <string>

#include "app/world/components/engine_types.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/base/math/color.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The outline of a letter into which the child drops the matching letter character.
class ISilhouette {
public:
    virtual ~ISilhouette() = default;

    virtual void ChangeParent(Ref<Transform> newParent, bool setTransformToDefaultValue) = 0;
    virtual void ReplacePosition(Vector3 pos) = 0;
    virtual void ReplaceLocalPosition(Vector3 pos) = 0;
    virtual void ReplaceScale(Vector3 scale) = 0;
    virtual void DestroyObject() = 0;
    virtual std::shared_ptr<Material> GetMaterial() const = 0;
    virtual float ReturnScale() const = 0;
    virtual int GetInstanceId() const = 0;
    /// Gives the entity the object's place, lowered by the defaults' `LetterOffsetInCabinByY`, and its scale.
    virtual void SyncTransformData() = 0;
    virtual void SetEntityLevelLink(int level) = 0;
    virtual Ref<Transform> GetParent() const = 0;
    virtual Ref<Transform> GetTransform() const = 0;
    virtual std::string GetName() const = 0;
    virtual void LinkEntity(GameEntity* silhouette) = 0;
    /// Makes it touchable.
    virtual void AddBoxCollider() = 0;
    virtual Vector3 GetPosition() const = 0;
};

class SilhouetteBehaviour final : public Behaviour, public ISilhouette {
public:
    /// The resting tint: a greyish blue at 65 %.
    static constexpr Color kRestingColor{0.364f, 0.454f, 0.67f, 0.65f};

    static void Describe(Type<SilhouetteBehaviour>& type);

    void ChangeParent(Ref<Transform> newParent, bool setTransformToDefaultValue) override;
    void ReplacePosition(Vector3 pos) override;
    void ReplaceLocalPosition(Vector3 pos) override;
    void ReplaceScale(Vector3 scale) override;
    void DestroyObject() override;
    std::shared_ptr<Material> GetMaterial() const override { return _material; }
    float ReturnScale() const override;
    int GetInstanceId() const override;
    void SyncTransformData() override;
    void SetEntityLevelLink(int level) override;
    Ref<Transform> GetParent() const override;
    Ref<Transform> GetTransform() const override { return transform; }
    std::string GetName() const override;
    void LinkEntity(GameEntity* silhouette) override { _silhouette = silhouette; }
    void AddBoxCollider() override;
    Vector3 GetPosition() const override;

    /// The messages of the multi-touch input; only the fireworks game's silhouettes take them.
    void OnMouseDownMT();
    void OnMouseUpMT();

private:
    void OnCreated() override;
    void Start() override;

    Ref<GameEntity> _silhouette;
    std::shared_ptr<Material> _material;
};

/// A pulse from light to dark green on the renderer of its object, every 2 s for the first five and every second
/// after. Scenes put it where a detail is to catch the eye.
class HighlightingDetail final : public Behaviour {
public:
    static void Describe(Type<HighlightingDetail>& type) {}

private:
    void Start() override;
    void Update() override;

    std::shared_ptr<Material> _mat;
    float _time = 0;
};

/// The light and dark green between which a highlighted silhouette pulses.
namespace HighlightColors {
inline constexpr Color green{0.2627451f, 0.84705883f, 0.2627451f, 0.56f};
inline constexpr Color darkGreen{0, 0.3f, 0, 0.6f};
}  // namespace HighlightColors

/// Gives each silhouette entity made before the systems start its object from the silhouette templates, and a place
/// for the hint hand to point at.
class SpawnSilhouetteSystem final : public IInitializeSystem {
public:
    SpawnSilhouetteSystem(GameContext& game, const SceneObjectFactory& factory);
    void Initialize() override;

private:
    Group<GameEntity> group_;
    const SceneObjectFactory& factory_;
};

/// Pulses each highlighted silhouette, over 1.5 s.
class HighlightingSilhouetteSystem final : public IExecuteSystem {
public:
    explicit HighlightingSilhouetteSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
    const Color _green = HighlightColors::green;
    const Color _darkGreen = HighlightColors::darkGreen;
};

/// Gives a silhouette its own colour back when its highlight ends.
class UnHighlightSilhouetteSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit UnHighlightSilhouetteSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override { return entity->hasSilhouetteBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override;
};

/// Fades a silhouette in to its `AlphaValue` over a second, once its `Delay` is over.
class ChangeAlphaValueSystem final : public IExecuteSystem {
public:
    explicit ChangeAlphaValueSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> group_;
};

/// Removes the silhouette into which a letter has just been placed, and gives the letter its place in the syllable.
class DestroySilhouetteWhenReadySystem final : public ReactiveSystem<GameEntity> {
public:
    explicit DestroySilhouetteWhenReadySystem(GameContext& game);
    void SendLettersDoneAnalytics() {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasReadyToDestroySilhouette(); }
    void React(const std::vector<GameEntity*>& entities) override;

    GameContext& game_;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
