/*
 * Finds component types by name in the registry, and fields and operations by name within a type.
 * Lookups return pointers to the stored entries, or null when the name is unknown.
 */
#include "engine/type_info.h"

#include <algorithm>

namespace engine {

const OperationInfo* TypeInfo::findOperation(std::string_view operation) const {
    // The latest declaration wins, so a derived component may redefine a base operation.
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->name == operation) return &*it;
    return nullptr;
}

// Searches from the back, as findOperation does, so a redeclared field hides the earlier one.
const FieldInfo* TypeInfo::findField(std::string_view field) const {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == field) return &*it;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) {
        (void)info;
        out.push_back(name);
    }
    // The map has no stable order; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
