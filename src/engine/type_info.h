#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/child_place.h"
#include "engine/operation.h"

namespace engine {

class Component;
class LayoutValue;
class BindContext;

enum class ArgKind { None, Int, Float, Text };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const LayoutValue&, BindContext&)> bind;
    // Names the field's handles after it ("GameplayController.completepanel") on every new
    // component, so that an empty one dereferenced is reported by name; unset for plain values.
    std::function<void(Component&)> label;
    int minimumCount = 0;  // for lists: the fewest elements the component's logic indexes
    // For lists of objects: the children the component's logic reaches by position on each of them.
    std::vector<ChildPlace> childPlaces;
};

// What the engine knows of one component type: how to make it, the fields a
// layout may bind, and the operations callable by name.
class TypeInfo {
  public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const OperationInfo* findOperation(std::string_view operation) const;
    const FieldInfo* findField(std::string_view field) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    // Registers T under T::kTypeName with the fields and operations its
    // static describe(Layout<T>&) declares; registering twice is harmless.
    template <class T>
    const TypeInfo& add();
    template <class T>
    const TypeInfo& of() {
        return add<T>();
    }
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
};

}  // namespace engine
