/*
 * Drives the boxes game's scene objects: fading backgrounds and boxes, characters taken apart into
 * draggable pieces, highlights, hint positions and camera framing. CharacterBehaviour forwards
 * unpacking to DetailsStoring, which swaps each listed part for a tinted silhouette on the body
 * and a hidden copy, joined by DetailLinkToTargetInfo. DetailBehaviour then computes a piece's
 * flight and follows that link back to its silhouette, while packaging turns the original
 * renderers on again. BoxBehaviour fades materials shared with other renderers, so it has to put
 * their values back when it is destroyed. Absent children, renderers or materials mostly turn a
 * step into a no-op or a fallback value.
 */
#include "games/boxes/behaviours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/settings/qrv_settings.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/tools/bake_and_clone_character.h"
#include "app/world/tools/bounds_tool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"
#include "games/boxes/services.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

std::shared_ptr<Material> SharedMaterialOf(Ref<SceneObject> object) {
    // Accepts null so that the result of Find can be passed straight in; an absent object,
    // renderer or material all come out as null.
    if (!object) return nullptr;
    const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

Ref<SceneObject> Find(Ref<SceneObject> root, std::string_view name) {
    return ToolKit::SceneObjectExtensions::FindChild(root, name);
}

void SetAlphaOfColor(const std::shared_ptr<Material>& material, float alpha) {
    if (!material) return;
    // The colour is read, changed and written back whole, so red, green and blue keep their
    // current values.
    Color color = material->GetColor();
    color.a = alpha;
    material->SetColor(color);
}

}  // namespace

// Letters' transform ----------------------------------------------------------------------------------------------

void TransformReplacerBehaviourBoxes::OnCreated() {
    // Looks for BODY only beneath MESHES_FINAL, so a BODY elsewhere in the object is not picked up
    // by mistake. If either is absent, transformBody keeps its initial value and no shift is
    // measured.
    const Ref<SceneObject> meshes = Find(sceneObject, "MESHES_FINAL");
    const Ref<SceneObject> body = meshes ? Find(meshes, "BODY") : Ref<SceneObject>();
    if (!body) return;
    transformBody = body->transform;
    // Offset from the visual centre of the body to this object's pivot, measured once. With the
    // pivot at x = 10 and the centre at x = 12, the shift is -2.
    shift = transform->Position() - BoundsTool::instance().GetBoundsAll(transformBody).center;
}

// Gives the visual centre of the body by taking the stored shift off the current pivot: with a
// shift of -2, a pivot moved to x = 20 yields 22. Rotating or rescaling the object after creation
// is not reflected, because the shift is not measured again. Without a body the pivot itself is
// returned.
Vector3 TransformReplacerBehaviourBoxes::GetWorldPosition() const {
    return transformBody ? transform->Position() - shift : transform->Position();
}

// Background ------------------------------------------------------------------------------------------------------

void BackgroundBehaviour::Describe(Type<BackgroundBehaviour>& type) {
    type.Field("hideSpeed", &BackgroundBehaviour::hideSpeed);
}

void BackgroundBehaviour::OnCreated() {
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) _mat = renderer->OwnMaterial();
    // Starts the fade-in from whatever alpha the material already has.
    _show = true;
}

float BackgroundBehaviour::currentAlpha() const { return _mat ? _mat->GetColor().a : 0; }

void BackgroundBehaviour::Update() {
    if (!_mat) return;
    // hideSpeed is alpha per second and serves both directions: at 2, a frame of 0.02 s changes
    // alpha by 0.04.
    const float d = hideSpeed * Time::Delta();
    const float alpha = currentAlpha();
    // The limit is tested before the step, so the last step can pass 1 by less than one step (0.98
    // becomes 1.02), after which nothing more is written. The fade-out below ends the same way
    // around 0.
    if (_show && alpha < 1) SetAlphaOfColor(_mat, alpha + d);
    if (!_show && alpha > 0) SetAlphaOfColor(_mat, alpha - d);
}

