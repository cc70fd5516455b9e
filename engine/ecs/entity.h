#pragma once

#include <string>
#include <vector>

#include "engine/base/tracked.h"
#include "engine/ecs/component.h"

namespace Engine {

class ContextBase;

namespace Detail {
class CollectorCore;
struct EntityStorage;
}  // namespace Detail

/// A set of components in one context. Hold it by pointer within a system's step, and by `Ref` wherever it is stored
/// or captured. Once destroyed it has no components and throws on any change; a later scene load reuses its memory.
/// Each context's entity class adds the typed accessors.
class Entity : public Tracked {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    /// Counts up from 0 in each context, and starts again after a reset.
    int creationIndex() const { return creationIndex_; }
    /// False once `Destroy` has run. It has nothing to do with a flag named `Destroyed`.
    bool isEnabled() const { return storage_ != nullptr; }

    bool HasComponent(int index) const { return records_[index] != nullptr; }
    /// Asks the processor ahead for where the component at that index is found, which reading it goes through first.
    void PrefetchComponent(int index) const { __builtin_prefetch(records_ + index); }
    /// Adds the flag at that index of the context's table.
    void AddComponent(int index);
    void RemoveComponent(int index);
    void RemoveAllComponents();
    std::vector<int> GetComponentIndices() const;
    /// Adds a copy of every component to another entity of this context, which must have none of them.
    void CopyTo(Entity& target) const;

    /// Removes every component, in index order, and takes the entity out of its context.
    void Destroy();

    /// "Entity_7(Position, Tapped)", unless the context describes its entities in another way.
    std::string ToString() const;

protected:
    enum class Put { Add, Replace };

    void SetFlag(int index, bool value) {
        if (value != HasComponent(index)) value ? AddComponent(index) : RemoveComponent(index);
    }

    template <class Record>
    Record& GetRecord(int index) const {
        if (!records_[index]) ThrowAbsent("read", index);
        return *static_cast<Record*>(records_[index]);
    }

    template <auto KeyMember = nullptr, class Record>
    void PutRecord(Put how, int index, Record& value) {
        Store(how, index, Detail::kRecordOps<Record, KeyMember>, &value);
    }

private:
    friend class ContextBase;
    friend class Detail::CollectorCore;

    void Store(Put how, int index, const Detail::RecordOps& ops, void* value);
    /// Throws unless the entity lives and that kind of change is possible at the index.
    void CheckPut(Put how, int index) const;
    void CheckEnabled(const char* action, int index) const;
    [[noreturn]] void ThrowAbsent(const char* action, int index) const;

    /// One entry a component. A destroyed entity points at its context's row of nulls.
    void* const* records_ = nullptr;
    Detail::EntityStorage* storage_ = nullptr;
    ContextBase* context_ = nullptr;
    std::vector<const Detail::CollectorCore*> collectedBy_;
    int creationIndex_ = 0;
};

}  // namespace Engine
