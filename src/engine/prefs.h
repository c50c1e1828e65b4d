#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/saved_store.h"

namespace engine {

// The saved store of the running game, in the short form screens use:
// every read names its default, every write is durable when it returns.
struct Prefs {
    static int getInt(std::string_view key, int defaultValue = 0) {
        return Engine::current().store().getInt(key, defaultValue);
    }
    static float getFloat(std::string_view key, float defaultValue = 0.0f) {
        return Engine::current().store().getFloat(key, defaultValue);
    }
    static std::string getString(std::string_view key, std::string_view defaultValue = "") {
        return Engine::current().store().getString(key, defaultValue);
    }
    static bool hasKey(std::string_view key) { return Engine::current().store().hasKey(key); }
    static void setInt(std::string_view key, int value) { Engine::current().store().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { Engine::current().store().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) {
        Engine::current().store().setString(key, value);
    }
    static void deleteKey(std::string_view key) { Engine::current().store().deleteKey(key); }
    static void save() { Engine::current().store().flush(); }
};

}  // namespace engine
