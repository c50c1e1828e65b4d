/*
 * Pins how a memory size in megabytes is sorted into bands and what a band then does to the render
 * settings. One table drives three lookups over sizes at and around the edges, and the last test
 * feeds rows of a small graphics table into applyBandGraphics.
 */
#include "modes/common/memory_bands.h"

#include <gtest/gtest.h>

namespace {

using modes::MemoryBand;

struct BandCase {
    int memoryMB;
    MemoryBand scene;                        // kSceneBands: 5000 / 3000
    // Empty at exactly 2050 and 5000: memoryBandOffEdges gives no band there, while memoryBand
    // puts the same size in the lower one.
    std::optional<MemoryBand> cityOffEdges;  // kCityBands, the edges in no band
    MemoryBand city;                         // kCityBands
};

TEST(MemoryBands, PicksAtTheEdges) {
    const BandCase cases[] = {
        {0, MemoryBand::Small, MemoryBand::Small, MemoryBand::Small},
        {2049, MemoryBand::Small, MemoryBand::Small, MemoryBand::Small},
        {2050, MemoryBand::Small, std::nullopt, MemoryBand::Small},
        {2051, MemoryBand::Small, MemoryBand::Middle, MemoryBand::Middle},
        {3000, MemoryBand::Small, MemoryBand::Middle, MemoryBand::Middle},
        {3001, MemoryBand::Middle, MemoryBand::Middle, MemoryBand::Middle},
        {4999, MemoryBand::Middle, MemoryBand::Middle, MemoryBand::Middle},
        {5000, MemoryBand::Middle, std::nullopt, MemoryBand::Middle},
        {5001, MemoryBand::Roomy, MemoryBand::Roomy, MemoryBand::Roomy},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        EXPECT_EQ(modes::memoryBand(c.memoryMB), c.scene);
        EXPECT_EQ(modes::memoryBand(c.memoryMB, modes::kCityBands), c.city);
        EXPECT_EQ(modes::memoryBandOffEdges(c.memoryMB, modes::kCityBands), c.cityOffEdges);
    }
}

TEST(MemoryBands, RichSkyStartsAbove4096) {
    EXPECT_FALSE(modes::richSkyMemory(4096));
    EXPECT_TRUE(modes::richSkyMemory(4097));
}

TEST(MemoryBands, TableReadsEachBandAndAppliesOnlyWhatItSets) {
    // Rows run Roomy, Middle, Small; a row holds quality level, far clip and an optional frame
    // rate.
    constexpr modes::ByMemoryBand<modes::BandGraphics> table{
        {0, 280, 60}, {1, 180, std::nullopt}, {2, 130, 30}};
    static_assert(table[MemoryBand::Roomy].farClip == 280);
    static_assert(table[MemoryBand::Small].qualityLevel == 2);

    engine::RenderSettings render;
    // No row holds 45, so it survives only if applying Middle leaves the rate alone.
    render.targetFrameRate = 45;
    EXPECT_EQ(modes::applyBandGraphics(render, table[MemoryBand::Middle]), 180);
    EXPECT_EQ(render.qualityLevel, 1);
    EXPECT_EQ(render.targetFrameRate, 45);  // no frame rate in the band: the old one stays

    // The settings are reused, so Roomy has to overwrite the 1 and the 45 left from Middle.
    EXPECT_EQ(modes::applyBandGraphics(render, table[MemoryBand::Roomy]), 280);
    EXPECT_EQ(render.qualityLevel, 0);
    EXPECT_EQ(render.targetFrameRate, 60);
}

}  // namespace
