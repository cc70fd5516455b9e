// The coloured platforms far to the right of the basket, on which the eggs are set and the letters stand.

#include <algorithm>
#include <cmath>
#include <map>

#include "app/core/sound/sounds.h"
#include "app/world/components/eggs.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/eggs/assets.h"
#include "games/eggs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;

constexpr float kRowCentre = 3000;
constexpr float kRowHeight = -400;
constexpr float kRowDepth = -0.1f;
constexpr float kInitialDelta = 700;
constexpr float kDeltaPerPlatform = 70;
constexpr float kGap = 1.1f;
// Negative, so that the jump arcs downwards and the platform dips instead of hopping.
constexpr float kDipPower = -40;
constexpr float kDipSeconds = 0.3f;
// Added to a platform's stored place: with the row at y -400, an egg comes to rest at y -130.
constexpr Vector3 kEggOnPlatform{0, 270, 0};
constexpr float kEggSettleWait = 0.3f;
constexpr float kEggSettleSeconds = 0.3f;
constexpr float kWidenWait = 0.4f;
constexpr float kWidened = 1.75f;
constexpr float kWidenSeconds = 0.5f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kCheerWait = 0.7f;
// Counted from the cheer, so the dance begins 0.7 + 1.5 = 2.2 seconds after the platforms start to
// close.
constexpr float kDanceWait = 1.5f;
/// Up to this many the row closes as the rule for up to four lays it out; a longer one by its running widths.
constexpr int kRuledRow = 4;

std::shared_ptr<Material> MaterialOf(const Ref<SceneObject>& object) {
    const auto renderer = object ? object->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

// Measured in world units at the moment of the call, so that the closing rules work from the row's
// present widths. A platform without a transform or a mesh renderer counts as 0 wide.
float Width(const E* platform) {
    const Ref<Transform> transform = platform->transform().value;
    const auto renderer = transform ? transform->sceneObject->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    return renderer ? renderer->WorldBounds().Size().x : 0;
}

// Reads the live transform without a null check, so it is only for platforms whose scene object
// still exists.
float WorldX(const E* platform) { return platform->transform().value->Position().x; }

/// Of the platforms, the one whose place is nearest to x; the one made first on a tie.
E* NearestPlatform(const Group<E>& platforms, float x) {
    // Compares the stored places, not the live transforms, so a platform in the middle of a dip or
    // a move is still found by its place in the row. Stays null when there are no platforms, which
    // callers have to check.
    E* best = nullptr;
    for (E* platform : platforms.GetEntities()) {
        if (!best || std::abs(platform->position().value.x - x) < std::abs(best->position().value.x - x)) {
            best = platform;
        }
    }
    return best;
}

class ColorizePlatformsSystem final : public IInitializeSystem {
public:
    explicit ColorizePlatformsSystem(EggsGameContext& game) : game_(game) {}

    // Colours the templates, not the platforms of the row. CreatePlatformsSystem copies those
    // templates, so this has to run before it for the copies to start out coloured. Templates and
    // colours are paired by index, and whichever list is longer has its tail ignored.
    void Initialize() override {
        const auto& templates = game_.eggsSceneObjects().platforms;
        const auto& colors = game_.eggsLevelSettings().colors;
        if (!colors) return;
        for (std::size_t i = 0; i < templates.size() && i < colors->Colors.size(); ++i) {
            const auto renderer = templates[i] ? templates[i]->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
            if (renderer && renderer->SharedMaterial()) renderer->OwnMaterial()->SetColor("_Color", colors->Colors[i]);
        }
    }

private:
    EggsGameContext& game_;
};

class CreatePlatformsSystem final : public IInitializeSystem {
public:
    explicit CreatePlatformsSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        const auto& templates = game_.eggsSceneObjects().platforms;
        if (templates.empty()) throw InvalidOperationError("The eggs scene has no platform templates");
        // Counts the copies made of each template, by the template's index, so that the choice
        // below can spread them evenly.
        std::map<int, int> used;
        float widest = 0;
        for (int i = 0; i < static_cast<int>(templates.size()); ++i) {
            used[i] = 0;
            if (const auto renderer = templates[i]->GetComponent<MeshRenderer>()) {
                widest = std::max(widest, renderer->WorldBounds().Size().x);
            }
        }
        const int n = game_.eggsLevelSettings().platformsCount;
        // The widest template plus a tenth is the least spacing: with a widest of 500, four
        // platforms stand about 550 apart and not the 420 that the count alone would give.
        const std::vector<Vector3> places = PlatformPlaces(n, widest * kGap);
        for (const Vector3& place : places) {
            std::vector<int> choice;
            // Takes templates not used yet, and failing those the ones used once. With two
            // templates and five platforms, the first two places get one of each, the next two
            // again one of each, and the fifth is free.
            for (const int round : {0, 1}) {
                for (const auto& [index, count] : used) {
                    if (count == round) choice.push_back(index);
                }
                if (!choice.empty()) break;
            }
            // Every template has been used at least twice by now, so all of them are open again.
            // This also keeps the list given to RandomItem from being empty.
            if (choice.empty()) {
                for (const auto& [index, count] : used) choice.push_back(index);
            }
            const int index = Zelk::Utils::Utils::RandomItem(choice);
            ++used[index];
            const Ref<SceneObject> copy = Instantiate(templates[index], place, Quaternion());
            copy->name = templates[index]->name;
            copy->SetActive(true);
            E* platform = game_.CreateEntity();
            platform->AddTransform(copy->transform);
            // The resting place in the row. The dip returns to it, eggs are matched to platforms
            // by it, and the closing rule measures neighbours by it.
            platform->AddPosition(place);
            platform->AddMaterial(MaterialOf(templates[index]));
            platform->isPlatform(true);
        }
        Resources::UnloadUnusedAssets();
    }

private:
    EggsGameContext& game_;
};