void BackgroundBehaviourSync::Describe(Type<BackgroundBehaviourSync>& type) {
    type.Field("Target", &BackgroundBehaviourSync::Target).Field("Multiplier", &BackgroundBehaviourSync::Multiplier);
}

void BackgroundBehaviourSync::OnCreated() {
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>()) material = renderer->OwnMaterial();
}

void BackgroundBehaviourSync::Update() {
    // Copies the target's alpha every frame instead of running a fade of its own, so both stay in
    // step when the target changes direction. A target without a material reports 0.
    if (material && Target) material->SetFloat("_Alpha", Target->currentAlpha() * Multiplier);
}

// Sounds ----------------------------------------------------------------------------------------------------------

Ref<SoundBehaviour> SoundBehaviour::Instance() {
    // Created on first use, so no scene has to contain the object. Both components are added
    // before the instance is handed out.
    if (!instance) {
        const Ref<SceneObject> object = SceneObject::Create("Sound");
        instance = object->AddComponent<SoundBehaviour>();
        instance->audioSource = object->AddComponent<AudioSource>();
    }
    return instance;
}

void SoundBehaviour::PlayOneShot(const std::string& soundPath) { PlaySound(Resources::Load<AudioClip>(soundPath)); }

void SoundBehaviour::PlaySound(const std::shared_ptr<AudioClip>& audioClip) {
    // The check has to come before the log line, which reads the clip's name. PlayOneShot relies
    // on it too, as it passes on its load result unchecked.
    if (!audioClip) return;
    Log::Info("play clip: " + audioClip->name);
    SoundController::Instance()->PlaySoundOneShot(audioClip);
}

// Boxes -----------------------------------------------------------------------------------------------------------

void BoxBehaviour::StartHide(Ref<Transform>) {
    matBox = SharedMaterialOf(Find(sceneObject, "Box Material Link"));
    matCap = SharedMaterialOf(Find(sceneObject, "Cap Material Link"));
    matShadow = SharedMaterialOf(Find(sceneObject, "Shadow Material Link"));
    matPattern = SharedMaterialOf(Find(sceneObject, "Pattern Material Link"));
    hideState = true;
    alpha = 1;
    alphaFinished = false;
}

// Searches only the direct children of the given box, not deeper levels. If several children carry
// the name, the last one wins.
void BoxBehaviour::StartHideCapShadow(Ref<Transform> box) {
    if (!box) return;
    for (int i = 0; i < box->ChildCount(); ++i) {
        const Ref<Transform> child = box->GetChild(i);
        if (child->sceneObject->name == "CapShadow Material Link") capShadow = SharedMaterialOf(child->sceneObject);
    }
    hideCapState = true;
}

// Alpha lost in this frame; scaling by the frame time keeps the fade's length independent of the
// frame rate.
float BoxBehaviour::Speed() const { return kFadeSpeed * Time::Delta(); }

void BoxBehaviour::Update() {
    if (hideState) {
        alpha -= Speed();
        // alphaFinished lets one value below zero be written before the writing stops, so the
        // materials do not stay faintly visible. With alpha at 0.02 and a step of 0.05, -0.03 is
        // still written and sets the flag; on the next frame the block is skipped.
        if (!(alpha <= 0 && alphaFinished)) {
            SetAlphaOfColor(matShadow, alpha);
            if (matBox) matBox->SetFloat("_Alpha", alpha);
            SetAlphaOfColor(matPattern, alpha);
            alphaFinished = alpha < 0;
        }
    }
    // The cap shadow's progress is kept in the material itself, not in a field: the value is read
    // back each frame and lowered six times as fast as the box fades.
    if (hideCapState && capShadow && capShadow->GetFloat("_Alpha") > 0) {
        capShadow->SetFloat("_Alpha", capShadow->GetFloat("_Alpha") - 6 * Speed());
    }
}

