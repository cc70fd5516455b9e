#pragma once

// A stroke recorded as commands, replayed into a round-capped stroke mesh one command at a time.

#include <memory>
#include <optional>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/asset.h"
#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Mesh;
}

namespace Zelk::Quorvane::Games::Bubbles {

struct DrawCommand {
    enum class ComandType { Draw = 0, Erace = 1 };

    ComandType comandType = ComandType::Draw;
    /// For `Draw`: the next point of the stroke, in the mesh's units.
    Vector2 position;
    /// For `Erace`: how much of the stroke's end goes.
    float length = 0;

    DrawCommand() = default;
    explicit DrawCommand(Vector2 point) : comandType(ComandType::Draw), position(point) {}
    explicit DrawCommand(float erased) : comandType(ComandType::Erace), length(erased) {}

    static void Describe(Type<DrawCommand>& type);
};

/// A recording, in replay order.
class DrawHolder final : public SettingsAsset {
public:
    std::vector<DrawCommand> commands;

    static void Describe(Type<DrawHolder>& type);
};

/// Collects commands for a new recording.
class DrawRecorder {
public:
    static void Reset() { commands_.reset(); }
    static void Add(const DrawCommand& command);
    /// A recording that holds the collected list itself, not a copy: later commands join it too.
    static std::shared_ptr<DrawHolder> Save();

private:
    static inline std::shared_ptr<DrawHolder> commands_;
};

/// Replays a recording on its object's mesh: `Draw()` from the start up to `index`, then a command a request.
class DrawHolderRuntimeContoller final : public Behaviour {
public:
    float width = 20;
    std::shared_ptr<DrawHolder> holder;
    int index = 0;
    bool go = false;

    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<int> vertCount;
    std::vector<int> triaCount;
    std::vector<Vector2> spawnPoint;
    Vector2 lastSpawnPosition;

    static void Describe(Type<DrawHolderRuntimeContoller>& type);

    void Draw();
    void DrawOne();
    void Draw(const DrawCommand& command);
    void Draw(Vector2 point);
    void EraseMeshedObj(float length);

private:
    void Update() override;
    void FirstLog(Vector2 start);
    void Log(Vector2 point);
    void EraseOnePart(float& length, float segmentLength);
    void ReDrawWithSmallerStep(float length, float segmentLength);
    void RemoveOneLog();
    void Apply();
};

}  // namespace Zelk::Quorvane::Games::Bubbles
