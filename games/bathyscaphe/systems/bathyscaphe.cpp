/*
 * Sets up the bathyscaphe's entity, fits its body to the letters and the camera to the body, then
 * steers and animates it frame by frame. Steering moves the world past the bathyscaphe rather than
 * the bathyscaphe itself. Input and tilt systems write a wanted direction and speed, easing
 * systems bring the current ones closer, and the movement, leg and bubble systems read the result.
 * The systems meet through components on the bathyscaphe's entity, where MoveVector, MoveDown,
 * PositionTarget and MoveStop decide who steers. FeatureBathyscaphe sets the order that the setup
 * steps and one-shot requests rely on.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/base/math/scalar.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"
#include "games/bathyscaphe/systems/systems.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

// The trailing slash lets part names be appended directly to this path.
constexpr const char* kLow = "BATHYSCAPHE_CONTROL/BATHYSCAPHE/BATHYSCAPHE_LOW/";
constexpr const char* kFacePath = "BATHYSCAPHE_CONTROL/BATHYSCAPHE/BATHYSCAPHE_LOW/HEAD_CONTROL/HEAD/FACE_CONTROL";
constexpr const char* kBubblesPath = "BATHYSCAPHE_CONTROL/BUBBLES";
constexpr float kLetterSpacing = 40;
// A fixed world height for the letter places, so they don't follow the tile's own y.
constexpr float kSlotHeight = -130;
constexpr float kTapSeconds = 0.5f;
// World distance from the bathyscaphe within which a held finger asks for no more than the minimum
// speed.
constexpr float kNearFinger = 200;
constexpr float kArrival = 100;
// Applied once per frame in EyesSystem::Step, so moving the eyes straight from the centre to a
// unit direction takes 25 frames (1 / 0.04).
constexpr float kEyeStep = 0.04f;
constexpr float kBoxTopMargin = 50;

// A null root gives a null result, so callers need just one check for both a missing object and a
// missing child.
Ref<Transform> Below(const Ref<SceneObject>& root, const std::string& path) {
    return root ? root->transform->Find(path) : Ref<Transform>();
}

// Measures world bounds, so the scale of the object and its parents is included. A missing object
// or renderer gives 0, which callers must rule out before dividing by it.
float RenderedWidth(const Ref<Transform>& object) {
    const Ref<Renderer> renderer = object ? object->sceneObject->GetComponent<Renderer>() : Ref<Renderer>();
    return renderer ? renderer->WorldBounds().Size().x : 0;
}

// Making the bathyscaphe.

class InitializePlayerSystem final : public IInitializeSystem {
public:
    InitializePlayerSystem(BathyscapheGameContext& context, Ref<SceneObject> bathyscaphe)
        : context_(context), bathyscaphe_(std::move(bathyscaphe)), camera_(Camera::Main()) {}

    // NeedMoveDown is set at once, so StartMoveDown puts the new entity into its drifting state on
    // its first run. The speed starts at 0 with 900 wanted, which makes the start an easing rather
    // than a jump.
    void Initialize() override {
        const Vector2 middle = ViewCentre();
        Entity* entity = context_.CreateEntity();
        entity->isBathyscaphe(true);
        entity->isNeedMoveDown(true);
        entity->AddRatioSpeed(1);
        entity->AddSpeedBathyscaphe(0);
        entity->AddMinimumSpeed(320);
        entity->AddMaximumSpeed(900);
        entity->AddNeedSpeed(900);
        entity->AddSpeedRotationBathyscaphe(0.025f);
        // Directions here have their y reversed: -1 means up on the screen. MoveUpSystem adds y to
        // the movables, so (0, -1) sends the world down past the bathyscaphe. Code that sets or
        // reads a direction has to keep to this sign.
        entity->AddVectorDirection({0, -1});
        entity->AddVectorDirectionNeed({0, -1});
        entity->AddPosition(middle);
        entity->AddTransformObject(bathyscaphe_ ? bathyscaphe_->transform : Ref<Transform>());
        entity->AddMiddlePartWidth(0);
        entity->AddTimeSecondsIdleAnimationEyes(0);
        // Seconds of drifting between two idle eye animations. StartMoveDown sets the running time
        // to 2.5 seconds short of this, so the first one comes early.
        entity->AddMaxTimeSecondsIdleAnimationEyes(17);

        // A separate entity keeps the starting point, apart from the bathyscaphe's own position
        // component.
        Entity* restart = context_.CreateEntity();
        restart->isRestartPosition(true);
        restart->AddPosition(middle);
    }

private:
    BathyscapheGameContext& context_;
    Ref<SceneObject> bathyscaphe_;
    Ref<Camera> camera_;
};

/// Stretches the middle of the body to the syllable's letters and lays out a place for each.
class SetSizeBathyscapheSystem final : public IInitializeSystem {
public:
    explicit SetSizeBathyscapheSystem(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(M::Bathyscaphe)), letters_(context.GetGroup(M::Letter)) {}

    // Needs the letter entities and the bathyscaphe's entity to exist already. The order of the
    // letter group decides which place gets which width, and CreateSilhouetteSystem numbers the
    // letters from the same group.
    void Initialize() override {
        std::vector<float> widths;
        for (const Entity* letter : letters_.GetEntities()) {
            const Ref<Transform>& object = letter->transformObject().value;
            const Ref<BoxCollider> box = object ? object->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>();
            const float size = box ? box->size.x : 0;
            // Counts a letter of local scale 0.65 at the width it would have at 0.4, the scale
            // CreateSilhouetteSystem gives its copies. A collider 130 wide at scale 0.65 gives 130
            // * 0.65 * 0.4 / 0.65 = 52.
            widths.push_back(size * object->LocalScale().x * 0.4f / 0.65f);
        }
        float need = 0;
        for (const float width : widths) need += width;
        // The count becomes an int before 1 is taken away, since an unsigned 0 - 1 would wrap to a
        // huge number. Three letters of width 100 need 300 + 2 * 40 = 380; no letters need 0.
        need += letterSpacing * static_cast<float>(std::max<int>(0, static_cast<int>(widths.size()) - 1));

        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const Ref<SceneObject> root = bathyscaphe->transformObject().value->sceneObject;
            const std::string low = kLow;
            const Ref<Transform> tile = Below(root, low + "BODY_CONTROL/TILE_PART");
            if (!tile) continue;
            // The hand named right goes with the left part and the hand named left with the right
            // part. Each hand's IK object is listed too, as it lies outside the body's branch and
            // has to be shifted by the same amount.
            const std::array<Ref<Transform>, 3> left{Below(root, low + "BODY_CONTROL/LEFT_PART"),
                                                     Below(root, low + "HAND_RIGHT_CONTROL"),
                                                     Below(root, "BATHYSCAPHE_CONTROL/HAND_RIGHT_IK")};
            const std::array<Ref<Transform>, 3> right{Below(root, low + "BODY_CONTROL/RIGHT_PART"),
                                                      Below(root, low + "HAND_LEFT_CONTROL"),
                                                      Below(root, "BATHYSCAPHE_CONTROL/HAND_LEFT_IK")};
            const float a = RenderedWidth(tile);
            const float s = root->transform->LocalScale().x;
            float middle = 0;
            // The tile is stretched or left alone, depending on whether the letters outgrow it.
            // The measured width includes the root's scale, and a / s takes that scale out again:
            // with a = 200 and s = 0.5, the letters must need at least 400. The test a > 0 also
            // guards the divisions by a below.
            if (a > 0 && need >= a / s) {
                const Vector3 scale = tile->LocalScale();
                // The factor replaces the x scale instead of multiplying it, so it counts on a
                // tile whose x scale starts at 1. The width is then measured afresh, because the
                // places are laid out over the stretched tile.
                tile->SetLocalScale({need / a, scale.y, scale.z});
                middle = RenderedWidth(tile);
                // The tile is taken to grow evenly from its centre, so each side moves by half the
                // growth. Going from 200 to 380 shifts the left parts by -90 and the right parts
                // by +90.
                const float shift = (need - a) * 0.5f;
                for (const Ref<Transform>& part : left) {
                    if (part) part->SetPosition(part->Position() - Vector3{shift, 0, 0});
                }
                for (const Ref<Transform>& part : right) {
                    if (part) part->SetPosition(part->Position() + Vector3{shift, 0, 0});
                }
            }
            const Vector3 at = tile->Position();
            float sum = 0;
            for (std::size_t index = 0; index < widths.size(); ++index) {
                const Ref<SceneObject> place = SceneObject::Create(fmt::format("NewPositionLetter{}", index + 1));
                // Parented first and positioned afterwards in world space, so the tile's stretched
                // scale doesn't distort the spacing.
                place->transform->SetParent(tile, true);
                // Starts at the tile's left edge, passes the letters already placed with their
                // gaps, then adds half of this letter to reach its centre. With three letters of
                // 100 and a middle of 380, the offsets from the tile's centre are -190 + 0 + 50 =
                // -140, then -190 + 140 + 50 = 0, then -190 + 280 + 50 = 140.
                place->transform->SetPosition({at.x - middle * 0.5f + sum + widths[index] * 0.5f, kSlotHeight, at.z});
                sum += widths[index] + letterSpacing;
            }
            bathyscaphe->middlePartWidth().value = middle;
            sizeBathyscaphe = a;
        }
    }

    /// World units between letters.
    float letterSpacing = kLetterSpacing;
    /// The tile's width as the fitting measured it.
    float sizeBathyscaphe = 0;

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> letters_;
};

// Turns the children of a given object into slot entities whose ID is the child's index.
// CreateSilhouetteSystem looks slots up by that ID, so the order of the children must match the
// order of the letters.
class InitializePositionLettersSystem final : public IInitializeSystem {
public:
    InitializePositionLettersSystem(BathyscapheGameContext& context, Ref<SceneObject> parent)
        : context_(context), parent_(std::move(parent)) {}

    void Initialize() override {
        if (!parent_) return;
        // The children are read when this runs, not at construction, so places that
        // SetSizeBathyscapheSystem has just added under this parent are included.
        const auto children = parent_->transform->Children();
        for (std::size_t index = 0; index < children.size(); ++index) {
            Entity* slot = context_.CreateEntity();
            slot->AddIDPositionLetter(static_cast<int>(index));
            slot->AddTransformObject(children[index]);
        }
    }

private:
    BathyscapheGameContext& context_;
    Ref<SceneObject> parent_;
};

/// Zooms the camera so that the bathyscaphe's box fills half the screen's height.
class InitializeSizeCamera final : public IInitializeSystem {
public:
    explicit InitializeSizeCamera(BathyscapheGameContext& context)
        : camera_(Camera::Main()),
          cameras_(context.GetGroup(M::Camera)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Initialize() override {
        if (!camera_) return;
        for (Entity* camera : cameras_.GetEntities()) {
            for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                const Ref<Transform>& object = bathyscaphe->transformObject().value;
                const Ref<BoxCollider2D> box = object->sceneObject->GetComponent<BoxCollider2D>();
                if (!box) continue;
                // Box height in pixels at the present zoom. It is needed before the zoom changes,
                // as the correction is the ratio between this and the wanted height.
                const float before = BoxScreenHeight(object, *box);
                // A larger orthographic size shows things smaller, so the size is multiplied by
                // actual over wanted height. A box 270 pixels high on a 1080 pixel screen gives
                // 270 / 540 = 0.5; halving the size doubles the box to 540. A height of 0 leaves
                // the zoom alone, because a size of 0 would show nothing.
                if (before > 0)
                    camera_->orthographicSize *= before / (coefSizeBathyscaphe * static_cast<float>(Screen::Height()));
                const float after = BoxScreenHeight(object, *box);
                const Vector2 at = bathyscaphe->position().value;
                const float z = camera_->transform->Position().z;
                // First centres the camera on the box, since the screen-to-world conversion that
                // follows depends on where the camera stands.
                camera_->transform->SetPosition({at.x, at.y + box->offset.y, z});
                // Finds the point that must become the view's centre for the box to sit 50 pixels
                // below the top edge. With a screen of 1080 and a box of 540 this is 270 + 50 =
                // 320 pixels up, 220 below the middle. Moving the camera there raises the box's
                // centre from 540 to 760 and its top to 1030.
                const Vector2 place = ScreenToWorld({Screen::Size().x * 0.5f, after * 0.5f + kBoxTopMargin});
                camera_->transform->SetPosition({place.x, place.y, z});
                // Stored after the zoom is settled, so the start value and the world size of the
                // screen both belong to the fitted view.
                camera->ReplaceCameraZoomStart(camera_->orthographicSize);
                camera->sizeScreenWorld().value = ScreenToWorld(Screen::Size()) - ScreenToWorld(Vector2::Zero());
                // The box serves here as a measure of the body and is switched off once the
                // fitting is done.
                box->SetEnabled(false);
            }
        }
    }

private:
    // Projects the lower and upper corners and returns the difference in pixels. The box's offset
    // can be left out, because under an orthographic camera it moves both corners equally. Using
    // the local scale assumes that no parent adds a scale of its own.
    float BoxScreenHeight(const Ref<Transform>& object, const BoxCollider2D& box) const {
        const Vector3 at = object->Position();
        const Vector3 scale = object->LocalScale();
        const float w = box.size.x * scale.x;
        const float v = box.size.y * scale.y;
        const Vector3 low = camera_->WorldToScreenPoint({at.x - w / 2, at.y - v / 2, 0});
        const Vector3 high = camera_->WorldToScreenPoint({at.x + w / 2, at.y + v / 2, 0});
        return high.y - low.y;
    }

    Ref<Camera> camera_;
    Group<Entity> cameras_;
    Group<Entity> bathyscaphes_;

public:
    /// The share of the screen's height that the bathyscaphe's box is to fill.
    float coefSizeBathyscaphe = 0.5f;
};

/// A silhouette of each letter in its slot on the body.
class CreateSilhouetteSystem final : public IInitializeSystem {
public:
    CreateSilhouetteSystem(BathyscapheGameContext& context, std::shared_ptr<Material> material)
        : context_(context), material_(std::move(material)), letters_(context.GetGroup(M::Letter)) {}

    // Expects the slots to exist already, since each letter's number is looked up as a slot ID. A
    // letter without a slot or a silhouette prefab is passed over.
    void Initialize() override {
        int number = 0;
        for (const Entity* letter : letters_.GetEntities()) {
            std::string name = letter->transformObject().value->sceneObject->name;
            // Reduces the object's name to the asset's name: "Live_a(Clone)" becomes "a" and then
            // "A". The search repeats until no occurrence is left, so a clone of a clone also
            // comes out right.
            for (const std::string_view drop : {"Live_", "(Clone)"}) {
                for (std::size_t at = name.find(drop); at != std::string::npos; at = name.find(drop))
                    name.erase(at, drop.size());
            }
            name = Text::ToUpper(name);
            const Ref<SceneObject> original = App::Assets().Get<SceneObject>(BundleName::PrefabLetterSilhouettes, name);
            const Entity* slot = context_.GetEntityWithIDPositionLetter(number);
            if (original && slot) {
                const Ref<Transform>& place = slot->transformObject().value;
                const Vector3 p = place->Position();
                const Ref<SceneObject> copy =
                    Instantiate(original, Vector3{p.x, p.y + 155, p.z - 3}, place->Rotation());
                // The scale is set before the copy gets its parent, and the parent is set with the
                // world pose kept, so 0.4 holds in world terms even under a stretched tile.
                copy->transform->SetLocalScale({0.4f, 0.4f, 0.01f});
                copy->transform->SetParent(place, true);
                // The material goes on the first child if there is one and otherwise on the copy
                // itself. Without a material the prefab keeps its own.
                const Ref<Transform> shape =
                    copy->transform->ChildCount() > 0 ? copy->transform->GetChild(0) : copy->transform;
                if (const Ref<Renderer> renderer = shape->sceneObject->GetComponent<Renderer>(); renderer && material_)
                    renderer->SetMaterial(material_);
                Entity* silhouette = context_.CreateEntity();
                silhouette->AddTransformObject(copy->transform);
                silhouette->AddPosition(copy->transform->Position().XY());
                silhouette->AddIDSilhouette(number);
                silhouette->isSilhouette(true);
                silhouette->isNotNeedSyncPositionAndTransform(true);
            }
            // Counts skipped letters too; otherwise one missing prefab would push the later
            // silhouettes into the wrong slots.
            ++number;
        }
    }

private:
    BathyscapheGameContext& context_;
    std::shared_ptr<Material> material_;
    Group<Entity> letters_;
};

// Steering, every frame.

class SpeedRatioBathyscapheSystem final : public IExecuteSystem {
public:
    explicit SpeedRatioBathyscapheSystem(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          accelerometers_(context.GetGroup(AllOf(M::Acceleration).NoneOf(M::BlockedAcceleration))) {}

    // Maps the y tilt linearly from 0..0.3 to a ratio of 1..0.2, with tilts outside the range
    // clamped. A tilt of 0.15 gives 1 - 0.8 / 0.3 * 0.15 = 0.6. While acceleration is blocked or
    // absent, the last ratio stays in place.
    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (const Entity* accelerometer : accelerometers_.GetEntities()) {
                const float t = std::clamp(accelerometer->accelerationDeltaNowPosition().value.y, x1_, x2_);
                bathyscaphe->ratioSpeed().value = y1_ + (y2_ - y1_) / (x2_ - x1_) * (t - x1_);
            }
        }
    }

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> accelerometers_;
    float x1_ = 0, x2_ = 0.3f, y1_ = 1, y2_ = 0.2f;
};

// Eases the current speed towards the wanted one by 5% of the gap per frame. From 0 towards 900 it
// goes to 45, then 87.75, and so on. Other systems therefore write needSpeed and leave the current
// speed to this one.
struct SpeedBathyscapheSystem final : GroupSystem<Entity> {
    explicit SpeedBathyscapheSystem(BathyscapheGameContext& context) : GroupSystem(context, M::Bathyscaphe) {}

    void Process(Entity* bathyscaphe) override {
        float& speed = bathyscaphe->speedBathyscaphe().value;
        speed += (bathyscaphe->needSpeed().value - speed) * accelerationSpeed;
    }

    float accelerationSpeed = 0.05f;
};

// While a press lasts, steers towards the finger and takes over from both the drift and an earlier
// tap's target. Clearing MoveDown silences the drift systems, which would otherwise overwrite the
// direction set here.
class BathyscapheReactionToMouseDown final : public IExecuteSystem {
public:
    explicit BathyscapheReactionToMouseDown(BathyscapheGameContext& context)
        : context_(context),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          pointers_(context.GetGroup(M::MouseLeftDown)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (const Entity* pointer : pointers_.GetEntities()) {
                bathyscaphe->isMoveVector(true);
                bathyscaphe->isMoveDown(false);
                if (bathyscaphe->hasPositionTarget()) bathyscaphe->RemovePositionTarget();
                const Vector2 finger = pointer->mousePosition().value;
                const Vector2 n = (finger - bathyscaphe->transformObject().value->Position().XY()).Normalized();
                // The y is turned round to match the direction convention. A finger straight above
                // gives n = (0, 1) and a wanted direction of (0, -1).
                bathyscaphe->ReplaceVectorDirectionNeed({n.x, -n.y});
                // The trigger fires when the look point first appears and not again while it
                // stays, so holding the finger doesn't restart the animation each frame.
                // StartMoveDown and EyesMoveTargetBathyscaphe remove the point, which arms it
                // again.
                if (!bathyscaphe->hasLookAtPoint()) {
                    bathyscaphe->AddLookAtPoint(finger);
                    TriggerBathyscaphe(context_, "EYES_DIRECTION");
                }
                bathyscaphe->ReplaceLookAtPoint(finger);
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
    Group<Entity> pointers_;
};

// Tells a tap from a hold by the time since the press. A hold ends in drifting; a tap makes the
// touched point a target to travel to and signals the tentacles.
class BathyscapheReactionToMouseUp final : public IExecuteSystem {
public:
    explicit BathyscapheReactionToMouseUp(BathyscapheGameContext& context)
        : context_(context),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          pointers_(context.GetGroup(M::MouseLeftUp)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (Entity* pointer : pointers_.GetEntities()) {
                // A pointer without a recorded start counts as held for 0 seconds and is handled
                // as a tap. The start is removed after reading, so it can't leak into the next
                // press.
                const double held = pointer->hasBeginningOfTime() ? Now() - pointer->beginningOfTime().dateTime : 0;
                if (pointer->hasBeginningOfTime()) pointer->RemoveBeginningOfTime();
                // The small margin keeps a press of half a second a tap in spite of rounding in
                // the time difference.
                if (held > kTapSeconds + 1e-4) {
                    bathyscaphe->isMoveVector(false);
                    // A request rather than a direct switch: StartMoveDown does the whole change
                    // of state, including the removal of the look point.
                    bathyscaphe->isNeedMoveDown(true);
                    TriggerBathyscaphe(context_, "EYES_STOP");
                } else {
                    // A journey already marked as a move to a target keeps its goal, and the tap
                    // doesn't redirect it.
                    if (!bathyscaphe->isBathyscapheMoveToTarget())
                        bathyscaphe->ReplacePositionTarget(pointer->mousePosition().value);
                    bathyscaphe->isMoveVector(false);
                    bathyscaphe->isTentacleDoubleClick(true);
                    // This value lasts through the journey: the press cleared MoveDown and the
                    // line above cleared MoveVector, so neither SpeedMoveDown nor SpeedMoveVector
                    // overwrites it.
                    bathyscaphe->needSpeed().value = bathyscaphe->maximumSpeed().value;
                }
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
    Group<Entity> pointers_;
};

// Makes the bathyscaphe seem to travel by moving the movable entities the other way.
class MoveUpSystem final : public IExecuteSystem {
public:
    explicit MoveUpSystem(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          movables_(context.GetGroup(AllOf(M::Movable, M::Position))) {}

    void Execute() override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const Vector2 direction = bathyscaphe->vectorDirection().value;
            const float speed = bathyscaphe->speedBathyscaphe().value * Time::Delta();
            for (Entity* entity : movables_.GetEntities()) {
                // An entity's own ratio lets it pass more slowly or quickly than the rest; without
                // one it moves at full speed. At speed 900 and a frame of 0.02 s the step is 18
                // units, or 9 with a ratio of 0.5.
                const float k = speed * (entity->hasRatioSpeed() ? entity->ratioSpeed().value : 1);
                Vector2& at = entity->position().value;
                // The signs differ because the direction's x is an ordinary screen direction while
                // its y is reversed. Both lines move the entity against the visible travel.
                at.x -= direction.x * k;
                at.y += direction.y * k;
            }
        }
    }

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> movables_;
};

// Sets the wanted speed from the finger's distance while the bathyscaphe follows a press. MoveStop
// takes the entity out of the group, so the 0 set by StopBathyscapheSystem isn't overwritten.
class SpeedMoveVector final : public IExecuteSystem {
public:
    explicit SpeedMoveVector(BathyscapheGameContext& context)
        : context_(context),
          bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::MoveVector).NoneOf(M::MoveStop))),
          presses_(context.GetGroup(M::MouseLeftDown)) {
        // Four fifths of the view's height in world units, measured once at construction; a later
        // change of zoom doesn't alter it. It has to be greater than kNearFinger, as the
        // difference is the divisor in Execute.
        maxDistance_ = Vector2::Distance(ScreenToWorld({0, 0}), ScreenToWorld({0, Screen::Size().y})) / 1.25f;
    }

    void Execute() override {
        const Entity* pointer = context_.mousePositionEntity();
        if (!pointer) return;
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            float d = Vector2::Distance(bathyscaphe->position().value, pointer->mousePosition().value);
            d = std::min(std::max(d, kNearFinger), maxDistance_);
            const float low = bathyscaphe->minimumSpeed().value;
            const float high = bathyscaphe->maximumSpeed().value;
            // Linear from minimum speed at 200 units to maximum at maxDistance_. With a view 2000
            // high the limit is 1600, and a finger 900 away gives 320 + 700 * 580 / 1400 = 610.
            bathyscaphe->needSpeed().value = low + (d - kNearFinger) * (high - low) / (maxDistance_ - kNearFinger);
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
    Group<Entity> presses_;
    float maxDistance_ = 0;
};

// Holds the wanted speed at the minimum during a drift.
class SpeedMoveDown final : public IExecuteSystem {
public:
    explicit SpeedMoveDown(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::MoveDown).NoneOf(M::MoveStop))),
          accelerometers_(context.GetGroup(M::Acceleration)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            // The accelerometer entities act as a gate here: their values aren't read, but without
            // one the wanted speed stays as it was.
            for (int i = 0; i < accelerometers_.Count(); ++i)
                bathyscaphe->needSpeed().value = bathyscaphe->minimumSpeed().value;
        }
    }

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> accelerometers_;
};

// Lets the x tilt choose the wanted direction during a drift. RotationBathyscapheSystem then eases
// the current direction towards it, so a jerk of the device doesn't turn the bathyscaphe at once.
class RotationMoveDown final : public IExecuteSystem {
public:
    explicit RotationMoveDown(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::MoveDown).NoneOf(M::MoveStop))),
          accelerometers_(context.GetGroup(M::Acceleration)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (const Entity* accelerometer : accelerometers_.GetEntities())
                bathyscaphe->ReplaceVectorDirectionNeed(Drift(accelerometer->accelerationDeltaNowPosition().value.x));
        }
    }

    /// Piecewise linear over the three tilts.
    static Vector2 Drift(float x) {
        constexpr std::array<float, 3> xMass{-0.75f, 0, 0.75f};
        constexpr std::array<Vector2, 3> yMass{Vector2{-1, 0}, Vector2{0, -1}, Vector2{1, 0}};
        // Tilts past either end hold the end direction. Including 0.75 itself in the second test
        // also keeps the i + 1 below within the tables.
        if (x < xMass[0]) return yMass[0];
        if (x >= xMass[2]) return yMass[2];
        const int i = x < xMass[1] ? 0 : 1;
        const float t = (x - xMass[i]) / (xMass[i + 1] - xMass[i]);
        // A tilt of 0.375 gives i = 1 and t = 0.5, hence (0.5, -0.5). The result isn't normalised,
        // so a half tilt also travels more slowly, at about 0.71 of the speed.
        return Vector2::LerpUnclamped(yMass[i], yMass[i + 1], t);
    }

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> accelerometers_;
};

// Guides the bathyscaphe to its target, which has to move with the world: the bathyscaphe doesn't
// come to the point, the point comes to it.
class BathyscapheMoveTargetSystem final : public IExecuteSystem {
public:
    explicit BathyscapheMoveTargetSystem(BathyscapheGameContext& context)
        : context_(context), bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::PositionTarget))) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const float v = bathyscaphe->speedBathyscaphe().value;
            const Vector2 direction = bathyscaphe->vectorDirection().value;
            Vector2& target = bathyscaphe->positionTarget().value;
            // The same step as in MoveUpSystem, but without a ratio, so the target keeps pace with
            // movables that have a ratio of 1. Left still, it would never come nearer.
            target.x -= direction.x * v * Time::Delta();
            target.y += direction.y * v * Time::Delta();
            const Vector2 p = bathyscaphe->transformObject().value->Position().XY();
            // Aims again each frame from the body to the shifted target, with y reversed as for a
            // press.
            const Vector2 need = Vector2{target.x - p.x, -(target.y - p.y)}.Normalized();
            bathyscaphe->ReplaceVectorDirectionNeed(need);
            // The arrival radius is far wider than a frame's step, 18 units at speed 900 and 0.02
            // s, so the target isn't jumped over.
            if (Vector2::Distance(bathyscaphe->position().value, target) >= kArrival) continue;
            // A journey to a letter doesn't end here: the target stays and the steering goes on.
            if (bathyscaphe->isBathyscapheMoveToLetter()) continue;
            // StartMoveDown answers this request by removing PositionTarget, which takes the
            // entity out of this group. Without that, each frame within the radius would create
            // another input block and fire the trigger again.
            bathyscaphe->isNeedMoveDown(true);
            bathyscaphe->isBathyscapheMoveToTarget(false);
            context_.CreateEntity()->AddNeedBlockInput(true);
            TriggerBathyscaphe(context_, "WTF");
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
};

// The single entry into drifting, used at the start, after a long hold and on arrival. It consumes
// the request first, then drops the target and look point, so that the steering and eye systems
// tied to them let go.
struct StartMoveDown final : GroupSystem<Entity> {
    explicit StartMoveDown(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::Bathyscaphe, M::NeedMoveDown)) {}

    void Process(Entity* bathyscaphe) override {
        bathyscaphe->isNeedMoveDown(false);
        if (bathyscaphe->hasPositionTarget()) bathyscaphe->RemovePositionTarget();
        if (bathyscaphe->hasLookAtPoint()) bathyscaphe->RemoveLookAtPoint();
        bathyscaphe->isMoveDown(true);
        bathyscaphe->isBathyscapheMoveToTarget(false);
        // Leaves 2.5 seconds to run: with a maximum of 17 the count starts at 14.5, and
        // IdleMoveEyes plays soon after the drift begins.
        bathyscaphe->timeSecondsIdleAnimationEyes().value = bathyscaphe->maxTimeSecondsIdleAnimationEyes().value - 2.5f;
    }
};

// Closes a fixed share of the gap between the current and wanted direction per frame. With 0.025,
// a turn from (0, -1) towards (1, 0) first gives (0.025, -0.975). The vector is shorter than 1 in
// mid-turn, so the travel slows there.
struct RotationBathyscapheSystem final : GroupSystem<Entity> {
    explicit RotationBathyscapheSystem(BathyscapheGameContext& context) : GroupSystem(context, M::Bathyscaphe) {}

    void Process(Entity* bathyscaphe) override {
        Vector2& direction = bathyscaphe->vectorDirection().value;
        // The clamp keeps the step from overshooting the wanted direction or moving away from it.
        const float share = std::clamp(bathyscaphe->speedRotationBathyscaphe().value, 0.f, 1.f);
        direction = direction + (bathyscaphe->vectorDirectionNeed().value - direction) * share;
    }
};

// Brings the bathyscaphe to rest while a tentacle moves a letter. SpeedBathyscapheSystem turns the
// wanted 0 into a gradual stop, and MoveStop keeps the other speed systems from replacing it.
class StopBathyscapheSystem final : public IExecuteSystem {
public:
    explicit StopBathyscapheSystem(BathyscapheGameContext& context)
        : context_(context),
          accelerometers_(context.GetGroup(M::Acceleration)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          carrying_(context.GetGroup(AllOf(M::Tentacles, M::TentacleLetterMovement))) {}

    void Execute() override {
        for (int carrier = 0; carrier < carrying_.Count(); ++carrier) {
            for (int i = 0; i < accelerometers_.Count(); ++i) {
                for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                    bathyscaphe->needSpeed().value = 0;
                    bathyscaphe->isMoveStop(true);
                    if (const Ref<Animator> animator = BathyscapheAnimator(context_)) {
                        // AnimationLeg skips a stopped bathyscaphe, so the legs would keep their
                        // last pose if the values weren't cleared here.
                        animator->SetFloat("X", 0);
                        animator->SetFloat("Y", 0);
                    }
                }
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> accelerometers_;
    Group<Entity> bathyscaphes_;
    Group<Entity> carrying_;
};

// Answers a NeedMove request by lifting the stop and asking for full speed. If a tentacle still
// carries a letter on the next frame, StopBathyscapheSystem halts it again, so the start lasts
// once the carrying is over.
class StartMoveBathyscapheSystem final : public IExecuteSystem {
public:
    explicit StartMoveBathyscapheSystem(BathyscapheGameContext& context)
        : accelerometers_(context.GetGroup(M::Acceleration)),
          requests_(context.GetGroup(M::NeedMove)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Execute() override {
        for (Entity* request : requests_.GetEntities()) {
            for (int i = 0; i < accelerometers_.Count(); ++i) {
                for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                    bathyscaphe->isMoveStop(false);
                    bathyscaphe->needSpeed().value = bathyscaphe->maximumSpeed().value;
                    // Both breaks are needed after this: going on would use and destroy the same
                    // request twice. A request that finds no accelerometer or no bathyscaphe isn't
                    // destroyed and waits for a later frame.
                    request->Destroy();
                    break;
                }
                break;
            }
        }
    }

private:
    Group<Entity> accelerometers_;
    Group<Entity> requests_;
    Group<Entity> bathyscaphes_;
};

// The body's looks, every frame.

struct TiltBathyscaphe final : GroupSystem<Entity> {
    explicit TiltBathyscaphe(BathyscapheGameContext& context) : GroupSystem(context, M::Bathyscaphe) {}

    void Process(Entity* bathyscaphe) override {
        const Vector2 need = bathyscaphe->vectorDirectionNeed().value;
        const float a = Vector3::Angle({need.x, need.y, 0}, Vector3::Up());
        // Leans just for roughly sideways travel, where the angle from vertical lies between 55
        // and 125 degrees, so the lean stays under 35. An angle of 110 gives 20, and the next line
        // makes it -20 when the current travel isn't to the right. Steeper travel or a stop brings
        // the body upright.
        float roll = a > 55 && a < 125 && !bathyscaphe->isMoveStop() ? a - 90 : 0;
        roll *= bathyscaphe->vectorDirection().value.x > 0 ? 1.f : -1.f;
        const Ref<Transform>& object = bathyscaphe->transformObject().value;
        // Moves 1% of the way per frame, which also smooths the jump in the wanted roll at the
        // limits of the range.
        object->SetRotation(Quaternion::Slerp(object->Rotation(), Quaternion::Euler({0, 0, roll}), 0.01f));
    }
};

class AnimationLeg final : public IExecuteSystem {
public:
    explicit AnimationLeg(BathyscapheGameContext& context)
        : context_(context), bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe).NoneOf(M::MoveStop))) {}

    void Execute() override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const Ref<Animator> animator = BathyscapheAnimator(context_);
            if (!animator) continue;
            animator->SetFloat("X", bathyscaphe->vectorDirection().value.x);
            // Turns y back, so that upward travel reaches the animator as a positive value.
            animator->SetFloat("Y", -bathyscaphe->vectorDirection().value.y);
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
};

class AnimationParticleSystem final : public IExecuteSystem {
public:
    AnimationParticleSystem(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe)
        : bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {
        // Looked up once at construction. Without the bubbles object or its particle system,
        // Execute does nothing.
        if (const Ref<Transform> bubbles = Below(bathyscaphe, kBubblesPath))
            particles_ = bubbles->sceneObject->GetComponent<ParticleSystem>();
    }

    void Execute() override {
        if (!particles_) return;
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const Vector2 direction = bathyscaphe->vectorDirection().value;
            // Pushes the bubbles against the visible travel: a direction of (1, 0) gives a force
            // of (-2000, 0). At a stop they are driven straight up with 2 * 2000 = 4000.
            const Vector2 force = bathyscaphe->isMoveStop() ? Vector2{0, 2} : Vector2{-direction.x, direction.y};
            particles_->forceOverLifetime.x = MinMaxCurve(force.x * length);
            particles_->forceOverLifetime.y = MinMaxCurve(force.y * length);
        }
    }

    /// The force on the bubbles for each unit of the travel's direction.
    float length = 2000;

private:
    Group<Entity> bathyscaphes_;
    Ref<ParticleSystem> particles_;
};

/// What the four eye systems share: the face, and the eyes' step towards a point.
class EyesSystem : public IExecuteSystem {
protected:
    EyesSystem(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe)
        : context_(context),
          face_(Below(bathyscaphe, kFacePath)),
          body_(bathyscaphe ? bathyscaphe->transform : Ref<Transform>()) {}

    /// The eyes' direction towards a world point, in the leaning body's frame.
    Vector2 Towards(Vector2 point) const {
        // Without a face the direction is zero, so the eyes go back to the middle.
        if (!face_) return {};
        const Vector2 v = (point - face_->Position().XY()).Normalized();
        // Takes out the body's lean, since the eyes turn with the body. With a lean of 20 degrees,
        // a point straight above becomes about (0.34, 0.94).
        return TurnClockwise(v, body_ ? body_->EulerAngles().z : 0);
    }

    /// A straight step of at most `kEyeStep`, or a share of the way.
    void Step(Vector2 point, bool share) const {
        const Ref<Animator> animator = BathyscapheAnimator(context_);
        if (!animator) return;
        const Vector2 goal = Towards(point);
        // The animator's own values are the eyes' state. The eye systems can therefore hand over
        // to each other without a jump, each going on from where the last one left the eyes.
        const Vector2 eyes{animator->GetFloat("EYES_DIRECTION_X"), animator->GetFloat("EYES_DIRECTION_Y")};
        const Vector2 next = share ? eyes + (goal - eyes) * kEyeStep : Vector2::MoveTowards(eyes, goal, kEyeStep);
        animator->SetFloat("EYES_DIRECTION_X", next.x);
        animator->SetFloat("EYES_DIRECTION_Y", next.y);
    }

    BathyscapheGameContext& context_;
    Ref<Transform> face_;
    Ref<Transform> body_;
};

// Keeps the eyes on a tapped point during the journey, until it is near.
class EyesMoveTargetBathyscaphe final : public EyesSystem {
public:
    EyesMoveTargetBathyscaphe(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe)
        : EyesSystem(context, bathyscaphe),
          bathyscaphes_(context.GetGroup(AllOf(M::LookAtPoint, M::PositionTarget).NoneOf(M::BathyscapheMoveToTarget))) {
    }

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            Step(bathyscaphe->positionTarget().value, false);
            // At 300 units the eyes let go, well before the arrival at 100. Removing the look
            // point takes the entity out of the group, so the trigger isn't repeated on the next
            // frame.
            if (Vector2::Distance(bathyscaphe->position().value, bathyscaphe->positionTarget().value) <
                distanceStopMoveEyes) {
                TriggerBathyscaphe(context_, "EYES_STOP");
                bathyscaphe->RemoveLookAtPoint();
            }
        }
    }

    float distanceStopMoveEyes = 300;

private:
    Group<Entity> bathyscaphes_;
};

// Turns the eyes to what a tentacle is after. The flag selects tentacles that move a letter or
// those that don't, so two instances cover both phases without working on the same tentacle.
class EyesMoveSceneObject : public EyesSystem {
public:
    EyesMoveSceneObject(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe, bool carried = false)
        : EyesSystem(context, bathyscaphe),
          carried_(carried),
          bathyscaphes_(context.GetGroup(AllOf(M::LookAtPoint, M::PositionTarget, M::BathyscapheMoveToTarget))),
          tentacles_(context.GetGroup(carried ? AllOf(M::TentacleTargetTransform, M::TentacleLetterMovement)
                                              : AllOf(M::TentacleTargetTransform).NoneOf(M::TentacleLetterMovement))) {}

    void Execute() override {
        for (const Entity* tentacle : tentacles_.GetEntities()) {
            const Ref<Transform>& target = tentacle->tentacleTargetTransform().value;
            if (!target) continue;
            Vector2 point = target->Position().XY();
            if (carried_) {
                // While carrying, the eyes look at the letter's destination and not at the letter
                // itself. A target that is no letter, or has no destination yet, is skipped.
                const Entity* letter = context_.GetEntityWithTransformObject(target);
                if (!letter || !letter->hasPositionLetter()) continue;
                point = letter->positionLetter().value;
            }
            // The bathyscaphes act as a condition: no step is made unless one is on its way to a
            // target with a look point.
            for (int i = 0; i < bathyscaphes_.Count(); ++i) Step(point, false);
        }
    }

private:
    bool carried_;
    Group<Entity> bathyscaphes_;
    Group<Entity> tentacles_;
};

/// The eyes on the letter that a tentacle carries.
struct EyesMoveLetterPut final : EyesMoveSceneObject {
    EyesMoveLetterPut(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe)
        : EyesMoveSceneObject(context, bathyscaphe, true) {}
};

// Follows a held finger by a share of the remaining way, so the eyes slow down as they near it.
// BathyscapheReactionToMouseDown keeps the point up to date.
class EyesMoveVectorBathyscaphe final : public EyesSystem {
public:
    EyesMoveVectorBathyscaphe(BathyscapheGameContext& context, const Ref<SceneObject>& bathyscaphe)
        : EyesSystem(context, bathyscaphe),
          bathyscaphes_(context.GetGroup(AllOf(M::LookAtPoint, M::MoveVector).NoneOf(M::BathyscapheMoveToTarget))) {}

    void Execute() override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) Step(bathyscaphe->lookAtPoint().position, true);
    }

private:
    Group<Entity> bathyscaphes_;
};

class IdleMoveEyes final : public IExecuteSystem {
public:
    explicit IdleMoveEyes(BathyscapheGameContext& context)
        : context_(context), bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::MoveDown).NoneOf(M::MoveStop))) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            // A reference, so the time is kept on the entity and StartMoveDown can set it ahead.
            // It grows during a drift alone; held presses, journeys and stops don't count.
            float& idle = bathyscaphe->timeSecondsIdleAnimationEyes().value;
            idle += Time::Delta();
            if (idle <= bathyscaphe->maxTimeSecondsIdleAnimationEyes().value) continue;
            idle = 0;
            TriggerBathyscaphe(context_, "EYES_WONDER");
            PlayEffect(context_, Effect::SlideRight);
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
};

// Plays a random claw movement after each stretch of more than 3 seconds spent drifting.
class IdleClaw final : public IExecuteSystem {
public:
    explicit IdleClaw(BathyscapheGameContext& context)
        : context_(context), bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe, M::MoveDown).NoneOf(M::MoveStop))) {}

    void Execute() override {
        for (int i = 0; i < bathyscaphes_.Count(); ++i) {
            timeIdleNow += Time::Delta();
            if (timeIdleNow <= maxTimeIdle) continue;
            timeIdleNow = 0;
            // Relies on the upper bound being excluded, as an index of 4 would lie past the end of
            // the array. A change in the number of animations has to be made here too.
            TriggerBathyscaphe(context_, animations[Random::Range(0, 4)]);
        }
    }

    float maxTimeIdle = 3;
    /// The system's own clock: it runs on from one drift to the next.
    float timeIdleNow = 0;
    std::array<std::string, 4> animations{"RIGHT_CLAW_IDLE", "RIGHT_CLAW_IDLE2", "LEFT_CLAW_IDLE", "LEFT_CLAW_IDLE2"};

private:
    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
};

}  // namespace

namespace Systems {

// These factories make single systems available outside this source, where the classes can't be
// named. The Bathyscaphe:: prefix is needed because inside Systems the plain name means the
// function itself.
std::unique_ptr<ISystem> BathyscapheReactionToMouseDown(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::BathyscapheReactionToMouseDown>(context);
}
std::unique_ptr<ISystem> BathyscapheReactionToMouseUp(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::BathyscapheReactionToMouseUp>(context);
}
std::unique_ptr<ISystem> BathyscapheMoveTargetSystem(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::BathyscapheMoveTargetSystem>(context);
}
std::unique_ptr<ISystem> StartMoveDown(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::StartMoveDown>(context);
}

}  // namespace Systems

// Opens the tilt curve to callers that can't see the class.
Vector2 DriftDirection(float tilt) { return RotationMoveDown::Drift(tilt); }

FeatureBathyscaphe::FeatureBathyscaphe(BathyscapheGameContext& context, Ref<SceneObject> bathyscaphe,
                                       std::shared_ptr<BathyscapheInputData> inputData,
                                       Ref<SceneObject> parentPositionLetter) {
    // The player comes first, because the sizing systems work on its entity. The body is sized
    // before the slots are collected, and the slots are there before the silhouettes look for
    // them.
    Add<InitializePlayerSystem>(context, bathyscaphe);
    Add<SetSizeBathyscapheSystem>(context);
    Add<InitializePositionLettersSystem>(context, parentPositionLetter);
    Add<InitializeSizeCamera>(context);
    // Null input data passes on a null material, and the silhouettes then keep the one from their
    // prefab.
    Add<CreateSilhouetteSystem>(context, inputData ? inputData->materialSilhouette : nullptr);
    Add<SpeedRatioBathyscapheSystem>(context);
    // Placed ahead of the systems that set the wanted speed, so a new value starts to take effect
    // on the next frame.
    Add<SpeedBathyscapheSystem>(context);
    Add<BathyscapheReactionToMouseDown>(context);
    Add<BathyscapheReactionToMouseUp>(context);
    Add<MoveUpSystem>(context);
    Add<TiltBathyscaphe>(context);
    Add<SpeedMoveVector>(context);
    Add<SpeedMoveDown>(context);
    Add<RotationMoveDown>(context);
    Add<AnimationLeg>(context);
    Add<AnimationParticleSystem>(context, bathyscaphe);
    Add<IdleMoveEyes>(context);
    Add<IdleClaw>(context);
    Add<EyesMoveTargetBathyscaphe>(context, bathyscaphe);
    Add<EyesMoveSceneObject>(context, bathyscaphe);
    Add<EyesMoveLetterPut>(context, bathyscaphe);
    Add<EyesMoveVectorBathyscaphe>(context, bathyscaphe);
    // Followed directly by StartMoveDown, so an arrival turns into a drift within the same pass.
    // RotationBathyscapheSystem comes after the systems that set the wanted direction and works
    // with the newest one.
    Add<BathyscapheMoveTargetSystem>(context);
    Add<StartMoveDown>(context);
    Add<RotationBathyscapheSystem>(context);
    // Comes after the other speed systems, so its 0 wins on the frame a letter starts to move. The
    // restart follows last and can lift the stop in the same pass.
    Add<StopBathyscapheSystem>(context);
    Add<StartMoveBathyscapheSystem>(context);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
