#include "engine/base/tracked.h"

#include <deque>
#include <mutex>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/immortal.h"

namespace Engine {
namespace {

struct SlotTable {
    std::mutex mutex;
    std::deque<Detail::Slot> slots;
    std::vector<Detail::Slot*> unused;
};

SlotTable& Table() {
    static Immortal<SlotTable> table;
    return *table;
}

}  // namespace

void Detail::ThrowEmptyHandle(bool freed) {
    throw NullReferenceError(freed ? "Followed a handle to an object that has been freed" : "Followed an empty handle");
}

Tracked::Tracked() {
    SlotTable& table = Table();
    const std::scoped_lock lock(table.mutex);
    if (table.unused.empty()) {
        slot_ = &table.slots.emplace_back();
    } else {
        slot_ = table.unused.back();
        table.unused.pop_back();
    }
    slot_->object = this;
}

Tracked::~Tracked() {
    SlotTable& table = Table();
    const std::scoped_lock lock(table.mutex);
    RenewIdentity();
    slot_->object = nullptr;
    table.unused.push_back(slot_);
}

}  // namespace Engine
