#include "engine/object.h"

#include <vector>

namespace engine {

namespace {

using object_table::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: it marks an empty handle
    std::vector<uint32_t> free;
    size_t live = 0;
    // Handles resolved during the process's exit read an empty table, not freed memory.
    ~Table() { object_table::view = {}; }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        object_table::view = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

Object::~Object() {
    unregister();
}

void Object::unregister() {
    if (slot_ == 0) return;
    auto& t = table();
    auto& s = t.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(slot_);
    --t.live;
    slot_ = 0;
}

namespace object_table {

size_t liveCount() {
    return table().live;
}

}  // namespace object_table

}  // namespace engine
