#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

void reportLayoutIndex(const std::string& label, int index, int size);

// A list laid out with a scene (levels, start points, cameras, prices …),
// indexed by the game's logic. Reading past its end logs one error naming
// the field and the index and yields an empty handle (or a default value),
// so level data can never crash the game.
template <class T>
class LayoutList {
  public:
    using Element = std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T>;

    LayoutList() = default;
    LayoutList(std::initializer_list<Element> items) : items_(items) {}

    Element operator[](int index) const {
        if (index < 0 || index >= size()) {
            reportLayoutIndex(label_, index, size());
            Element none{};
            if constexpr (std::is_base_of_v<Object, T>)
                none.setLabel(label_ + "[" + std::to_string(index) + "]");
            return none;
        }
        return items_[static_cast<size_t>(index)];
    }
    // Like operator[], for callers that check first and want no log line.
    bool inRange(int index) const { return index >= 0 && index < size(); }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::vector<Element>& items() { return items_; }
    const std::vector<Element>& items() const { return items_; }
    void push_back(Element e) { items_.push_back(std::move(e)); }
    // "GameplayController.levels": how the list is named in messages.
    const std::string& label() const { return label_; }
    void setLabel(std::string label) {
        label_ = std::move(label);
        if constexpr (std::is_base_of_v<Object, T>)
            for (size_t i = 0; i < items_.size(); ++i)
                items_[i].setLabel(label_ + "[" + std::to_string(i) + "]");
    }

  private:
    std::vector<Element> items_;
    std::string label_ = "list";
};

}  // namespace engine
