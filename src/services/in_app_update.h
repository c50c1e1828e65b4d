#pragma once

#include <optional>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "platform/store_update_service.h"

// Asks the store once per launch whether a newer build exists and, when the
// store allows it, starts the store's blocking update flow.
class InAppUpdate : public engine::Component {
    COACHLINE_COMPONENT(InAppUpdate)
  public:
    static inline engine::Ref<InAppUpdate> Instance;

    // Made on Android only.
    std::optional<platform::AppUpdateManager> appUpdateManager;
    bool AskToUpdate = true;

    engine::Routine CheckForUpdate();
    engine::Routine StartImmediateUpdate(platform::AppUpdateInfo info, platform::AppUpdateOptions options);

    static void describe(engine::Layout<InAppUpdate>& l);

  protected:
    void awake() override;
    void start() override;
};
