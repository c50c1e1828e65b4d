// One libFuzzer harness; COACHLINE_FUZZ_ENTRY names the reader it feeds.
#include <memory>

#include "engine/engine.h"
#include "fuzz_entries.h"

// One engine for the whole run, so that scene files are not read against a new one each time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::unique_ptr<engine::Engine> engine = [] { return std::make_unique<engine::Engine>(); }();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    COACHLINE_FUZZ_ENTRY(data, size);
    return 0;
}