// Undoes the fade on the shared materials, which outlive this box; otherwise the next object using
// them would start out transparent. The shadow is reset to opaque black as a whole, while the
// pattern gets back only its alpha. Materials that StartHide never found are skipped.
void BoxBehaviour::OnDestroyed() {
    if (matBox) matBox->SetFloat("_Alpha", 1);
    if (matCap) matCap->SetFloat("_Alpha", 1);
    if (matShadow) matShadow->SetColor(Color(0, 0, 0, 1));
    SetAlphaOfColor(matPattern, 1);
}

// Characters ------------------------------------------------------------------------------------------------------

void CharacterPlayerInfo::Describe(Type<CharacterPlayerInfo>& type) {
    type.Field("startPosition", &CharacterPlayerInfo::startPosition)
        .Field("startScale", &CharacterPlayerInfo::startScale)
        .Field("finalPosition", &CharacterPlayerInfo::finalPosition)
        .Field("finalScale", &CharacterPlayerInfo::finalScale)
        .Field("finalAnimation", &CharacterPlayerInfo::finalAnimation);
}

void DetailLinkToTargetInfo::Describe(Type<DetailLinkToTargetInfo>& type) {
    type.Field("target", &DetailLinkToTargetInfo::target);
}

void DetailsStoring::Describe(Type<DetailsStoring>& type) {
    type.Field("body", &DetailsStoring::body)
        .Field("_detaliNames", &DetailsStoring::_detaliNames)
        .Field("_detaliPos", &DetailsStoring::_detaliPos)
        .Field("color", &DetailsStoring::color);
}

// Enlarges the touch area of small parts more than that of large ones. A 100 by 50 part has area
// 5000, so a = 0.5, k = 4.5, and after the 0.7 reduction 3.15. From an area of 40000 upwards a is
// held at 4 and k is 1, leaving the collider at the part's own size.
float DetailsStoring::ColliderFactor(Vector2 size) {
    const float a = std::clamp(size.x * size.y / 10000, 0.f, 4.f);
    float k = 5 - a;
    if (k > 1.05f) k *= 0.7f;
    return k;
}

