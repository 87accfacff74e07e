// Slot bookkeeping for Handle.
#include "engine/core/handle.h"

namespace engine {

// Starting with one slot reserves index 0, which can then mean both an unset handle and an empty
// free list.
std::vector<HandleTable::Slot> HandleTable::slots(1);
uint32_t HandleTable::freeList = 0;

uint32_t HandleTable::Acquire(Handled* target) {
    uint32_t index = freeList;
    if (index != 0) {
        // A reused slot keeps its generation, so handles to its former target still do not match.
        freeList = slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    slots[index].target = target;
    return index;
}

void HandleTable::Invalidate(uint32_t index) {
    Slot& slot = slots[index];
    // Release after an earlier Invalidate stops here, so the generation advances once per target.
    if (slot.target == nullptr) return;
    slot.target = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // 0 means "never set"
}

void HandleTable::Release(uint32_t index) {
    Invalidate(index);
    slots[index].nextFree = freeList;
    freeList = index;
}

}  // namespace engine
