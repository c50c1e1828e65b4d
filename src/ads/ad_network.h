#pragma once

#include "engine/layout.h"

// The ad networks the priority-driven requests may try, in the order of
// AdsController.adPriority. The mediation adapter is the only one.
enum class AdNetwork { Max = 0 };

// Laid out as "Max" or by number; a number of no network the game knows is
// kept, and the priority walk reports it.
template <>
struct engine::FieldTraits<AdNetwork> {
    static void bind(AdNetwork& out, const LayoutValue& v, BindContext& ctx);
};
