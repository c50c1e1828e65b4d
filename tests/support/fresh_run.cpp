#include <gtest/gtest.h>

#include "engine/run_context.h"

namespace {

// Every test starts from the launch values of every run value, whatever ran before it in the process.
class FreshRunForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::RunContext fresh; }
};

[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunForEachTest);
    return true;
}();

}  // namespace
