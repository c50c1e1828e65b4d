/*
 * Stores a picture as a PNG under the pictures folder and reports whether that worked. The names
 * are checked first, then the picture is encoded in memory, and only then is the disk written, so
 * a bad name or picture leaves no file behind.
 */
#include "platform/photo_gallery.h"

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/atomic_file.h"
#include "platform/png_file.h"

namespace platform {

namespace {
// A slash or ".." could lead out of the album's folder, and a zero byte would end the path early
// in a system call.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}
}  // namespace

std::filesystem::path PhotoGallery::defaultPicturesFolder() {
    // A variable that is set but empty counts as unset; with neither usable, the current folder
    // takes the place of home.
    if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v) return v;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Pictures";
    return std::filesystem::current_path() / "Pictures";
}

bool PhotoGallery::saveImageToGallery(const Picture& picture, std::string_view album,
                                      std::string_view fileName) {
    if (!isPlainName(album) || !isPlainName(fileName)) {
        engine::Log::error("Photo \"" + std::string(fileName) + "\" in album \"" + std::string(album) +
                           "\" is not saved: album and file must be plain names");
        return false;
    }
    std::filesystem::path file = picturesFolder_ / album / fileName;
    auto png = encodePng(picture);
    if (!png) {
        engine::Log::error("Photo \"" + file.string() + "\" is not saved: there is no picture to save");
        return false;
    }
    // The view borrows the bytes of png without copying them, so png has to live until the write
    // returns.
    std::string error =
        writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    if (!error.empty()) {
        engine::Log::error("Photo \"" + file.string() + "\" cannot be saved (" + error + ")");
        return false;
    }
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("gallery", "saved " + file.string());
    engine::Log::info("Photo saved to \"" + file.string() + "\"");
    return true;
}

}  // namespace platform
