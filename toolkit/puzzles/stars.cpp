/*
 * Supplies the stars of a burst from one shared pool, moves them, and keeps plain background
 * copies in step with the object they follow. GetObject takes a star from the passive list and
 * hangs it under the active parent; the caller sets its fields and starts a motion routine, which
 * hands the star back through ReturnToPassive when the run ends. A star that sheds sparks draws
 * them from the same pool. The pool sits in a function static, so it can outlast the scene that
 * holds its stars and is then rebuilt. Background copies work apart from it and switch to another
 * object on a "BackgroundResize" message.
 */
#include "toolkit/puzzles/stars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/preferences.h"
#include "engine/base/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "toolkit/puzzles/tools.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr std::string_view kBackgroundResize = "BackgroundResize";

// The single pool, empty until Init fills it. Code that must not build one, such as
// ReturnToPassive, asks here instead of calling StarsObjectPool::instance().
std::unique_ptr<StarsObjectPool>& Instance() {
    static std::unique_ptr<StarsObjectPool> pool;
    return pool;
}

/// Made ready for a run: one unit in front of `position`, and too small to see until it grows.
Ref<Transform> PrepareStar(Vector3 position) {
    // The reference is empty when the pool has no star left and no template to copy, so callers
    // test it before use.
    const Ref<Transform> star = StarsObjectPool::GetObject();
    if (!star) return star;
    star->SetPosition(position + Vector3(0, 0, -1));
    star->SetLocalScale({0, 0, 1});
    return star;
}

}  // namespace

// A star.

void StarBehaviour::Describe(Type<StarBehaviour>& type) {
    type.Field("scaleTo", &StarBehaviour::scaleTo)
        .Field("rotationSpeed", &StarBehaviour::rotationSpeed)
        .Field("moveSpeed", &StarBehaviour::moveSpeed)
        .Field("delay", &StarBehaviour::delay)
        .Field("moveLength", &StarBehaviour::moveLength);
}

void StarBehaviour::MoveByTrajectory() { Run(Move(), "Move"); }
void StarBehaviour::MoveTo() { Run(AsyncMoveTo(), "MoveTo"); }
void StarBehaviour::SpawnParticles() { spawnRoutine_ = Run(AsyncSpawnParticles(), "Sparks"); }

void StarBehaviour::Spin() {
    const float a = std::abs(delay) < 1e-6f ? Time::Delta() : -delay;
    transform->Rotate(Vector3::Forward(), -a * rotationSpeed);
}

// One progress value feeds both curves, so x and y stay in step along the path. The size grows by
// 5 a second from nothing up to scaleTo: a star with scaleTo 1 is full-grown after 0.2 s. The end
// test follows the placing, so the last frame is still drawn.
Task StarBehaviour::Move() {
    co_await Seconds(delay);
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->SetEnabled(true);
    float p = 0, size = 0;
    for (;;) {
        Spin();
        p += Time::Delta() * moveSpeed;
        transform->SetLocalPosition({xCurve.Evaluate(p), yCurve.Evaluate(p), transform->LocalPosition().z});
        size = std::clamp(size + 5 * Time::Delta(), 0.f, scaleTo);
        transform->SetLocalScale({size, size, 1});
        if (p > moveLength) break;
        co_await EndOfFrame();
    }
    // The sparks stop before the star is parked; otherwise the routine would go on shedding them
    // from a star that waits in the pool.
    spawnRoutine_.Stop();
    StarsObjectPool::ReturnToPassive(transform);
}

// The length of the run is distance over speed, and the lower bounds of 0.001 keep both divisions
// from dividing by zero. The size follows half a sine wave: 100 units at speed 100 take 1 s, with
// full scaleTo at 0.5 s and almost nothing at either end. The z of the star is kept.
Task StarBehaviour::AsyncMoveTo() {
    const Vector3 from = transform->Position();
    const Vector2 offset = moveToPosition - Vector2(from.x, from.y);
    const Vector2 direction = offset.Normalized();
    const float moveTime = std::max(offset.Magnitude() / std::max(moveSpeed, 1e-3f), 1e-3f);
    float t = 0;
    for (;;) {
        Spin();
        const Vector2 step = direction * (Time::Delta() * moveSpeed);
        transform->SetLocalPosition(transform->LocalPosition() + Vector3(step.x, step.y, 0));
        t += Time::Delta();
        const float scale = std::sin(t / moveTime * ::Engine::Math::kPi) * scaleTo;
        transform->SetLocalScale({scale, scale, 1});
        if (t > moveTime) break;
        co_await EndOfFrame();
    }
    StarsObjectPool::ReturnToPassive(transform);
}

