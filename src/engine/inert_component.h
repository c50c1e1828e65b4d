#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/component.h"
#include "engine/layout.h"

namespace engine {

// A text usable as a template argument, so that a component type can be named by one.
template <size_t N>
struct TypeNameText {
    constexpr TypeNameText(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// A component that layouts name but that does nothing in this game: it exists so that those layouts
// load. The fields named after it are flags: checked as true or false, then read by nothing. A table of
// rows registers them:
//
//     registry.add<InertComponent<"AdmobManager">>();
//     registry.add<InertComponent<"GoogleMobileAdsConsentController", "Showform">>();
template <TypeNameText Name, TypeNameText... Fields>
class InertComponent : public Component {
  public:
    static constexpr const char* kTypeName = Name.value;

    static void describe(Layout<InertComponent>& l) {
        (l.field(Fields.value, &InertComponent::unread_), ...);
    }

  private:
    bool unread_ = false;
};

}  // namespace engine
