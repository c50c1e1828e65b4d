#include "presentation/photo_camera.h"

#include "engine/engine.h"
#include "platform/device_services.h"
#include "platform/screen_capture.h"
#include "platform/shown_pictures.h"
#include "presentation/photo_file_name.h"

void PhotoCamera::start() {
    auto& screen = platform::ScreenCapture::current();
    texture = platform::Picture::filled(screen.width(), screen.height(), {0, 0, 0, 1});
}

void PhotoCamera::onDisable() {
    // Hiding the control's object ends its capture routine; the next press starts afresh.
    capturing_ = false;
}

void PhotoCamera::CaptureAndSavePhoto() {
    // Two presses before the captured frame has been drawn still make one photo.
    if (!isView || capturing_) return;
    capturing_ = true;
    startRoutine(captureRoutine());
}

engine::Routine PhotoCamera::captureRoutine() {
    audioSource->play();
    ui.hide();
    co_await engine::endOfFrame();
    texture = platform::ScreenCapture::current().readPixels();
    capturing_ = false;
    // The preview shows the picture itself: the window draws it where the sprite is named.
    platform::showPicture(kPreviewSprite, texture);
    image->sprite = kPreviewSprite;
    PhotoFrame.show();
    isView = false;
    invoke("Save", static_cast<float>(kSaveAfterSeconds));
    ui.show();
    co_await engine::wait(kPreviewSeconds);
    PhotoFrame.hide();
}

void PhotoCamera::Save() {
    PhotoFrame.hide();
    auto now = engine::Engine::current().wallClock().now();
    platform::DeviceServices::current().gallery().saveImageToGallery(texture, kAlbum,
                                                                     presentation::photoFileName(now));
    isView = true;
}

void PhotoCamera::Cencel() {
    PhotoFrame.hide();
    isView = true;
}

void PhotoCamera::describe(engine::Layout<PhotoCamera>& l) {
    l.field(COACHLINE_FIELD(PhotoCamera, audioSource));
    l.field(COACHLINE_FIELD(PhotoCamera, image));
    l.field(COACHLINE_FIELD(PhotoCamera, PhotoFrame));
    l.field(COACHLINE_FIELD(PhotoCamera, ui));
    l.op("CaptureAndSavePhoto", &PhotoCamera::CaptureAndSavePhoto);
    l.op("Save", &PhotoCamera::Save);
    l.op("Cencel", &PhotoCamera::Cencel);
}