// Builds a silhouette and a draggable copy for each listed part and hides the original. Each call
// adds a new set without removing an earlier one, so it should run once per character.
void DetailsStoring::UnPack() {
    if (!body) return;
    for (std::size_t i = 0; i < _detaliNames.size(); ++i) {
        const std::string& name = _detaliNames[i];
        const Ref<SceneObject> part = Find(body->sceneObject, name);
        const Ref<MeshRenderer> renderer = part ? part->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        // A listed part that the body lacks, or one that draws nothing, cannot be taken apart: it stays where it is.
        if (!renderer || !renderer->mesh) {
            Log::Warning("The character " + sceneObject->transform->Root()->sceneObject->name +
                         " has no part to take apart named " + name);
            continue;
        }
        part->SetActive(true);
        // The picture must be taken while the part is active and its renderer still enabled, since
        // the camera has to draw it. Only then is the renderer switched off and remembered for
        // EnablePackagedObjects.
        const std::shared_ptr<RenderTexture> texture = rendGOInTex(part->transform);
        renderer->SetEnabled(false);
        _disabledDetails.push_back(renderer);

        // Its silhouette on the body: a picture of the part on a quad, tinted.
        const Bounds local = renderer->mesh->GetBounds();
        const Vector3 c = local.center;
        const Vector3 extent = local.Size();
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        // Moves the quad to where the mesh sits relative to its pivot, converted to texture
        // pixels. A mesh centred at 0.5 with width 2 and a 200 pixel texture gives 0.5 / 2 * 200 =
        // 50, so the quad spans -50 to 150. A flat axis gets 0 to avoid dividing by zero.
        const float cx = extent.x > 0 ? c.x / extent.x * w : 0;
        const float cy = extent.y > 0 ? c.y / extent.y * h : 0;
        const float hw = static_cast<float>(texture->Width() / 2);
        const float hh = static_cast<float>(texture->Height() / 2);
        const auto quad = std::make_shared<Mesh>();
        quad->SetVertices({{cx - hw, cy - hh, 0}, {cx - hw, cy + hh, 0}, {cx + hw, cy + hh, 0}, {cx + hw, cy - hh, 0}});
        quad->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Two triangles sharing the diagonal from corner 0 to corner 2. The vertices and texture
        // coordinates are listed in the same corner order, so changing one list means changing the
        // others.
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        quad->RecalculateBounds();
        const std::shared_ptr<Material> tint = Material::Create("Custom/SiluetteShader");
        tint->SetMainTexture(texture);
        tint->SetTexture("_AlphaMap", texture);
        tint->SetColor(color);
        // Placed beside the part under the same parent with the same local scale and rotation.
        // That fits because the picture was taken with the parent's scale cancelled, so the quad
        // is already in roughly unscaled mesh units.
        const Ref<SceneObject> silhouette = SceneObject::Create(name + "_Copy", part->transform->Parent());
        silhouette->transform->SetPosition(part->transform->Position());
        silhouette->transform->SetLocalScale(part->transform->LocalScale());
        silhouette->transform->SetLocalRotation(part->transform->LocalRotation());
        const Ref<MeshRenderer> shape = silhouette->AddComponent<MeshRenderer>();
        shape->mesh = quad;
        shape->SetMaterial(tint);

        // The copy that the child drags; it shows once its box throws it out. Its shape hangs below it at the part's
        // size, so that the copy itself takes the character's scale.
        const Ref<SceneObject> copy = SceneObject::Create(name, transform);
        // Positions pair with names by index; when the position list is shorter, the copy sits at
        // the holder's origin.
        copy->transform->SetLocalPosition(i < _detaliPos.size() ? _detaliPos[i] : Vector3());
        const Ref<SceneObject> look = SceneObject::Create(name + "_MESH", copy->transform);
        // Divides out the holder's scale so the shape regains the part's world size: a part of
        // scale 2 under a holder of scale 0.5 gets 4. The lower bound keeps a zero holder scale
        // from causing a division by zero.
        const Vector3 size = part->transform->WorldScale() / std::max(transform->WorldScale().x, 1e-4f);
        look->transform->SetLocalScale(size);
        look->transform->SetRotation(silhouette->transform->Rotation());
        const Ref<MeshRenderer> drawn = look->AddComponent<MeshRenderer>();
        drawn->mesh = renderer->mesh;
        for (const std::shared_ptr<Material>& material : renderer->materials) {
            // Each material is cloned, so changing the copy's look leaves the original part alone.
            // Null entries are kept so that the remaining materials stay in their slots.
            drawn->materials.push_back(material ? std::make_shared<Material>(*material) : nullptr);
        }
        // Stays hidden until DetailBehaviour::StartFall enables the renderer it finds among the
        // children.
        drawn->SetEnabled(false);
        const Ref<BoxCollider> collider = copy->AddComponent<BoxCollider>();
        const Bounds bounds = renderer->mesh->GetBounds();
        // The collider sits on the copy, not on the scaled child, so the scale has to be
        // multiplied in by hand here. The sizes below use absolute values because a mirrored part
        // has a negative scale.
        collider->center = Vector3(bounds.center.x * size.x, bounds.center.y * size.y, 0);
        const Vector2 area{bounds.Size().x * std::abs(size.x), bounds.Size().y * std::abs(size.y)};
        const float k = ColliderFactor(area);
        collider->size = {area.x * k, area.y * k, 1};
        // The link by which DetailBehaviour::GetTargetDetail finds the silhouette this piece
        // belongs to.
        copy->AddComponent<DetailLinkToTargetInfo>()->target = silhouette->transform;
        Run(AwaitMover(copy));
    }
}

