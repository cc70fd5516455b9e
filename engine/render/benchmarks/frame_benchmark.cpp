// Whole frames at 1280 x 720: a layered backdrop, skinned characters and many small moving things.

#include <benchmark/benchmark.h>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/host/install.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"

namespace Engine {
namespace {

constexpr int kBones = 30;
constexpr float kHalfHeight = 768;
constexpr float kHalfWidth = kHalfHeight * 16 / 9;

/// A band of `columns` quads with a wavy top.
std::shared_ptr<Mesh> Band(Vector2 size, int columns, Color color) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // Runs to columns inclusive for the closing edge: 4 columns give 10 vertices and 8 triangles.
    // With 0 columns the share would be 0 / 0.
    for (int i = 0; i <= columns; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(columns);
        vertices.emplace_back(size.x * (share - 0.5f), 0);
        vertices.emplace_back(size.x * (share - 0.5f), size.y * (1 + 0.05f * Math::Sin(share * 9)));
        // Even indices are at the bottom and odd ones at the top. For i = 1 this adds 0, 1, 2 and
        // 1, 3, 2, both wound the same way.
        if (i > 0) indices.insert(indices.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
    }
    auto mesh = std::make_shared<Mesh>();
    // Has to come before the vertices are moved away, as it takes their count.
    mesh->SetColors(std::vector<Color32>(vertices.size(), color));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

class Stage {
public:
    Stage(int things, int characters) {
        Install();
        root_ = SceneObject::Create("Stage")->transform;
        const auto camera = Add({0, 0, -500})->AddComponent<Camera>();
        camera->orthographicSize = kHalfHeight;
        for (const float height : {2.2f, 1.2f, 0.8f, 0.4f}) {
            // Bands stand on the lower edge of the view, the taller ones farther off. The first is
            // 2.2 * 768, about 1690 high, and so fills the view's 1536; the lower ones get 40
            // columns for their wavy tops.
            Add({0, -kHalfHeight, 100 * height})->AddComponent<MeshRenderer>()->mesh =
                Band({2 * kHalfWidth, height * kHalfHeight}, height > 2 ? 1 : 40, Random::ColorHsv());
        }
        const auto thing = Band({30, 30}, 4, Color::Yellow());
        for (int i = 0; i < things; ++i)
            moving_.emplace_back(Add(Anywhere()))->AddComponent<MeshRenderer>()->mesh = thing;
        for (int i = 0; i < characters; ++i) AddCharacter();
    }
    // Everything on the stage was made below the root, so it goes along with it.
    ~Stage() { DestroyImmediate(root_->sceneObject); }

    void Step() {
        const Vector3 offset(Math::Cos(Time::Now()), 0);
        // Moves bones as well as things, since moving_ holds both; the step follows the cosine of
        // the time, so they swing to and fro.
        for (const Ref<Transform>& each : moving_) each->SetLocalPosition(each->LocalPosition() + offset * 0.1f);
        Frame::Step();
        // As the window shows each drawn picture.
        const Vector2Int screen(Screen::Width(), Screen::Height());
        if (Rendering::IsDrawing()) Rendering::ShowInWindow({0, 0, screen.x, screen.y}, screen);
        Rendering::Finish();
    }

private:
    static Vector3 Anywhere() {
        // The z of 0 to 1 puts these in front of every band, the nearest of which is at 40.
        return {Random::Range(-kHalfWidth, kHalfWidth), Random::Range(-kHalfHeight, kHalfHeight), Random::Value()};
    }

    Ref<Transform> Add(Vector3 position) const {
        const Ref<Transform> added = SceneObject::Create("Part", root_)->transform;
        added->SetPosition(position);
        return added;
    }

    void AddCharacter() {
        const Ref<Transform> body = Add(Anywhere());
        const auto skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->mesh = Mesh::Sphere();
        std::vector<Vector3> vertices = skin->mesh->Vertices();
        std::vector<BoneWeight> weights;
        for (Vector3& vertex : vertices) {
            // The size of weights is the index of the current vertex, as each pass adds one. It
            // stays below the vertex count, so bone is at most 28 and bone + 1 still exists. Of
            // 100 vertices, number 50 gets 50 * 29 / 100 = 14 and shares bones 14 and 15.
            const int bone = static_cast<int>(weights.size() * (kBones - 1) / vertices.size());
            weights.push_back({{bone, bone + 1}, {0.5f, 0.5f}});
            // Dropping z flattens the sphere into a disc.
            vertex = vertex.XY() * 250;
        }
        skin->mesh->SetVertices(std::move(vertices));
        skin->mesh->SetBoneWeights(std::move(weights));
        skin->mesh->SetBindPoses(std::vector<Matrix4x4>(kBones));
        for (int i = 0; i < kBones; ++i)
            skin->bones.push_back(moving_.emplace_back(SceneObject::Create("Bone", body)->transform));
    }

    Ref<Transform> root_;
    std::vector<Ref<Transform>> moving_;
};

void WholeFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Rendering::SetDrawing(state.range(2) != 0);
    // One step outside the timed loop, so that work done only for the first frame is not measured.
    stage.Step();
    for (auto _ : state) stage.Step();
    // Both counters describe the last frame alone, not a mean over the run.
    state.counters["calls"] = Rendering::LastFrame().drawCalls;
    state.counters["triangles"] = Rendering::LastFrame().triangles;
}

// The first and last rows differ only in whether they draw, which sets the cost of drawing apart
// from the rest. Real time also counts waiting and work on other threads, which this thread's CPU
// time would miss.
BENCHMARK(WholeFrame)
    ->ArgNames({"things", "characters", "drawn"})
    ->Args({2000, 20, 0})
    ->Args({0, 0, 1})
    ->Args({200, 5, 1})
    ->Args({2000, 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace Engine