// Runs until Move stops it. The wait comes first in the loop, so a `continue` after a failed spark
// still yields and cannot spin without end.
Task StarBehaviour::AsyncSpawnParticles() {
    for (;;) {
        co_await Seconds(0.02);
        const Vector2 direction = Math::RotateV2({0, 1}, Random::Range(0.f, 360.f));
        const Ref<Transform> spark = PrepareStar(transform->Position());
        if (!spark) continue;
        const Ref<StarBehaviour> behaviour = spark->GetComponent<StarBehaviour>();
        if (!behaviour) continue;
        const float own = transform->LocalScale().x;
        behaviour->scaleTo = own;
        behaviour->rotationSpeed = Random::Range(540.f, 1080.f);
        // Sparks slow down with their parent's size: 150 at full size, 75 at half size, and at
        // least 1. The target lies exactly one second of travel away, so AsyncMoveTo runs for
        // about a second whatever the speed.
        behaviour->moveSpeed = std::max(1.f, own * 150 / std::max(scaleTo, 1e-6f));
        const Vector3 at = transform->Position();
        behaviour->moveToPosition = Vector2(at.x, at.y) + direction * behaviour->moveSpeed;
        behaviour->MoveTo();
    }
}

// The pool.

StarsObjectPool& StarsObjectPool::instance() {
    // The parents go with their scene while the static stays, so a pool without them counts as
    // none.
    if (!Instance() || !Instance()->Alive()) Init(kPoolCount, true);
    return *Instance();
}

void StarsObjectPool::Init(int poolCount, bool lightBackground) {
    // The mode is taken once, before the loop, so that the whole build shares one texture set.
    const int mode = GetAndUpdateStarMode();
    auto pool = std::make_unique<StarsObjectPool>();
    pool->example = Resources::LoadTemplate(kStarPath);
    pool->activeParent = SceneObject::Create("Active Stars Parent")->transform;
    const Ref<SceneObject> passive = SceneObject::Create("Passive Stars Parent");
    passive->SetActive(false);
    pool->passiveParent = passive->transform;
    pool->activeObjects.reserve(static_cast<std::size_t>(poolCount));
    pool->passiveObjects.reserve(static_cast<std::size_t>(poolCount));
    // Moving the unique_ptr hands over the pointer and leaves the pool where it is, so this
    // reference stays good.
    StarsObjectPool& made = *pool;
    Instance() = std::move(pool);
    for (int i = 0; i < poolCount; ++i) made.CreateObject(mode, lightBackground);
}

std::vector<int> StarsObjectPool::TextureNumbers(int starMode, bool lightBackground) {
    std::vector<int> numbers;
    // Mode 1 gives 3, 4, 5, and on a light background 9, 10, 11.
    for (int n = 3 * starMode; n < 3 * starMode + 3; ++n) numbers.push_back(n + (lightBackground ? 6 : 0));
    return numbers;
}

void StarsObjectPool::CreateObject(int starMode, bool lightBackground) {
    if (!example || !passiveParent) return;
    const Ref<SceneObject> copy = Instantiate(example, passiveParent);
    if (const Ref<Renderer> renderer = copy->GetComponent<Renderer>()) {
        const std::shared_ptr<Material> shared = renderer->SharedMaterial();
        // The star gets a material of its own, because setting the texture on the shared one would
        // change the other stars too.
        auto material =
            shared ? std::make_shared<Material>(*shared) : Material::Create(ShaderVariables::DefaultShaderName);
        const int number = Random::Range(3 * starMode, 3 * starMode + 3) + (lightBackground ? 6 : 0);
        material->SetMainTexture(Resources::Load<Texture>(std::string(kStarTexturePath) + std::to_string(number)));
        renderer->SetMaterial(std::move(material));
    }
    passiveObjects.push_back(copy->transform);
}

Ref<Transform> StarsObjectPool::GetObject() {
    StarsObjectPool& pool = instance();
    // Stars destroyed elsewhere leave empty references behind; they are dropped first so that the
    // front of the list is a living star.
    std::erase_if(pool.passiveObjects, [](const Ref<Transform>& star) { return !star; });
    // Init has stored the running mode in the preference, so an extra star reads it without
    // advancing it. The pool can thus grow past its first count.
    if (pool.passiveObjects.empty()) pool.CreateObject(Preferences::GetInt(kStarMode, 0), true);
    if (pool.passiveObjects.empty()) return {};
    // Stars are taken from the front and returned to the back, so the one parked longest goes out
    // first.
    const Ref<Transform> star = pool.passiveObjects.front();
    pool.passiveObjects.erase(pool.passiveObjects.begin());
    pool.activeObjects.push_back(star);
    star->SetParent(pool.activeParent);
    return star;
}

