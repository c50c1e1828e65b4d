/*
 * Streams numbered lines through a transcript and checks the two places they go: a bounded window
 * in memory and a complete file on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/transcript.h"
#include "support/temp_folder.h"

namespace {

TEST(Transcript, ALongRunKeepsABoundedWindowInMemoryAndEveryLineInItsFile) {
    testing_support::TempFolder folder;
    engine::Transcript transcript;
    transcript.setWindow(10);
    ASSERT_TRUE(transcript.streamTo(folder.path() / "transcript.log"));
    for (int i = 1; i <= 1000; ++i) {
        transcript.add("step", std::to_string(i));
        ASSERT_LE(transcript.lines().size(), 20u) << "after line " << i;
        ASSERT_GE(transcript.lines().size(), std::min(i, 10));
    }
    EXPECT_EQ(transcript.lines().back(), "0.000 step 1000");
    EXPECT_TRUE(transcript.contains("step 991"));
    EXPECT_FALSE(transcript.contains("step 5\n")) << "the oldest lines left memory";
    EXPECT_EQ(transcript.added(), 1000u);

    std::ifstream in(folder.path() / "transcript.log");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Counting from 1 catches a lost, doubled or swapped line here; the count after the loop
        // catches a missing tail.
        ASSERT_EQ(line, "0.000 step " + std::to_string(n));
    }
    EXPECT_EQ(n, 1000);
}

TEST(Transcript, AFileThatCannotBeWrittenLeavesTheWindowInMemory) {
    testing_support::TempFolder folder;
    engine::Transcript transcript;
    EXPECT_FALSE(transcript.streamTo(folder.path() / "missing" / "transcript.log"));
    transcript.add("step", "1");
    EXPECT_EQ(transcript.lines().size(), 1u);
}

}  // namespace
