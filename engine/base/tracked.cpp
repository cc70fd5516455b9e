#include "engine/base/tracked.h"

#include <sys/mman.h>

#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/immortal.h"

namespace Engine {
namespace {

/// Slots are taken as objects are made, among all the short-lived blocks of the scene that makes them, and they are
/// kept for the run. Taken from the heap, each step of them would hold the pages around it after the scene's memory
/// is freed, so the heap could give none of those pages back. They come instead from room of their own, mapped apart
/// from the heap a region at a time, whose pages are made as the slots in them are first taken.
constexpr std::size_t kSlotsInARegion = std::size_t{1} << 16;

struct SlotTable {
    std::mutex mutex;
    /// The part of the last region that no object has held yet.
    Detail::Slot* fresh = nullptr;
    Detail::Slot* end = nullptr;
    /// Slots given back, the last given first.
    Detail::Slot* unused = nullptr;

    Detail::Slot* Take() {
        if (unused) return std::exchange(unused, unused->nextUnused);
        if (fresh == end) {
            void* region = ::mmap(nullptr, kSlotsInARegion * sizeof(Detail::Slot), PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (region == MAP_FAILED) throw std::bad_alloc();
            fresh = static_cast<Detail::Slot*>(region);
            end = fresh + kSlotsInARegion;
        }
        return std::construct_at(fresh++);
    }

    void Give(Detail::Slot* slot) { slot->nextUnused = std::exchange(unused, slot); }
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
    slot_ = table.Take();
    slot_->object = this;
}

Tracked::~Tracked() {
    SlotTable& table = Table();
    const std::scoped_lock lock(table.mutex);
    RenewIdentity();
    table.Give(slot_);
}

}  // namespace Engine
