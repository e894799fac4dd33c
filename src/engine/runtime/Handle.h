// Weak, generation-checked references to engine objects.
// A handle reads as empty once its object is gone; it never dangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// Process-wide table of live objects. A slot's generation rises each time its
// object goes away, so stale handles stop matching without any bookkeeping.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    static ObjectTable& Get();

    uint32_t Acquire(Object* object);
    void Release(uint32_t index);
    Object* Resolve(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    uint32_t GenerationOf(uint32_t index) const { return slots_[index].generation; }
    size_t LiveCount() const { return slots_.size() - free_.size(); }

private:
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never used: index 0 means "no object"
    std::vector<uint32_t> free_;
};

// Base of everything a handle can point to (game objects and components).
class Object {
public:
    Object() : slot_(ObjectTable::Get().Acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::Get().Release(slot_); }

    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return ObjectTable::Get().GenerationOf(slot_); }

private:
    uint32_t slot_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) {  // NOLINT: implicit on purpose, handles are taken from pointers
        if (object) {
            index_ = object->SlotIndex();
            generation_ = object->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : index_(other.RawIndex()), generation_(other.RawGeneration()) {}

    T* Get() const {
        Object* o = ObjectTable::Get().Resolve(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return index_ == 0; }
    void Reset() { index_ = generation_ = 0; }

    friend bool operator==(const Handle& a, const Handle& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Handle& a, const T* b) { return a == Handle(b); }

    uint32_t RawIndex() const { return index_; }
    uint32_t RawGeneration() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
