#pragma once

#include <filesystem>
#include <string_view>

#include "platform/picture.h"

namespace platform {

// The phone's photo gallery, on the desktop: each album is a folder under
// the user's pictures folder, each photo a PNG file in it.
class PhotoGallery {
  public:
    explicit PhotoGallery(std::filesystem::path picturesFolder)
        : picturesFolder_(std::move(picturesFolder)) {}

    // $XDG_PICTURES_DIR, or ~/Pictures.
    static std::filesystem::path defaultPicturesFolder();
    const std::filesystem::path& picturesFolder() const { return picturesFolder_; }

    // Saves the picture as album/fileName. The album and the file name are
    // plain names (no folders); anything else, an empty picture or a file
    // that cannot be written is one error line naming it, and false.
    bool saveImageToGallery(const Picture& picture, std::string_view album, std::string_view fileName);

  private:
    std::filesystem::path picturesFolder_;
};

}  // namespace platform
