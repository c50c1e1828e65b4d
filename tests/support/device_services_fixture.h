#pragma once

#include <memory>

#include "platform/device_services.h"
#include "platform/settings.h"
#include "presentation/photo_components.h"
#include "services/service_components.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

// A running engine with the device-service stand-ins of a run: settings the
// test may change before start(), and the data and pictures folders in
// temporary folders.
class DeviceServicesFixture : public EngineFixture {
  protected:
    DeviceServicesFixture() {
        services::registerServiceComponents();
        presentation::registerPhotoComponents();
        start();
    }

    // (Re)makes the services from `settings`, reading what the data folder holds.
    void start() {
        installation_ = {};
        devices_.reset();
        settingsInstallation_ = platform::Settings::install(settings);
        devices_ = std::make_unique<platform::DeviceServices>(platform::Settings::current(), data.path(),
                                                              pictures.path());
        installation_ = platform::DeviceServices::install(*devices_);
    }
    platform::DeviceServices& devices() { return *devices_; }

    TempFolder data;
    TempFolder pictures;
    platform::Settings settings;

  private:
    platform::Settings::Installation settingsInstallation_;
    std::unique_ptr<platform::DeviceServices> devices_;
    platform::DeviceServices::Installation installation_;
};

}  // namespace testing_support
