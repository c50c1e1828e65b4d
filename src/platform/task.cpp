/*
 * Logs what a task continuation threw, after TaskSource::settle has caught it.
 */
#include "platform/task.h"

#include "engine/log.h"

namespace platform::detail {

void reportContinuationError(const char* what) {
    engine::Log::error(std::string("An online-service callback stopped on an error: ") + what);
}

}  // namespace platform::detail
