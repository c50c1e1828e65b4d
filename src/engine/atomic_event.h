#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

// A multicast no-argument-or-more event whose handler list may be changed
// from any thread: each change copies the list and swaps it in with a
// compare-and-swap loop, so a raise always runs one whole list. Raising and
// the owners' handles are main-thread matters, as everywhere in the game.
template <class... Args>
class AtomicEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) { return add(Ref<Component>(), false, std::move(handler)); }
    int add(const Component& owner, Handler handler) {
        return add(Ref<Component>(const_cast<Component&>(owner)), true, std::move(handler));
    }
    void remove(int id) {
        update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }
    void clear() {
        update([](List& list) { list.clear(); });
    }
    size_t size() const { return list_.load()->size(); }

    void operator()(Args... args) {
        std::shared_ptr<const List> snapshot = list_.load();
        bool deadOwners = false;
        for (const auto& e : *snapshot) {
            if (e.owned && !e.owner) {
                deadOwners = true;
                continue;
            }
            e.handler(args...);
        }
        if (deadOwners)
            update(
                [](List& list) { std::erase_if(list, [](const Entry& e) { return e.owned && !e.owner; }); });
    }

  private:
    struct Entry {
        int id;
        Ref<Component> owner;
        bool owned;
        Handler handler;
    };
    using List = std::vector<Entry>;

    int add(Ref<Component> owner, bool owned, Handler handler) {
        int id = nextId_.fetch_add(1);
        update([&](List& list) { list.push_back({id, owner, owned, handler}); });
        return id;
    }
    template <class Change>
    void update(Change&& change) {
        std::shared_ptr<const List> seen = list_.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>(*seen);
            change(*copy);
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(seen, next));
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<int> nextId_{1};
};

}  // namespace engine
