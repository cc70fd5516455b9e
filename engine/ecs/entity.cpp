/*
 * Checks changes to an entity's components and passes them to its context, which carries them out.
 * A flag or a removal goes straight to Change, as the shared flag record or as null. A component
 * with values is first written into a record taken from the context, then handed to Install.
 * Adding, replacing and removing by index are checked before a record is taken or anything
 * changes, so a refusal there leaves the entity as it was.
 */
#include "engine/ecs/entity.h"

#include <fmt/format.h>

#include "engine/ecs/context_state.h"

namespace Engine {

void Entity::AddComponent(int index) {
    CheckPut(Put::Add, index);
    const ComponentInfo& component = context_->info_.components[index];
    if (!component.isFlag) {
        throw EntityError(
            fmt::format("Cannot add {} to {} by its index: it is not a flag.", component.name, ToString()),
            fmt::format("Use Add{}() with its values.", component.name));
    }
    // Flags on all entities share this one record: its address is not null, which is all that
    // HasComponent looks at.
    context_->Change(*this, index, &Detail::flagRecord);
}

void Entity::RemoveComponent(int index) {
    CheckEnabled("remove", index);
    if (!HasComponent(index)) ThrowAbsent("remove", index);
    context_->Change(*this, index, nullptr);
}

// Needs no test for a living entity: a destroyed one reads from a row of nulls, so the loop finds
// nothing to change.
void Entity::RemoveAllComponents() {
    const int total = static_cast<int>(context_->info_.components.size());
    for (int index = 0; index < total; ++index) {
        if (HasComponent(index)) context_->Change(*this, index, nullptr);
    }
}

std::vector<int> Entity::GetComponentIndices() const {
    std::vector<int> indices;
    const int total = static_cast<int>(context_->info_.components.size());
    for (int index = 0; index < total; ++index) {
        if (HasComponent(index)) indices.push_back(index);
    }
    return indices;
}

void Entity::CopyTo(Entity& target) const {
    if (target.context_ != context_) {
        throw EntityError(fmt::format("Cannot copy {} into another context.", ToString()),
                          "Create the target in the entity's own context.");
    }
    // Each component is checked only as its turn comes, in index order, so a throw at a later one
    // leaves the earlier ones on the target.
    for (const int index : GetComponentIndices()) {
        const ComponentInfo& component = context_->info_.components[index];
        if (component.isFlag) {
            target.AddComponent(index);
            continue;
        }
        target.CheckPut(Put::Add, index);
        const Detail::RecordOps& ops = *context_->state_->columns[index].ops;
        // Asked before TakeRecord, so that this throw leaves no record taken but not installed.
        if (!ops.copy) {
            throw EntityError(fmt::format("Cannot copy {} of {}.", component.name, ToString()),
                              "Its record has a member that cannot be copied.");
        }
        void* record = context_->TakeRecord(index, ops);
        ops.copy(record, records_[index]);
        context_->Install(target, index, record);
    }
}

void Entity::Destroy() {
    if (!isEnabled()) {
        throw EntityError(fmt::format("Cannot destroy {} of {} twice.", ToString(), context_->info_.name),
                          "Test isEnabled() or its Ref first.");
    }
    // The entity must still be enabled here, and has no components left when Retire gets it.
    RemoveAllComponents();
    context_->Retire(*this);
}

std::string Entity::ToString() const {
    if (const auto& describe = context_->state_->describe) {
        if (std::string text = describe(*this); !text.empty()) return text;
    }
    std::string names;
    for (const int index : GetComponentIndices()) {
        if (!names.empty()) names += ", ";
        names += context_->info_.components[index].name;
    }
    // With creation index 7 and no components this gives "Entity_7()".
    return fmt::format("Entity_{}({})", creationIndex_, names);
}

void Entity::Store(Put how, int index, const Detail::RecordOps& ops, void* value) {
    CheckPut(how, index);
    void* record = context_->TakeRecord(index, ops);
    ops.move(record, value);
    context_->Install(*this, index, record);
}

void Entity::CheckPut(Put how, int index) const {
    CheckEnabled(how == Put::Add ? "add" : "replace", index);
    // Replace passes whether or not the component is there, so it also serves to add one.
    if (how == Put::Replace || !HasComponent(index)) return;
    const char* name = context_->info_.components[index].name;
    throw EntityError(fmt::format("Cannot add {} to {} of {}: it has one.", name, ToString(), context_->info_.name),
                      fmt::format("Test for it first or use Replace{}().", name));
}

void Entity::CheckEnabled(const char* action, int index) const {
    const ContextInfo& info = context_->info_;
    // The cast turns a negative index into a huge one, so -1 is refused too. This comes first
    // because the later steps use the index unchecked.
    if (static_cast<std::size_t>(index) >= info.components.size()) {
        throw RangeError(fmt::format("{} has no component with the index {}", info.name, index));
    }
    if (!isEnabled()) ThrowAbsent(action, index);
}

// The index must be in range, as the name is looked up without a check.
void Entity::ThrowAbsent(const char* action, int index) const {
    const char* name = context_->info_.components[index].name;
    throw EntityError(fmt::format("Cannot {} {} on {} of {}: {}.", action, name, ToString(), context_->info_.name,
                                  isEnabled() ? "it has none" : "the entity is destroyed"),
                      isEnabled() ? fmt::format("Test has{}() first.", name) : "Test isEnabled() or its Ref first.");
}

}  // namespace Engine