// Renders one part alone into a new texture with a temporary camera. The part's rotation, scale
// and layer are altered for the shot and put back before returning, so an early exit added in
// between would leave the part changed.
std::shared_ptr<RenderTexture> DetailsStoring::rendGOInTex(Ref<Transform> t) {
    const Vector3 e = t->EulerAngles();
    t->SetLocalRotation(Quaternion::Euler(-e));
    const Vector3 scale = t->LocalScale();
    const Vector3 parent = t->Parent() ? t->Parent()->WorldScale() : Vector3::One();
    // Cancels the parent's scale so that the part is drawn at world scale 1 in x and y: under a
    // parent of scale 2 it gets 0.5. The parent's x and y scale must not be zero. Bounds are read
    // only after this, because they set the texture size.
    t->SetLocalScale({1 / parent.x, 1 / parent.y, 1});
    const Ref<Renderer> renderer = t->GetComponent<Renderer>();
    const Bounds b = renderer ? renderer->WorldBounds() : Bounds({}, {1, 1, 0});
    // At least one unit each way, so the texture has a pixel to draw into and the aspect ratio
    // never divides by zero.
    const float w = std::max(b.Size().x, 1.f);
    const float h = std::max(b.Size().y, 1.f);
    const int layer = t->sceneObject->layer;
    // Moves the part to the layer that is the only one in the camera's culling mask, which keeps
    // the rest of the scene out of the picture.
    t->sceneObject->layer = BakeAndCloneCharacter::kBakingLayer;

    const Ref<SceneObject> eye = SceneObject::Create("PartCamera");
    eye->layer = BakeAndCloneCharacter::kBakingLayer;
    eye->transform->SetPosition(b.center - Vector3(0, 0, 100));
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    // Disabled so that it takes no part in normal drawing; the explicit Render call below takes
    // the single shot.
    camera->SetEnabled(false);
    // Orthographic size is half the visible height, so a part 80 units high needs 40. Together
    // with the aspect ratio this frames the bounds exactly, at about one pixel per unit.
    camera->orthographicSize = h / 2;
    camera->SetAspect(w / h);
    // Fully transparent, so that pixels outside the part carry zero alpha; UnPack also uses this
    // texture as the silhouette's alpha map.
    camera->backgroundColor = Color(0, 0, 0, 0);
    camera->clearMode = ClearMode::SolidColor;
    camera->cullingMask = 1 << BakeAndCloneCharacter::kBakingLayer;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 10000;
    auto texture = std::make_shared<RenderTexture>(static_cast<int>(w), static_cast<int>(h));
    texture->name = t->sceneObject->name + "_tex";
    camera->targetTexture = texture;
    camera->Render();
    camera->targetTexture = nullptr;
    ::Engine::DestroyImmediate(eye);

    t->SetEulerAngles(e);
    t->SetLocalScale(scale);
    t->sceneObject->layer = layer;
    return texture;
}

// Brings the copy 150 units forward along z one second after it was made. The copy may be
// destroyed during the wait, hence the check, and its position is read afterwards so that any move
// made meanwhile is kept.
Task DetailsStoring::AwaitMover(Ref<SceneObject> copy) {
    co_await Seconds(1);
    if (!copy) co_return;
    const Vector3 at = copy->transform->Position();
    copy->transform->SetPosition({at.x, at.y, at.z - 150});
}

// Shows the original parts again. Silhouettes and copies are not removed here, and parts destroyed
// since unpacking are skipped.
void DetailsStoring::EnablePackagedObjects() {
    for (const Ref<Renderer>& renderer : _disabledDetails) {
        if (renderer) renderer->SetEnabled(true);
    }
}

void DetailBehaviour::OnCreated() {
    _currentScale = {};
    // Zero scale keeps the piece out of sight until its fall begins.
    transform->SetLocalScale({});
}

// The object's current position becomes the landing point, so it must already stand at its resting
// place when this is called. Scale starts at 0.2 and grows towards endScale.
void DetailBehaviour::StartFall(Vector3 start, Vector3 endScale) {
    _targetPosition = transform->Position();
    _startPos = start;
    _targetScale = endScale;
    _currentPosition = start;
    _currentScale = Vector3::One() * 0.2f;
    _active = true;
    if (const Ref<MeshRenderer> renderer = GetComponentInChildren<MeshRenderer>(true)) renderer->SetEnabled(true);
}

