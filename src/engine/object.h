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
Object* resolve(uint32_t slot, uint32_t generation);
size_t liveCount();
}  // namespace object_table

}  // namespace engine
