/*
 * Saves pictures through the photo gallery into a temporary folder and reads them back with a
 * separate PNG reader, so writer and reader do not share mistakes. Saves that must be refused are
 * checked for a false result and one log line naming the photo. The last test stands apart from
 * the fixture and checks which folder is chosen from the environment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/photo_gallery.h"
#include "support/engine_fixture.h"
#include "support/png_reader.h"
#include "support/temp_folder.h"

namespace {

class PhotoGalleryTest : public testing_support::EngineFixture {
  protected:
    testing_support::TempFolder pictures;
    // Built from `pictures`, so it has to stay declared after it.
    platform::PhotoGallery gallery{pictures.path()};
};

TEST_F(PhotoGalleryTest, APhotoIsAPngInTheAlbumFolderThatReadsBackPixelForPixel) {
    platform::Picture picture;
    // 37 pixels of three bytes make rows of 111 bytes, not a multiple of 4, so padding added to
    // the rows would shift the picture.
    picture.width = 37;  // odd sizes catch row-length mistakes
    picture.height = 11;
    // The value changes with column, row and channel, so swapped axes or colours show up. The cast
    // wraps it at 256: x 36, y 10, c 2 gives 584, stored as 72.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) picture.rgb.push_back(static_cast<uint8_t>(x * 7 + y * 13 + c * 101));
    ASSERT_TRUE(gallery.saveImageToGallery(picture, "MyGallery", "Screenshot_1.png"));
    const auto file = pictures.path() / "MyGallery" / "Screenshot_1.png";
    auto png = testing_support::readPng(file);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 37);
    EXPECT_EQ(png->height, 11);
    EXPECT_EQ(png->channels, 3);
    EXPECT_EQ(png->pixels, picture.rgb);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "nothing half-written is left beside it";
    EXPECT_TRUE(engine.transcript().contains("gallery saved " + file.string()));
}

TEST_F(PhotoGalleryTest, WhatCannotBeSavedIsOneLineNamingIt) {
    const auto picture = platform::Picture::filled(4, 4, {1, 0, 0, 1});
    struct Case {
        std::string album;
        std::string file;
        std::string line;
    };
    // A plain file with the album's name passes the check for plain names but makes the album
    // folder impossible to create.
    std::ofstream(pictures.path() / "Taken") << "a file, not an album";
    const Case cases[] = {
        {"../Elsewhere", "a.png",
         "Photo \"a.png\" in album \"../Elsewhere\" is not saved: album and file must be plain names"},
        {"MyGallery", "..",
         "Photo \"..\" in album \"MyGallery\" is not saved: album and file must be plain names"},
        {"MyGallery", "",
         "Photo \"\" in album \"MyGallery\" is not saved: album and file must be plain names"},
        {"Taken", "a.png",
         "Photo \"" + (pictures.path() / "Taken" / "a.png").string() + "\" cannot be saved ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        EXPECT_FALSE(gallery.saveImageToGallery(picture, c.album, c.file));
        ASSERT_EQ(errorCount(), 1);
        // The last case ends at an open bracket, because the system's own reason follows there.
        EXPECT_TRUE(log.texts(engine::LogLevel::Error)[0].starts_with(c.line));
    }
    log.clear();
    // Both names are fine here, so the refusal comes from the picture, which has no size and no
    // pixels.
    EXPECT_FALSE(gallery.saveImageToGallery({}, "MyGallery", "empty.png"));
    EXPECT_TRUE(log.contains("Photo \"" + (pictures.path() / "MyGallery" / "empty.png").string() +
                             "\" is not saved: there is no picture to save"));
}

TEST(PicturesFolder, ComesFromXdgPicturesDirOrTheHomeFolder) {
    const char* old = std::getenv("XDG_PICTURES_DIR");
    // Copied at once, because the setenv() below may invalidate the pointer that getenv()
    // returned.
    std::string kept = old ? old : "";
    setenv("XDG_PICTURES_DIR", "/srv/photos", 1);
    EXPECT_EQ(platform::PhotoGallery::defaultPicturesFolder(), "/srv/photos");
    unsetenv("XDG_PICTURES_DIR");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(platform::PhotoGallery::defaultPicturesFolder(), std::filesystem::path(home) / "Pictures");
    }
    // Puts the variable back for other tests in the same process. If it was not set before, the
    // unsetenv() above has already restored that.
    if (old) setenv("XDG_PICTURES_DIR", kept.c_str(), 1);
}

}  // namespace