// Advances the flight by one step and leaves the results in _currentPosition and _currentScale;
// the transform is not written here. The step is added per frame, not per second, so a speed of
// 0.05 takes about 20 frames.
void DetailBehaviour::Update() {
    if (!_active) return;
    if (t >= 1) {
        _currentPosition = _targetPosition;
        _active = false;
        return;
    }
    const float u = 1 - t;
    // Both control points of this cubic Bezier curve are the end points moved by _shiftCurve,
    // which bends the path into an arc. Halfway, the weights 1/8, 3/8, 3/8 and 1/8 put the piece
    // at the midpoint plus 0.75 of _shiftCurve.
    const Vector3 p1 = _startPos + _shiftCurve;
    const Vector3 p2 = _targetPosition + _shiftCurve;
    _currentPosition =
        _startPos * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + _targetPosition * (t * t * t);
    // Blends from 0.2 to the target scale: for a target of 1, halfway gives 0.2 + 0.8 * 0.5 = 0.6.
    _currentScale = Vector3::One() * 0.2f + (_targetScale - Vector3::One() * 0.2f) * std::clamp(t, 0.f, 1.f);
    t += speed;
}

Ref<SceneObject> DetailBehaviour::GetTargetDetail() {
    const Ref<DetailLinkToTargetInfo> link = GetComponent<DetailLinkToTargetInfo>();
    return link && link->target ? link->target->sceneObject : Ref<SceneObject>();
}

void CharacterBehaviour::OnCreated() {
    if (transform->ChildCount() > 0) {
        const Ref<SceneObject> first = transform->GetChild(0)->sceneObject;
        if (const Ref<BoxCollider> collider = first->GetComponent<BoxCollider>()) ::Engine::Destroy(collider);
        DisableChildsByList().DisableChilds(first);
    }
    _playerInfo = GetComponent<CharacterPlayerInfo>();
    // Inactive children are searched as well, since some may just have been switched off above.
    _detailsStoring = GetComponentInChildren<DetailsStoring>(true);
}

Vector3 CharacterBehaviour::GetStartPosition() { return _playerInfo ? _playerInfo->startPosition : Vector3(); }

Vector3 CharacterBehaviour::GetStartScale() {
    return _playerInfo ? Vector3(_playerInfo->startScale.x, _playerInfo->startScale.y, 1) : Vector3::One();
}

Vector3 CharacterBehaviour::GetFinalPosition() { return _playerInfo ? _playerInfo->finalPosition : Vector3(); }

Vector3 CharacterBehaviour::GetFinalScale() {
    // Enlarges the configured scale by a fifth, so 0.5 becomes 0.6, with z fixed at 1.2. Without
    // player info the result is a default vector, unlike GetStartScale, which falls back to one.
    return _playerInfo ? Vector3(1.2f * _playerInfo->finalScale.x, 1.2f * _playerInfo->finalScale.y, 1.2f) : Vector3();
}

void CharacterBehaviour::UnpackCharacter() {
    if (_detailsStoring) _detailsStoring->UnPack();
}

void CharacterBehaviour::PackageCharacter() {
    if (_detailsStoring) _detailsStoring->EnablePackagedObjects();
}

Ref<Transform> CharacterBehaviour::DetailsContainer() {
    return _detailsStoring ? _detailsStoring->transform : Ref<Transform>();
}

// A group is a direct child of the details holder. UnPack parents its copies to that same holder,
// so the count is higher after unpacking than before.
int CharacterBehaviour::GroupsCount() { return _detailsStoring ? _detailsStoring->transform->ChildCount() : 0; }

