#include "services/print_status.h"
#include "engine/run_context.h"

#include "engine/log.h"

namespace services {

void PrintStatus(std::string_view text, bool errorLog) {
    if (!statusLinesShown) return;
    if (errorLog)
        engine::Log::error(text);
    else
        engine::Log::info(text);
}

}  // namespace services

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(services::statusLinesShown);
