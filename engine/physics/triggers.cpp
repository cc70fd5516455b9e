/*
 * Compares the overlaps of this frame with those of the last and calls the trigger hooks for the
 * difference. Each step gathers the colliders that take part, tests them in pairs and sorts the
 * result, then reports exits first and enters and stays after them. Hooks may destroy or switch
 * off what they meet, so contacts are checked again just before they are told.
 */
#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/physics/registry.h"
#include "engine/scene/behaviour.h"

namespace Engine {
namespace {

using TriggerHook = void (Behaviour::*)(Collider&);

void Tell(const Contact& contact, TriggerHook hook) {
    for (const auto& [own, other] :
         {std::pair(contact.first, contact.second), std::pair(contact.second, contact.first)}) {
        if (!own) continue;
        for (const Ref<SceneObject>& listener : ListenersOf(*own)) {
            // Looked at anew for each listener, since the hook of an earlier one may have
            // destroyed either object.
            if (!listener || !other) continue;
            Collider& told = *other;
            ForEachBehaviour(*listener, true, [&](Behaviour& behaviour) { (behaviour.*hook)(told); });
        }
    }
}

/// Finds the overlaps of each frame and reports how they differ from the last one's. It keeps its lists, so that a
/// quiet frame allocates nothing.
class TriggerTracker {
public:
    void Step() {
        // Last frame's list becomes previous_, and the older one gives its storage to the new
        // search.
        std::swap(present_, previous_);
        FindOverlaps();
        for (const Contact& contact : previous_) {
            // A pair that ended because one side was switched off is no longer current and gets no
            // exit. CanTrigger is asked again because a body or isTrigger may have changed since.
            if (!std::ranges::binary_search(present_, contact) && contact.IsCurrent() &&
                CanTrigger(*contact.first, *contact.second)) {
                Tell(contact, &Behaviour::OnTriggerExit);
            }
        }
        for (const Contact& contact : present_) {
            if (!contact.IsCurrent()) continue;  // an earlier hook has switched one of them off
            Tell(contact, std::ranges::binary_search(previous_, contact) ? &Behaviour::OnTriggerStay
                                                                         : &Behaviour::OnTriggerEnter);
        }
    }

private:
    struct Candidate {
        Collider* collider;
        Bounds bounds;
        bool hasBody;
    };

    /// Bodies differ when one has none and the other has, or when each has its own.
    static bool CanTrigger(const Collider& a, const Collider& b) {
        // Two colliders without a body compare equal here as well, and so never form a pair.
        return (a.isTrigger || b.isTrigger) && a.AttachedBody().Get() != b.AttachedBody().Get();
    }

    void GatherCandidates() {
        const PhysicsRegistry& registry = PhysicsRegistry::Get();
        candidates_.clear();
        // Without a body or a trigger no pair can qualify. The list is already empty then, so
        // pairs of the last frame can still get their exits.
        if (registry.bodies.empty() || std::ranges::none_of(registry.colliders, &Collider::isTrigger)) return;
        for (Collider* collider : registry.colliders) {
            if (!TakesPart(*collider)) continue;
            Bounds bounds = collider->WorldBounds();
            // Puts flat colliders at one depth, so that the bounds test between two of them
            // depends on x and y alone.
            if (collider->Is2D()) bounds.center.z = 0;
            candidates_.push_back({collider, bounds, static_cast<bool>(collider->AttachedBody())});
        }
    }

    void FindOverlaps() {
        GatherCandidates();
        present_.clear();
        for (const Candidate& a : candidates_) {
            if (!a.hasBody) continue;
            for (const Candidate& b : candidates_) {
                // With bodies on both sides a pair comes up twice, and a collider meets itself;
                // only the turn where b lies later in the list counts. A b without a body is met
                // from a's side alone, so it is never skipped.
                const bool seenFromOtherSide = b.hasBody && &b <= &a;
                if (!seenFromOtherSide && a.bounds.Intersects(b.bounds) && CanTrigger(*a.collider, *b.collider) &&
                    Physics::LayersMeet(a.collider->sceneObject->layer, b.collider->sceneObject->layer) &&
                    a.collider->Overlaps(*b.collider)) {
                    present_.emplace_back(*a.collider, *b.collider);
                }
            }
        }
        // Both binary searches in Step() need this order, the next frame's too, when this list is
        // previous_.
        std::sort(present_.begin(), present_.end());
    }

    std::vector<Candidate> candidates_;
    std::vector<Contact> present_;
    std::vector<Contact> previous_;
};

}  // namespace

bool Physics::LayersMeet(int first, int second) {
    // Gives the same answer either way round: kDefaultTrigger meets kWater and nothing else, not
    // even itself.
    if (first == Layers::kDefaultTrigger) return second == Layers::kWater;
    return second != Layers::kDefaultTrigger || first == Layers::kWater;
}

void ReportTriggers() {
    // Outlives the call, as the next one needs this frame's list to tell a stay from an enter.
    static TriggerTracker tracker;
    tracker.Step();
}

}  // namespace Engine
