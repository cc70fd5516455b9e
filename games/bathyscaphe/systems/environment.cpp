/*
 * Fills the sea around the bathyscaphe with scenery, fish, waves and bubbles, and keeps scenery
 * and fish near the camera as it moves. Work passes between systems as components on entities: an
 * initialize system leaves a position, a template and a kind flag, and the matching create system
 * turns them into a scene object and removes the request. Scenery that carries bubble points adds
 * further requests, which become timed groups that release bubbles. Each frame then gives the fish
 * a heading, puts strayed objects back near the view and destroys distant bubbles. The order of
 * registration at the end of the file matters, since later systems read components that earlier
 * ones add.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

// Starting value for a search for the nearest neighbour. It exceeds every spacing used here, so
// with no neighbours to compare, the spacing test passes at once.
constexpr float kFarAway = 100000;
// The draw at which Replace stops searching and takes what it has. InitializeScenery stops at the
// same number through its own test, draw > 9.
constexpr int kDraws = 10;

/// The kinds of scenery and what sets them apart.
struct Kind {
    // The matcher and the setter below must name the same component: the initialize system marks a
    // request through one, and CreateScenery finds it through the other.
    ComponentMatcher<Entity> flag;
    void (Entity::*mark)(bool);
    // Name of the scene object created to hold the copies of this kind.
    const char* parent;
    // Copied into RatioSpeed on each object made, and on the bubble groups found below it.
    float ratio;
    int count;
    // Smallest world distance wanted between two requests. It is a wish, not a guarantee, as the
    // tenth draw is accepted however crowded it is.
    float spacing;
    /// Algae and near stones release bubbles.
    bool bubbles = false;
    // Makes CreateScenery::Made start the clip player on the copy's first child.
    bool alga = false;
};

const Kind kAlga{M::Alga, &Entity::isAlga, "Alga", 0.95f, 20, 3500, true, true};
const Kind kStoneFar{M::AlgaFone, &Entity::isAlgaFone, "AlgaFone", 0.62f, 14, 5000};
const Kind kStone{M::Stone, &Entity::isStone, "StoneShadown", 0.8f, 8, 5000, true};
const Kind kFish{M::Fish, &Entity::isFish, "Fish", 1, 25, 0};
// The zero count is not read: InitializeWaveSystem makes one wave for each template instead.
// Likewise the zero spacing of the fish goes unused, as they are placed with a single draw.
const Kind kWave{M::Wave, &Entity::isWave, "Wave", 0.4f, 0, 0};

// An index equal to the size would be out of bounds, so this relies on the integer range leaving
// out its upper end. The empty list is caught first because it has no valid index.
Ref<SceneObject> Pick(const std::vector<Ref<SceneObject>>& templates) {
    return templates.empty() ? Ref<SceneObject>() : templates[Random::Range(0, static_cast<int>(templates.size()))];
}

/// Requests so many objects of a kind at places spread apart from one another.
class InitializeScenery : public IInitializeSystem {
public:
    // The kind is held by reference and must outlive the system; the constants above do.
    InitializeScenery(BathyscapheGameContext& context, const Kind& kind, std::vector<Ref<SceneObject>> templates)
        : context_(context), kind_(kind), templates_(std::move(templates)) {}

    void Initialize() override {
        if (templates_.empty()) return;
        const Vector2 screen = Screen::Size();
        std::vector<Vector2> placed;
        for (int index = 0; index < kind_.count; ++index) {
            Vector2 candidate;
            // Draws until a place is far enough from those already chosen, ten times at most.
            // Without the limit, a crowded area could keep the loop running for ever.
            for (int draw = 1;; ++draw) {
                // The draw is in pixels, the spacing in world units, so the point is converted
                // before distances are measured. On a screen 1000 pixels wide, x runs from -3000
                // to 3000, three screens either way from the origin.
                candidate = ScreenToWorld(
                    {static_cast<float>(Random::Range(static_cast<int>(-3 * screen.x), static_cast<int>(3 * screen.x))),
                     Random::Range(-3 * screen.y, 3 * screen.y)});
                float nearest = kFarAway;
                for (const Vector2 other : placed) nearest = std::min(nearest, Vector2::Distance(candidate, other));
                if (nearest >= kind_.spacing || draw > 9) break;
            }
            // A place accepted on the last draw counts too, so later objects also keep away from
            // it.
            placed.push_back(candidate);
            // Only a request so far: CreateScenery needs the position, the template and the kind's
            // flag together before it makes the object.
            Entity* entity = context_.CreateEntity();
            entity->AddCreatePosition(candidate);
            entity->AddCreateTemplate(Pick(templates_));
            (entity->*kind_.mark)(true);
        }
    }

private:
    BathyscapheGameContext& context_;
    const Kind& kind_;
    std::vector<Ref<SceneObject>> templates_;
};

struct InitializeAlgaSystem final : InitializeScenery {
    InitializeAlgaSystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> templates)
        : InitializeScenery(context, kAlga, std::move(templates)) {}
};
struct InitializeStoneLongAwaySystem final : InitializeScenery {
    InitializeStoneLongAwaySystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> templates)
        : InitializeScenery(context, kStoneFar, std::move(templates)) {}
};
struct InitializeStoneSystem final : InitializeScenery {
    InitializeStoneSystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> templates)
        : InitializeScenery(context, kStone, std::move(templates)) {}
};

// Places fish within two screens either way, without the spacing search, and gives all of them the
// first template in the list.
class InitializeFishSystem final : public IInitializeSystem {
public:
    InitializeFishSystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> templates)
        : context_(context), templates_(std::move(templates)) {}

    void Initialize() override {
        if (templates_.empty()) return;
        const Vector2 screen = Screen::Size();
        for (int index = 0; index < kFish.count; ++index) {
            Entity* fish = context_.CreateEntity();
            fish->AddCreatePosition(ScreenToWorld(
                {static_cast<float>(Random::Range(static_cast<int>(-2 * screen.x), static_cast<int>(2 * screen.x))),
                 Random::Range(-2 * screen.y, 2 * screen.y)}));
            fish->AddCreateTemplate(templates_.front());
            fish->isFish(true);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<Ref<SceneObject>> templates_;
};

// Makes one wave for each template, stacked at even heights, with a random x for each.
class InitializeWaveSystem final : public IInitializeSystem {
public:
    InitializeWaveSystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> templates)
        : context_(context), templates_(std::move(templates)) {}

    void Initialize() override {
        const int count = static_cast<int>(templates_.size());
        if (count == 0) return;
        const float width = Screen::Size().x;
        const int height = Screen::Height();
        // The division is between integers and drops the remainder: a height of 1080 with 7
        // templates gives 154, so the step is 385. The early return above keeps the divisor from
        // being zero.
        const float step = 2.5f * static_cast<float>(height / count);
        for (int index = 0; index < count; ++index) {
            // With a height of 1080 and 4 templates the step is 675, and the rows fall at -2025,
            // -337.5, 1350 and 3037.5 pixels. Neighbouring rows are thus 2.5 steps apart, and the
            // stack reaches well past both edges of the screen.
            const float y = 2.5f * (static_cast<float>(index) * step + static_cast<float>(height) * 0.5f -
                                    static_cast<float>(count) * step * 0.5f);
            Entity* wave = context_.CreateEntity();
            wave->AddCreatePosition(ScreenToWorld({Random::Range(-width / 3, 1.4f * width), y}));
            wave->AddCreateTemplate(templates_[index]);
            wave->isWave(true);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<Ref<SceneObject>> templates_;
};

// Takes over objects that already exist instead of copying templates, so the entities get their
// transform and position at once and pass through no create system. They carry none of the kind
// flags, which keeps them out of the restart systems.
class InitializeBackgroundFone final : public IInitializeSystem {
public:
    InitializeBackgroundFone(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> objects)
        : context_(context), objects_(std::move(objects)) {}

    void Initialize() override {
        const Ref<SceneObject> parent = SceneObject::Create("");
        for (const Ref<SceneObject>& object : objects_) {
            if (!object) continue;
            object->transform->SetParent(parent->transform, true);
            Entity* entity = context_.CreateEntity();
            entity->isBackGroundFone(true);
            entity->isMovable(true);
            entity->AddTransformObject(object->transform);
            entity->AddPosition(object->transform->Position().XY());
            entity->AddRatioSpeed(0);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<Ref<SceneObject>> objects_;
};

/// Every object named "SpawnBubbles" below the copy, depth first, becomes a request for a bubble group.
void RegisterBubblePoints(BathyscapheGameContext& context, const Ref<Transform>& root, float ratio) {
    // The points are gathered first and turned into requests afterwards. The root itself is not
    // tested, while a point nested inside another is collected as well.
    std::vector<Ref<Transform>> points;
    // A std::function held by name, because the lambda has to call itself for each child.
    const std::function<void(const Ref<Transform>&)> walk = [&](const Ref<Transform>& object) {
        for (const Ref<Transform>& child : object->Children()) {
            if (child->sceneObject->name == "SpawnBubbles") points.push_back(child);
            walk(child);
        }
    };
    walk(root);
    for (const Ref<Transform>& point : points) {
        std::vector<Ref<SceneObject>> emitters;
        // The direct children of a point are the places where bubbles appear. A point without
        // children still makes a group, but that group releases nothing.
        for (const Ref<Transform>& child : point->Children()) emitters.push_back(child->sceneObject);
        Entity* request = context.CreateEntity();
        request->AddNeedCreateSpawnPointBubbles(std::move(emitters));
        // Gives the bubbles the same ratio as the scenery they rise from.
        request->AddRatioSpeed(ratio);
    }
}

/// Makes the requested objects of one kind in the first frame.
class CreateScenery : public IExecuteSystem {
public:
    CreateScenery(BathyscapheGameContext& context, const Kind& kind)
        : context_(context),
          kind_(kind),
          parent_(SceneObject::Create(kind.parent)),
          requests_(context.GetGroup(AllOf(M::CreatePosition, M::CreateTemplate, kind.flag))) {}

    // Serves whatever requests are waiting. Once they are used up the group is empty, and later
    // runs do nothing until new requests appear.
    void Execute() override {
        for (Entity* entity : requests_.GetEntities()) {
            const Ref<SceneObject> original = entity->createTemplate().templateObject;
            // An empty slot in the template list. Removing the template alone takes the entity out
            // of the group, and as it never gets a Position, the restart systems pass over it too.
            if (!original) {
                entity->RemoveCreateTemplate();
                continue;
            }
            const Ref<SceneObject> copy = Instantiate(original);
            // The request holds only x and y, so the depth is taken from the template's copy.
            const Vector3 at = copy->transform->Position();
            const Vector2 place = entity->createPosition().position;
            copy->transform->SetPosition({place.x, place.y, at.z});
            copy->transform->SetParent(parent_->transform, true);
            entity->isMovable(true);
            entity->AddTransformObject(copy->transform);
            entity->AddPosition(place);
            entity->AddRatioSpeed(kind_.ratio);
            // Comes after the components above, because the fish's version reads the position and
            // the transform from the entity.
            Made(entity, copy);
            // Removing the request components takes the entity out of the group; otherwise each
            // run would make another copy.
            entity->RemoveCreatePosition();
            entity->RemoveCreateTemplate();
            if (kind_.bubbles) RegisterBubblePoints(context_, copy->transform, kind_.ratio);
        }
    }

protected:
    // The step that differs between kinds. By default it starts the clips of algae, checking for a
    // child before asking for the first one; CreateAnimalSystem replaces it for fish.
    virtual void Made(Entity* entity, const Ref<SceneObject>& copy) {
        if (!kind_.alga || copy->transform->ChildCount() == 0) return;
        if (const auto clips = copy->transform->GetChild(0)->sceneObject->GetComponent<ClipPlayer>()) clips->Play();
    }

    BathyscapheGameContext& context_;
    const Kind& kind_;
    Ref<SceneObject> parent_;
    Group<Entity> requests_;
};

struct CreateAlgaSystem final : CreateScenery {
    explicit CreateAlgaSystem(BathyscapheGameContext& context) : CreateScenery(context, kAlga) {}
};
struct CreateStoneSystem final : CreateScenery {
    explicit CreateStoneSystem(BathyscapheGameContext& context) : CreateScenery(context, kStone) {}
};
struct CreateStoneLongAwaySystem final : CreateScenery {
    explicit CreateStoneLongAwaySystem(BathyscapheGameContext& context) : CreateScenery(context, kStoneFar) {}
};
struct CreateWaveSystem final : CreateScenery {
    explicit CreateWaveSystem(BathyscapheGameContext& context) : CreateScenery(context, kWave) {}
};

// Fish.

Ref<Animator> AnimatorBelow(const Ref<SceneObject>& root, const char* path) {
    // A missing object gives an empty reference, so a caller must test the result before using it.
    const Ref<Transform> object = root->transform->Find(path);
    return object ? object->sceneObject->GetComponent<Animator>() : Ref<Animator>();
}

// Turns the fish towards its target by the sign of its x scale. Taking the absolute value first
// makes repeated calls harmless: -0.8 with a target to the right becomes 0.8 and stays so. A
// target at the same x counts as left. Position and target must both be set before the call.
void Face(Entity* fish) {
    const Ref<Transform>& root = fish->transformObject().value;
    Vector3 scale = root->LocalScale();
    scale.x = fish->positionTarget().value.x > fish->position().value.x ? std::abs(scale.x) : -std::abs(scale.x);
    root->SetLocalScale(scale);
}

// Picks one of three depths. About 31 fish in 100 go to depth 32 and keep their scale; the others
// go to 40 and are scaled to between 0.5 and 0.95, and those below 0.7 are moved again. The new x
// scale is positive, so Face must follow this call or the fish may point the wrong way.
void ChooseDepth(const Entity* fish) {
    const Ref<Transform>& root = fish->transformObject().value;
    const Vector3 at = root->Position();
    if (Random::Range(0, 100) < 31) {
        root->SetPosition({at.x, at.y, 32});
        return;
    }
    root->SetPosition({at.x, at.y, 40});
    const float s = Random::Range(0.5f, 0.95f);
    root->SetLocalScale({s, s, root->LocalScale().z});
    if (s < 0.7f) {
        // This depth is local, measured from the parent, unlike the world depths set above.
        const Vector3 local = root->LocalPosition();
        root->SetLocalPosition({local.x, local.y, 110});
    }
}

// A random point up to half a screen beyond each edge, in whole pixels before conversion. With a
// width of 1000, x lies between -500 and 1500, so fish may leave the view and come back.
Vector2 RoamingTarget() {
    const Vector2 screen = Screen::Size();
    return ScreenToWorld({std::trunc(Random::Range(-0.5f * screen.x, 1.5f * screen.x)),
                          std::trunc(Random::Range(-0.5f * screen.y, 1.5f * screen.y))});
}

class CreateAnimalSystem final : public CreateScenery {
public:
    explicit CreateAnimalSystem(BathyscapheGameContext& context) : CreateScenery(context, kFish) {
        // The fish's parent is centred on the view, at depth 1.
        const Vector2 centre = ViewCentre();
        parent_->transform->SetPosition({centre.x, centre.y, 1});
    }

protected:
    void Made(Entity* fish, const Ref<SceneObject>& root) override {
        root->name = fmt::format("Fish {}", Random::Range(0, 100));
        fish->AddAnimator(AnimatorBelow(root, "FISH_PATH"));
        fish->AddSpeed(static_cast<float>(Random::Range(100, 200)));
        // Both headings must exist from the start, since FishMoveTargetSystem writes straight into
        // the current one. They stay zero until it first runs.
        fish->AddVectorDirection(Vector2::Zero());
        fish->AddVectorDirectionNeed(Vector2::Zero());
        const float r = static_cast<float>(Random::Range(-800, 800));
        // The sign points back across the view: a fish to the right of its centre gets -5000, one
        // to the left or level with it 5000.
        const float offset = fish->position().value.x > ViewCentre().x ? -5000.f : 5000.f;
        const Vector2 at = fish->position().value;
        fish->AddPositionTarget(ScreenToWorld({at.x + offset, at.y + r}));
        // The order of these three calls matters. ChooseDepth may overwrite the scale, Face then
        // sets its sign, and Appear takes the result as the size to grow to.
        ChooseDepth(fish);
        Face(fish);
        Appear(root);
        root->AddComponent<SceneObjectsOnScene>();
    }

private:
    // Brings a new fish in gradually: it grows from nothing over a second, and its animators start
    // after a random wait, so that fish made in the same frame do not move in step.
    static void Appear(const Ref<SceneObject>& root) {
        const Ref<Transform> inner = root->transform->Find("FISH_PATH/FISH_MOVE/FISH");
        const Ref<Animator> colour = AnimatorBelow(root, "FISH_PATH/FISH_MOVE/FISH");
        const Ref<Animator> path = AnimatorBelow(root, "FISH_PATH");
        if (colour) colour->SetTrigger(fmt::format("FISH_{}", Random::Range(1, 8)));
        if (path) path->SetInteger("PATH", Random::Range(1, 6));
        // Read before the scale is set to zero below, as it is the end value of the growth and
        // carries the facing in the sign of x.
        const Vector3 scale = root->transform->LocalScale();
        for (const Ref<Animator>& animator : {colour, path}) {
            if (animator) animator->SetEnabled(false);
        }
        // The callback runs after this function has returned, so it holds its own references to
        // the animators. Either may be empty if its path was not found.
        Tweens::NewSequence().Wait(Random::Range(0.f, 1.1f)).Call([colour, path] {
            for (const Ref<Animator>& animator : {colour, path}) {
                if (animator) animator->SetEnabled(true);
            }
        });
        const Ref<Transform> object = root->transform;
        root->transform->SetLocalScale({0, 0, inner ? inner->LocalScale().z : scale.z});
        Tweens::Scale(object, scale, 1);
        Tweens::NewSequence().Wait(Random::Range(0.f, 2.f)).Call([object] {
            // Up to two seconds have passed, so the fish is tested again before its children are
            // looked up.
            if (!object) return;
            for (int i = 1; i <= 5; ++i) {
                if (const Ref<Transform> path = object->Find(fmt::format("PATH_{}", i)))
                    path->SetLocalPosition({301.2817f, -99.79565f, -179.75f});
            }
        });
    }
};

// Steers each fish straight at its target and picks a new one on arrival. Fish marked MoveStop are
// left alone and keep their last heading.
struct FishMoveTargetSystem final : GroupSystem<Entity> {
    explicit FishMoveTargetSystem(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::PositionTarget, M::Fish).NoneOf(M::MoveStop, M::Bathyscaphe)) {}

    void Process(Entity* fish) override {
        const Vector2 target = fish->positionTarget().value;
        const Vector2 direction = (target - fish->transformObject().value->Position().XY()).Normalized();
        // The wanted and the current heading get the same value, so a fish turns at once and not
        // by degrees.
        fish->ReplaceVectorDirectionNeed(direction);
        fish->vectorDirection().value = direction;
        // Arrival means closer than 100 world units; at exactly 100 the fish still swims on.
        if (Vector2::Distance(fish->position().value, target) >= 100) return;
        fish->ReplacePositionTarget(RoamingTarget());
        // Must follow the new target, which decides the side to face. The heading itself changes
        // on the next run.
        Face(fish);
    }
};

/// Puts back the objects of a kind that have drifted too far from the view.
class RestartPosition : public IExecuteSystem {
public:
    // The numbers that set the kinds apart. An object is moved once it is more than wrap view
    // widths from the camera, to a point drawn within so many screens either way. Spacing is the
    // distance wanted from others of its kind, keepAway the margin beyond half a view around the
    // bathyscaphe, and shift feeds the push on the last draw.
    struct Rules {
        float wrap;
        bool wholeX;
        float screens;
        float spacing;
        float keepAway;
        float shift;
    };

    RestartPosition(BathyscapheGameContext& context, ComponentMatcher<Entity> flag, Rules rules)
        : rules_(rules),
          cameras_(context.GetGroup(AnyOf(M::Camera))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          objects_(context.GetGroup(AllOf(flag, M::Position))) {}

    void Execute() override {
        for (const Entity* camera : cameras_.GetEntities()) {
            for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                const Vector2 view = camera->sizeScreenWorld().value;
                const Vector2 centre = CameraPosition();
                for (Entity* object : objects_.GetEntities()) {
                    // With a view 2000 wide and a wrap of 2.3, an object may be up to 4600 from
                    // the camera before it is moved.
                    if (Vector2::Distance(centre, object->position().value) <= rules_.wrap * view.x) continue;
                    // Changes the position component only; the scene object's transform is not
                    // touched here.
                    object->position().value = Replace(object, bathyscaphe->position().value, view.x * 0.5f);
                    // Called after the new position is stored, because the fish's version works
                    // out its target from it.
                    Replaced(object, bathyscaphe, camera);
                }
            }
        }
    }

    /// Ten draws at most; the tenth is pushed right once for each draw that fell too near the bathyscaphe.
    Vector2 Replace(const Entity* object, Vector2 bathyscaphe, float half) const {
        const Vector2 screen = Screen::Size();
        const float s = rules_.screens;
        int near = 0;
        for (int draw = 1;; ++draw) {
            const float x =
                rules_.wholeX
                    ? static_cast<float>(Random::Range(static_cast<int>(-s * screen.x), static_cast<int>(s * screen.x)))
                    : Random::Range(-s * screen.x, s * screen.x);
            const Vector2 p = ScreenToWorld({x, Random::Range(-s * screen.y, s * screen.y)});
            float nearest = kFarAway;
            for (const Entity* other : objects_.GetEntities()) {
                // The object being moved is left out, or its own old place would count as a
                // neighbour.
                if (other != object) nearest = std::min(nearest, Vector2::Distance(p, other->position().value));
            }
            const float d = Vector2::Distance(bathyscaphe, p);
            const bool tooNear = d < half + rules_.keepAway;
            if (tooNear) ++near;
            // Taken without a look at the spacing. With half a view of 1000 and the algae's shift
            // of 200, three draws that fell too near move the point right by 3 * 1200 = 3600. With
            // none too near, it stays where it was drawn.
            if (draw == kDraws) return {p.x + static_cast<float>(near) * (half + rules_.shift), p.y};
            if (nearest >= rules_.spacing && !tooNear) return p;
        }
    }

protected:
    // Does nothing by default; a kind overrides it when more than the position has to change.
    virtual void Replaced(Entity* object, const Entity* bathyscaphe, const Entity* camera) {}

    Rules rules_;
    Group<Entity> cameras_;
    Group<Entity> bathyscaphes_;
    Group<Entity> objects_;
};

// With a view 2000 wide, algae are put back at least 1500 from the bathyscaphe and 1000 from each
// other, unless the draws run out.
struct RestartPositionAlgaSystem final : RestartPosition {
    explicit RestartPositionAlgaSystem(BathyscapheGameContext& context)
        : RestartPosition(context, M::Alga, {2.3f, false, 2, 1000, 500, 200}) {}
};
struct RestartPositionAlgaFoneSystem final : RestartPosition {
    explicit RestartPositionAlgaFoneSystem(BathyscapheGameContext& context)
        : RestartPosition(context, M::AlgaFone, {2.3f, true, 3, 3500, 1000, 500}) {}
};
struct RestartPositionStoneSystem final : RestartPosition {
    explicit RestartPositionStoneSystem(BathyscapheGameContext& context)
        : RestartPosition(context, M::Stone, {2.3f, true, 3, 3500, 1000, 500}) {}
};

struct RestartPositionFishSystem final : RestartPosition {
    explicit RestartPositionFishSystem(BathyscapheGameContext& context)
        : RestartPosition(context, M::Fish, {1.5f, false, 2, 200, 500, 100}) {}

protected:
    // Gives a returned fish a fresh speed, target, colour trigger and depth, much as if it were
    // new, but without the growth from zero.
    void Replaced(Entity* fish, const Entity* bathyscaphe, const Entity* camera) override {
        if (!fish->hasSpeed() || !fish->hasTransformObject()) return;
        fish->speed().value = static_cast<float>(Random::Range(100, 200));
        const Vector2 view = camera->sizeScreenWorld().value;
        const float r = Random::Range(-0.5f * view.y, 0.5f * view.y);
        // Aims back past the bathyscaphe: with a view 2000 wide, a fish to its right gets an
        // offset of -6000.
        const float offset = fish->position().value.x > bathyscaphe->position().value.x ? -3 * view.x : 3 * view.x;
        const Vector2 at = fish->position().value;
        fish->ReplacePositionTarget(ScreenToWorld({at.x + offset, at.y + r}));
        fish->vectorDirection().value = fish->vectorDirectionNeed().value;
        const Ref<Transform>& root = fish->transformObject().value;
        // Each level is checked before the next is entered, as the first child is asked for three
        // times in a row.
        if (root->ChildCount() > 0 && root->GetChild(0)->ChildCount() > 0 &&
            root->GetChild(0)->GetChild(0)->ChildCount() > 0) {
            // The trigger is built from this object's own name and a number, so the name has to
            // match the animator's trigger names; an object called FISH gives FISH_1, FISH_2 and
            // so on.
            const Ref<Transform> inner = root->GetChild(0)->GetChild(0)->GetChild(0);
            if (const Ref<Animator> colour = inner->sceneObject->GetComponent<Animator>())
                colour->SetTrigger(fmt::format("{}_{}", inner->sceneObject->name, Random::Range(1, 8)));
        }
        // Depth before facing, as for a new fish, because ChooseDepth may make the x scale
        // positive.
        ChooseDepth(fish);
        Face(fish);
    }
};

/// A carried letter hangs below the claw's centre.
class MoveLetterToBathyscahpeSystem final : public IExecuteSystem {
public:
    explicit MoveLetterToBathyscahpeSystem(BathyscapheGameContext& context)
        : context_(context), letters_(context.GetGroup(AllOf(M::Letter, M::LetterMoveToBathyscaphe))) {}

    void Execute() override {
        for (Entity* letter : letters_.GetEntities()) {
            // A letter with no tentacle id, or whose tentacle is not found, keeps its last
            // position.
            if (!letter->hasIDTentacleOnTarget()) continue;
            const Entity* tentacle = context_.GetEntityWithIDTentacle(letter->iDTentacleOnTarget().value);
            if (!tentacle) continue;
            const Vector3 centre = tentacle->tentacleCenter().value->Position();
            // Follows the claw each run, 230 units lower: a centre at y 500 puts the letter at
            // 270.
            letter->position().value = {centre.x, centre.y - 230};
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> letters_;
};

// Bubbles.

struct CreatePointsSpawnBubbles final : GroupSystem<Entity> {
    explicit CreatePointsSpawnBubbles(BathyscapheGameContext& context)
        : GroupSystem(context, M::NeedCreateSpawnPointBubbles) {}

    void Process(Entity* request) override {
        request->isGroupSpawnBubbles(true);
        request->AddMaxTimeSpawnBubbles(20);
        // A random start spreads the groups out: one that begins at 14 fires after about 6
        // seconds, one at 2 after about 18. Later rounds take the full 20.
        request->AddNowTimeSpawnBubbles(Random::Range(2.f, 20.f));
        // The list is handed over before the request that owns it is removed.
        request->AddPointSpawnBubbles(request->needCreateSpawnPointBubbles().point);
        request->RemoveNeedCreateSpawnPointBubbles();
    }
};

// Only counts the time up; SpawnBubbles compares it with the limit and sets it back to zero.
struct TimeSpawnBubbles final : GroupSystem<Entity> {
    explicit TimeSpawnBubbles(BathyscapheGameContext& context) : GroupSystem(context, M::GroupSpawnBubbles) {}

    void Process(Entity* group) override { group->nowTimeSpawnBubbles().value += Time::Delta(); }
};

class SpawnBubbles final : public IExecuteSystem {
public:
    explicit SpawnBubbles(BathyscapheGameContext& context)
        : context_(context),
          groups_(context.GetGroup(M::GroupSpawnBubbles)),
          original_(SceneObject::Find("BubbleOriginal")),
          parent_(SceneObject::Create("Bubbles")) {}

    void Execute() override {
        for (Entity* group : groups_.GetEntities()) {
            if (group->nowTimeSpawnBubbles().value <= group->maxTimeSpawnBubbles().value) continue;
            group->nowTimeSpawnBubbles().value = 0;
            const float ratio = group->ratioSpeed().value;
            for (const Ref<SceneObject>& point : group->pointSpawnBubbles().value) {
                // Lets about 75 points in 100 release a bubble, so a group looks different each
                // round.
                if (Random::Range(0, 100) > 74) continue;
                // The callback runs up to 1.2 seconds later and uses copies of these instead of
                // the system itself. The context is held by plain pointer and has to outlive the
                // wait.
                BathyscapheGameContext* context = &context_;
                const Ref<SceneObject> original = original_;
                const Ref<SceneObject> parent = parent_;
                Tweens::NewSequence().Wait(Random::Range(0.f, 1.2f)).Call([context, original, parent, point, ratio] {
                    Release(*context, original, parent, point, ratio);
                });
            }
        }
    }

private:
    static void Release(BathyscapheGameContext& context, const Ref<SceneObject>& original,
                        const Ref<SceneObject>& parent, const Ref<SceneObject>& point, float ratio) {
        // Tested here and not when the wait begins, because the scenery that holds the point may
        // change in between.
        if (!original || !point) return;
        const Ref<SceneObject> copy = Instantiate(original);
        copy->SetActive(true);
        copy->transform->SetLocalScale({0, 0, 0.1f});
        copy->transform->SetParent(parent ? parent->transform : Ref<Transform>(), true);
        const float s = Random::Range(0.32f, 0.6f);
        Tweens::Scale(copy->transform, Vector3{s, s, 0.1f}, 5);
        // Set after the parent, so the bubble starts at the point's world place whatever the
        // parent's own position. The step of -3 in local depth then builds on that.
        copy->transform->SetPosition(point->transform->Position());
        const Vector3 local = copy->transform->LocalPosition();
        copy->transform->SetLocalPosition({local.x, local.y, local.z - 3});

        Entity* bubble = context.CreateEntity();
        bubble->isBubbles(true);
        bubble->isMovable(true);
        bubble->AddSpeed(80);
        // The speed changes for ten seconds, and the bubble may be destroyed sooner. The callback
        // therefore keeps a reference it can test, not the bare pointer.
        const Ref<Entity> kept = bubble;
        // Speeds the bubble up from its starting 80, slowly at first. Tying the tween to the
        // transform lets DestroyBubbles stop it together with the growth.
        Tweens::Value(80, static_cast<float>(Random::Range(800, 1250)), 10,
                      [kept](float speed) {
                          if (kept && kept->hasSpeed()) kept->speed().value = speed;
                      })
            .SetEase(Ease::InSine)
            .SetTarget(copy->transform);
        bubble->AddPosition(copy->transform->Position().XY());
        bubble->AddTransformObject(copy->transform);
        bubble->AddRatioSpeed(ratio);
        bubble->AddVectorDirection({0, 1});
    }

    BathyscapheGameContext& context_;
    Group<Entity> groups_;
    Ref<SceneObject> original_;
    Ref<SceneObject> parent_;
};

class DestroyBubbles final : public IExecuteSystem {
public:
    explicit DestroyBubbles(BathyscapheGameContext& context)
        : cameras_(context.GetGroup(AnyOf(M::Camera))), bubbles_(context.GetGroup(M::Bubbles)) {}

    void Execute() override {
        for (const Entity* camera : cameras_.GetEntities()) {
            // With a view 2000 wide, bubbles last until they are more than 3600 from the camera.
            const float far = 1.8f * camera->sizeScreenWorld().value.x;
            const Vector2 centre = CameraPosition();
            for (Entity* bubble : bubbles_.GetEntities()) {
                if (!bubble->hasPosition() || Vector2::Distance(centre, bubble->position().value) <= far) continue;
                if (bubble->hasTransformObject() && bubble->transformObject().value) {
                    // The tweens are stopped first, since they act on the transform that the next
                    // call destroys.
                    Tweens::Kill(bubble->transformObject().value);
                    Destroy(bubble->transformObject().value->sceneObject);
                }
                // Runs even when the scene object is already gone, so no entity is left behind
                // without one.
                bubble->Destroy();
            }
        }
    }

private:
    Group<Entity> cameras_;
    Group<Entity> bubbles_;
};

}  // namespace

// Registers the systems in working order: requests, then creation, then movement and replacement,
// then bubbles. CreatePointsSpawnBubbles has to come before TimeSpawnBubbles and SpawnBubbles,
// which read the timers it adds.
FeatureEnvironment::FeatureEnvironment(BathyscapheGameContext& context, std::shared_ptr<TemplateData> templates,
                                       std::vector<Ref<SceneObject>> backgroundFone) {
    // Stands in when no templates are given: its lists are empty, so the initialize systems that
    // use them return early. Both it and the reference end with this constructor, which is why the
    // systems take their lists by value.
    const TemplateData none;
    const TemplateData& data = templates ? *templates : none;
    Add<InitializeFishSystem>(context, data.templatesFish);
    Add<InitializeAlgaSystem>(context, data.templatesAlga);
    Add<InitializeStoneLongAwaySystem>(context, data.templatesStoneLongAway);
    Add<InitializeStoneSystem>(context, data.templatesStone);
    Add<InitializeWaveSystem>(context, data.templatesWave);
    Add<InitializeBackgroundFone>(context, std::move(backgroundFone));
    Add<CreateAnimalSystem>(context);
    Add<CreateAlgaSystem>(context);
    Add<CreateStoneSystem>(context);
    Add<CreateStoneLongAwaySystem>(context);
    Add<CreateWaveSystem>(context);
    Add<FishMoveTargetSystem>(context);
    Add<RestartPositionAlgaSystem>(context);
    Add<RestartPositionAlgaFoneSystem>(context);
    Add<RestartPositionStoneSystem>(context);
    Add<RestartPositionFishSystem>(context);
    Add<MoveLetterToBathyscahpeSystem>(context);
    Add<CreatePointsSpawnBubbles>(context);
    Add<TimeSpawnBubbles>(context);
    Add<SpawnBubbles>(context);
    Add<DestroyBubbles>(context);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
