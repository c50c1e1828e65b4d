#include "services/print_status.h"

#include "ads/ads_controller.h"
#include "engine/log.h"

namespace services {

void PrintStatus(std::string_view text, bool errorLog) {
    if (!AdsController::DebugMode) return;
    if (errorLog)
        engine::Log::error(text);
    else
        engine::Log::info(text);
}

}  // namespace services
