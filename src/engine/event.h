#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

// A multicast event. A handler added with an owner runs only while its owner
// lives, so a destroyed screen never hears an event meant for it.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) { return add(Ref<Component>(), std::move(handler), false); }
    int add(const Component& owner, Handler handler) {
        return add(Ref<Component>(const_cast<Component&>(owner)), std::move(handler), true);
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void removeOwner(const Component& owner) {
        Ref<Component> ref(const_cast<Component&>(owner));
        std::erase_if(handlers_, [&](const Entry& e) { return e.owned && e.owner == ref; });
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void operator()(Args... args) {
        // Handlers may add or remove handlers: run a snapshot.
        std::vector<Entry> snapshot = handlers_;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            e.handler(args...);
        }
        std::erase_if(handlers_, [](const Entry& e) { return e.owned && !e.owner; });
    }

  private:
    struct Entry {
        int id;
        Ref<Component> owner;
        bool owned;
        Handler handler;
    };
    int add(Ref<Component> owner, Handler handler, bool owned) {
        int id = nextId_++;
        handlers_.push_back({id, owner, owned, std::move(handler)});
        return id;
    }
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
