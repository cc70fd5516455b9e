#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Space {

/// The kinds of scenery that drift down behind the game.
enum class TypeSpaceItem { Star = 0, Meteor = 1, Planet = 2, Fog = 3 };

/// Points shared by every item of one kind.
using SpawnPoints = std::shared_ptr<const std::vector<Vector3>>;

/// A piece of scenery that falls down the screen and, once below it, jumps back near the top.
class ISpaceItem {
public:
    virtual ~ISpaceItem() = default;

    virtual const SpawnPoints& SpawnPosition() const = 0;
    virtual void SetSpawnPosition(SpawnPoints points) = 0;
    virtual TypeSpaceItem TypeItem() const = 0;
    virtual void SetTypeItem(TypeSpaceItem type) = 0;
    /// Units a second.
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    /// Its first place, size and angle, drawn by its kind.
    virtual void SetTransform() = 0;
    virtual void MovementDown() = 0;
    virtual void Respawn() = 0;
};

/// What the four kinds share; each differs only in its numbers.
class SpaceItem : public Behaviour, public ISpaceItem {
public:
    const SpawnPoints& SpawnPosition() const override { return spawnPosition_; }
    void SetSpawnPosition(SpawnPoints points) override { spawnPosition_ = std::move(points); }
    TypeSpaceItem TypeItem() const override { return typeItem_; }
    void SetTypeItem(TypeSpaceItem type) override { typeItem_ = type; }
    float Speed() const override { return speed_; }
    void SetSpeed(float speed) override { speed_ = speed; }

    void SetTransform() override;
    void MovementDown() override;
    /// Onto one of its points near the top; with none there it stays where it is.
    void Respawn() override;

private:
    void Update() override { MovementDown(); }

    SpawnPoints spawnPosition_;
    TypeSpaceItem typeItem_ = TypeSpaceItem::Star;
    float speed_ = 0;
};

/// An item that also turns slowly, one way or the other.
class TurningSpaceItem : public SpaceItem {
public:
    float rotationSpeed = 0;
    /// +1 or -1.
    int inverseRotation = 1;

protected:
    explicit TurningSpaceItem(float fastestRotation) : fastestRotation_(fastestRotation) {}

private:
    void Start() override;
    void Update() override;

    float fastestRotation_;
    /// The turn of a frame, and the sign and speed that it was made for.
    Quaternion turn_;
    std::optional<std::pair<int, float>> turnFor_;
};

class Star final : public TurningSpaceItem {
public:
    Star() : TurningSpaceItem(0.3f) {}
};

class Planet final : public TurningSpaceItem {
public:
    Planet() : TurningSpaceItem(0.7f) {}
};

class Meteor final : public TurningSpaceItem {
public:
    Meteor() : TurningSpaceItem(0.8f) {}
};

class Fog final : public SpaceItem {};

}  // namespace Zelk::Quorvane::Games::Space