// Turns the Bounce flag into one dip of 0.3 seconds that ends at the platform's stored place. The
// flag is cleared in the same pass; left on, it would start a new jump on every pass.
class BounceSystem final : public GroupSystem<E> {
public:
    explicit BounceSystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::Bounce)) {}

private:
    void Process(E* platform) override {
        Tweens::Jump(platform->transform().value, platform->position().value, kDipPower, 1, kDipSeconds)
            .SetEase(Ease::OutSine);
        platform->isBounce(false);
    }
};

// When an egg stops being selected, hands it to the platform nearest in x. The egg becomes the
// platform's child and settles on it after a wait, while the platform is flagged to dip at once.
// The wait is as long as the dip, 0.3 seconds, so the egg moves in as the platform comes back up.
class BounceUnderEggSystem final : public ReactiveSystem<E> {
public:
    explicit BounceUnderEggSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::EggSelected.Removed()), platforms_(game.GetGroup(M::Platform)) {}

private:
    bool Filter(E* egg) override { return egg->isEgg(); }
    void React(const std::vector<E*>& eggs) override {
        for (E* egg : eggs) {
            const Ref<Transform> transform = egg->transform().value;
            E* platform = transform ? NearestPlatform(platforms_, transform->Position().x) : nullptr;
            if (!platform) continue;
            // Keeps the egg's world position, so it doesn't jump when it changes parent; from here
            // on it moves with the platform.
            transform->SetParent(platform->transform().value, true);
            Tweens::NewSequence()
                .Wait(kEggSettleWait)
                .Append(Tweens::Move(transform, platform->position().value + kEggOnPlatform, kEggSettleSeconds));
            platform->isBounce(true);
        }
    }

    Group<E> platforms_;
};

// Widens the platform under a cracking egg when the next letter still to be placed belongs to a
// couple, since two letters will then need the room. The egg is taken off the platform first.
class StretchUnderCoupleSystem final : public ReactiveSystem<E> {
public:
    explicit StretchUnderCoupleSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::Cracking.Added()),
          unplaced_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::Placed))),
          platforms_(game.GetGroup(M::Platform)) {}

