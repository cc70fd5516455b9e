/*
 * Connects a collector to groups, whose changes call Collect, and keeps its entity list in step
 * with the `collectedBy_` list on each entity. Both sides must change together, since Collect and
 * Forget judge membership by the entity's list alone.
 */
#include "engine/ecs/collector.h"

#include <algorithm>

#include "engine/ecs/context_state.h"

namespace Engine::Detail {

void CollectorCore::Watch(const MatcherTerms& terms, GroupEvent event) {
    watched_.push_back({&context_->GroupOf(terms), event});
}

void CollectorCore::Activate() {
    if (active_) return;
    context_->state_->activeCollectors.push_back(this);
    for (const auto& [group, event] : watched_) group->listeners.push_back({this, event});
    active_ = true;
}

void CollectorCore::Deactivate() {
    // The context's destructor deactivates its collectors, so one that outlives it returns here
    // and never follows the freed context.
    if (!std::exchange(active_, false)) return;
    std::erase(context_->state_->activeCollectors, this);
    for (const Watched& watched : watched_) {
        // One pass drops several listeners if the same group is watched for more than one event.
        std::erase_if(watched.group->listeners, [this](const auto& listener) { return listener.collector == this; });
    }
    Clear();
}

void CollectorCore::Clear() {
    for (Entity* entity : entities_) std::erase(entity->collectedBy_, this);
    entities_.clear();
}

void CollectorCore::Collect(Entity& entity) {
    if (std::ranges::find(entity.collectedBy_, this) != entity.collectedBy_.end()) return;
    entity.collectedBy_.push_back(this);
    entities_.push_back(&entity);
}

void CollectorCore::Forget(Entity& entity) {
    if (std::erase(entity.collectedBy_, this) > 0) std::erase(entities_, &entity);
}

std::string CollectorCore::ToString() const {
    std::string text;
    for (const Watched& watched : watched_) {
        text += (text.empty() ? "" : ", ") + watched.group->terms.ToString(*watched.group->info);
    }
    return text;
}

}  // namespace Engine::Detail
