#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Base of everything a handle can point at (game objects and components).
// Each live object owns one slot of the process-wide object table; the slot's
// generation changes when the object dies, so every handle kept past that
// point resolves to nothing instead of dangling.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }
    bool isRegistered() const { return slot_ != 0; }

    // Takes the object out of the table for good: the stand-in objects behind
    // empty handles are made this way.
    void detachAsNullInstance() { unregister(); }

  private:
    void unregister();

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace object_table {

// The table's slots as the handles read them: a handle is resolved on nearly every
// access, so the look-up is inline. The table (object.cpp) keeps `slots` and `count`
// current as it grows.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct View {
    const Slot* slots = nullptr;
    uint32_t count = 0;
};
inline View view;

inline Object* resolve(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= view.count) return nullptr;
    const Slot& s = view.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t liveCount();

}  // namespace object_table

}  // namespace engine
