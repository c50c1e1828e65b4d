#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// Where the online-service stand-ins deliver their results: each posted call
// runs on the main thread a given number of frames later, from a drawing hook
// of the running engine, never inside the call that posted it. Calls still
// waiting when their engine shuts down are dropped with it.
class MainThreadQueue {
  public:
    MainThreadQueue() = default;
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Runs `call` at the end of the frame `frames` frames from now (at least one).
    void post(int frames, std::function<void()> call);
    size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        int64_t dueFrame;
        uint64_t sequence;
        std::function<void()> call;
    };
    bool hookedToCurrentEngine();
    void runDue();

    std::vector<Entry> entries_;
    uint64_t nextSequence_ = 0;
    // The hook's lambda holds the token: once the engine (and with it the
    // hook) is gone the weak pointer expires, even if a new engine later sits
    // at the same address.
    std::weak_ptr<int> hookToken_;
    engine::Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace platform
