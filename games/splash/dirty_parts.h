#pragma once

// The mud patches of the letters: a pool of patch objects and the factory that puts one on a letter.

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/splash.h"
#include "contexts/splash_game.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::Splash {

/// Hands out inactive copies of templates and takes them back; it makes a copy when it has none to give.
class ObjectPool {
public:
    virtual ~ObjectPool() = default;

    /// The last one given back, switched on, or else a fresh copy as it comes from its template.
    Ref<SceneObject> GetSceneObject();
    /// Deactivates it for the next taker; it keeps its parent.
    void AddSceneObject(const Ref<SceneObject>& object);
    int Available() const { return static_cast<int>(availableObjects.size()); }

protected:
    /// Makes the pool's root object under that name and as many inactive copies as the limit.
    void Init(const std::string& name, int limit);
    void InitPool(int capacity);
    /// What the next copy is made from.
    virtual Ref<SceneObject> GetTemplateObject() = 0;

    std::vector<Ref<SceneObject>> availableObjects;
    Ref<SceneObject> poolSceneObject;

private:
    Ref<SceneObject> Clone();
};

/// The patches, each a copy of a random template.
class DirtyPartsPool final : public ObjectPool {
public:
    DirtyPartsPool(Ref<SceneObject> dirtyPart, int size);
    DirtyPartsPool(std::vector<Ref<SceneObject>> templates, int size);

    Ref<SceneObject> GetRandomDirtyPart() const;

private:
    Ref<SceneObject> GetTemplateObject() override { return GetRandomDirtyPart(); }

    std::vector<Ref<SceneObject>> templates;
};

/// Puts a tinted, masked patch on a letter and gives it its entity.
class DirtyPartsFactory {
public:
    DirtyPartsFactory(ObjectPool& pool, SplashGameContext& game);

    SplashGameEntity* Create(SplashGameEntity& letter, int groupId, float rotation, Color colour);
    Ref<SceneObject> CreateDirtyPartSceneObject(SplashGameEntity& letter, float rotation, Color colour);
    SplashGameEntity* CreateDirtyPartEntity(const Ref<SceneObject>& letter, const Ref<SceneObject>& patch, int groupId);

private:
    /// The tint and the mask of a patch's material.
    static constexpr PropertyId color = PropertyId::MainColor();
    static const PropertyId& maskTex();

    ObjectPool& pool_;
    SplashGameContext& game_;
    const Vantorin::Components::SplashLevelSettings& settings_;
};

/// One more patch for a letter: a new group, a random turn and a puddle's colour; a letter that has all it may have
/// loses its oldest, unless it is being washed.
void SpawnDirtyPartFor(SplashGameEntity& letter, DirtyPartsFactory& factory,
                       const Vantorin::Components::SplashLevelSettings& settings, SplashGameContext& game,
                       ObjectPool& pool);
/// The colour of the puddle the letter stepped into, or of any puddle.
Color DirtColor(SplashGameEntity& letter, SplashGameContext& game);
/// The patch of the letter furthest back.
SplashGameEntity* OldestDirtyPart(SplashGameEntity& letter, SplashGameContext& game);

}  // namespace Zelk::Quorvane::Games::Splash
