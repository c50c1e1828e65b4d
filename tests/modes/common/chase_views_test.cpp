/*
 * Runs the chase-camera lookups of the route and day modes over one table of vehicle indices,
 * first comparing whether a view exists and only then its distance or height.
 */
#include "modes/common/chase_views.h"

#include <gtest/gtest.h>

#include "modes/day/day_levels.h"
#include "modes/route/route_levels.h"

namespace {

TEST(ChaseViews, BothLiveriesOfAModelShareItsViewAndOtherIndicesHaveNone) {
    struct Case {
        int vehicle;
        std::optional<float> routeDistance;
        std::optional<float> dayHeight;
    };
    const Case cases[] = {
        {-1, std::nullopt, std::nullopt},
        {0, 15.0f, 4.0f},
        {1, 13.5f, 3.8f},
        {2, 14.5f, 3.5f},
        {3, 15.0f, 4.0f},
        {5, 14.5f, 3.5f},
        {6, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        auto route = route::chaseView(c.vehicle);
        auto day = day::chaseView(c.vehicle);
        ASSERT_EQ(route.has_value(), c.routeDistance.has_value());
        ASSERT_EQ(day.has_value(), c.dayHeight.has_value());
        // The asserts have matched both optionals to a row that fills both or neither, so no route
        // view also means no day view to read.
        if (!route) continue;
        EXPECT_EQ(route->distance, *c.routeDistance);
        EXPECT_EQ(day->height, *c.dayHeight);
    }
}

}  // namespace
