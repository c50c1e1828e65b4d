#pragma once

#include "platform/installable.h"

#include <filesystem>

#include "platform/main_thread_queue.h"
#include "platform/notification_service.h"
#include "platform/photo_gallery.h"
#include "platform/settings.h"
#include "platform/share_sheet.h"
#include "platform/store_update_service.h"
#include "platform/wifi_settings.h"

namespace platform {

// The phone's own services of one run: the store's update service, the
// notification service, the photo gallery, the share sheet and the Wi-Fi
// settings screen.
class DeviceServices : public Installable<DeviceServices> {
  public:
    // An empty data folder keeps the notification schedule in memory only.
    DeviceServices(const Settings& settings, const std::filesystem::path& dataFolder,
                   std::filesystem::path picturesFolder = PhotoGallery::defaultPicturesFolder());
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    StoreUpdateService& storeUpdate() { return storeUpdate_; }
    NotificationService& notifications() { return notifications_; }
    PhotoGallery& gallery() { return gallery_; }
    ShareSheet& shareSheet() { return shareSheet_; }
    WifiSettingsOpener& wifiSettings() { return wifiSettings_; }

    // The services of this run; when none are installed, a shared set made
    // from the current settings on first use.
    static DeviceServices& current();

  private:
    MainThreadQueue queue_;
    StoreUpdateService storeUpdate_;
    NotificationService notifications_;
    PhotoGallery gallery_;
    ShareSheet shareSheet_;
    WifiSettingsOpener wifiSettings_;
};

}  // namespace platform
