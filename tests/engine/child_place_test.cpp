/*
 * Checks childNameMatches against a table of patterns and names, where a star covers the number
 * between a fixed head and tail.
 */
#include <gtest/gtest.h>

#include "engine/child_place.h"

namespace {

TEST(ChildPlace, AStarStandsForTheOwnersNumberAndNothingElseLoosens) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The pattern "bus*bus" needs six characters or more, so "bus" fails although it begins and
    // ends rightly.
    const Case cases[] = {
        {"bus*boarding", "bus0boarding", true},
        {"bus*boarding", "bus12boarding", true},
        {"bus*boarding", "bus0alighting", false},
        {"bus*boarding", "bus0boardings", false},
        {"bus*bus", "bus", false},  // the head and the tail may not share characters
        {"Lights", "Lights", true},
        {"Lights", "Lights0", false},
        {"*markers", "bus3markers", true},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::childNameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

}  // namespace
