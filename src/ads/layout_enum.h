#pragma once

#include <string>
#include <vector>

#include "engine/layout.h"

namespace ads {

// Reads an enumeration laid out by its name ("BottomLeft") or by its number.
// `names[i]` is the name of value i; a number outside the names is taken as
// written only when `anyNumber` is set (an authored value the game knows
// nothing of, which the logic then reports).
template <class E>
void bindEnum(E& out, const engine::LayoutValue& v, engine::BindContext& ctx,
              const std::vector<std::string>& names, bool anyNumber = false) {
    std::string name;
    int number = 0;
    if (v.asString(name)) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                out = static_cast<E>(i);
                return;
            }
    } else if (v.asInt(number)) {
        if (anyNumber || (number >= 0 && number < static_cast<int>(names.size()))) {
            out = static_cast<E>(number);
            return;
        }
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    ctx.problem("expected one of " + list + ", found " + v.dump());
}

}  // namespace ads