std::vector<Ref<SceneObject>> CharacterBehaviour::GetDetailsByGroup(int group) {
    std::vector<Ref<SceneObject>> details;
    // An index out of range gives an empty list, so callers need not check it against GroupsCount
    // first.
    if (!_detailsStoring || group < 0 || group >= GroupsCount()) return details;
    const Ref<Transform> holder = _detailsStoring->transform->GetChild(group);
    for (int i = 0; i < holder->ChildCount(); ++i) details.push_back(holder->GetChild(i)->sceneObject);
    return details;
}

std::string CharacterBehaviour::GetFinalAnimName() {
    return _playerInfo && _playerInfo->finalAnimation ? _playerInfo->finalAnimation->name : std::string();
}

void CharacterBehaviour::StartFinalAnimation(float timeout) { Run(StartAnimationWithTimeout(timeout)); }

Task CharacterBehaviour::StartAnimationWithTimeout(float timeout) {
    if (timeout > 0) {
        co_await Seconds(timeout);
    } else {
        // Even with no timeout the start is put off by a frame, so the player never becomes active
        // inside the caller's own call.
        co_await NextFrame();
    }
    using Player = Modules::ToolKit::Scenario::ScenarioPlayer;
    if (const Ref<Player> player = GetComponentInChildren<Player>(true)) player->sceneObject->SetActive(true);
}

// Highlights ------------------------------------------------------------------------------------------------------

void HighlightingBehaviour::OnCreated() {
    Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    // Falls back to the first child when the object itself draws nothing.
    if (!renderer && transform->ChildCount() > 0) renderer = transform->GetChild(0)->GetComponent<MeshRenderer>();
    if (!renderer) return;
    material = renderer->OwnMaterial();
    // Remembered as the colour to fade from and the one StopHighlight restores.
    if (material) mainColor = material->GetColor();
}

Color HighlightingBehaviour::CurrentColor() const { return material ? material->GetColor() : mainColor; }

// Restarts from the fade-in, with the pulse clock at zero; calling it during a highlight begins
// again from the main colour.
void HighlightingBehaviour::StartHighlight() {
    active = true;
    time = 0;
    enterInHighlighting = 0;
}

void HighlightingBehaviour::StopHighlight() {
    active = false;
    if (material) material->SetColor(mainColor);
}

void HighlightingBehaviour::Update() {
    if (!active || !material) return;
    // Fades from the main colour to light green in about 20 frames. The pulse clock stands still
    // meanwhile, so the pulse starts at light green without a jump.
    if (enterInHighlighting < 1) {
        material->SetColor(Color::Lerp(mainColor, lightGreen, enterInHighlighting));
        enterInHighlighting += 0.05f;
        return;
    }
    // The absolute sine repeats every 1.3 seconds: light green at 0, dark green at 0.65 s and
    // light green again at 1.3 s.
    const float share = std::abs(std::sin(time * std::numbers::pi_v<float> / 1.3f));
    material->SetColor(Color::Lerp(lightGreen, darkGreen, share));
    time += Time::Delta();
}

// Peeking letters -------------------------------------------------------------------------------------------------

void HideAndSeekCharacter::Describe(Type<HideAndSeekCharacter>& type) {
    type.Field("shiftByAnimation", &HideAndSeekCharacter::shiftByAnimation);
}

void HideAndSeekCharacter::OnCreated() {
    boxCollider = GetComponent<BoxCollider>();
    if (boxCollider) savedBoxColliderPosition = boxCollider->center;
}

// Shifts the collider by shiftByAnimation: type 0 lowers y, 1 lowers x, -1 raises x, and other
// values do nothing. The shift applies to the current centre, so two calls without EndActivity
// between them add up.
void HideAndSeekCharacter::BeginActivity(int type) {
    // Fetches the collider and its rest position if that has not happened yet, so the saved centre
    // is taken before the first shift.
    if (!boxCollider) OnCreated();
    if (!boxCollider) return;
    if (type == 0) boxCollider->center.y -= shiftByAnimation;
    if (type == 1) boxCollider->center.x -= shiftByAnimation;
    if (type == -1) boxCollider->center.x += shiftByAnimation;
}