private:
    bool Filter(E* egg) override {
        // Null once every letter is placed, in which case nothing is widened.
        const E* next = unplaced_.First();
        return egg->isCracking() && next && next->hasCoupleFor();
    }
    void React(const std::vector<E*>& eggs) override {
        for (E* egg : eggs) {
            const Ref<Transform> transform = egg->transform().value;
            // A local copy for the callback, which runs 0.4 seconds later and so doesn't have to
            // capture the system itself.
            const Group<E> platforms = platforms_;
            Tweens::NewSequence().CallAt(kWidenWait, [transform, platforms] {
                // The egg may be gone by the time the wait is over.
                if (!transform) return;
                const float x = transform->Position().x;
                // A child takes on its parent's scale, so an egg left on the platform would be
                // stretched to 1.75 along with it.
                transform->SetParent(nullptr, true);
                if (E* platform = NearestPlatform(platforms, x)) {
                    Tweens::ScaleX(platform->transform().value, kWidened, kWidenSeconds);
                }
            });
        }
    }

    Group<E> unplaced_, platforms_;
};

// Once a PlatformDelay is removed, slides the platforms together around x 3000, then has the
// letters cheer while the whole word is voiced, and at last dance. With fewer than two platforms
// it does none of this.
class BringPlatformsTogetherSystem final : public ReactiveSystem<E> {
public:
    explicit BringPlatformsTogetherSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::PlatformDelay.Removed()),
          platforms_(game.GetGroup(M::Platform)),
          letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    void React(const std::vector<E*>&) override {
        EntityList<E> row = platforms_.GetEntities();
        const int n = static_cast<int>(row.size());
        if (n < 2) return;
        // Platforms are made alternately right and left of the centre, for instance at 3210, 2790,
        // 3630 and 2370, while both closing rules need them from left to right.
        std::ranges::stable_sort(row, {}, WorldX);
        // The rule places an outer platform by its nearest neighbour alone, which suits one outer
        // platform a side. With five of width 300, both on the left would end at 2700.
        if (n <= kRuledRow) {
            CloseByRule(row);
        } else {
            CloseByWidths(row);
        }
        const Group<E> letters = letters_;
        // The closing takes 0.2 seconds, so the platforms are at rest before the cheer. The
        // letters are looked up inside each callback, so the group is read as it stands then.
        Tweens::NewSequence()
            .Wait(kCheerWait)
            .Call([letters] {
                for (E* letter : letters.GetEntities()) {
                    if (const Ref<Animator> animator = letter->animator().value) {
                        animator->SetBool("ANY_STATE", true);
                        animator->SetTrigger("JOYFULL_T");
                    }
                }
                Sounds::VoicePhonicsWord();
            })
            .Wait(kDanceWait)
            .Call([letters] {
                for (E* letter : letters.GetEntities()) {
                    if (const Ref<Animator> animator = letter->animator().value) animator->SetBool("DANCE_1", true);
                }
            });
    }

    static void MoveTo(E* platform, float x) { Tweens::MoveX(platform->transform().value, x, kCloseSeconds); }

    /// The middle one or two close on 3000, and each other one on its nearest neighbour.
    static void CloseByRule(const EntityList<E>& row) {
        // Four platforms of width 300 at 2370, 2790, 3210 and 3630 go to 2550, 2850, 3150 and
        // 3450, edge to edge. Three at 2510, 3000 and 3490 go to 2700, 3000 and 3300.
        const int n = static_cast<int>(row.size());
        std::vector<E*> central;
        if (n % 2 == 0) {
            central = {row[n / 2 - 1], row[n / 2]};
        } else {
            central = {row[(n - 1) / 2]};
        }
        for (E* platform : central) {
            const float x = WorldX(platform);
            // The two middle platforms of an even row move half their width off the centre, each
            // to its own side, so that their edges meet at 3000. A platform exactly on 3000 stays
            // there.
            const float s = x < kRowCentre ? -1.f : x > kRowCentre ? 1.f : 0.f;
            const float target = kRowCentre + s * Width(platform) / 2;
            platform->ReplaceNextPosition(target);
            MoveTo(platform, target);
        }
        for (E* platform : row) {
            if (std::ranges::find(central, platform) != central.end()) continue;
            const Vector3 p = platform->position().value;
            // 1 for a platform left of the centre or on it, -1 for one to the right; subtracting
            // it below keeps each platform on its own side.
            const float s = kRowCentre - p.x >= 0 ? 1.f : -1.f;
            const E* neighbour = nullptr;
            for (E* other : row) {
                if (other == platform) continue;
                if (!neighbour || Closer(other, neighbour, p)) neighbour = other;
            }
            if (!neighbour) continue;
            const float h = Width(platform) / 2;
            const float w = Width(neighbour);
            // In an even row the neighbour lies wholly on this side of 3000, so its full width is
            // cleared; in an odd row it straddles 3000, so half is enough.
            MoveTo(platform, n % 2 == 0 ? kRowCentre - s * (h + w) : kRowCentre - s * (h + w / 2));
        }
    }

    /// Whether a stands nearer to p than b, by the rule's ties.
    static bool Closer(const E* a, const E* b, Vector3 p) {
        const Vector3 pa = a->position().value, pb = b->position().value;
        const float da = Vector3::Distance(pa, p), db = Vector3::Distance(pb, p);
        if (da != db) return da < db;
        // At equal distances the platform nearer to x 3000 wins. If that ties as well the answer
        // is false, and the caller keeps the one it found first, the leftmost.
        const float ca = std::abs(pa.x - kRowCentre), cb = std::abs(pb.x - kRowCentre);
        return ca < cb;
    }

    /// Side by side, as wide as they are, around 3000.
    static void CloseByWidths(const EntityList<E>& row) {
        float total = 0;
        for (const E* platform : row) total += Width(platform);
        // Widths of 200, 300, 200, 300 and 200 add up to 1200, so the row starts at 2400 and the
        // centres fall on 2500, 2750, 3000, 3250 and 3500.
        float left = kRowCentre - total / 2;
        for (E* platform : row) {
            const float w = Width(platform);
            const float target = left + w / 2;
            platform->ReplaceNextPosition(target);
            MoveTo(platform, target);
            left += w;
        }
    }

    Group<E> platforms_, letters_;
};

}  // namespace