void StarsObjectPool::ReturnToPassive(const Ref<Transform>& star) {
    // A star that finishes after its pool has gone is left alone, and no new pool is built for it.
    // Call this once for each GetObject: a second call would list the star twice and hand it to
    // two users.
    if (!star || !Instance() || !Instance()->Alive()) return;
    StarsObjectPool& pool = *Instance();
    star->SetParent(pool.passiveParent);
    std::erase(pool.activeObjects, star);
    pool.passiveObjects.push_back(star);
}

void StarsObjectPool::RestartPool(bool lightBackground) {
    // Init advances the star mode, so a restart also changes the texture set.
    Instance().reset();
    Init(kPoolCount, lightBackground);
}

int StarsObjectPool::GetAndUpdateStarMode() {
    // A missing preference reads as -1, so the sum is 0 and the first mode is 0.
    const int value = Preferences::GetInt(kStarMode, -1);
    const int next = (value + 1) % 2;
    Preferences::SetInt(kStarMode, next);
    return next;
}

// The background copies.

void BackgroundBehaviour::Describe(Type<BackgroundBehaviour>& type) {
    type.Field("TexturedSceneobject", &BackgroundBehaviour::TexturedSceneobject)
        .Field("Concentrik", &BackgroundBehaviour::Concentrik);
}

void BackgroundBehaviour::Start() {
    if (TexturedSceneobject) {
        texturedTransform = TexturedSceneobject->transform;
        if (const Ref<Renderer> renderer = TexturedSceneobject->GetComponent<Renderer>()) {
            texturedObjectMaterial = renderer->OwnMaterial();
        }
    }
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) {
        ownMaterial = renderer->OwnMaterial();
        ownMesh = renderer->OwnMesh();
    }
    resize_ = MessageBus::AddListener(kBackgroundResize, this, &BackgroundBehaviour::UpdateBackground);
}

void BackgroundBehaviour::LateUpdate() {
    // The followed object is tested before the Concentrik exit, so both kinds of copy go when it
    // goes.
    if (!TexturedSceneobject || !texturedTransform) {
        Destroy(sceneObject);
        return;
    }
    if (Concentrik || !ownMaterial || !texturedObjectMaterial) return;
    const float outline = texturedObjectMaterial->GetColor(ShaderVariables::OutlineColor).a;
    const float alpha = texturedObjectMaterial->GetFloat(ShaderVariables::Alpha);
    // There is no partial fade: a piece at alpha 0.9 hides its copy completely.
    const bool shown = ::Engine::Math::Approximately(outline, 1) && ::Engine::Math::Approximately(alpha, 1);
    ownMaterial->SetFloat(ShaderVariables::Alpha, shown ? 1.f : 0.f);
}

void BackgroundBehaviour::UpdateBackground(Ref<SceneObject> oldSceneObject, Ref<SceneObject> newSceneObject) {
    // The message reaches the other copies too; this test lets through the one that follows the
    // replaced object.
    if (!oldSceneObject || !texturedTransform || texturedTransform != oldSceneObject->transform) return;
    if (!newSceneObject) {
        Destroy(sceneObject);
        return;
    }
    // An object without a mesh counts as height 0. A new height of 0 gives mult 1, and an old
    // height of 0 gives mult 0, which skips the resize.
    const auto heightOf = [](const Ref<SceneObject>& object) {
        const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
        return renderer && renderer->mesh ? renderer->mesh->GetBounds().extents.y * 2 : 0.f;
    };
    const float newHeight = heightOf(newSceneObject);
    const float mult = newHeight > 0 ? heightOf(oldSceneObject) / newHeight : 1.f;
    if (mult > 0) {
        transform->SetLocalScale(transform->LocalScale() / mult);
        if (ownMesh) {
            const float centre = (1 - mult) * 0.5f;
            std::vector<Vector2> uv = ownMesh->Uvs();
            for (Vector2& point : uv) point = {centre + point.x * mult, centre + point.y * mult};
            ownMesh->SetUvs(std::move(uv));
        }
    }
    // The copy must switch before the old object is destroyed, or the next LateUpdate would find
    // it gone and destroy the copy.
    TexturedSceneobject = newSceneObject;
    texturedTransform = newSceneObject->transform;
    if (const Ref<Renderer> renderer = newSceneObject->GetComponent<Renderer>()) {
        texturedObjectMaterial = renderer->OwnMaterial();
    }
}

void BackgroundBehaviour::OnDestroyed() {
    // The subscription is bound to this object, so it must not outlive it.
    if (MessageBus::HasListener(kBackgroundResize)) MessageBus::RemoveListener(resize_);
}

}  // namespace Zelk::ToolKit::Puzzles
