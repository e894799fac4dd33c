// The object table behind weak handles.
// Slots are recycled; the generation counter keeps recycled slots from matching old handles.
#include "engine/runtime/Handle.h"

namespace engine {

ObjectTable& ObjectTable::Get() {
    // Never destroyed: objects still held by the world (itself a static) are
    // torn down at exit after any ordinary static would be gone.
    static ObjectTable* table = new ObjectTable;
    return *table;
}

uint32_t ObjectTable::Acquire(Object* object) {
    if (!free_.empty()) {
        uint32_t index = free_.back();
        free_.pop_back();
        slots_[index].object = object;
        return index;
    }
    slots_.push_back(Slot{object, 1});
    return static_cast<uint32_t>(slots_.size() - 1);
}

void ObjectTable::Release(uint32_t index) {
    Slot& s = slots_[index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is the empty handle's generation
    free_.push_back(index);
}

}  // namespace engine
