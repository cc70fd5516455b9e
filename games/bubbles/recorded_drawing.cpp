/*
 * Collects stroke commands into a recording and replays them as one mesh that can both grow and
 * shrink. Each drawn point adds a segment and moves the round end cap, and a log keeps the point
 * with the mesh's size at that moment, end cap excluded. Erasing cuts the mesh back to a logged
 * size. `vertCount`, `triaCount` and `spawnPoint` therefore grow and shrink together and stay
 * equally long.
 */
#include "games/bubbles/recorded_drawing.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "toolkit/visual/tracing/mesh_from_points.h"

namespace Zelk::Quorvane::Games::Bubbles {

namespace Tools = ToolKit::Calligraphy::MeshFromPointsTools;

void DrawCommand::Describe(Type<DrawCommand>& type) {
    type.Field("comandType", &DrawCommand::comandType)
        .Field("position", &DrawCommand::position)
        .Field("length", &DrawCommand::length);
}

void DrawHolder::Describe(Type<DrawHolder>& type) { type.Field("commands", &DrawHolder::commands); }

void DrawRecorder::Add(const DrawCommand& command) {
    if (!commands_) commands_ = std::make_shared<DrawHolder>();
    commands_->commands.push_back(command);
}

std::shared_ptr<DrawHolder> DrawRecorder::Save() {
    // With nothing collected the caller gets an empty recording, not null. `Reset` drops only the
    // recorder's own hold, so a saved recording lives on and the next `Add` starts another.
    if (!commands_) commands_ = std::make_shared<DrawHolder>();
    return commands_;
}

void DrawHolderRuntimeContoller::Describe(Type<DrawHolderRuntimeContoller>& type) {
    type.Field("width", &DrawHolderRuntimeContoller::width)
        .Field("holder", &DrawHolderRuntimeContoller::holder)
        .Field("index", &DrawHolderRuntimeContoller::index)
        .Field("go", &DrawHolderRuntimeContoller::go);
}

void DrawHolderRuntimeContoller::Update() {
    // `go` is a one-shot request: one update takes one command and clears it.
    if (!go) return;
    DrawOne();
    go = false;
}

void DrawHolderRuntimeContoller::FirstLog(Vector2 start) {
    mesh = std::make_shared<Mesh>();
    vertices.clear();
    vertices.reserve(3000);
    triangles.clear();
    triangles.reserve(9000);
    // Entry 0 stands for the start alone: cutting back to it leaves 11 vertices and 30 indices.
    // The reserves are starting room, not limits.
    vertCount.assign(1, 11);
    vertCount.reserve(1000);
    triaCount.assign(1, 30);
    triaCount.reserve(1000);
    spawnPoint.assign(1, start);
    spawnPoint.reserve(1000);
    lastSpawnPosition = start;
}

void DrawHolderRuntimeContoller::Draw() {
    if (!holder || holder->commands.empty()) return;
    const std::vector<DrawCommand>& commands = holder->commands;
    FirstLog(commands.front().position);
    if (const auto renderer = sceneObject->GetComponent<MeshRenderer>()) renderer->mesh = mesh;
    // The first command has already given the start point, so with `index` 4 this runs commands 1,
    // 2 and 3, and `DrawOne` goes on with 4.
    for (int i = 1; i < index && i < static_cast<int>(commands.size()); ++i) Draw(commands[i]);
}

void DrawHolderRuntimeContoller::DrawOne() {
    if (!holder || index >= static_cast<int>(holder->commands.size())) return;
    const DrawCommand command = holder->commands[index];
    ++index;
    Draw(command);
}

void DrawHolderRuntimeContoller::Draw(const DrawCommand& command) {
    if (command.comandType == DrawCommand::ComandType::Draw) {
        Draw(command.position);
    } else {
        EraseMeshedObj(command.length);
    }
}

void DrawHolderRuntimeContoller::Draw(Vector2 p) {
    if (!mesh) FirstLog(p);
    const Vector2 p0 = lastSpawnPosition;
    if (!vertices.empty()) {
        // The old end cap comes off before the stroke goes on; otherwise it would stay inside the
        // line and be counted in the next logged sizes.
        Tools::RemoveLastHalfRound(vertices, triangles);
        Tools::AddSegments(p0, p, width, width / 2, vertices, triangles);
    } else {
        Tools::AddFirstHalfRound(p0, p, width / 2, vertices, triangles);
    }
    Tools::AddNextCouplePoints(p0, p, vertices, triangles);
    // Logged before the new end cap is added, because erasing first removes the cap and then cuts
    // to these sizes.
    Log(p);
    Tools::AddLastHalfRound(p, vertices, triangles);
    lastSpawnPosition = p;
    Apply();
}

void DrawHolderRuntimeContoller::Log(Vector2 point) {
    vertCount.push_back(static_cast<int>(vertices.size()));
    triaCount.push_back(static_cast<int>(triangles.size()));
    spawnPoint.push_back(point);
}

void DrawHolderRuntimeContoller::RemoveOneLog() {
    spawnPoint.pop_back();
    triaCount.pop_back();
    vertCount.pop_back();
}

void DrawHolderRuntimeContoller::EraseOnePart(float& length, float segmentLength) {
    const std::size_t n = spawnPoint.size();
    Tools::RemoveLastHalfRound(vertices, triangles);
    // Entry n - 2 holds the size at the point before, so this cut drops the whole last segment.
    Tools::RemoveLastPart(vertices, triangles, vertCount[n - 2], triaCount[n - 2]);
    Tools::AddLastHalfRound(spawnPoint[n - 2], vertices, triangles);
    RemoveOneLog();
    length -= segmentLength;
}

void DrawHolderRuntimeContoller::ReDrawWithSmallerStep(float length, float segmentLength) {
    const std::size_t n = spawnPoint.size();
    // Shortening a segment from 20 to 30 by 4 keeps (10 - 4) / 10 = 0.6 of it and ends it at 26. A
    // segment of length zero stays at its start, which avoids a division by zero.
    const Vector2 from = spawnPoint[n - 2];
    const Vector2 moved =
        segmentLength > 0 ? from + (spawnPoint[n - 1] - from) * ((segmentLength - length) / segmentLength) : from;
    spawnPoint[n - 1] = moved;
    Tools::RemoveLastHalfRound(vertices, triangles);
    Tools::RemoveLastPart(vertices, triangles, vertCount[n - 2], triaCount[n - 2]);
    // Left out for the stroke's first segment, just as `Draw` does not call it for the first
    // point.
    if (n > 2) Tools::AddSegments(from, moved, width, width / 2, vertices, triangles);
    Tools::AddNextCouplePoints(from, moved, vertices, triangles);
    Tools::AddLastHalfRound(moved, vertices, triangles);
}

void DrawHolderRuntimeContoller::EraseMeshedObj(float length) {
    // With no segment there is nothing to erase, and `back()` below needs a point to read.
    if (spawnPoint.size() < 2) return;
    while (spawnPoint.size() > 1) {
        const std::size_t n = spawnPoint.size();
        const float d = Vector2::Distance(spawnPoint[n - 1], spawnPoint[n - 2]);
        // With points at 0, 10, 20 and 30, erasing 25 removes two whole segments, leaves 5 to go,
        // and shortens the last one to end at 5.
        if (length > d) {
            EraseOnePart(length, d);
            continue;
        }
        ReDrawWithSmallerStep(length, d);
        break;
    }
    lastSpawnPosition = spawnPoint.back();
    Apply();
}

void DrawHolderRuntimeContoller::Apply() {
    if (!mesh) return;
    // The old indices go first, since after an erase they could point past the end of the shorter
    // vertex list.
    mesh->SetTriangles({});
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
}

}  // namespace Zelk::Quorvane::Games::Bubbles