std::vector<Vector3> PlatformPlaces(int count, float spacing) {
    float d = kInitialDelta;
    // One or two platforms stand 700 apart, three 490 and four 420. At ten the rule is down to 0,
    // and only the spacing argument holds them apart.
    if (count >= 3) d -= kDeltaPerPlatform * static_cast<float>(count);
    // A long row keeps its platforms apart.
    d = std::max(d, spacing);
    std::vector<Vector3> places;
    for (int i = 0; i < count; ++i) {
        // The integer division gives both platforms of a pair the same step. Two platforms stand
        // half a step off the centre, at 3350 and 2650; of three, the first takes 3000 and the
        // others 2510 and 3490.
        const float offset =
            count % 2 == 0 ? (static_cast<float>(i / 2) + 0.5f) * d : static_cast<float>((i + 1) / 2) * d;
        const float x = i % 2 == 0 ? kRowCentre + offset : kRowCentre - offset;
        places.emplace_back(x, kRowHeight, kRowDepth);
    }
    return places;
}

namespace Make {

// Inside Make the bare name means this function, so the class has to be named through Eggs.
System ColorizePlatformsSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::ColorizePlatformsSystem>(context);
}
System CreatePlatformsSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::CreatePlatformsSystem>(context);
}
System BringPlatformsTogetherSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::BringPlatformsTogetherSystem>(context);
}
System BounceSystem(EggsGameContext& context) { return std::make_unique<Eggs::BounceSystem>(context); }
System BounceUnderEggSystem(EggsGameContext& context) { return std::make_unique<Eggs::BounceUnderEggSystem>(context); }
System StretchUnderCoupleSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::StretchUnderCoupleSystem>(context);
}

}  // namespace Make
}  // namespace Zelk::Quorvane::Games::Eggs
