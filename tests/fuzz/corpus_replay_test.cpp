#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace {

// Every input the fuzzing harnesses kept (their seeds, what they found new,
// and every input that once crashed) goes through the same readers here, so
// that the normal build and the sanitizer build both replay them.
TEST(FuzzCorpus, EveryKeptInputIsReadWithoutCrashing) {
    const std::filesystem::path corpora = std::filesystem::path(COACHLINE_SOURCE_DIR) / "fuzz" / "corpus";
    for (const auto& target : fuzz::targets()) {
        const std::filesystem::path folder = corpora / std::string(target.name);
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        int replayed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NO_THROW(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            ++replayed;
        }
        EXPECT_GT(replayed, 0) << "the corpus of " << target.name << " is empty";
    }
}

}  // namespace
