#pragma once

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets.h"
#include "platform/picture.h"

// The photo control: takes a picture of the screen without the interface,
// previews it briefly and saves it to the gallery album "MyGallery".
class PhotoCamera : public engine::Component {
    COACHLINE_COMPONENT(PhotoCamera)
  public:
    static constexpr const char* kAlbum = "MyGallery";
    static constexpr double kSaveAfterSeconds = 3;
    static constexpr double kPreviewSeconds = 1.5;
    // The preview image shows the latest picture under this sprite name.
    static constexpr const char* kPreviewSprite = "PhotoCamera.texture";

    engine::Ref<engine::AudioSource> audioSource;  // the shutter
    engine::Ref<engine::Image> image;              // shows the preview
    engine::Ref<engine::GameObject> PhotoFrame;    // the preview panel
    engine::Ref<engine::GameObject> ui;            // the interface, hidden while capturing
    platform::Picture texture;                     // screen-sized, made at start
    bool isView = true;                            // a new photo may be taken

    void CaptureAndSavePhoto();
    void Save();
    void Cencel();

    static void describe(engine::Layout<PhotoCamera>& l);

  protected:
    void start() override;
    void onDisable() override;

  private:
    engine::Routine captureRoutine();

    bool capturing_ = false;  // between the press and the end of the frame that is captured
};
