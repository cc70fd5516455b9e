#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "engine/ecs/context.h"

namespace Engine {

namespace Detail {

class CollectorCore {
public:
    explicit CollectorCore(ContextBase& context) : context_(context) {}
    CollectorCore(const CollectorCore&) = delete;
    CollectorCore& operator=(const CollectorCore&) = delete;
    ~CollectorCore() { Deactivate(); }

    /// Only before the first `Activate`.
    void Watch(const MatcherTerms& terms, GroupEvent event);
    void Activate();
    void Deactivate();
    void Clear();

    void Collect(Entity& entity);
    void Forget(Entity& entity);
    const std::vector<Entity*>& Entities() const { return entities_; }
    std::string ToString() const;

private:
    struct Watched {
        GroupCore* group;
        GroupEvent event;
    };

    Ref<ContextBase> context_;
    std::vector<Watched> watched_;
    std::vector<Entity*> entities_;
    bool active_ = false;
};

}  // namespace Detail

/// Gathers, from its construction on, the entities that joined or left groups: each once, in the order of their first
/// change. It keeps one that has since changed back or been destroyed.
template <class E>
class Collector {
public:
    template <std::same_as<CollectorTrigger<E>>... More>
    Collector(Context<E>& context, const CollectorTrigger<E>& trigger, const More&... more) : core_(context) {
        core_.Watch(trigger.terms, trigger.event);
        (core_.Watch(more.terms, more.event), ...);
        core_.Activate();
    }

    int Count() const { return static_cast<int>(core_.Entities().size()); }
    EntityList<E> GetEntities() const { return EntityList<E>(core_.Entities()); }
    void Clear() { core_.Clear(); }

    void Activate() { core_.Activate(); }
    /// Stops gathering and forgets what it has.
    void Deactivate() { core_.Deactivate(); }

private:
    Detail::CollectorCore core_;
};

}  // namespace Engine