void HideAndSeekCharacter::EndActivity() {
    if (!boxCollider) OnCreated();
    if (boxCollider) boxCollider->center = savedBoxColliderPosition;
}

// The hint hand's letters and silhouettes ---------------------------------------------------------------------------

Ref<Transform> HandHelperMember::GetTransform() {
    return transform->ChildCount() > 0 ? transform->GetChild(0) : transform;
}

// Offset from the visual centre of the body to its pivot, in x and y only. A pivot at x = 5 with
// its centre at x = 8 gives -3, so adding the shift to a desired centre tells where the pivot must
// go. It is measured on the first call and then reused, so later changes of shape or scale do not
// show.
Vector3 HandHelperMember::GetShiftToCenter() {
    if (!shift_) {
        const Ref<Transform> body = FindBody();
        const Vector3 b = body->Position();
        const Vector3 m = BoundsTool::instance().GetBoundsAllByMatrix(body).center;
        shift_ = Vector3(b.x - m.x, b.y - m.y, 0);
    }
    return *shift_;
}

Ref<Transform> HandHelperMember::FindBody() {
    const Ref<SceneObject> meshes = Find(GetTransform()->sceneObject, "MESHES_FINAL");
    const Ref<SceneObject> body = meshes ? Find(meshes, "BODY") : Ref<SceneObject>();
    // Without the named meshes the whole letter serves as the body, so callers always get a
    // transform to measure.
    return body ? body->transform : GetTransform();
}

// Cameras ---------------------------------------------------------------------------------------------------------

float CameraResizer::Factor(float aspect, bool phonics) {
    const float r = 2.1f - aspect;
    return phonics ? 0.5f * std::clamp(r, 0.f, 0.55f) : 0.65f * std::clamp(r, 0.f, 1.f);
}

void CameraResizer::OnCreated() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const float f = Factor(camera->Aspect(), QrvSettings::ReadingMode() == WordsReadingMode::Phonics);
    // Multiplies the main camera's current size, so a second resizer on the same camera would
    // enlarge it again. With f = 0.2, a size of 100 becomes 120 and the camera rises by 2.
    camera->orthographicSize *= 1 + f;
    const Vector3 at = camera->transform->Position();
    camera->transform->SetPosition({at.x, at.y + 10 * f, at.z});
}

void CameraActiveResizer::Describe(Type<CameraActiveResizer>& type) {
    type.Field("targetPosition", &CameraActiveResizer::targetPosition)
        .Field("targetOrthograficSize", &CameraActiveResizer::targetOrthograficSize)
        .Field("resizeDuration", &CameraActiveResizer::resizeDuration)
        .Field("scaleEasingType", &CameraActiveResizer::scaleEasingType)
        .Field("moveEasingType", &CameraActiveResizer::moveEasingType);
}

void CameraActiveResizer::OnEnabled() {
    // Both name tests must match for the camera to be left alone; the same object in another scene
    // still moves it.
    if (Scenes::Active().name.find("HnS") != std::string::npos && sceneObject->name.find("FAN") != std::string::npos) {
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // Size and position run for the same duration and so end together, though each has its own
    // easing. Enabling the object again starts both from wherever the camera is then.
    Tweens::OrthographicSize(camera, targetOrthograficSize, resizeDuration).SetEase(scaleEasingType);
    Tweens::Move(camera->transform, targetPosition, resizeDuration).SetEase(moveEasingType);
}

void PreparerTest::Describe(Type<PreparerTest>& type) {
    type.Field("test", &PreparerTest::test)
        .Field("color", &PreparerTest::color)
        .Field("letters", &PreparerTest::letters);
}

void PreparerTest::Start() {
    // The number is clamped before the cast, so 7 becomes 5 and -1 becomes 0. Nothing happens when
    // no test object is set.
    if (test) BoxesAssetsPreparer().PrepareAsset(test, static_cast<BoxesMarker>(std::clamp(color, 0, 5)), letters);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
