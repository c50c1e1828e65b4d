#include "engine/ref.h"

#include <cxxabi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/log.h"
#include "engine/run_context.h"

namespace engine::detail {

namespace {

// The (type, field) pairs already reported in this run.
std::set<std::pair<std::string, std::string>> reported;
COACHLINE_RUN_VALUE(reported);

std::string readableName(const char* typeName, const std::type_info& type) {
    if (typeName) return typeName;
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.starts_with("engine::")) name.erase(0, 8);
    return name;
}

// Enough for every stand-in one statement can ask for; a ring, so memory stays bounded.
constexpr size_t kKeptStandIns = 256;

}  // namespace

void reportEmptyRef(const char* typeName, const std::type_info& type, const char* field) {
    std::string name = readableName(typeName, type);
    std::string where = field ? field : "";
    // Only a new pair is logged, so a repeat stays silent; the abort below happens either way.
    if (reported.emplace(name, where).second) {
        Log::error("empty Ref<" + name + "> dereferenced" +
                   (field ? " (field " + where + ")" : std::string(" (a handle no layout field names)")) +
                   ": the step acts on a detached stand-in");
    }
    if constexpr (kEmptyRefAsserts) {
        std::fprintf(stderr,
                     "an empty Ref<%s> was dereferenced%s%s: check get() where emptiness is expected\n",
                     name.c_str(), field ? " through " : "", where.c_str());
        std::abort();
    }
}

void keepStandIn(std::unique_ptr<Object> standIn) {
    static std::array<std::unique_ptr<Object>, kKeptStandIns> kept;
    static size_t next = 0;
    kept[next] = std::move(standIn);
    next = (next + 1) % kKeptStandIns;
}

const char* internLabel(std::string_view label) {
    // Never shrinks: the labels are the layout fields' names, a fixed set.
    static std::unordered_set<std::string> labels;
    // Set nodes stay put through a rehash, so earlier pointers remain valid.
    return labels.emplace(label).first->c_str();
}

}  // namespace engine::detail
